#pragma once
// The amounts of the key list as the data step works them out, kept as Currency: row i holds
// the amounts of key line i (graphs/GraphWork.h), so that the windows, the printed pages and
// nkbench draw them without reading text or the work table back. The pie and bar graphs' rows have the same
// columns; what they hold depends on the graph:
//   account composition and ABC pies   1 column: a line's total over the period; a group
//                                      header's, its group's total of positive amounts; the
//                                      "W" line's, what is left of that from its first small
//                                      line on
//   budget-against-actual, period      2 columns: the amounts of the key's entries flagged 0
//   comparison                         (actual, the first period) and flagged 1 (budget, the
//                                      second period)
//   year-over-year                     24 columns: month m of the earlier fiscal year at 2m, of
//                                      the later at 2m + 1
// Beside its amounts each row holds what its line shows: its name, its level (a group header, a
// key's line, or a pie's line of the small keys gathered) and its group (which decides a header's
// colour against the page's group), so that no window reads them from the line's text.
// A row without amounts (a group header of the bar graphs) reads zero. The trend and loan graphs
// have no columns: each row holds its key's dated amounts instead, in the order of the work
// table's keys (by date, then flag; equal keys in the order the data step wrote them).
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "graphs/GraphRequest.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace nkgrf {

// One amount of a trend or loan row: the day of its entry, its flag (the loan graph: '1' for the
// interest rows, '0' for the loan account's own moves, kNegativePrincipalFlag for a repayment's
// principal below zero, which is also among the moves; the trend graphs: none) and the amount.
constexpr QChar kNegativePrincipalFlag = u'2';
struct TDatedAmount {
  TDateTime Date = 0;
  QChar Flag;
  Currency Amount;
};

// What a key list line stands for: a group header ("H" after the group character), a key's line,
// or the pies' line of the small keys gathered ("W").
enum class TSeriesLevel { Key, Header, Gathered };

// What a row shows of its line: the name (the line's caption), its level and its group
// (KeyGroup of its code in the graph).
struct TSeriesLine {
  QString Name;
  TSeriesLevel Level = TSeriesLevel::Key;
  QChar Group;
};

// The facts a key list line ("code TAB caption TAB members ...") gives its row in graph Graph.
TSeriesLine SeriesLineOf(const QString& Line, const GraphKind& Graph);

class TSeriesTable {
 public:
  // Empties the table and gives its rows Columns amounts each.
  void Reset(int Columns);
  int Columns() const { return FColumns; }
  int Rows() const { return FRows; }
  // Appends a row (the next key list line's): the amounts given, zero in the columns after them.
  void Append(const std::vector<Currency>& Amounts);
  // Inserts a row of zeros before Row.
  void InsertRow(int Row);
  // The amount in Column of Row; zero outside the table.
  Currency Amount(int Row, int Column = 0) const;
  Currency& At(int Row, int Column) { return FAmounts[static_cast<std::size_t>(Row) * FColumns + Column]; }
  // The first column's figure exact: a sum of amounts that may pass what an amount holds (a
  // pie's group total, its gathered rest), whose Amount is that sum stopped at the range's end.
  // Without one set, the row's Amount.
  void SetSum(int Row, nk::WideSum Sum);
  nk::WideSum Sum(int Row) const;
  // Every row's name, level and group in graph Graph from the key list lines (row i from line
  // i; rows of zeros added for lines beyond the table), and one row's.
  void Describe(const QStringList& Lines, const GraphKind& Graph);
  void DescribeRow(int Row, const QString& Line, const GraphKind& Graph);
  // A row's name, level and group; an empty key line's outside the table.
  const TSeriesLine& Line(int Row) const;
  const QString& Name(int Row) const { return Line(Row).Name; }
  bool IsHeader(int Row) const { return Line(Row).Level == TSeriesLevel::Header; }
  bool IsGathered(int Row) const { return Line(Row).Level == TSeriesLevel::Gathered; }
  QChar Group(int Row) const { return Line(Row).Group; }
  // The dated amounts of Row (the trend and loan graphs); none outside the table.
  void SetDated(int Row, std::vector<TDatedAmount> Amounts);
  const std::vector<TDatedAmount>& Dated(int Row) const;

 private:
  int FColumns = 0;
  int FRows = 0;
  std::vector<Currency> FAmounts;               // row after row, FColumns each
  std::vector<std::optional<nk::WideSum>> FSums;  // one a row: an exact first column, where set
  std::vector<std::vector<TDatedAmount>> FDated;  // one list a row (empty for the other graphs)
  std::vector<TSeriesLine> FLines;                // one a row
};

}  // namespace nkgrf
