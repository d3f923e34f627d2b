#pragma once
// The ledger report kinds whose data step sums or lists the journal, the budget or the loan
// schedule over a period, told by the report's title (compared exactly; "　" is U+3000).
#include <QString>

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

TReportKind ReportKindOf(const QString& ReportName);
// The kind of the current request (ReportName).
TReportKind CurrentReportKind();
// The detail kinds write rows into ReportTable2, the others totals into ReportTable1.
bool IsDetailKind(TReportKind Kind);
// The kinds that filter lines by the request's group list.
bool FiltersByGroup(TReportKind Kind);

}  // namespace nk::repo
