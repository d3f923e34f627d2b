#include "reports/frame/EntryLineTexts.h"

#include <cmath>

#include "data/AccBalances.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/MoneyText.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "platform/AmountFit.h"
#include "platform/Color.h"
#include "platform/CurrencyChecked.h"
#include "platform/Gdi.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

namespace nk::repo {

namespace {

const QString kThousands = QStringLiteral("n");

bool InAccountDetail(const ReportCall& Request) { return Request.Kind == ReportKind::AccountDetail; }

// The account detail report in the base currency.
bool InBaseCurrency(const ReportCall& Request) { return InAccountDetail(Request) && Request.Order1 == 1; }

QString QuantityText(double Count) { return FormatValue(0, 6, kThousands, std::fabs(Count), QString()); }

bool OneOf(TTRType t, std::initializer_list<TTRType> set) {
  for (TTRType s : set)
    if (s == t) return true;
  return false;
}

}  // namespace

QString GetActCatName(const QString& CatNo, const QString& ActType, const QString& Brand, TTRType TRType,
                      Currency Amount) {
  QString text;
  ::GetActCatName(CatNo, ActType, Brand, text, TRType, Amount);
  return text;
}

QString GetActCatText(const QString& ActNo, const QString& CatNo, const QString& ActType, TTRType TRType,
                      const QString& Brand, Currency Amount) {
  if (IsSysLine(ActNo, 0)) return CatNo;
  return GetActCatName(CatNo, ActType, Brand, TRType, Amount);
}

void GetAccDecimal(const ReportCall& Request, const QString& Code, int& AmountDec, int& CountDec, QString& MType) {
  GetAccDecimals(Code, AmountDec, CountDec, MType);
  if (InBaseCurrency(Request)) AmountDec = CountDec = BaseMTypeDecimals;
}

void GetSysLineValueText(const ReportCall& Request, uint8_t Side, const QString& Code, const QString& ActNo,
                         QString& Text, TFont* Font, QString& MType, Currency Amount) {
  Text.clear();
  int amountDec = 0, countDec = 0;
  GetAccDecimal(Request, Code, amountDec, countDec, MType);
  const Currency value = Side == 0 ? Amount : Side == 1 ? nk::SaturatedNeg(Amount) : Currency();
  if (value.raw > 0)
    Text = FormatValue(uint8_t(amountDec), uint8_t(countDec), kThousands, value.ToExtended(), QString());
  if (Font != nullptr && ActNo == QLatin1String("SYSLINE1")) Font->Color = clMaroon;
}

void BaseValueText(const ReportCall& Request, const QString& Date, const QString& MType, QString& Text,
                   Currency Amount) {
  const QString date = Request.PeriodEndValuation ? Request.Date2 : Date;
  const auto dec = uint8_t(BaseMTypeDecimals);
  // Valued whole: an amount worth more than an amount holds in the base currency shows the marks.
  const nk::WideSum value = ToBaseValueWide(MType, date, Amount);
  Text = value.Beyond() ? nk::AmountOverflowText() : FormatValue(dec, dec, kThousands, value.ToExtended(), QString());
}

void GetActValueText(const ReportCall& Request, uint8_t Side, const QString& /*Key*/, const TActData& ActData,
                     QString& Text, TFont* Font, QString& MType) {
  const MoneyCell cell = ActValueCell(Side, ActData);
  if (InAccountDetail(Request) && cell.kind == MoneyCell::Position) {
    Text.clear();
    MType = BaseMTypeKey;
    return;
  }
  MoneyCellText(cell, Text, Font, MType);
  if (InBaseCurrency(Request) && cell.kind == MoneyCell::Amount)
    BaseValueText(Request, ActData.JDate, cell.mtype, Text, cell.value);
}

void GetBrandReportValueText(const ReportCall& Request, uint8_t Side, const QString& /*Key*/, const TActData& ActData,
                             QString& Text, TFont* /*Font*/, QString& MType) {
  Text.clear();
  MType = BaseMTypeKey;
  if (!IsBrandCode(ActData.CatNo) || Side > 1) return;
  const bool in = Side == 0;
  const TTRType t = ActData.TRType;
  const double count = ActData.BCount;
  const bool shown = (t == ttMove && (in ? count > 0 : count < 0)) ||
                     (in ? OneOf(t, {ttBuy, ttSplit, ttReDis, ttReinv, ttInc, ttBuyBack, ttCreBuy})
                         : OneOf(t, {ttSell, ttRepay, ttDec, ttCreSell, ttSellBack}));
  if (!shown) return;
  if (Request.Order1 != 1) {
    Text = QuantityText(count);
    return;
  }
  // The quantity's value: its magnitude, as the quantity itself is shown.
  const QString date = Request.PeriodEndValuation ? Request.Date2 : ActData.JDate;
  const auto dec = uint8_t(BaseMTypeDecimals);
  // Narrowed once, here: a value past the range shows the marks (and is told), never the range's end.
  bool stopped = false;
  const Currency value = GetBrandBaseValueWide(ActData.Brand, date, std::fabs(count)).Within(stopped);
  Text = stopped ? nk::AmountOverflowText() : FormatValue(dec, dec, kThousands, value.ToExtended(), QString());
}

void GetCreditValueText(const ReportCall& Request, uint8_t Side, const QString& /*Key*/, const TActData& ActData,
                        QString& Text, TFont* Font, QString& MType) {
  const MoneyCell cell = CreditValueCell(Side, ActData);
  MoneyCellText(cell, Text, Font, MType);
  if (InBaseCurrency(Request) && (cell.kind == MoneyCell::Amount || cell.kind == MoneyCell::Position))
    BaseValueText(Request, ActData.JDate, cell.mtype, Text, cell.value);
}

nk::WideSum GetBrandOwnValueWide(const QString& Brand, const QString& Date, double Quantity) {
  const double rate = DataForm != nullptr ? DataForm->GetBRate(Brand, Date) : 0;
  const double unit = GetBrandUnit(Brand);
  const long double price = unit == 0 ? 0 : static_cast<long double>(rate) / unit;
  QString mtype;
  GetBrandMType(Brand, mtype);
  const auto dec = uint8_t(GetMTypeDecimals(mtype));
  return WideOfFloat(RoundValue(dec, dec, static_cast<long double>(Quantity) * price));
}

Currency GetBrandOwnValue(const QString& Brand, const QString& Date, double Quantity) {
  return GetBrandOwnValueWide(Brand, Date, Quantity).Within();
}

namespace {

// The sides of Line on the account-side key ObjRec, each valued as its member's balance is (a
// brand side by its quantity's price, a foreign one at the day's rate in mode 0), summed whole.
nk::WideSum MemberSidesValue(const TObjRec& ObjRec, int Mode, const TActData& Line) {
  const QString keyMType = Mode == 2 ? nk::CachedAccMType(ObjRec.Code.mid(2, 8)) : BaseMTypeKey;
  nk::WideSum sum;
  for (int side = 1; side <= 3; ++side) {
    TAccData side_;
    Currency amount;
    if (!GetActSideValue(side, Line, side_.AccNo, amount) || !ObjRec.KeyNoStr.contains(side_.AccNo)) continue;
    side_.Value = amount;
    side_.MType = nk::CachedAccMType(side_.AccNo);
    if (IsBrandCode(side_.AccNo)) side_.Brand = Line.Brand;
    sum += nk::AccBalanceValueWide(side_, Mode, keyMType, Line.JDate);
  }
  return sum;
}

}  // namespace

bool GetObjRecValueWide(const ReportCall& Request, const TObjRec& ObjRec, int Mode, TActData& ActData,
                        nk::WideSum& Value) {
  const bool matched = ::GetObjRecValueWide(ObjRec, Mode != 0, ActData, Value);
  // Deviation: a key of an account with rows under it (an investment account, a folder) is coded
  // as a single account, for which the line rule adds a side's amount unvalued: shares moved or
  // sold inside it counted by their number, and the report closed away from the account's balance
  // (the account totals' folder rule values yen shares through dollars, a yen off). Every side
  // is valued as the balances the report opens and closes on.
  const QChar cls = nk::CharAt(ObjRec.Code, 3);
  if (matched && (Request.Kind != ReportKind::AccountTotals || Mode == 0) &&
      (cls == u'0' || cls == u'1' || cls == u'2' || cls == u'4'))
    Value = MemberSidesValue(ObjRec, Mode, ActData);
  if (Mode >= 1 && Request.Kind == ReportKind::AccountTotals && IsBrandRow(ObjRec.Code)) {
    QString mtype;
    GetBrandMType(ActData.Brand, mtype);
    if (!IsBaseMType(mtype)) Value = GetBrandOwnValueWide(ActData.Brand, ActData.JDate, Value.ToDouble());
  }
  return matched;
}

bool GetObjRecValue(const ReportCall& Request, const TObjRec& ObjRec, int Mode, TActData& ActData, Currency& Value) {
  nk::WideSum whole;
  const bool matched = GetObjRecValueWide(Request, ObjRec, Mode, ActData, whole);
  Value = whole.Within();
  return matched;
}

}  // namespace nk::repo
