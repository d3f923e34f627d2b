#pragma once
// The category totals report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// heading rows, then the lines in KeyList order as the window shows them, but with the group
// lines and the total of the calculated categories written too (that total as a ruled empty row
// in SYLK and HTML, nothing in text files).
#include <QString>
#include <QStringList>

#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

// The lines of KeyList the file writes, in order (AmountsOnly: the window's amounts-only box).
std::vector<int> Report03FileLines(const QStringList& List, bool AmountsOnly);

// The rows of the file, written through the export writer into the open report file.
void WriteReport03Heading(const ReportCall& Request, const QString& Title, const QString& GroupText);
void WriteReport03Line(const QString& Line);
// Whether some text of the file needs Unicode.
bool ScanReport03Texts(const QString& Title, const QString& GroupText, const QStringList& List, bool AmountsOnly);

// Writes the whole report into the work file "Temp/Report.TMP" under a progress window; a write
// failure raises after the work file and the progress window were closed.
void WriteReport03WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title,
                           const QString& GroupText, bool AmountsOnly);

// The file of the report at its request's defaults into OutPath, its format by the name's
// extension; false with Error set when it was not written.
bool WriteReport03File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
