// The series table: rows of amounts, appended and inserted as the key list grows.
#include "graphs/SeriesTable.h"

#include <algorithm>

#include "graphs/GrfGlobals.h"

namespace nkgrf {

TSeriesTable SeriesAmounts;

void TSeriesTable::Reset(int Columns) {
  FColumns = std::max(0, Columns);
  FAmounts.clear();
}

void TSeriesTable::Append(const std::vector<Currency>& Amounts) {
  const std::size_t start = FAmounts.size();
  FAmounts.resize(start + FColumns);
  std::copy_n(Amounts.begin(), std::min<std::size_t>(Amounts.size(), FColumns), FAmounts.begin() + start);
}

void TSeriesTable::InsertRow(int Row) {
  const auto at = FAmounts.begin() + static_cast<std::ptrdiff_t>(std::clamp(Row, 0, Rows())) * FColumns;
  FAmounts.insert(at, FColumns, Currency());
}

Currency TSeriesTable::Amount(int Row, int Column) const {
  if (Row < 0 || Row >= Rows() || Column < 0 || Column >= FColumns) return {};
  return FAmounts[static_cast<std::size_t>(Row) * FColumns + Column];
}

Currency LineValue(int Index) { return SeriesAmounts.Amount(Index); }

void ClearKeyLines(int Columns) {
  KeyList.clear();
  SeriesAmounts.Reset(Columns);
}

void AddKeyLine(const QString& Line, const std::vector<Currency>& Amounts) {
  KeyList << Line;
  SeriesAmounts.Append(Amounts);
}

}  // namespace nkgrf
