/*
 * Gathers the viewer's column dates, opening balances and value matrices into a report request and
 * runs it. ReportOut fills the title and keys, passes the request through AddCommonReportKeys,
 * then attaches the rows before executing. Everything is read from shared viewer state at call
 * time. Keys and rows clamp ColSize alike, so REPORTDATE2 equals the last date in the first row.
 */
#include "viewers/BaseViewReport.h"

#include "controls/TStringListEs.h"
#include "data/RegisterRows.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"
#include "viewers/ViewerMatrices.h"

namespace nk {

// Bits are tested from the lowest up, so caption order is fixed: 5 gives 構成比;実績額;予算額, and 0 gives
// 構成比 alone.
QString MoneyViewerTotalModeText(uint8_t totalMode) {
  static const char16_t* const kCaptions[5] = {u"実績額", u"月計", u"予算額", u"予算差", u"予算％"};
  QString text = QStringLiteral("構成比");
  for (int bit = 0; bit < 5; ++bit)
    if (totalMode & (1u << bit)) text += u';' + QString::fromUtf16(kCaptions[bit]);
  return text;
}

QList<QPair<QString, QString>> MoneyViewerReportKeys() {
  // Keeps the index inside ColDates; the ColSize key below still carries the unclamped value.
  const int colSize = std::clamp<int>(ColSize, 0, static_cast<int>(ColDates.size()) - 1);
  return {{QStringLiteral("REPORTDATE1"), FormatDateText(ColDates[0])},
          {QStringLiteral("REPORTDATE2"), FormatDateText(ColDates[size_t(colSize)])},
          {QStringLiteral("DispUnit"), QString::number(DispUnit)},
          {QStringLiteral("ColSize"), QString::number(ColSize)},
          {QStringLiteral("ColSizeS"), QString::number(ColSizeS)},
          {QStringLiteral("TotalMode"), MoneyViewerTotalModeText(TotalMode)}};
}

QList<QStringList> MoneyViewerReportRows() {
  const int colSize = std::clamp<int>(ColSize, 0, static_cast<int>(ColDates.size()) - 1);
  // A null list counts as empty; with both null, only the dates and an empty balance row remain.
  const int accounts = AccountList != nullptr ? AccountList->Count() : 0;
  const int categories = CategoryList != nullptr ? CategoryList->Count() : 0;
  QList<QStringList> rows;
  rows.reserve(2 + accounts + categories);
  QStringList dates;
  for (int k = 0; k <= colSize; ++k) dates << FormatDateText(ColDates[size_t(k)]);
  rows << dates;
  QStringList starts;
  for (int i = 0; i < accounts; ++i)
    starts << CurrencyText(size_t(i) < AccStartValues.size() ? AccStartValues[size_t(i)] : Currency{});
  rows << starts;
  for (int i = 0; i < accounts; ++i) {
    QStringList line;
    for (int c = 0; c <= colSize + 3; ++c) line << CurrencyText(GetAccViewValue(i, c));
    rows << line;
  }
  for (int i = 0; i < categories; ++i) {
    QStringList line;
    // With colSize 6 this gives 9 values, and the budget total makes 10, as wide as an account
    // line.
    for (int c = 0; c <= colSize + 2; ++c) line << CurrencyText(GetCatViewValue(i, c));
    line << CurrencyText(GetBudViewValue(i, colSize + 1));
    rows << line;
  }
  return rows;
}

}  // namespace nk

void TBaseViewFrame::ReportOut() {
  nk::ReportRequest r;
  r.reportName = nk::TitleOf(nk::ReportKind::MoneyViewer);
  r.keys = nk::MoneyViewerReportKeys();
  nk::AddCommonReportKeys(r, window(), false);
  r.rows = nk::MoneyViewerReportRows();
  r.window = this;
  nk::ExecuteReportRequest(r);
}
