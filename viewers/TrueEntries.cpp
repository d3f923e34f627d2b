#include "viewers/TrueEntries.h"

#include <optional>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "platform/CurrencyChecked.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::viewer {

namespace {

TViewSum Exact(const WideSum& sum) {
  TViewSum s;
  s.Sum = sum;
  return s;
}

TDateTime NextMonthStart(TDateTime d) { return GetPeriodDate(duMonthly, 1, d); }

// Opens a table for the scope unless it is open already (then it is used as it stands).
template <typename Table>
void OpenUnlessOpen(std::optional<OpenedTable>& open, Table& t, int index) {
  if (!t.TableName().isEmpty() && !t.Active()) open.emplace(t, index);
}

}  // namespace

TViewSum TrueEntries::Of(char Kind, TDateTime Date, const QString& Code, Currency Stored) {
  if (!AtRangeEnd(Stored)) return TViewSum(Stored);
  switch (Kind) {
    case '0': return SumOf(Date, Date + 1, Code, Stored);
    case '1': return SumOf(Date, NextMonthStart(Date), Code, Stored);
    case 'A': return Carry(Date, Code, Stored);
    default: return TViewSum(Stored);
  }
}

TViewSum TrueEntries::SumOf(TDateTime From, TDateTime To, const QString& Code, Currency Stored) {
  const Sums& sums = SumsOf(From, To);
  // A journal that cannot be read leaves the entry's true value unknown.
  return sums.known ? Exact(sums.byCode.value(Code)) : TViewSum::Stopped(Stored.raw < 0);
}

const TrueEntries::Sums& TrueEntries::SumsOf(TDateTime From, TDateTime To) {
  const auto found = sums_.find({From, To});
  if (found != sums_.end()) return found->second;
  Sums& result = sums_[{From, To}];
  QHash<QString, WideSum>& sums = result.byCode;
  // The table holds entries only for dates before ViewerLimitDate.
  if (To > ViewerLimitDate) To = ViewerLimitDate;
  if (!(From < To)) {
    result.known = true;
    return result;
  }
  if (AccountList != nullptr)
    for (int i = 0; i < AccountList->Count(); ++i) {
      const QString& row = (*AccountList)[i];
      if (!IsLeafAccRow(row)) continue;
      const TDateTime start = ParseDate(GetTabField(row, 6));
      if (start != 0 && start >= From && start < To)
        sums[RowCode(row)] += Currency::FromDouble(ParseFloat(GetTabField(row, 7)));
    }
  TActualTable& a = *form_.ActualTable;
  std::optional<OpenedTable> openActual, openTrade, openMRate, openBRate;
  OpenUnlessOpen(openActual, a, 1);
  if (!a.Active() || a.KeyIndex() != 1) return result;
  result.known = true;
  if (a.RecordCount() == 0) return result;
  OpenUnlessOpen(openTrade, *form_.TradeTable, 2);
  OpenUnlessOpen(openMRate, *form_.MRateTable, 1);
  OpenUnlessOpen(openBRate, *form_.BRateTable, 1);
  // A journal already open is walked from where it stands back to it.
  const QString back = openActual || a.Eof() ? QString() : a.JKey();
  const QString toKey = KeyDateText(To);
  TActData line;
  QString code;
  WideSum amount;  // whole: a single line may be worth more than an amount holds in the base currency
  for (bool more = a.Find(KeyDateText(From)) || !a.Eof(); more; more = a.Next()) {
    if (!(a.JKey().left(10) < toKey)) break;
    form_.ActualDataGet(line, true, false);
    const TDateTime d = ParseDate(line.JDate);
    if (d < From || d >= To) continue;
    for (int side = 1; side <= 5; ++side)
      if (GetActSideValueWide(side, line, code, amount) && !amount.IsZero()) sums[code] += amount;
  }
  if (!back.isEmpty()) a.Find(back);
  return result;
}

TViewSum TrueEntries::Carry(TDateTime Month, const QString& Code, Currency Stored) {
  const QString row = AccountList != nullptr ? AccountList->DataOfKey(Code) : QString();
  const TDateTime start = ParseDate(GetTabField(row, 6));
  TViewerTable& v = *form_.ViewerTable;
  if (row.isEmpty() || start == 0 || !v.Active()) return TViewSum::Stopped(Stored.raw < 0);
  // As the rebuild makes it: the month entries from the account's opening month on, or from the
  // journal's first month when that lies before (its lines before the start count as well).
  TDateTime first = 0;
  if (!FirstLineMonth(first)) return TViewSum::Stopped(Stored.raw < 0);
  TDateTime from = GetPeriodDate(duMonthly, 0, start);
  if (first != 0 && first < from) from = first;
  WideSum total;
  for (TDateTime m = from; m != 0 && m < Month;) {
    const TDateTime next = NextMonthStart(m);
    const Currency stored = v.Find(u'1' + KeyDateText(m) + Code) ? v.VValue() : Currency{};
    if (AtRangeEnd(stored)) {
      const TViewSum month = SumOf(m, next, Code, stored);
      if (month.Lost) return TViewSum::Stopped(Stored.raw < 0);
      total += month.Sum;
    } else {
      total += stored;
    }
    m = next;
  }
  return Exact(total);
}

bool TrueEntries::FirstLineMonth(TDateTime& Month) {
  if (!firstLineMonth_) {
    TActualTable& a = *form_.ActualTable;
    std::optional<OpenedTable> openActual;
    OpenUnlessOpen(openActual, a, 1);
    if (!a.Active() || a.KeyIndex() != 1) return false;
    // A journal already open is left where it stands.
    const QString back = openActual || a.Eof() ? QString() : a.JKey();
    TDateTime month = 0;
    if (a.RecordCount() > 0 && a.First()) {
      const TDateTime d = ParseDate(KeyDate(a.JKey()));
      if (d != 0) month = GetPeriodDate(duMonthly, 0, d);
    }
    if (!back.isEmpty()) a.Find(back);
    firstLineMonth_ = month;
  }
  Month = *firstLineMonth_;
  return true;
}

}  // namespace nk::viewer
