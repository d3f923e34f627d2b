#pragma once
// The budget against actual report as a file (SYLK, tab text, CSV or HTML by ReportFileType):
// the heading with the period, then per kind of category a group block (its name and the column
// titles of that kind, "達成率(%)", "削減率(%)" or "比率(%)") and the lines as the window shows
// them, each with budget, actual, difference and percentage.
#include <QString>
#include <QStringList>

#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

// The lines of KeyList the file writes, in order.
std::vector<int> Report07FileLines(const QStringList& List, bool AmountsOnly);
void WriteReport07Heading(const ReportCall& Request, const QString& Title);
void WriteReport07Line(const QString& Line);
// Whether some text of the file needs Unicode.
bool ScanReport07Texts(const QString& Title, const QStringList& List, bool AmountsOnly);
// The whole report into the work file "Temp/Report.TMP" under a progress window.
void WriteReport07WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title, bool AmountsOnly);
// The file at the request's defaults into OutPath (format by extension); false with Error set.
bool WriteReport07File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
