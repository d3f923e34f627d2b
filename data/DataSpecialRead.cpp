// Narrow reads of the journal into line grids: the lines one loan generated (appended to a
// register after the loan window), the lines of one trade (put in place in a register after the
// trade dialog), the result list of a line search, and the recent lines of the Edy account with
// the balance carried to them.
//
// The first three write register lines (data/RegisterRows.h); their value cell is "RECALC" where
// the register computes the value and running balance itself, since the lines land in the middle
// of a register whose balances the read does not know.
#include <QCoreApplication>

#include <algorithm>
#include <array>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/MoneyConvert.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

using nk::CurrencyText;
using nk::QuantityText;

const QString kRecalc = QStringLiteral("RECALC");

QString AmountsItem(const TActData& L) { return JoinSemicolonFields(CurrencyText(L.AValue), CurrencyText(L.CValue)); }
QString InvestItem(const TActData& L) { return JoinSemicolonFields(CurrencyText(L.IValue), CurrencyText(L.BValue)); }
QString BrandItemSpecialRead(const TActData& L) {
  return JoinSemicolonFields(L.Brand, TRTypeToCode(L.TRType), QuantityText(L.BCount));
}
QString NotesItemSpecialRead(const TActData& L) { return JoinSemicolonFields(L.NotNo, L.Notes); }
QString GroupItemSpecialRead(const TActData& L) { return JoinSemicolonFields(L.GrpNo, L.Group); }

// The number a register line written at Row carries: one more than the line above it.
QString NextLineNo(TFileGrid* Grid, int Row) {
  return QString::number((Row <= 1 ? 0 : ParseInt(Grid->Cells(6, Row - 1))) + 1);
}

bool IsStoredKey(const QString& Key) { return !IsZeroText(Key.left(12)); }

void CopyRow(TFileGrid* Grid, int From, int To) {
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, To, Grid->Cells(c, From));
}

void ClearRow(TFileGrid* Grid, int Row) {
  for (int c = 0; c < Grid->ColCount(); ++c) Grid->SetCells(c, Row, QString());
}

}  // namespace

void TDataForm::ActualLoanRead(TFileGrid* ActGrid, const TObjRec& ObjRec, const QString& LActNo) {
  if (IsZeroText(LActNo)) return;
  int place = ActGrid->RowCount();
  if (ActGrid->RowCount() < 2) place = 1;
  else if (IsZeroText(ActGrid->Cells(0, ActGrid->RowCount() - 2))) place = ActGrid->RowCount() - 2;
  {
    nk::OpenedTable actual(*ActualTable, 2);
    nk::OpenedTable notes(*NotesTable, 2);
    TActualTable& a = *ActualTable;
    for (a.Find(LActNo); !a.Eof() && nk::KeyMainNo(a.JKey()) == LActNo; a.Next()) {
      const QString actNo = nk::KeyActNo(a.JKey());
      TActData line;
      ActualDataGet(line, false, true);
      // The payment date stays out: a loan line never has one.
      ActGridSetLine(ActGrid, place, actNo, line.JDate, line.CatNo, line.AccNo, AmountsItem(line), {}, kRecalc,
                     line.ActType + u';', {}, NotesItemSpecialRead(line), GroupItemSpecialRead(line), {}, {}, NextLineNo(ActGrid, place));
      place += 2;
    }
  }
  ActGridAddLine(ActGrid, ObjRec);
}

Integer TDataForm::ActualTradeRead(const TObjRec& ObjRec, TFileGrid* ActGrid, const QString& IActNo) {
  const QString m = IActNo.left(8);
  if (IsZeroText(m)) return -1;

  // The register lines that show this trade now, by sub-number.
  std::array<int, 4> noted{-1, -1, -1, -1};
  for (int r = 1; r < ActGrid->RowCount(); r += 2) {
    const QString key = ActGrid->Cells(0, r);
    for (size_t s = 0; s < noted.size(); ++s)
      if (noted[s] < 0 && key == m + nk::FormatNumber(qint64(s), 4)) noted[s] = r;
  }
  // The last line of the trade in the grid; its new lines go after it.
  int last = *std::max_element(noted.begin(), noted.end());
  if (last < 0) {
    // A new trade goes after the last stored line, before the empty new line (a grid of the
    // title row alone takes it at row 1).
    last = std::max(ActGrid->RowCount() - 4, -1);
    if (last + 2 >= 1 && IsStoredKey(ActGrid->Cells(0, last + 2))) last += 2;
  }

  {
    nk::OpenedTable actual(*ActualTable, 2);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);
    TActualTable& a = *ActualTable;
    for (a.Find(m); !a.Eof() && nk::KeyMainNo(a.JKey()) == m; a.Next()) {
      const QString actNo = nk::KeyActNo(a.JKey());
      TActData line;
      ActualDataGet(line, true, true);
      if (line.TRType == ttMove && !ObjRec.KeyNoStr.contains(line.AccNo) && ObjRec.KeyNoStr.contains(line.CatNo))
        SwapActData(line);
      const QString subText = actNo.mid(8, 4);
      const int sub = subText == u"0000" ? 0 : subText == u"0001" ? 1 : subText == u"0002" ? 2
                                              : subText == u"0003" ? 3 : -1;
      if (sub < 0) continue;

      int row = noted[size_t(sub)];
      QString lineNo;
      if (row >= 0) {
        lineNo = ActGrid->Cells(6, row + 1);
      } else {
        row = last + 2;
        if (row < ActGrid->RowCount()) {
          if (IsStoredKey(ActGrid->Cells(0, row))) {
            ActGrid->SetRowCount(ActGrid->RowCount() + 2);
            for (int r = ActGrid->RowCount() - 1; r >= last + 4; --r) CopyRow(ActGrid, r - 2, r);
          }
          ClearRow(ActGrid, row);
          ClearRow(ActGrid, row + 1);
        }
        last += 2;
        lineNo = NextLineNo(ActGrid, row);
      }
      ActGridSetLine(ActGrid, row, actNo, line.JDate, line.CatNo, line.AccNo, AmountsItem(line), InvestItem(line),
                     kRecalc, line.ActType + u';', BrandItemSpecialRead(line), NotesItemSpecialRead(line), GroupItemSpecialRead(line), {}, {}, lineNo);
      noted[size_t(sub)] = -1;
    }
  }

  // A line of the trade still noted is no longer stored (a fee set to zero): it leaves the grid
  // and the lines below move up. The last row of the trade moves with them; when it was the
  // dropped line itself, the line above it becomes the last.
  if (std::any_of(noted.begin(), noted.end(), [](int r) { return r >= 0; })) {
    const auto dropped = [&](int r) {
      const QString key = ActGrid->Cells(0, r);
      for (size_t s = 0; s < noted.size(); ++s)
        if (noted[s] >= 0 && key == m + nk::FormatNumber(qint64(s), 4)) return true;
      return false;
    };
    int to = 1;
    const int lastBefore = last;
    for (int r = 1; r + 1 < ActGrid->RowCount(); r += 2) {
      if (dropped(r)) {
        if (r <= lastBefore) last -= 2;
        continue;
      }
      if (to != r) {
        CopyRow(ActGrid, r, to);
        CopyRow(ActGrid, r + 1, to + 1);
      }
      to += 2;
    }
    ActGrid->SetRowCount(to);
    if (ActGrid->RowCount() > 1 && ActGrid->FixedRows() < 1) ActGrid->SetFixedRows(1);
  }

  if (last < ActGrid->RowCount()) {
    if (last >= 1 && IsStoredKey(ActGrid->Cells(0, last))) {
      last += 2;
      if (last >= ActGrid->RowCount()) ActGridAddLine(ActGrid, ObjRec);
    }
  } else {
    ActGridAddLine(ActGrid, ObjRec);
  }
  return last - 2;
}

Integer TDataForm::ActualSearchRead(TFileGrid* ActGrid, const TSearchInfo& SearchInfo) {
  const QString date1 = nk::DateToText(SearchInfo.Date1);
  const QString date2 = nk::DateToText(SearchInfo.Date2);
  int row = 1;
  {
    nk::OpenedTable actual(*ActualTable, 1);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);
    ProgBarOpenDate(nk::LifecycleLinks().MainWindow,
                    QStringLiteral("該当するデータを検索しています。　　しばらくお待ちください。"), 1,
                    SearchInfo.Date1, SearchInfo.Date2, true);
    struct CloseProgress {
      ~CloseProgress() { ProgBarClose(); }
    } closeProgress;

    TActualTable& a = *ActualTable;
    const nk::SearchCodeSets codes(SearchInfo);  // parsed once for the whole walk
    int count = 0;
    nk::WideSum total;
    QString steppedDate;
    for (a.Find(date1); !a.Eof(); a.Next()) {
      const QString actNo = nk::KeyActNo(a.JKey());
      TActData line;
      ActualDataGet(line, true, true);
      if (line.JDate > date2) break;
      // One step per date moves the bar as far as one per line.
      if (line.JDate != steppedDate) {
        ProgBarStep(line.JDate, 1, false);
        steppedDate = line.JDate;
      }
      if (!IsActSearchMatch(line, SearchInfo, codes)) continue;
      total += ToBaseValueWide(GetAccMType(line.AccNo), line.JDate, line.AValue);
      ++count;
      ActGridSetLine(ActGrid, row, actNo, line.JDate, line.CatNo, line.AccNo, AmountsItem(line), InvestItem(line),
                     JoinSemicolonFields(CurrencyText(line.AValue), CurrencyText(total.Within())),
                     JoinSemicolonFields(line.ActType, line.PayDate), BrandItemSpecialRead(line), NotesItemSpecialRead(line),
                     GroupItemSpecialRead(line), {}, {}, QString::number(count));
      row += 2;
    }
  }
  ActGrid->SetRowCount(row);
  if (row > 1 && ActGrid->FixedRows() < 1) ActGrid->SetFixedRows(1);
  return (row - 1) / 2;
}

Integer TDataForm::ActualEdyRead(TFileGrid* ActGrid, const QString& AccNo, const QString& EdyFirstDate,
                                 TDateTime& ADate, Currency& ACarry) {
  if (ActGrid->ColCount() < 10) ActGrid->SetColCount(10);
  ActGrid->SetRowCount(2);
  ActGrid->SetFixedRows(1);
  const QString firstDate = EdyFirstDate.isEmpty() ? nk::DateToText(nk::Today()) : EdyFirstDate;

  const QString accRow = AccountList->DataOfKey(AccNo);
  const TDateTime start = ParseDate(GetTabField(accRow, 6));
  const QString startText = nk::DateToText(start);
  TObjRec obj;
  obj.Code = GetTabField(accRow, 1);
  obj.Date1 = start;
  obj.Date2 = nk::Today();
  obj.KeyNoStr = GetCalcMembers(*AccountList, AccNo);
  obj.DispUnit = duAllYear;

  int row = 2;
  {
    nk::OpenedTable viewer(*ViewerTable, 1);
    nk::OpenedTable actual(*ActualTable, 1);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);
    TActualTable& a = *ActualTable;

    // The carry date: the month of the fifth line on the account before the first Edy date, or
    // of its earliest line when it has fewer, or its start.
    ADate = start;
    a.Find(firstDate);
    int found = 0;
    for (bool have = !a.Eof() || a.Last(); have && !(nk::KeyDate(a.JKey()) < startText); have = a.Prior()) {
      TActData line;
      ActualDataGet(line, true, false);
      Currency v;
      if (!GetObjRecValue(obj, false, line, v)) continue;
      ADate = ParseDate(line.JDate);
      if (++found == 5) break;
    }
    ADate = GetPeriodDate(duMonthly, 0, ADate);
    QString label;
    ACarry = GetAccCarry(AccNo, ADate, ADate, ADate + 1, label, QString());
    const QString carryDate = nk::DateToText(ADate);
    const QString cells1[] = {QStringLiteral("000000000000"), carryDate, QStringLiteral("<繰越残高>"), {}, {},
                              CurrencyText(ACarry), {}, {}, {}, {}};
    for (int c = 0; c < 10; ++c) ActGrid->SetCells(c, 1, cells1[c]);

    // Worked wide: lines that take the balance past the range's end and back leave every later
    // balance exact; a balance beyond the range shows at its end.
    nk::WideSum balance(ACarry);
    for (a.Find(carryDate); !a.Eof(); a.Next()) {
      const QString actNo = nk::KeyActNo(a.JKey());
      TActData line;
      ActualDataGet(line, true, true);
      nk::WideSum v;  // whole, as the balance it goes into
      if (!GetObjRecValueWide(obj, false, line, v)) continue;
      const bool transfer = line.CatNo.startsWith(u'1') || line.CatNo.startsWith(u'2');
      const bool deposit = transfer ? line.AValue.raw > 0 : line.CatNo.startsWith(u'6');
      balance += v;
      if (ActGrid->RowCount() < row + 1) ActGrid->SetRowCount(row + 1);
      const QString cells[] = {actNo,
                               line.JDate,
                               line.CatNo,
                               deposit ? CurrencyText(line.AValue) : QString(),
                               deposit ? QString() : CurrencyText(-line.AValue),
                               CurrencyText(balance.Within()),
                               JoinSemicolonFields(line.NotNo, line.Notes),
                               JoinSemicolonFields(line.GrpNo, line.Group),
                               CurrencyText(line.CValue),
                               line.ActType};
      for (int c = 0; c < 10; ++c) ActGrid->SetCells(c, row, cells[c]);
      ++row;
    }
  }
  ActGrid->SetRowCount(row);
  ActGrid->SetRow(row - 1);
  return row - 1;
}
