#pragma once
// Pieces the detail reports' files share: column widths by the layout's date format, the
// period and the creation date of the heading, and the title block over the period.
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "print/ExportWriter.h"  // WriteReportFileByExtension
#include "reports/frame/ReportCall.h"
#include <initializer_list>

namespace nk::repo {

struct TDateFormatWidths {
  const char* Format;  // a date format; "(aaa)" any other format with a weekday; "" any other
  QList<int> Widths;
};

// The first entry whose format equals DateFmt, else the entry standing for any other format
// with "(aaa)" when DateFmt has a weekday, else the entry for any other format.
QList<int> WidthsForDateFormat(const QString& DateFmt, std::initializer_list<TDateFormatWidths> Table);

// The request's period: Date1 + " ～ " + Date2.
QString ReportPeriodText(const ReportCall& Request);
// "作成日：" + today.
QString MadeDateText();
// The title block of a file over the request's period: the period at the left, today's creation
// date, "期間：" and the period in text. With a Group its row, and in text "グループ：" and the
// group when it is not empty.
TFileTitleBlock PeriodTitleBlock(const ReportCall& Request, const QString& Title,
                                 const std::optional<QString>& Group = std::nullopt);
// Writes that block over the file's columns: the SYLK and HTML widths, the SYLK column of the
// title and the HTML columns the left text spans.
void WritePeriodTitleBlock(const ReportCall& Request, const QString& Title, const std::optional<QString>& Group,
                           const QList<int>& SylkWidths, const QList<int>& HtmlWidths, int SylkTitleCol,
                           int HtmlLeftSpan);

}  // namespace nk::repo
