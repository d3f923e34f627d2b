// TEdyLoadForm, storing: the checks before storing (CheckImportRows), the merge of both grids
// into the register in date order (AccessBtnClick, StoreAccountRow, StoreEdyRow), and what the
// conversion tables and the card's order number learn.
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "exchange/ActImportRows.h"
#include "exchange/EdyLoad.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ImportGridRules.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

const QString kIncomeName = QStringLiteral("Edy入金");
const QString kExpenseName = QStringLiteral("Edy出金");

Currency Amount(TFileGrid* g, int col, int row) { return nk::ImportAmount(g->Cells(col, row)); }

}  // namespace

bool TEdyLoadForm::CheckImportRows() {
  // An account line with an amount and no date is refused as the register refuses it, with the
  // window on its date cell: the merge takes dated lines only and would drop it without a word.
  TFileGrid* a = ActGrid();
  for (int r = 2; r < a->RowCount(); ++r) {
    if (a->Cells(1, r).size() == 10) continue;
    if (Amount(a, 3, r).IsZero() && Amount(a, 4, r).IsZero() && Amount(a, 8, r).IsZero()) continue;
    ShowInfoMessage(QStringLiteral("日付を入力してください。"));
    a->setFocus();
    a->SetCol(1);
    a->SetRow(r);
    return false;
  }
  TFileGrid* g = EdyGrid();
  const int rows = g->RowCount();
  const auto included = [&](int r) { return g->Cells(1, r).size() == 10 && !Excluded(r); };
  const auto fail = [&](int row) {
    g->setFocus();
    g->SetCol(2);
    g->SetRow(row);
    return false;
  };
  for (int r = 0; r < rows; ++r)
    if (included(r) && IsAccNo(g->Cells(2, r)) && g->Cells(2, r) == EdyAccNo) {
      ShowInfoMessage(QStringLiteral("同じアカウント間での資金移動はできません。"));
      return fail(r);
    }
  for (int r = 0; r < rows; ++r) {
    if (!included(r) || !IsZeroText(g->Cells(2, r))) continue;
    if (MessageDlg(QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？"),
                   mtConfirmation, mbYesNo) != mrYes)
      return fail(r);
    break;
  }
  const QString mtype = GetAccMType(EdyAccNo);
  for (int r = 0; r < rows; ++r) {
    const QString cat = g->Cells(2, r);
    if (included(r) && IsAccNo(cat) && GetAccMType(cat) != mtype) {
      ShowInfoMessage(QStringLiteral("異なる通貨のアカウント(口座)間の資金移動(両替)データがあります。\r\r取り込み後に両替の金額を確認し、正しい金額に修正してください。"));
      break;
    }
  }
  QStringList confirmed;
  const auto startAccepted = [&](const QString& acc, const QString& date, bool transfer) {
    if (confirmed.contains(acc)) return true;
    const QString row = AccountList->DataOfKey(acc);
    const QString start = GetTabField(row, 6);
    const TDateTime startDate = ParseDate(start);
    if (startDate == 0 || ParseDate(date) >= startDate) return true;
    if (MessageDlg(nk::ImportStartDateText(transfer, start, GetTabField(row, 2)), mtWarning, mbOKCancel) != mrOk)
      return false;
    confirmed << acc;
    return true;
  };
  for (int r = 0; r < rows; ++r) {
    if (!included(r)) continue;
    const QString date = g->Cells(1, r);
    if (!startAccepted(EdyAccNo, date, false)) return fail(r);
    const QString cat = g->Cells(2, r);
    if (IsAccNo(cat) && !startAccepted(cat, date, true)) return fail(r);
  }
  return true;
}

// The income ("6", "Edy入金") or expense ("7", "Edy出金") default: the last category of that
// class and name, made when Make and none exists.
QString TEdyLoadForm::DefaultCategory(QChar Cls, bool Make) {
  QString& found = DefaultCat[Cls == u'6' ? 0 : 1];
  if (!found.isEmpty()) return found;
  const QString& name = Cls == u'6' ? kIncomeName : kExpenseName;
  for (const QString& row : CategoryList->Lines())
    if (row.size() >= 10 && row[2] == Cls && GetTabField(row, 2) == name) found = row.mid(2, 8);
  if (found.isEmpty() && Make) {
    NewCategory(Cls, name, found);
    CatListChanged = true;
  }
  return found;
}

void TEdyLoadForm::AccessBtnClick() {
  // A value a grid refused keeps the window on its cell: nothing is taken in.
  if (!ActFrame->CommitEditor() || !EdyFrame->CommitEditor()) return;
  setEnabled(false);
  // Enabled again on every way out, an error raised while storing included.
  const auto enable = qScopeGuard([this] { setEnabled(true); });
  if (EdyAccNo.isEmpty() || !CheckImportRows()) return;
  DefaultCat[0].clear();
  DefaultCat[1].clear();
  DefaultCategory(u'6', false);
  DefaultCategory(u'7', false);
  StoreRows();
  UpdateConvertTables();
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("EdyOrder") + EdyNo, EdyOrder);
  DataChanged = true;
  setEnabled(true);
  done(mrOk);
}

// Both grids into the register in date order: before each Edy row the account rows not yet stored
// dated on or before it (in grid order), after the last Edy row the rest.
void TEdyLoadForm::StoreRows() {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  Reg = calls.RegisterGrid ? calls.RegisterGrid() : nullptr;
  // Without a register (not shown) the lines are still stored, through a grid of their own.
  std::unique_ptr<TFileGrid> own;
  if (Reg == nullptr) {
    own = std::make_unique<TFileGrid>();
    own->SetColCount(7);
    own->SetRowCount(1);
    Reg = own.get();
  }
  RegRow = 1;
  RegBalance = nk::WideSum();
  RegLineNo = 0;
  if (Reg->RowCount() < 3) {
    if (!AccCarry.IsZero()) {
      ActGridSetLine(Reg, 1, QStringLiteral("SYSLINE1"), nk::DateToText(AccDate), QStringLiteral("<繰越残高>"), EdyAccNo,
                     QString(), QString(), nk::CurrencyPairText(AccCarry, AccCarry), QString(), QString(), QString(),
                     QString(), QString(), QString(), QStringLiteral("0"));
      RegBalance = AccCarry;
      RegRow = 3;
    }
  } else {
    RegRow = Reg->RowCount();
    if (IsZeroText(Reg->Cells(0, RegRow - 2)) && IsZeroText(Reg->Cells(2, RegRow - 2))) RegRow -= 2;
    if (RegRow >= 3) {
      RegBalance = nk::RegisterBalanceBefore(*Reg, RegRow);
      RegLineNo = ParseInt(Reg->Cells(6, RegRow - 1));
    }
  }

  RegRefused = 0;
  RegChangeRefused.clear();
  RegStored = 0;
  RegLastDate.clear();
  RegFailed = false;
  TFileGrid* a = ActGrid();
  TFileGrid* e = EdyGrid();
  ProgBarOpen(this, QStringLiteral("「ノカル６」に明細データを取り込み中です。"), a->RowCount() + e->RowCount() - 2, 0, false);
  // The progress window closes and the register is let go on every way out.
  auto closeProgress = qScopeGuard([this] {
    ProgBarClose();
    Reg = nullptr;
  });
  {
    std::optional<nk::HeldTables> held;
    if (DataForm != nullptr)
      held.emplace(std::initializer_list<TBTree*>{DataForm->ViewerTable, DataForm->ActualTable, DataForm->NotesTable,
                                                  DataForm->TradeTable});
    // The viewer table takes the lines' sums once per entry when the loop ends (before the
    // tables are let go).
    const nk::ViewerBatch viewerBatch;
    Reg->BeginUpdate();
    TFileGrid* const reg = Reg;
    auto endUpdate = qScopeGuard([reg] { reg->EndUpdate(); });
    // Added account lines stand at the grid's end whatever their date: every Edy row takes all
    // the account rows not yet stored that are dated on or before it, not only a leading run.
    std::vector<bool> stored(static_cast<size_t>(std::max(a->RowCount(), 0)), false);
    const auto storeAccount = [&](int row) {
      stored[static_cast<size_t>(row)] = true;
      ProgBarStep(a->Cells(1, row), 1, false);
      StoreAccountRow(row);
    };
    // A table error stops the merge where it happened.
    for (int r = 0; r < e->RowCount() && !RegFailed; ++r) {
      const QString date = e->Cells(1, r);
      for (int row = 2; row < a->RowCount() && !RegFailed; ++row)
        if (!stored[static_cast<size_t>(row)] && a->Cells(1, row) <= date) storeAccount(row);
      if (RegFailed) break;
      ProgBarStep(date, 1, false);
      StoreEdyRow(r);
    }
    for (int row = 2; row < a->RowCount() && !RegFailed; ++row)
      if (!stored[static_cast<size_t>(row)]) storeAccount(row);
    endUpdate.dismiss();
    Reg->EndUpdate();
  }
  ProgBarClose();
  Reg->SetRowCount(RegRow);
  if (Reg->RowCount() > 1 && Reg->FixedRows() < 1) Reg->SetFixedRows(1);
  closeProgress.dismiss();
  Reg = nullptr;
  if (RegFailed) ShowInfoMessage(nk::ImportCancelledNote(RegStored, RegLastDate));
  QStringList notes;
  if (!RegChangeRefused.isEmpty())
    notes << QStringLiteral("変更を登録できなかった明細データがあります：%1件（%2）\r"
                            "（変更前の内容のまま残しています。登録画面で修正してください。）")
                 .arg(RegChangeRefused.size())
                 .arg(RegChangeRefused.join(QStringLiteral("、")));
  if (const QString note = nk::ImportClosingNote(0, 0, false, 0, RegRefused); !note.isEmpty()) notes << note;
  if (!notes.isEmpty()) ShowInfoMessage(notes.join(u'\r'));
}

// A refused change named in the closing note: by the date the line keeps in the register, and the
// date it was to move to when that differs.
QString TEdyLoadForm::RefusedChangeItem(const QString& Key, const QString& Typed) const {
  const auto read = ReadLines.constFind(Key);
  const QString kept = read != ReadLines.constEnd() && !read->isEmpty() ? read->first() : Typed;
  return kept == Typed ? kept : kept + QStringLiteral("（") + Typed + QStringLiteral(" への変更）");
}

// The line set at RegRow, Value its amount, written to the journal when Write (a line read and
// left as it was is only shown). A line the data module refuses (it says why, where it has a word
// for it) stays in the register unstored, its key of zeros, for the user to correct there (the
// register counts it in its balances as a line typed and not yet stored). A refused change of a
// stored line leaves the journal's line as it was: it is named in the closing note, and the caller
// shows the line as stored.
bool TEdyLoadForm::WriteRegisterLine(const Currency& Value, bool Write) {
  if (Write && DataForm != nullptr) {
    const nk::ImportWrite written = nk::WriteImportLine(*Reg, RegRow, false);
    if (written != nk::ImportWrite::Stored) {
      const bool change = !IsZeroText(Reg->Cells(0, RegRow));
      if (written == nk::ImportWrite::Failed) RegFailed = true;
      else if (change) RegChangeRefused << RefusedChangeItem(Reg->Cells(0, RegRow), Reg->Cells(1, RegRow));
      else ++RegRefused;
      // Shown with the change, the register would draw values no table holds as a stored line.
      if (RegFailed || change) {
        RegBalance -= Value;
        --RegLineNo;
        return !RegFailed && change;
      }
      RegRow += 2;
      return false;
    }
    ++RegStored;
    RegLastDate = Reg->Cells(1, RegRow);
  }
  RegRow += 2;
  return false;
}

// One account-grid row into the register. A line read from the journal and left as it was is
// shown but not written again; a changed one is written with what the grid does not hold (pay
// date, brand and trade figures) taken from the journal, so that nothing of it is lost.
void TEdyLoadForm::StoreAccountRow(int Row) {
  TFileGrid* g = ActGrid();
  const QString date = g->Cells(1, Row);
  if (date.size() != 10) return;
  const QString cat = g->Cells(2, Row);
  const Currency deposit = Amount(g, 3, Row);
  const Currency value = (IsAccNo(cat) && !deposit.IsZero()) || cat.startsWith(u'6') ? deposit : -Amount(g, 4, Row);
  const Currency counter = Amount(g, 8, Row);
  if (value.IsZero() && counter.IsZero()) return;
  RegBalance += value;
  ++RegLineNo;

  const QString key = g->Cells(0, Row);
  QString type;
  FixActType(GetSemicolonField(g->Cells(9, Row), 1), type);
  QString payDate, brandItem, investItem;
  bool write = true;
  if (!IsZeroText(key)) {
    QStringList cells;
    for (int c = 1; c < 10; ++c) cells << g->Cells(c, Row);
    const auto read = ReadLines.constFind(key);
    write = read == ReadLines.constEnd() || *read != cells;
    if (DataForm != nullptr) {
      nk::OpenedTable actual(*DataForm->ActualTable, 2);
      nk::OpenedTable notes(*DataForm->NotesTable, 2);
      nk::OpenedTable trade(*DataForm->TradeTable, 2);
      if (DataForm->ActualExist(key)) {
        TActData stored;
        DataForm->ActualDataGet(stored, true, true);
        payDate = stored.PayDate;
        if (!stored.Brand.isEmpty())
          brandItem = JoinSemicolonFields(stored.Brand, TRTypeToCode(stored.TRType), nk::QuantityText(stored.BCount));
        if (!stored.IValue.IsZero() || !stored.BValue.IsZero())
          investItem = nk::CurrencyPairText(stored.IValue, stored.BValue);
      }
    }
  }
  ActGridSetLine(Reg, RegRow, key, date, cat, EdyAccNo, nk::CurrencyPairText(value, counter), investItem,
                 nk::CurrencyPairText(value, RegBalance.Within()), type + u';' + payDate, brandItem, g->Cells(6, Row),
                 g->Cells(7, Row), QString(), QString(), QString::number(RegLineNo));
  if (!WriteRegisterLine(value, write)) return;
  // The change was refused: the register shows the line as the journal still holds it.
  const auto read = ReadLines.constFind(key);
  if (read == ReadLines.constEnd() || read->size() != 9) return;
  for (int c = 1; c < 10; ++c) g->SetCells(c, Row, (*read)[c - 1]);
  StoreAccountRow(Row);
}

void TEdyLoadForm::StoreEdyRow(int Row) {
  TFileGrid* g = EdyGrid();
  const QString date = g->Cells(1, Row);
  if (date.size() != 10 || Excluded(Row)) return;
  const Currency deposit = Amount(g, 3, Row);
  const Currency withdrawal = Amount(g, 4, Row);
  QString cat = g->Cells(2, Row);
  if (IsZeroText(cat)) {
    cat = DefaultCategory(deposit.IsZero() ? u'7' : u'6', true);
    ViewReshowNeeded = true;
  }
  QString memo = g->Cells(6, Row);
  if (memo == GetTabField(CategoryList->DataOfKey(cat), 2) || (cat != DefaultCat[0] && cat != DefaultCat[1]))
    memo.clear();
  const Currency value = deposit.IsZero() ? -withdrawal : deposit;
  QString type = QStringLiteral("0040000");
  Currency counter;
  if (IsAccNo(cat)) {
    const QString mine = GetAccMType(EdyAccNo), other = GetAccMType(cat);
    if (mine == other) {
      type[4] = u'1';
    } else {
      type[4] = u'2';
      counter = ConvertMTypeValue(mine, other, date, -value);
    }
  }
  RegBalance += value;
  ++RegLineNo;
  ActGridSetLine(Reg, RegRow, QStringLiteral("000000000000"), date, cat, EdyAccNo, nk::CurrencyPairText(value, counter),
                 QString(), nk::CurrencyPairText(value, RegBalance.Within()), type + u';', QString(),
                 QStringLiteral("00000000;") + memo, QString(), QString(), QString(), QString::number(RegLineNo));
  WriteRegisterLine(value, true);
}

// The card's account and every dated history text (excluded rows too) with its category; a
// charge also under the card's charge key, which preassigns charges not seen before.
void TEdyLoadForm::UpdateConvertTables() {
  const bool accChanged = UpdateConvertAcc(ConvertAccList, EdyNo, EdyAccNo);
  bool catChanged = CatTableTrimmed;
  TFileGrid* g = EdyGrid();
  for (int r = 0; r < g->RowCount(); ++r) {
    if (g->Cells(1, r).size() != 10) continue;
    const QString text = g->Cells(6, r);
    if (text.isEmpty()) continue;
    QString cat = g->Cells(2, r);
    if (IsZeroText(cat)) cat = Amount(g, 3, r).IsZero() ? DefaultCat[1] : DefaultCat[0];
    if (UpdateConvertCat(ConvertCatList, text + u':' + EdyNo, cat)) catChanged = true;
    if (text.startsWith(QStringLiteral("Edyﾁｬｰｼﾞ(")) &&
        UpdateConvertCat(ConvertCatList, QStringLiteral("Edyﾁｬｰｼﾞ:") + EdyNo, cat))
      catChanged = true;
  }
  if (accChanged) WriteConvertAccList(ConvertAccList);
  if (catChanged) WriteConvertCatList(ConvertCatList);
}
