#pragma once
// The period comparison report as a file (SYLK, tab text, CSV or HTML by ReportFileType): the
// heading with the group label, then per kind of category a group block (its name, the two
// periods over two lines and the titles of the difference and percentage) and the lines as the
// window shows them, each with both period totals, difference and percentage.
#include <QString>
#include <QStringList>

#include <vector>

#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

std::vector<int> Report09FileLines(const QStringList& List, bool AmountsOnly);
void WriteReport09Heading(const QString& Title, const QString& GroupText);
void WriteReport09Line(const ReportCall& Request, const QString& Line);
bool ScanReport09Texts(const QString& Title, const QString& GroupText, const QStringList& List, bool AmountsOnly);
void WriteReport09WorkFile(const ReportCall& Request, const ReportWork& Work, const QString& Title,
                           const QString& GroupText, bool AmountsOnly);
bool WriteReport09File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);

}  // namespace nk::repo
