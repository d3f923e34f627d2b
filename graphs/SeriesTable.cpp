// The series table: rows of amounts (or dated amounts), appended and inserted as the key list
// grows.
#include "graphs/SeriesTable.h"

#include <algorithm>

#include "graphs/GrfGlobals.h"

namespace nkgrf {

TSeriesTable SeriesAmounts;

void TSeriesTable::Reset(int Columns) {
  FColumns = std::max(0, Columns);
  FRows = 0;
  FAmounts.clear();
  FDated.clear();
}

void TSeriesTable::Append(const std::vector<Currency>& Amounts) {
  const std::size_t start = FAmounts.size();
  FAmounts.resize(start + FColumns);
  std::copy_n(Amounts.begin(), std::min<std::size_t>(Amounts.size(), FColumns), FAmounts.begin() + start);
  FDated.emplace_back();
  ++FRows;
}

void TSeriesTable::InsertRow(int Row) {
  const int at = std::clamp(Row, 0, FRows);
  FAmounts.insert(FAmounts.begin() + static_cast<std::ptrdiff_t>(at) * FColumns, FColumns, Currency());
  FDated.emplace(FDated.begin() + at);
  ++FRows;
}

Currency TSeriesTable::Amount(int Row, int Column) const {
  if (Row < 0 || Row >= FRows || Column < 0 || Column >= FColumns) return {};
  return FAmounts[static_cast<std::size_t>(Row) * FColumns + Column];
}

void TSeriesTable::SetDated(int Row, std::vector<TDatedAmount> Amounts) {
  if (Row >= 0 && Row < FRows) FDated[static_cast<std::size_t>(Row)] = std::move(Amounts);
}

const std::vector<TDatedAmount>& TSeriesTable::Dated(int Row) const {
  static const std::vector<TDatedAmount> kNone;
  return Row >= 0 && Row < FRows ? FDated[static_cast<std::size_t>(Row)] : kNone;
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
