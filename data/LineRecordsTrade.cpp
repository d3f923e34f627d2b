// The journal lines of a securities trade: the trade line ("0001000") that moves its money and
// quantity, and the cost lines ("0002000") of its fees and taxes.
//
// Quantities go into the Currency field CValue as quantity x 10000, rounded to the nearest unit.
#include <cmath>

#include "data/CatalogueAccess.h"
#include "data/CatalogueTrees.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "store/Funcs.h"

namespace {

bool IsIncomeTradeLine(TTRType t) { return t == ttDiv || t == ttInt || t == ttDis || t == ttIncome || t == ttExpend; }
// For these TradeToActData works out no money, so IValue and BValue stay 0 from the clearing.
bool IsQuantityTradeLine(TTRType t) { return t == ttSplit || t == ttMove || t == ttInc || t == ttDec || t == ttMoveDec; }

QString TradeAccNo(const QString& AccNo, const QString& Brand, TTRType TRType) {
  QString code;
  GetTradeAccNo(AccNo, Brand, TRType, code);
  return code;
}

}  // namespace

// Fills Line from scratch: first the money values, then the two sides by trade type. A case sets
// just the sides and amounts that differ from the defaults, so a split, for example, leaves AValue
// 0.
void TradeToActData(TActData& Line, const TTradeData& Trade, Currency SettleValue) {
  const TTRType tr = Trade.TRType;
  if (!IsIncomeTradeLine(tr)) {
    AddBrandAcc(Trade.AccNo, Trade.Brand, tr);
    if (tr == ttMove) AddBrandAcc(Trade.CatNo, Trade.Brand, tr);
  }
  ActDataClear(Line);
  Line.JDate = Trade.RDate;
  Line.ActType = QStringLiteral("0001000");
  Line.Brand = Trade.Brand;
  Line.TRType = tr;
  Line.NotNo = Trade.NotNo;
  Line.Notes = Trade.Notes;
  Line.GrpNo = Trade.GrpNo;
  Line.Group = Trade.Group;

  QString brandMType;
  GetBrandMType(Trade.Brand, brandMType);
  // IValue is in the account's currency and BValue in the brand's; when the two currencies agree,
  // one figure serves both and the other one given in Trade is ignored.
  const bool sameMType = GetAccMType(Trade.AccNo) == brandMType;
  if (IsIncomeTradeLine(tr)) {
    Line.IValue = Trade.IValue;
    Line.BValue = sameMType ? Line.IValue : Trade.BValue;
  } else if (!IsQuantityTradeLine(tr)) {
    double unit = GetBrandUnit(Trade.Brand);
    // The rate is per unit of the brand, so 300 at a rate of 1,500 with unit 100 gives 300 x 15 =
    // 4,500. A unit of 0 counts as 1 to keep the division valid.
    if (unit == 0) unit = 1;
    const long double v = RoundValue(static_cast<uint8_t>(GetMTypeDecimals(brandMType)), 0,
                                     static_cast<long double>(Trade.BCount) * (Trade.BBRate / unit));
    Line.BValue = Currency::FromDouble(v);
    Line.IValue = sameMType ? Line.BValue : Trade.IValue;
  }

  const Currency q = Currency::FromDouble(Trade.BCount);  // a count beyond the range stops at its end
  const Currency value = Line.IValue;
  const bool settles = !IsZeroText(Trade.RActNo);
  Line.AccNo = Trade.AccNo;
  // The brand's holding in the account is the default counter side; the cases below replace it for
  // income, moves and credit trades.
  Line.CatNo = TradeAccNo(Trade.AccNo, Trade.Brand, ttNone);
  switch (tr) {
    case ttBuy: case ttReinv:
      // Money and quantity run opposite ways: buying 100 for 50,000 gives AValue -50,000 and
      // CValue 100.
      Line.AValue = -value;
      Line.CValue = q;
      break;
    case ttSell: case ttRepay:
      Line.AValue = value;
      Line.CValue = -q;
      break;
    case ttSplit: case ttReDis: case ttInc:
      Line.CValue = q;
      break;
    case ttDec:
      Line.CValue = -q;
      break;
    case ttDiv:
      Line.CatNo = QStringLiteral("6A920000");
      Line.AValue = value;
      break;
    case ttInt:
      Line.CatNo = QStringLiteral("6A910000");
      Line.AValue = value;
      break;
    case ttDis: case ttIncome:
      Line.CatNo = QStringLiteral("6A990000");
      Line.AValue = value;
      break;
    case ttExpend:
      Line.CatNo = QStringLiteral("7A990000");
      Line.AValue = -value;
      break;
    case ttMove:
      Line.CatNo = TradeAccNo(Trade.CatNo, Trade.Brand, ttNone);
      Line.AccNo = TradeAccNo(Trade.AccNo, Trade.Brand, ttNone);
      // Both sides are holdings, so AValue carries a quantity here, not money: moving 100 gives
      // 100 on the AccNo side and -100 on the CatNo side.
      Line.AValue = q;
      Line.CValue = -q;
      break;
    case ttCreSell:
      Line.CatNo = TradeAccNo(Trade.AccNo, Trade.Brand, tr);
      // AValue stays 0: opening a credit position moves no money on this line, only quantity on
      // the row kept for this trade type.
      Line.CValue = -q;
      break;
    case ttCreBuy:
      Line.CatNo = TradeAccNo(Trade.AccNo, Trade.Brand, tr);
      Line.CValue = q;
      break;
    case ttBuyBack:
      Line.CatNo = TradeAccNo(Trade.AccNo, Trade.Brand, tr);
      Line.AValue = settles ? (-value - SettleValue).Within() : value;
      Line.CValue = q;
      break;
    case ttSellBack:
      Line.CatNo = TradeAccNo(Trade.AccNo, Trade.Brand, tr);
      // A settling trade books just the difference: a value of 120,000 against a SettleValue of
      // 100,000 gives 20,000. Within() brings the wide result back into the Currency range.
      Line.AValue = settles ? (value - SettleValue).Within() : value;
      Line.CValue = -q;
      break;
    default:  // no trade, starting holdings and the second half of a move carry no line
      // Empty codes mark that there is no line to store, though the date, brand and notes filled
      // above remain.
      Line.AccNo.clear();
      Line.CatNo.clear();
      break;
  }
}

// Needs Line as TradeToActData left it, because the date, brand, trade type and notes carry over.
// Every field that differs is overwritten, so it can be called again on the same Line for the next
// cost.
void TradeCostToActData(TActData& Line, const TTradeData& Trade, const QString& CatNo, Currency Cost) {
  if (Trade.TRType == ttReDis) {
    // Here the cost is booked on the holding's side through CValue, with no money in AValue; other
    // trades pay it as money, so a cost of 500 gives AValue -500.
    Line.AccNo = TradeAccNo(Trade.AccNo, Trade.Brand, ttNone);
    Line.AValue = Currency();
    Line.CValue = Cost;
  } else {
    Line.AccNo = TradeAccNo(Trade.AccNo, QStringLiteral("00000"), ttNone);
    Line.AValue = -Cost;
    Line.CValue = Currency();
  }
  Line.CatNo = CatNo;
  Line.ActType = QStringLiteral("0002000");
  Line.PayDate.clear();
  Line.IValue = Currency();
  Line.BValue = Currency();
}
