// The holdings and performance lists of the investment analysis, built from the work tables
// (invest/DataInvest.cpp), and the forecast recomputation over an edited holdings list.
//
// A list row is a TAB text; field 1 is the row key (state, level, first eleven characters of the
// work-table key):
//   ".3" detail row, one trade          31 fields
//   "+2" holding row, one posting row (by account) or one position (by brand)   30 fields
//   "-1" group row, one investment account or one position kind                 30 fields
//   ".1" total row                      18 fields
// Fields 4-18 are shown in the value currency (the brand's, or the base currency when asked and
// the brand is foreign), 19-24 repeat 7, 9, 10, 11, 15, 17 in the account's currency, 25-30 in
// the base currency. Numbers are written with "." whatever the user's settings: quantities,
// prices and ratios as general float text, amounts with up to four decimals.
#include <QHash>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "controls/TStringListEs.h"
#include "data/AmountText.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "invest/DataInvest.h"
#include "platform/Cp932.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/OutsideAmountText.h"
#include "store/TypeDef.h"

using namespace nk::invest;

namespace {

using Row = QStringList;  // fields, index 0 = field 1

Currency Cur(const Row& r, int f) { return f <= r.size() ? Currency::FromDouble(ParseFloat(r[f - 1])) : Currency(); }
// An amount field whole: a figure past what an amount holds is written with all its digits.
nk::WideSum WideCur(const Row& r, int f) { return f <= r.size() ? nk::OutsideWideText(r[f - 1]) : nk::WideSum(); }
long double Dbl(const Row& r, int f) { return f <= r.size() ? ParseFloat(r[f - 1]) : 0; }
void SetCur(Row& r, int f, Currency v) { r[f - 1] = nk::CurrencyText(v); }
// A sum of rows, worked in 128 bits so that rows of both signs that pass the range's end and come
// back give the true figure; a figure itself past the range is written whole, narrowed where shown.
void SetCur(Row& r, int f, const nk::WideSum& v) {
  if (v.Beyond()) r[f - 1] = nk::WideFigureText(v);
  else SetCur(r, f, Currency::FromRaw(static_cast<int64_t>(v.raw)));
}
void SetDbl(Row& r, int f, long double v) { r[f - 1] = nk::QuantityText(static_cast<double>(v)); }
Row Split(const QString& line, int fields) {
  Row r = line.split(u'\t');
  while (r.size() < fields) r << QString();
  return r;
}

// A row while the list is built: numbers stay numbers and texts stay bytes until the list is
// written out.
struct LRow {
  char key[14] = {};      // field 1: state, level, characters 1-11 of the work-table key
  QString name;           // field 2 of holding, group and total rows
  char date[11] = {};     // field 2 of detail rows: the trade date
  char code[3] = {};      // field 3 of detail rows: the trade code
  char ract[13] = {};     // field 31 of detail rows: IRActNo
  TTRType type = ttNone;  // the trade type of a detail row
  // Numbers by field number: an amount field (IsAmountField) holds a Currency's raw value, any
  // other a double's bits (one slot each keeps a list of many rows small).
  uint64_t v[32] = {};
  uint32_t set = 0;   // bit f: field f holds a number
  int count = 0;      // fields of the row
  // Amount fields whose figure lies past what an amount holds (a holding valued at its price, a
  // sum of them), whole; v holds the range's end on its side. Written with all their digits and
  // narrowed where shown.
  std::vector<std::pair<int, nk::WideSum>> beyond;
};
bool IsAmountField(int f) {
  switch (f) {
    case 6: case 7: case 9: case 10: case 15: case 16: case 17: case 19: case 20: case 21: case 23: case 24:
    case 25: case 26: case 27: case 29: case 30:
      return true;
    default:
      return false;
  }
}
Currency Cur(const LRow& r, int f) { return Currency::FromRaw(static_cast<int64_t>(r.v[f])); }
long double Dbl(const LRow& r, int f) { return std::bit_cast<double>(r.v[f]); }
void SetCur(LRow& r, int f, Currency v) {
  r.v[f] = static_cast<uint64_t>(v.raw);
  r.set |= 1u << f;
}
void SetCur(LRow& r, int f, const nk::WideSum& v);
const nk::WideSum* Beyond(const LRow& r, int f) {
  for (const auto& [field, v] : r.beyond)
    if (field == f) return &v;
  return nullptr;
}
// An amount field whole.
nk::WideSum Wide(const LRow& r, int f) {
  const nk::WideSum* w = Beyond(r, f);
  return w ? *w : nk::WideSum(Cur(r, f));
}
void SetCur(LRow& r, int f, const nk::WideSum& v) {
  std::erase_if(r.beyond, [f](const auto& b) { return b.first == f; });
  if (!v.Beyond()) [[likely]] {
    SetCur(r, f, Currency::FromRaw(static_cast<int64_t>(v.raw)));
    return;
  }
  r.beyond.emplace_back(f, v);
  SetCur(r, f, Currency::FromRaw(v.raw > 0 ? INT64_MAX : INT64_MIN));
}
void SetDbl(LRow& r, int f, long double v) {
  r.v[f] = std::bit_cast<uint64_t>(static_cast<double>(v));
  r.set |= 1u << f;
}
void Unset(LRow& r, int f) { r.set &= ~(1u << f); }
// The row as its TAB text, put together in buffer (grown to the room a row can need) and copied
// into a text of its own size.
QString ToText(const LRow& r, std::vector<char16_t>& buffer) {
  const bool detail = r.name.isEmpty();
  size_t room = size_t(r.count) + sizeof r.key + sizeof r.date + sizeof r.code + sizeof r.ract + size_t(r.name.size());
  room += size_t(r.count) * size_t(std::max(nk::kQuantityTextRoom, nk::kCurrencyTextRoom));
  room += r.beyond.size() * 48;  // a 128-bit sum's digits, sign and decimals
  if (buffer.size() < room) buffer.resize(room);
  char16_t* const begin = buffer.data();
  char16_t* p = begin;
  // Keys, dates, codes and numbers are ASCII.
  const auto bytes = [&p](const char* s, size_t width) {
    for (size_t i = 0; i < width && s[i]; ++i) *p++ = static_cast<unsigned char>(s[i]);
  };
  for (int f = 1; f <= r.count; ++f) {
    if (f > 1) *p++ = u'\t';
    if (f == 1) bytes(r.key, sizeof r.key);
    else if (f == 2 && detail) bytes(r.date, sizeof r.date);
    else if (f == 2) p = std::copy(r.name.utf16(), r.name.utf16() + r.name.size(), p);
    else if (f == 3) bytes(r.code, sizeof r.code);
    else if (f == 31) bytes(r.ract, sizeof r.ract);
    else if (!(r.set & (1u << f))) continue;
    else if (const nk::WideSum* w = IsAmountField(f) ? Beyond(r, f) : nullptr) {
      const QString whole = nk::WideFigureText(*w);
      p = std::copy(whole.utf16(), whole.utf16() + whole.size(), p);
    } else if (IsAmountField(f)) p = nk::WriteCurrencyText(p, Cur(r, f));
    else p = nk::WriteQuantityText(p, Dbl(r, f));
  }
  return QString(reinterpret_cast<const QChar*>(begin), p - begin);
}

// A converted amount as RV rounds it, kept whole past what an amount holds.
nk::WideSum WholeRV(int Dec, long double X) {
  const nk::WideSum w = WideRV(Dec, X);
  return w.Beyond() ? w : nk::WideSum(RV(Dec, X));
}

// Amount invested by a trade (field 9 and its account and base twins), exact; narrowed where set.
nk::WideSum Invested(TTRType T, const nk::WideSum& amount, const nk::WideSum& cost) {
  switch (T) {
    case ttPoss: case ttPossBuy: case ttBuy: case ttReDis: case ttReinv: case ttCreBuy: case ttExpend:
      return amount + cost;
    case ttPossSell: case ttCreSell:
      return cost - amount;
    case ttSplit: case ttMove: case ttInc: case ttDec:
      return cost;
    default:
      return Currency();
  }
}

bool IsShortOpening(TTRType T) { return T == ttPossSell || T == ttCreSell; }

// What a row key says: posting row, brand and their currencies.
struct KeyInfo {
  QString postRow, brand, accMType, brandMType;
  long double unit = 1;
};

KeyInfo InfoOfKey(const QString& Key) {
  KeyInfo k;
  const int accIndex = Key.mid(2, 6).toInt();
  const int brandIndex = Key.mid(9, 4).toInt();
  k.postRow = AccountList->Key(accIndex);
  k.brand = BrandList->Key(brandIndex);
  QString inv;
  GetInvestAccNo(k.postRow, inv);
  k.accMType = GetAccMType(inv);
  GetBrandMType(k.brand, k.brandMType);
  k.unit = GetBrandUnit(k.brand);
  if (k.unit == 0) k.unit = 1;
  return k;
}

}  // namespace

namespace {

// InvestValueCalc for a key whose facts are known; the market values whole (a holding's quantity at
// its price may lie past what an amount holds), narrowed where shown.
void ValueCalc(const KeyInfo& k, const QString& SDate, bool AsBase, int& ValueDec, int& AccDec, double Count,
               double& Price, nk::WideSum& MV, nk::WideSum& MVAcc, nk::WideSum& MVBase, Currency Cost,
               Currency& CostAcc, Currency& CostBase) {
  const long double rateA = DataForm->GetMRate(k.accMType, SDate);
  const long double rateB = DataForm->GetMRate(k.brandMType, SDate);
  const bool brandIsBase = IsBaseMType(k.brandMType);
  if (Price < 0) {
    long double g = DataForm->GetBRate(k.brand, SDate);
    if (AsBase && !brandIsBase) g *= rateB;
    Price = static_cast<double>(g);
  }
  const int dX = BaseMTypeDecimals;
  ValueDec = AsBase ? dX : GetMTypeDecimals(k.brandMType);
  AccDec = GetMTypeDecimals(k.accMType);
  const long double units = static_cast<long double>(Count) / k.unit;
  MV = WideRV(ValueDec, units * Price);
  const bool inBrandCurrency = !AsBase || brandIsBase;
  const long double pb = inBrandCurrency ? Price * rateB : Price;
  MVBase = WideRV(dX, units * pb);
  MVAcc = WideRV(AccDec, SafeDiv(units * pb, rateA));
  if (inBrandCurrency && !brandIsBase) {
    CostBase = RV(dX, Cost.ToExtended() * rateB);
    CostAcc = RV(AccDec, SafeDiv(Cost.ToExtended() * rateB, rateA));
  } else {
    CostBase = Cost;
    CostAcc = RV(AccDec, SafeDiv(Cost.ToExtended(), rateA));
  }
}

}  // namespace

void InvestValueCalc(const QString& Key, const QString& SDate, bool AsBase, int& ValueDec, int& AccDec, double Count,
                     double& Price, Currency& MV, Currency& MVAcc, Currency& MVBase, Currency Cost, Currency& CostAcc,
                     Currency& CostBase) {
  nk::WideSum mv, mvAcc, mvBase;
  ValueCalc(InfoOfKey(Key), SDate, AsBase, ValueDec, AccDec, Count, Price, mv, mvAcc, mvBase, Cost, CostAcc, CostBase);
  MV = mv.Within();
  MVAcc = mvAcc.Within();
  MVBase = mvBase.Within();
}

namespace {

// Latest state of a position holding (imHolder), by list key.
struct PositionState {
  double count = 0;
  nk::WideSum book, bookAcc, bookBase;
  double avg = 0, avgAcc = 0, avgBase = 0;
};

// A text field of a record as bytes, up to its NUL.
std::string_view Field(const char* p, size_t width) { return {p, ::strnlen(p, width)}; }
// Up to eight bytes as one number (zero after the text): a key for the look-ups below.
uint64_t Packed(std::string_view s) {
  uint64_t v = 0;
  std::memcpy(&v, s.data(), std::min<size_t>(s.size(), 8));
  return v;
}
template <size_t N>
void PutField(char (&field)[N], std::string_view text) {
  const size_t n = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}
// The number in the digits of a key (as QString::toInt of them; 0 for anything else).
int KeyNumber(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return 0;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

struct ListMaker {
  TInvKind kind = ikAccount;
  TInvMode mode = imHolder;
  bool asBase = false;
  bool dropIncome = false;  // income trades left out (always in a holdings list)
  QString dateText;
  int keyPos = 3, keyLen = 6;
  std::deque<LRow> pool;     // every row made, at a fixed address
  std::vector<LRow*> rows;   // the list in order
  nk::invest::RateMemo rates{*DataForm};
  LRow& Make(int fields) {
    pool.emplace_back();
    pool.back().count = fields;
    return pool.back();
  }
  std::unordered_map<uint64_t, PositionState> states;  // by list key
  // Facts looked up once per call: brand currency, unit and decimals; account currency and
  // decimals; what a row key names.
  struct BrandFacts {
    QString mtype;
    long double unit = 1;
    int dec = 0;
  };
  struct AccountFacts {
    QString mtype;
    int dec = 0;
  };
  std::unordered_map<uint64_t, BrandFacts> brands;
  std::unordered_map<uint64_t, AccountFacts> accounts;
  std::unordered_map<std::string, KeyInfo> keys;
  const BrandFacts& Brand(std::string_view b) {
    auto it = brands.find(Packed(b));
    if (it == brands.end()) {
      const QString key = nk::FromAnsi(b.data(), qsizetype(b.size()));
      BrandFacts f;
      GetBrandMType(key, f.mtype);
      f.unit = GetBrandUnit(key);
      if (f.unit == 0) f.unit = 1;
      f.dec = GetMTypeDecimals(f.mtype);
      it = brands.emplace(Packed(b), f).first;
    }
    return it->second;
  }
  const AccountFacts& Account(std::string_view a) {
    auto it = accounts.find(Packed(a));
    if (it == accounts.end()) {
      AccountFacts f;
      f.mtype = GetAccMType(nk::FromAnsi(a.data(), qsizetype(a.size())));
      f.dec = GetMTypeDecimals(f.mtype);
      it = accounts.emplace(Packed(a), f).first;
    }
    return it->second;
  }
  const KeyInfo& Info(const LRow& r) {
    std::string k(r.key + 2, 11);
    auto it = keys.find(k);
    if (it == keys.end()) it = keys.emplace(std::move(k), InfoOfKey(QString::fromLatin1(r.key))).first;
    return it->second;
  }

  std::string_view ListKey(const char* rowKey) const { return {rowKey + keyPos - 1, size_t(keyLen)}; }
  std::string_view ListKey(const LRow& r) const { return ListKey(r.key); }

  void AddRecord(const TInvRec& t);
  void InsertHoldingRows();
  void InsertGroupRows();
  void InsertTotalRows();
  void ReturnPass();
};

void ListMaker::AddRecord(const TInvRec& t) {
  const TTRType T = CodeToTRType(t.ITrade, sizeof t.ITrade);
  if (kind == ikBrand && (T == ttMove || T == ttMoveDec)) return;
  const bool income = T == ttDiv || T == ttInt || T == ttDis || T == ttIncome || T == ttExpend;
  if (income && (mode == imHolder || dropIncome)) return;
  const std::string_view key = Field(t.IKey, sizeof t.IKey);
  char rowKey[sizeof LRow::key] = {'.', '3'};
  std::memcpy(rowKey + 2, key.data(), std::min<size_t>(key.size(), 11));
  const std::string_view listKey = ListKey(rowKey);
  const std::string_view date = key.size() > 11 ? key.substr(11, 10) : std::string_view();
  const int dX = BaseMTypeDecimals;
  const BrandFacts& bf = Brand(Field(t.IBrand, sizeof t.IBrand));
  const QString& brandMType = bf.mtype;
  const AccountFacts& af = Account(Field(t.IAccNo, sizeof t.IAccNo));
  const QString& accMType = af.mtype;
  const long double rateA = rates.Get(accMType, date);
  const long double rateB = rates.Get(brandMType, date);
  const bool valueIsBase = asBase && !IsBaseMType(brandMType);
  const int valueDec = asBase ? dX : bf.dec;
  const int accDec = af.dec;
  const long double unit = bf.unit;
  const Currency bookBase = t.ISValueB;
  const double avgBase = t.ISBRateB;
  const Currency book = valueIsBase ? bookBase : t.ISValue;
  const double avg = valueIsBase ? avgBase : t.ISBRate;
  const nk::WideSum bookAcc = WholeRV(accDec, SafeDiv(bookBase.ToExtended(), rateA));
  const double avgAcc = static_cast<double>(SafeDiv(avgBase, rateA));

  const bool position = IsOpeningType(T) || T == ttBuyBack || T == ttSellBack;
  if (mode == imHolder && position)
    states.insert_or_assign(Packed(listKey), PositionState{t.ISCount, book, bookAcc, bookBase, avg, avgAcc, avgBase});
  const double M = position ? t.IPCount : t.ISCount;
  const std::string_view closes = Field(t.IRActNo, sizeof t.IRActNo);
  if (mode != imRealDec && M == 0) {
    if (IsOpeningType(T)) return;
    for (int i = static_cast<int>(rows.size()) - 1; i >= 0 && ListKey(*rows[i]) == listKey; --i)
      if ((T != ttBuyBack && T != ttSellBack) || Field(rows[i]->ract, sizeof rows[i]->ract) == closes)
        rows.erase(rows.begin() + i);
    return;
  }

  LRow& r = Make(31);
  std::memcpy(r.key, rowKey, sizeof r.key);
  PutField(r.date, date);
  PutField(r.code, Field(t.ITrade, sizeof t.ITrade));
  PutField(r.ract, closes);
  r.type = T;
  // A trade's amounts in another currency, whole: a sale's worth in yen may lie past what an
  // amount holds, and its gain with it.
  const nk::WideSum amountBase = WholeRV(dX, t.IBValue.ToExtended() * rateB);
  const nk::WideSum costBase = WholeRV(dX, t.IICost.ToExtended() * rateA);
  const nk::WideSum amount = valueIsBase ? amountBase : nk::WideSum(t.IBValue);
  const nk::WideSum cost = valueIsBase ? costBase : nk::WideSum(t.IBCost);
  const nk::WideSum amountAcc = WholeRV(accDec, SafeDiv(t.IBValue.ToExtended() * rateB, rateA));
  SetDbl(r, 4, t.IBCount);
  SetDbl(r, 5, valueIsBase ? t.IBBRate * rateB : t.IBBRate);
  SetCur(r, 6, amount);
  SetCur(r, 7, cost);
  SetDbl(r, 8, t.ISCount);
  SetCur(r, 9, Invested(T, amount, cost));
  SetCur(r, 10, book);
  SetDbl(r, 11, avg);
  SetDbl(r, 12, M);
  for (int f : {13, 14}) SetDbl(r, f, 0);
  for (int f : {15, 16, 17, 23, 24, 29, 30}) SetCur(r, f, Currency());
  SetCur(r, 19, t.IICost);
  SetCur(r, 20, Invested(T, amountAcc, t.IICost));
  SetCur(r, 21, bookAcc);
  SetDbl(r, 22, avgAcc);
  SetCur(r, 25, costBase);
  SetCur(r, 26, Invested(T, amountBase, costBase));
  SetCur(r, 27, bookBase);
  SetDbl(r, 28, avgBase);

  if (mode == imRealDec && IsRealisedType(T)) {
    const double n = t.IBCount;
    const nk::WideSum price15 = amount;
    const bool buyBack = T == ttBuyBack;
    // The gain whole: a loss of the fee and the book together may lie past what an amount holds.
    const auto profit = [&](const nk::WideSum& value, const nk::WideSum& c, int dec, long double average) {
      const nk::WideSum held = WideRV(dec, n * average / unit);
      return buyBack ? value + c - held : value - c - held;
    };
    const nk::WideSum f17 = profit(price15, cost, valueDec, avg);
    const nk::WideSum f24 = profit(amountAcc, t.IICost, accDec, avgAcc);
    const nk::WideSum f30 = profit(amountBase, costBase, dX, avgBase);
    SetDbl(r, 13, n);
    SetDbl(r, 14, Dbl(r, 5));
    SetCur(r, 15, buyBack ? -price15 : price15);
    SetCur(r, 16, cost);
    SetCur(r, 17, buyBack ? -f17 : f17);
    SetCur(r, 23, buyBack ? -amountAcc : amountAcc);
    SetCur(r, 24, buyBack ? -f24 : f24);
    SetCur(r, 29, buyBack ? -amountBase : amountBase);
    SetCur(r, 30, buyBack ? -f30 : f30);
  } else if (mode == imHolder && IsOpeningType(T)) {
    int vDec = 0, aDec = 0;
    double price = -1;
    nk::WideSum mv, mvAcc, mvBase;
    Currency costAcc, costBaseV;
    ValueCalc(Info(r), dateText, asBase, vDec, aDec, M, price, mv, mvAcc, mvBase, Currency(), costAcc, costBaseV);
    // The book of what is held may lie past the range where its difference from the value does not;
    // either may lie past it, kept whole into the sums.
    nk::WideSum f17 = mv - WideRV(valueDec, M * avg / unit);
    nk::WideSum f24 = mvAcc - WideRV(accDec, M * avgAcc / unit);
    nk::WideSum f30 = mvBase - WideRV(dX, M * avgBase / unit);
    if (IsShortOpening(T)) {
      mv = -mv, f17 = -f17, mvAcc = -mvAcc, f24 = -f24, mvBase = -mvBase, f30 = -f30;
    }
    SetDbl(r, 13, M);
    SetDbl(r, 14, price);
    SetCur(r, 15, mv);
    SetCur(r, 17, f17);
    SetCur(r, 23, mvAcc);
    SetCur(r, 24, f24);
    SetCur(r, 29, mvBase);
    SetCur(r, 30, f30);
  }
  rows.push_back(&r);
}

void ListMaker::InsertHoldingRows() {
  const int dX = BaseMTypeDecimals;
  std::vector<LRow*> out;
  out.reserve(rows.size() + rows.size() / 2 + 8);
  size_t i = 0;
  while (i < rows.size()) {
    const std::string_view listKey = ListKey(*rows[i]);
    size_t end = i;
    while (end < rows.size() && ListKey(*rows[end]) == listKey) ++end;
    const LRow& firstRow = *rows[i];
    const LRow& last = *rows[end - 1];
    LRow& h = Make(30);
    std::memcpy(h.key, firstRow.key, sizeof h.key);
    h.key[0] = '+';
    h.key[1] = '2';
    const KeyInfo& k = Info(h);
    const char posKind = h.key[8];
    const bool positionKind = posKind >= '5' && posKind <= '8';
    if (kind == ikAccount) h.name = GetTabField(AccountList->Strings(KeyNumber(h.key + 2, 6)), 2);
    else h.name = GetTabField(BrandList->Strings(KeyNumber(h.key + 9, 4)), 2);

    nk::WideSum sums[31];
    long double signedCount = 0;
    for (size_t j = i; j < end; ++j) {
      const LRow& d = *rows[j];
      for (int f : {7, 9, 15, 16, 17, 19, 20, 23, 24, 25, 26, 29, 30}) sums[f] += Wide(d, f);
      const long double n = Dbl(d, 13);
      signedCount = R6(IsNegativeCountType(d.type) ? signedCount - n : signedCount + n);
    }
    double S = static_cast<double>(Dbl(last, 8));
    nk::WideSum book = Wide(last, 10), bookAcc = Wide(last, 21), bookBase = Wide(last, 27);
    long double avg = Dbl(last, 11), avgAcc = Dbl(last, 22), avgBase = Dbl(last, 28);
    if (mode == imHolder && IsPositionType(last.type)) {
      const auto st = states.find(Packed(listKey));
      const PositionState s = st == states.end() ? PositionState{} : st->second;
      S = s.count;
      book = s.book, bookAcc = s.bookAcc, bookBase = s.bookBase;
      avg = s.avg, avgAcc = s.avgAcc, avgBase = s.avgBase;
    }
    for (int f : {7, 9, 15, 16, 17, 19, 20, 23, 24, 25, 26, 29, 30}) SetCur(h, f, sums[f]);
    SetDbl(h, 4, S);
    SetDbl(h, 8, S);
    SetCur(h, 10, book);
    SetCur(h, 21, bookAcc);
    SetCur(h, 27, bookBase);
    SetDbl(h, 22, avgAcc);
    SetDbl(h, 28, avgBase);
    SetDbl(h, 13, signedCount);
    SetDbl(h, 12, 0);
    const long double bookAvg = S != 0 ? book.ToExtended() / S * k.unit : 0;
    const bool spotHolder = mode == imHolder && !positionKind;
    SetDbl(h, 5, spotHolder ? avg : bookAvg);
    SetDbl(h, 11, spotHolder ? avg : bookAvg);
    if (mode == imHolder) {
      SetCur(h, 9, book);
      SetCur(h, 16, Currency());
      SetCur(h, 20, bookAcc);
      SetCur(h, 26, bookBase);
    }
    if (spotHolder) {
      int valueDec = 0, accDec = 0;
      double price = -1;
      nk::WideSum mv, mvAcc, mvBase;
      Currency costAcc, costBase;
      ValueCalc(k, dateText, asBase, valueDec, accDec, S, price, mv, mvAcc, mvBase, Currency(), costAcc, costBase);
      SetDbl(h, 12, S);
      SetDbl(h, 13, S);
      SetDbl(h, 14, price);
      SetCur(h, 15, mv);
      SetCur(h, 23, mvAcc);
      SetCur(h, 29, mvBase);
      // A holding valued past the range keeps its whole value and profit into the sums.
      SetCur(h, 17, mv - WideRV(valueDec, S * avg / k.unit));
      SetCur(h, 24, mvAcc - WideRV(accDec, S * avgAcc / k.unit));
      SetCur(h, 30, mvBase - WideRV(dX, S * avgBase / k.unit));
    } else {
      SetDbl(h, 14, signedCount != 0 ? sums[15].ToExtended() / signedCount * k.unit : 0);
    }
    SetCur(h, 6, book - Wide(h, 7));
    Unset(h, 18);
    out.push_back(&h);
    for (size_t j = i; j < end; ++j) out.push_back(rows[j]);
    i = end;
  }
  rows = std::move(out);
}

void ListMaker::InsertGroupRows() {
  const bool inBase = kind == ikBrand || asBase;
  std::vector<LRow*> out;
  out.reserve(rows.size() + 16);
  // The group of a row: by brand its position kind, by account its investment account (of the
  // posting row, looked up once per posting row).
  std::unordered_map<int, QString> invOfRow;
  const auto groupOf = [&](const LRow& r) -> QString {
    if (kind == ikBrand) return QString(QChar(static_cast<unsigned char>(r.key[8])));
    const int index = KeyNumber(r.key + 2, 6);
    auto it = invOfRow.find(index);
    if (it == invOfRow.end()) {
      QString inv;
      GetInvestAccNo(AccountList->Key(index), inv);
      it = invOfRow.emplace(index, inv).first;
    }
    return it->second;
  };
  std::vector<QString> groups(rows.size());
  for (size_t j = 0; j < rows.size(); ++j) groups[j] = groupOf(*rows[j]);
  size_t i = 0;
  while (i < rows.size()) {
    const QString& g = groups[i];
    size_t end = i;
    while (end < rows.size() && groups[end] == g) ++end;
    LRow& grp = Make(30);
    std::memcpy(grp.key, rows[i]->key, sizeof grp.key);
    grp.key[0] = '-';
    grp.key[1] = '1';
    if (kind == ikAccount) {
      grp.name = GetAccName(g, 3);
    } else {
      static const QHash<QString, QString> names{{"1", "株式"}, {"2", "投信"}, {"3", "債券"}, {"4", "その他"},
                                                 {"5", "信用取引:売り"}, {"6", "信用取引:買い"},
                                                 {"7", "金融取引:売り"}, {"8", "金融取引:買い"}};
      grp.name = names.value(g);
    }
    nk::WideSum s[31];
    for (size_t j = i; j < end; ++j) {
      if (rows[j]->key[0] != '+' || rows[j]->key[1] != '2') continue;
      for (int f : {19, 20, 21, 23, 24, 25, 26, 27, 29, 30}) s[f] += Wide(*rows[j], f);
    }
    const int src[5] = {7, 9, 10, 15, 17};
    const int base[5] = {25, 26, 27, 29, 30};
    const int acc[5] = {19, 20, 21, 23, 24};
    for (int x = 0; x < 5; ++x) SetCur(grp, src[x], inBase ? s[base[x]] : s[acc[x]]);
    SetCur(grp, 6, Wide(grp, 10) - Wide(grp, 7));
    for (int f : base) SetCur(grp, f, s[f]);
    out.push_back(&grp);
    for (size_t j = i; j < end; ++j) out.push_back(rows[j]);
    i = end;
  }
  rows = std::move(out);
}

void ListMaker::InsertTotalRows() {
  // The total a row belongs to: by account one; by brand the spot kinds and each position kind.
  const auto totalOf = [&](const LRow& r) -> int {
    if (kind == ikAccount) return 0;
    const char k = r.key[8];
    return k >= '5' && k <= '8' ? k - '4' : 0;
  };
  static const QString kNames[2][5] = {
      {QStringLiteral("TOTAL")},
      {QStringLiteral("TOTAL(現物取引)"), QStringLiteral("TOTAL(信用売り)"), QStringLiteral("TOTAL(信用買い)"),
       QStringLiteral("TOTAL(金融売り)"), QStringLiteral("TOTAL(金融買い)")}};
  std::vector<LRow*> out;
  out.reserve(rows.size() + 8);
  size_t i = 0;
  while (i < rows.size()) {
    const int total = totalOf(*rows[i]);
    size_t end = i;
    while (end < rows.size() && totalOf(*rows[end]) == total) ++end;
    nk::WideSum s[31];
    for (size_t j = i; j < end; ++j) {
      if (rows[j]->key[1] != '1') continue;
      for (int f : {25, 26, 27, 29, 30}) s[f] += Wide(*rows[j], f);
    }
    LRow& tot = Make(18);
    std::memcpy(tot.key, rows[end - 1]->key, sizeof tot.key);
    tot.key[0] = '.';
    tot.key[1] = '1';
    tot.name = kNames[kind == ikAccount ? 0 : 1][total];
    SetCur(tot, 7, s[25]);
    SetCur(tot, 9, s[26]);
    SetCur(tot, 10, s[27]);
    SetCur(tot, 15, s[29]);
    SetCur(tot, 17, s[30]);
    SetCur(tot, 6, s[27] - s[25]);
    for (size_t j = i; j < end; ++j) out.push_back(rows[j]);
    out.push_back(&tot);
    i = end;
  }
  rows = std::move(out);
}

bool ReturnDetailType(TTRType T) {
  switch (T) {
    case ttSell: case ttDiv: case ttInt: case ttDis: case ttRepay: case ttDec: case ttIncome: case ttMoveDec:
      return true;
    default:
      return false;
  }
}

void ListMaker::ReturnPass() {
  nk::WideSum invested;
  for (LRow* row : rows) {
    LRow& r = *row;
    if (r.key[0] == '+' && r.key[1] == '2') {
      invested = Wide(r, 9);
      SetDbl(r, 18, SafeDiv(Wide(r, 17).ToExtended(), invested.ToExtended()));
    } else if (r.key[0] == '.' && r.key[1] == '3' && ReturnDetailType(r.type)) {
      SetDbl(r, 18, SafeDiv(Wide(r, 17).ToExtended(), invested.ToExtended()));
    }
  }
}

}  // namespace

void TDataForm::InvestListMake(TInvKind InvKind, TInvMode InvMode, TDateTime InvestDate, TStringListEs& InvestList,
                               bool BaseMTypeChecked, QChar ListLevel, bool DropIncome) {
  ListMaker m;
  m.kind = InvKind;
  m.mode = InvMode;
  m.asBase = BaseMTypeChecked;
  m.dropIncome = DropIncome;
  m.dateText = FormatDateText(InvestDate);
  if (InvKind == ikBrand) m.keyPos = 9, m.keyLen = 5;
  InvestList.KeyPos = m.keyPos;
  InvestList.KeyLen = m.keyLen;
  InvestList.Clear();
  TInvestTable& t = InvKind == ikAccount ? *InvestATable : *InvestBTable;
  nk::OpenedRateTables rates(*DataForm->MRateTable, *DataForm->BRateTable);
  {
    nk::OpenedTable open(t, 1);
    m.rows.reserve(static_cast<size_t>(t.RecordCount()));
    // Each record's bytes, read in place.
    for (t.First(); !t.Eof(); t.Next()) m.AddRecord(*reinterpret_cast<const TInvRec*>(t.RecordPointer()));
  }
  if (m.rows.empty()) return;
  m.InsertHoldingRows();
  if (ListLevel == u'0') {
    m.InsertGroupRows();
    m.InsertTotalRows();
  }
  m.ReturnPass();
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(m.rows.size()));
  std::vector<char16_t> buffer;
  for (const LRow* r : m.rows) lines << ToText(*r, buffer);
  InvestList.Assign(lines);
}

void TDataForm::InvestProfitCalc(TInvKind InvKind, bool BaseMTypeChecked, TDateTime InvestDate,
                                 TStringListEs& InvestList) {
  const QString sdate = FormatDateText(InvestDate);
  const int dX = BaseMTypeDecimals;
  const bool inBase = InvKind == ikBrand || BaseMTypeChecked;
  // 1. Detail and holding rows, from the bottom.
  QHash<QString, KeyInfo> infos;  // row key characters 3-13 -> what they name
  double qty = 0;
  // The sums of a holding's positions, of a group's holdings and of a total's groups are exact
  // (see SetCur).
  nk::WideSum sMV, sCost, sProfit, sMVAcc, sProfitAcc, sMVBase, sProfitBase;
  for (int i = InvestList.Count() - 1; i >= 0; --i) {
    Row r = Split(InvestList[i], 30);
    const QString key = r[0];
    if (key.size() < 13) continue;
    const QChar level = key.at(1);
    const QChar pk = key.at(8);
    const bool positionKind = pk >= u'5' && pk <= u'8';
    auto known = infos.find(key.mid(2, 11));
    if (known == infos.end()) known = infos.insert(key.mid(2, 11), InfoOfKey(key));
    const KeyInfo& k = *known;
    // The profits are exact (the book value taken wide, as the holdings list's), narrowed once where
    // set into their fields; the group's sums add the exact figures.
    const auto value = [&](double n, Currency cost, nk::WideSum& mv, nk::WideSum& mvAcc, nk::WideSum& mvBase, nk::WideSum& p,
                           nk::WideSum& pAcc, nk::WideSum& pBase, double& price, Currency& costAcc, Currency& costBase) {
      int valueDec = 0, accDec = 0;
      ValueCalc(k, sdate, BaseMTypeChecked, valueDec, accDec, n, price, mv, mvAcc, mvBase, cost, costAcc, costBase);
      p = mv - cost - WideRV(valueDec, n * Dbl(r, 11) / k.unit);
      pAcc = mvAcc - costAcc - WideRV(accDec, n * Dbl(r, 22) / k.unit);
      pBase = mvBase - costBase - WideRV(dX, n * Dbl(r, 28) / k.unit);
    };
    if (level == u'3' && positionKind) {
      const TTRType T = CodeToTRType(r[2]);
      if (!IsOpeningType(T)) continue;
      double n = static_cast<double>(Dbl(r, 13));
      double price = static_cast<double>(Dbl(r, 14));
      const Currency cost = Cur(r, 16);
      nk::WideSum mv, mvAcc, mvBase, p, pAcc, pBase;
      Currency costAcc, costBase;
      value(n, cost, mv, mvAcc, mvBase, p, pAcc, pBase, price, costAcc, costBase);
      if (IsShortOpening(T)) {
        n = -n, mv = -mv, p = -p, pAcc = -pAcc, pBase = -pBase, mvAcc = -mvAcc, mvBase = -mvBase;
      }
      SetCur(r, 15, mv);
      SetCur(r, 17, p);
      SetDbl(r, 18, 0);
      SetCur(r, 23, mvAcc);
      SetCur(r, 24, pAcc);
      SetCur(r, 29, mvBase);
      SetCur(r, 30, pBase);
      qty = R6(static_cast<long double>(qty) + n);
      sMV += mv, sCost += cost, sProfit += p, sMVAcc += mvAcc, sProfitAcc += pAcc, sMVBase += mvBase,
          sProfitBase += pBase;
      InvestList.Put(i, r.join(u'\t'));
    } else if (level == u'2') {
      if (positionKind) {
        SetDbl(r, 13, qty);
        SetDbl(r, 14, qty != 0 ? sMV.ToExtended() / qty * k.unit : 0);
        SetCur(r, 16, sCost);
        SetCur(r, 15, sMV);
        SetCur(r, 17, sProfit);
        SetDbl(r, 18, 0);
        SetCur(r, 23, sMVAcc);
        SetCur(r, 24, sProfitAcc);
        SetCur(r, 29, sMVBase);
        SetCur(r, 30, sProfitBase);
      } else {
        const double n = static_cast<double>(Dbl(r, 13));
        double price = static_cast<double>(Dbl(r, 14));
        nk::WideSum mv, mvAcc, mvBase, p, pAcc, pBase;
        Currency costAcc, costBase;
        value(n, Cur(r, 16), mv, mvAcc, mvBase, p, pAcc, pBase, price, costAcc, costBase);
        SetCur(r, 15, mv);
        SetCur(r, 17, p);
        SetDbl(r, 18, SafeDiv(p.ToExtended(), Cur(r, 10).ToExtended()));
        SetCur(r, 23, mvAcc);
        SetCur(r, 24, pAcc);
        SetCur(r, 29, mvBase);
        SetCur(r, 30, pBase);
      }
      qty = 0;
      sMV = sCost = sProfit = sMVAcc = sProfitAcc = sMVBase = sProfitBase = Currency();
      InvestList.Put(i, r.join(u'\t'));
    }
  }
  // 2. Group rows from their holding rows.
  nk::WideSum gValue, gProfit, gBase, gBaseProfit;
  for (int i = InvestList.Count() - 1; i >= 0; --i) {
    const QString& line = InvestList[i];
    if (line.size() < 2) continue;
    if ((line[0] == u'+' || line[0] == u'-') && line[1] == u'1') {
      Row r = Split(line, 30);
      SetCur(r, 15, gValue);
      SetCur(r, 17, gProfit);
      SetCur(r, 29, gBase);
      SetCur(r, 30, gBaseProfit);
      InvestList.Put(i, r.join(u'\t'));
      gValue = gProfit = gBase = gBaseProfit = Currency();
    } else if (line[1] == u'2') {
      const Row r = Split(line, 30);
      gValue += WideCur(r, inBase ? 29 : 23);
      gProfit += WideCur(r, inBase ? 30 : 24);
      gBase += WideCur(r, 29);
      gBaseProfit += WideCur(r, 30);
    }
  }
  // 3. Total rows from the group rows above them.
  nk::WideSum tValue, tProfit;
  for (int i = 0; i < InvestList.Count(); ++i) {
    const QString& line = InvestList[i];
    if (line.size() < 2 || line[1] != u'1') continue;
    Row r = Split(line, 18);
    if (line[0] == u'.') {
      SetCur(r, 15, tValue);
      SetCur(r, 17, tProfit);
      InvestList.Put(i, r.join(u'\t'));
      tValue = tProfit = Currency();
    } else {
      tValue += WideCur(r, 29);
      tProfit += WideCur(r, 30);
    }
  }
}
