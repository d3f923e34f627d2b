// TBaseViewFrame: the keys on the four grids: moving the selection (skipping rows and periods
// that cannot be selected), opening and closing tree rows, moving tree rows with Ctrl and the
// arrows, stepping the period, and Enter / Space for the register and the cell pop-up list.
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include "controls/TStringListEs.h"
#include "data/Periods.h"
#include "store/Common.h"
#include "store/Data.h"
#include "viewers/BaseView.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerRules.h"

// Escape comes first because it must work with no cell selected. After that the keys act on
// SelectCell, not on the grid that received them.
void TBaseViewFrame::GridKeyPress(TDrawGrid* Grid, QChar Key) {
  Q_UNUSED(Grid);
  // Drops a pending press, a column resize and a drag; the cursor is reset on all four grids,
  // whichever of them it was changed on.
  if (Key == QChar(27)) {
    DownCell = {};
    CatGridMoved = false;
    sizingCol_ = -1;
    EndDrag();
    for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) g->viewport()->unsetCursor();
    return;
  }
  if (SelectCell.Grid == nullptr) return;
  TDrawGrid* grid = SelectCell.Grid;
  const int side = SideOf(grid);
  QString text;
  int index = -1;
  if (!GetRowData(SelectCell.Row, side, text, index)) return;
  // The key must equal the row's own state character, so '+' only opens a closed row and '-' only
  // closes an open one.
  if ((Key == u'+' || Key == u'-') && !text.isEmpty() && text[0] == Key) {
    // As a click on the row's tree mark.
    ClearUndoInfo();
    SBtnChange(side == 1, SelectCell.Row, index);
    return;
  }
  // Columns 0 and 1 of a main grid are the name and carry columns; in a summary grid each column
  // counts as a value.
  const bool valueCell = !(IsMainGrid(grid) && SelectCell.Col < 2);
  if (Key == u' ' && valueCell) {
    // As a right click on the selected cell.
    ClearUndoInfo();
    ShowCellPopup();
    return;
  }
  if (Key != u'\r' && Key != u'\n') return;
  if (valueCell) {
    if (IsMainGrid(grid)) {
      OpenRegister();
      return;
    }
    const int kind = GetTotalColKind(TDispUnit(DispUnit), TotalMode, SelectCell.Col);
    const bool last = SelectCell.Col >= grid->ColCount() - 1;
    // On a summary grid Enter opens the register for kinds up to 1, and for kind 2 on the category
    // side; the last column is excluded.
    if (!last && (kind <= 1 || (side == 1 && kind == 2))) OpenRegister();
    return;
  }
  if (SelectCell.Col == 0) NameCommand(side, text);
}

// Chooses a menu command from the row code. Kind 'N' gives an add command picked by class, so a
// category row of class '7' gives CatAdd2Menu; the other accepted kinds give the side's Rep
// command. A row that matches nothing leaves item empty and runs nothing.
void TBaseViewFrame::NameCommand(int Side, const QString& Row) {
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  if (Row.size() < 10) return;
  const QChar cls = Row[2], kind = Row[3], sub = Row[4];
  QString item;
  if (Side == 0) {
    if (kind == u'N') item = cls == u'4' ? QStringLiteral("AccAdd3Menu") : QStringLiteral("AccAdd1Menu");
    else if (kind == u'A' || kind == u'F' || kind == u'I') item = QStringLiteral("AccRepMenu");
  } else {
    if (kind == u'N') {
      if (cls == u'6') item = QStringLiteral("CatAdd1Menu");
      else if (cls == u'7') item = QStringLiteral("CatAdd2Menu");
      else if (cls == u'9') item = QStringLiteral("CatAdd3Menu");
    } else if ((kind == u'A' && (sub == u'0' || sub == u'6' || sub == u'7')) || (kind == u'F' && sub == u'0')) {
      item = QStringLiteral("CatRepMenu");
    }
  }
  if (item.isEmpty() || !calls.RunCommand) return;
  // The enabled state is asked only when CommandState is wired; without it the command runs
  // unchecked.
  if (calls.CommandState && !calls.CommandState(item).enabled) return;
  calls.RunCommand(item);
}

namespace {
// Ctrl with Home, End or a page key also ends up here, through MoveSelectedRow, and is passed on
// as 0.
int VkOf(int Key) {
  switch (Key) {
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    default: return 0;
  }
}
}  // namespace

void TBaseViewFrame::SelectNameRow(TDrawGrid* Grid, int Row) {
  SelectCellAt(Grid, 0, Row);
  ScrollIntoView(Grid, 0, Row);
}

// Returns true only when a move was made. PosChangeCheck can refuse the move and also supplies the
// new index and level that GridPosChange needs.
bool TBaseViewFrame::MoveSelectedRow(int Key) {
  if (SelectCell.Grid == nullptr || !IsMainGrid(SelectCell.Grid)) return false;
  const int side = SideOf(SelectCell.Grid);
  QString text;
  int index = -1;
  if (!GetRowData(SelectCell.Row, side, text, index)) return false;
  QChar level;
  int newIndex = index;
  if (!PosChangeCheck(uint16_t(VkOf(Key)), index, text, level, newIndex)) return false;
  // The code identifies the row after the move, when its list index and grid row may both have
  // changed.
  const QString code = text.mid(2, 8);
  GridPosChange(side == 1, index, text[1], newIndex, level);
  SelectMovedRow(side == 1, code);
  return true;
}

// Finds the list index by key, then the grid row that shows this index. A row hidden in a closed
// subtree has no grid row, so the selection is left alone.
void TBaseViewFrame::SelectMovedRow(bool Categories, const QString& Code) {
  const TStringListEs* list = Categories ? CategoryList : AccountList;
  if (list == nullptr) return;
  const int moved = list->IndexOfKey(Code);
  const std::vector<Integer>& rows = Categories ? CatIndexList : AccIndexList;
  TDrawGrid* grid = Categories ? CatGrid : AccGrid;
  for (int r = 0; r < grid->RowCount() && r < int(rows.size()); ++r)
    if (rows[std::size_t(r)] == moved) {
      SelectNameRow(grid, r);
      break;
    }
}

// ViewDate is moved before DateChange runs, and BaseViewDisp comes after both, so it gets the
// ColSize and ColDates in force by then. Without the data form or either list only that call is
// skipped.
void TBaseViewFrame::StepPeriod(int Direction) {
  ClearUndoInfo();
  ViewDate = GetPeriodDate(TDispUnit(DispUnit), Direction, ViewDate);
  DateChange();
  if (DataForm != nullptr && AccountList != nullptr && CategoryList != nullptr)
    DataForm->BaseViewDisp(*AccountList, *CategoryList, TDispUnit(DispUnit), ColSize, std::span<const TDateTime>(ColDates));
  DatePaintBox->update();
}

// Tries three cases in order: the name column of a main grid, stepping the period, and plain cell
// movement. The earlier cases return on their own, so a key with Ctrl or Shift never reaches the
// plain movement.
void TBaseViewFrame::GridKeyDown(TDrawGrid* Grid, int& Key, TShiftState Shift) {
  Q_UNUSED(Grid);
  const bool nav = Key == Qt::Key_PageUp || Key == Qt::Key_PageDown || Key == Qt::Key_End || Key == Qt::Key_Home ||
                   Key == Qt::Key_Left || Key == Qt::Key_Right || Key == Qt::Key_Up || Key == Qt::Key_Down;
  if (!nav) return;
  const int key = Key;
  Key = 0;  // the grid's own movement never runs: the selection moves here
  if (SelectCell.Grid == nullptr) return;
  TDrawGrid* grid = SelectCell.Grid;
  const int side = SideOf(grid);
  const bool ctrl = Shift & ssCtrl;
  const bool shift = Shift & ssShift;

  // The name column: open, close and select rows; Ctrl moves the row.
  if (IsMainGrid(grid) && SelectCell.Col == 0) {
    QString text;
    int index = -1;
    if (!GetRowData(SelectCell.Row, side, text, index)) return;
    if (ctrl) {
      MoveSelectedRow(key);
      return;
    }
    // Left closes an open row and Right opens a closed one; on other rows they act as Up and Down.
    if ((key == Qt::Key_Left && text[0] == u'-') || (key == Qt::Key_Right && text[0] == u'+')) {
      SBtnChange(side == 1, SelectCell.Row, index);
      return;
    }
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Up) step = -1;
    else if (key == Qt::Key_Right || key == Qt::Key_Down) step = 1;
    if (step == 0) return;
    // Row 0 is never a target. When no selectable row is left in that direction, the selection
    // stays where it is.
    for (int r = SelectCell.Row + step; r > 0 && r < grid->RowCount(); r += step) {
      QString t;
      int i = -1;
      if (GetRowData(r, side, t, i) && IsSelectableNameRow(t)) {
        SelectNameRow(grid, r);
        return;
      }
    }
    return;
  }

  const bool periodGrid = IsMainGrid(grid);
  const int unit = DispUnit;
  if (periodGrid && (ctrl || key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
    // Other units have no stepping. Ctrl with Up, Down, Home or End passes this test but is
    // neither back nor forward, so it does nothing.
    if (unit < duMonthly || unit > duYearly) return;
    const bool back = (ctrl && key == Qt::Key_Left) || key == Qt::Key_PageDown;
    const bool forward = (ctrl && key == Qt::Key_Right) || key == Qt::Key_PageUp;
    const nk::ViewerCalls& vc = nk::ViewerServices();
    // Refreshed before NextPeriodShown is asked; SystemStartDate stands in when the service is not
    // wired.
    lastDataDate_ = vc.LastDataDate ? vc.LastDataDate() : SystemStartDate;
    // Stepping back stops once the first column starts at or before SystemStartDate.
    if (back && ColDates[0] > SystemStartDate) StepPeriod(-1);
    else if (forward && NextPeriodShown()) StepPeriod(1);
    return;
  }
  if (!periodGrid && ctrl) return;
  if (shift) {
    if (!periodGrid) return;
    // Shift with an arrow acts only at the edge: Left on the first period column turns back and
    // lands on the last one, Right on the last column does the reverse.
    if (key == Qt::Key_Left && SelectCell.Col == 2) {
      if (!PrevDateBtn->isEnabled() || unit < duMonthly || unit > duYearly) return;
      // Saved first, so the same row is selected again whatever the button handler does to
      // SelectCell. ColSize is read after the handler and so is current.
      const int row = SelectCell.Row;
      PrevDateBtnMouseUp(0);
      SelectCellAt(grid, ColSize + 1, row);
      ScrollIntoView(grid, ColSize + 1, row);
    } else if (key == Qt::Key_Right && SelectCell.Col == ColSize + 1) {
      if (!NextDateBtn->isEnabled()) return;
      const int row = SelectCell.Row;
      NextDateBtnMouseUp(0);
      SelectCellAt(grid, 2, row);
      ScrollIntoView(grid, 2, row);
    }
    return;
  }

  int col = SelectCell.Col, row = SelectCell.Row;
  TDrawGrid* target = grid;
  const auto periodOk = [&](TDrawGrid* g, int c, int r) {
    if (!IsMainGrid(g)) return true;
    return IsCellSelectable(g, c, r);
  };
  switch (key) {
    // Home and End also lead from a summary grid to the main grid of the same side, keeping the
    // row; column 2 is the first period and ColSize + 1 the last.
    case Qt::Key_Home:
      target = side == 0 ? AccGrid : CatGrid;
      col = 2;
      break;
    case Qt::Key_End:
      target = side == 0 ? AccGrid : CatGrid;
      col = ColSize + 1;
      break;
    case Qt::Key_Left:
      // Column 2 is the leftmost stop in a main grid, so Left does not enter the carry and name
      // columns.
      if (periodGrid ? col >= 3 : col >= 1) {
        if (!periodOk(grid, col - 1, row)) return;
        --col;
      } else {
        return;
      }
      break;
    case Qt::Key_Right:
      if (periodGrid) {
        if (col >= ColSize + 1) return;
        ++col;
      } else {
        // In a summary grid Right works only on the category side, only onto a column of kind 2,
        // and never onto the last column.
        if (side != 1 || col >= grid->ColCount() - 2) return;
        if (GetTotalColKind(TDispUnit(DispUnit), TotalMode, col + 1) != 2) return;
        ++col;
      }
      break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int step = key == Qt::Key_Up ? -1 : 1;
      int r = row + step;
      while (r > 0 && r < grid->RowCount() && !IsCellSelectable(grid, col, r)) r += step;
      // No selectable row in this column that way: the key is dropped and ViewDate stays
      // unchanged.
      if (r <= 0 || r >= grid->RowCount()) return;
      row = r;
      break;
    }
    default: return;
  }
  // ViewDate follows the selected period. GetColIndex counts periods from 1, hence the minus 1; a
  // summary grid takes the first period shown.
  if (IsMainGrid(target)) ViewDate = ColDates[std::size_t(GetColIndex(col) - 1)];
  else ViewDate = ColDates[0];
  SelectCellAt(target, col, row);
  ScrollIntoView(target, col, row);
}

// Jumps to the matching grid of the other side, main to main and summary to summary. The selection
// is left to the click handling, so a jump has the same effects as a mouse click there.
void TBaseViewFrame::SideJump() {
  if (SelectCell.Grid == nullptr) return;
  TDrawGrid* target = SelectCell.Grid == AccGrid    ? CatGrid
                      : SelectCell.Grid == AccGridS ? CatGridS
                      : SelectCell.Grid == CatGrid  ? AccGrid
                                                    : AccGridS;
  // The other side is made active before the click is simulated, and the focus moves last.
  ActiveGridChange(SideOf(target) == 0 ? btAcc : btCat);
  // A left click on row 1 of the same column, 4 pixels inside its top right corner.
  const TRect r = target->CellRect(SelectCell.Col, 1);
  GridMouseUp(target, mbLeft, 0, r.Right - 4, r.Top + 4);
  target->setFocus(Qt::TabFocusReason);
}
