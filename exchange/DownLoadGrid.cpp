// TDownLoadForm, the review grid: its columns and painting, the category and account pick lists,
// the same-name assignment, the stored-line lookup and the check column.
#include <QCheckBox>
#include <QKeyEvent>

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
#include "data/SameLine.h"
#include "exchange/DownLoad.h"
#include "exchange/CheckColumn.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/ImportGridRules.h"
#include "platform/Gdi.h"
#include "platform/MessageDlg.h"
#include "store/FuncsScreen.h"
#include "platform/PaintBox.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

// The fallback of 7 keeps every column that is a multiple of this width from collapsing when
// CharWidth10 is not set.
int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }

constexpr TColor kHeadColor = RGBColor(51, 102, 153);
// Both colours mark excluded rows: grey when the statement line has an equal stored line, pink
// when it is left out for another reason.
constexpr TColor kStoredColor = RGBColor(240, 240, 240);
constexpr TColor kExcludedColor = RGBColor(255, 202, 202);

// A pick-list line whose code has N as its second character, such as "6N900000", stands for the
// add command and not for a real account or category. The transfer command "MH900000" does not
// match, so it has to be handled separately.
bool IsCommand(const QString& code) { return code.size() >= 2 && code[1] == u'N'; }

}  // namespace

Currency TDownLoadForm::RowAmount(int Col, int Row) { return Currency::FromDouble(ParseFloat(Grid()->Cells(Col, Row))); }

// Folds the two amount columns into one signed value: a withdrawal of 1200 with no deposit gives
// -1200, a deposit of 500 gives 500. When both columns are filled the deposit wins.
Currency TDownLoadForm::SignedAmount(int Row) {
  const Currency deposit = RowAmount(4, Row);
  return deposit.IsZero() ? -RowAmount(5, Row) : deposit;
}

// CheckList is indexed by grid row, so entry 0 belongs to the header. Rows beyond the list count
// as included, which lets the grid be painted while the list is still shorter than the grid.
bool TDownLoadForm::Excluded(int Row) const {
  return Row >= 0 && Row < static_cast<int>(CheckList.size()) && CheckList[Row] == 1;
}

void TDownLoadForm::SetupGrid() {
  TFileGrid* g = Grid();
  if (g->ColCount() != 9) g->SetColCount(9);
  // Two rows leave one data row under the fixed header, so the empty window has a row to show.
  if (g->RowCount() < 2) g->SetRowCount(2);
  g->SetFixedRows(1);
  g->SetFixedColor(kHeadColor);
  g->SetOptions(g->Options() | goColSizing);
  const int w = DigitWidth();
  // A width of 0 hides a column whose cells are still in use: the file's account name (3), the pay
  // date (8) and, for statements, the stored line's number (2). With a digit width of 7 the date
  // column is 72 wide here and 76 for statements.
  const int handheldWidths[9] = {10 * w + 2, 16 * w + 6, 20 * w, 0, 9 * w + 6, 9 * w + 6, 20 * w + 6, 18 * w + 6, 0};
  const int statementWidths[9] = {10 * w + 6, 25 * w + 10, 0, 0, 10 * w + 6, 10 * w + 6, 24 * w + 6, 22 * w + 6, 0};
  const QStringList handheldHeads{"日 付", "Palm版ﾐﾆﾉｶﾙのｶﾃｺﾞﾘｰ", "メ　モ", "Palm版ﾐﾆﾉｶﾙのｱｶｳﾝﾄ", "入金額", "出金額",
                                  "カテゴリー", "アカウント", ""};
  const QStringList statementHeads{"日 付", "摘　要", "", "", "入金額", "出金額", "カテゴリー", "アカウント", ""};
  for (int c = 0; c < 9; ++c) {
    g->SetColWidths(c, Handheld() ? handheldWidths[c] : statementWidths[c]);
    g->SetCells(c, 0, Handheld() ? handheldHeads[c] : statementHeads[c]);
  }
  DownLoadFrame->GridName = QStringLiteral("DownLoad");
  DownLoadFrame->FFixedFontColor = clWhite;
  DownLoadFrame->FFixedRowIs3D = false;
  DownLoadFrame->Addable = false;
  DownLoadFrame->KeyCol = 0;
  const std::vector<TEditType> types{etNone, etNone, etNone, etNone, etNone, etNone, etStr, etStr, etNone};
  DownLoadFrame->FrameInit(types, {6, 6, 6, 6, 6, 6, 7, 6, 6}, QStringList());
  // Turns the fixed column types into a decision per row: the header and excluded rows get no
  // editor, so a line must be included again before its category or account can be changed.
  DownLoadFrame->OnGetEditType = [this](QObject*, int c, int r, const std::vector<TEditType>& t) {
    if (r < 1 || c < 0 || c >= static_cast<int>(t.size()) || Excluded(r)) return etNone;
    return t[c];
  };
  DownLoadFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { ShowGridCell(c, r, rect); };
  DownLoadFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) { ShowGridEdit(c, r, rect); };
  DownLoadFrame->OnShowSubForms = [this](QObject*, int c, int r) { ShowSubForms(c, r); };
  DownLoadFrame->OnGetGridEditText = [this](QObject*, int c, int r) { return GetGridEditText(c, r); };
  // The check column is a separate paint box beside the grid, so it has to be repainted whenever
  // the grid scrolls or its marks would stand next to the wrong rows.
  DownLoadFrame->OnGridTLChanged = [this](QObject*) { CheckPaintBox->update(); };
  g->OnMouseWheelDown = [this](QObject*, TShiftState, int, int, bool& handled) {
    TFileGrid* grid = Grid();
    // Scrolling stops once the last row is in view: with 30 rows and 10 visible, the top row goes
    // no further than 20, which shows rows 20 to 29.
    if (DownLoadFrame->isEnabled() && grid->TopRow() + grid->VisibleRowCount() < grid->RowCount())
      grid->SetTopRow(grid->TopRow() + 1);
    CheckPaintBox->update();
    // Reported as handled even when nothing moved, so that no other wheel handling scrolls the
    // grid as well.
    handled = true;
  };
  g->OnMouseWheelUp = [this](QObject*, TShiftState, int, int, bool& handled) {
    TFileGrid* grid = Grid();
    // Row 0 is the fixed header, so 1 is the smallest top row.
    if (DownLoadFrame->isEnabled() && grid->TopRow() > 1) grid->SetTopRow(grid->TopRow() - 1);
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

QString TDownLoadForm::CodeName(int ACol, int ARow, const QString& Code) {
  if (ACol == 7) return GetAccName(Code, 0);
  QString text;
  GetActCatName(Code, QStringLiteral("0000000"), QString(), text, ttNone, SignedAmount(ARow));
  return text;
}

void TDownLoadForm::ShowGridCell(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = Grid();
  TCanvas* canvas = g->Canvas();
  const bool excluded = Excluded(ARow);
  // Only statements keep a stored line's number in column 2. For handheld files the column holds
  // the memo, which must not be taken for a match.
  const bool stored = excluded && !Handheld() && !g->Cells(2, ARow).isEmpty();
  const TColor colour = !excluded ? clWhite : stored ? kStoredColor : kExcludedColor;
  if (canvas) canvas->Font.Color = excluded ? clGray : clBlack;
  const QString cell = g->Cells(ACol, ARow);
  QString text = cell;
  int format = 0;
  if (ACol == 0) {
    format = 1;
  } else if (ACol == 2 && !Handheld()) {
    // The stored line's number is for internal use, so nothing of it is drawn.
    text.clear();
  } else if (ACol == 4 || ACol == 5) {
    const Currency v = RowAmount(ACol, ARow);
    // The decimals follow the account assigned to the row, so choosing another account can change
    // how the same amount is displayed. A zero amount is shown as an empty cell.
    const uint8_t dec = static_cast<uint8_t>(GetMTypeDecimals(GetAccMType(g->Cells(7, ARow))));
    text = v.IsZero() ? QString() : FormatValue(dec, dec, QStringLiteral("n"), v.ToExtended(), QString());
    format = 2;
  } else if (ACol == 6) {
    text = IsZeroText(cell) ? QString() : CodeName(6, ARow, cell);
  } else if (ACol == 7) {
    if (!IsZeroText(cell)) {
      text = GetAccName(cell, 0);
    } else {
      // The file's own name, greyed; for OFX/AnserWeb statements a number unless asked for.
      const QString name = g->Cells(3, ARow);
      // Counts from one: the first name in ANameList is shown as "(1)", while a name not found
      // gives -1 + 1 = 0.
      const int number = ANameList.indexOf(name) + 1;
      // A row without a statement line (the empty window's row) has no name to number: it shows
      // nothing, not "(0)".
      text = Source != 4 || AccCheckBox->isChecked() ? name : number > 0 ? u'(' + QString::number(number) + u')' : QString();
      if (canvas) canvas->Font.Color = nk::kDownLoadNameColor;
    }
  }
  DownLoadFrame->F_ShowGridCell(ARow, text, Rect, format, colour);
  // The canvas is shared by all cells, so the font colour is put back or the next drawing would
  // inherit the grey.
  if (canvas) canvas->Font.Color = clBlack;
}

void TDownLoadForm::ShowGridEdit(int ACol, int ARow, const TRect& Rect) {
  // From here on CurKeyNo carries the code of the cell being edited while the field shows only its
  // name. GetGridEditText hands the code back to the grid.
  CurKeyNo = Grid()->Cells(ACol, ARow);
  DownLoadFrame->F_ShowGridEdit(Rect, etStr, IsZeroText(CurKeyNo) ? QString() : CodeName(ACol, ARow, CurKeyNo), 0, 0,
                                QString(), 1, imClose);
  // Typed text could not be turned back into a code, so the value changes only through the pick
  // list or the transfer command.
  DownLoadFrame->Edit->setReadOnly(true);
}

// ---- pick lists ----

void TDownLoadForm::ShowSubForms(int ACol, int ARow) {
  if (ACol != 6 && ACol != 7) return;
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  const bool account = ACol == 7;
  // The lists are rebuilt only when their flag is set; LPopupSelected sets it again after an
  // account or category was added, so the new entry appears the next time the list opens.
  if (account && AccListChanged) {
    MakeAccPickList(*AccList, 0, QString());
    // Without a dialog to carry it out, an add command would lead nowhere, so its lines are
    // removed. The loop runs backwards because each deletion shifts the lines after it.
    if (!calls.ExecuteAccountAdd)
      for (int i = AccList->Count() - 1; i >= 0; --i)
        if (IsCommand(AccList->Key(i))) AccList->Delete(i);
    AccListChanged = false;
  }
  if (!account && CatListChanged) {
    MakeCatPickList(*CatList, 0, u'9');
    // The brand-trade command has no place here; the transfer command stays while its dialog is there.
    const int trade = CatList->IndexOfKey(QStringLiteral("IH900000"));
    if (trade >= 0) CatList->Delete(trade);
    if (!calls.ExecuteMovingForImport) {
      const int move = CatList->IndexOfKey(QStringLiteral("MH900000"));
      if (move >= 0) CatList->Delete(move);
    }
    if (!calls.ExecuteCategoryAdd)
      for (int i = CatList->Count() - 1; i >= 0; --i)
        if (IsCommand(CatList->Key(i))) CatList->Delete(i);
    CatListChanged = false;
  }
  TStringListEs& list = account ? *AccList : *CatList;
  if (!account) {
    // Opens the section that fits the row's side: 6 for a deposit, 7 for a withdrawal. With no
    // amount on either side, no section is opened here.
    if (!RowAmount(4, ARow).IsZero()) OpenCatSection(*CatList, u'6');
    else if (!RowAmount(5, ARow).IsZero()) OpenCatSection(*CatList, u'7');
  }
  // A member and not a local, because its address is given to the list and the choice comes back
  // through a callback. The index returned is a position in AccList or CatList, so those must keep
  // the same lines until then.
  PopupLines = list.Lines();
  ExecuteLPopList(DownLoadFrame->Edit, &PopupLines, list.IndexOfKey(CurKeyNo), [this](QObject*, int i) { LPopupSelected(i); },
                  nullptr, u'9');
}

void TDownLoadForm::EnterToNext() {
  DownLoadFrame->Edit->setFocus();
  DownLoadFrame->GridNextCell(Qt::Key_Return, true);
}

// Takes the choice in three steps: settle the code in CurKeyNo, close the editor, then let
// AfterChoice update what depends on the cell. A cancelled add dialog returns before any of this
// and leaves the editor open with its old code.
void TDownLoadForm::LPopupSelected(int Index) {
  TEditEs* edit = DownLoadFrame->Edit;
  const int col = DownLoadFrame->EditCol();
  const int row = DownLoadFrame->EditRow();
  if (row < 1) return;
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  const bool account = col == 7;
  TStringListEs& list = account ? *AccList : *CatList;
  if (Index < 0 || Index >= list.Count()) return;
  const QString code = list.Key(Index);
  if (account) {
    if (IsCommand(code)) {
      QString newRow;
      if (!calls.ExecuteAccountAdd || calls.ExecuteAccountAdd(QStringLiteral("DownLoad"), newRow) != mrOk) {
        edit->setFocus();
        return;
      }
      // A list row has two leading characters before its eight-character code: ".26A000000" gives
      // "6A000000".
      CurKeyNo = newRow.mid(2, 8);
      AccListChanged = true;
      ViewReshowNeeded = true;
    } else {
      CurKeyNo = code;
    }
    edit->SetAsString(GetAccName(CurKeyNo, 0));
    // The editor is closed before AfterChoice, whose look-up reads the codes from the grid's cells
    // and not from CurKeyNo.
    DownLoadFrame->EditExit();
    AfterChoice(row, CurKeyNo, false);
    EnterToNext();
    CheckPaintBox->update();
    return;
  }
  // Transfers go their own way, since their dialog can change the row's account and amount as well
  // as its category.
  if (code.startsWith(u'M')) {
    TransferChosen();
    return;
  }
  if (IsCommand(code)) {
    const QChar kind = code[0];  // the section of the chosen line, whatever side the row is on
    // The position of the section's own add line in CategoryList, or -1 when the list or the line
    // does not exist.
    const int at = CategoryList ? CategoryList->IndexOfKey(QString(kind) + QStringLiteral("N900000")) : -1;
    QString newRow = QStringLiteral(".2") + kind + QStringLiteral("A000000");
    if (!calls.ExecuteCategoryAdd || calls.ExecuteCategoryAdd(QStringLiteral("DownLoad"), at, newRow) != mrOk) {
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
  DownLoadFrame->EditExit();
  AfterChoice(row, CurKeyNo, true);
  EnterToNext();
  CheckPaintBox->update();
}

// The row's amount moves to the side of the chosen category and, for a statement row, its equal
// stored line is looked up again.
void TDownLoadForm::AfterChoice(int Row, const QString& Code, bool Category) {
  // Only a category decides on which side the amount stands; choosing an account leaves the
  // amounts alone.
  if (Category) nk::MoveAmountToKind(*Grid(), Row, 4, Code, Currency());
  LookUpStoredLines();
}

// After a row changed, every row's stored line is looked up again: the changed row may now match
// exactly a line another row took under another category. A row that gains a line starts
// excluded; one that loses it is new again, unless the user left it out by hand or it lies before
// its account's start.
void TDownLoadForm::LookUpStoredLines() {
  // In a handheld file column 2 is the memo, which the look-up would overwrite.
  if (Handheld() || DataForm == nullptr) return;
  TFileGrid* g = Grid();
  const std::vector<QString> lines = StoredLinesOfRows();
  for (int r = 1; r < g->RowCount(); ++r) {
    const QString& line = lines[static_cast<size_t>(r)];
    // A row whose stored line stays the same is skipped, so a mark the user set on it survives
    // changes made to other rows.
    if (line == g->Cells(2, r)) continue;
    g->SetCells(2, r, line);
    const bool byHand = r < static_cast<int>(ExcludedByHand.size()) && ExcludedByHand[r];
    if (r < static_cast<int>(CheckList.size()))
      CheckList[r] = nk::MarkAfterStoredLineChange(CheckList[r], byHand, !line.isEmpty(), BeforeAccountStart(r));
    g->InvalidateRow(r);
  }
}

std::vector<QString> TDownLoadForm::StoredLinesOfRows() {
  TFileGrid* g = Grid();
  // All data rows are matched in one call, because which stored line a row gets can depend on the
  // others. The result is indexed by grid row.
  return nk::MatchStoredLines(*DataForm, 1, g->RowCount() - 1, [&](int r) {
    return nk::SameLineRow{g->Cells(0, r), g->Cells(7, r), SameLineCategory(r), SignedAmount(r), g->Cells(8, r)};
  });
}

bool TDownLoadForm::BeforeAccountStart(int Row) {
  const QString acc = Grid()->Cells(7, Row);
  if (acc.isEmpty() || AccountList == nullptr) return false;
  const QString start = GetTabField(nk::RowOfCode(*AccountList, acc), 6);
  // Comparing texts gives date order because the dates are zero-padded, year first: "2024/03/31"
  // sorts before "2024/04/01". This needs the account's start date in the same form. A line dated
  // on the start day itself is not before it.
  return !start.isEmpty() && Grid()->Cells(0, Row) < start;
}

QString TDownLoadForm::SameLineCategory(int Row) {
  const QString cat = Grid()->Cells(6, Row);
  if (!IsZeroText(cat) || CategoryList == nullptr) return cat;
  // A row without a deposit is searched for as an expense, even when its withdrawal is zero too.
  const bool income = !RowAmount(4, Row).IsZero();
  const QString name = income ? QStringLiteral("Web入金") : QStringLiteral("Web出金");
  const QChar section = income ? u'6' : u'7';
  // The code begins at the third character of a list row and its first character is the section,
  // hence the minimum length of 10. The first row with the right section and name is taken.
  for (const QString& row : CategoryList->Lines())
    if (row.size() >= 10 && row[2] == section && GetTabField(row, 2) == name) return row.mid(2, 8);
  return QString();
}

// Lets the transfer dialog work on the row and takes over its account, category and amount.
// Reached from the pick list and from Ctrl+A; any result but mrOk leaves the row as it was and
// returns to the field.
void TDownLoadForm::TransferChosen() {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  TEditEs* edit = DownLoadFrame->Edit;
  const int row = DownLoadFrame->EditRow();
  if (!calls.ExecuteMovingForImport || row < 1) {
    edit->setFocus();
    return;
  }
  TFileGrid* g = Grid();
  QString accNo2, catNo2;
  Currency amount, amount2;
  const int result = calls.ExecuteMovingForImport(QStringLiteral("DownLoad"), nk::TextToDate(g->Cells(0, row)),
                                                  g->Cells(7, row), CurKeyNo, RowAmount(4, row), RowAmount(5, row),
                                                  accNo2, catNo2, amount, amount2);
  if (result != mrOk) {
    edit->setFocus();
    return;
  }
  // Must be set before EditExit, since GetGridEditText returns CurKeyNo as the cell's new content.
  CurKeyNo = catNo2;
  QString text;
  GetActCatName(catNo2, QStringLiteral("0000000"), QString(), text, ttNone, amount);
  edit->SetAsString(text);
  DownLoadFrame->EditExit();
  // Account and amount are both in place before the look-up, which compares them with the stored
  // lines.
  g->SetCells(7, row, accNo2);
  nk::MoveAmountToKind(*g, row, 4, catNo2, amount);
  LookUpStoredLines();
  ViewReshowNeeded = true;
  EnterToNext();
  CheckPaintBox->update();
}

QString TDownLoadForm::GetGridEditText(int ACol, int ARow) {
  if (ACol != 6 && ACol != 7) {
    CheckPaintBox->update();
    return Grid()->Cells(ACol, ARow);
  }
  // The code can also be given to other rows with the same text in the file: the account name
  // (column 3) for an account, the description (column 1) for a category.
  if (DownLoadFrame->SameKeyNameChange) {
    TFileGrid* g = Grid();
    const bool account = ACol == 7;
    const QString question = QStringLiteral("他のデータの \"") + g->Cells(account ? 3 : 1, ARow) + QStringLiteral("\" ") +
                             (account ? QStringLiteral("に同じアカウントを設定しますか？")
                                      : QStringLiteral("に同じカテゴリーを設定しますか？"));
    // The row itself takes the code first, so that its stored line is seen by the others.
    g->SetCells(ACol, ARow, CurKeyNo);
    // Stays false when only the edited row changed; that row's look-up is made by the caller's
    // steps after EditExit.
    bool others = false;
    nk::AssignSameText(*g, ARow, account ? 3 : 1, ACol, 4, !account, CurKeyNo, question, [&](int r) {
      g->SetCells(ACol, r, CurKeyNo);
      if (!account) nk::MoveAmountToKind(*g, r, 4, CurKeyNo, Currency());
      others = true;
    });
    // Once for all the rows changed (each look-up goes over every row).
    if (others) LookUpStoredLines();
    g->update();
  }
  CheckPaintBox->update();
  // The grid stores the code, not the name the field displays.
  return CurKeyNo;
}

// ---- the check column ----

void TDownLoadForm::CheckPaintBoxPaint() {
  nk::PaintCheckColumn(CheckPaintBox, Grid(), this, kHeadColor, [this](int row) {
    TFileGrid* g = Grid();
    // Exclusion is tested first, so an excluded row never shows as ready, even with an account
    // assigned. An included row without an account gets no mark.
    if (Excluded(row)) return !Handheld() && !g->Cells(2, row).isEmpty() ? nk::CheckRowMark::Stored : nk::CheckRowMark::Excluded;
    return IsZeroText(g->Cells(7, row)) ? nk::CheckRowMark::None : nk::CheckRowMark::Ready;
  });
}

// Pressing only selects the row; the mark changes on release, in CheckPaintBoxMouseUp.
void TDownLoadForm::CheckPaintBoxMouseDown(int, int Y) {
  TFileGrid* g = Grid();
  const int row = nk::CheckColumnRowAt(g, CheckPaintBox, this, Y);
  if (row >= 1 && row != g->Row()) g->SetRow(row);
}

void TDownLoadForm::CheckPaintBoxMouseUp(int Button, int X, int Y) {
  // An open editor is closed first, so that its pending choice is settled before the mark changes.
  // This happens for the right button too, which then does nothing more.
  if (DownLoadFrame->EditorShown()) {
    DownLoadFrame->EditExit();
    DownLoadFrame->FrameShow();
  }
  CheckPaintBox->update();
  if (Button == static_cast<int>(mbRight)) return;
  TFileGrid* g = Grid();
  const int row = nk::CheckColumnRowAt(g, CheckPaintBox, this, Y);
  // The release must fall on the selected row and inside the column: pressing on row 3 and
  // releasing on row 5 changes nothing.
  if (row < 1 || row != g->Row() || X < 0 || X >= CheckPaintBox->width()) return;
  // A row without a date is the empty window's placeholder and cannot be marked.
  if (g->Cells(0, row).isEmpty() || row >= static_cast<int>(CheckList.size())) return;
  CheckList[row] = CheckList[row] == 1 ? 0 : 1;
  // Remembers an exclusion made by the user, so that LookUpStoredLines does not bring the row back
  // when its stored line goes away. Including the row again clears the flag.
  if (row < static_cast<int>(ExcludedByHand.size())) ExcludedByHand[row] = CheckList[row] == 1;
  g->update();
}

// Ctrl+A in the grid's field of the category column: the transfer command, as if chosen.
bool TDownLoadForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DownLoadFrame->Edit && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier && DownLoadFrame->EditCol() == 6) {
      if (DownLoadFrame->EditRow() >= 1) {
        // TransferChosen passes CurKeyNo to the dialog, so it is first set to the category the row
        // has now.
        CurKeyNo = Grid()->Cells(6, DownLoadFrame->EditRow());
        TransferChosen();
      }
      // The key is consumed even when no transfer was started, so the field's own Ctrl+A handling
      // does not run.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
