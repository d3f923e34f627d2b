// TActImportForm, storing: the checks before storing (CheckImportRows) and the storing of the
// import rows through the register's grid (AccessBtnClick), then the conversion tables.
#include <QPushButton>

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
#include "exchange/ExchangeCalls.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

const QChar CR = u'\r';

QString StartDateText(bool transfer, const QString& start, const QString& name) {
  return (transfer ? QStringLiteral("資金移動のアカウントの開始日： ") : QStringLiteral("アカウントの開始日： ")) + start +
         QStringLiteral(" より前の日付が設定されています。") + CR + CR +
         QStringLiteral("アカウントの開始日より前の日付のデータを登録すると、アカウントの開始日が自動的に") +
         QStringLiteral("変更されますので、データ登録後に開始残高を正しい金額に修正してください。") + CR + CR +
         QStringLiteral("　・アカウントの開始残高の変更方法：") + CR + QStringLiteral("　　　マネービュアー上で ") + name +
         QStringLiteral(" をダブルクリックし、") + CR +
         QStringLiteral("　　　「変更」ボタンをクリックしてから、開始残高を変更します。") + CR + CR +
         QStringLiteral("データを登録してもいいですか？");
}

// Four decimals, halves to even, as the conversion wrote them.
Currency StoredAmount(const QString& text) { return nk::ImportAmount(text); }

}  // namespace

bool TActImportForm::CheckImportRows() {
  TFileGrid* g = ImportGrid();
  const bool actual = ActMode == amActual;
  const int rows = g->RowCount();
  // The cells the checks look at, read in one pass over the rows (each row's record once).
  struct RowCells {
    QString date, cat, acc;  // columns 0, 2 and 4
  };
  std::vector<RowCells> cells(static_cast<size_t>(std::max(rows, 0)));
  for (int r = 1; r < rows; ++r) cells[r] = {g->Cells(0, r), g->Cells(2, r), g->Cells(4, r)};
  const auto included = [&](int r) { return !(r < static_cast<int>(CheckList.size()) && CheckList[r] == 1); };
  const auto fail = [&](int col, int row) {
    g->SetCol(col);
    g->SetRow(row);
    g->setFocus();
    return false;
  };
  if (actual) {
    for (int r = 1; r < rows; ++r)
      if (included(r) && IsZeroText(cells[r].acc)) {
        ShowInfoMessage(QStringLiteral("指定されていないアカウントが存在します。\r\rアカウントを指定してから\"取り込み\"を行ってください。"));
        return fail(4, r);
      }
    for (int r = 1; r < rows; ++r)
      if (included(r) && IsAccNo(cells[r].cat) && cells[r].cat == cells[r].acc) {
        ShowInfoMessage(QStringLiteral("同じアカウント間での資金移動はできません。"));
        return fail(2, r);
      }
  }
  for (int r = 1; r < rows; ++r) {
    if (!included(r) || !IsZeroText(cells[r].cat)) continue;
    if (MessageDlg(QStringLiteral("指定されていないカテゴリーが存在します。\r\rこのまま\"取り込み\"を行いますか？"),
                   mtConfirmation, mbYesNo) != mrYes)
      return fail(2, r);
    break;
  }
  if (!actual) return true;
  for (int r = 1; r < rows; ++r) {
    const QString cat = cells[r].cat;
    if (included(r) && IsAccNo(cat) && GetAccMType(cat) != GetAccMType(cells[r].acc)) {
      ShowInfoMessage(QStringLiteral("異なる通貨のアカウント(口座)間の資金移動(両替)データがあります。\r\r取り込み後に両替の金額を確認し、正しい金額に修正してください。"));
      break;
    }
  }
  QStringList confirmed;
  const auto startAccepted = [&](const QString& acc, const QString& date, bool transfer) {
    if (confirmed.contains(acc)) return true;
    const QString row = nk::RowOfCode(*AccountList, acc);
    const QString start = GetTabField(row, 6);
    const TDateTime startDate = ParseDate(start);
    if (startDate == 0 || ParseDate(date) >= startDate) return true;
    if (MessageDlg(StartDateText(transfer, start, GetTabField(row, 2)), mtWarning, mbOKCancel) != mrOk) return false;
    confirmed << acc;
    return true;
  };
  for (int r = 1; r < rows; ++r) {
    if (!included(r)) continue;
    const QString date = cells[r].date;
    if (!startAccepted(cells[r].acc, date, false)) return fail(4, r);
    const QString cat = cells[r].cat;
    if (IsAccNo(cat) && !startAccepted(cat, date, true)) return fail(2, r);
  }
  return true;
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
  if (!CheckImportRows()) {
    setEnabled(true);
    return;
  }
  FoundImportCat[0].clear();
  FoundImportCat[1].clear();
  StoreRows();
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
    Currency balance;
    int lineNo = 0;
    if (reg->RowCount() >= 3) {
      p = reg->RowCount();
      if (IsZeroText(reg->Cells(0, p - 2)) && IsZeroText(reg->Cells(2, p - 2))) p -= 2;
      if (p >= 3) {
        balance = StoredAmount(GetSemicolonField(reg->Cells(6, p - 2), 2));
        lineNo = ParseInt(reg->Cells(6, p - 1));
      }
    }
    ProgBarOpen(this, QStringLiteral("「ノカル６」に明細データを取り込み中です。"), rows - 1, 0, false);
    // The data set's tables stay open for the whole import instead of once per line.
    std::optional<nk::HeldTables> held;
    if (DataForm != nullptr)
      held.emplace(std::initializer_list<TBTree*>{DataForm->ViewerTable, DataForm->ActualTable, DataForm->NotesTable,
                                                  DataForm->TradeTable, DataForm->BudgetTable});
    // The register's rows are filled in one run (reads see the rows written so far).
    reg->BeginUpdate();
    for (int r = 1; r < rows; ++r) {
      const QString date = g->Cells(0, r);
      ProgBarStep(date, 1, false);
      if ((r < static_cast<int>(CheckList.size()) && CheckList[r] == 1) || date.size() != (actual ? 10 : 7)) continue;
      const Currency income = StoredAmount(g->Cells(IncomeCol(), r));
      const Currency expense = StoredAmount(g->Cells(IncomeCol() + 1, r));
      QString cat = g->Cells(2, r);
      QString memo = g->Cells(actual ? 7 : 5, r);
      if (IsZeroText(cat)) {
        cat = ImportCategory(income.IsZero() ? u'7' : u'6');
        memo = QStringLiteral("《") + g->Cells(1, r) + QStringLiteral("》") + TrimSpaces(memo);
        ViewReshowNeeded = true;
      }
      const Currency value = income.IsZero() ? -expense : income;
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
                       nk::CurrencyPairText(value, balance), type + u';', e, QStringLiteral("00000000;") + memo,
                       QStringLiteral("00000000;") + g->Cells(8, r), e, e, QString::number(lineNo));
        nk::ActLineModifiedFlag() = true;
        DataForm->ActGridWrite(reg, p, true, false);
      } else {
        ActGridSetLine(reg, p, QStringLiteral("00000000"), date, cat, e, nk::CurrencyText(value), e,
                       nk::CurrencyPairText(value, balance), e, e, QStringLiteral("00000000;") + memo, e, e, e,
                       QString::number(lineNo));
        nk::ActLineModifiedFlag() = true;
        DataForm->BudGridWrite(reg, p, true);
      }
      p += 2;
    }
    reg->EndUpdate();
    held.reset();
    ProgBarClose();
    reg->SetRowCount(p);
    if (reg->RowCount() > 1 && reg->FixedRows() < 1) reg->SetFixedRows(1);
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
