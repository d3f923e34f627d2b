// TActImportForm, the grid page: the import grid's painting and editors, the category and
// account pick lists, the same-text assignment, MoveAmountToKind and the check column.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWheelEvent>

#include <algorithm>

#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/RegisterRows.h"
#include "exchange/ActImport.h"
#include "exchange/CheckColumn.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/ImportGridRules.h"
#include "platform/Gdi.h"
#include "platform/MessageDlg.h"
#include "platform/PaintBox.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

// Falls back to 7 pixels while CharWidth10 is not yet positive, so the column widths computed from
// it cannot collapse to their margin.
int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }

// Widths are counted in digits and run parallel to the heading arrays below; SetupImportGrid turns
// them into pixels. With a digit of 7 pixels, the first actual column gets 10 * 7 + 6 = 76.
const int kActualWidths[9] = {10, 14, 18, 14, 18, 12, 12, 24, 16};
const int kBudgetWidths[6] = {7, 20, 30, 13, 13, 30};
const char* const kActualHeads[9] = {"日 付", "外部ﾌｧｲﾙの内容", "ﾉｶﾙのｶﾃｺﾞﾘｰ", "外部ﾌｧｲﾙの内容", "ﾉｶﾙのｱｶｳﾝﾄ",
                                     "入金額", "出金額", "メ　モ", "グループ"};
const char* const kBudgetHeads[6] = {"年 月", "外部ﾌｧｲﾙの内容", "ﾉｶﾙのｶﾃｺﾞﾘｰ", "予算の収入額", "予算の支出額", "メ　モ"};

// An N in second place marks a pick list line that starts a dialog instead of naming an entry. The
// transfer line MH900000 does not match, so it has to be tested separately.
bool IsCommand(const QString& code) { return code.size() >= 2 && code[1] == u'N'; }

}  // namespace

// The expense column is the next one to the right in both modes (5 and 6, or 3 and 4), which is
// why callers simply use IncomeCol() + 1.
int TActImportForm::IncomeCol() const { return ActMode == amActual ? 5 : 3; }

// Amounts are kept as text in the grid cells and parsed on each call, so a change to a cell takes
// effect at once.
Currency TActImportForm::RowAmount(int Col, int Row) {
  return Currency::FromDouble(ParseFloat(ImportGrid()->Cells(Col, Row)));
}

// The income amount, or the negated expense amount when the income is zero.
Currency TActImportForm::SignedAmount(int Row) {
  // With income 0 and expense 1200 the result is -1200. If both cells hold an amount, the income
  // wins and the expense is ignored.
  const Currency income = RowAmount(IncomeCol(), Row);
  return income.IsZero() ? -RowAmount(IncomeCol() + 1, Row) : income;
}

// One entry per grid column, so the lengths must stay equal to the column counts 9 and 6 set in
// SetupImportGrid. The code columns alone, category and account, can be edited.
std::vector<TEditType> TActImportForm::EditTypesOf() const {
  if (ActMode == amBudget) return {etNone, etNone, etStr, etNone, etNone, etNone};
  return {etNone, etNone, etStr, etNone, etStr, etNone, etNone, etNone, etNone};
}

void TActImportForm::SetupImportGrid() {
  TFileGrid* g = ImportGrid();
  const bool actual = ActMode == amActual;
  const int cols = actual ? 9 : 6;
  if (g->ColCount() != cols) g->SetColCount(cols);
  // Row 0 becomes the fixed heading row just below, so at least one data row has to exist beside
  // it, even before any line is converted.
  if (g->RowCount() < 2) g->SetRowCount(2);
  g->SetFixedRows(1);
  g->SetFixedColor(nk::kImportHeadColor);
  g->SetOptions(g->Options() | goColSizing);
  for (int c = 0; c < cols; ++c) {
    g->SetColWidths(c, (actual ? kActualWidths[c] : kBudgetWidths[c]) * DigitWidth() + 6);
    g->SetCells(c, 0, QString::fromUtf8(actual ? kActualHeads[c] : kBudgetHeads[c]));
  }
  ImportFrame->GridName = actual ? QStringLiteral("ActImport") : QStringLiteral("BudImport");
  ImportFrame->FFixedFontColor = clWhite;
  ImportFrame->FFixedRowIs3D = false;
  ImportFrame->Addable = false;
  ImportFrame->KeyCol = 0;
  ImportFrame->FrameInit(EditTypesOf(), actual ? std::vector<int>{2, 2, 4, 4, 2, 2, 2, 2, 2} : std::vector<int>(6, 2),
                         QStringList());
  // Decides whether a cell opens an editor. The heading row, columns outside the type list and
  // excluded rows get none. CheckList is indexed by grid row, and a row beyond its end counts as
  // not excluded.
  ImportFrame->OnGetEditType = [this](QObject*, int c, int r, const std::vector<TEditType>& types) {
    if (r < 1 || c < 0 || c >= static_cast<int>(types.size())) return etNone;
    if (r < static_cast<int>(CheckList.size()) && CheckList[r] == 1) return etNone;
    return types[c];
  };
  ImportFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { ImportShowGridCell(c, r, rect); };
  ImportFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) {
    ImportShowGridEdit(c, r, rect);
  };
  ImportFrame->OnShowSubForms = [this](QObject*, int c, int r) { ImportShowSubForms(c, r); };
  ImportFrame->OnGetGridEditText = [this](QObject*, int c, int r) { return ImportGetGridEditText(c, r); };
  // The check column is a separate paint box drawn to match the grid's rows, so it must be
  // repainted whenever the grid scrolls.
  ImportFrame->OnGridTLChanged = [this](QObject*) { CheckPaintBox->update(); };
  g->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& handled) {
    TFileGrid* grid = ImportGrid();
    // Scrolling stops once the last row is in view: with 20 rows and 8 visible, TopRow goes no
    // further than 12, which shows rows 12 to 19.
    if (grid->TopRow() + grid->VisibleRowCount() < grid->RowCount()) grid->SetTopRow(grid->TopRow() + 1);
    CheckPaintBox->update();
    handled = true;
  };
  g->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& handled) {
    TFileGrid* grid = ImportGrid();
    // Row 0 is the fixed heading, so 1 is the smallest top row.
    if (grid->TopRow() > 1) grid->SetTopRow(grid->TopRow() - 1);
    CheckPaintBox->update();
    handled = true;
  };
  CheckPaintBox->OnPaint = [this](QObject*) { CheckPaintBoxPaint(); };
  CheckPaintBox->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) { CheckPaintBoxMouseDown(x, y); };
  CheckPaintBox->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) {
    CheckPaintBoxMouseUp(static_cast<int>(b), x, y);
  };
}

// ---- cells ----

QString TActImportForm::CodeName(int ACol, int ARow, const QString& Code) {
  // Turns a stored code into the text to show. Budget rows need just the code; an actual category
  // also passes the row's signed amount, so the direction of the money reaches the lookup.
  if (ActMode == amBudget) return GetCatName(Code, QStringLiteral("/"));
  if (ACol == 4) return GetAccName(Code, 0);
  QString text;
  GetActCatName(Code, QStringLiteral("0000000"), QString(), text, ttNone, SignedAmount(ARow));
  return text;
}

void TActImportForm::ImportShowGridCell(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = ImportGrid();
  TCanvas* canvas = g->Canvas();
  // Same rule as in OnGetEditType: a row without a CheckList entry is treated as included.
  const bool excluded = ARow < static_cast<int>(CheckList.size()) && CheckList[ARow] == 1;
  const bool actual = ActMode == amActual;
  const bool editable = ACol == 2 || (actual && ACol == 4);
  TColor colour = editable ? clWhite : nk::kImportGreyColor;
  // In actual mode the whole excluded row changes colour, in budget mode the category cell alone.
  // The grey font applies to the full row in both modes.
  if (excluded && (actual || ACol == 2)) colour = nk::kImportExcludedColor;
  if (canvas) canvas->Font.Color = excluded ? clGray : clBlack;
  const QString cell = g->Cells(ACol, ARow);
  QString text = cell;
  int format = 0;
  if (ACol == 0) {
    format = 1;
  } else if (editable) {
    // The cell holds the code, and the name is looked up at painting time. Code that reads the
    // grid must therefore expect codes here, not names.
    text = CodeName(ACol, ARow, cell);
  } else if (actual && (ACol == 5 || ACol == 6)) {
    // The decimals follow the currency type of the account in column 4, so choosing another
    // account can change how the row's amounts are shown.
    const uint8_t dec = static_cast<uint8_t>(GetMTypeDecimals(GetAccMType(g->Cells(4, ARow))));
    text = FormatValue(dec, dec, QStringLiteral("n"), ParseFloat(cell), QString());
    format = 2;
  } else if (!actual && (ACol == 3 || ACol == 4)) {
    const uint8_t dec = static_cast<uint8_t>(BaseMTypeDecimals);
    const QString code = g->Cells(2, ARow);
    // A category code starting with 6 uses the zero-showing format in the income column, one
    // starting with 7 in the expense column. For a 6 code, column 3 goes through FormatValueZero
    // and column 4 through FormatValue.
    const bool showZero = !code.isEmpty() && code[0] == (ACol == 3 ? u'6' : u'7');
    text = showZero ? FormatValueZero(QString(), dec, 4, ParseFloat(cell), QStringLiteral("n"), QString())
                    : FormatValue(dec, 4, QStringLiteral("n"), ParseFloat(cell), QString());
    format = 2;
  }
  ImportFrame->F_ShowGridCell(ARow, text, Rect, format, colour);
  // Resets the shared canvas font, so the grey of an excluded row does not carry over into later
  // painting.
  if (canvas) canvas->Font.Color = clBlack;
}

void TActImportForm::ImportShowGridEdit(int ACol, int ARow, const TRect& Rect) {
  // CurKeyNo carries the code while the editor displays the name. It is loaded here, replaced by
  // the pick list handlers and handed back by ImportGetGridEditText.
  CurKeyNo = ImportGrid()->Cells(ACol, ARow);
  ImportFrame->F_ShowGridEdit(Rect, etStr, CodeName(ACol, ARow, CurKeyNo), 0, 0, QString(), 1, imClose);
  // Typed text could not be turned back into a code, so the field is read-only and changes come
  // from the pick list or the transfer dialog.
  ImportFrame->Edit->setReadOnly(true);
}

// ---- pick lists ----

void TActImportForm::ImportShowSubForms(int ACol, int ARow) {
  // Columns 2 and 4 share this handler. Column 4 is an account in actual mode alone; in budget
  // mode it is the expense amount and gets no list.
  const bool account = ActMode == amActual && ACol == 4;
  if (ACol != 2 && !account) return;
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  TStringListEs& list = account ? *AccList : *CatList;
  // The list is rebuilt only after its flag was set, so command lines without a dialog behind them
  // have to be removed again after each rebuild. The loop runs backwards because Delete shifts the
  // later indexes.
  if (account && AccListChanged) {
    MakeAccPickList(*AccList, 0, QString());
    if (!calls.ExecuteAccountAdd)
      for (int i = AccList->Count() - 1; i >= 0; --i)
        if (IsCommand(AccList->Key(i))) AccList->Delete(i);
    AccListChanged = false;
  }
  if (!account && CatListChanged) {
    MakeCatPickList(*CatList, ActMode == amActual ? 0 : 1, u'9');
    if (ActMode == amActual) {
      // The brand-trade command has no place in an import; the transfer command stays while its
      // dialog is there.
      const int trade = CatList->IndexOfKey(QStringLiteral("IH900000"));
      if (trade >= 0) CatList->Delete(trade);
      if (!calls.ExecuteMovingForImport) {
        const int move = CatList->IndexOfKey(QStringLiteral("MH900000"));
        if (move >= 0) CatList->Delete(move);
      }
    }
    if (!calls.ExecuteCategoryAdd)
      for (int i = CatList->Count() - 1; i >= 0; --i)
        if (IsCommand(CatList->Key(i))) CatList->Delete(i);
    CatListChanged = false;
  }
  // Opens the section matching the side that holds the amount, 6 for income and 7 for expense.
  // Income is tested first, and a row with two zero amounts opens neither.
  if (!account) {
    const Currency income = RowAmount(IncomeCol(), ARow);
    const Currency expense = RowAmount(IncomeCol() + 1, ARow);
    if (!income.IsZero()) OpenCatSection(*CatList, u'6');
    else if (!expense.IsZero()) OpenCatSection(*CatList, u'7');
  }
  // Kept in a member because the pick list receives a pointer to it and may still be using the
  // lines after this method has returned.
  PopupLines = list.Lines();
  ExecuteLPopList(ImportFrame->Edit, &PopupLines, list.IndexOfKey(CurKeyNo),
                  [this](QObject*, int i) { LPopupSelected(i); }, nullptr,
                  ActMode == amActual || account ? u'9' : u'1');
}

void TActImportForm::EnterToNext() {
  ImportFrame->Edit->setFocus();
  ImportFrame->GridNextCell(Qt::Key_Return, true);
}

// Index is a position in AccList or CatList, chosen by the editor's column just as in
// ImportShowSubForms. The list must therefore not be rebuilt between opening the pick list and
// this call.
void TActImportForm::LPopupSelected(int Index) {
  TEditEs* edit = ImportFrame->Edit;
  const int col = ImportFrame->EditCol();
  const int row = ImportFrame->EditRow();
  if (row < 1) return;
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  const bool account = ActMode == amActual && col == 4;
  TStringListEs& list = account ? *AccList : *CatList;
  if (Index < 0 || Index >= list.Count()) return;
  const QString code = list.Key(Index);
  if (account) {
    if (IsCommand(code)) {
      QString newRow;
      if (!calls.ExecuteAccountAdd || calls.ExecuteAccountAdd(QStringLiteral("ActImport"), newRow) != mrOk) {
        edit->setFocus();
        return;
      }
      // The new row has two leading characters before its eight-character code: from ".26A000000",
      // mid(2, 8) takes "6A000000".
      CurKeyNo = newRow.mid(2, 8);
      // Forces a rebuild the next time the list opens, so that the account just added appears in
      // it.
      AccListChanged = true;
      ViewReshowNeeded = true;
    } else {
      CurKeyNo = code;
    }
    // CurKeyNo has to be final before the editor is left, since ImportGetGridEditText returns it
    // as the cell's value and AssignSameText copies it to other rows.
    edit->SetAsString(GetAccName(CurKeyNo, 0));
    ImportFrame->EditExit();
    EnterToNext();
    return;
  }
  // Tested before IsCommand, so every code starting with M goes to the transfer dialog and none
  // reaches the category dialog.
  if (code.startsWith(u'M')) {
    TransferChosen();
    return;
  }
  if (IsCommand(code)) {
    // The section digit of the chosen command selects where the new category belongs: 6N900000
    // gives section 6, the position of that command line in CategoryList (-1 without a list) and
    // the template ".26A000000".
    const QString section = code.left(1);
    const int at = CategoryList ? CategoryList->IndexOfKey(section + QStringLiteral("N900000")) : -1;
    QString newRow = QStringLiteral(".2") + section + QStringLiteral("A000000");
    if (!calls.ExecuteCategoryAdd || calls.ExecuteCategoryAdd(QStringLiteral("ActImport"), at, newRow) != mrOk) {
      edit->setFocus();
      return;
    }
    CurKeyNo = newRow.mid(2, 8);
    CatListChanged = true;
    ViewReshowNeeded = true;
  } else {
    CurKeyNo = code;
  }
  edit->SetAsString(GetCatName(CurKeyNo, QStringLiteral("/")));
  ImportFrame->EditExit();
  MoveAmountToKind(row, CurKeyNo, Currency());
  EnterToNext();
}

// The transfer dialog for the current row: its answer gives the account column, the other
// account in the category column and the row's amount.
void TActImportForm::TransferChosen() {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  TEditEs* edit = ImportFrame->Edit;
  const int row = ImportFrame->EditRow();
  // Checked here as well because Ctrl+A gets here without the pick list, where the transfer line
  // is removed if there is no dialog.
  if (!calls.ExecuteMovingForImport || row < 1) {
    edit->setFocus();
    return;
  }
  TFileGrid* g = ImportGrid();
  QString accNo2, catNo2;
  Currency amount, amount2;
  const int result = calls.ExecuteMovingForImport(QStringLiteral("ActImport"), nk::TextToDate(g->Cells(0, row)),
                                                  g->Cells(4, row), CurKeyNo, RowAmount(5, row), RowAmount(6, row),
                                                  accNo2, catNo2, amount, amount2);
  if (result != mrOk) {
    edit->setFocus();
    return;
  }
  CurKeyNo = catNo2;
  QString text;
  // Uses the amount from the dialog rather than SignedAmount, as the row's cells still hold the
  // old values at this point.
  GetActCatName(catNo2, QStringLiteral("0000000"), QString(), text, ttNone, amount);
  edit->SetAsString(text);
  ImportFrame->EditExit();
  g->SetCells(4, row, accNo2);
  MoveAmountToKind(row, catNo2, amount);
  ViewReshowNeeded = true;
  edit->setFocus();
  // Two steps where EnterToNext takes one, because the dialog has already filled the account, the
  // next editable column.
  ImportFrame->GridNextCell(Qt::Key_Return, true);
  ImportFrame->GridNextCell(Qt::Key_Return, true);
  CheckPaintBox->update();
}

// Moves the row's amount to the side the code stands for: an income category (or a transfer
// into the account) takes it as income, an expense category (or a transfer out) as expense.
void TActImportForm::MoveAmountToKind(int Row, const QString& Code, Currency Value) {
  nk::MoveAmountToKind(*ImportGrid(), Row, IncomeCol(), Code, Value);
}

QString TActImportForm::ImportGetGridEditText(int ACol, int ARow) {
  // Runs before the code is returned, and only when the frame reports SameKeyNameChange, so the
  // other rows receive the same CurKeyNo as this one.
  if (ImportFrame->SameKeyNameChange) AssignSameText(ACol, ARow);
  return CurKeyNo;
}

// A choice made for one row goes to every row with the same file text (and the same direction
// for categories) that has no code yet; a row with another code stops the walk and asks.
void TActImportForm::AssignSameText(int ACol, int ARow) {
  TFileGrid* g = ImportGrid();
  const bool account = ActMode == amActual && ACol == 4;
  const QString question = QStringLiteral("他のデータの \"") + g->Cells(account ? 3 : 1, ARow) + QStringLiteral("\" ") +
                           (account ? QStringLiteral("に同じアカウントを設定しますか？")
                                    : QStringLiteral("に同じカテゴリーを設定しますか？"));
  // Columns 3 and 1 hold the file's text to compare, columns 4 and 2 the code to fill. The walk
  // picks the rows, and the callback writes each of them.
  nk::AssignSameText(*g, ARow, account ? 3 : 1, account ? 4 : 2, IncomeCol(), !account, CurKeyNo, question, [&](int r) {
    g->SetCells(account ? 4 : 2, r, CurKeyNo);
    // Each row passes its own income amount, not that of the row the choice was made for. In
    // budget mode the value passed is zero.
    if (!account) MoveAmountToKind(r, CurKeyNo, ActMode == amActual ? RowAmount(IncomeCol(), r) : Currency());
  });
  g->update();
  CheckPaintBox->update();
}

// ---- the check column ----

void TActImportForm::CheckPaintBoxPaint() {
  // Exclusion is tested first, so an excluded row keeps that mark even when its column 4 is
  // filled.
  nk::PaintCheckColumn(CheckPaintBox, ImportGrid(), this, nk::kImportHeadColor, [this](int row) {
    if (row < static_cast<int>(CheckList.size()) && CheckList[row] == 1) return nk::CheckRowMark::Excluded;
    return ImportGrid()->Cells(4, row).isEmpty() ? nk::CheckRowMark::None : nk::CheckRowMark::Ready;
  });
}

// Pressing only selects the row; the mark is flipped on release, which compares its row with the
// selected one.
void TActImportForm::CheckPaintBoxMouseDown(int, int Y) {
  TFileGrid* g = ImportGrid();
  const int row = nk::CheckColumnRowAt(g, CheckPaintBox, this, Y);
  if (row >= 1 && row != g->Row()) g->SetRow(row);
}

void TActImportForm::CheckPaintBoxMouseUp(int Button, int X, int Y) {
  if (Button == static_cast<int>(mbRight)) return;
  TFileGrid* g = ImportGrid();
  const int row = nk::CheckColumnRowAt(g, CheckPaintBox, this, Y);
  // The release must fall inside the column and on the current row: pressing on row 3 and
  // releasing on row 5 changes nothing.
  if (row < 1 || row != g->Row() || X < 0 || X >= CheckPaintBox->width()) return;
  // An empty first cell means there is no converted line to exclude, and the size check keeps the
  // flip below within CheckList.
  if (g->Cells(0, row).isEmpty() || row >= static_cast<int>(CheckList.size())) return;
  if (ImportFrame->EditorShown()) {
    ImportFrame->EditExit();
    ImportFrame->FrameShow();
  }
  CheckList[row] = CheckList[row] == 1 ? 0 : 1;
  g->update();
  CheckPaintBox->update();
}

// Ctrl+A in the import grid's field: the transfer command for the row, as if chosen.
bool TActImportForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImportFrame->Edit && event->type() == QEvent::KeyPress && ActMode == amActual) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
      const int row = ImportFrame->EditRow();
      if (row >= 1) {
        // TransferChosen writes the category name into the shared editor, so the editor has to
        // stand in column 2 first.
        if (ImportFrame->EditCol() != 2) {
          ImportFrame->Grid->SetCol(2);
          ImportFrame->PlaceEditor();
        }
        // Reloaded because CurKeyNo may still hold the account code from column 4, and the dialog
        // takes it as the row's category.
        CurKeyNo = ImportGrid()->Cells(2, row);
        TransferChosen();
      }
      // The key is consumed even when no data row is being edited, so the field never performs its
      // own select-all in actual mode.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
