#pragma once
// The dialogs around a report's file output: the save dialog that chooses the export's name and
// format, and the copy of the written work file to the chosen name (the print dialog is the
// printer's, print/Printer.h).
//
// The save dialog offers the formats in the order of ReportFileType (1 SYLK, 2 text, 3 CSV,
// 4 HTML) and starts in [SYSTEM] OutputPath of the settings file, or UserPath + "Output/"; a
// folder chosen elsewhere is remembered there as the register's export does, and sets
// SettingsChanged.
#include <QString>

namespace nk::repo {

// Shows the save dialog, proposing the report's Title as the name; the chosen name with its
// extension (".slk", ".txt", ".csv" or ".htm" added to a name without one), or empty when
// cancelled. Sets ReportFileType (1 when cancelled) and ReportFileTitle.
QString GetTextFileName(const QString& Title);

// Copies the work file to FileName (an existing file is replaced only by a complete copy) and
// tells the user the outcome; after a CP932 file that had to write characters as "?", also how
// many.
void SaveTextFile(const QString& FileName);

}  // namespace nk::repo
