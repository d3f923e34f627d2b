// The budget viewer's report "予算ビュアー　報告書": its columns, its category tree as [BUDGET]
// and its actual and budget values, handed to the report library.
#include "controls/TStringListEs.h"
#include "data/RegisterRows.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "store/CommonIni.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/BudView.h"
#include "viewers/ViewerMatrices.h"

namespace nk {

QList<QStringList> BudgetViewerReportRows(const TStringListEs& budList, std::span<const TDateTime> dateL, int colSize) {
  colSize = std::clamp(colSize, 0, static_cast<int>(dateL.size()) - 1);
  QList<QStringList> rows;
  QStringList dates;
  for (int k = 0; k <= colSize; ++k) dates << FormatDateText(dateL[size_t(k)]);
  rows << dates;
  for (int i = 0; i < budList.Count(); ++i) {
    QStringList actual, budget;
    for (int c = 0; c <= colSize + 2; ++c) actual << CurrencyText(GetCatViewValue(i, c));
    for (int c = 0; c <= colSize + 1; ++c) budget << CurrencyText(GetBudViewValue(i, c));
    rows << actual << budget;
  }
  return rows;
}

}  // namespace nk

void TBudViewFrame::ReportOut() {
  const std::span<const TDateTime> dates(DateL.data(), DateL.size());
  const int colSize = std::clamp(FColSize, 0, static_cast<int>(DateL.size()) - 1);
  nk::ReportRequest r;
  r.reportName = nk::TitleOf(nk::ReportKind::BudgetViewer);
  r.keys = {{QStringLiteral("REPORTDATE1"), FormatDateText(DateL[0])},
            {QStringLiteral("REPORTDATE2"), FormatDateText(DateL[size_t(colSize)])},
            {QStringLiteral("DispUnit"), QString::number(int(DispUnit))},
            {QStringLiteral("ColSize"), QString::number(FColSize)},
            {QStringLiteral("ColSizeS"), QString::number(FColSizeS)}};
  // The data start goes with the request: the report leaves the periods before it empty, as the
  // viewer does.
  nk::AddCommonReportKeys(r, window(), true);
  r.addSections = [this](const QString& requestFile) {
    return WriteIniList(requestFile, QStringLiteral("BUDGET"), BaseBudList, 0);
  };
  r.rows = nk::BudgetViewerReportRows(BaseBudList, dates, FColSize);
  r.window = this;
  nk::ExecuteReportRequest(r);
}
