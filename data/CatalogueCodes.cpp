#include "data/CatalogueCodes.h"

#include <algorithm>
#include <array>

#include "data/Catalogue.h"
#include "store/Funcs.h"

using nk::CharAt;

namespace {

// Names of one trade type: short and long, each for stock brands and for the other kinds.
struct TRTypeNames {
  const char16_t* shortStock;
  const char16_t* shortOther;
  const char16_t* longStock;
  const char16_t* longOther;
};

// Indexed by TTRType.
constexpr std::array<TRTypeNames, kTRTypeCount> kTRTypeNames = {{
    {u"", u"", u"", u""},                                                // ttNone
    {u"当初", u"当初", u"当初保有：買い", u"当初保有：買い"},            // ttPoss
    {u"信売", u"金売", u"当初保有：信用売", u"当初保有：金融売"},        // ttPossSell
    {u"信買", u"金買", u"当初保有：信用買", u"当初保有：金融買"},        // ttPossBuy
    {u"買い", u"買い", u"買い", u"買い"},                                // ttBuy
    {u"売り", u"売り", u"売り", u"売り"},                                // ttSell
    {u"配当", u"配当", u"配当", u"配当"},                                // ttDiv
    {u"利息", u"利息", u"利息", u"利息"},                                // ttInt
    {u"分配", u"分配", u"分配", u"分配"},                                // ttDis
    {u"分割", u"分割", u"分割", u"分割"},                                // ttSplit
    {u"償還", u"償還", u"償還", u"償還"},                                // ttRepay
    {u"分再", u"分再", u"分配の再投資", u"分配の再投資"},                // ttReDis
    {u"再投", u"再投", u"再投資", u"再投資"},                            // ttReinv
    {u"移増", u"移増", u"移動", u"移動"},                                // ttMove
    {u"増資", u"増資", u"無償増資", u"無償増資"},                        // ttInc
    {u"減資", u"減資", u"無償減資", u"無償減資"},                        // ttDec
    {u"信売", u"金売", u"信用取引：売り", u"金融商品：売り"},            // ttCreSell
    {u"買戻", u"買戻", u"信用取引：買戻し", u"金融商品：買戻し"},        // ttBuyBack
    {u"信買", u"金買", u"信用取引：買い", u"金融商品：買い"},            // ttCreBuy
    {u"売戻", u"売戻", u"信用取引：売戻し", u"金融商品：売戻し"},        // ttSellBack
    {u"収入", u"収入", u"その他の収入", u"その他の収入"},                // ttIncome
    {u"支出", u"支出", u"その他の支出", u"その他の支出"},                // ttExpend
    {u"移減", u"移減", u"移動減", u"移動減"},                            // ttMoveDec
}};

bool IsSellPosition(TTRType t) { return t == ttPossSell || t == ttCreSell || t == ttBuyBack; }
bool IsBuyPosition(TTRType t) { return t == ttPossBuy || t == ttCreBuy || t == ttSellBack; }

// A flag character of ActType counts when it is there and not "0".
bool FlagSet(const QString& actType, int n) {
  const QChar c = CharAt(actType, n);
  return !c.isNull() && c != u'0';
}

bool IsAssetOrLiabilityClass(QChar c) { return c == u'1' || c == u'2'; }

// The cash-flow rows by number: 1..3 in, 4..6 out; 0 none.
const QString kCashFlowRows[7] = {QStringLiteral("00000000"), QStringLiteral("9S600001"), QStringLiteral("9S600002"),
                                  QStringLiteral("9S600003"), QStringLiteral("9S700001"), QStringLiteral("9S700002"),
                                  QStringLiteral("9S700003")};

}  // namespace

// --- trade types ---

void GetTRTypeName(TTRType TRType, const QString& Kind, bool Short, QString& Name) {
  Name = GetTRTypeName(TRType, Kind, Short);
}

QString GetTRTypeName(TTRType TRType, const QString& Kind, bool Short) {
  const int i = static_cast<int>(TRType);
  if (i < 0 || i >= kTRTypeCount) return QString();
  const TRTypeNames& n = kTRTypeNames[i];
  const bool stock = CharAt(Kind, 1) == u'1';
  return QString::fromUtf16(Short ? (stock ? n.shortStock : n.shortOther) : (stock ? n.longStock : n.longOther));
}

QChar GetPositionKind(const QString& Brand, TTRType TRType) {
  const bool stock = CharAt(Brand, 1) == u'1';
  if (IsSellPosition(TRType)) return stock ? u'5' : u'7';
  if (IsBuyPosition(TRType)) return stock ? u'6' : u'8';
  return Brand.isEmpty() ? QChar(u'0') : Brand[0];
}

void GetTradeBrandKey(const QString& Brand, TTRType TRType, QString& Key) {
  const QString brand = Brand.size() == 5 ? Brand : QStringLiteral("00000");
  Key = GetPositionKind(brand, TRType) + brand;
}

QString GetTradeCatNo(TTRType TRType) {
  TTRType base = TRType;
  switch (TRType) {
    case ttNone: return nk::kZeroCode;
    case ttPoss: base = ttBuy; break;
    case ttPossSell: base = ttCreSell; break;
    case ttPossBuy: base = ttCreBuy; break;
    case ttMoveDec: base = ttMove; break;
    default: break;
  }
  const QString code = TRTypeToCode(base);
  if (code.isEmpty()) return nk::kZeroCode;
  return QStringLiteral("IS9") + code + QStringLiteral("000");
}

void GetTradeCatNo(TTRType TRType, QString& CatNo) { CatNo = GetTradeCatNo(TRType); }

// --- categories of journal lines ---

bool MoveClasses(QChar AccClass, QChar CatClass, Currency Value, QChar& From, QChar& To) {
  if (!IsAssetOrLiabilityClass(AccClass) || !IsAssetOrLiabilityClass(CatClass)) return false;
  // Value >= 0: the money comes from CatNo into AccNo.
  From = Value.raw >= 0 ? CatClass : AccClass;
  To = Value.raw >= 0 ? AccClass : CatClass;
  return true;
}

void GetMoveCatNo(const QString& AccNo, const QString& CatNo, QString& Result, Currency Value) {
  QChar from, to;
  if (!MoveClasses(nk::CodeClass(AccNo), nk::CodeClass(CatNo), Value, from, to)) {
    Result = nk::kZeroCode;
    return;
  }
  const char16_t code[8] = {u'M', u'S', u'9', from.unicode(), to.unicode(), u'0', u'0', u'0'};
  if (Result.size() == 8 && Result.isDetached()) std::copy_n(code, 8, reinterpret_cast<char16_t*>(Result.data()));
  else Result = QString(reinterpret_cast<const QChar*>(code), 8);
}

void GetActCatNo(const TActData& Act, QString& Result) {
  if (IsZeroText(Act.CatNo)) {
    Result = nk::kZeroCode;
  } else if (IsLoanAct(Act.ActType)) {
    Result = QStringLiteral("MS912000");
  } else if (IsTradeAct(Act.ActType, false)) {
    Result = QStringLiteral("IH900000");
  } else if (IsMoveAct(Act.ActType, false) && !IsZeroText(Act.AccNo)) {
    GetMoveCatNo(Act.AccNo, Act.CatNo, Result, Act.AValue);
  } else {
    Result = Act.CatNo;
  }
}

void GetLineCatNo(const QString& AccNo, const QString& CatNo, QString& Result, Currency Value) {
  if (IsZeroText(CatNo)) {
    Result = nk::kZeroCode;
  } else if (IsAccNo(CatNo) && !IsZeroText(AccNo)) {
    GetMoveCatNo(AccNo, CatNo, Result, Value);
  } else {
    Result = CatNo;
  }
}

int CashFlowRow(QChar AccSubKind, QChar CatClass, QChar CatSubKind, TTRType TRType, Currency Value) {
  constexpr int kIn1 = 1, kIn2 = 2, kIn3 = 3, kOut1 = 4, kOut2 = 5, kOut3 = 6;
  const bool accBrand = AccSubKind == u'5', catBrand = CatSubKind == u'5';
  if (CatClass == u'6') return accBrand ? kIn3 : kIn1;
  if (CatClass == u'7') return accBrand ? kOut3 : kOut1;
  if (IsAssetOrLiabilityClass(CatClass) && !catBrand) {  // the counter side is an account
    if (Value.raw > 0) return kIn2;
    if (Value.raw < 0) return kOut2;
    return 0;
  }
  if (!catBrand) return 0;
  switch (TRType) {
    case ttSell:
    case ttDiv:
    case ttInt:
    case ttDis:
    case ttRepay:
    case ttIncome:
      return kIn3;
    case ttBuyBack:
    case ttSellBack:
      if (Value.raw > 0) return kIn3;
      if (Value.raw < 0) return kOut3;
      return 0;
    case ttNone:
    case ttPoss:
    case ttBuy:
    case ttReDis:
    case ttReinv:
    case ttExpend:
      return kOut3;
    default:  // position openings, splits, moves and free capital changes move no cash
      return 0;
  }
}

const QString& CashFlowRowCode(int Row) { return kCashFlowRows[Row >= 1 && Row <= 6 ? Row : 0]; }

void GetCashFlowCatNo(const QString& AccNo, const QString& CatNo, TTRType TRType, QString& Result, Currency Value) {
  Result = CashFlowRowCode(CashFlowRow(nk::CodeSubKind(AccNo), nk::CodeClass(CatNo), nk::CodeSubKind(CatNo), TRType, Value));
}

void CodeOrZero(const QString& Code, QString& Result) { Result = IsZeroText(Code) ? nk::kZeroCode : Code; }

const QString* ActDirectionOf(const QString& CatNo, Currency Value) {
  static const QString kIn = QStringLiteral("6"), kOut = QStringLiteral("7");
  if (IsZeroText(CatNo)) return nullptr;
  const QChar cls = nk::CodeClass(CatNo);
  if (IsAssetOrLiabilityClass(cls)) {
    if (Value.raw > 0) return &kIn;
    if (Value.raw < 0) return &kOut;
  } else if (cls == u'6') {
    return &kIn;
  } else if (cls == u'7') {
    return &kOut;
  }
  return nullptr;
}

void GetActDirection(const QString& Default, const QString& CatNo, QString& Dir, Currency Value) {
  const QString* dir = ActDirectionOf(CatNo, Value);
  Dir = dir ? *dir : Default;
}

// --- ActType readers ---

void FixActType(const QString& Text, QString& ActType) {
  // Most stored types are already seven characters long.
  if (Text.size() >= 7) ActType = Text.size() == 7 ? Text : Text.left(7);
  else ActType = Text + QString(7 - Text.size(), u'0');
}

bool IsLoanAct(const QString& ActType) { return FlagSet(ActType, 1); }

bool IsTradeAct(const QString& ActType, bool Strict) {
  return Strict ? CharAt(ActType, 4) == u'1' : FlagSet(ActType, 4);
}

bool IsMoveAct(const QString& ActType, bool Strict) {
  return Strict ? CharAt(ActType, 5) == u'2' : FlagSet(ActType, 5);
}

int GetActCheckNo(const QString& ActType) {
  const QChar c = CharAt(ActType, 2);
  return c >= u'1' && c <= u'5' ? c.unicode() - u'0' : 0;
}

void GetActSourceName(const QString& ActType, QString& Name) {
  switch (CharAt(ActType, 3).unicode()) {
    case u'2': Name = QStringLiteral("Web"); break;
    case u'3': Name = QStringLiteral("Palm"); break;
    case u'4': Name = QStringLiteral("Edy"); break;
    default: Name.clear(); break;
  }
}

// --- tests on codes and rows ---

bool IsAccNo(const QString& Code) {
  return IsAssetOrLiabilityClass(nk::CodeClass(Code)) && nk::CodeSubKind(Code) != u'5';
}

bool IsBrandCode(const QString& Code) { return nk::CodeSubKind(Code) == u'5'; }

bool IsBrandAcc(const QString& Code) { return IsBrandCode(Code); }

bool IsBrandMove(const QString& Code1, const QString& Code2) { return IsBrandCode(Code1) && IsBrandCode(Code2); }

bool IsIncExpCat(const QString& Code) {
  const QChar c = nk::CodeClass(Code);
  return c == u'6' || c == u'7';
}

bool IsCashFlowCat(const QString& Code) {
  const QChar sub = nk::CodeSubKind(Code);
  return nk::CodeKind(Code) == u'S' && (sub == u'6' || sub == u'7');
}

bool IsNormalAccRow(const QString& Row) {
  return nk::RowState(Row) == u'.' && IsAssetOrLiabilityClass(CharAt(Row, 3)) && CharAt(Row, 4) == u'A';
}

bool IsLeafAccRow(const QString& Row) {
  const QChar kind = CharAt(Row, 4);
  return nk::RowState(Row) == u'.' && IsAssetOrLiabilityClass(CharAt(Row, 3)) && (kind == u'A' || kind == u'S');
}

bool IsBrandRow(const QString& Row) { return CharAt(Row, 5) == u'5'; }

bool IsSysLine(const QString& Text, int Mode) { return IsSysLine(QStringView(Text), Mode); }

bool IsSysLine(QStringView Text, int Mode) {
  const bool sys = Text.startsWith(QLatin1String("SYSLINE"));
  const bool tot = Text.startsWith(QLatin1String("TOTLINE"));
  if (Mode == 0) return sys;
  if (Mode == 1) return tot;
  return sys || tot;
}

int IndexOfInt(std::span<const Integer> Values, int Key, int High) {
  const int last = std::min<int>(High, static_cast<int>(Values.size()) - 1);
  for (int i = 0; i <= last; ++i)
    if (Values[i] == Key) return i;
  return -1;
}
