#pragma once
// The account totals report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// heading rows, then the lines in KeyList order as the window shows them, with the class lines
// (captions and amount titles) and the calculated accounts' grand total written too (a ruled
// empty row in SYLK and HTML, nothing in text files). Without the valuation column (REPORT01B)
// every row has one cell fewer.
#include <QString>
#include <QStringList>

#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

// The lines of List the file writes, in order.
std::vector<int> Report01FileLines(const QStringList& List, bool AmountsOnly);
void WriteReport01Heading(const ReportCall& Request, const QString& Title, bool Valuation);
void WriteReport01Line(const ReportCall& Request, const QString& Line, bool Valuation);
// Whether some text of the file needs Unicode.
bool ScanReport01Texts(const ReportCall& Request, const QString& Title, const QStringList& List, bool AmountsOnly);
// Writes the whole report into the work file "Temp/Report.TMP"; a write failure raises after the
// work file was closed.
void WriteReport01WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title, bool AmountsOnly,
                           bool Valuation);
// The file of the report at its request's defaults into OutPath (format by extension).
bool WriteReport01File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
