#include "viewers/ViewerMatrices.h"

#include <vector>

#include "data/AmountRange.h"
#include "data/AxisScale.h"
#include "platform/CurrencyChecked.h"
#include "store/TypeDef.h"

namespace {

struct Shape {
  int cols = 0;
  int rows = 0;
};

Shape gAccShape, gCatShape, gBudShape, gGraphShape;

void Init(std::vector<Currency>& values, Shape& shape, int cols, int rows) {
  shape = cols > 0 && rows > 0 ? Shape{cols, rows} : Shape{};
  const std::size_t n = std::size_t(shape.cols) * std::size_t(shape.rows);
  if (values.size() < n) values.resize(n);
  std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), Currency{});
}

Currency* Cell(std::vector<Currency>& values, const Shape& shape, int row, int col) {
  if (row < 0 || col < 0 || row >= shape.rows || col >= shape.cols) return nullptr;
  return &values[std::size_t(col) + std::size_t(row) * std::size_t(shape.cols)];
}

Currency Get(std::vector<Currency>& values, const Shape& shape, int row, int col) {
  const Currency* c = Cell(values, shape, row, col);
  return c ? *c : Currency{};
}

void Add(std::vector<Currency>& values, const Shape& shape, int row, int col, Currency value) {
  if (value.IsZero()) return;
  // A sum past the range's end stops there, never wrapping round to the other sign.
  bool stopped = false;
  if (Currency* c = Cell(values, shape, row, col)) *c = nk::SaturatedAdd(*c, value, stopped);
  if (stopped) nk::TellSumBeyondRange();
}

}  // namespace

void InitAccViewValues(int Cols, int Rows) { Init(AccViewValues, gAccShape, Cols, Rows); }
void InitCatViewValues(int Cols, int Rows) { Init(CatViewValues, gCatShape, Cols, Rows); }
void InitBudViewValues(int Cols, int Rows) { Init(BudViewValues, gBudShape, Cols, Rows); }
void InitAccGraphValues(int Cols, int Rows) { Init(AccGraphValues, gGraphShape, Cols, Rows); }

Currency GetAccViewValue(int Row, int Col) { return Get(AccViewValues, gAccShape, Row, Col); }
Currency GetCatViewValue(int Row, int Col) { return Get(CatViewValues, gCatShape, Row, Col); }
Currency GetBudViewValue(int Row, int Col) { return Get(BudViewValues, gBudShape, Row, Col); }
Currency GetAccGraphValue(int Row, int Col) { return Get(AccGraphValues, gGraphShape, Row, Col); }

void SetAccViewValue(int Row, int Col, Currency Value) {
  if (Currency* c = Cell(AccViewValues, gAccShape, Row, Col)) *c = Value;
}
void SetAccGraphValue(int Row, int Col, Currency Value) {
  if (Currency* c = Cell(AccGraphValues, gGraphShape, Row, Col)) *c = Value;
}

void AddAccViewValue(int Row, int Col, Currency Value) { Add(AccViewValues, gAccShape, Row, Col, Value); }
void AddCatViewValue(int Row, int Col, Currency Value) { Add(CatViewValues, gCatShape, Row, Col, Value); }
void AddBudViewValue(int Row, int Col, Currency Value) { Add(BudViewValues, gBudShape, Row, Col, Value); }
void AddAccGraphValue(int Row, int Col, Currency Value) { Add(AccGraphValues, gGraphShape, Row, Col, Value); }

int AccViewRows() { return gAccShape.rows; }
int CatViewRows() { return gCatShape.rows; }

Currency AccGraphCarryMax(Currency LargestBalance) {
  // M may carry decimals: the steps compare M itself, the division cuts its fraction. Unsigned:
  // the lowest amount has no positive counterpart.
  const uint64_t m = LargestBalance.raw < 0 ? 0 - static_cast<uint64_t>(LargestBalance.raw) : LargestBalance.raw;
  const int64_t whole = static_cast<int64_t>(m / Currency::kScale);
  const auto above = [&](int64_t limit) { return m > static_cast<uint64_t>(limit * Currency::kScale); };
  if (!above(90'000)) return Currency::FromInt(100'000);
  int64_t step = 100'000;
  for (int64_t limit = 900'000; above(limit) && step < 1'000'000'000; limit *= 10) step *= 10;
  // Past the amount range the scale stops at its end, which still holds every balance.
  return nk::AmountWithinRange(static_cast<__int128>((whole + 2 * step - 1) / step * step) * Currency::kScale);
}
