#pragma once
// The ABC analysis as a file (SYLK, text, CSV or HTML by ReportFileType): the heading, then per
// group its caption with its total and the titles of the amount and share columns, then its
// ranked lines. WriteReport08File writes the whole report without a window.
#include <QMap>
#include <QString>
#include <QStringList>

#include "platform/Currency.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo::report08 {

bool ScanUnicodeTexts(const QStringList& Lines, const QString& Title, const QString& GroupCaption);
void WriteHeadingRows(const ReportCall& Request, const QString& Title, const QString& GroupCaption);
void WriteGroupTitleRows(const QString& Caption);
// The amount text and its style: "M28", or "M30" for a negative amount of an expense code.
void AmountCellText(const QString& Code, QString& Style, QString& Text, Currency Value);
// A ranked row: its amount narrowed where written, its share of the exact group total.
void WriteRankRow(const QString& Code, const QString& Caption, const QString& Rank, nk::WideSum Value,
                  nk::WideSum GroupTotal);
// The rows of ranked line I (its group's title rows first when it opens the group).
void WriteLineRows(const QStringList& Lines, int I, const QMap<int, nk::WideSum>& Totals);
bool WriteReport08WorkFile(const ReportCall& Request, const QStringList& Lines, const QString& FileName,
                           const QString& Title, const QString& GroupCaption);

}  // namespace nk::repo::report08

namespace nk::repo {
// The file of the report at its defaults (descending, the layout's title, the request's group)
// into OutPath, its format by the extension (nkbench --report).
bool WriteReport08File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error);
}  // namespace nk::repo
