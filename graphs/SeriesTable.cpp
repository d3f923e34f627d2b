// The series table: rows of amounts (or dated amounts), appended and inserted as the key list
// grows.
#include "graphs/SeriesTable.h"

#include <algorithm>

#include "graphs/GrfData.h"
#include "graphs/GraphWork.h"

namespace nkgrf {

// Negative counts become 0. The four lists empty together because FRows is the shared bound for
// indexing them.
void TSeriesTable::Reset(int Columns) {
  FColumns = std::max(0, Columns);
  FRows = 0;
  FAmounts.clear();
  FSums.clear();
  FDated.clear();
  FLines.clear();
}

void TSeriesTable::Append(const std::vector<Currency>& Amounts) {
  const std::size_t start = FAmounts.size();
  // The new cells start at zero, so a short list leaves zeros behind it and amounts past FColumns
  // are dropped. Describe relies on this when it appends an empty list.
  FAmounts.resize(start + FColumns);
  std::copy_n(Amounts.begin(), std::min<std::size_t>(Amounts.size(), FColumns), FAmounts.begin() + start);
  FSums.emplace_back();
  FDated.emplace_back();
  FLines.emplace_back();
  ++FRows;
}

void TSeriesTable::InsertRow(int Row) {
  // A row past the end appends: 9 in a table of 3 rows becomes 3, and a negative row becomes 0.
  const int at = std::clamp(Row, 0, FRows);
  FAmounts.insert(FAmounts.begin() + static_cast<std::ptrdiff_t>(at) * FColumns, FColumns, Currency());
  FSums.emplace(FSums.begin() + at);
  FDated.emplace(FDated.begin() + at);
  FLines.emplace(FLines.begin() + at);
  ++FRows;
}

Currency TSeriesTable::Amount(int Row, int Column) const {
  if (Row < 0 || Row >= FRows || Column < 0 || Column >= FColumns) return {};
  return FAmounts[static_cast<std::size_t>(Row) * FColumns + Column];
}

void TSeriesTable::SetSum(int Row, nk::WideSum Sum) {
  // The stopped figure goes into column 0, so a table without columns takes no sum.
  if (Row < 0 || Row >= FRows || FColumns <= 0) return;
  FSums[Row] = Sum;
  At(Row, 0) = Sum.Within();
}

nk::WideSum TSeriesTable::Sum(int Row) const {
  if (Row >= 0 && Row < FRows && FSums[Row]) return *FSums[Row];
  return Amount(Row);
}

TSeriesLine SeriesLineOf(const QString& Line, const GraphKind& Graph) {
  // "1H", tab, "Cash" gives code "1H", name "Cash" and level Header. Without a tab the whole line
  // is the code and the name stays empty.
  const qsizetype tab = Line.indexOf(u'\t');
  const QString code = tab < 0 ? Line : Line.left(tab);
  TSeriesLine l;
  l.Name = Line.section(u'\t', 1, 1);
  // The second character decides; a code of one character has none and counts as a key.
  l.Level = code.mid(1, 1) == u"H"   ? TSeriesLevel::Header
            : code.mid(1, 1) == u"W" ? TSeriesLevel::Gathered
                                     : TSeriesLevel::Key;
  l.Group = KeyGroup(Graph, code);
  return l;
}

void TSeriesTable::Describe(const QStringList& Lines, const GraphKind& Graph) {
  while (FRows < Lines.size()) Append({});
  // Rows beyond the last line keep the facts they had.
  for (int i = 0; i < Lines.size(); ++i) FLines[static_cast<std::size_t>(i)] = SeriesLineOf(Lines[i], Graph);
}

void TSeriesTable::DescribeRow(int Row, const QString& Line, const GraphKind& Graph) {
  if (Row >= 0 && Row < FRows) FLines[static_cast<std::size_t>(Row)] = SeriesLineOf(Line, Graph);
}

const TSeriesLine& TSeriesTable::Line(int Row) const {
  // Static, so the returned reference stays valid after the call.
  static const TSeriesLine kNone;
  return Row >= 0 && Row < FRows ? FLines[static_cast<std::size_t>(Row)] : kNone;
}

void TSeriesTable::SetDated(int Row, std::vector<TDatedAmount> Amounts) {
  if (Row >= 0 && Row < FRows) FDated[static_cast<std::size_t>(Row)] = std::move(Amounts);
}

const std::vector<TDatedAmount>& TSeriesTable::Dated(int Row) const {
  static const std::vector<TDatedAmount> kNone;
  return Row >= 0 && Row < FRows ? FDated[static_cast<std::size_t>(Row)] : kNone;
}

void GraphWork::ClearKeyLines(int Columns) {
  KeyList.clear();
  Series.Reset(Columns);
}

void GraphWork::AddKeyLine(const GraphKind& Graph, const QString& Line, const std::vector<Currency>& Amounts) {
  // List and table grow by one together, which keeps row i on key line i; the row described is the
  // one just appended.
  KeyList << Line;
  Series.Append(Amounts);
  Series.DescribeRow(Series.Rows() - 1, Line, Graph);
}

}  // namespace nkgrf
