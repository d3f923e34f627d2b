/*
 * Keeps four matrices as pairs of arrays: a global amount array that other code reads directly,
 * and a private array with each cell's exact sum. The free functions forward to one shared struct,
 * which stores the sum first and derives the amount from it, so the two arrays agree after every
 * write made here. An Init must come before the writes of a fill: until then the shape is 0 x 0
 * and they are dropped. ViewSumsBeyond then goes over the exact sums for figures past the range.
 */
#include "viewers/ViewerMatrices.h"

#include <algorithm>
#include <vector>

#include "data/AxisScale.h"
#include "platform/CurrencyChecked.h"
#include "store/TypeDef.h"

namespace {

struct Shape {
  int cols = 0;
  int rows = 0;
};

// A matrix: its amounts (the global of store/TypeDef.h, which the painting and the reports read)
// and each cell's exact sum beside it.
struct Matrix {
  std::vector<Currency>& values;
  std::vector<TViewSum> sums;
  Shape shape;

  explicit Matrix(std::vector<Currency>& v) : values(v) {}

  void Init(int cols, int rows) {
    // One bad dimension makes both 0, so no cell passes At, and n below is 0 rather than a huge
    // number made from a negative int.
    shape = cols > 0 && rows > 0 ? Shape{cols, rows} : Shape{};
    const std::size_t n = std::size_t(shape.cols) * std::size_t(shape.rows);
    if (values.size() < n) values.resize(n);
    if (sums.size() < n) sums.resize(n);
    // Only the first n cells are cleared. Those beyond keep what a larger earlier shape left, so a
    // walk over a whole array must stop at the shape, as AnyBeyond does.
    std::fill(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(n), Currency{});
    std::fill(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(n), TViewSum{});
  }
  // The cell's place, or -1 outside the shape (or when the amounts were resized from outside).
  std::ptrdiff_t At(int row, int col) const {
    // The column needs its own check: in a matrix 5 wide, row 0 column 7 would otherwise land on
    // place 7, which is row 1 column 2.
    if (row < 0 || col < 0 || row >= shape.rows || col >= shape.cols) return -1;
    const std::size_t i = std::size_t(col) + std::size_t(row) * std::size_t(shape.cols);
    return i < values.size() && i < sums.size() ? std::ptrdiff_t(i) : -1;
  }
  Currency Get(int row, int col) const {
    const std::ptrdiff_t i = At(row, col);
    return i < 0 ? Currency{} : values[std::size_t(i)];
  }
  TViewSum Sum(int row, int col) const {
    const std::ptrdiff_t i = At(row, col);
    return i < 0 ? TViewSum{} : sums[std::size_t(i)];
  }
  void Set(int row, int col, const TViewSum& value) {
    const std::ptrdiff_t i = At(row, col);
    if (i < 0) return;
    sums[std::size_t(i)] = value;
    values[std::size_t(i)] = value.Shown();
  }
  void Add(int row, int col, const TViewSum& value) {
    const std::ptrdiff_t i = At(row, col);
    // A plain 0 changes nothing and ends here; a term that reads 0 but has Lost set must still
    // reach the addition.
    if ((value.Sum.raw == 0 && !value.Lost) || i < 0) return;
    TViewSum& s = sums[std::size_t(i)];
    s += value;
    // Worked anew from the whole exact sum, not raised by the term, so a cell shown at the range's
    // end returns to its true figure once a later term brings it back inside.
    values[std::size_t(i)] = s.Shown();
  }
  bool AnyBeyond() const {
    const std::size_t n = std::size_t(shape.cols) * std::size_t(shape.rows);
    return std::any_of(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(std::min(n, sums.size())),
                       [](const TViewSum& s) { return s.Beyond(); });
  }
};

// Construction only binds references and reads nothing from the globals, so the order in which
// static objects of different source files are built does not matter here.
Matrix gAcc(AccViewValues), gCat(CatViewValues), gBud(BudViewValues), gGraph(AccGraphValues);

}  // namespace

void InitAccViewValues(int Cols, int Rows) { gAcc.Init(Cols, Rows); }
void InitCatViewValues(int Cols, int Rows) { gCat.Init(Cols, Rows); }
void InitBudViewValues(int Cols, int Rows) { gBud.Init(Cols, Rows); }
void InitAccGraphValues(int Cols, int Rows) { gGraph.Init(Cols, Rows); }

Currency GetAccViewValue(int Row, int Col) { return gAcc.Get(Row, Col); }
Currency GetCatViewValue(int Row, int Col) { return gCat.Get(Row, Col); }
Currency GetBudViewValue(int Row, int Col) { return gBud.Get(Row, Col); }
Currency GetAccGraphValue(int Row, int Col) { return gGraph.Get(Row, Col); }

void SetAccViewValue(int Row, int Col, Currency Value) { gAcc.Set(Row, Col, Value); }
void SetAccGraphValue(int Row, int Col, Currency Value) { gGraph.Set(Row, Col, Value); }

void AddAccViewValue(int Row, int Col, Currency Value) { gAcc.Add(Row, Col, Value); }
void AddCatViewValue(int Row, int Col, Currency Value) { gCat.Add(Row, Col, Value); }
void AddBudViewValue(int Row, int Col, Currency Value) { gBud.Add(Row, Col, Value); }
void AddAccGraphValue(int Row, int Col, Currency Value) { gGraph.Add(Row, Col, Value); }

TViewSum GetAccViewSum(int Row, int Col) { return gAcc.Sum(Row, Col); }
TViewSum GetCatViewSum(int Row, int Col) { return gCat.Sum(Row, Col); }
TViewSum GetBudViewSum(int Row, int Col) { return gBud.Sum(Row, Col); }
TViewSum GetAccGraphSum(int Row, int Col) { return gGraph.Sum(Row, Col); }
void SetAccViewSum(int Row, int Col, const TViewSum& Value) { gAcc.Set(Row, Col, Value); }
void SetAccGraphSum(int Row, int Col, const TViewSum& Value) { gGraph.Set(Row, Col, Value); }
void AddAccViewSum(int Row, int Col, const TViewSum& Value) { gAcc.Add(Row, Col, Value); }
void AddCatViewSum(int Row, int Col, const TViewSum& Value) { gCat.Add(Row, Col, Value); }
void AddAccGraphSum(int Row, int Col, const TViewSum& Value) { gGraph.Add(Row, Col, Value); }

bool ViewSumsBeyond() {
  if (gAcc.AnyBeyond() || gCat.AnyBeyond() || gBud.AnyBeyond() || gGraph.AnyBeyond()) return true;
  for (int r = 0; r < gCat.shape.rows; ++r)
    for (int c = 0; c < gCat.shape.cols; ++c) {
      // Columns past the budget's last are compared with that last one: with 2 budget columns,
      // category columns 1, 2 and 3 all meet budget column 1. A budget without columns gives -1,
      // which At refuses, so the sum is 0.
      const TViewSum budget = gBud.Sum(r, std::min(c, gBud.shape.cols - 1));
      // Without a budget the difference is the actual itself, which AnyBeyond has already checked.
      if (!budget.Sum.raw) continue;
      if ((gCat.Sum(r, c) - budget).Beyond()) return true;
    }
  return false;
}

int AccViewRows() { return gAcc.shape.rows; }
int CatViewRows() { return gCat.shape.rows; }

// For 250,000 the step stays 100,000 and (250,000 + 199,999) / 100,000 gives 4, so the scale is
// 400,000; for 900,001 the step becomes 1,000,000 and the scale 2,000,000. A balance that is
// itself a multiple, such as 300,000, still gets a full step of room.
Currency AccGraphCarryMax(Currency LargestBalance) {
  // M may carry decimals: the steps compare M itself, the division cuts its fraction. Unsigned:
  // the lowest amount has no positive counterpart.
  const uint64_t m = LargestBalance.raw < 0 ? 0 - static_cast<uint64_t>(LargestBalance.raw) : LargestBalance.raw;
  const int64_t whole = static_cast<int64_t>(m / Currency::kScale);
  const auto above = [&](int64_t limit) { return m > static_cast<uint64_t>(limit * Currency::kScale); };
  if (!above(90'000)) return Currency::FromInt(100'000);
  int64_t step = 100'000;
  // The cap on step also ends the loop, so limit cannot grow until its product with kScale
  // overflows.
  for (int64_t limit = 900'000; above(limit) && step < 1'000'000'000; limit *= 10) step *= 10;
  // Past the amount range the scale stops at its end, which still holds every balance.
  return nk::AmountWithinRange(static_cast<__int128>((whole + 2 * step - 1) / step * step) * Currency::kScale);
}
