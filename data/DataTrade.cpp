// Trades: a TRADE record with the journal lines that carry its money (trade line "0000", fee
// "0001", tax "0002", other taxes "0003" under the trade's main number), the amount a closing
// trade settles, the starting holdings of investment accounts, the closing trades of a position,
// the rescaling of a brand's prices after a change of its price unit, and the rebuild repairs.
//
// RKey (28 characters): 1-6 position key (kind character + brand key), 7-16 trade date,
// 17-28 line number (main number 8 + sub-number 4). Index 1 runs over 1-16, index 2 over 17-28.
// A move (ttMove) is followed in line-number order by its companion of type ttMoveDec with the
// same line number. Starting holdings are numbered account code + holding number.
#include <QStringList>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include "controls/TStringListEs.h"
#include "data/AccInfo.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTree.h"
#include "data/CatalogueTrees.h"
#include "data/DayRoom.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/TradeDayRoom.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "data/TradeRecord.h"
#include "data/Notes.h"
#include "platform/Exception.h"
#include "platform/WideSum.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"

namespace {

QString KeyLineNo(const QString& key) { return key.mid(16, 12); }

bool IsIncomeTradeKind(TTRType t) { return t == ttDiv || t == ttInt || t == ttDis || t == ttIncome || t == ttExpend; }
bool IsQuantityTradeKind(TTRType t) { return t == ttSplit || t == ttMove || t == ttInc || t == ttDec || t == ttMoveDec; }
bool IsClosingTrade(TTRType t) { return t == ttBuyBack || t == ttSellBack; }

QString BrandMTypeTrade(const QString& Brand) {
  QString m;
  GetBrandMType(Brand, m);
  return m;
}

Currency RoundedTrade(const QString& MType, long double v) {
  return Currency::FromDouble(RoundValue(static_cast<uint8_t>(GetMTypeDecimals(MType)), 0, v));
}

// Categories of the cost lines "0001" (fees), "0002" (tax) and "0003" (other taxes).
const QString kCostCats[3] = {QStringLiteral("7A910000"), QStringLiteral("7A920000"), QStringLiteral("7A930000")};

QString CostLineNo(const QString& mainNo, int k) { return mainNo + QStringLiteral("000") + QString::number(k + 1); }

// Ends an edit of the current record: posted when it differs from Before, its bytes when the
// edit began, and cancelled when not. The rebuilds write every trade record and trade line
// again, and nearly all of them are right as they stand.
template <typename Table, typename Rec>
void PostIfChanged(Table& t, const Rec& Before) {
  static_assert(sizeof Before == sizeof *t.pRec);
  if (std::memcmp(&Before, t.pRec, sizeof Before) == 0) t.Cancel();
  else t.Post();
}

// Stands on the first TRADE record numbered lineNo (index 2).
bool FindLine(TTradeTable& t, const QString& lineNo) {
  return t.Find(lineNo) && !t.Eof() && KeyLineNo(t.RKey()) == lineNo;
}

// The amount fields of the current record by trade type: only what the type keeps is stored.
void SetAmounts(TTradeTable& t, const TTradeData& d) {
  const bool differ = GetAccMType(d.AccNo) != BrandMTypeTrade(d.Brand);
  double count = 0, price = 0;
  Currency iValue, bValue;
  if (IsIncomeTradeKind(d.TRType)) {
    iValue = d.IValue;
    if (differ) bValue = d.BValue;
  } else if (IsQuantityTradeKind(d.TRType)) {
    count = d.BCount;
  } else {
    count = d.BCount;
    price = d.BBRate;
    if (differ) iValue = d.IValue;
  }
  t.SetRBCount(count);
  t.SetRBBRate(price);
  t.SetRIValue(iValue);
  t.SetRBValue(bValue);
}

// The current record becomes the ttMoveDec companion of move (accounts exchanged, quantity only).
void SetMoveDec(TTradeTable& t, const TTradeData& move, const QString& lineNo, const QString& notNo,
                const QString& grpNo) {
  QString posKey;
  GetTradeBrandKey(move.Brand, ttMoveDec, posKey);
  t.SetRKey(posKey + move.RDate + lineNo);
  t.SetRAccNo(move.CatNo);
  t.SetRCatNo(move.AccNo);
  t.SetRTrade(TRTypeToCode(ttMoveDec));
  t.SetRActNo(QString());
  t.SetRNotNo(notNo);
  t.SetRGrpNo(grpNo);
  t.SetRBCount(move.BCount);
  t.SetRBBRate(0);
  t.SetRIValue(Currency());
  t.SetRBValue(Currency());
  t.SetRICost1(Currency());
  t.SetRICost2(Currency());
  t.SetRICost3(Currency());
}

// True when the day of trade d takes its line and cost lines (ACTUAL open on index 2): lines
// kept on their day keep their order, the others take new ones after the day's last line (the
// day numbered again when its last order is taken).
bool TradeDayHasRoom(TDataForm& f, const QString& mainNo, const TTradeData& d) {
  TActualTable& a = *f.ActualTable;
  const Currency costs[3] = {d.ICost1, d.ICost2, d.ICost3};
  QStringList numbers{mainNo + QStringLiteral("0000")};
  for (int k = 0; k < 3; ++k)
    if (!costs[k].IsZero()) numbers << CostLineNo(mainNo, k);
  int taken = 0;
  for (const QString& no : numbers)
    if (!(f.ActualExist(no) && nk::KeyDate(a.JKey()) == d.RDate)) ++taken;
  if (taken == 0) return true;
  a.SetKeyIndex(1);
  const bool room = nk::JournalDayTakes(f, d.RDate, taken);
  a.SetKeyIndex(2);
  return room;
}

// The trade line and the cost lines of trade d under its main number (ACTUAL, NOTES and TRADE
// open on index 2); a cost of 0 deletes its line. Written is told of every line written; the
// result is the account of the last cost line written, empty when there is none.
QString WriteTradeLines(TDataForm& f, const QString& mainNo, const TTradeData& d, Currency settle, QString& notNo,
                        QString& grpNo, const std::function<void(const TActData&)>& written) {
  TActData line;
  TradeToActData(line, d, settle);
  f.TradeLineWrite(mainNo + QStringLiteral("0000"), line, grpNo, notNo);
  if (written) written(line);
  const Currency costs[3] = {d.ICost1, d.ICost2, d.ICost3};
  QString costAcc;
  for (int k = 0; k < 3; ++k) {
    const QString no = CostLineNo(mainNo, k);
    if (costs[k].IsZero()) {
      if (f.ActualExist(no)) {
        f.ActualTable->Delete();
        DataChanged = true;
      }
      continue;
    }
    TActData cost = line;
    TradeCostToActData(cost, d, kCostCats[k], costs[k]);
    f.TradeLineWrite(no, cost, grpNo, notNo);
    if (written) written(cost);
    costAcc = cost.AccNo;
  }
  return costAcc;
}

// The wait box over the main window for one operation, removed on every way out.
class WaitBoxTrade {
 public:
  WaitBoxTrade() { ShowWaitMessage(QStringLiteral("Wait a moment.."), nk::LifecycleLinks().MainWindow); }
  ~WaitBoxTrade() { HideWaitMessage(); }
  WaitBoxTrade(const WaitBoxTrade&) = delete;
  WaitBoxTrade& operator=(const WaitBoxTrade&) = delete;
};

// The memo text of a trade line names the date of the position a closing trade settles.
const bool kCreditDateWired = [] {
  nk::SetTradeCreditDateHook([](const QString& KeyNo) {
    return DataForm ? DataForm->GetTradeCreditDate(KeyNo) : QString();
  });
  return true;
}();

}  // namespace

namespace nk {

TradeNumbers TradeRecordNumbers(const TTradeRec& Rec, TTRType TRType, const TradeFacts& Facts) {
  TradeNumbers n;
  const bool differ = Facts.accMType != Facts.brandMType;
  if (IsIncomeTradeKind(TRType)) {
    n.IValue = Rec.RIValue;
    n.BValue = differ ? Rec.RBValue : n.IValue;
  } else if (IsQuantityTradeKind(TRType)) {
    n.BCount = Rec.RBCount;
  } else {
    n.BCount = Rec.RBCount;
    n.BBRate = Rec.RBBRate;
    const double unit = Facts.unit == 0 ? 1 : Facts.unit;
    const long double value = static_cast<long double>(n.BCount) * n.BBRate / unit;
    n.BValue = Facts.brandDecimals < 0 ? RoundedTrade(Facts.brandMType, value)
                                       : Currency::FromDouble(RoundValue(static_cast<uint8_t>(Facts.brandDecimals), 0, value));
    n.IValue = differ ? Rec.RIValue : n.BValue;
  }
  n.ICost1 = Rec.RICost1;
  n.ICost2 = Rec.RICost2;
  n.ICost3 = Rec.RICost3;
  return n;
}

void TradeRecordRead(TTradeTable& t, const TradeFacts& Facts, TTradeData& TradeData) {
  const QString key = t.RKey();
  TradeData = TTradeData{};
  TradeData.RDate = key.mid(6, 10);
  TradeData.Brand = key.mid(1, 5);
  TradeData.AccNo = t.RAccNo();
  TradeData.CatNo = t.RCatNo();
  TradeData.TRType = CodeToTRType(t.RTrade());
  if (IsClosingTrade(TradeData.TRType)) TradeData.RActNo = t.RActNo();
  TTradeRec rec{};
  rec.RBCount = t.RBCount();
  rec.RBBRate = t.RBBRate();
  rec.RIValue = t.RIValue();
  rec.RBValue = t.RBValue();
  rec.RICost1 = t.RICost1();
  rec.RICost2 = t.RICost2();
  rec.RICost3 = t.RICost3();
  const TradeNumbers n = TradeRecordNumbers(rec, TradeData.TRType, Facts);
  TradeData.BCount = n.BCount;
  TradeData.BBRate = n.BBRate;
  TradeData.IValue = n.IValue;
  TradeData.BValue = n.BValue;
  TradeData.ICost1 = n.ICost1;
  TradeData.ICost2 = n.ICost2;
  TradeData.ICost3 = n.ICost3;
}

}  // namespace nk

void TDataForm::TradeDataGet(TTradeData& TradeData, bool IsNotesSet) {
  TTradeTable& t = *TradeTable;
  const QString key = t.RKey();
  const QString brand = key.mid(1, 5);
  const QString accNo = t.RAccNo();
  nk::TradeFacts facts;
  facts.brandMType = BrandMTypeTrade(brand);
  facts.accMType = GetAccMType(accNo);
  facts.unit = GetBrandUnit(brand);
  nk::TradeRecordRead(t, facts, TradeData);
  if (IsNotesSet) {
    TradeData.NotNo = t.RNotNo();
    TradeData.GrpNo = t.RGrpNo();
    TradeData.Notes = GetNotes(nk::kTradeNotesCode, TradeData.NotNo);
    TradeData.Group = GetNotes(nk::kGroupCode, TradeData.GrpNo);
  }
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
  const bool differ = m1 != BrandMTypeTrade(Brand);
  double unit = GetBrandUnit(Brand);
  if (unit == 0) unit = 1;
  const int sign = TRType == ttBuyBack ? -1 : 1;
  auto share = [&](long double q) {
    if (differ) return posQty == 0 ? nk::WideSum() : RoundedTrade(m1, posAmount.ToExtended() * q / posQty) * sign;
    return RoundedTrade(m1, q * posPrice / unit) * sign;
  };
  nk::WideSum result = share(BCount);
  const nk::WideSum full = (differ ? posAmount : RoundedTrade(m1, posQty * posPrice / unit)) * sign;

  long double closedQty = 0;
  nk::WideSum closedSum;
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
  const nk::WideSum gap = full - (closedSum + result);
  if (closesTheRest && gap <= Currency::FromInt(10) && gap >= Currency::FromInt(-10)) result = full - closedSum;
  return result.Within();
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

void TDataForm::TradeLineWrite(const QString& IActNo, TActData& Line, QString& GrpNo, QString& NotNo) {
  TActualTable& a = *ActualTable;
  const bool stored = ActualExist(IActNo);
  QString order, oldAcc, oldCat, oldNotNo, oldGrpNo;
  if (stored) {
    const QString key = a.JKey();
    oldAcc = a.JAccNo();
    oldCat = a.JCatNo();
    oldNotNo = a.JNotNo();
    oldGrpNo = a.JGrpNo();
    const QString oldType = a.JActType();
    if (oldType.size() > 1 && oldType[1] != u'0' && Line.ActType.size() > 1) Line.ActType[1] = oldType[1];
    if (nk::KeyDate(key) == Line.JDate) order = nk::KeyOrder(key);
  }
  if (IActNo.mid(8, 4) == u"0000") {
    // The cost lines take the numbers the trade line leaves here.
    const QString oldNotes = stored ? GetNotes(nk::kTradeNotesCode, oldNotNo) : QString();
    const QString oldGroup = stored ? GetNotes(nk::kGroupCode, oldGrpNo) : QString();
    if (!stored || Line.AccNo != oldAcc || Line.CatNo != oldCat || Line.Notes != oldNotes)
      NotNo = PutNotes(nk::kTradeNotesCode, Line.Notes, NotNo, -1);
    else
      NotNo = oldNotNo;
    if (!stored || Line.Group != oldGroup) GrpNo = PutNotes(nk::kGroupCode, Line.Group, GrpNo, -1);
    else GrpNo = oldGrpNo;
  }
  if (order.isEmpty()) {
    a.SetKeyIndex(1);
    order = GetNewJOrder(Line.JDate);
    a.SetKeyIndex(2);
    if (order.size() != 4) throw Exception(nk::DayFullMessage(Line.JDate));
    if (stored) ActualExist(IActNo);
  }
  Line.NotNo = NotNo;
  Line.GrpNo = GrpNo;
  const TActRec before = *a.pRec;
  if (stored) a.Edit();
  else a.Append();
  a.SetJKey(Line.JDate + order + IActNo);
  a.SetJAccNo(Line.AccNo);
  a.SetJCatNo(Line.CatNo);
  a.SetJActType(Line.ActType);
  a.SetJPayDate(QString());
  a.SetJNotNo(NotNo);
  a.SetJGrpNo(GrpNo);
  a.SetJAValue(Line.AValue);
  a.SetJCValue(Line.CValue);
  if (stored) PostIfChanged(a, before);
  else a.Post();
}

void TDataForm::TradeWrite(const QString& IActNo, const TTradeData& TradeData, bool& AccChanged) {
  AccChanged = false;
  // The number is a key part: anything but 12 characters would shift the key's fields.
  if (IsZeroText(IActNo) || IActNo.size() != 12) return;
  const TTradeData& d = TradeData;
  if (d.RDate.size() != 10 || IsZeroText(d.RDate) || IsZeroText(d.AccNo) || IsZeroText(d.Brand) || d.TRType == ttNone) {
    TradeDelete(IActNo);
    return;
  }
  const QString mainNo = IActNo.left(8);
  {
    nk::OpenedTable viewer(*ViewerTable, 1);
    nk::OpenedTable actual(*ActualTable, 2);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);
    TActualTable& a = *ActualTable;
    TTradeTable& t = *TradeTable;

    // A day holds 9,999 lines: a trade the day has no room for is refused before anything is
    // written (a trade record without its lines, totals moved).
    if (!TradeDayHasRoom(*this, mainNo, d)) throw Exception(nk::DayFullMessage(d.RDate));

    // The old lines leave the viewer totals while their old trade record still describes them.
    for (a.Find(mainNo); !a.Eof() && nk::KeyMainNo(a.JKey()) == mainNo; a.Next()) {
      TActData old;
      ActualDataGet(old, true, false);
      ActualViewerUpdate(emDel, old);
    }

    const bool exists = FindLine(t, IActNo);
    QString notNo = PutNotes(nk::kTradeNotesCode, d.Notes, exists ? t.RNotNo() : QString(), -1);
    QString grpNo = PutNotes(nk::kGroupCode, d.Group, exists ? t.RGrpNo() : QString(), -1);
    QString posKey;
    GetTradeBrandKey(d.Brand, d.TRType, posKey);
    if (exists) t.Edit();
    else t.Append();
    t.SetRKey(posKey + d.RDate + IActNo);
    t.SetRAccNo(d.AccNo);
    t.SetRCatNo(d.CatNo);
    t.SetRTrade(TRTypeToCode(d.TRType));
    t.SetRActNo(IsClosingTrade(d.TRType) ? d.RActNo : QString());
    t.SetRNotNo(notNo);
    t.SetRGrpNo(grpNo);
    SetAmounts(t, d);
    t.SetRICost1(d.ICost1);
    t.SetRICost2(d.ICost2);
    t.SetRICost3(d.ICost3);
    t.Post();
    t.Next();
    if (d.TRType == ttMove) {
      const bool companion = !t.Eof() && KeyLineNo(t.RKey()) == IActNo;
      const QString decNotNo = PutNotes(nk::kTradeNotesCode, d.Notes, companion ? t.RNotNo() : QString(), -1);
      const QString decGrpNo = PutNotes(nk::kGroupCode, d.Group, companion ? t.RGrpNo() : QString(), -1);
      if (companion) t.Edit();
      else t.Append();
      SetMoveDec(t, d, IActNo, decNotNo, decGrpNo);
      t.Post();
      t.Next();
    }
    // Records left from an earlier type of this trade (a move's companion).
    while (!t.Eof() && KeyLineNo(t.RKey()) == IActNo) t.Delete();
    DataChanged = true;

    const Currency settle = GetSettleValue(IActNo, d.RActNo, d.TRType, d.BCount, d.Brand);
    TTradeData lineData = d;
    lineData.NotNo = notNo;
    lineData.GrpNo = grpNo;
    bool costWritten = false, tradeLine = true;
    const QString costAcc = WriteTradeLines(*this, mainNo, lineData, settle, notNo, grpNo, [&](const TActData& line) {
      bool changed = false;
      AccDateChanged(line.JDate, line.AccNo, line.CatNo, changed);
      AccChanged = AccChanged || changed;
      ActualViewerUpdate(emAdd, line);
      if (tradeLine) CheckRateMsg(d.AccNo, d.Brand);
      else costWritten = true;
      tradeLine = false;
    });
    if (costWritten) CheckRateMsg(costAcc);
  }
  ViewRecalcNeeded = true;
  if (AccChanged) AccountWrite();
}

void TDataForm::TradeDelete(const QString& IActNo) {
  if (IsZeroText(IActNo)) return;
  const QString mainNo = IActNo.left(8);
  nk::OpenedTable viewer(*ViewerTable, 1);
  nk::OpenedTable actual(*ActualTable, 2);
  nk::OpenedTable notes(*NotesTable, 2);
  nk::OpenedTable trade(*TradeTable, 2);
  TActualTable& a = *ActualTable;
  TTradeTable& t = *TradeTable;
  // The lines first: reading them back for the viewer totals needs their trade record.
  a.Find(mainNo);
  while (!a.Eof() && nk::KeyMainNo(a.JKey()) == mainNo) {
    TActData line;
    ActualDataGet(line, true, false);
    ActualViewerUpdate(emDel, line);
    a.Delete();
    DataChanged = true;
  }
  while (FindLine(t, IActNo)) {
    t.Delete();
    DataChanged = true;
  }
  ViewRecalcNeeded = true;
}

QString TDataForm::TradeLinesRemake(const QString& IActNo) {
  TTradeTable& t = *TradeTable;
  if (IsZeroText(IActNo) || !FindLine(t, IActNo)) return QString();
  TTradeData d;
  TradeDataGet(d, true);
  // Written in part, the trade's line would stand without its cost lines.
  if (!TradeDayHasRoom(*this, IActNo.left(8), d)) return d.RDate;
  const Currency settle = GetSettleValue(IActNo, d.RActNo, d.TRType, d.BCount, d.Brand);
  QString notNo = d.NotNo, grpNo = d.GrpNo;
  WriteTradeLines(*this, IActNo.left(8), d, settle, notNo, grpNo, nullptr);
  return QString();
}

QString TDataForm::GetTradeCreditDate(const QString& IActNo) {
  TTradeTable& t = *TradeTable;
  std::optional<nk::OpenedTable> open;
  const int oldIndex = t.KeyIndex();
  if (t.Active()) t.SetKeyIndex(2);
  else open.emplace(t, 2);
  QString date;
  if (!IsZeroText(IActNo) && FindLine(t, IActNo)) {
    const QString position = t.RActNo();
    if (!IsZeroText(position) && FindLine(t, position)) date = t.RKey().mid(6, 10);
  }
  if (!open) t.SetKeyIndex(oldIndex);
  return date;
}

namespace {

// Calls fn for every closing trade of position IActNo (TRADE open on index 1).
template <typename Fn>
void ForEachClosingTrade(TTradeTable& t, const QString& IActNo, const QString& PBrand, TTRType PTRType, Fn&& fn) {
  QString posKey;
  GetTradeBrandKey(PBrand, PTRType, posKey);
  for (t.Find(posKey); !t.Eof() && t.RKey().left(6) == posKey; t.Next())
    if (t.RActNo() == IActNo) fn();
}

}  // namespace

bool TDataForm::ExistTradeBack(const QString& IActNo, const QString& PBrand, TTRType PTRType, QStringList* BackList) {
  if (BackList) BackList->clear();
  if (IsZeroText(IActNo)) return false;
  TTradeTable& t = *TradeTable;
  nk::OpenedTable open(t, 1);
  const auto decimals = static_cast<uint8_t>(GetMTypeDecimals(BrandMTypeTrade(PBrand)));
  bool found = false;
  ForEachClosingTrade(t, IActNo, PBrand, PTRType, [&] {
    found = true;
    if (!BackList) return;
    const QString key = t.RKey();
    const TTRType type = CodeToTRType(t.RTrade());
    const QString name = type == ttBuyBack ? QStringLiteral("買戻し") : type == ttSellBack ? QStringLiteral("売戻し") : QString();
    BackList->append(key.mid(6, 10) + u' ' + name + u' ' + QStringLiteral("数量:") +
                     FormatValue(0, 6, QStringLiteral("n"), t.RBCount(), QString()) + QStringLiteral(", ") +
                     QStringLiteral("単価:") + FormatValue(decimals, 6, QStringLiteral("n"), t.RBBRate(), QString()));
  });
  return found;
}

void TDataForm::TradeCreditDelete(const QString& IActNo, const QString& PBrand, TTRType PTRType, QString& IActNoStr) {
  IActNoStr.clear();
  if (IsZeroText(IActNo) || IsZeroText(PBrand)) return;
  {
    TTradeTable& t = *TradeTable;
    nk::OpenedTable open(t, 1);
    ForEachClosingTrade(t, IActNo, PBrand, PTRType,
                        [&] { IActNoStr = JoinSemicolonFields(IActNoStr, KeyLineNo(t.RKey())); });
  }
  if (IActNoStr.isEmpty()) return;
  for (const QString& number : IActNoStr.split(u';')) TradeDelete(number);
  ShowInfoMessage(PTRType == ttCreSell ? QStringLiteral("対応する買戻しデータも削除されました。")
                                       : QStringLiteral("対応する売戻しデータも削除されました。"));
}

void TDataForm::TradeBrandWrite(const QString& AAccNo, const QString& BrandData) {
  if (IsZeroText(AAccNo)) return;
  TTradeTable& t = *TradeTable;
  nk::OpenedTable open(t, 2);
  t.Find(AAccNo);
  while (!t.Eof() && KeyLineNo(t.RKey()).startsWith(AAccNo)) {
    t.Delete();
    DataChanged = true;
  }
  QString depositNo;
  GetTradeAccNo(AAccNo, QStringLiteral("00000"), ttNone, depositNo);
  for (const nk::AccInfoHolding& h : nk::AccInfoHoldings(BrandData)) {
    // A date of another length would shift the line number inside the key. A day before 1980 or
    // from 2100 on, which the account window now refuses, is kept as an older data set stored it:
    // dropped here, a rebuild would lose the holding.
    if (h.Date.size() != 10) continue;
    const TTRType type = h.TRType == ttPossSell || h.TRType == ttPossBuy ? h.TRType : ttPoss;
    const QString lineNo = AAccNo + nk::FormatNumber(ParseInt(h.No), 4);
    QString posKey;
    GetTradeBrandKey(h.Brand, type, posKey);
    const double price = static_cast<double>(ParseFloat(h.Price));
    double unit = GetBrandUnit(h.Brand);
    if (unit == 0) unit = 1;
    t.Append();
    t.SetRKey(posKey + h.Date + lineNo);
    t.SetRAccNo(depositNo);
    t.SetRCatNo(QStringLiteral("00000000"));
    t.SetRTrade(TRTypeToCode(type));
    t.SetRBCount(static_cast<double>(h.Quantity));
    t.SetRBBRate(price);
    t.SetRIValue(Currency::FromDouble(ParseFloat(h.Amount)));
    t.SetRBValue(RoundedTrade(BrandMTypeTrade(h.Brand), h.Quantity * price / unit));
    t.SetRICost1(Currency::FromDouble(ParseFloat(h.Fees)));
    t.Post();
    DataChanged = true;
  }
}

void TDataForm::TradeBrandDelete(const QString& BAccNo, const QString& Brand, const QString& SType, Integer Index) {
  WaitBoxTrade wait;
  ActualTable->CreateIndex();
  ActualDelete(BAccNo);

  const TTRType posType = SType == u"16" ? ttPossSell : SType == u"17" ? ttPossBuy : ttPoss;
  QString posKey, depositNo, invAcc;
  GetTradeBrandKey(Brand, posType, posKey);
  GetTradeAccNo(BAccNo, QString(), ttNone, depositNo);
  GetInvestAccNo(BAccNo, invAcc);
  // What the journal deletion left of the brand in this account (trades whose lines name no brand
  // row, such as dividends) goes with its lines: a record deleted alone would leave its lines to
  // the next rebuild, which drops a trade line without a record and so changes the balances then.
  // The records of all accounts run together in date order, so another account's ends nothing.
  QStringList numbers;
  {
    TTradeTable& t = *TradeTable;
    nk::OpenedTable open(t, 1);
    for (t.Find(posKey); !t.Eof() && t.RKey().left(6) == posKey; t.Next())
      if (t.RAccNo() == depositNo && !numbers.contains(KeyLineNo(t.RKey()))) numbers << KeyLineNo(t.RKey());
  }
  for (const QString& number : numbers) TradeDelete(number);

  // The starting holdings of the brand in this row's kind leave the account's entry; what a
  // removed sell (buy) position was worth comes off (back to) its unsettled cash.
  auto kindOf = [](const nk::AccInfoHolding& h) {
    const QChar k = GetPositionKind(h.Brand, h.TRType);
    return k == u'5' || k == u'7' ? QStringLiteral("16") : k == u'6' || k == u'8' ? QStringLiteral("17") : QStringLiteral("15");
  };
  const QString info = GetAccInfo(invAcc);
  const QStringList fields = info.split(u'\t');
  const std::vector<nk::AccInfoHolding> holdings = nk::AccInfoHoldings(info);
  QStringList kept;
  int keptCount = 0;
  // Exact: positions whose amounts pass the range's end together come off the unsettled cash by
  // their true sum.
  nk::WideSum settled;
  for (size_t i = 0; i < holdings.size(); ++i) {
    const nk::AccInfoHolding& h = holdings[i];
    if (h.Brand == Brand && kindOf(h) == SType) {
      const Currency amount = Currency::FromDouble(ParseFloat(h.Amount));
      if (h.TRType == ttPossSell) settled += amount;
      if (h.TRType == ttPossBuy) settled -= amount;
      continue;
    }
    kept << fields.mid(1 + static_cast<int>(i) * nk::kAccInfoHoldingFields, nk::kAccInfoHoldingFields);
    ++keptCount;
  }
  // An account without an entry gets none: an entry "0" would say the same.
  if (!info.isEmpty()) nk::WriteAccInfo(invAcc, JoinTabFields(QStringList{QString::number(keptCount)} + kept));
  // From what the file holds now, also when it could not be written.
  TradeBrandWrite(invAcc, GetAccInfo(invAcc));

  TStringListEs& list = *AccountList;
  int index = Index;
  if (index < 0 || index >= list.Count() || list[index].mid(2, 8) != BAccNo) index = list.IndexOfKey(BAccNo);
  {
    nk::OpenedTable viewer(*ViewerTable, 1);
    if (index >= 0) {
      PutViewerAccValue(emDel, list[index]);
      PutViewerAccCarry(emDel, list[index]);
    }
    QString unsettledNo;
    GetTradeAccNo(invAcc, QStringLiteral("99999"), ttNone, unsettledNo);
    const int u = unsettledNo.isEmpty() ? -1 : list.IndexOfKey(unsettledNo);
    if (settled.raw != 0 && u > 0) {
      PutViewerAccValue(emDel, list[u]);
      PutViewerAccCarry(emDel, list[u]);
      const Currency balance =
          (nk::WideSum(Currency::FromDouble(ParseFloat(GetTabField(list[u], 7)))) - settled).Within();
      list.Put(u, SetTabField(list[u], 7, nk::CurrencyText(balance)));
      PutViewerAccValue(emAdd, list[u]);
      PutViewerAccCarry(emAdd, list[u]);
    }
  }
  if (index >= 0) list.Delete(index);
  AccountWrite();
}

void TDataForm::TradeRemake() {
  {
    TTradeTable& t = *TradeTable;
    nk::OpenedTable open(t, 2);
    t.First();
    while (!t.Eof()) {
      const TTRType type = CodeToTRType(t.RTrade());
      if (type == ttPoss || type == ttPossSell || type == ttPossBuy || type == ttMoveDec) {
        t.Delete();
        DataChanged = true;
      } else {
        t.Next();
      }
    }
  }
  for (int i = 0; i < AccountList->Count(); ++i) {
    const QString row = AccountList->Strings(i);
    if (GetTabField(row, 4) != u"13") continue;
    const QString code = row.mid(2, 8);
    TradeBrandWrite(code, GetAccInfo(code));
  }

  TTradeTable& t = *TradeTable;
  nk::OpenedTable open(t, 2);
  nk::OpenedTable notes(*NotesTable, 2);
  for (bool more = t.First() && !t.Eof(); more; more = t.Next()) {
    TTradeData d;
    TradeDataGet(d, false);
    const TTradeRec before = *t.pRec;
    t.Edit();
    t.SetRActNo(d.RActNo);
    SetAmounts(t, d);
    PostIfChanged(t, before);
  }
  QString lastMove;
  for (bool more = t.First() && !t.Eof(); more; more = t.Next()) {
    if (CodeToTRType(t.RTrade()) != ttMove) continue;
    const QString lineNo = KeyLineNo(t.RKey());
    if (lineNo == lastMove) continue;
    lastMove = lineNo;
    TTradeData move;
    TradeDataGet(move, true);
    // Under the move's own numbers: a memo or group the user hid stays hidden.
    const QString notNo = PutNotes(nk::kTradeNotesCode, move.Notes, move.NotNo, -1);
    const QString grpNo = PutNotes(nk::kGroupCode, move.Group, move.GrpNo, -1);
    t.Append();
    SetMoveDec(t, move, lineNo, notNo, grpNo);
    t.Post();  // stands on the companion, after the move and any record of its number
  }
  DataChanged = true;
}

void TDataForm::TradeMoveDecCheck() {
  TTradeTable& t = *TradeTable;
  nk::OpenedTable open(t, 2);
  nk::OpenedTable notes(*NotesTable, 2);
  for (bool more = t.First() && !t.Eof(); more;) {
    // Only moves matter: the code is read in place, the rest only for them.
    const auto& rec = *reinterpret_cast<const TTradeRec*>(t.RecordPointer());
    if (CodeToTRType(rec.RTrade, sizeof rec.RTrade) != ttMove) {
      more = t.Next();
      continue;
    }
    const QString lineNo = KeyLineNo(t.RKey());
    TTradeData move;
    TradeDataGet(move, true);
    more = t.Next();
    if (more && !t.Eof() && KeyLineNo(t.RKey()) == lineNo) continue;
    // Under the move's own numbers: a memo or group the user hid stays hidden.
    const QString notNo = PutNotes(nk::kTradeNotesCode, move.Notes, move.NotNo, -1);
    const QString grpNo = PutNotes(nk::kGroupCode, move.Group, move.GrpNo, -1);
    t.Append();
    SetMoveDec(t, move, lineNo, notNo, grpNo);
    t.Post();
    DataChanged = true;
    more = t.Next();
  }
}

namespace nk {

bool TradeDayTakes(TDataForm& Data, const QString& IActNo, const TTradeData& TradeData) {
  // A table a caller holds open keeps its index.
  TActualTable& a = *Data.ActualTable;
  std::optional<OpenedTable> open;
  const int oldIndex = a.Active() ? a.KeyIndex() : -1;
  if (oldIndex >= 0) a.SetKeyIndex(2);
  else open.emplace(a, 2);
  const bool room = TradeDayHasRoom(Data, IActNo.left(8), TradeData);
  if (oldIndex >= 0) a.SetKeyIndex(oldIndex);
  return room;
}

}  // namespace nk
