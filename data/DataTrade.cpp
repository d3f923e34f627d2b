// Trades: reading a TRADE record, the amount a closing trade settles, and the rescaling of a
// brand's prices after a change of its price unit.
//
// RKey (28 characters): 1-6 position key (kind character + brand key), 7-16 trade date,
// 17-28 line number (main number 8 + sub-number 4). Index 1 runs over 1-16, index 2 over 17-28.
#include <QStringList>

#include <cmath>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/Notes.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace {

QString KeyLineNo(const QString& key) { return key.mid(16, 12); }

bool IsIncomeTrade(TTRType t) { return t == ttDiv || t == ttInt || t == ttDis || t == ttIncome || t == ttExpend; }
bool IsQuantityTrade(TTRType t) { return t == ttSplit || t == ttMove || t == ttInc || t == ttDec || t == ttMoveDec; }
bool IsClosingTrade(TTRType t) { return t == ttBuyBack || t == ttSellBack; }

QString BrandMType(const QString& Brand) {
  QString m;
  GetBrandMType(Brand, m);
  return m;
}

Currency Rounded(const QString& MType, long double v) {
  return Currency::FromDouble(RoundValue(static_cast<uint8_t>(GetMTypeDecimals(MType)), 0, v));
}

}  // namespace

void TDataForm::TradeDataGet(TTradeData& TradeData, bool IsNotesSet) {
  TTradeTable& t = *TradeTable;
  const QString key = t.RKey();
  TradeData = TTradeData{};
  TradeData.RDate = key.mid(6, 10);
  TradeData.Brand = key.mid(1, 5);
  TradeData.AccNo = t.RAccNo();
  TradeData.CatNo = t.RCatNo();
  TradeData.TRType = CodeToTRType(t.RTrade());
  if (IsClosingTrade(TradeData.TRType)) TradeData.RActNo = t.RActNo();
  if (IsNotesSet) {
    TradeData.NotNo = t.RNotNo();
    TradeData.GrpNo = t.RGrpNo();
    TradeData.Notes = GetNotes(nk::kTradeNotesCode, TradeData.NotNo);
    TradeData.Group = GetNotes(nk::kGroupCode, TradeData.GrpNo);
  }
  const QString brandMType = BrandMType(TradeData.Brand);
  const bool differ = GetAccMType(TradeData.AccNo) != brandMType;
  const TTRType tr = TradeData.TRType;
  if (IsIncomeTrade(tr)) {
    TradeData.IValue = t.RIValue();
    TradeData.BValue = differ ? t.RBValue() : TradeData.IValue;
  } else if (IsQuantityTrade(tr)) {
    TradeData.BCount = t.RBCount();
  } else {
    TradeData.BCount = t.RBCount();
    TradeData.BBRate = t.RBBRate();
    double unit = GetBrandUnit(TradeData.Brand);
    if (unit == 0) unit = 1;
    TradeData.BValue = Rounded(brandMType, static_cast<long double>(TradeData.BCount) * TradeData.BBRate / unit);
    TradeData.IValue = differ ? t.RIValue() : TradeData.BValue;
  }
  TradeData.ICost1 = t.RICost1();
  TradeData.ICost2 = t.RICost2();
  TradeData.ICost3 = t.RICost3();
}

void TDataForm::TradeRead(const QString& IActNo, TTradeData& TradeData) {
  TradeData = TTradeData{};
  TTradeTable& t = *TradeTable;
  nk::OpenedTable open(t, 2);
  nk::OpenedTable notes(*NotesTable, 2);
  if (t.Find(IActNo) && !t.Eof() && KeyLineNo(t.RKey()) == IActNo) TradeDataGet(TradeData, true);
}

Currency TDataForm::GetSettleValue(const QString& IActNo, const QString& RActNo, TTRType TRType, double BCount,
                                   const QString& Brand) {
  if (IsZeroText(RActNo) || IsZeroText(Brand) || BCount == 0 || !IsClosingTrade(TRType)) return Currency();
  TTradeTable& t = *TradeTable;
  QString posAcc;
  long double posQty = 0, posPrice = 0;
  Currency posAmount;
  if (RActNo.size() > 1 && RActNo[1] != u'A') {
    if (!t.Find(RActNo) || t.Eof() || KeyLineNo(t.RKey()) != RActNo) return Currency();
    posAcc = t.RAccNo();
    posQty = t.RBCount();
    posPrice = t.RBBRate();
    posAmount = t.RIValue();
  } else {
    // A starting position of the investment account, listed in its [ACCINFO] entry.
    const int index = ParseInt(RActNo.mid(8, 4));
    const TTRType posType = TRType == ttBuyBack ? ttPossSell : ttPossBuy;
    bool found = false;
    for (const nk::AccInfoHolding& h : nk::AccInfoHoldings(GetAccInfo(RActNo.left(8)))) {
      if (ParseInt(h.No) != index || h.Brand != Brand || h.TRType != posType) continue;
      posAcc = RActNo.left(8);
      posQty = h.Quantity;
      posPrice = ParseFloat(h.Price);
      posAmount = Currency::FromDouble(ParseFloat(h.Amount));
      found = true;
      break;
    }
    if (!found) return Currency();
  }

  const QString m1 = GetAccMType(posAcc);
  const bool differ = m1 != BrandMType(Brand);
  double unit = GetBrandUnit(Brand);
  if (unit == 0) unit = 1;
  const int sign = TRType == ttBuyBack ? -1 : 1;
  auto share = [&](long double q) {
    if (differ) return posQty == 0 ? Currency() : Rounded(m1, posAmount.ToExtended() * q / posQty) * sign;
    return Rounded(m1, q * posPrice / unit) * sign;
  };
  Currency result = share(BCount);
  const Currency full = (differ ? posAmount : Rounded(m1, posQty * posPrice / unit)) * sign;

  long double closedQty = 0;
  Currency closedSum;
  QString posKey;
  GetTradeBrandKey(Brand, TRType, posKey);
  t.SetKeyIndex(1);
  for (t.Find(posKey); !t.Eof() && t.RKey().left(6) == posKey; t.Next()) {
    if (!IsClosingTrade(CodeToTRType(t.RTrade())) || t.RActNo() != RActNo || KeyLineNo(t.RKey()) == IActNo) continue;
    closedQty += t.RBCount();
    closedSum += share(t.RBCount());
  }
  t.SetKeyIndex(2);

  const bool closesTheRest = std::fabs(static_cast<double>(posQty - (closedQty + BCount))) <= 0.0001;
  const Currency gap = full - (closedSum + result);
  if (closesTheRest && std::llabs(gap.raw) <= 10 * Currency::kScale) result = full - closedSum;
  return result;
}

void TDataForm::BRateUintChange(const QString& Brand, const QString& OldBUnit, const QString& NewBUnit) {
  const double oldUnit = GetBrandUnit(QString(), OldBUnit);
  if (oldUnit == 0) return;
  const double f = GetBrandUnit(QString(), NewBUnit) / oldUnit;
  if (f == 1) return;
  {
    TBRateTable& b = *BRateTable;
    nk::OpenedTable open(b, 1);
    for (b.Find(Brand); !b.Eof() && b.BKey().left(5) == Brand; b.Next()) {
      b.Edit();
      b.SetBRate(b.BRate() * f);
      b.Post();
      DataChanged = true;
    }
  }

  bool listChanged = false;
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString row = AccountList->Strings(i);
    if (GetTabField(row, 4) != u"13") continue;
    const QString code = row.mid(2, 8);
    QStringList fields = GetAccInfo(code).split(u'\t');
    const int count = fields.isEmpty() ? 0 : ParseInt(fields[0]);
    bool changed = false;
    for (int h = 0; h < count; ++h) {
      const int base = 1 + h * nk::kAccInfoHoldingFields;
      if (base + 5 >= fields.size()) break;  // a damaged entry: leave the rest alone
      const long double price = ParseFloat(fields[base + 5]);
      if (fields[base + 1] != Brand || price == 0) continue;
      fields[base + 5] = QString::number(static_cast<double>(price * f), 'g', 15);
      changed = true;
    }
    if (changed && nk::WriteAccInfo(code, fields.join(u'\t'))) listChanged = true;
  }
  if (listChanged) AccountWrite();

  TTradeTable& t = *TradeTable;
  nk::OpenedTable open(t, 1);
  const QString fundKey = u'2' + Brand;
  for (t.Find(fundKey); !t.Eof() && t.RKey().left(6) == fundKey; t.Next()) {
    if (t.RBBRate() == 0) continue;
    t.Edit();
    t.SetRBBRate(t.RBBRate() * f);
    t.Post();
    DataChanged = true;
  }
}
