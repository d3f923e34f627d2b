#pragma once
// How the ledger reports' data step groups the report kinds (data/ReportKind.h): the kinds whose
// data step sums or lists the journal, the budget or the loan schedule over a period, the two
// cash flows as one, every other kind as Other. Not a second report kind: one value of it may
// stand for several kinds.
#include <optional>

#include "data/ReportKind.h"

namespace nk::repo {

enum class LedgerGrouping {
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

// The grouping of a report kind (Other for none).
LedgerGrouping LedgerGroupingOf(std::optional<ReportKind> Kind);
// The detail groupings write rows into ReportTable2, the others totals into ReportTable1.
bool IsDetailKind(LedgerGrouping Kind);
// The groupings that filter lines by the request's group list.
bool FiltersByGroup(LedgerGrouping Kind);

}  // namespace nk::repo
