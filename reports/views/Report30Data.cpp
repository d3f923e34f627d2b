/*
 * Turns the money viewer's hand-off into typed data and answers lookups on it. The request keys
 * are read first and checked for range, since the ColSize they give sets the shape in which the
 * rows file is then read. The reader checks that all needed lines and items are present before it
 * builds the amounts, and passes them on only when complete. The amounts lie in flat row-major
 * arrays, and the accessors turn row and item into a position. The total-column functions work on
 * the set of kinds, without the amounts.
 */
#include "reports/views/Report30Data.h"

#include <cmath>

#include "data/AmountText.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/OutsideAmountText.h"

namespace nk::repo {

namespace {

const QString kReport = nk::kReportSection;

template <class T>
T At(const std::vector<T>& v, long long i) {
  // The index is signed and 64 bits wide, so a negative one is caught before the cast to size_t
  // would make it huge.
  return i >= 0 && i < static_cast<long long>(v.size()) ? v[static_cast<std::size_t>(i)] : T{};
}

// Line counts from 0 as in the file's list; the user sees it from 1.
QString ShortMessage(int Line) {
  return QStringLiteral("報告書のデータが不完全です（%1行目）。\r報告書を表示できません。").arg(Line + 1);
}

}  // namespace

TViewRequest ReadViewRequest(const nk::MemIniFile& Request) {
  TViewRequest r;
  r.DispUnit = Request.ReadInteger(kReport, nk::kDispUnitKey, 1);
  r.ColSize = Request.ReadInteger(kReport, nk::kColSizeKey, 0);
  r.ColSizeS = Request.ReadInteger(kReport, nk::kColSizeSKey, 0);
  r.TotalMode = Request.ReadString(kReport, nk::kTotalModeKey, r.TotalMode);
  return r;
}

bool ViewRequestValid(const TViewRequest& Request) {
  return Request.DispUnit >= 1 && Request.DispUnit <= 6 && Request.ColSize >= 0 &&
         Request.ColSize <= kViewMaxColSize && Request.ColSizeS >= 0 && Request.ColSizeS <= kViewMaxColSizeS;
}

TTotalSet ViewTotalSetOf(const QString& TotalMode) {
  // The words stand in the order of TTotalType, so that position k is also bit k; a new kind must
  // keep both in step.
  static const char16_t* const kWords[5] = {u"実績額", u"月計", u"予算額", u"予算差", u"予算％"};
  TTotalSet set = 1u << ttActRatio;
  for (int k = 0; k < 5; ++k)
    if (TotalMode.contains(QString::fromUtf16(kWords[k]))) set |= static_cast<TTotalSet>(1u << k);
  return set;
}

// N counts down over the kinds that are present. With all kinds set and DispUnit 3 the month total
// is skipped: 0 is the actual total, 1 the budget, 2 the difference, 3 the budget ratio, and 4
// onwards the share.
TTotalType TotalColumnKind(TTotalSet Set, int DispUnit, int N) {
  int n = N;
  for (int k = ttActTotal; k <= ttBudRatio; ++k) {
    if ((Set & (1u << k)) == 0) continue;
    if (k == ttMonthTotal && DispUnit != 2) continue;
    if (n == 0) return static_cast<TTotalType>(k);
    --n;
  }
  return ttActRatio;
}

Currency TViewAmounts::Acc(int Row, int Index) const {
  // Without this test an Index past the row's end would read the next row's items. With ColSize 12
  // a row takes 16 places, so row 2, item 13 is at 45.
  if (Index < 0 || Index > ColSize + 3) return Currency{};
  return At(AccValue, static_cast<long long>(Row) * (ColSize + 4) + Index);
}

Currency TViewAmounts::Cat(int Row, int Index) const {
  // Rows are one item shorter than for accounts, because the budget is kept apart in BudValue.
  if (Index < 0 || Index > ColSize + 2) return Currency{};
  return At(CatValue, static_cast<long long>(Row) * (ColSize + 3) + Index);
}

Currency TViewAmounts::Bud(int Row) const { return At(BudValue, Row); }
TDateTime TViewAmounts::Date(int Index) const { return At(DateL, Index); }

Currency ReadAmountItem(const QString& Item) {
  Currency value;
  if (ReadCurrencyText(Item, value)) return value;
  return nk::OutsideAmountText(Item);
}

bool ReadViewAmounts(const QList<QStringList>& Lines, int AccountRows, int CategoryRows, int ColSize,
                     TViewAmounts& Out, QString& Error) {
  if (AccountRows < 0 || CategoryRows < 0 || ColSize < 0 || ColSize > kViewMaxColSize) {
    Error = ShortMessage(0);
    return false;
  }
  // Every line and item is checked before anything is sized by the counts.
  const long long needLines = 2LL + AccountRows + CategoryRows;
  if (Lines.size() < needLines) {
    Error = ShortMessage(static_cast<int>(Lines.size()));
    return false;
  }
  if (Lines[0].size() < ColSize + 1) {
    Error = ShortMessage(0);
    return false;
  }
  if (Lines[1].size() < AccountRows) {
    Error = ShortMessage(1);
    return false;
  }
  for (long long i = 2; i < needLines; ++i)
    if (Lines[static_cast<qsizetype>(i)].size() < ColSize + 4) {
      Error = ShortMessage(static_cast<int>(i));
      return false;
    }

  TViewAmounts a;
  a.ColSize = ColSize;
  a.DateL.reserve(static_cast<std::size_t>(ColSize) + 1);
  for (int k = 0; k <= ColSize; ++k) a.DateL.push_back(ParseDate(Lines[0][k]));
  a.AccCarry.reserve(static_cast<std::size_t>(AccountRows));
  for (int i = 0; i < AccountRows; ++i) a.AccCarry.push_back(ReadAmountItem(Lines[1][i]));
  a.AccValue.reserve(static_cast<std::size_t>(AccountRows) * static_cast<std::size_t>(ColSize + 4));
  for (int i = 0; i < AccountRows; ++i) {
    const QStringList& line = Lines[2 + i];
    for (int c = 0; c < ColSize + 4; ++c) a.AccValue.push_back(ReadAmountItem(line[c]));
  }
  a.CatValue.reserve(static_cast<std::size_t>(CategoryRows) * static_cast<std::size_t>(ColSize + 3));
  a.BudValue.reserve(static_cast<std::size_t>(CategoryRows));
  for (int i = 0; i < CategoryRows; ++i) {
    const QStringList& line = Lines[2 + AccountRows + i];
    for (int c = 0; c < ColSize + 3; ++c) a.CatValue.push_back(ReadAmountItem(line[c]));
    // The last item of a category line is its budget, which Bud reads by row alone.
    a.BudValue.push_back(ReadAmountItem(line[ColSize + 3]));
  }
  Out = std::move(a);
  return true;
}

}  // namespace nk::repo
