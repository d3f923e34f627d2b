// TActImportForm, storing: the checks before storing (CheckImportRows) and the storing of the
// import rows through the register's grid (AccessBtnClick), then the conversion tables.
#include <QPushButton>
#include <QScopeGuard>

#include <optional>
#include <vector>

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
#include "exchange/ActImport.h"
#include "exchange/ActImportRows.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ImportGridRules.h"
#include "platform/MessageDlg.h"
#include "platform/WideSum.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// Four decimals, halves to even, as the conversion wrote them.
Currency StoredAmount(const QString& text) { return nk::ImportAmount(text); }

}  // namespace

bool TActImportForm::CheckImportRows() {
  TFileGrid* g = ImportGrid();
  const bool actual = ActMode == amActual;
  const nk::ImportGridColumns cols{0, actual ? 10 : 7, 2, actual ? 4 : -1};
  return nk::CheckImportGridRows(*g, CheckList, cols, [g](int col, int row) {
    g->SetCol(col);
    g->SetRow(row);
    g->setFocus();
  });
}

// The category that takes rows without one: an existing "Import入金"/"Import収入" (income) or
// "Import出金"/"Import支出" (expense), the last in list order, else a new one named for the mode.
QString TActImportForm::ImportCategory(QChar Cls) {
  QString& found = FoundImportCat[Cls == u'6' ? 0 : 1];
  if (!found.isEmpty()) return found;
  const QStringList names = Cls == u'6' ? QStringList{QStringLiteral("Import入金"), QStringLiteral("Import収入")}
                                        : QStringList{QStringLiteral("Import出金"), QStringLiteral("Import支出")};
  for (const QString& row : CategoryList->Lines())
    if (row.size() >= 10 && row[2] == Cls && names.contains(GetTabField(row, 2))) found = row.mid(2, 8);
  if (found.isEmpty()) {
    NewCategory(Cls, ActMode == amActual ? names[0] : names[1], found);
  }
  return found;
}

void TActImportForm::AccessBtnClick() {
  if (ImportFrame->EditorShown()) ImportFrame->EditExit();
  setEnabled(false);
  // Enabled again on every way out, an error raised while storing included.
  const auto enable = qScopeGuard([this] { setEnabled(true); });
  if (!CheckImportRows()) return;
  FoundImportCat[0].clear();
  FoundImportCat[1].clear();
  // The file's lines are not needed while the rows are stored (the window closes after it):
  // they are let go, as they took about as much memory again as the stored lines. Should the
  // store raise, the window stays and they are read back for the file page.
  QStringList().swap(RawLines);
  try {
    StoreRows();
  } catch (...) {
    try {
      RawLines = nk::ReadImportLines(FileName);
    } catch (const std::exception&) {  // the file page then shows no line
    }
    throw;
  }
  setEnabled(true);
  done(mrOk);
}

void TActImportForm::StoreRows() {
  TFileGrid* g = ImportGrid();
  const bool actual = ActMode == amActual;
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  TFileGrid* reg = calls.RegisterGrid ? calls.RegisterGrid() : nullptr;
  const int rows = g->RowCount();
  if (reg != nullptr) {
    // Where the new lines go: after the register's lines, over an empty last line, continuing
    // its balance and line numbers.
    int p = 1;
    // The running balance, worked wide: lines that take it past the range's end and back are all
    // stored, with the true balances after them; a balance beyond the range shows at its end.
    nk::WideSum balance;
    int lineNo = 0;
    nk::RegisterAppendPoint(*reg, p, balance, lineNo);
    int cutLines = 0, strippedLines = 0, refused = 0, stored = 0;
    bool failed = false;  // a table error stopped the store
    ProgBarOpen(this, QStringLiteral("「ノカル６」に明細データを取り込み中です。"), rows - 1, 0, false);
    nk::ProgBarOfferCancel();
    auto closeProgress = qScopeGuard([] { ProgBarClose(); });
    QString lastDate;  // of the last line stored
    // The data set's tables stay open for the whole import instead of once per line.
    std::optional<nk::HeldTables> held;
    if (DataForm != nullptr)
      held.emplace(std::initializer_list<TBTree*>{DataForm->ViewerTable, DataForm->ActualTable, DataForm->NotesTable,
                                                  DataForm->TradeTable, DataForm->BudgetTable});
    // The viewer table takes the lines' sums once per entry when the loop ends (before the
    // tables are let go).
    const nk::ViewerBatch viewerBatch;
    // The register's rows are filled in one run (reads see the rows written so far).
    reg->BeginUpdate();
    auto endUpdate = qScopeGuard([reg] { reg->EndUpdate(); });
    for (int r = 1; r < rows; ++r) {
      const QString date = g->Cells(0, r);
      if (ProgBarStep(date, 1, false)) break;
      if ((r < static_cast<int>(CheckList.size()) && CheckList[r] == 1) || date.size() != (actual ? 10 : 7)) continue;
      const Currency income = StoredAmount(g->Cells(IncomeCol(), r));
      const Currency expense = StoredAmount(g->Cells(IncomeCol() + 1, r));
      const Currency value = income.IsZero() ? -expense : income;
      QString cat = g->Cells(2, r);
      QString memo = g->Cells(actual ? 7 : 5, r);
      if (IsZeroText(cat)) {
        cat = ImportCategory(income.IsZero() ? u'7' : u'6');
        // Blanks around the memo go only here, behind the file's category text; a line with its
        // category keeps its memo as written, leading blank included.
        memo = QStringLiteral("《") + g->Cells(1, r) + QStringLiteral("》") + TrimSpaces(memo);
        ViewReshowNeeded = true;
      }
      // Memo and group as the stored line holds them: a file's text of any length never
      // overflows the register's row.
      bool cut = r < static_cast<int>(CutAtConversion.size()) && CutAtConversion[r];
      bool stripped = r < static_cast<int>(StrippedAtConversion.size()) && StrippedAtConversion[r];
      memo = nk::ImportFieldText(memo, nk::kImportMemoUnits, cut, &stripped);
      const QString group =
          actual ? nk::ImportFieldText(g->Cells(8, r), nk::kImportGroupUnits, cut, &stripped) : QString();
      if (cut) ++cutLines;
      if (stripped) ++strippedLines;
      const nk::WideSum balanceBefore = balance;
      balance += value;
      ++lineNo;
      const QString e;
      if (actual) {
        const QString acc = g->Cells(4, r);
        Currency counter;
        QString type;
        if (IsAccNo(cat)) {
          if (GetAccMType(acc) == GetAccMType(cat)) {
            type = QStringLiteral("0000100");
          } else {
            type = QStringLiteral("0000200");
            counter = ConvertMTypeValue(GetAccMType(acc), GetAccMType(cat), date, -value);
          }
        }
        ActGridSetLine(reg, p, QStringLiteral("000000000000"), date, cat, acc, nk::CurrencyPairText(value, counter), e,
                       nk::CurrencyPairText(value, balance.Within()), type + u';', e, QStringLiteral("00000000;") + memo,
                       QStringLiteral("00000000;") + group, e, e, QString::number(lineNo));
      } else {
        ActGridSetLine(reg, p, QStringLiteral("00000000"), date, cat, e, nk::CurrencyText(value), e,
                       nk::CurrencyPairText(value, balance.Within()), e, e, QStringLiteral("00000000;") + memo, e, e, e,
                       QString::number(lineNo));
      }
      const nk::ImportWrite written = nk::WriteImportLine(*reg, p, !actual);
      if (!nk::CountImportWrite(written, cut, stripped, cutLines, strippedLines, refused, failed)) {
        if (failed) {  // the import stops here; the line's rows are cut off at the end
          balance = balanceBefore;
          --lineNo;
          break;
        }
        // The data module has said why (where it has a word for it). The line stays in the
        // register unstored, its key of zeros, for the user to correct there; the register counts
        // it in its balances as it counts a line typed and not yet stored.
      } else {
        ++stored;
        lastDate = date;
      }
      p += 2;
    }
    const bool cancelled = ProgBarCancelled() || failed;
    endUpdate.dismiss();
    reg->EndUpdate();
    held.reset();
    closeProgress.dismiss();
    ProgBarClose();
    reg->SetRowCount(p);
    if (reg->RowCount() > 1 && reg->FixedRows() < 1) reg->SetFixedRows(1);
    const QString note = nk::ImportClosingNote(0, cutLines, actual, strippedLines, refused);
    if (cancelled) ShowInfoMessage(nk::ImportCancelledNote(stored, lastDate));
    if (!note.isEmpty()) ShowInfoMessage(note);
  }

  // The conversion tables learn every row with a date, stored or not.
  bool accChanged = false, catChanged = false;
  for (int r = 1; r < rows; ++r) {
    if (g->Cells(0, r).isEmpty()) continue;
    if (actual && UpdateConvertAcc(ConvertAccList, g->Cells(3, r), g->Cells(4, r))) accChanged = true;
    if (UpdateConvertCat(ConvertCatList, g->Cells(1, r), g->Cells(2, r))) catChanged = true;
  }
  if (accChanged) WriteConvertAccList(ConvertAccList);
  if (catChanged) WriteConvertCatList(ConvertCatList);
  DataChanged = true;
}
