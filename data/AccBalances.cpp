#include "data/AccBalances.h"

#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/MoneyConvert.h"
#include "platform/CurrencyChecked.h"
#include "platform/SumStops.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/PackedCode.h"

namespace nk {

void AccBalances::Clear() {
  records_.clear();
  balances_.clear();
  openings_.clear();
  heldEarly_.clear();
  firstOf_.clear();
  byCode_.clear();
}

void AccBalances::Add(const TAccData& Record, Currency Opening) { Add(Record, Opening, Record.Value); }

void AccBalances::Add(const TAccData& Record, Currency Opening, WideSum Balance) {
  if (IndexOf(Record.AccNo) < 0) {
    const int at = int(records_.size());
    FirstOf first{Record.AccNo, 0, false, at};
    first.packs = PackCode(Record.AccNo, first.packed);
    firstOf_.push_back(first);
    if (!byCode_.isEmpty()) byCode_.insert(Record.AccNo, at);
    else if (firstOf_.size() > kLinearLookup)
      for (const FirstOf& f : firstOf_) byCode_.insert(f.code, f.index);
  }
  records_.push_back(Record);
  balances_.push_back(Balance);
  openings_.push_back(Opening);
  heldEarly_.push_back(!Opening.IsZero() && !Record.Value.IsZero());
}

Currency AccBalances::Open(size_t Index) {
  const Currency opening = openings_[Index];
  openings_[Index] = Currency();
  WideSum& balance = balances_[Index];
  balance += opening;
  if (!balance.Beyond()) {
    records_[Index].Value = balance.Within();
  } else {
    SumStopsAside aside;  // told by the reader that meets it at the range's end, as in Post
    records_[Index].Value = balance.Within();
  }
  return opening;
}

int AccBalances::IndexOf(const QString& Code) const {
  if (!byCode_.isEmpty()) return byCode_.value(Code, -1);
  // Two codes that pack are the same exactly when their numbers are; a code that packs never
  // equals one that does not.
  uint64_t packed = 0;
  if (PackCode(Code, packed)) {
    for (const FirstOf& f : firstOf_)
      if (f.packs && f.packed == packed) return f.index;
    return -1;
  }
  for (const FirstOf& f : firstOf_)
    if (f.code == Code) return f.index;
  return -1;
}

void AccBalances::Post(const TActData& Line) {
  // The unsettled-cash code is made only when neither of the line's own codes has a record.
  const auto noCash = [&] {
    QString cash = Line.AccNo;
    if (cash.size() > 1) cash[1] = u'S';
    return IndexOf(cash) < 0;
  };
  const int accAt = IndexOf(Line.AccNo), catAt = IndexOf(Line.CatNo);
  if (accAt < 0 && catAt < 0 && noCash()) return;
  for (int side = 1; side <= 3; ++side) {
    // The account side posts to the line's account, the counter side to its category, if
    // anywhere; only a trade line has an unsettled-cash side.
    if (side == 1 && accAt < 0) continue;
    if (side == 2 && catAt < 0) continue;
    if (side == 3 && !IsTradeAct(Line.ActType, true)) continue;
    QString code;
    Currency amount;
    if (!GetActSideValue(side, Line, code, amount)) continue;
    const int at = side == 1 ? accAt : side == 2 ? catAt : IndexOf(code);
    if (at < 0) continue;
    // The balance goes on exact however far a line takes it; the record holds it as an amount.
    // A balance past the range between two lines of a day is read nowhere, so its stop is told
    // by the reader that meets it at the range's end, not here.
    if (!openings_[size_t(at)].IsZero()) heldEarly_[size_t(at)] = 1;
    WideSum& balance = balances_[size_t(at)];
    balance += amount;
    if (!balance.Beyond()) [[likely]] {
      records_[size_t(at)].Value = balance.Within();
    } else {
      SumStopsAside aside;
      records_[size_t(at)].Value = balance.Within();
    }
    records_[size_t(at)].BCount += Line.BCount;
  }
}

TAccData MakeAccBalance(const QString& AccNo, const QString& Row, Currency Value, double BCount) {
  TAccData e;
  e.AccNo = AccNo;
  e.ADate = GetTabField(Row, 6);
  e.Value = Value;
  e.MType = GetAccMType(AccNo);
  if (IsBrandCode(AccNo)) GetAccBrand(AccNo, Row, e.Brand);
  e.BCount = BCount;
  return e;
}

void AddMemberCarries(TDataForm& Form, const TObjRec& Obj, double BCount, AccBalances& Records) {
  for (const QString& row : AccountList->Lines()) {
    if (!row.startsWith(u'.')) continue;
    const QString acc = row.mid(2, 8);
    if (!Obj.KeyNoStr.contains(acc)) continue;
    AddMemberCarry(Form, acc, row, Obj.Date1, Obj.Date2, BCount, Records);
  }
}

void AddMemberCarry(TDataForm& Form, const QString& AccNo, const QString& Row, TDateTime Date1, TDateTime Date2,
                    double BCount, AccBalances& Records) {
  TDateTime start = 0;
  QString label;
  // Exact: the record keeps the balance whole (AccBalances::Balance), for a reader that sums it
  // with other members'; its Value is it narrowed.
  const WideSum carry = Form.GetAccCarryWide(AccNo, start, Date1, Date2, label, Row);
  // The carry of an account starting in the period holds its opening balance: taken out here and
  // brought back on the start day.
  const TDateTime startDate = ParseDate(GetTabField(Row, 6));
  Currency opening;
  if (!(startDate < Date1) && startDate < Date2) opening = Currency::FromDouble(ParseFloat(GetTabField(Row, 7)));
  const WideSum lines = carry - opening;
  Currency value;
  if (carry.Beyond()) {
    // The account's own balance is past the range: told as its carry always was, once.
    TellSumBeyondRange();
    SumStopsAside aside;
    value = lines.Within();
  } else {
    value = lines.Within();
  }
  Records.Add(MakeAccBalance(AccNo, Row, value, BCount), opening, lines);
}

namespace {

// A record's value on Day from its balance (Value, or the whole balance where Value stopped),
// kept whole: a brand holding's quantity times its price, or a foreign balance in the base
// currency, past the amount range stays exact until a reader narrows it where it shows it.
WideSum ValuedWhole(const TAccData& E, const WideSum& Balance, int Mode, const QString& LineMType, const QString& Day,
                    bool* Brand, bool* Valued) {
  const bool brand = IsBrandCode(E.AccNo);
  if (Brand) *Brand = brand;
  if (Valued) *Valued = true;
  // A brand's value is worked from its quantity as a floating count, as for any holding.
  const auto count = [&] { return Balance.Beyond() ? Balance.ToDouble() : E.Value.ToDouble(); };
  if (Mode == 0 && brand) return GetBrandBaseValueWide(E.Brand, Day, count());
  if (Mode == 0 && !IsBaseMType(E.MType)) return ToBaseValueWide(E.MType, Day, Balance);
  if (Mode == 2 && brand) return GetBrandMTypeValueWide(LineMType, E.Brand, Day, count());
  if (Valued) *Valued = false;
  return Balance;
}

}  // namespace

Currency AccBalanceValue(const TAccData& E, int Mode, const QString& LineMType, const QString& Day, bool* Brand,
                         bool* Valued) {
  return AccBalanceValueWide(E, Mode, LineMType, Day, Brand, Valued).Within();
}

WideSum AccBalanceValueWide(const TAccData& E, int Mode, const QString& LineMType, const QString& Day, bool* Brand,
                            bool* Valued) {
  return ValuedWhole(E, E.Value, Mode, LineMType, Day, Brand, Valued);
}

WideSum AccBalanceValueExact(const AccBalances& Records, size_t Index, int Mode, const QString& LineMType,
                             const QString& Day, bool* Brand, bool* Valued) {
  const TAccData& e = Records.Records()[Index];
  const WideSum balance = Records.Balance(Index);
  return ValuedWhole(e, balance.Beyond() ? balance : WideSum(e.Value), Mode, LineMType, Day, Brand, Valued);
}

bool AccBalanceRevalued(const TAccData& E, int Mode) {
  const bool brand = IsBrandCode(E.AccNo);
  return (Mode == 0 && (brand || !IsBaseMType(E.MType))) || (Mode == 2 && brand);
}

}  // namespace nk
