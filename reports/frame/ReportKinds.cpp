#include "reports/frame/ReportKinds.h"

#include "data/ReportRequest.h"

namespace nk::repo {

TReportKind ReportKindOf(const QString& Name) {
  struct Entry {
    const char16_t* name;
    TReportKind kind;
  };
  static constexpr Entry kKinds[] = {
      {u"アカウント(口座)の合計　報告書", TReportKind::AccountTotals},
      {u"アカウント(口座)の明細　報告書", TReportKind::AccountDetail},
      {u"カテゴリー(分類)の合計　報告書", TReportKind::CategoryTotals},
      {u"カテゴリー(分類)の明細　報告書", TReportKind::CategoryDetail},
      {u"キャッシュフロー　報告書", TReportKind::CashFlow},
      {u"キャッシュフロー　詳細　報告書", TReportKind::CashFlow},
      {u"予算・実績対比", TReportKind::BudgetActual},
      {u"ＡＢＣ分析", TReportKind::Abc},
      {u"期間比較表", TReportKind::PeriodCompare},
      {u"ローン明細　報告書", TReportKind::LoanDetail},
  };
  for (const Entry& e : kKinds)
    if (Name == QStringView(e.name)) return e.kind;
  return TReportKind::Other;
}

TReportKind CurrentReportKind() { return ReportKindOf(ReportName); }

bool IsDetailKind(TReportKind Kind) {
  return Kind == TReportKind::AccountDetail || Kind == TReportKind::CategoryDetail || Kind == TReportKind::LoanDetail;
}

bool FiltersByGroup(TReportKind Kind) {
  return Kind == TReportKind::CategoryTotals || Kind == TReportKind::CategoryDetail || Kind == TReportKind::CashFlow ||
         Kind == TReportKind::Abc || Kind == TReportKind::PeriodCompare;
}

}  // namespace nk::repo
