#pragma once
// Pieces the detail reports' files share: column widths by the layout's date format, the
// period and the creation date of the heading.
#include <QList>
#include <QString>

#include "reports/frame/FileDef.h"  // WriteReportFileByExtension

#include <initializer_list>

namespace nk::repo {

struct TDateFormatWidths {
  const char* Format;  // a date format; "(aaa)" any other format with a weekday; "" any other
  QList<int> Widths;
};

// The first entry whose format equals DateFmt, else the entry standing for any other format
// with "(aaa)" when DateFmt has a weekday, else the entry for any other format.
QList<int> WidthsForDateFormat(const QString& DateFmt, std::initializer_list<TDateFormatWidths> Table);

// ReportDate1 + " ～ " + ReportDate2.
QString ReportPeriodText();
// "作成日：" + today.
QString MadeDateText();

}  // namespace nk::repo
