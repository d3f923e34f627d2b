/*
 * Reduces an optional report kind to a ledger grouping, which two stateless predicates then
 * classify; both answer false for Other.
 */
#include "reports/frame/LedgerGrouping.h"

namespace nk::repo {

LedgerGrouping LedgerGroupingOf(std::optional<ReportKind> Kind) {
  // Has to precede the switch, because dereferencing an empty optional is undefined.
  if (!Kind) return LedgerGrouping::Other;
  switch (*Kind) {
    case ReportKind::AccountTotals: return LedgerGrouping::AccountTotals;
    case ReportKind::AccountDetail: return LedgerGrouping::AccountDetail;
    case ReportKind::CategoryTotals: return LedgerGrouping::CategoryTotals;
    case ReportKind::CategoryDetail: return LedgerGrouping::CategoryDetail;
    // The two kinds can't be told apart afterwards, so IsDetailKind is false even for
    // CashFlowDetail.
    case ReportKind::CashFlow:
    case ReportKind::CashFlowDetail: return LedgerGrouping::CashFlow;
    case ReportKind::BudgetActual: return LedgerGrouping::BudgetActual;
    case ReportKind::Abc: return LedgerGrouping::Abc;
    case ReportKind::PeriodCompare: return LedgerGrouping::PeriodCompare;
    case ReportKind::LoanDetail: return LedgerGrouping::LoanDetail;
    // A newly added ReportKind lands here silently until it gets its own case.
    default: return LedgerGrouping::Other;
  }
}

bool IsDetailKind(LedgerGrouping Kind) {
  return Kind == LedgerGrouping::AccountDetail || Kind == LedgerGrouping::CategoryDetail || Kind == LedgerGrouping::LoanDetail;
}

bool FiltersByGroup(LedgerGrouping Kind) {
  // Independent of IsDetailKind: LoanDetail is true there and false here, CashFlow the reverse.
  return Kind == LedgerGrouping::CategoryTotals || Kind == LedgerGrouping::CategoryDetail || Kind == LedgerGrouping::CashFlow ||
         Kind == LedgerGrouping::Abc || Kind == LedgerGrouping::PeriodCompare;
}

}  // namespace nk::repo
