#pragma once
// The diary report as a file (SYLK, text, CSV or HTML by ReportFileType): the heading (period,
// creation date, title), a rule, then every day's report lines. In the full report the last line
// of each day carries a bottom border (SYLK "SB", HTML "_B1"); with titles only no line does.
// The window's file output runs these inside its frame; WriteReport11File writes the whole
// report without a window.
#include <QString>
#include <QStringList>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo::report11 {

// The Unicode pre-scan after the title: the text of every report line of every day of KeyList,
// wrapped at Width; true at the first that CP932 cannot hold.
bool ScanUnicodeTexts(const ReportWork& Work, int Width, bool TitlesOnly);
void WriteDiaryHeadingRows(const ReportCall& Request, const QString& Title);
void WriteRuleRow();
// One report line ("date TAB text", the date only on a day's first line).
void WriteDiaryRow(const QString& Line, bool IsLast);
// The rows of day Day: its report lines at Width.
void WriteDayRows(const QString& Day, int Width, bool TitlesOnly);
// The whole report into FileName; false when writing failed.
bool WriteReport11WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& FileName,
                           const QString& Title, int Width, bool TitlesOnly);
// The text width of the layout's text column on a page Width screen pixels wide.
int LayoutDiaryWidth(int PageWidth);

}  // namespace nk::repo::report11

namespace nk::repo {
// The full report at the layout's widths on A4 portrait into OutPath, its format by the
// extension (nkbench --report).
bool WriteReport11File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);
}  // namespace nk::repo
