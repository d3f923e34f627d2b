/*
 * Maps the report kind of a request to the coarser kind that the ledger data step works by, and
 * answers from that kind whether rows or totals are written and whether the group list applies.
 * The two questions are independent: loan detail writes rows but ignores groups, while category
 * detail does both.
 */
#include "reports/frame/ReportKinds.h"

namespace nk::repo {

TReportKind LedgerKindOf(std::optional<ReportKind> Kind) {
  // A request without a kind ends as Other, just like a kind the switch does not list.
  if (!Kind) return TReportKind::Other;
  switch (*Kind) {
    case ReportKind::AccountTotals: return TReportKind::AccountTotals;
    case ReportKind::AccountDetail: return TReportKind::AccountDetail;
    case ReportKind::CategoryTotals: return TReportKind::CategoryTotals;
    case ReportKind::CategoryDetail: return TReportKind::CategoryDetail;
    case ReportKind::CashFlow:
    case ReportKind::CashFlowDetail: return TReportKind::CashFlow;
    case ReportKind::BudgetActual: return TReportKind::BudgetActual;
    case ReportKind::Abc: return TReportKind::Abc;
    case ReportKind::PeriodCompare: return TReportKind::PeriodCompare;
    case ReportKind::LoanDetail: return TReportKind::LoanDetail;
    default: return TReportKind::Other;
  }
}

TReportKind CurrentLedgerKind() { return LedgerKindOf(nk::CurrentReportKind()); }

bool IsDetailKind(TReportKind Kind) {
  return Kind == TReportKind::AccountDetail || Kind == TReportKind::CategoryDetail || Kind == TReportKind::LoanDetail;
}

bool FiltersByGroup(TReportKind Kind) {
  return Kind == TReportKind::CategoryTotals || Kind == TReportKind::CategoryDetail || Kind == TReportKind::CashFlow ||
         Kind == TReportKind::Abc || Kind == TReportKind::PeriodCompare;
}

}  // namespace nk::repo
