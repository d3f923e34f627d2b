// TDownLoadForm, storing: the checks before storing, the lines written through the register's
// grid, the conversion tables, and the staging of a stored handheld file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QScopeGuard>

#include <optional>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CatalogueTrees.h"
#include "data/Journal.h"
#include "data/MoneyConvert.h"
#include "data/RegisterRows.h"
#include "exchange/ActImportRows.h"
#include "exchange/DownLoad.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ImportGridRules.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/FuncsScreen.h"
#include "store/AtomicFile.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

bool TDownLoadForm::CheckImportRows() {
  TFileGrid* g = Grid();
  return nk::CheckImportGridRows(*g, CheckList, nk::ImportGridColumns{0, 10, 6, 7}, [g](int col, int row) {
    g->SetCol(col);
    g->SetRow(row);
    g->setFocus();
  });
}

void TDownLoadForm::AccessBtnClick() {
  if (DownLoadFrame->EditorShown()) DownLoadFrame->EditExit();
  setEnabled(false);
  // Enabled again on every way out, an error raised while storing included.
  const auto enable = qScopeGuard([this] { setEnabled(true); });
  if (!CheckImportRows()) return;
  // A handheld file stored only in part stays where it is.
  if (StoreRows() && Handheld()) StageHandheldFile();
  DataChanged = true;
  setEnabled(true);
  done(mrOk);
}

bool TDownLoadForm::StoreRows() {
  bool completed = true;
  TFileGrid* g = Grid();
  const int rows = g->RowCount();
  const QString incomeName = Handheld() ? QStringLiteral("Palm入金") : QStringLiteral("Web入金");
  const QString expenseName = Handheld() ? QStringLiteral("Palm出金") : QStringLiteral("Web出金");
  QString income, expense;
  if (CategoryList)
    for (const QString& row : CategoryList->Lines()) {
      if (row.size() < 10) continue;
      if (row[2] == u'6' && GetTabField(row, 2) == incomeName) income = row.mid(2, 8);
      if (row[2] == u'7' && GetTabField(row, 2) == expenseName) expense = row.mid(2, 8);
    }

  TFileGrid* reg = nk::ExchangeServices().RegisterGrid ? nk::ExchangeServices().RegisterGrid() : nullptr;
  if (reg != nullptr && DataForm != nullptr) {
    int p = 1, lineNo = 0, cutLines = 0, strippedLines = 0, refused = 0, stored = 0;
    bool failed = false;  // a table error stopped the store
    // The running balance, worked wide: lines that take it past the range's end and back are all
    // stored, with the true balances after them; a balance beyond the range shows at its end.
    nk::WideSum balance;
    nk::RegisterAppendPoint(*reg, p, balance, lineNo);
    QString lastDate;  // of the last line stored
    ProgBarOpen(this, QStringLiteral("「ノカル６」に明細データを取り込み中です。"), rows - 1, 0, false);
    nk::ProgBarOfferCancel();
    auto closeProgress = qScopeGuard([] { ProgBarClose(); });
    std::optional<nk::HeldTables> held;
    held.emplace(std::initializer_list<TBTree*>{DataForm->ViewerTable, DataForm->ActualTable, DataForm->NotesTable,
                                                DataForm->TradeTable, DataForm->BudgetTable});
    // The viewer table takes the lines' sums once per entry when the loop ends (before the
    // tables are let go).
    const nk::ViewerBatch viewerBatch;
    reg->BeginUpdate();
    auto endUpdate = qScopeGuard([reg] { reg->EndUpdate(); });
    for (int r = 1; r < rows; ++r) {
      const QString date = g->Cells(0, r);
      if (ProgBarStep(date, 1, false)) break;
      if (Excluded(r) || date.size() != 10) continue;
      QString cat = g->Cells(6, r);
      const QString acc = g->Cells(7, r);
      const Currency deposit = nk::ImportAmount(g->Cells(4, r));
      const Currency withdrawal = nk::ImportAmount(g->Cells(5, r));
      QString type = Handheld() ? QStringLiteral("0030000") : QStringLiteral("0020000");
      const QString payDate = Handheld() ? QString() : g->Cells(8, r);
      QString memo = Handheld() ? g->Cells(2, r) : g->Cells(1, r);
      if (IsZeroText(cat)) {
        QString& fallback = deposit.IsZero() ? expense : income;
        if (fallback.isEmpty()) NewCategory(deposit.IsZero() ? u'7' : u'6', deposit.IsZero() ? expenseName : incomeName, fallback);
        cat = fallback;
        if (Handheld()) {
          const QString trimmed = TrimSpaces(memo);
          memo = trimmed.isEmpty() ? g->Cells(1, r) : QStringLiteral("《") + g->Cells(1, r) + QStringLiteral("》") + trimmed;
        }
        ViewReshowNeeded = true;
      }
      if (CategoryList && memo == GetTabField(nk::RowOfCode(*CategoryList, cat), 2)) memo.clear();
      const Currency value = deposit.IsZero() ? -withdrawal : deposit;
      Currency counter;
      if (IsAccNo(cat)) {
        if (GetAccMType(acc) == GetAccMType(cat)) {
          type[4] = u'1';
        } else {
          type[4] = u'2';
          counter = ConvertMTypeValue(GetAccMType(acc), GetAccMType(cat), date, -value);
        }
      }
      // The memo as the stored line holds it: a statement's text of any length never overflows
      // the register's row.
      bool cut = false, stripped = false;
      memo = nk::ImportFieldText(memo, nk::kImportMemoUnits, cut, &stripped);
      if (cut) ++cutLines;
      if (stripped) ++strippedLines;
      const nk::WideSum balanceBefore = balance;
      balance += value;
      ++lineNo;
      const QString e;
      ActGridSetLine(reg, p, QStringLiteral("000000000000"), date, cat, acc, nk::CurrencyPairText(value, counter), e,
                     nk::CurrencyPairText(value, balance.Within()), type + u';' + payDate, e, QStringLiteral("00000000;") + memo,
                     e, e, e, QString::number(lineNo));
      const nk::ImportWrite written = nk::WriteImportLine(*reg, p, false);
      if (!nk::CountImportWrite(written, cut, stripped, cutLines, strippedLines, refused, failed)) {
        if (failed) {  // the import stops here; the line's rows are cut off at the end
          balance = balanceBefore;
          --lineNo;
          break;
        }
        // Refused by the data module (which says why, where it has a word for it): the line stays
        // in the register unstored, its key of zeros, for the user to correct there, and the
        // statement counts as stored only in part.
      } else {
        ++stored;
        lastDate = date;
      }
      p += 2;
    }
    const bool cancelled = ProgBarCancelled() || failed;
    completed = !cancelled && refused == 0;
    endUpdate.dismiss();
    reg->EndUpdate();
    held.reset();
    closeProgress.dismiss();
    ProgBarClose();
    reg->SetRowCount(p);
    if (reg->RowCount() > 1 && reg->FixedRows() < 1) reg->SetFixedRows(1);
    const QString note = nk::ImportClosingNote(0, cutLines, false, strippedLines, refused);
    if (cancelled) ShowInfoMessage(nk::ImportCancelledNote(stored, lastDate));
    if (!note.isEmpty()) ShowInfoMessage(note);
  }

  // The conversion tables learn every row with a date, stored or not.
  bool accChanged = false, catChanged = false;
  for (int r = 1; r < rows; ++r)
    if (g->Cells(0, r).size() == 10 && UpdateConvertAcc(ConvertAccList, g->Cells(3, r), g->Cells(7, r))) accChanged = true;
  for (int r = 1; r < rows; ++r)
    if (g->Cells(0, r).size() == 10 && UpdateConvertCat(ConvertCatList, g->Cells(1, r), g->Cells(6, r))) catChanged = true;
  if (accChanged) WriteConvertAccList(ConvertAccList);
  if (catChanged) WriteConvertCatList(ConvertCatList);
  return completed;
}

// The stored handheld file leaves its folder for the staging copy Temp/Nokaru_<n>.BTP, n its
// entry in HandheldFileList: an unsaved data set gives it back, a saved one keeps it away. The
// file is removed only once its copy is complete, and the user is told where it went: a file
// gone from its folder without a word looks lost.
void TDownLoadForm::StageHandheldFile() {
  const int n = static_cast<int>(HandheldFileList.size());
  const QString staged = UserPath + QStringLiteral("Temp/Nokaru_") + QString::number(n) + QStringLiteral(".BTP");
  QDir().mkpath(UserPath + QStringLiteral("Temp"));
  if (!nk::CopyFileAtomically(FileName, staged)) {
    ShowInfoMessage(QStringLiteral("Palmデータファイルを移動できませんでした。\r\r") + FileName);
    return;
  }
  HandheldFileList << FileName;
  QFile::remove(FileName);
  ShowInfoMessage(QStringLiteral("取り込んだPalmデータファイルを次の場所に移動しました。\r\r") + staged +
                  QStringLiteral("\r\rデータを保存しないで閉じると、ファイルは元の場所に戻ります。\r\r") + FileName);
}
