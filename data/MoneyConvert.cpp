#include "data/MoneyConvert.h"

#include <algorithm>
#include <cmath>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/AccountFacts.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/LineRecords.h"
#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

double MRateOf(const QString& MType, const QString& SDate) { return DataForm ? DataForm->GetMRate(MType, SDate) : 0.0; }
double BRateOf(const QString& Brand, const QString& SDate) { return DataForm ? DataForm->GetBRate(Brand, SDate) : 0.0; }

Currency RoundedMoneyConvert(int Decimals, long double X) {
  return Currency::FromDouble(RoundValue(static_cast<uint8_t>(std::max(Decimals, 0)), 0, X));
}

QString BrandMTypeMoneyConvert(const QString& Brand) {
  QString m;
  GetBrandMType(Brand, m);
  return m;
}

// Count units at the brand's price, in the brand's own currency, to the ten-thousandth, whole.
nk::WideSum BrandOwnValue(const QString& Brand, const QString& SDate, double Count) {
  const double price = BRateOf(Brand, SDate);
  return WideOfFloat(static_cast<long double>(Count) * (price / GetBrandUnit(Brand)));
}

// X rounded to Decimals as RoundedMoneyConvert rounds it, whole.
nk::WideSum RoundedWide(int Decimals, long double X) {
  return WideOfFloat(RoundValue(static_cast<uint8_t>(std::max(Decimals, 0)), 0, X));
}

}  // namespace

namespace {

Currency ConvertedToBase(bool Base, const QString& MType, const QString& SDate, Currency Value) {
  long double x = Value.ToExtended();
  if (!Base) x *= MRateOf(MType, SDate);
  return RoundedMoneyConvert(BaseMTypeDecimals, x);
}

// ToBaseValue, told whether MType is the base currency.
[[gnu::always_inline]] inline Currency ToBaseValueOf(bool Base, const QString& MType, const QString& SDate, Currency Value) {
  // An amount already in the base currency with no more decimals than it has stays as it is.
  if (Base && BaseMTypeDecimals >= 0 && BaseMTypeDecimals <= 4) {
    static constexpr int64_t kUnit[] = {10000, 1000, 100, 10, 1};
    if (Value.raw % kUnit[BaseMTypeDecimals] == 0) return Value;
  }
  return ConvertedToBase(Base, MType, SDate, Value);
}

}  // namespace

Currency ToBaseValue(const QString& MType, const QString& SDate, Currency Value) {
  return ToBaseValueOf(IsBaseMType(MType), MType, SDate, Value);
}

nk::WideSum WideOfFloat(long double X) {
  const long double scaled = X * Currency::kScale;
  const long double whole = scaled < 0 ? std::ceil(scaled - 0.5L) : std::floor(scaled + 0.5L);
  // 2^126: far past the amount range, and held by 128 bits with room for the sums it goes into.
  constexpr long double kBeyond = 85070591730234615865843651857942052864.0L;
  if (!(whole < kBeyond && whole > -kBeyond)) return {};  // NaN fails both
  return nk::WideSum::FromRaw(static_cast<__int128>(whole));
}

nk::WideSum ToBaseValueWide(const QString& MType, const QString& SDate, nk::WideSum Value) {
  if (!Value.Beyond()) [[likely]] {
    // The amount's own conversion where its value fits; only one that reaches the range's end is
    // worked again whole (a rate above one takes an amount past it).
    const Currency c = ToBaseValue(MType, SDate, Value.Within());
    if (!nk::AtRangeEnd(c)) [[likely]] return c;
  }
  const bool base = IsBaseMType(MType);
  if (base && BaseMTypeDecimals >= 0 && BaseMTypeDecimals <= 4) {
    static constexpr int64_t kUnit[] = {10000, 1000, 100, 10, 1};
    if (Value.raw % kUnit[BaseMTypeDecimals] == 0) return Value;
  }
  long double x = Value.ToExtended();
  if (!base) x *= MRateOf(MType, SDate);
  return RoundedWide(BaseMTypeDecimals, x);
}

namespace {

// A value of FromMType in ToMType on SDate, before rounding to ToMType's decimals.
long double ConvertedBetween(const QString& FromMType, const QString& ToMType, const QString& SDate, long double x) {
  if (FromMType != ToMType) {
    if (!IsBaseMType(FromMType)) x *= MRateOf(FromMType, SDate);
    if (!IsBaseMType(ToMType)) {
      const double r = MRateOf(ToMType, SDate);
      x = r == 0 ? 0 : x / r;
    }
  }
  return x;
}

}  // namespace

Currency ConvertMTypeValue(const QString& FromMType, const QString& ToMType, const QString& SDate, Currency Value) {
  return RoundedMoneyConvert(GetMTypeDecimals(ToMType), ConvertedBetween(FromMType, ToMType, SDate, Value.ToExtended()));
}

nk::WideSum ConvertMTypeValueWide(const QString& FromMType, const QString& ToMType, const QString& SDate,
                                  nk::WideSum Value) {
  if (!Value.Beyond()) [[likely]] {
    const Currency c = ConvertMTypeValue(FromMType, ToMType, SDate, Value.Within());
    if (!nk::AtRangeEnd(c)) [[likely]] return c;
  }
  return RoundedWide(GetMTypeDecimals(ToMType), ConvertedBetween(FromMType, ToMType, SDate, Value.ToExtended()));
}

double GetBrandUnit(const QString& Brand, const QString& BUnit) {
  QString unit = BUnit;
  if (unit.isEmpty()) {
    if (!Brand.startsWith(u'2')) return 1;
    if (BrandList) unit = BrandList->FieldOfKey(Brand, 7);
  }
  switch (ParseInt(unit)) {
    case 2: return 100;
    case 3: return 1000;
    case 4: return 10000;
    default: return 1;
  }
}

nk::WideSum GetBrandBaseValueWide(const QString& Brand, const QString& SDate, double Count) {
  return ToBaseValueWide(BrandMTypeMoneyConvert(Brand), SDate, BrandOwnValue(Brand, SDate, Count));
}

nk::WideSum GetBrandMTypeValueWide(const QString& MType, const QString& Brand, const QString& SDate, double Count) {
  return ConvertMTypeValueWide(BrandMTypeMoneyConvert(Brand), MType, SDate, BrandOwnValue(Brand, SDate, Count));
}

Currency GetBrandBaseValue(const QString& Brand, const QString& SDate, double Count) {
  return GetBrandBaseValueWide(Brand, SDate, Count).Within();
}

Currency GetBrandMTypeValue(const QString& MType, const QString& Brand, const QString& SDate, double Count) {
  return GetBrandMTypeValueWide(MType, Brand, SDate, Count).Within();
}

namespace {

Currency AmountMoneyConvert(const QString& Text) { return Currency::FromDouble(ParseFloat(Text)); }

// Kept whole: a holding or foreign opening whose value is past the range, summed with others.
nk::WideSum LeafStartValue(const QString& Row) {
  const QString date = GetTabField(Row, 6);
  if (IsBrandRow(Row)) {
    QString brand;
    GetAccBrand(nk::RowCode(Row), Row, brand);
    return GetBrandBaseValueWide(brand, date, static_cast<double>(ParseFloat(GetTabField(Row, 7))));
  }
  return ToBaseValueWide(GetTabField(Row, 5), date, AmountMoneyConvert(GetTabField(Row, 7)));
}

nk::WideSum AccInfoStartValueWide(const QString& Row);

}  // namespace

Currency GetAccInfoStartValue(const QString& Row) { return AccInfoStartValueWide(Row).Within(); }

namespace {

nk::WideSum AccInfoStartValueWide(const QString& Row) {
  QString invRow, invCode;
  int index = -1;
  FindInvestAccRow(nk::RowCode(Row), invRow, index, invCode);
  if (index < 0) return {};
  const QString start = GetTabField(invRow, 6);
  const QString mtype = GetTabField(invRow, 5);
  const QStringList fields = GetAccInfo(invCode).split(u'\t');
  const int count = fields.isEmpty() ? 0 : ParseInt(fields[0]);
  const bool cleanUp = nk::CodeKind(nk::RowCode(Row)) == u'I';
  // Exact over holdings of both signs (sell positions count against the account): a sum that
  // passes the range's end on the way and comes back is true.
  nk::WideSum total;
  for (int h = 0; h < count; ++h) {
    const int base = 1 + h * 8;  // fields of holding h, 0-based: base .. base + 7
    if (base + 7 > fields.size()) break;
    const QString brand = fields[base + 1];
    const TTRType tr = CodeToTRType(fields[base + 3]);
    const double quantity = static_cast<double>(ParseFloat(fields[base + 4]));
    if (IsZeroText(brand) || quantity == 0) continue;
    if (cleanUp) {
      QString holding;
      GetTradeAccNo(invCode, brand, tr, holding);
      const QString hrow = nk::RowOfCode(*AccountList, holding);
      if (hrow.isEmpty() || !(nk::RowLevel(hrow) > nk::RowLevel(Row))) continue;
    }
    const nk::WideSum brandValue = GetBrandBaseValueWide(brand, start, quantity);
    const nk::WideSum amount = ToBaseValueWide(mtype, start, AmountMoneyConvert(fields[base + 6]));
    if (tr == ttPossSell) total += amount - brandValue;
    else if (tr == ttPossBuy) total += brandValue - amount;
    else total += brandValue;
  }
  return total;
}

}  // namespace

Currency GetAccStartValue(const QString& Row, TDateTime Date) {
  if (IsLeafAccRow(Row)) return LeafStartValue(Row).Within();
  const QString code = nk::RowCode(Row);
  const QChar cls = nk::CodeClass(code), kind = nk::CodeKind(code);
  const bool balance = cls == u'1' || cls == u'2';
  if (balance && kind == u'A')
    return (ToBaseValueWide(GetTabField(Row, 5), GetTabField(Row, 6), AmountMoneyConvert(GetTabField(Row, 7))) +
            AccInfoStartValueWide(Row))
        .Within();
  if (balance && kind == u'I') return AccInfoStartValueWide(Row).Within();
  if (cls == u'4' || kind == u'F' || kind == u'H') {
    if (!AccountList) return {};
    const QString members = GetCalcMembers(*AccountList, code);
    nk::WideSum total;  // exact over members of both signs
    for (int i = 0; i < AccountList->Count(); ++i) {
      const QString r = AccountList->Strings(i);
      if (!IsLeafAccRow(r) || !members.contains(nk::RowCode(r))) continue;
      if (!(ParseDate(GetTabField(r, 6)) < Date)) continue;
      total += LeafStartValue(r);
    }
    return total.Within();
  }
  return {};
}

void SwapAccCat(QString& AccNo, QString& CatNo, Currency& AValue, double& BCount, Currency& CValue) {
  if (IsAccNo(CatNo)) {
    std::swap(AccNo, CatNo);
    if (!CValue.IsZero()) std::swap(AValue, CValue);
    else AValue = -AValue;
  } else if (IsBrandMove(AccNo, CatNo) || IsBrandCode(CatNo)) {
    std::swap(AccNo, CatNo);
    std::swap(AValue, CValue);
    BCount = -BCount;
  }
}

void SwapAccCatValue(QString& AccNo, QString& CatNo, Currency& AValue, Currency& CValue) {
  double scratch = 0;
  SwapAccCat(AccNo, CatNo, AValue, scratch, CValue);
}

void SwapActData(TActData& Line) { SwapAccCat(Line.AccNo, Line.CatNo, Line.AValue, Line.BCount, Line.CValue); }

namespace nk {

SideCodeFacts::SideCodeFacts(const QString& Code) : code_(&Code), class_(CodeClass(Code)), sub_(CodeSubKind(Code)) {}

void SideCodeFacts::LookUpMType() const {
  mtype_ = CachedAccMType(*code_);
  base_ = IsBaseMType(mtype_) ? 1 : 0;
}

void SideCodeFacts::LookUpCash() const { cash_ = PassIsCashAcc(*code_) ? 1 : 0; }

namespace {

bool IsMarginTrade(TTRType t) {
  return t == ttPossSell || t == ttPossBuy || (t >= ttCreSell && t <= ttSellBack);
}

bool IsAccountClass(QChar c) { return c == u'1' || c == u'2'; }
// IsAccNo, IsBrandCode and IsIncExpCat of a code.
bool IsAccNoCode(const SideCodeFacts& f) { return IsAccountClass(f.Class()) && f.SubKind() != u'5'; }
bool IsBrandCodeOf(const SideCodeFacts& f) { return f.SubKind() == u'5'; }
bool IsIncExpCode(const SideCodeFacts& f) { return f.Class() == u'6' || f.Class() == u'7'; }

// Value in the base currency, whole: an amount whose conversion passes the range's end (a dollar
// line of ten trillion at 150 yen) keeps its true value for the sums it goes into.
nk::WideSum BaseValue(const SideCodeFacts& f, const SideLine& l, Currency Value) {
  const Currency c = ToBaseValueOf(f.BaseMType(), f.MType(), *l.date, Value);
  if (!nk::AtRangeEnd(c)) [[likely]] return c;
  return ToBaseValueWide(f.MType(), *l.date, Value);
}

// Cash-flow row and amount of a line whose account side is the cash account (Acc), after the
// account side of a transfer has been put first: the row by the counter code, the amount the
// account side's in the base currency.
void CashFlowSide(const SideCodeFacts& Acc, const SideCodeFacts& Cat, const SideLine& l, Currency AValue, SideCode& Code,
                  nk::WideSum& Value) {
  Code.kind = SideCode::kCashFlow;
  Code.cashFlow = CashFlowRow(Acc.SubKind(), Cat.Class(), Cat.SubKind(), l.trType, AValue);
  Value = BaseValue(Acc, l, AValue);
}

}  // namespace

namespace {

// Side 1: the account.
inline bool AccountSide(const SideLine& l, SideCode& Code, nk::WideSum& Value) {
  Code.kind = SideCode::kAcc;
  Value = l.aValue;
  return true;
}

// Side 2: an income or expense category (in the base currency), a counter account, a brand.
inline bool CounterSide(const SideLine& l, SideCode& Code, nk::WideSum& Value) {
  const SideCodeFacts& acc = *l.acc;
  const SideCodeFacts& cat = *l.cat;
  Value = {};
  Code.kind = SideCode::kCat;
  if (IsIncExpCode(cat)) {
    Value = BaseValue(acc, l, IsBrandCodeOf(acc) ? -l.cValue : l.aValue);
    return true;
  }
  if (IsAccNoCode(cat)) {
    Value = l.cValue.IsZero() ? -l.aValue : l.cValue;
    return true;
  }
  if (IsBrandCodeOf(cat)) {
    Value = l.cValue;
    return true;
  }
  return false;
}

// Side 3: the unsettled cash of a margin trade.
inline bool MarginSide(const SideLine& l, SideCode& Code, nk::WideSum& Value) {
  Value = {};
  if (!l.marginFlag || !IsMarginTrade(l.trType)) return false;
  Code.kind = SideCode::kMargin;
  const bool buying = l.trType == ttPossBuy || l.trType == ttBuyBack || l.trType == ttCreBuy;
  Value = buying ? -(l.aValue + l.iValue) : -(l.aValue - l.iValue);
  return true;
}

// Side 4: the transfer category, with the amount of the side whose currency code is lower.
inline bool MoveSide(const SideLine& l, SideCode& Code, nk::WideSum& Value) {
  Value = {};
  if (!l.moveFlag) return false;
  const SideCodeFacts& acc = *l.acc;
  const SideCodeFacts& cat = *l.cat;
  Code.kind = SideCode::kMove;
  if (!MoveClasses(acc.Class(), cat.Class(), l.aValue, Code.from, Code.to)) Code.from = Code.to = QChar();
  Value = acc.MType() > cat.MType() ? BaseValue(cat, l, l.cValue) : BaseValue(acc, l, l.aValue);
  if (Value.raw < 0) Value = -Value;
  return true;
}

// Side 5: the cash flow of a line on the cash account, or of a transfer with the cash account
// on one side only.
inline bool CashSide(const SideLine& l, SideCode& Code, nk::WideSum& Value) {
  const SideCodeFacts& acc = *l.acc;
  const SideCodeFacts& cat = *l.cat;
  Value = {};
  if (l.moveFlag) {
    const bool accCash = acc.Cash();
    if (accCash == cat.Cash()) return false;
    if (accCash) {
      CashFlowSide(acc, cat, l, l.aValue, Code, Value);
    } else if (IsAccNoCode(cat)) {
      // Swapped as SwapAccCat swaps: the counter account first.
      CashFlowSide(cat, acc, l, l.cValue.IsZero() ? -l.aValue : l.cValue, Code, Value);
    } else if (IsBrandCodeOf(cat)) {
      CashFlowSide(cat, acc, l, l.cValue, Code, Value);
    } else {
      CashFlowSide(acc, cat, l, l.aValue, Code, Value);
    }
    return true;
  }
  if (acc.Cash()) {
    CashFlowSide(acc, cat, l, l.aValue, Code, Value);
    return true;
  }
  return false;
}

}  // namespace

bool SideRuleWide(int Side, const SideLine& l, SideCode& Code, WideSum& Value) {
  switch (Side) {
    case 1: return AccountSide(l, Code, Value);
    case 2: return CounterSide(l, Code, Value);
    case 3: return MarginSide(l, Code, Value);
    case 4: return MoveSide(l, Code, Value);
    case 5: return CashSide(l, Code, Value);
    default:
      Value = {};
      return false;
  }
}

bool SideRule(int Side, const SideLine& l, SideCode& Code, Currency& Value) {
  WideSum whole;
  const bool set = SideRuleWide(Side, l, Code, whole);
  Value = whole.Within();
  return set;
}

unsigned SideRules(const SideLine& l, SideCode (&Codes)[5], Currency (&Values)[5]) {
  unsigned posting = 0;
  WideSum whole[5];
  if (AccountSide(l, Codes[0], whole[0])) posting |= 1u;
  if (CounterSide(l, Codes[1], whole[1])) posting |= 2u;
  if (MarginSide(l, Codes[2], whole[2])) posting |= 4u;
  if (MoveSide(l, Codes[3], whole[3])) posting |= 8u;
  if (CashSide(l, Codes[4], whole[4])) posting |= 16u;
  for (int i = 0; i < 5; ++i) Values[i] = whole[i].Within();
  return posting;
}

}  // namespace nk

Currency AccountSideAmount(const TActData& Line, int Mode, bool A4Key) {
  return AccountSideAmountWide(Line, Mode, A4Key).Within();
}

nk::WideSum AccountSideAmountWide(const TActData& Line, int Mode, bool A4Key) {
  Currency a = Line.AValue;
  if (!A4Key && !Line.CatNo.startsWith(u'7') && IsBrandCode(Line.CatNo) && Line.TRType == ttReDis) {
    a = -Line.BValue;
    QString brandMType;
    GetBrandMType(Line.Brand, brandMType);
    const QString accMType = nk::CachedAccMType(Line.AccNo);
    if (brandMType != accMType) a = ConvertMTypeValue(brandMType, accMType, Line.JDate, a);
  }
  if (Mode == 0)
    return IsBrandCode(Line.AccNo) ? GetBrandBaseValueWide(Line.Brand, Line.JDate, a.ToDouble())
                                   : ToBaseValueWide(nk::CachedAccMType(Line.AccNo), Line.JDate, a);
  return a;
}

bool GetActSideValue(int Side, const TActData& Line, QString& Code, Currency& Value) {
  nk::WideSum whole;
  const bool set = GetActSideValueWide(Side, Line, Code, whole);
  Value = whole.Within();
  return set;
}

bool GetActSideValueWide(int Side, const TActData& Line, QString& Code, nk::WideSum& Value) {
  const nk::SideCodeFacts acc(Line.AccNo), cat(Line.CatNo);
  nk::SideLine l;
  l.acc = &acc;
  l.cat = &cat;
  l.marginFlag = IsTradeAct(Line.ActType, true);
  l.moveFlag = IsMoveAct(Line.ActType, false);
  l.trType = Line.TRType;
  l.aValue = Line.AValue;
  l.cValue = Line.CValue;
  l.iValue = Line.IValue;
  l.date = &Line.JDate;
  nk::SideCode rule;
  // Code is written only by the side that has one: the others leave it as the zero code.
  const bool set = nk::SideRuleWide(Side, l, rule, Value);
  if (set) {
    switch (rule.kind) {
      case nk::SideCode::kAcc: Code = Line.AccNo; break;
      case nk::SideCode::kCat: Code = Line.CatNo; break;
      case nk::SideCode::kMargin:
        Code = Line.AccNo;
        if (Code.size() >= 2) Code[1] = u'S';
        break;
      case nk::SideCode::kMove:
        if (rule.from.isNull()) Code = nk::kZeroCode;
        else Code = QStringLiteral("MS9") + rule.from + rule.to + QStringLiteral("000");
        break;
      case nk::SideCode::kCashFlow: Code = CashFlowRowCode(rule.cashFlow); break;
    }
  }
  if (!set || IsZeroText(Code)) {
    if (Code.size() != 8 || !IsZeroText(Code)) Code = nk::kZeroCode;
    return false;
  }
  return true;
}
