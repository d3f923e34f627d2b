// Writing register lines into the journal: the checks of a register line, storing, rewriting or
// deleting one line with its viewer-table postings, and deleting every line of a removed
// account or category.
//
// Viewer postings follow one order everywhere: the old line's contributions are taken out while
// the old data (and the account start dates it was posted under) still applies, then the data
// changes, then the new line is posted.
#include <QCoreApplication>
#include <QHash>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTree.h"
#include "data/DayRoom.h"
#include "data/Journal.h"
#include "data/LineOrders.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/HeldDays.h"
#include "store/FuncsScreen.h"

namespace {

const QString kZeroCodeJournalWrite = QStringLiteral("00000000");
const QChar CR = u'\r';

// Message boxes hide the caller's progress window while they are open.
int ShowBox(bool ProgBarShowing, const std::function<int()>& show) {
  if (ProgBarShowing) ProgBarHide();
  const int answer = show();
  if (ProgBarShowing) ProgBarShow();
  return answer;
}

QString StartDateWarning(const QString& Name, const QString& Start) {
  return QStringLiteral("アカウント(") + Name + QStringLiteral(")の開始日： ") + Start +
         QStringLiteral(" より前の日付が設定されています。") + CR + CR +
         QStringLiteral("アカウントの開始日より前の日付のデータを登録すると、アカウントの開始日が自動的に") +
         QStringLiteral("変更されますので、データ登録後に開始残高を正しい金額に修正してください。") + CR + CR +
         QStringLiteral("アカウントの開始残高の変更方法：") + CR + QStringLiteral("マネービュアー上で ") + Name +
         QStringLiteral(" をダブルクリックし、") + CR +
         QStringLiteral("「変更」ボタンをクリックしてから、開始残高を変更します。") + CR + CR +
         QStringLiteral("アクチュアルデータを登録してもいいですか？");
}

// The start-date question for the account row Row; true when the user lets the line be stored.
bool StartDateAccepted(const QString& Row, const QString& JDate, bool ProgBarShowing) {
  if (Row.isEmpty()) return true;
  const QString start = GetTabField(Row, 6);
  const TDateTime startDate = ParseDate(start);
  if (startDate == 0 || ParseDate(JDate) >= startDate) return true;
  const int answer = ShowBox(ProgBarShowing, [&] {
    return MessageDlg(StartDateWarning(GetTabField(Row, 2), start), mtWarning, mbOKCancel);
  });
  return answer == mrOk;
}

// The amount rules of a complete line: which of the two amounts a line of its kind keeps.
void ApplyAmountRules(TActData& L) {
  if (L.ActType.at(3) == u'1') {
    switch (L.TRType) {
      case ttMove:
        L.CValue = -L.AValue;
        break;
      case ttDiv: case ttInt: case ttDis: case ttIncome: case ttExpend: {
        QString brandMType;
        GetBrandMType(L.Brand, brandMType);
        if (GetAccMType(L.AccNo) == brandMType) L.CValue = Currency();
        break;
      }
      case ttSplit: case ttReDis: case ttInc: case ttDec: case ttCreSell: case ttCreBuy:
        L.AValue = Currency();
        break;
      default:
        break;
    }
  } else if (L.ActType.at(4) != u'0') {
    if (GetAccMType(L.AccNo) == GetAccMType(L.CatNo)) {
      L.CValue = Currency();
    } else if (L.AValue.raw == 0 || L.CValue.raw == 0) {
      L.AValue = Currency();
      L.CValue = Currency();
    }
  } else if (IsBrandCode(L.AccNo)) {
    L.AValue = Currency();
  } else {
    L.CValue = Currency();
  }
}

// The first failed check of a line: its message and the column to focus; empty when none.
QString FailedCheck(const TActData& L, Integer& PCol) {
  PCol = 1;
  // A day no calendar has ("2026/13/01") is no date: stored, it would count in no month.
  if (QString refusal = nk::HeldDayRefusal(nk::HeldDateTextFault(L.JDate)); !refusal.isEmpty()) return refusal;
  PCol = 3;
  if (IsZeroText(L.AccNo)) return QStringLiteral("アカウント(口座)を指定してください。");
  PCol = 2;
  if (IsZeroText(L.CatNo)) return QStringLiteral("カテゴリー(分類)を指定してください。");
  if (IsAccNo(L.CatNo) && L.CatNo == L.AccNo)
    return QStringLiteral("同じアカウント(") + GetAccName(L.AccNo, 1) + QStringLiteral(")間での資金移動はできません。");
  if (IsBrandMove(L.AccNo, L.CatNo)) {
    QString inv1, inv2;
    GetInvestAccNo(L.AccNo, inv1);
    GetInvestAccNo(L.CatNo, inv2);
    if (inv1 == inv2) return QStringLiteral("同じ投資アカウント間での銘柄の移動はできません。");
  }
  PCol = -1;
  return {};
}

// A key part past its width: the main numbers run out (no user can reach it), or the date is full.
void CheckKeyPart(const QString& Part, int Width, const QString& Date = QString()) {
  if (Part.size() == Width) return;
  if (!Date.isEmpty()) throw Exception(nk::DayFullMessage(Date));
  throw Exception(QStringLiteral("Actual: line numbering exhausted (") + Part + u')');
}

// True when storing the line ActNo under Date takes no new order of a full day: a stored line
// that keeps its date keeps its order.
bool DayTakesLine(TDataForm& f, const QString& ActNo, const QString& Date) {
  TActualTable& a = *f.ActualTable;
  nk::OpenedTable actual(a, 2);
  if (!IsZeroText(ActNo) && f.ActualExist(ActNo) && nk::KeyDate(a.JKey()) == Date) return true;
  a.SetKeyIndex(1);
  const bool room = nk::JournalDayTakes(f, Date, 1);
  a.SetKeyIndex(2);
  return room;
}

}  // namespace

bool TDataForm::ActGridWrite(TFileGrid* ActGrid, Integer Row, Integer& PCol, Integer& PRow, bool ProgBarShowing,
                             bool DateCheck) {
  bool& modified = nk::ActLineModifiedFlag();
  if (!modified || Row < 1) return true;
  Row = GetLineTopRow(Row);
  const QString key = ActGrid->Cells(0, Row);
  if (key.startsWith(u"SYSLINE")) return true;

  TActData line;
  ActGridToActData(line, *ActGrid, Row);
  PCol = -1;
  PRow = -1;

  if (!IsZeroText(line.AccNo) && !IsZeroText(line.CatNo)) ApplyAmountRules(line);
  const bool noAmounts = line.AValue.raw == 0 && line.CValue.raw == 0;
  if (noAmounts && IsZeroText(key)) return false;

  if (!noAmounts) {
    QString message = FailedCheck(line, PCol);
    if (message.isEmpty() && !DayTakesLine(*this, key, line.JDate)) {
      // The line stays in the register for the user to give another date.
      message = nk::DayFullMessage(line.JDate);
      PCol = 1;
    }
    if (!message.isEmpty()) {
      ShowBox(ProgBarShowing, [&] { return ShowInfoMessage(message, ProgramTitle); });
      PRow = Row;
      return false;
    }
    if (DateCheck) {
      QString row, invCode;
      int index = -1;
      FindInvestAccRow(line.AccNo, row, index, invCode);
      bool accepted = StartDateAccepted(row, line.JDate, ProgBarShowing);
      if (accepted && IsAccNo(line.CatNo))
        accepted = StartDateAccepted(AccountList->DataOfKey(line.CatNo), line.JDate, ProgBarShowing);
      if (!accepted) {
        PCol = 1;
        PRow = Row;
        return false;
      }
    }
  }

  modified = false;
  QString actNo = key;
  bool dateChanged = false, orderRenewed = false;
  ActualWrite(actNo, line, dateChanged, orderRenewed);
  ActGrid->SetCells(0, Row, actNo);
  ActGrid->SetCells(2, Row + 1, JoinSemicolonFields(line.NotNo, line.Notes));
  ActGrid->SetCells(3, Row + 1, JoinSemicolonFields(line.GrpNo, line.Group));

  if (orderRenewed) {
    const QString date = ActGrid->Cells(1, Row);
    for (int r = Row + 2; r <= ActGrid->RowCount() - 2; r += 2) {
      const QString next = ActGrid->Cells(0, r);
      if (ActGrid->Cells(1, r) == date && !IsZeroText(next)) {
        JOrderChange(date, actNo, next);
        break;
      }
    }
  }
  if (dateChanged) ViewReshowNeeded = true;
  return true;
}

bool TDataForm::ActGridWrite(TFileGrid* ActGrid, Integer Row, bool ProgBarShowing, bool DateCheck) {
  Integer col = -1, row = -1;
  return ActGridWrite(ActGrid, Row, col, row, ProgBarShowing, DateCheck);
}

void TDataForm::ActualWrite(QString& ActNo, TActData& ActData, bool& AccDateChanged, bool& OrderRenewed) {
  AccDateChanged = false;
  OrderRenewed = false;
  nk::OpenedTable viewer(*ViewerTable, 1);
  nk::OpenedTable actual(*ActualTable, 2);
  nk::OpenedTable notes(*NotesTable, 2);
  nk::OpenedTable trade(*TradeTable, 2);
  TActualTable& a = *ActualTable;

  TActData old;
  ActDataClear(old);
  QString oldOrder;
  bool exists = false;
  if (IsZeroText(ActNo)) {
    ActNo = GetNewMActNo(true) + QStringLiteral("0000");
    CheckKeyPart(ActNo, 12);
  } else if (ActualExist(ActNo)) {
    ActualDataGet(old, true, true);
    oldOrder = nk::KeyOrder(a.JKey());
    exists = true;
  }

  const bool complete = !ActData.JDate.isEmpty() && !ActData.AccNo.isEmpty() && !ActData.CatNo.isEmpty() &&
                        (ActData.AValue.raw != 0 || ActData.CValue.raw != 0);
  if (!complete) {
    if (exists) {
      ActualViewerUpdate(emDel, old);
      a.Delete();
      DataChanged = true;
      ActNo = kZeroCodeJournalWrite;
    }
    ViewRecalcNeeded = true;
    return;
  }

  QString order = oldOrder;
  if (!exists || ActData.JDate != old.JDate) {
    a.SetKeyIndex(1);
    order = GetNewJOrder(ActData.JDate);
    a.SetKeyIndex(2);
    CheckKeyPart(order, 4, ActData.JDate);
    if (exists) ActualExist(ActNo);
    OrderRenewed = true;
  }

  // Without the memo family the numbers in the line are kept as they are.
  const auto& putNotes = nk::Journal().PutNotes;
  QString catNo;
  GetActCatNo(ActData, catNo);
  if (ActData.AccNo != old.AccNo || ActData.CatNo != old.CatNo || ActData.Notes != old.Notes || !ActData.Notes.isEmpty()) {
    if (putNotes) ActData.NotNo = putNotes(catNo, ActData.Notes, ActData.NotNo, -1);
  } else {
    ActData.NotNo = old.NotNo;
  }
  if (ActData.Group != old.Group || !ActData.Group.isEmpty()) {
    if (putNotes) ActData.GrpNo = putNotes(kZeroCodeJournalWrite, ActData.Group, ActData.GrpNo, -1);
  } else {
    ActData.GrpNo = old.GrpNo;
  }
  // PutNotes moves the NOTES cursor only; the journal cursor still stands on the line.

  const QString key = ActData.JDate + order + ActNo;
  if (exists) {
    const bool posted = ActData.JDate != old.JDate || ActData.AccNo != old.AccNo || ActData.CatNo != old.CatNo ||
                        ActData.AValue != old.AValue || ActData.CValue != old.CValue;
    const bool changed = posted || ActData.ActType != old.ActType || ActData.PayDate != old.PayDate ||
                         ActData.NotNo != old.NotNo || ActData.GrpNo != old.GrpNo;
    if (!changed) {
      ViewRecalcNeeded = true;
      return;
    }
    if (posted) ActualViewerUpdate(emDel, old);
    a.Edit();
    nk::StoreActFields(a, key, ActData);
    a.Post();
    TDataForm::AccDateChanged(ActData.JDate, ActData.AccNo, ActData.CatNo, AccDateChanged);
    CheckRateMsg(ActData.AccNo, ActData.Brand);
    DataChanged = true;
    if (posted) ActualViewerUpdate(emAdd, ActData);
  } else {
    a.Append();
    nk::StoreActFields(a, key, ActData);
    a.Post();
    TDataForm::AccDateChanged(ActData.JDate, ActData.AccNo, ActData.CatNo, AccDateChanged);
    CheckRateMsg(ActData.AccNo, ActData.Brand);
    DataChanged = true;
    ActualViewerUpdate(emAdd, ActData);
  }
  ViewRecalcNeeded = true;
}

void TDataForm::ActualDelete(const QString& PKeyNo) {
  const bool isAccount = PKeyNo.left(1) < u"5";
  TStringListEs& list = isAccount ? *AccountList : *CategoryList;
  const int index = list.IndexOfKey(PKeyNo);
  if (index < 0) return;
  const QString row = list[index];
  const QChar level = row.at(1);
  QStringList codes{PKeyNo};
  for (int i = index + 1; i < list.Count() && list[i].at(1) > level; ++i) codes << list[i].mid(2, 8);

  {
    nk::OpenedTable viewer(*ViewerTable, 1);
    nk::OpenedTable actual(*ActualTable, 2);
    nk::OpenedTable notes(*NotesTable, 2);
    nk::OpenedTable trade(*TradeTable, 2);
    TActualTable& a = *ActualTable;
    TTradeTable& t = *TradeTable;
    ProgBarOpen(nullptr,
                isAccount ? QStringLiteral("該当するアカウントのアクチュアルデータを削除しています。")
                          : QStringLiteral("該当するカテゴリーのアクチュアルデータを削除しています。"),
                a.RecordCount(), 1, false);
    // Closed on every way out: a table error that ends the deletion must not leave it up.
    struct CloseProgress {
      ~CloseProgress() { ProgBarClose(); }
    } closeProgress;
    QString lastTrade;  // main number of the last deleted trade
    a.First();
    while (!a.Eof()) {
      TActData line;
      ActualDataGet(line, true, true);
      const QString mainNo = nk::KeyMainNo(a.JKey());
      ProgBarStep(QString(), 1, false);
      bool remove = line.ActType.at(3) == u'2' && !lastTrade.isEmpty() && mainNo == lastTrade;
      if (!remove) remove = codes.contains(line.CatNo) || (isAccount && codes.contains(line.AccNo));
      if (!remove) {
        a.Next();
        continue;
      }
      if (line.ActType.at(3) == u'1') {
        const QString tradeNo = mainNo + QStringLiteral("0000");
        while (t.Find(tradeNo) && !t.Eof() && t.RKey().mid(16, 12) == tradeNo) t.Delete();
        lastTrade = mainNo;
      }
      ActualViewerUpdate(emDel, line);
      a.Delete();
      DataChanged = true;
    }
  }

  if (!isAccount) return;
  const bool brandHolding = PKeyNo.mid(1, 2) == u"A5";
  if (GetTabField(row, 4) != u"13" && !brandHolding) return;
  QString invAcc = PKeyNo, posKey;
  if (brandHolding) {
    GetInvestAccNo(PKeyNo, invAcc);
    // A brand's holding and its sell and buy positions are rows of their own: a row takes the
    // trades of its own position key, as the brand row's deletion does.
    const QString type = GetTabField(row, 4);
    GetTradeBrandKey(GetTabField(row, 3), type == u"16" ? ttPossSell : type == u"17" ? ttPossBuy : ttPoss, posKey);
  }
  // A trade names the deposit row of its account, never the investment account itself: it
  // belongs when either of its codes lies in the investment account (a comparison with the
  // account's own code alone would find no trade, leaving a dividend's lines without a record).
  QHash<QString, bool> inAccount;
  const auto ofAccount = [&](const QString& code) {
    const auto it = inAccount.constFind(code);
    if (it != inAccount.cend()) return *it;
    QString inv;
    GetInvestAccNo(code, inv);
    return *inAccount.insert(code, inv == invAcc);
  };
  nk::OpenedTable viewer(*ViewerTable, 1);
  nk::OpenedTable actual(*ActualTable, 2);
  nk::OpenedTable trade(*TradeTable, 2);
  TActualTable& a = *ActualTable;
  TTradeTable& t = *TradeTable;
  t.First();
  while (!t.Eof()) {
    const QString rkey = t.RKey();
    const bool belongs = (ofAccount(t.RAccNo()) || ofAccount(t.RCatNo())) && (!brandHolding || rkey.left(6) == posKey);
    if (!belongs) {
      t.Next();
      continue;
    }
    const QString mainNo = rkey.mid(16, 8);
    // The main number is the head of the line number: Find seeks the first line at or after it
    // (it tells a whole key only) and each Delete moves on to the next line.
    a.Find(mainNo);
    while (!a.Eof() && nk::KeyMainNo(a.JKey()) == mainNo) {
      TActData line;
      ActualDataGet(line, false, false);
      ActualViewerUpdate(emDel, line);
      a.Delete();
      DataChanged = true;
    }
    t.Delete();
  }
}

void nk::StoreActFields(TActualTable& a, const QString& Key, const TActData& L) {
  a.SetJKey(Key);
  a.SetJAccNo(L.AccNo);
  a.SetJCatNo(L.CatNo);
  a.SetJActType(L.ActType);
  a.SetJPayDate(L.PayDate);
  a.SetJNotNo(L.NotNo);
  a.SetJGrpNo(L.GrpNo);
  a.SetJAValue(L.AValue);
  a.SetJCValue(L.CValue);
}
