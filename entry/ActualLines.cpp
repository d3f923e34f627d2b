// The register's commands on whole lines: the line clipboard, moving a line (menu, keys and
// dragging), check marks, the bulk category replacement, the bulk deletion, the copy to today
// and the column widths back to their defaults.
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "controls/LPopList.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/CataloguePickLists.h"
#include "data/LineRecords.h"
#include "data/Periods.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/ActualLineRules.h"
#include "platform/CurrencyChecked.h"
#include "platform/DisabledWhile.h"
#include "platform/ErrorText.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

// An eight-digit blank code. It fills an emptied category or account cell and is also the key of a
// new budget line; a new journal line gets twelve zeros instead. IsZeroText is the test used here
// for such a key, so a zero key means a line not stored yet.
const QString kZeroCode = QStringLiteral("00000000");

// Runs a clean-up when it leaves its scope, on every path.
template <class F>
struct ScopeExit {
  // The clean-up must not throw: a destructor is noexcept by default, so an exception leaving it
  // would end the program.
  F f;
  ~ScopeExit() { f(); }
};
// Lets the struct be brace-initialised straight from a lambda, whose type cannot be written out.
template <class F>
ScopeExit(F) -> ScopeExit<F>;

// Read whole: a grouped amount with its decimals runs past the twenty characters ParseFloat reads.
Currency AmountOf(const QString& text) { return Currency::FromDouble(ParseShownAmount(text)); }

// A register line takes two grid rows, and Top is the first of them. The type is the part before
// the first semicolon in column 0 of the second row, brought into form by FixActType; its check
// digit is still in it.
QString LineActType(TFileGrid* Grid, int Top) {
  QString t;
  FixActType(Grid->Cells(0, Top + 1).section(u';', 0, 0), t);
  return t;
}

// Copies columns 0 to 6 of one row, the whole width these commands handle. The result is
// independent of the grid, so it can serve as a backup before the cells are blanked.
QStringList RowCells(TFileGrid* Grid, int Row) {
  QStringList cells;
  for (int c = 0; c < 7; ++c) cells << Grid->Cells(c, Row);
  return cells;
}

}  // namespace

// --- the line clipboard ------------------------------------------------------------------------

void TActualFrame::GridLineCopy(int PRow) {
  // Row 0 is the heading, and a line needs its second row as well, so PRow + 1 must still exist.
  if (PRow <= 0 || PRow + 1 >= Grid->RowCount()) return;
  // A line without a stored key is not copied, and the clipboard keeps what it held before.
  if (IsZeroText(Grid->Cells(0, PRow))) return;
  SetLineClip(QStringLiteral("Actual"), nk::LineClipText(*Grid, PRow));
}

// Deletes a line by blanking its amounts and its second row and then writing it: a line emptied
// this way is what the data layer takes as a deletion. The key in column 0 stays in place for the
// write, so the stored record can still be found.
void TActualFrame::GridLineCut(int PRow) {
  if (PRow <= 0 || PRow + 1 >= Grid->RowCount()) return;
  const QString type = LineActType(Grid, PRow);
  // Loan, trade and system lines are left alone, so a cut on one of them ends here without any
  // change.
  if (IsLoanAct(type) || IsTradeAct(type, false) || IsSysLine(Grid->Cells(0, PRow), 0)) return;
  // Both rows are copied before the first cell is blanked; they are the only source for putting
  // the line back if the write is refused.
  const QStringList row1 = RowCells(Grid, PRow), row2 = RowCells(Grid, PRow + 1);
  if (IsMoveAct(type, false)) Grid->SetCells(2, PRow, kZeroCode);
  for (int c : {4, 5, 6}) Grid->SetCells(c, PRow, QString());
  for (int c = 0; c < 7; ++c) Grid->SetCells(c, PRow + 1, QString());
  // The cells were written directly, so no row may still count as cached with its former text. The
  // same reset follows the other direct cell changes in these commands.
  CachedRow = -1;
  // Taken now because storing and removing the line can change CurrentRow and the number of rows.
  const bool current = PRow == CurrentRow;
  // A line with a zero key has nothing stored, so it skips the write and is just removed from the
  // grid.
  if (!IsZeroText(Grid->Cells(0, PRow)) && !StoreOtherLine(PRow, false)) {
    // The deletion was refused: the line gets its cells back and stays.
    Grid->SetRows(PRow, row1);
    Grid->SetRows(PRow + 1, row2);
    CachedRow = -1;
    RepaintGridRow(PRow);
    return;
  }
  // The pending change belonged to the line that has just gone; left set, it would be charged to
  // the line selected next.
  if (current) ActLineModified = false;
  const int rows = Grid->RowCount();
  RemoveEmptyLine(PRow);
  // An unchanged row count means no rows were taken out and the blanked line is still there, so
  // the totals from PRow on are brought up to date here.
  if (Grid->RowCount() == rows) GridCarryCalc(PRow);
  if (current) {
    CurrentRow = -1;
    // With one heading row and two rows a line, RowCount - 2 is the first row of the last line: 5
    // lines make 11 rows, and the last line starts at row 9. The minimum matters when the last
    // line was the one cut.
    SelectLine(std::min(PRow, Grid->RowCount() - 2), false);
  }
  ClearUndoInfo();
  Grid->InvalidateCol(6);
  CheckPaintBox->update();
}

void TActualFrame::GridLinePaste(int PRow) {
  if (PRow <= 0 || PRow + 1 >= Grid->RowCount()) return;
  const QString key = Grid->Cells(0, PRow);
  // Pasting goes only onto a line not stored yet, so it cannot overwrite an existing record.
  if (!IsZeroText(key) || IsSysLine(key, 0)) return;
  QString name, text;
  GetLineClip(name, text);
  if (name != u"Actual") return;
  const QString date = GetTabField(text, 2);
  if (!nk::ClipDateFits(date, Budget())) return;  // a journal line into budget lines or back
  // Selecting the target means leaving the line that was current; if that is refused, nothing is
  // pasted.
  if (CurrentRow != PRow && !SelectLine(PRow, false)) return;  // the pasted line is the current one
  HideEditor();
  // The amount field holds two values parted by a semicolon. A budget line has only one, and
  // value(1) then yields an empty text instead of reading past the list.
  const QStringList amounts = GetTabField(text, 5).split(u';');
  const nk::CopiedLine c = nk::CleanCopiedLine(GetTabField(text, 3), GetTabField(text, 4), AmountOf(amounts.value(0)),
                                               AmountOf(amounts.value(1)), GetTabField(text, 8).section(u';', 0, 0));
  // The number belongs to the place in the grid and not to the copied line, so the target's own
  // number is kept while the rest of the line is overwritten.
  const QString lineNo = Grid->Cells(6, PRow + 1);
  const QString memo = GetTabField(text, 10), group = GetTabField(text, 11);
  if (Budget()) {
    // A budget line takes a single amount and no account, type or group. RECALC stands in the
    // running total's cell until GridCarryCalc below works the total out.
    ActGridSetLine(Grid, PRow, kZeroCode, date, c.catNo, QString(), nk::CurrencyText(c.aValue), QString(),
                   QStringLiteral("RECALC"), QString(), QString(), memo, QString(), QString(), QStringLiteral("0"), lineNo);
  } else {
    ActGridSetLine(Grid, PRow, QStringLiteral("000000000000"), date, c.catNo, c.accNo, nk::CurrencyPairText(c.aValue, c.cValue),
                   QString(), QStringLiteral("RECALC"), c.actType, QString(), memo, group, QString(), QStringLiteral("0"), lineNo);
  }
  CachedRow = -1;
  GridCarryCalc(PRow);
  // The paste changes only the grid. This flag is what gets the new line stored when the user
  // leaves it.
  ActLineModified = true;
  RepaintGridRow(PRow);
  CheckPaintBox->update();
}

void TActualFrame::LineCutPopMenuClick() {
  // The line being edited takes precedence; without one, the line under the grid's cursor is used.
  const int top = CurrentRow > 0 ? CurrentRow : GetLineTopRow(Grid->Row());
  // The copy has to come first, since the cut blanks the cells it reads. A line the cut refuses,
  // such as a loan line, is still copied.
  GridLineCopy(top);
  GridLineCut(top);
  // If the cut removed the last line, top now lies beyond the end and the new last line is taken
  // instead.
  if (top < Grid->RowCount()) EditGet(1, std::min(top, Grid->RowCount() - 2));
  CheckPaintBox->update();
}

void TActualFrame::LineCopyPopMenuClick() { GridLineCopy(CurrentRow > 0 ? CurrentRow : GetLineTopRow(Grid->Row())); }

void TActualFrame::LinePastePopMenuClick() { GridLinePaste(CurrentRow > 0 ? CurrentRow : GetLineTopRow(Grid->Row())); }

// --- moving a line -----------------------------------------------------------------------------

void TActualFrame::LineUpPopMenuClick() {
  // First rows of lines are odd (1, 3, 5 and so on), so top <= 2 means the first line, which has
  // nowhere to go. Neither the line nor the neighbour above may be a system line.
  int top = GetLineTopRow(Grid->Row());
  if (top <= 2 || IsSysLine(Grid->Cells(0, top), 0) || IsSysLine(Grid->Cells(0, top - 2), 0)) return;
  // A pending change is stored before the move, because MoveGridLine drops the modified flag. The
  // limits are then tested again, so the move rests on the rows as they stand after the store.
  if (!StoreMovingLine(top) || top <= 2 || IsSysLine(Grid->Cells(0, top - 2), 0)) return;
  MoveGridLine(top, top - 2);
  CheckPaintBox->update();
}

void TActualFrame::LineDownPopMenuClick() {
  int top = GetLineTopRow(Grid->Row());
  // RowCount - 2 is the first row of the last line, which cannot go further down.
  if (top <= 0 || top >= Grid->RowCount() - 2 || IsSysLine(Grid->Cells(0, top), 0)) return;
  if (!StoreMovingLine(top) || top >= Grid->RowCount() - 2) return;
  MoveGridLine(top, top + 2);
  CheckPaintBox->update();
}

// Moves the two rows starting at F to T, shifts the lines between by one place, and then brings
// the totals, the line numbers and the stored order into step. F and T are both first rows of
// lines.
void TActualFrame::MoveGridLine(int F, int T) {
  const int rows = Grid->RowCount();
  if (F <= 0 || T <= 0 || F == T || F + 1 >= rows || T + 1 >= rows) return;
  HideEditor();
  Grid->BeginUpdate();
  {
    // Updates are allowed again on every way out of this block, after the helper rows are gone in
    // the normal case.
    ScopeExit end{[this] { Grid->EndUpdate(); }};
    // Two rows past the end hold the moving line while the others shift towards its old place.
    Grid->SetRowCount(rows + 2);
    Grid->SetRows(rows, RowCells(Grid, F));
    Grid->SetRows(rows + 1, RowCells(Grid, F + 1));
    if (T < F) {
      // Going up, rows are copied from the bottom so that none is overwritten before it is read.
      // For F = 7 and T = 3, rows 6, 5, 4, 3 go to 8, 7, 6, 5, which frees rows 3 and 4.
      for (int r = F - 1; r >= T; --r) Grid->SetRows(r + 2, RowCells(Grid, r));
    } else {
      // Going down, the copying runs from the top for the same reason. For F = 3 and T = 7, rows 3
      // to 6 take over rows 5 to 8, which frees rows 7 and 8.
      for (int r = F; r < T; ++r) Grid->SetRows(r, RowCells(Grid, r + 2));
    }
    Grid->SetRows(T, RowCells(Grid, rows));
    Grid->SetRows(T + 1, RowCells(Grid, rows + 1));
    Grid->SetRowCount(rows);
  }
  // The running totals and line numbers of the lines between the two places.
  const int lo = std::min(F, T), hi = std::max(F, T);
  const int ilo = (lo - 1) / 2, ihi = (hi - 1) / 2;
  // Totals that stopped at the range's end are summed afresh from the top.
  const bool stopped = std::any_of(CarryTotal.begin(), CarryTotal.end(), [](Currency t) { return nk::AtRangeEnd(t); });
  if (stopped) {
    FullCarryCalc();
  } else if (static_cast<int>(CarryValue.size()) == LineCount()) {
    // The amounts follow the rows: moving up turns a b c d into d a b c, and moving down turns it
    // into b c d a.
    if (T < F) std::rotate(CarryValue.begin() + ilo, CarryValue.begin() + ihi, CarryValue.begin() + ihi + 1);
    else std::rotate(CarryValue.begin() + ilo, CarryValue.begin() + ilo + 1, CarryValue.begin() + ihi + 1);
    // The sum resumes from the total just above the range, or from zero when the range starts at
    // the first line.
    nk::WideSum total(ilo > 0 ? CarryTotal[ilo - 1] : Currency());
    for (int i = ilo; i <= ihi; ++i) {
      CarryTotal[i] = CarryAdd(total, CarryValue[i]);
      CarryWritten[i] = 0;
    }
    TellCarryStopped();  // the new order may take a total between the two places past the range
    // System lines carry the number 0, so the count goes on from the nearest positive number above
    // the range, or from 0 if there is none.
    int number = 0;
    for (int k = ilo - 1; k >= 0; --k)
      if (CarryNumber[k] > 0) {
        number = CarryNumber[k];
        break;
      }
    // System lines get 0 and do not use up a number. Numbers below the range stay right, since the
    // move does not change how many numbered lines lie above them.
    for (int i = ilo; i <= ihi; ++i) CarryNumber[i] = IsSysLine(Grid->Cells(0, 2 * i + 1), 0) ? 0 : ++number;
  } else {
    // The carry lists do not match the lines in the grid, so indexing them could go out of range;
    // everything is worked out anew instead.
    GridCarryCalc(-1);
  }
  // The stored order: the moved line takes the place of the nearest stored line of its date that
  // it passed (the lines between close up), so the order read back is the order shown. One move
  // only: a second one, to a line farther off, would carry the line back past the first.
  const QString movedKey = Grid->Cells(0, T);
  const QString date = Grid->Cells(1, T);
  if (DataForm != nullptr && !IsZeroText(movedKey) && !IsSysLine(movedKey, 0)) {
    // The search runs from the new place back towards the old one. With F = 7 and T = 3 it looks
    // at row 5 and then row 7, where the lines that were passed now stand.
    const int step = T < F ? 2 : -2;
    for (int r = T + step; T < F ? r <= F : r >= F; r += step) {
      const QString key = Grid->Cells(0, r);
      // A line without a stored key, a system line or a line of another date has no place in this
      // date's stored order. If only such lines were passed, no order change is sent.
      if (IsZeroText(key) || IsSysLine(key, 0) || Grid->Cells(1, r) != date) continue;
      if (Budget()) DataForm->BOrderChange(date, movedKey, key);
      else DataForm->JOrderChange(date, movedKey, key);
      break;
    }
  }
  CachedRow = -1;
  // The row numbers now stand for other lines, so the old current row is given up before T is
  // selected; otherwise the selection would treat whatever line is there now as the one being
  // left.
  CurrentRow = -1;
  ActLineModified = false;
  SelectLine(T, false);
  Grid->MoveTo(std::max(1, Grid->Col()), T);
  Grid->InvalidateGrid();
}

// --- check marks -------------------------------------------------------------------------------

void TActualFrame::SetLineMark(int Top, QChar Mark) {
  // The mark is the second character of the type, so FixActType must yield at least two
  // characters. What follows the first semicolon in the cell is put back unchanged.
  const QString cell = Grid->Cells(0, Top + 1);
  QString type;
  FixActType(cell.section(u';', 0, 0), type);
  type[1] = Mark;
  Grid->SetCells(0, Top + 1, type + u';' + cell.section(u';', 1));
  CachedRow = -1;
}

bool TActualFrame::StoreOtherLine(int Row, bool ProgBarShowing) {
  // Without a data form the change lives in the grid only and counts as a success, so callers go
  // on as if it were stored.
  if (DataForm == nullptr) return true;
  // The write runs with the modified flag set, whichever line it is for. The flag really describes
  // the current line, so its former value is put back afterwards.
  const bool keep = ActLineModified;
  ActLineModified = true;
  Storing = true;
  bool ok = false;
  try {
    ok = Budget() ? DataForm->BudGridWrite(Grid, Row, ProgBarShowing)
                  : DataForm->ActGridWrite(Grid, Row, ProgBarShowing, true);
  } catch (const Exception& e) {
    // A table error stops this line only; the user is told and the line stays as it was.
    if (ProgBarShowing) ProgBarHide();
    ShowInfoMessage(nk::ErrorBoxText(e), ProgramTitle);
    if (ProgBarShowing) ProgBarShow();
  }
  Storing = false;
  ActLineModified = keep;
  CachedRow = -1;
  // False means refused or failed. The cells are not restored here; callers that blanked them must
  // put them back themselves.
  return ok;
}

void TActualFrame::CheckOnPopMenuClick(int Tag) {
  const int top = GetLineTopRow(Grid->Row());
  if (top <= 0 || top + 1 >= Grid->RowCount() || IsSysLine(Grid->Cells(0, top), 0) || Budget()) return;
  if (GetActCheckNo(LineActType(Grid, top)) != Tag) {
    // Tag is a single digit from 1 to 5, so adding it to the character 0 gives the digit to store,
    // for example 3 for tag 3.
    SetLineMark(top, QChar(u'0' + Tag));
    ActLineModified = true;
    CheckPaintBox->update();
  }
  // Remembered even if the line already had this mark: the next click on an unmarked line in the
  // check-mark column sets the same number.
  CurCheckNo = Tag;
}

void TActualFrame::CheckOffPopMenuClick() {
  const int top = GetLineTopRow(Grid->Row());
  if (top <= 0 || top + 1 >= Grid->RowCount() || IsSysLine(Grid->Cells(0, top), 0) || Budget()) return;
  // An unmarked line is left alone, so it does not become modified for nothing.
  if (GetActCheckNo(LineActType(Grid, top)) == 0) return;
  SetLineMark(top, u'0');
  ActLineModified = true;
  CheckPaintBox->update();
}

namespace {

// The line of the check-mark column under y; -1 none.
int CheckLineAt(TFileGrid* Grid, int Y) {
  // The heights may still be zero, so they fall back to 18, and the heading to the row height.
  // With both at 18 and TopRow 1, Y = 60 gives (60 - 18) / 18 + 1 = row 3, the second line.
  const int rh = RowHeight > 0 ? RowHeight : 18;
  const int trh = RegisterRowHeight > 0 ? RegisterRowHeight : rh;
  if (Y < trh) return -1;
  const int row = (Y - trh) / rh + Grid->TopRow();
  const int top = GetLineTopRow(row);
  // The empty area under the last line leads to a row that does not exist and counts as no line.
  if (top <= 0 || top + 1 >= Grid->RowCount()) return -1;
  if (IsSysLine(Grid->Cells(0, top), 0)) return -1;
  return top;
}

}  // namespace

void TActualFrame::CheckPaintBoxMouseDown(TMouseButton Button, int X, int Y) {
  Q_UNUSED(X);
  if (Budget() || !isEnabled()) return;
  const int top = CheckLineAt(Grid, Y);
  if (top < 0) return;
  // Pressing only notes the line. The mark changes on release, and only over the same line, so
  // sliding off before releasing cancels the click.
  CheckRow = top;
  if (Button == mbRight) {
    // The menu's commands act on the grid's own row, so the clicked line has to be selected before
    // the menu opens.
    if (!SelectLine(top, false)) return;
    CheckRow = -1;
    ActPopupMenuPopup(CheckPaintBox->mapToGlobal(QPoint(X, Y)));
  }
}

void TActualFrame::CheckPaintBoxMouseUp(TMouseButton Button, int X, int Y) {
  const int pressed = CheckRow;
  // Cleared before any test, so a press is used up by its release even if nothing comes of it.
  CheckRow = -1;
  if (pressed < 0 || Button == mbRight) return;
  if (X < 0 || X >= CheckPaintBox->width() || CheckLineAt(Grid, Y) != pressed) return;
  const int mark = GetActCheckNo(LineActType(Grid, pressed));
  // A line with any mark loses it, and an unmarked one gets the last number used. With CurCheckNo
  // 2, mark 0 becomes 2 and mark 4 becomes 0.
  SetLineMark(pressed, mark == 0 ? QChar(u'0' + CurCheckNo) : QChar(u'0'));
  // The current line waits to be stored with its other changes. Another line will not be left
  // later, so it is stored at once; if it has no key yet, the mark stays in the grid only.
  if (pressed == CurrentRow) {
    ActLineModified = true;
  } else if (!IsZeroText(Grid->Cells(0, pressed))) {
    StoreOtherLine(pressed, false);
    ClearUndoInfo();
  }
  RepaintGridRow(pressed);
  CheckPaintBox->update();
}

void TActualFrame::AllLineCheckOnPopMenuClick(int Tag) {
  if (Budget()) return;
  CurCheckNo = Tag;
  // Lines that already carry this mark are skipped, which saves a write for each of them.
  SetAllLineMarks(QStringLiteral("全行にチェックマークを付けています。"), QChar(u'0' + Tag),
                  [Tag](int mark) { return mark != Tag; });
}

void TActualFrame::AllLineCheckOffPopMenuClick(int Tag) {
  if (Budget()) return;
  // Tag 0 takes off any mark, another tag only its own: with tag 3, the marks 0, 2, 3 become 0, 2,
  // 0.
  SetAllLineMarks(QStringLiteral("全行からチェックマークを外しています。"), QChar(u'0'),
                  [Tag](int mark) { return mark != 0 && (Tag == 0 || mark == Tag); });
}

// Disabling the frame takes the focus off the grid, whose exit handler gives the current line up
// (as when the user clicks elsewhere). A bulk command is no leaving of the line: the line stays
// current, keeps its pending change and is stored when the user leaves it, not in the loop (where
// its store would ask about a date before the start date in the middle of the command).
int TActualFrame::KeepCurrentLine(int Was) {
  // Puts the row back only if there was a current line before and disabling the frame has cleared
  // it.
  if (Was > 0 && CurrentRow <= 0) {
    CurrentRow = Was;
    if (PendingRow == Was) PendingRow = -1;
    RepaintGridRow(Was);
  }
  // The row that a bulk loop must not store itself: the current line, or else the pending one.
  return CurrentRow > 0 ? CurrentRow : PendingRow;
}

void TActualFrame::SetAllLineMarks(const QString& Caption, QChar Mark, const std::function<bool(int mark)>& Changes) {
  HideEditor();
  // Must be read before the frame is disabled, since disabling it can clear CurrentRow.
  const int was = CurrentRow;
  nk::DisabledScope disabled(this);
  const int current = KeepCurrentLine(was);
  const int lines = LineCount();
  ProgBarOpen(window(), Caption, lines, 25, false);
  {
    // Closes the progress window and enables the frame again at the end of the block, also after
    // an exception. The block ends before EditGet below, which needs an enabled frame to give the
    // editor the focus.
    ScopeExit done{[&disabled] {
      ProgBarClose();
      disabled.End();
    }};
    for (int i = 0; i < lines; ++i) {
      const int top = 2 * i + 1;
      ProgBarStep(Grid->Cells(1, top), 1, false);
      if (IsSysLine(Grid->Cells(0, top), 0)) continue;
      if (!Changes(GetActCheckNo(LineActType(Grid, top)))) continue;
      SetLineMark(top, Mark);
      // The current line only becomes modified; a line without a key has no record to update and
      // keeps the new mark in the grid.
      if (top == current) ActLineModified = true;
      else if (!IsZeroText(Grid->Cells(0, top))) StoreOtherLine(top, true);
    }
    // Done while the frame is still disabled, so clicks and keys that piled up during the loop do
    // not reach it.
    QApplication::processEvents();
  }
  if (CurrentRow > 0) {
    EditGet(1, CurrentRow);
    // The loop did not store the current line, so it stays marked as changed and goes through the
    // store when the user leaves it.
    ActLineModified = true;
  }
  Grid->InvalidateGrid();
  CheckPaintBox->update();
}

// --- bulk category replacement -----------------------------------------------------------------

void TActualFrame::AllLineCatRepPopMenuClick() { RunCatReplace(0, true); }

void TActualFrame::CheckLineCatRepPopMenuClick(int Tag) { RunCatReplace(Tag, false); }

void TActualFrame::RunCatReplace(int Mark, bool All) {
  // The cell is packed into one number so that CatRepSelected can return to it: row 7, column 2
  // becomes 702. This works because the column stays below 100.
  CatRepEdit->setProperty("Tag", Grid->Row() * 100 + Grid->Col());
  HideEditor();
  Grid->MoveTo(6, std::max(1, Grid->Row()));
  TStringListEs list;
  // In a list row the code starts at the third character and is eight long, which is the mid(2, 8)
  // used on these rows below.
  list.KeyPos = 3;
  list.KeyLen = 8;
  MakeCatPickList(list, 0, u'9');
  for (int i = 0; i < 2 && list.Count() > 0; ++i) list.Delete(0);  // the transfer and trade rows
  // The new-category rows only while the category dialog is wired in.
  if (!nk::ActualServices().ExecuteCategoryAdd)
    for (int i = list.Count() - 1; i >= 0; --i)
      if (nk::CharAtIndex(list[i], 3) == u'N') list.Delete(i);
  const int top = GetLineTopRow(Grid->Row());
  // The list opens on the category of the line under the cursor, or on the blank code if there is
  // none.
  QString cat = top > 0 && top < Grid->RowCount() ? Grid->Cells(2, top) : QString();
  if (cat.isEmpty()) cat = kZeroCode;
  // The section for a code starting with 6, 7 or 9 is opened first, so that the row to preselect
  // is in the list when it is searched.
  if (!cat.isEmpty() && (cat.at(0) == u'6' || cat.at(0) == u'7' || cat.at(0) == u'9')) OpenCatSection(list, cat.at(0));
  // CatList is shared with the cell editor and also read by CatRepSelected, so it must stay
  // unchanged until a choice has been made.
  CatList = list.Lines();
  CatListChanged = true;  // the editor's list is rebuilt before its next use
  // Stays -1, with nothing preselected, when the code is not in the list.
  int current = -1;
  for (int i = 0; i < CatList.size(); ++i)
    if (CatList[i].mid(2, 8) == cat) current = i;
  // The edit's text carries the scope of the command to CatRepSelected: ALL, or CHECK and the mark
  // number, such as CHECK3. CHECK0 stands for lines with any mark.
  CatRepEdit->setText(All ? QStringLiteral("ALL") : QStringLiteral("CHECK") + QString::number(Mark));
  ExecuteLPopList(CatRepEdit, &CatList, current, [this](QObject*, int i) { CatRepSelected(i); }, CheckPaintBox, u'9');
}

void TActualFrame::CatRepSelected(int Index) {
  // An index outside the list means nothing was chosen, and the register stays as it is.
  if (Index < 0 || Index >= CatList.size()) return;
  const QString what = CatRepEdit->text();
  const bool all = what == u"ALL";
  // The number starts after the five letters of CHECK, so CHECK3 gives 3.
  const int filter = all ? 0 : ParseInt(what.mid(5));
  QString code = CatList[Index].mid(2, 8);
  // The frame is disabled and the progress window opened before anything else, the new
  // category's dialog included.
  const int was = CurrentRow;
  nk::DisabledScope disabled(this);
  const int current = KeepCurrentLine(was);
  const int lines = LineCount();
  ProgBarOpen(window(),
              all ? QStringLiteral("アクチュアルデータのカテゴリーを一括変更しています。")
                  : QStringLiteral("チェックされているアクチュアルデータのカテゴリーを一括変更しています。"),
              lines, 25, false);
  if (nk::CharAtIndex(code, 1) == u'N') {  // the new category is made first
    nk::ActualCalls& calls = nk::ActualServices();
    const QChar cls = code[0];
    // Looks up the entry for a new category of the same class, for example 6N900000 for class 6;
    // without a category list the dialog gets -1.
    const int index = CategoryList != nullptr ? CategoryList->IndexOfKey(QString(cls) + QStringLiteral("N900000")) : -1;
    // Has the layout of a pick-list row, for example .26A000000 for class 6. The dialog puts the
    // new category into it, and so the code can be read with mid(2, 8) as above.
    QString row = QStringLiteral(".2") + cls + QStringLiteral("A000000");
    // The progress window stays on top of every window and brings the hourglass: it steps aside
    // while the category dialog takes the keys, and comes back for the change.
    ProgBarHide();
    if (TProgBarForm* progress = nk::ProgBarWindow()) progress->EndHourGlass();
    if (!calls.ExecuteCategoryAdd || calls.ExecuteCategoryAdd(QStringLiteral("Actual"), index, row) != mrOk) {
      // Without the dialog, or when it is cancelled, the command ends before any line has been
      // changed.
      ProgBarClose();
      return;
    }
    ProgBarShow();
    code = row.mid(2, 8);
    // A category has been added, so the views and the editor's list built before it are out of
    // date.
    ViewReshowNeeded = true;
    CatListChanged = true;
  }
  {
    ScopeExit done{[&disabled] {
      ProgBarClose();
      disabled.End();
    }};
    for (int i = 0; i < lines; ++i) {
      const int top = 2 * i + 1;
      ProgBarStep(Grid->Cells(1, top), 1, false);
      const QString type = LineActType(Grid, top);
      // System, loan, trade and move lines keep their category, even when they are marked or the
      // command is for all lines.
      if (IsSysLine(Grid->Cells(0, top), 0) || IsLoanAct(type) || IsTradeAct(type, false) || IsMoveAct(type, false)) continue;
      if (!all) {
        const int mark = GetActCheckNo(type);
        // Filter 0 takes lines with any mark, another number only lines with exactly that mark.
        if (filter == 0 ? mark == 0 : mark != filter) continue;
      }
      const QString old = Grid->Cells(2, top);
      if (old == code) continue;
      const QStringList pair = Grid->Cells(4, top).split(u';');
      Currency a = AmountOf(pair.value(0));
      const Currency c = AmountOf(pair.value(1));
      // Between the classes 6 and 7 the first amount changes its sign, so -500 becomes 500; the
      // second amount is kept. A change within one class, or to or from another class, leaves both
      // as they are.
      if ((code.startsWith(u'6') && old.startsWith(u'7')) || (code.startsWith(u'7') && old.startsWith(u'6'))) {
        a = -a;
        Grid->SetCells(4, top, Budget() ? nk::CurrencyText(a) : nk::CurrencyPairText(a, c));
      }
      Grid->SetCells(2, top, code);
      Grid->SetCells(6, top, QStringLiteral("RECALC"));
      QString dir;
      // Needs the new code and the amount with its sign already turned, so it comes after the step
      // above.
      GetActDirection(QStringLiteral("0"), code, dir, a);
      Grid->SetCells(5, top + 1, dir);
      CachedRow = -1;
      if (top == current) ActLineModified = true;
      else if (!IsZeroText(Grid->Cells(0, top))) StoreOtherLine(top, true);
      RepaintGridRow(top);
    }
  }
  // One recalculation after the loop is enough: the changed totals cells hold RECALC until then,
  // and changed signs affect the totals further down.
  GridCarryCalc(-1);
  QApplication::processEvents();
  if (CurrentRow > 0) {
    // Unpacks the cell noted by RunCatReplace: 702 gives row 7, column 2. The row is checked
    // against the present grid before the editor goes back there.
    const int tag = CatRepEdit->property("Tag").toInt();
    if (tag / 100 > 0 && tag / 100 < Grid->RowCount()) EditGet(tag % 100, tag / 100);
  }
  Grid->InvalidateGrid();
  CheckPaintBox->update();
}

// --- bulk deletion -----------------------------------------------------------------------------

void TActualFrame::AllLineCutPopMenuClick() { RunBulkDelete(0, true); }

void TActualFrame::CheckLineCutPopMenuClick(int Tag) {
  // Check marks belong to journal lines only; budget lines are deleted through the command for all
  // lines.
  if (Budget()) return;
  RunBulkDelete(Tag, false);
}

void TActualFrame::RunBulkDelete(int Mark, bool All) {
  const bool budget = Budget();
  QString ask;
  if (budget) ask = QStringLiteral("表示されている予算データをすべて削除します。\r\r削除してもいいですか？");
  else if (All)
    ask = QStringLiteral("表示されているアクチュアルデータをすべて削除します。\r（ローンデータ、投資の運用取引データは削除されません）\r\r削除してもいいですか？");
  else
    ask = QStringLiteral("チェックされているアクチュアルデータをすべて削除します。\r（ローンデータ、投資の運用取引データは削除されません）\r\r削除してもいいですか？");
  // Any answer but Yes, closing the box included, ends the command before anything is touched.
  if (MessageDlg(ask, mtWarning, mbYesNo, 0) != mrYes) return;
  HideEditor();
  const bool oldModified = ActLineModified;
  Q_UNUSED(oldModified);
  BarLock = true;  // the grid's top-left handler stays quiet while lines go
  nk::DisabledScope disabled(this);
  LineCutRunning = true;
  // Undoes the three settings if an exception leaves the method early. On the normal path they are
  // undone by hand near the end and once more here.
  ScopeExit restore{[this, &disabled] {
    LineCutRunning = false;
    BarLock = false;
    disabled.End();
  }};
  const int lines = LineCount();
  int deleted = 0;
  ProgBarOpen(window(),
              budget ? QStringLiteral("表示されている予算データを一括削除しています。")
              : All  ? QStringLiteral("表示されているアクチュアルデータを一括削除しています。")
                     : QStringLiteral("チェックされているアクチュアルデータを一括削除しています。"),
              lines, 1, false);
  {
    ScopeExit close{[] { ProgBarClose(); }};
    for (int i = 0; i < lines; ++i) {
      const int top = 2 * i + 1;
      ProgBarStep(Grid->Cells(1, top), 1, false);
      const QString key = Grid->Cells(0, top);
      const QString type = LineActType(Grid, top);
      // Lines without a key have no record to delete. They are passed over here and dropped when
      // the remaining lines move up.
      if (IsSysLine(key, 0) || IsZeroText(key) || IsLoanAct(type) || IsTradeAct(type, false)) continue;
      if (!All) {
        const int mark = GetActCheckNo(type);
        // As in the category replacement, 0 stands for any mark and another number for that mark
        // alone.
        if (Mark == 0 ? mark == 0 : mark != Mark) continue;
      }
      // The same way of deleting as in GridLineCut: back up both rows, blank them, write the line,
      // and put the rows back on a refusal.
      const QStringList row1 = RowCells(Grid, top), row2 = RowCells(Grid, top + 1);
      for (int c : {4, 5, 6}) Grid->SetCells(c, top, QString());
      for (int c = 0; c < 7; ++c) Grid->SetCells(c, top + 1, QString());
      CachedRow = -1;
      if (!StoreOtherLine(top, true)) {
        // Refused by the data layer (it told the user): the line keeps its cells and stays.
        Grid->SetRows(top, row1);
        Grid->SetRows(top + 1, row2);
        continue;
      }
      // An emptied key is what tells the second pass that this line is gone. It is cleared only
      // after the write has succeeded, since the write still needs it.
      Grid->SetCells(0, top, QString());
      Grid->SetCells(1, top, QString());
      Grid->SetCells(2, top, kZeroCode);
      Grid->SetCells(3, top, kZeroCode);
      ++deleted;
    }
  }
  // Lines still stored move up in order; deleted and new unstored lines go.
  Grid->BeginUpdate();
  // Counts the lines kept so far. It never exceeds the index being read, so a line is copied onto
  // its own place or one above, and no line is overwritten before it is read. With lines at rows
  // 1, 3 and 5 and the middle one deleted, row 5 moves to row 3 and 5 rows remain.
  int kept = 0;
  {
    ScopeExit end{[this] { Grid->EndUpdate(); }};
    for (int i = 0; i < lines; ++i) {
      const int top = 2 * i + 1;
      const QString key = Grid->Cells(0, top);
      if (key.isEmpty() || IsZeroText(key)) continue;
      const int to = 2 * kept + 1;
      if (to != top) {
        Grid->SetRows(to, RowCells(Grid, top));
        Grid->SetRows(to + 1, RowCells(Grid, top + 1));
      }
      ++kept;
    }
    Grid->SetRowCount(kept > 0 ? 1 + 2 * kept : (Grid->FixedRows() > 0 ? 3 : 1));
    if (kept == 0 && Grid->RowCount() == 3)
      for (int r : {1, 2})
        for (int c = 0; c < 7; ++c) Grid->SetCells(c, r, QString());
  }
  // The lines have moved, so old row numbers would point at other lines; the current and the
  // pending row are dropped together with the modified flag.
  CurrentRow = -1;
  PendingRow = -1;
  ActLineModified = false;
  CachedRow = -1;
  // With no line kept only the entry line appended below remains: a second, keyless blank line
  // above it would be a line without date or codes that the user must first remove.
  if (kept == 0) Grid->SetRowCount(1);
  GridCarryCalc(-1);
  Bar->setValue(Bar->minimum());
  CheckPaintBox->update();
  if (budget)
    ShowInfoMessage(deleted == 0 ? QStringLiteral("削除された予算データはありません。") : QStringLiteral("指定した予算データを一括削除しました。"));
  else if (All)
    ShowInfoMessage(deleted == 0 ? QStringLiteral("削除されたアクチュアルデータはありません。")
                                 : QStringLiteral("指定したアクチュアルデータを一括削除しました。"));
  else
    ShowInfoMessage(deleted == 0 ? QStringLiteral("削除されたアクチュアルデータはありません。")
                                 : QStringLiteral("チェックされているアクチュアルデータを削除しました。"));
  // Appends the empty two-row line for new input, so the grid has at least one line again and
  // RowCount - 2 below is valid.
  ActGridAddLine(Grid, ActObjRec);
  GridCarryCalc(-1);
  QApplication::processEvents();
  // Undone before the method ends because the calls below lay out the grid, scroll it and open the
  // editor, which calls for an enabled frame and working grid handlers.
  LineCutRunning = false;
  BarLock = false;
  disabled.End();
  FrameResize();
  GridTopRowSet(1, Grid->RowCount() - 2);
  EditGet(1, Grid->RowCount() - 2);
  CheckPaintBox->update();
}

// --- copy to today -----------------------------------------------------------------------------

void TActualFrame::GoToEmptyLastLine() {
  const int last = Grid->RowCount() - 2;
  // The last line can be reused only if it has no stored key and both of its amounts are zero.
  const bool lastEmpty = last > 0 && IsZeroText(Grid->Cells(0, last)) &&
                         AmountOf(Grid->Cells(4, last).section(u';', 0, 0)).IsZero() &&
                         AmountOf(Grid->Cells(4, last).section(u';', 1, 1)).IsZero();
  if (!lastEmpty) {
    // Leaves the current line first; if that is refused, no line is added. The caller therefore
    // has to check where it ended up.
    if (!SelectLine(-1, false)) return;
    ActGridAddLine(Grid, ActObjRec);
    GridCarryCalc(-1);
    FrameResize();
  }
  GridTopRowSet(1, Grid->RowCount() - 2);
}

void TActualFrame::TodayCopyPopMenuClick() {
  const int source = GetLineTopRow(Grid->Row());
  if (source <= 0 || source + 1 >= Grid->RowCount() || IsSysLine(Grid->Cells(0, source), 0)) return;
  // The source is read into memory now, since going to the last line can store and add lines and
  // so change the rows.
  TActData line;
  ActGridToActData(line, *Grid, source);
  const QString memo = Grid->Cells(2, source + 1), group = Grid->Cells(3, source + 1);
  GoToEmptyLastLine();
  const int top = Grid->RowCount() - 2;
  // Goes on only if the new line is really the current one and has no stored key; otherwise the
  // copy would overwrite another line.
  if (CurrentRow != top || !IsZeroText(Grid->Cells(0, top))) return;
  HideEditor();
  // Budget lines are dated by month, journal lines by day.
  const QString date = Budget() ? GetMonthName(nk::Today()) : FormatDateText(QStringLiteral("yyyy/mm/dd"), nk::Today());
  const nk::CopiedLine c = nk::CleanCopiedLine(line.AccNo, line.CatNo, line.AValue, line.CValue, line.ActType);
  const QString lineNo = Grid->Cells(6, top + 1);
  if (Budget()) {
    ActGridSetLine(Grid, top, kZeroCode, date, c.catNo, QString(), nk::CurrencyText(c.aValue), QString(),
                   QStringLiteral("RECALC"), QString(), QString(), memo, QString(), QString(), QStringLiteral("0"), lineNo);
  } else {
    ActGridSetLine(Grid, top, QStringLiteral("000000000000"), date, c.catNo, c.accNo, nk::CurrencyPairText(c.aValue, c.cValue),
                   QString(), QStringLiteral("RECALC"), c.actType, QString(), memo, group, QString(), QStringLiteral("0"), lineNo);
  }
  CachedRow = -1;
  GridCarryCalc(top);
  // The copy is not stored here; it stays pending, like a pasted line.
  ActLineModified = true;
  RepaintGridRow(top);
  CheckPaintBox->update();
}

// --- column widths and undo --------------------------------------------------------------------

void TActualFrame::ActLenPopMenuClick() {
  HideEditor();
  Grid->setFocus();
  ClearUndoInfo();
  // Painting is held back so the steps in between do not show; the scope exit turns it on again
  // even if one of them throws.
  setUpdatesEnabled(false);
  ScopeExit unlock{[this] { setUpdatesEnabled(true); }};
  // The order counts: the kept widths are reset first, then read back, and only then applied to
  // the grid and the frame.
  PutColWidth(-1, 0);
  GetColWidth();
  ColWidthReset();
  FrameReshow();
}

void TActualFrame::UndoGridEdit(const QString& Text, int ACol, int ARow) {
  if (ARow <= 0 || ARow >= Grid->RowCount() || ACol < 0 || ACol > 6) return;
  if (Panel->isVisible()) EditExit();
  // If the editor is still open and has typing of its own to take back, only that is undone and
  // the grid keeps its cells.
  if (Panel->isVisible() && Edit->isUndoAvailable()) {
    Edit->undo();
    return;
  }
  const int top = GetLineTopRow(ARow);
  // Columns 4 and 5 show one and the same amount, kept in column 4 of the first row; column 5
  // shows it with the opposite sign. Undoing to 1,200 in column 5 thus stores -1,200. The second
  // amount after the semicolon is kept.
  if (ARow == top && (ACol == 4 || ACol == 5)) {
    const Currency shown = AmountOf(Text);
    const Currency c = AmountOf(Grid->Cells(4, top).section(u';', 1, 1));
    Grid->SetCells(4, top, nk::CurrencyPairText(ACol == 4 ? shown : -shown, c));
  } else if (ARow != top) {
    // Cells of the second row hold a first part, a semicolon and the shown text; only the text
    // after the semicolon is replaced.
    Grid->SetCells(ACol, ARow, Grid->Cells(ACol, ARow).section(u';', 0, 0) + u';' + Text);
  } else {
    Grid->SetCells(ACol, ARow, Text);
  }
  CachedRow = -1;
  if (top == CurrentRow) ActLineModified = true;
  GridCarryCalc(top);
  RepaintGridRow(top);
  Panel->hide();
  EditGet(ACol, ARow);
}

// --- the pop-up menu ---------------------------------------------------------------------------

void TActualFrame::BuildPopupMenu() {
  // The frame is the parent and deletes the menu with itself.
  ActPopupMenu = new QMenu(this);
  ActPopupMenu->setObjectName(QStringLiteral("ActPopupMenu"));
  QMenu* m = ActPopupMenu;
  // The object names given here are the keys by which ActPopupMenuPopup finds the items, so a name
  // changed in one place must be changed in the other.
  auto item = [](QMenu* menu, const char* name, const QString& caption, int tag) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setData(tag);
    return a;
  };
  // The submenu and the action that opens it share one name, so either can be found by it.
  auto sub = [](QMenu* menu, const char* name, const QString& caption) {
    QMenu* s = menu->addMenu(caption);
    s->setObjectName(QLatin1String(name));
    s->menuAction()->setObjectName(QLatin1String(name));
    return s;
  };
  // Adds the items for marks 1 to 5. Their names are put together from prefix, number and suffix,
  // such as Check3LineCatRepPopMenu, and the chosen number is passed to the slot as its Tag.
  auto marks = [this](QMenu* menu, const QString& prefix, const QString& suffix, const QString& caption, auto slot) {
    for (int n = 1; n <= 5; ++n) {
      // A mark without a loaded picture is drawn instead, so the item has an icon in either case.
      const QIcon icon(QPixmap::fromImage(ActCheckBmp[n - 1].isNull() ? DrawnActCheckMark(n) : ActCheckBmp[n - 1]));
      QAction* a = menu->addAction(icon, caption);
      a->setObjectName(prefix + QString::number(n) + suffix);
      a->setData(n);
      connect(a, &QAction::triggered, this, [this, slot, n] { (this->*slot)(n); });
    }
  };
  connect(item(m, "LineCutPopMenu", QStringLiteral("行の切り取り"), 0), &QAction::triggered, this, [this] { LineCutPopMenuClick(); });
  connect(item(m, "LineCopyPopMenu", QStringLiteral("行のコピー"), 0), &QAction::triggered, this, [this] { LineCopyPopMenuClick(); });
  connect(item(m, "LinePastePopMenu", QStringLiteral("行の貼り付け"), 0), &QAction::triggered, this, [this] { LinePastePopMenuClick(); });
  QMenu* move = sub(m, "LineMovePopMenu", QStringLiteral("行の移動"));
  connect(item(move, "LineUpPopMenu", QStringLiteral("行を上げる"), 0), &QAction::triggered, this, [this] { LineUpPopMenuClick(); });
  connect(item(move, "LineDownPopMenu", QStringLiteral("行を下げる"), 0), &QAction::triggered, this, [this] { LineDownPopMenuClick(); });
  m->addSeparator();
  connect(item(m, "AllLineCatRepPopMenu", QStringLiteral("全行のカテゴリーの一括変更"), 0), &QAction::triggered, this,
          [this] { AllLineCatRepPopMenuClick(); });
  QMenu* catRep = sub(m, "CheckLineCatRepPopMenu", QStringLiteral("チェック行のカテゴリーの一括変更"));
  marks(catRep, QStringLiteral("Check"), QStringLiteral("LineCatRepPopMenu"), QStringLiteral("の行"),
        &TActualFrame::CheckLineCatRepPopMenuClick);
  // Passes 0, which CatRepSelected reads as any mark.
  connect(item(catRep, "Check0LineCatRepPopMenu", QStringLiteral("すべての行"), 0), &QAction::triggered, this,
          [this] { CheckLineCatRepPopMenuClick(0); });
  m->addSeparator();
  QMenu* on = sub(m, "CheckOnPopMenu", QStringLiteral("チェックマークを付ける"));
  marks(on, QStringLiteral("Check"), QStringLiteral("OnPopMenu"), QString(), &TActualFrame::CheckOnPopMenuClick);
  connect(item(on, "CheckOffPopMenu", QStringLiteral("なし"), 0), &QAction::triggered, this, [this] { CheckOffPopMenuClick(); });
  QMenu* allOn = sub(m, "AllLineCheckOnPopMenu", QStringLiteral("全行にチェックマークを付ける"));
  marks(allOn, QStringLiteral("AllLineCheck"), QStringLiteral("OnPopMenu"), QString(), &TActualFrame::AllLineCheckOnPopMenuClick);
  QMenu* allOff = sub(m, "AllLineCheckOffPopMenu", QStringLiteral("全行からチェックマークを外す"));
  marks(allOff, QStringLiteral("AllLineCheck"), QStringLiteral("OffPopMenu"), QStringLiteral("を外す"),
        &TActualFrame::AllLineCheckOffPopMenuClick);
  connect(item(allOff, "AllLineCheck0OffPopMenu", QStringLiteral("すべて外す"), 0), &QAction::triggered, this,
          [this] { AllLineCheckOffPopMenuClick(0); });
}

void TActualFrame::ActPopupMenuPopup(const QPoint& GlobalPos) {
  if (ActPopupMenu == nullptr) BuildPopupMenu();
  // Worked out anew at each opening, since it depends on the line under the cursor and on whether
  // it has pending changes.
  const nk::RegisterLineEnabling e = nk::RegisterLineItemsFor(*Grid, Grid->Row(), Budget(), ActLineModified);
  // Looks for both an action and a submenu of the name; a name that is not in the menu is passed
  // over without notice.
  auto set = [this](const char* name, bool enabled, bool visible = true) {
    if (auto* a = ActPopupMenu->findChild<QAction*>(QLatin1String(name))) {
      a->setEnabled(enabled);
      a->setVisible(visible);
    }
    if (auto* s = ActPopupMenu->findChild<QMenu*>(QLatin1String(name))) {
      s->menuAction()->setEnabled(enabled);
      s->menuAction()->setVisible(visible);
    }
  };
  // Items that deal with check marks are hidden in the budget, not just greyed out.
  const bool journal = !Budget();
  set("LineCutPopMenu", e.cut);
  set("LineCopyPopMenu", e.copy);
  set("LinePastePopMenu", e.paste);
  set("LineMovePopMenu", e.move);
  set("LineUpPopMenu", e.up);
  set("LineDownPopMenu", e.down);
  set("AllLineCatRepPopMenu", e.allCatRep);
  set("CheckLineCatRepPopMenu", e.checkCatRep, journal);
  set("CheckOnPopMenu", e.checkOn, journal);
  set("CheckOffPopMenu", e.checkOff, journal);
  set("AllLineCheckOnPopMenu", e.allCheckOn, journal);
  set("AllLineCheckOffPopMenu", e.allCheckOff, journal);
  // Returns at once; the chosen command runs later through its triggered signal.
  ActPopupMenu->popup(GlobalPos);
}
