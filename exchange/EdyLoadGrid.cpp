// TEdyLoadForm, the grids: set-up, painting, the editors and pick lists of the account grid and
// the Edy grid, the stored-line search of an Edy row, and the check column beside both grids.
#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "controls/TStringListEs.h"
#include "data/AmountRange.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueCodes.h"
#include "data/CatalogueNames.h"
#include "data/CataloguePickLists.h"
#include "data/LineRecords.h"
#include "data/Notes.h"
#include "data/RegisterRows.h"
#include "data/SameLine.h"
#include "exchange/ActImportRows.h"
#include "exchange/CheckColumn.h"
#include "exchange/EdyLoad.h"
#include "exchange/ExchangeCalls.h"
#include "exchange/ExchangeMarks.h"
#include "exchange/FrameWheel.h"
#include "platform/Gdi.h"
#include "platform/MessageDlg.h"
#include "platform/PaintBox.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

// Falls back to 7 pixels while CharWidth10 is not positive, so that the visible columns keep a
// width. With 7, column 1 comes to 10 * 7 + 6 = 76 pixels and column 2 to 33 * 7 + 10 = 241.
int DigitWidth() { return CharWidth10 > 0 ? CharWidth10 : 7; }

// Widths of columns 0..6 in digits and extra pixels, alike in both grids.
const int kWidthDigits[7] = {0, 10, 33, 10, 10, 10, 28};
const int kWidthExtra[7] = {0, 6, 10, 6, 6, 6, 6};
const char* const kActHeads[7] = {"", "日 付", "カテゴリー", "入金額", "出金額", "残 高", "メ　モ"};
constexpr TColor kHeadColor = RGBColor(51, 102, 153);
constexpr TColor kGreyColor = RGBColor(240, 240, 240);
constexpr TColor kExcludedColor = RGBColor(255, 202, 202);

// Matches codes with N as their second character, such as "6N900000". "MH900000" does not match,
// which is why the pick handlers test for a leading M separately and before this.
bool IsCommand(const QString& code) { return code.size() >= 2 && code[1] == u'N'; }

Currency Amount(TFileGrid* g, int col, int row) { return nk::ImportAmount(g->Cells(col, row)); }

// A running balance as its cell holds it: one stopped at the range's end reads as that end (the
// import's amount reader takes a figure that large for none, which showed as 0).
Currency BalanceOf(TFileGrid* g, int row) { return Currency::FromDouble(ParseFloat(g->Cells(5, row))); }

// The deposit, or the negated withdrawal when there is no deposit.
Currency SignedOf(TFileGrid* g, int row) {
  // A deposit cell of 500 gives 500; a zero deposit beside a withdrawal of 300 gives -300. Should
  // both cells hold an amount, the deposit wins.
  const Currency in = Amount(g, 3, row);
  return in.IsZero() ? -Amount(g, 4, row) : in;
}

// Widths and the user's column sizing (a grid without a title row has no edges to drag).
void SetWidths(TFileGrid* g) {
  g->SetOptions(g->Options() | goColSizing);
  // Column 0 and the columns from 7 on get width 0: they carry the key, group, counter amount and
  // type without being seen. The test c < 7 also keeps the index inside the two width tables,
  // since the account grid has ten columns.
  for (int c = 0; c < g->ColCount(); ++c)
    g->SetColWidths(c, c < 7 && kWidthDigits[c] > 0 ? kWidthDigits[c] * DigitWidth() + kWidthExtra[c] : 0);
}

}  // namespace

Currency TEdyLoadForm::ActSignedAmount(int Row) { return SignedOf(ActGrid(), Row); }

// Without a chosen account the base currency sets the decimals, so both grids can be painted
// before an account is known.
uint8_t TEdyLoadForm::AccountDecimals() const {
  return static_cast<uint8_t>(GetMTypeDecimals(EdyAccNo.isEmpty() ? BaseMTypeKey : GetAccMType(EdyAccNo)));
}

// ---- set-up ----

void TEdyLoadForm::SetupActGrid() {
  TFileGrid* g = ActGrid();
  g->SetColCount(10);
  // The title row and the carry row exist from the start; rows from 2 on hold lines, and the
  // handlers below rely on that.
  g->SetRowCount(2);
  g->SetFixedRows(1);
  g->SetFixedColor(kHeadColor);
  SetWidths(g);
  for (int c = 0; c < 7; ++c) g->SetCells(c, 0, QString::fromUtf8(kActHeads[c]));
  ActFrame->GridName = QStringLiteral("Actual");
  ActFrame->FFixedFontColor = clWhite;
  ActFrame->FFixedRowIs3D = false;
  ActFrame->Addable = false;
  ActFrame->KeyCol = 1;
  ActFrame->FrameInit({etNone, etDate, etStr, etNum, etNum, etNone, etStr, etNone, etNone, etNone},
                      {1, 2, 3, 4, 6, 6, 1, 1, 1, 1}, QStringList());
  // Decides cell by cell whether an editor may open. The title and carry rows get none. A deposit
  // can be typed only under a category starting with 6 and a withdrawal only under one starting
  // with 7, so a transfer line or a line without a category has both amounts locked; a transfer's
  // amounts come from the transfer dialog in ActTransferChosen.
  ActFrame->OnGetEditType = [this](QObject*, int c, int r, const std::vector<TEditType>& types) {
    if (r < 2 || c < 0 || c >= static_cast<int>(types.size())) return etNone;
    const QString code = ActGrid()->Cells(2, r);
    if (c == 3 && !code.startsWith(u'6')) return etNone;
    if (c == 4 && !code.startsWith(u'7')) return etNone;
    return types[c];
  };
  ActFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { ActShowGridCell(c, r, rect); };
  ActFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) { ActShowGridEdit(c, r, rect); };
  ActFrame->OnShowSubForms = [this](QObject*, int c, int r) { ActShowSubForms(c, r); };
  ActFrame->OnGetGridEditText = [this](QObject*, int c, int r) { return ActGetGridEditText(c, r); };
  ActFrame->OnCheckGridCell = [this](QObject*, int c, int r, QString& message) {
    // An amount beyond the range keeps the editor on its cell until it is mended.
    if ((c == 3 || c == 4) && !nk::AmountFits(ActFrame->Edit->AsFloat())) {
      message = nk::AmountBeyondRangeMessage();
      return true;
    }
    // A new amount shifts the running balance of its line and so the account's final balance,
    // which the displayed difference depends on; other columns leave both as they are.
    if (c == 3 || c == 4) {
      RecalcBalances(r);
      ShowBalanceDifference();
    }
    return false;
  };
  // The two grids scroll sideways together. The comparison ends the exchange: once both left
  // columns agree, the Edy grid's matching handler has nothing left to set.
  ActFrame->OnGridTLChanged = [this](QObject*) {
    if (EdyGrid()->LeftCol() != ActGrid()->LeftCol()) EdyGrid()->SetLeftCol(ActGrid()->LeftCol());
  };
  // After a column was resized in the account grid the Edy grid takes the same width.
  const auto frameMouseUp = g->OnMouseUp;
  // Wraps the handler already installed on the grid. That one has to run first, since replacing it
  // outright would lose the frame's own mouse handling.
  g->OnMouseUp = [this, frameMouseUp](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    if (frameMouseUp) frameMouseUp(s, b, sh, x, y);
    // One drag changes one column, so the loop copies the first width that differs and stops.
    // Column 0 is skipped because it is hidden in both grids.
    for (int c = 1; c <= 6; ++c) {
      if (ActGrid()->ColWidths(c) == EdyGrid()->ColWidths(c)) continue;
      EdyGrid()->SetColWidths(c, ActGrid()->ColWidths(c));
      break;
    }
    // Wider columns may bring the Edy grid's sideways scroll bar, which needs its own height.
    if (EdyFrame->isVisibleTo(this)) PlaceEdyGrid();
    ActGrid()->InvalidateGrid();
    EdyGrid()->InvalidateGrid();
    CheckPaintBox->update();
  };
  // The check column belongs to the Edy rows, but its handlers are attached here, once, together
  // with the account grid's.
  CheckPaintBox->OnPaint = [this](QObject*) { CheckPaintBoxPaint(); };
  CheckPaintBox->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int x, int y) { CheckPaintBoxMouseDown(x, y); };
  CheckPaintBox->OnMouseUp = [this](QObject*, TMouseButton b, TShiftState, int x, int y) {
    CheckPaintBoxMouseUp(static_cast<int>(b), x, y);
  };
}

void TEdyLoadForm::SetupEdyGrid() {
  TFileGrid* g = EdyGrid();
  g->SetColCount(7);
  g->SetRowCount(1);
  // Without a title row, grid row 0 is already a history line. Row tests for this grid therefore
  // use row < 0, where the account grid uses row < 2.
  g->SetFixedRows(0);
  SetWidths(g);
  EdyFrame->GridName = QStringLiteral("Edy");
  EdyFrame->Addable = false;
  EdyFrame->KeyCol = 1;
  // The category is the one editable column; date, amounts, balance and text stay as the card's
  // history gave them, apart from an amount changing sides in EdyCategoryChosen.
  EdyFrame->FrameInit({etNone, etNone, etStr, etNone, etNone, etNone, etNone}, {3, 3, 3, 3, 3, 3, 3}, QStringList());
  // A row marked as not to be stored opens no editor. The user has to bring it back through the
  // check column before giving it a category.
  EdyFrame->OnGetEditType = [this](QObject*, int c, int r, const std::vector<TEditType>& types) {
    if (r < 0 || Excluded(r) || c < 0 || c >= static_cast<int>(types.size())) return etNone;
    return types[c];
  };
  EdyFrame->OnShowGridCell = [this](QObject*, int c, int r, const TRect& rect) { EdyShowGridCell(c, r, rect); };
  EdyFrame->OnShowGridEdit = [this](QObject*, int c, int r, const TRect& rect, TEditType) { EdyShowGridEdit(c, r, rect); };
  EdyFrame->OnShowSubForms = [this](QObject*, int c, int r) { EdyShowSubForms(c, r); };
  EdyFrame->OnGetGridEditText = [this](QObject*, int c, int r) { return EdyGetGridEditText(c, r); };
  // Besides the sideways match with the account grid, the check column is repainted on every such
  // change, because its marks are placed from the grid's top row and would otherwise stand beside
  // the wrong lines.
  EdyFrame->OnGridTLChanged = [this](QObject*) {
    if (ActGrid()->LeftCol() != EdyGrid()->LeftCol()) ActGrid()->SetLeftCol(EdyGrid()->LeftCol());
    CheckPaintBox->update();
  };
  EdyFrame->OnRowChanged = [this](QObject*, int, int) { CheckPaintBox->update(); };
}

// ---- painting ----

void TEdyLoadForm::ActShowGridCell(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = ActGrid();
  const bool carry = ARow == 1;
  const TColor colour = carry ? nk::kEdyCarryColor : clWhite;
  const uint8_t dec = AccountDecimals();
  QString text;
  int format = 0;
  switch (ACol) {
    case 1:
      text = g->Cells(1, ARow);
      format = 1;
      break;
    case 2:
      if (carry) {
        text = g->Cells(2, ARow);
        format = 1;
      } else {
        // The signed amount goes along with the code, so a transfer's name can be formed with its
        // direction in view.
        GetActCatName(g->Cells(2, ARow), QStringLiteral("0000000"), QString(), text, ttNone, ActSignedAmount(ARow));
      }
      break;
    case 3:
    case 4:
      text = FormatValue(dec, dec, QStringLiteral("n"), Amount(g, ACol, ARow).ToExtended(), QString());
      format = 2;
      break;
    case 5: {
      // The carry row shows its balance once it has a date. Another line shows one only when it
      // has a deposit or a withdrawal, so a freshly added line stays blank there until an amount
      // is entered.
      const bool blank = carry ? g->Cells(1, ARow).isEmpty()
                               : Amount(g, 3, ARow).IsZero() && Amount(g, 4, ARow).IsZero();
      if (!blank)
        text = FormatValueZero(QString(), dec, dec, BalanceOf(g, ARow).ToExtended(), QStringLiteral("n"), QString());
      format = 2;
      break;
    }
    case 6:
      // The cell holds the memo's number and its text; a cell "12;lunch" is painted as "lunch".
      text = nk::TextAfterNumber(g->Cells(6, ARow));
      break;
    default:
      break;
  }
  ActFrame->F_ShowGridCell(ARow, text, Rect, format, colour);
}

void TEdyLoadForm::EdyShowGridCell(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = EdyGrid();
  TCanvas* canvas = g->Canvas();
  const bool excluded = Excluded(ARow);
  TColor colour = clWhite;
  // Two reasons for leaving a row out get two colours: the reddish one when no equal stored line
  // is known, as after the user's click, and grey when column 0 names a stored line. A disabled
  // grid is grey too, but an excluded row keeps its own colour.
  if (excluded) colour = g->Cells(0, ARow).isEmpty() ? kExcludedColor : kGreyColor;
  else if (!EdyFrame->isEnabled()) colour = kGreyColor;
  // The canvas keeps its font colour between cells, so it is set for each cell here and put back
  // to black after painting.
  if (canvas) canvas->Font.Color = excluded ? clGray : clBlack;
  const uint8_t dec = AccountDecimals();
  QString text;
  int format = 0;
  switch (ACol) {
    case 1:
      text = g->Cells(1, ARow);
      format = 1;
      break;
    case 2:
      GetActCatName(g->Cells(2, ARow), QStringLiteral("0000000"), QString(), text, ttNone, SignedOf(g, ARow));
      break;
    case 3:
    case 4:
      text = FormatValue(dec, dec, QStringLiteral("n"), Amount(g, ACol, ARow).ToExtended(), QString());
      format = 2;
      break;
    case 5:
      // The date tells a history line from the blank row the grid holds when nothing is loaded; a
      // blank row then shows no balance instead of a zero.
      if (!g->Cells(1, ARow).isEmpty())
        text = FormatValueZero(QString(), dec, dec, BalanceOf(g, ARow).ToExtended(), QStringLiteral("n"), QString());
      format = 2;
      break;
    case 6:
      text = g->Cells(6, ARow);
      break;
    default:
      break;
  }
  EdyFrame->F_ShowGridCell(ARow, text, Rect, format, colour);
  if (canvas) canvas->Font.Color = clBlack;
}

// ---- editors ----

void TEdyLoadForm::ActShowGridEdit(int ACol, int ARow, const TRect& Rect) {
  TFileGrid* g = ActGrid();
  TEditEs* edit = ActFrame->Edit;
  const QString cell = g->Cells(ACol, ARow);
  const int dec = AccountDecimals();
  switch (ACol) {
    case 1:
      ActFrame->F_ShowGridEdit(Rect, etDate, cell, 10, 0, QStringLiteral("yyyy/mm/dd"), 1, imClose);
      edit->setReadOnly(false);
      break;
    case 2: {
      // The field will show the category's name, which cannot be turned back into a code. The code
      // is therefore kept in CurKeyNo, where the pick list handlers replace it and
      // ActGetGridEditText fetches it on commit.
      CurKeyNo = cell;
      QString name;
      GetActCatName(cell, QStringLiteral("0000000"), QString(), name, ttNone, ActSignedAmount(ARow));
      ActFrame->F_ShowGridEdit(Rect, etStr, name, 0, 0, QString(), 1, imClose);
      // Typing is blocked because a typed name would not change CurKeyNo; the category changes
      // through the pick list.
      edit->setReadOnly(true);
      break;
    }
    case 3:
    case 4:
      // The account's decimals are passed twice in one number: 202 for an account with two
      // decimals, 0 for one with none.
      ActFrame->F_ShowGridEdit(Rect, etNum, cell, 10, dec * 100 + dec, QStringLiteral("0"), 1, imClose);
      edit->setReadOnly(false);
      break;
    case 6:
      ActFrame->F_ShowGridEdit(Rect, etStr, nk::TextAfterNumber(cell), 40, 0, QString(), 1, imOpen);
      edit->setReadOnly(false);
      break;
    default:
      break;
  }
}

void TEdyLoadForm::EdyShowGridEdit(int ACol, int ARow, const TRect& Rect) {
  if (ACol != 2) return;
  // CurKeyNo is shared by both grids, so it must be loaded with this row's code whenever the
  // editor opens; otherwise a commit without a choice would write the code last used elsewhere.
  CurKeyNo = EdyGrid()->Cells(2, ARow);
  QString name;
  GetActCatName(CurKeyNo, QStringLiteral("0000000"), QString(), name, ttNone, SignedOf(EdyGrid(), ARow));
  EdyFrame->F_ShowGridEdit(Rect, etStr, name, 0, 0, QString(), 1, imClose);
  EdyFrame->Edit->setReadOnly(true);
}

QString TEdyLoadForm::ActGetGridEditText(int ACol, int ARow) {
  TEditEs* edit = ActFrame->Edit;
  switch (ACol) {
    case 1: {
      // A recognised date is written back in the program's own date text; anything else is
      // returned as typed.
      const TDateTime d = edit->AsDateTime();
      return d > 0 ? nk::DateToText(d) : edit->text();
    }
    case 2:
      // The field holds only a name, so the code in CurKeyNo is what goes into the cell.
      ShowBalanceDifference();
      return CurKeyNo;
    case 3:
    case 4:
      return nk::CurrencyText(Currency::FromDouble(edit->AsFloat()));
    case 6: {
      // A stored memo chosen from the list keeps its whole text: cut, it would file a new memo.
      QString catNo;
      // Memos are filed by category, so the category number of this line is needed before the text
      // can be prepared for the cell. The memo's number in front of the semicolon is carried over
      // as it was: "12;lunch" changed to "dinner" becomes "12;dinner".
      GetLineCatNo(EdyAccNo, ActGrid()->Cells(2, ARow), catNo, Currency());
      return GetSemicolonField(ActGrid()->Cells(6, ARow), 1) + u';' + nk::NoteTextToFile(catNo, edit->text(), 40);
    }
    default:
      return edit->text();
  }
}

QString TEdyLoadForm::EdyGetGridEditText(int ACol, int) {
  if (ACol != 2) return EdyFrame->Edit->text();
  if (EdyFrame->SameKeyNameChange) {
    ShowBalanceDifference();
    EdyGrid()->update();
    CheckPaintBox->update();
  }
  return CurKeyNo;
}

// The value or date chosen in a calculator, calendar or memo list goes into the field, the cell
// is committed and the field keeps the focus with its text selected.
namespace {
void CommitField(TEditGridFrame* frame) {
  frame->EditExit();
  // The editor may be gone after the commit, for instance when the cell no longer allows editing,
  // so the field gets the focus only while it is still shown.
  if (frame->EditorShown()) {
    frame->Edit->setFocus();
    frame->Edit->selectAll();
  }
}
}  // namespace

void TEdyLoadForm::ActShowSubForms(int ACol, int ARow) {
  if (ARow < 2) return;
  TEditEs* edit = ActFrame->Edit;
  switch (ACol) {
    case 1:
      Cal->Execute(this, edit, [this, edit](QObject*, TDateTime v) {
        edit->SetAsDateTime(v);
        CommitField(ActFrame);
      });
      break;
    case 3:
    case 4:
      Calc->Execute(this, edit, [this, edit](QObject*, long double v) {
        edit->SetAsFloat(v);
        CommitField(ActFrame);
      });
      break;
    case 2: {
      const QString code = ActGrid()->Cells(2, ARow);
      // An empty code gives a null character, for which OpenCategoryList opens no section. A
      // transfer line's code, starting with neither 6 nor 7, has the same effect.
      OpenCategoryList(ActFrame, code.isEmpty() ? QChar() : code[0]);
      break;
    }
    case 6: {
      QString catNo;
      GetLineCatNo(EdyAccNo, ActGrid()->Cells(2, ARow), catNo, Currency());
      // A line without a category number has no memo list to offer, and reading one needs the data
      // module.
      if (IsZeroText(catNo) || DataForm == nullptr) return;
      DataForm->NotesRead(NotesList, catNo);
      QStringList texts;
      for (const QString& line : NotesList) texts << GetTabField(line, 1);
      // A text that is not in the list gives index -1, which is raised to 0 so that the list
      // starts on its first line.
      const int current = std::max(0, static_cast<int>(texts.indexOf(edit->text())));
      // The callback takes its own copy of texts, so the index it receives is resolved against the
      // same lines that were offered, even if NotesList is read again meanwhile.
      ExecutePopList(
          edit, NotesList, current,
          [this, edit, texts](QObject*, int i) {
            if (i < 0 || i >= texts.size()) return;
            edit->SetAsString(texts[i]);
            CommitField(ActFrame);
          },
          nullptr, false);
      break;
    }
    default:
      break;
  }
}

void TEdyLoadForm::EdyShowSubForms(int ACol, int ARow) {
  if (ACol != 2 || ARow < 0) return;
  TFileGrid* g = EdyGrid();
  // The section follows the side the amount stands on, not the row's present category: a deposit
  // opens 6, a withdrawal 7. A row with neither opens the list without choosing a section.
  const QChar section = !Amount(g, 3, ARow).IsZero() ? u'6' : !Amount(g, 4, ARow).IsZero() ? u'7' : QChar();
  OpenCategoryList(EdyFrame, section);
}

// The category pick list (its first line the transfer command) under the frame's field, the
// section of Section opened.
void TEdyLoadForm::EnsureCatList() {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  // The list is rebuilt only after something marked it as changed, such as a new category from
  // NewCategoryChosen; otherwise the existing list is reused by both grids.
  if (CatListChanged) {
    MakeCatPickList(*CatList, 0, u'9');
    const int trade = CatList->IndexOfKey(QStringLiteral("IH900000"));
    if (trade >= 0) CatList->Delete(trade);
    // The transfer command is dropped only when neither grid's transfer dialog is available. With
    // just one of them present it stays for both grids, and the handler lacking its dialog merely
    // returns the focus to the field.
    if (!calls.ExecuteMovingForLine && !calls.ExecuteMovingForImport) {
      const int move = CatList->IndexOfKey(QStringLiteral("MH900000"));
      if (move >= 0) CatList->Delete(move);
    }
    // Without the category dialog the new-category lines would lead nowhere. The loop runs
    // backwards so that a deletion does not move lines still to be visited.
    if (!calls.ExecuteCategoryAdd)
      for (int i = CatList->Count() - 1; i >= 0; --i)
        if (IsCommand(CatList->Key(i))) CatList->Delete(i);
    CatListChanged = false;
  }
}

void TEdyLoadForm::OpenCategoryList(TEditGridFrame* Frame, QChar Section) {
  EnsureCatList();
  if (Section == u'6' || Section == u'7') OpenCatSection(*CatList, Section);
  // The lines are copied after the section is opened, so they reflect it. The copy is a member
  // because the list is given its address and must not outlive it. The chosen index is later
  // looked up in CatList, so both must keep the same order.
  PopupLines = CatList->Lines();
  const bool account = Frame == ActFrame;
  ExecuteLPopList(
      Frame->Edit, &PopupLines, CatList->IndexOfKey(CurKeyNo),
      [this, account](QObject*, int i) {
        if (account) ActLPopupSelected(i);
        else EdyLPopupSelected(i);
      },
      nullptr, u'9');
}

// The category dialog for a new-category line; true with CurKeyNo the new category.
bool TEdyLoadForm::NewCategoryChosen(const QString& Code) {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  const QString section = Code.left(1);
  const int at = CategoryList ? CategoryList->IndexOfKey(section + QStringLiteral("N900000")) : -1;
  // Builds a template row for the dialog: a code starting with 6 gives ".26A000000". The dialog
  // writes the new category into the same string, and its eight-character code is then cut out
  // behind the two leading characters. If the dialog does not end with mrOk, CurKeyNo is left as
  // it was.
  QString newRow = QStringLiteral(".2") + section + QStringLiteral("A000000");
  if (!calls.ExecuteCategoryAdd || calls.ExecuteCategoryAdd(QStringLiteral("EdyLoad"), at, newRow) != mrOk) return false;
  CurKeyNo = newRow.mid(2, 8);
  CatListChanged = true;
  ViewReshowNeeded = true;
  return true;
}

void TEdyLoadForm::ActLPopupSelected(int Index) {
  const int row = ActFrame->EditRow();
  if (row < 2 || Index < 0 || Index >= CatList->Count()) return;
  const QString code = CatList->Key(Index);
  if (code.startsWith(u'M')) {
    ActTransferChosen();
    return;
  }
  if (IsCommand(code)) {
    // When no category was made the line stays untouched and the field gets the focus back.
    if (!NewCategoryChosen(code)) {
      ActFrame->Edit->setFocus();
      return;
    }
  } else {
    CurKeyNo = code;
  }
  ActCategoryChosen(row);
}

// A category for an account line: the amount keeps its size and takes the side of the new
// category; a transfer line becomes an ordinary line.
void TEdyLoadForm::ActCategoryChosen(int Row) {
  TFileGrid* g = ActGrid();
  // The amount has to be read before the cells are rewritten below, since its sign comes from the
  // column it stands in.
  Currency v = ActSignedAmount(Row);
  const QString old = g->Cells(2, Row);
  const bool income = CurKeyNo.startsWith(u'6');
  QString type;
  FixActType(GetSemicolonField(g->Cells(9, Row), 1), type);
  // A transfer is turned into an ordinary line by setting the fifth character of its type to 0.
  // Its old sign says nothing about the new category, so the size is taken and signed afresh: a
  // transfer of -300 becomes 300 under a 6 category and stays -300 under a 7 one.
  if (IsMoveAct(type, false)) {
    type[4] = u'0';
    g->SetCells(9, Row, type + u';');
    const Currency size = v.raw < 0 ? -v : v;
    v = income ? size : -size;
  } else if ((income && old.startsWith(u'7')) || (CurKeyNo.startsWith(u'7') && old.startsWith(u'6'))) {
    v = -v;
  }
  // The sign picks the column and the other is emptied. A withdrawal of 300 moved from a 7 to a 6
  // category is now 300 in column 3 with column 4 empty. An amount of zero counts as a deposit.
  g->SetCells(3, Row, v.raw >= 0 ? nk::CurrencyText(v) : QString());
  g->SetCells(4, Row, v.raw >= 0 ? QString() : nk::CurrencyText(-v));
  g->SetCells(8, Row, QStringLiteral("0"));
  // The field's text and CurKeyNo must both be in place before EditExit, which commits the cell.
  // The balances follow, because the line may have changed sides.
  ActFrame->Edit->SetAsString(GetCatName(CurKeyNo, QStringLiteral("/")));
  ActFrame->EditExit();
  RecalcBalances(Row);
  ShowBalanceDifference();
  ActFrame->Edit->setFocus();
  ActFrame->GridNextCell(Qt::Key_Return, true);
  // The withdrawal column lies one beyond the deposit column, so an expense takes one step more to
  // reach its amount.
  if (CurKeyNo.startsWith(u'7')) ActFrame->GridNextCell(Qt::Key_Return, true);
}

void TEdyLoadForm::ActTransferChosen() {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  TEditEs* edit = ActFrame->Edit;
  const int row = ActFrame->EditRow();
  if (!calls.ExecuteMovingForLine || row < 2) {
    edit->setFocus();
    return;
  }
  TFileGrid* g = ActGrid();
  QString type;
  FixActType(GetSemicolonField(g->Cells(9, row), 1), type);
  QString accNo2, catNo2;
  Currency amount, amount2;
  // The dialog receives the line's present figures and hands back the counter code, both amounts
  // and the type. Three outcomes follow: mrOk fills the line, 7 empties its category, amounts and
  // type, and any other result leaves the line alone and returns before the balances are worked
  // out again.
  const int result = calls.ExecuteMovingForLine(QStringLiteral("EdyAct"), EdyAccNo, CurKeyNo, ActSignedAmount(row),
                                                Amount(g, 8, row), type, accNo2, catNo2, amount, amount2);
  if (result == mrOk) {
    CurKeyNo = catNo2;
    QString text;
    GetActCatName(catNo2, QStringLiteral("0000000"), QString(), text, ttNone, amount);
    edit->SetAsString(text);
    g->SetCells(3, row, amount.raw >= 0 ? nk::CurrencyText(amount) : QString());
    g->SetCells(4, row, amount.raw >= 0 ? QString() : nk::CurrencyText(-amount));
    g->SetCells(8, row, nk::CurrencyText(amount2));
    g->SetCells(9, row, type + u';');
  } else if (result == 7) {
    // CurKeyNo is emptied as well, because EditExit writes it to the cell and would otherwise put
    // the old category back.
    CurKeyNo.clear();
    edit->SetAsString(QString());
    for (int c : {3, 4, 8, 9}) g->SetCells(c, row, QString());
  } else {
    edit->setFocus();
    return;
  }
  ActFrame->EditExit();
  RecalcBalances(row);
  ShowBalanceDifference();
  ViewReshowNeeded = true;
  edit->setFocus();
  ActFrame->GridNextCell(Qt::Key_Return, true);
}

void TEdyLoadForm::EdyLPopupSelected(int Index) {
  const int row = EdyFrame->EditRow();
  if (row < 0 || Index < 0 || Index >= CatList->Count()) return;
  const QString code = CatList->Key(Index);
  if (code.startsWith(u'M')) {
    EdyTransferChosen();
    return;
  }
  if (IsCommand(code)) {
    if (!NewCategoryChosen(code)) {
      EdyFrame->Edit->setFocus();
      return;
    }
  } else {
    CurKeyNo = code;
  }
  EdyFrame->Edit->SetAsString(GetCatName(CurKeyNo, QStringLiteral("/")));
  // The zero value is enough here: the first character of a category's code decides the side, and
  // the value matters just for an account chosen as a transfer.
  EdyCategoryChosen(row, Currency());
}

void TEdyLoadForm::EdyTransferChosen() {
  nk::ExchangeCalls& calls = nk::ExchangeServices();
  TEditEs* edit = EdyFrame->Edit;
  const int row = EdyFrame->EditRow();
  if (!calls.ExecuteMovingForImport || row < 0) {
    edit->setFocus();
    return;
  }
  TFileGrid* g = EdyGrid();
  QString accNo2, catNo2;
  Currency amount, amount2;
  const int result = calls.ExecuteMovingForImport(QStringLiteral("EdyLoad"), nk::TextToDate(g->Cells(1, row)), EdyAccNo,
                                                  CurKeyNo, Amount(g, 3, row), Amount(g, 4, row), accNo2, catNo2,
                                                  amount, amount2);
  // Any result but mrOk leaves the row and CurKeyNo unchanged.
  if (result != mrOk) {
    edit->setFocus();
    return;
  }
  CurKeyNo = catNo2;
  QString text;
  GetActCatName(catNo2, QStringLiteral("0000000"), QString(), text, ttNone, amount);
  edit->SetAsString(text);
  ViewReshowNeeded = true;
  // The dialog's amount is passed on for its sign alone. The row keeps the figure read from the
  // card, which EdyCategoryChosen at most moves to the other column.
  EdyCategoryChosen(row, amount);
}

// After a category or transfer was chosen for an Edy row: the cell is committed, the amount
// takes the side of the chosen kind, the stored twin is looked up again.
void TEdyLoadForm::EdyCategoryChosen(int Row, Currency Value) {
  TFileGrid* g = EdyGrid();
  // The commit comes first, since the look-up below reads the category from the cell.
  EdyFrame->EditExit();
  const bool account = IsAccNo(CurKeyNo);
  // The amount moves only if its new side is still zero. A row with 0 deposited and 300 withdrawn
  // that gets a 6 category ends with 300 and 0; a row already on the right side is left alone. An
  // account with a zero value moves nothing.
  if (CurKeyNo.startsWith(u'6') || (account && Value.raw > 0)) {
    if (Amount(g, 3, Row).IsZero()) {
      g->SetCells(3, Row, g->Cells(4, Row));
      g->SetCells(4, Row, QStringLiteral("0"));
    }
  } else if (CurKeyNo.startsWith(u'7') || (account && Value.raw < 0)) {
    if (Amount(g, 4, Row).IsZero()) {
      g->SetCells(4, Row, g->Cells(3, Row));
      g->SetCells(3, Row, QStringLiteral("0"));
    }
  }
  // The order matters: the search uses the signed amount, so the sides must be settled before it,
  // and it may change which rows are excluded, so the balance difference is shown after it.
  LookUpStoredLines();
  ShowBalanceDifference();
  EdyFrame->Edit->setFocus();
  EdyFrame->GridNextCell(Qt::Key_Return, true);
  g->update();
  CheckPaintBox->update();
}

// After a row changed, every row's stored line is looked up again: the changed row may now match
// exactly a line another row took under another category. A row that gains a line starts
// excluded; one that loses it is new again, unless the user left it out by hand or it lies before
// the account's start.
void TEdyLoadForm::LookUpStoredLines() {
  TFileGrid* g = EdyGrid();
  if (DataForm == nullptr || EdyAccNo.isEmpty()) return;
  const QString start = GetTabField(AccountList->DataOfKey(EdyAccNo), 6);
  // All rows are matched in one call, so that rows competing for the same stored line are settled
  // together. A row still without a category is searched under its default one through
  // SameLineCategory.
  const std::vector<QString> lines = nk::MatchStoredLines(*DataForm, 0, g->RowCount() - 1, [&](int r) {
    return nk::SameLineRow{g->Cells(1, r), EdyAccNo, SameLineCategory(r), SignedOf(g, r), QString()};
  });
  for (int r = 0; r < g->RowCount(); ++r) {
    const QString& line = lines[static_cast<size_t>(r)];
    // A row whose stored line is the same as before keeps its mark, including one the user set by
    // clicking.
    if (line == g->Cells(0, r)) continue;
    g->SetCells(0, r, line);
    // The dates are compared as text, which gives date order as long as both are written year
    // first with padded month and day, such as 2024/03/09 before 2024/03/10. A missing start date
    // or row date counts as not before the start.
    const bool beforeStart = !start.isEmpty() && !g->Cells(1, r).isEmpty() && g->Cells(1, r) < start;
    const bool byHand = r < static_cast<int>(ExcludedByHand.size()) && ExcludedByHand[r];
    if (r < static_cast<int>(CheckList.size()))
      CheckList[r] = nk::MarkAfterStoredLineChange(CheckList[r], byHand, !line.isEmpty(), beforeStart);
  }
}

QString TEdyLoadForm::SameLineCategory(int Row) {
  TFileGrid* g = EdyGrid();
  const QString cat = g->Cells(2, Row);
  if (!IsZeroText(cat) || CategoryList == nullptr) return cat;
  // False keeps a mere search from creating a default category. A row with no deposit, even one
  // with no amount at all, is searched as an expense.
  return DefaultCategory(Amount(g, 3, Row).IsZero() ? u'7' : u'6', false);
}

// Ctrl+A in the Edy grid's field is the transfer command; the account field opens its list with
// Down and ignores the other arrows.
bool TEdyLoadForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // The modifiers must be exactly Ctrl. The key is consumed in any column, so Ctrl+A does not
  // select the field's text here, but the transfer opens only from the category column.
  if (watched == EdyFrame->Edit && key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
    const int row = EdyFrame->EditRow();
    if (row >= 0 && EdyFrame->EditCol() == 2) {
      EnsureCatList();
      EdyTransferChosen();
    }
    return true;
  }
  if (watched == AccEdit) {
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Left:
      case Qt::Key_Right:
        return true;
      case Qt::Key_Down:
        // Down together with Ctrl or Shift is swallowed without opening the list.
        if ((key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) == 0) AccBtnClick();
        return true;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// ---- the wheel ----

void TEdyLoadForm::wheelEvent(QWheelEvent* event) {
  // The turn goes on to the dialog when the helper did not use it. WheelPending keeps the part of
  // a turn that is not yet a whole step for the next event.
  if (!nk::WheelScrollsFocusedFrame(this, ActFrame, event, WheelPending)) QDialog::wheelEvent(event);
}

// ---- the check column ----

void TEdyLoadForm::CheckPaintBoxPaint() {
  TCanvas* c = CheckPaintBox->Canvas();
  if (!c) return;
  const int w = CheckPaintBox->width(), h = CheckPaintBox->height();
  c->Brush.Color = clBtnFace;
  c->FillRect(Rect(0, 0, w, h));
  c->Brush.Color = kHeadColor;
  c->FillRect(Rect(0, 0, w, ActGrid()->RowHeights(0)));
  // The marks are made once, at the first painting, and reused afterwards.
  static const QImage headMark = nk::ExchangeMarkImage(nk::ExchangeMark::CheckHeader);
  static const QImage ready = nk::ExchangeMarkImage(nk::ExchangeMark::ReadyRow);
  static const QImage stored = nk::ExchangeMarkImage(nk::ExchangeMark::Stored);
  static const QImage excluded = nk::ExchangeMarkImage(nk::ExchangeMark::Excluded);
  c->Painter().drawImage(QPoint(8, 4), headMark);
  if (EdyFrame->isVisibleTo(this)) {
    TFileGrid* g = EdyGrid();
    const int accHeight = ActFrame->height();
    const int rowHeight = g->DefaultRowHeight();
    for (int i = 0; i < 1000; ++i) {
      // The box has no scrolling of its own, so marks are placed from the account frame's height
      // and the Edy grid's top row. They start one pixel above the row position that CheckRowAt
      // uses; a change to one offset needs the other checked.
      const int y = accHeight + 9 + i * rowHeight;
      if (y >= accHeight + 10 + g->ClientHeight()) break;
      const int row = g->TopRow() + i;
      if (row >= g->RowCount() || g->Cells(1, row).isEmpty() || !EdyFrame->isEnabled()) continue;
      // Three states are told apart: to be stored, left out without a known stored line, and left
      // out because column 0 names an equal stored line.
      const QImage& mark = !Excluded(row) ? ready : g->Cells(0, row).isEmpty() ? excluded : stored;
      c->Painter().drawImage(QPoint(4, y), mark);
    }
  }
  c->Painter().setPen(QColor(192, 192, 192));
  c->Painter().drawLine(0, 0, w - 1, 0);
  c->Painter().drawLine(0, 0, 0, h - 1);
  c->Painter().setPen(Qt::white);
  c->Painter().drawLine(0, h - 1, w - 1, h - 1);
}

// The Edy row at a height of the check column; -1 above the Edy grid or below its last row.
int TEdyLoadForm::CheckRowAt(int Y) const {
  const int top = ActFrame->height() + 10;
  if (Y < top || !EdyFrame->isVisibleTo(this) || Y >= top + EdyGrid()->ClientHeight()) return -1;
  // With an account frame 200 high, rows 20 high and top row 3, a click at 255 gives (255 - 210) /
  // 20 = 2, so row 5.
  const int row = (Y - top) / EdyGrid()->DefaultRowHeight() + EdyGrid()->TopRow();
  return row < EdyGrid()->RowCount() ? row : -1;
}

void TEdyLoadForm::CheckPaintBoxMouseDown(int, int Y) {
  const int row = CheckRowAt(Y);
  // Pressing selects the row and nothing more; the mark changes on release, and only if the
  // release is on the selected row.
  if (row >= 0 && row != EdyGrid()->Row()) {
    EdyGrid()->setFocus();
    EdyGrid()->SetRow(row);
  }
}

void TEdyLoadForm::CheckPaintBoxMouseUp(int Button, int X, int Y) {
  // An open editor is committed before anything else, even for a right click or a release outside
  // the rows, so that its category is in the cell before a mark changes.
  if (EdyFrame->EditorShown()) {
    EdyFrame->EditExit();
    EdyGrid()->update();
  }
  if (Button == static_cast<int>(mbRight)) return;
  const int row = CheckRowAt(Y);
  // Releasing on another row or outside the column gives the click up without changing a mark.
  if (row < 0 || row != EdyGrid()->Row() || X < 0 || X >= CheckPaintBox->width()) return;
  if (EdyGrid()->Cells(1, row).isEmpty() || row >= static_cast<int>(CheckList.size())) return;
  // The click also works on a row excluded for its stored line, which the user can thus choose to
  // store again. ExcludedByHand is set only when the click leaves the row excluded and cleared
  // when it brings the row back, so LookUpStoredLines can tell the user's choice from an automatic
  // mark.
  CheckList[row] = CheckList[row] == 1 ? 0 : 1;
  if (row < static_cast<int>(ExcludedByHand.size())) ExcludedByHand[row] = CheckList[row] == 1;
  ShowBalanceDifference();
  EdyGrid()->update();
  CheckPaintBox->update();
}
