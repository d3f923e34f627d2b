#pragma once
// The ledger report kinds whose data step sums or lists the journal, the budget or the loan
// schedule over a period: the report kinds (data/ReportKind.h) as that data step groups them,
// the two cash flows as one.
#include <optional>

#include "data/ReportKind.h"

namespace nk::repo {

enum class TReportKind {
  Other,
  AccountTotals,
  AccountDetail,
  CategoryTotals,
  CategoryDetail,
  CashFlow,         // plain and detailed
  BudgetActual,     // budget against actual
  Abc,              // ABC analysis
  PeriodCompare,
  LoanDetail,
};

TReportKind LedgerKindOf(std::optional<ReportKind> Kind);
// The ledger kind of the current request (ReportName).
TReportKind CurrentLedgerKind();
// The detail kinds write rows into ReportTable2, the others totals into ReportTable1.
bool IsDetailKind(TReportKind Kind);
// The kinds that filter lines by the request's group list.
bool FiltersByGroup(TReportKind Kind);

}  // namespace nk::repo
