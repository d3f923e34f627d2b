// TBaseViewFrame: the mouse on the four grids: selecting and pressing cells, the hover, the
// drill-down from a cell, opening tree rows, dragging a tree row to another place or level,
// dragging the border between the two trees, sizing the amount columns, the total arrows and
// the wheel.
#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

#include "controls/DropLine.h"
#include "controls/TStringListEs.h"
#include "platform/ErrorText.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "viewers/BaseView.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/BaseViewCells.h"
#include "viewers/ClickTail.h"
#include "viewers/ViewerPeriods.h"
#include "viewers/ViewerRules.h"

namespace {

constexpr TColor kMoveLineColor = RGBColor(128, 128, 0);  // olive
constexpr int kMoveLineWidth = 4;
constexpr int kAutoScrollMs = 200;
constexpr int kDoubleReleaseMs = 500;


}  // namespace

void TBaseViewFrame::BuildInteraction() {
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) {
    g->OnMouseDown = [this, g](QObject*, TMouseButton b, TShiftState s, int x, int y) { GridMouseDown(g, b, s, x, y); };
    g->OnMouseMove = [this, g](QObject*, TShiftState s, int x, int y) { GridMouseMove(g, s, x, y); };
    g->OnMouseUp = [this, g](QObject*, TMouseButton b, TShiftState s, int x, int y) { GridMouseUp(g, b, s, x, y); };
    g->OnKeyPress = [this, g](QObject*, QChar& k) { GridKeyPress(g, k); };
    g->OnKeyDown = [this, g](QObject*, int& k, TShiftState s) { GridKeyDown(g, k, s); };
    g->SetWheelSteps([this, g](bool down) { GridMouseWheel(g, down); });
    g->viewport()->installEventFilter(this);
    g->setFocusPolicy(Qt::StrongFocus);
  }
  // The drop line of a row drag: two olive bars over the grids (the horizontal one as wide as
  // the name column, the vertical one as high as the grid).
  movLine1_ = new TDropLine(GridPanel, kMoveLineColor);
  movLine2_ = new TDropLine(GridPanel, kMoveLineColor);
  autoScroll_ = new QTimer(this);
  autoScroll_->setInterval(kAutoScrollMs);
  connect(autoScroll_, &QTimer::timeout, this, [this] { AutoScrollStep(); });
  TitlePanel->installEventFilter(this);
  DatePaintBox->installEventFilter(this);
  DatePaintBox->setMouseTracking(true);
  AccGraphPanel->installEventFilter(this);
  AccGraphPanel->setMouseTracking(true);
  AccGraphPaintBox->installEventFilter(this);
  AccGraphPaintBox->setMouseTracking(true);
  for (QToolButton* b : {PrevDateBtn, NextDateBtn}) b->installEventFilter(this);
}

bool TBaseViewFrame::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type t = Event->type();
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS})
    if (Watched == g->viewport() && t == QEvent::Leave) GridMouseLeave(g);
  if (Watched == TitlePanel && t == QEvent::MouseButtonDblClick) {
    TitlePanelDblClick();
    return true;
  }
  if (Watched == DatePaintBox && (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease ||
                                  t == QEvent::Leave || t == QEvent::MouseButtonDblClick)) {
    // A double click on the date header is the header's (the rokuyo line is the title panel's).
    DatePaintBoxMouse(t, t == QEvent::Leave ? nullptr : static_cast<QMouseEvent*>(Event));
    return t != QEvent::Leave;
  }
  if ((Watched == AccGraphPanel || Watched == AccGraphPaintBox) &&
      (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease || t == QEvent::Leave)) {
    if (t == QEvent::Leave) {
      AccGraphPanelMouse(t, nullptr);
    } else {
      auto* me = static_cast<QMouseEvent*>(Event);
      // Panel coordinates for both (the paint box stands inside the panel).
      const QPoint at = static_cast<QWidget*>(Watched)->mapTo(AccGraphPanel, me->position().toPoint());
      QMouseEvent mapped(me->type(), QPointF(at), me->globalPosition(), me->button(), me->buttons(), me->modifiers());
      AccGraphPanelMouse(t, &mapped);
    }
    return false;
  }
  if ((Watched == PrevDateBtn || Watched == NextDateBtn) && t == QEvent::MouseButtonRelease) {
    auto* me = static_cast<QMouseEvent*>(Event);
    auto* b = static_cast<QToolButton*>(Watched);
    if (me->button() != Qt::LeftButton || !b->rect().contains(me->position().toPoint()) || !b->isEnabled()) return false;
    b->setDown(false);
    const TShiftState s = nk::ShiftStateOf(me->modifiers());
    if (b == PrevDateBtn) PrevDateBtnMouseUp(s);
    else NextDateBtnMouseUp(s);
    return true;
  }
  return QFrame::eventFilter(Watched, Event);
}

// --- Cells -------------------------------------------------------------------------------------

TViewCellPlace TBaseViewFrame::PlaceOf(const TDrawGrid* Grid, int Col) const {
  TViewCellPlace place;
  if (IsMainGrid(Grid)) {
    if (Col <= 0) place.Part = TViewCellPlace::pName;
    else if (Col == 1) place.Part = TViewCellPlace::pCarry;
    else {
      place.Part = TViewCellPlace::pPeriod;
      place.Period = GetColIndex(Col);
      place.PeriodEnd = ColDates[std::size_t(place.Period)];
    }
  } else {
    place.Part = TViewCellPlace::pSummary;
    place.Kind = GetTotalColKind(TDispUnit(DispUnit), TotalMode, Col);
  }
  return place;
}

bool TBaseViewFrame::IsCellSelectable(TDrawGrid* Grid, int Col, int Row) const {
  QString text;
  int index = -1;
  if (Grid == nullptr || Row < 1 || !GetRowData(Row, SideOf(Grid), text, index)) return false;
  return IsCellSelectableFor(text, SideOf(Grid) == 0, PlaceOf(Grid, Col), SystemStartDate);
}

bool TBaseViewFrame::GetSelectObjRec(TObjRec& ObjRec, bool& Budget) const {
  Budget = false;
  QString text;
  int index = -1;
  if (SelectCell.Grid == nullptr || !GetRowData(SelectCell.Row, SideOf(SelectCell.Grid), text, index)) return false;
  const TViewCellPlace place = PlaceOf(SelectCell.Grid, SelectCell.Col);
  Budget = place.Part == TViewCellPlace::pSummary && place.Kind == 2;
  ObjRec = SelectObjRecFor(text, SideOf(SelectCell.Grid) == 0, place, TDispUnit(DispUnit), std::span<const TDateTime>(ColDates),
                           ColSize);
  return true;
}

void TBaseViewFrame::RepaintCell(TDrawGrid* Grid, int Col, int Row) {
  if (Grid != nullptr && Col >= 0 && Row >= 0) Grid->InvalidateCell(Col, Row);
}

void TBaseViewFrame::ActiveGridChange(TBaseType ActGrid) {
  ActiveGrid = ActGrid;
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) g->InvalidateRow(0);
}

void TBaseViewFrame::SelectCellAt(TDrawGrid* Grid, int Col, int Row) {
  if (SelectCell.Grid != nullptr) {
    RepaintCell(SelectCell.Grid, SelectCell.Col, SelectCell.Row);
    RepaintCell(SelectCell.Grid == AccGridS ? AccGrid : SelectCell.Grid == CatGridS ? CatGrid : SelectCell.Grid, 0, SelectCell.Row);
  }
  QString text;
  int index = -1;
  GetRowData(Row, SideOf(Grid), text, index);
  SelectCell = {Grid, Col, Row};
  SelectCode = text.section(u'\t', 0, 0);
  RepaintCell(Grid, Col, Row);
  RepaintCell(IsMainGrid(Grid) ? Grid : (Grid == AccGridS ? AccGrid : CatGrid), 0, Row);
}

void TBaseViewFrame::ScrollIntoView(TDrawGrid* Grid, int Col, int Row) {
  TDrawGrid* main = IsMainGrid(Grid) ? Grid : (Grid == AccGridS ? AccGrid : CatGrid);
  // A row hidden under the section headings comes back too.
  const bool cat = main == CatGrid;
  RowsOf(cat).ShowRow(Row, std::max(1, cat ? CatSectionCount : AccSectionCount));
  if (IsMainGrid(Grid) && Col >= 2) {
    const int visible = std::max(1, Grid->VisibleColCount());
    int left = Grid->LeftCol();
    if (Col < left) left = Col;
    else if (Col >= left + visible) left = Col - visible + 1;
    if (left != Grid->LeftCol()) {
      Grid->SetLeftCol(left);
      GridTopLeftChanged(Grid);
    }
  }
}

// --- Mouse down ---------------------------------------------------------------------------------

void TBaseViewFrame::GridMouseDown(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int X, int Y) {
  pendingMenu_ = nullptr;
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  // Sizing an amount column of AccGrid: a press on its title row at a column's right edge.
  if (Grid == AccGrid && Button == mbLeft && Y < AccGrid->RowHeights(0)) {
    for (int c = std::max(2, AccGrid->LeftCol()); c < AccGrid->ColCount(); ++c) {
      const TRect r = AccGrid->CellRect(c, 0);
      if (r.IsEmpty()) continue;
      if (std::abs(X - r.Right) <= 3) {
        sizingCol_ = c;
        pressPos_ = QPoint(X, Y);
        return;
      }
    }
  }
  QString text;
  int index = -1;
  const int side = SideOf(Grid);
  if (row < 0 || !GetRowData(row, side, text, index)) return;
  // A right press leaves the side as it is: its release makes it active before anything shows.
  if (Button == mbRight) {
    if (Grid == AccGrid && row == 0) pendingMenu_ = SizePopMenu;
    else if (Grid == AccGridS && row == 0) pendingMenu_ = TotalModePopMenu;
    else if (IsMainGrid(Grid) && col == 0 && SelectCell.Grid == Grid && SelectCell.Col == 0 && SelectCell.Row == row)
      pendingMenu_ = Grid == AccGrid ? AccountPopMenu : CategoryPopMenu;
    return;
  }
  if ((side == 0) != (ActiveGrid == btAcc) && !(Shift & ssShift)) {
    GridSelLeave();
    ActiveGridChange(side == 0 ? btAcc : btCat);
  }
  if (Button != mbLeft) return;
  DownCell = {Grid, col, row};
  pressPos_ = QPoint(X, Y);
  const TStringListEs* list = side == 0 ? AccountList : CategoryList;
  DownMaxLevel = DownMaxLevelOf(list->Lines(), index);
  if (side == 1 && row == 0) {
    CatGridMoved = true;
    return;
  }
  if (row == 0) return;
  RepaintCell(Grid, col, row);
  if (IsMainGrid(Grid) && col == 0) {
    const QChar level = text.size() > 1 ? text[1] : QChar(u'9');
    if (X >= LevelIndent(level, CharWidth, 0)) {
      dragPrepared_ = true;
      dragMode_ = vmNone;
      dragGrid_ = Grid;
      dropLine_ = QPoint(-1, -1);
      const TRect r = Grid->CellRect(0, row);
      dropStart_ = QPoint(LevelIndent(level, CharWidth, 1), r.Top);
    }
  }
}

// --- Mouse move ---------------------------------------------------------------------------------

void TBaseViewFrame::GridMouseMove(TDrawGrid* Grid, TShiftState Shift, int X, int Y) {
  // Nothing follows the mouse while another program is in front.
  if (!QApplication::activeWindow()) return;
  if (CatGridMoved && (Shift & ssLeft)) {
    // From the border as shown (the stored height shows to the nearest whole row).
    const int h = std::clamp(Y + CatGrid->y() - pressPos_.y(), Level0RowHeight,
                             std::max(Level0RowHeight, GridPanel->height() - Level0RowHeight));
    if (h != AccGridHeight) {
      AccGridHeight = h;
      FrameResize();
    }
    return;
  }
  if (sizingCol_ >= 0 && (Shift & ssLeft)) {
    const TRect r = AccGrid->CellRect(sizingCol_, 0);
    const int w = std::max(X - (r.IsEmpty() ? X : r.Left), 1);
    for (TDrawGrid* g : {AccGrid, CatGrid})
      for (int c = 2; c < g->ColCount(); ++c) g->SetColWidths(c, w);
    return;
  }
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  // Cursors: the column edge of AccGrid's title row, the border on the category title row.
  Qt::CursorShape cursor = Qt::ArrowCursor;
  if (Grid == AccGrid && Y < AccGrid->RowHeights(0) && col >= 2) {
    const TRect r = AccGrid->CellRect(col, 0);
    if (std::abs(X - r.Right) <= 3 || std::abs(X - r.Left) <= 3) cursor = Qt::SplitHCursor;
  } else if ((Grid == CatGrid || Grid == CatGridS) && row == 0) {
    cursor = Qt::SizeVerCursor;
  }
  if (dragPrepared_ && (Shift & ssLeft) && Grid == dragGrid_) {
    DragMove(Grid, X, Y);
    return;
  }
  Grid->viewport()->setCursor(cursor);
  if (Grid == AccGridS) TotalArrowHover(X, Y);
  // Hover: over the name and carry columns, or outside the cells, it goes; it moves to a value
  // cell below the title row that is fully in sight; elsewhere (the title row, a cell cut off
  // at an edge) it stays where it was.
  if (row < 0 || col < 0 || (IsMainGrid(Grid) && col < 2)) {
    ForgetHoverCell();
    return;
  }
  const TRect r = Grid->CellRect(col, row);
  if (row == 0 || r.IsEmpty() || r.Right > Grid->ClientWidth() || r.Bottom > Grid->ClientHeight()) return;
  if (CurCell.Grid == Grid && CurCell.Col == col && CurCell.Row == row) return;
  const TViewCell old = CurCell;
  CurCell = {Grid, col, row};
  if (old.Grid != nullptr) {
    RepaintCell(old.Grid, old.Col, old.Row);
    RepaintCell(old.Grid == AccGridS ? AccGrid : old.Grid == CatGridS ? CatGrid : old.Grid, 0, old.Row);
    MarkDateColumn(old.Grid, old.Col);
  }
  RepaintCell(Grid, col, row);
  RepaintCell(IsMainGrid(Grid) ? Grid : (Grid == AccGridS ? AccGrid : CatGrid), 0, row);
  MarkDateColumn(Grid, col);
}

void TBaseViewFrame::GridMouseLeave(TDrawGrid* Grid) {
  Grid->viewport()->unsetCursor();
  if (Grid == AccGridS) TotalArrowHover(-1, -1);
  ForgetHoverCell();
}

void TBaseViewFrame::ForgetHoverCell() {
  const TViewCell old = CurCell;
  if (old.Grid == nullptr) return;
  CurCell = {};
  RepaintCell(old.Grid, old.Col, old.Row);
  RepaintCell(old.Grid == AccGridS ? AccGrid : old.Grid == CatGridS ? CatGrid : old.Grid, 0, old.Row);
  MarkDateColumn(old.Grid, old.Col);
}

QRect TBaseViewFrame::DateColumnMark(const TDrawGrid* Grid, int ACol) const {
  if (Grid == nullptr || !IsMainGrid(Grid) || ACol < 2 || ACol < Grid->LeftCol()) return QRect();
  return DateColumnMarkRect((ACol - Grid->LeftCol()) * ValueColWidth, ValueColWidth, CharHeight, DatePaintBox->width(),
                            DatePaintBox->height());
}

void TBaseViewFrame::MarkDateColumn(TDrawGrid* Grid, int ACol) {
  const QRect bar = DateColumnMark(Grid, ACol);
  // The header is drawn afresh under the bar: the mark while the cell is hovered, else the
  // header's own face (and whatever text reaches down there).
  if (!bar.isEmpty()) DatePaintBox->update(bar);
}

// --- Row drag -----------------------------------------------------------------------------------

bool TBaseViewFrame::DropLineShown() const { return dragMode_ == vmShow; }
QPoint TBaseViewFrame::DropLinePos() const { return dropLine_; }

void TBaseViewFrame::HideMoveLines() {
  movLine1_->hide();
  movLine2_->hide();
  if (dragMode_ == vmShow) dragMode_ = vmHide;
}

void TBaseViewFrame::DragMove(TDrawGrid* Grid, int X, int Y) {
  if (dragMode_ == vmNone) {
    // The first move only prepares the lines.
    movLine1_->resize(NameColShown, kMoveLineWidth);
    movLine2_->resize(kMoveLineWidth, Grid->height());
    dragMode_ = vmHide;
    return;
  }
  const int side = SideOf(Grid);
  QString dText;
  int dIndex = -1;
  if (!GetRowData(DownCell.Row, side, dText, dIndex)) return;
  const QChar dLevel = dText.size() > 1 ? dText[1] : QChar(u'9');
  if (X < 0 || X >= Grid->ColWidths(0)) {
    autoScroll_->stop();
    HideMoveLines();
    return;
  }
  int fixedBottom = 0;
  for (int r = 0; r < Grid->FixedRows(); ++r) fixedBottom += Grid->RowHeights(r);
  QScrollBar* bar = side == 0 ? AccBar : CatBar;
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  if (Y < fixedBottom && bar->value() > bar->minimum() && dLevel > u'1') {
    HideMoveLines();
    autoScrollDir_ = -1;
    autoScrollY_ = Y;
    if (!autoScroll_->isActive()) {
      bar->setValue(bar->value() - 1);
      autoScroll_->start();
    }
    return;
  }
  if (Y > Grid->ClientHeight() - RowHeight && row >= 0 && bar->value() < bar->maximum()) {
    HideMoveLines();
    autoScrollDir_ = 1;
    autoScrollY_ = Y;
    if (!autoScroll_->isActive()) {
      bar->setValue(bar->value() + 1);
      autoScroll_->start();
    }
    return;
  }
  autoScroll_->stop();

  // The row below the line (B) and the row above it (A), as grid rows and list rows.
  int lineY = 0;
  int belowRow = -1;
  if (row >= 0) {
    belowRow = row;
    lineY = Grid->CellRect(0, row).Top;
  } else {
    const int last = Grid->RowCount() - 1;
    const TRect r = Grid->CellRect(0, last);
    if (r.IsEmpty()) return;
    if (Y < r.Bottom) return;
    lineY = r.Bottom;
  }
  const TStringListEs* list = side == 0 ? AccountList : CategoryList;
  int bIndex = list->Count();
  QString t;
  if (belowRow >= 0 && !GetRowData(belowRow, side, t, bIndex)) return;
  const int aRow = belowRow >= 0 ? belowRow - 1 : Grid->RowCount() - 1;
  int aIndex = -1;
  if (aRow < 0 || !GetRowData(aRow, side, t, aIndex)) return;
  const TDropLevels levels = GetDropLevels(list->Lines(), dIndex, aIndex, bIndex, DownMaxLevel);
  if (!levels.Ok) return;
  int x = SnapDropX(LevelIndent(dLevel, CharWidth, 1) + (X - pressPos_.x()), CharWidth);
  x = std::clamp(x, LevelIndent(levels.Lmin, CharWidth, 1), LevelIndent(levels.Lmax, CharWidth, 1));
  const QPoint line(x, lineY);
  if (line == dropLine_ && dragMode_ == vmShow) return;
  dropLine_ = line;
  dropAIndex_ = aIndex;
  dropBIndex_ = bIndex;
  dragMode_ = vmShow;
  const QPoint origin = Grid->viewport()->mapTo(GridPanel, QPoint(0, 0));
  movLine1_->setGeometry(origin.x(), origin.y() + lineY - kMoveLineWidth / 2, NameColShown, kMoveLineWidth);
  movLine2_->setGeometry(origin.x() + x - kMoveLineWidth / 2, origin.y(), kMoveLineWidth, Grid->ClientHeight());
  movLine1_->show();
  movLine2_->show();
  movLine1_->raise();
  movLine2_->raise();
  Grid->viewport()->setCursor(Qt::DragMoveCursor);
}

void TBaseViewFrame::AutoScrollStep() {
  if (!dragPrepared_ || dragGrid_ == nullptr || !(QApplication::mouseButtons() & Qt::LeftButton)) {
    autoScroll_->stop();
    return;
  }
  QScrollBar* bar = dragGrid_ == AccGrid ? AccBar : CatBar;
  const int y = dragGrid_->viewport()->mapFromGlobal(QCursor::pos()).y();
  int fixedBottom = 0;
  for (int r = 0; r < dragGrid_->FixedRows(); ++r) fixedBottom += dragGrid_->RowHeights(r);
  const bool inBand = autoScrollDir_ < 0 ? y < fixedBottom : y > dragGrid_->ClientHeight() - RowHeight;
  const bool room = autoScrollDir_ < 0 ? bar->value() > bar->minimum() : bar->value() < bar->maximum();
  // The pointer's y as last seen by the grid, when the system cursor says nothing useful.
  if (!inBand && !(autoScrollY_ >= 0 && (autoScrollDir_ < 0 ? autoScrollY_ < fixedBottom
                                                          : autoScrollY_ > dragGrid_->ClientHeight() - RowHeight))) {
    autoScroll_->stop();
    return;
  }
  if (!room) {
    autoScroll_->stop();
    return;
  }
  bar->setValue(bar->value() + autoScrollDir_);
}

bool TBaseViewFrame::DropRow(TDrawGrid* Grid) {
  const int side = SideOf(Grid);
  TStringListEs* list = side == 0 ? AccountList : CategoryList;
  QString dText;
  int dIndex = -1;
  if (!GetRowData(DownCell.Row, side, dText, dIndex)) return false;
  const QChar oldLevel = dText[1];
  const QChar level = DropLevelAt(dropLine_.x(), CharWidth);
  const QString code = dText.mid(2, 8);
  const bool beside = dropBIndex_ == dIndex || dropAIndex_ == dIndex;
  if (!(beside && level == oldLevel)) GridPosChange(side == 1, dIndex, oldLevel, dropBIndex_, level);
  // The moved row becomes the selected name cell.
  const int moved = list->IndexOfKey(code);
  const std::vector<Integer>& index = side == 0 ? AccIndexList : CatIndexList;
  for (int r = 0; r < Grid->RowCount() && r < int(index.size()); ++r)
    if (index[std::size_t(r)] == moved) {
      SelectCellAt(Grid, 0, r);
      ScrollIntoView(Grid, 0, r);
      break;
    }
  Grid->InvalidateGrid();
  return true;
}

void TBaseViewFrame::EndDrag() {
  autoScroll_->stop();
  HideMoveLines();
  dragPrepared_ = false;
  dragMode_ = vmNone;
  dragGrid_ = nullptr;
  dropLine_ = QPoint(-1, -1);
  autoScrollY_ = -1;
}

// --- Mouse up -----------------------------------------------------------------------------------

void TBaseViewFrame::GridMouseUp(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Grid->viewport()->unsetCursor();
  // The menu a right press chose opens once the release has had its steps.
  QMenu* menu = Button == mbRight ? pendingMenu_ : nullptr;
  pendingMenu_ = nullptr;
  ReleaseSteps(Grid, Button, Shift, X, Y);
  if (menu == nullptr) return;
  if (menu == AccountPopMenu) AccountPopMenuPopup();
  else if (menu == CategoryPopMenu) CategoryPopMenuPopup();
  else if (menu == SizePopMenu) SizePopMenuPopup();
  else if (menu == TotalModePopMenu) TotalModePopMenuPopup();
  menu->popup(Grid->viewport()->mapToGlobal(QPoint(X, Y)));
}

void TBaseViewFrame::ReleaseSteps(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TViewCell pressed = DownCell;
  DownCell = {};
  if (pressed.Grid != nullptr) {
    RepaintCell(pressed.Grid, pressed.Col, pressed.Row);
    RepaintCell(pressed.Grid, 0, pressed.Row);
  }
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);

  // A column of AccGrid sized by the mouse: the amount width follows it.
  if (sizingCol_ >= 0) {
    sizingCol_ = -1;
    const int width = AccGrid->ColWidths(std::min(std::max(2, AccGrid->LeftCol()), AccGrid->ColCount() - 1));
    if (width != ValueColWidth) {
      const int length = FldLengthForWidth(width, CharWidth);
      if (length != FldLength) {
        ClearUndoInfo();
        FldLength = length;
        IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("FldLength"), length);
        DataChanged = true;
      }
      FrameReshow();
      SetColumnWidths();
      DatePaintBox->update();
      MouseUpTime = 0;
      return;
    }
    // A press on the edge without a drag is a click on the title row (a double click there
    // asks for the automatic width).
  }
  // A second release on AccGrid's title row at a column edge: the automatic amount width.
  if (Grid == AccGrid && row == 0 && Y < AccGrid->RowHeights(0)) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (MouseUpTime > 0 && now - MouseUpTime < kDoubleReleaseMs && col >= 3) {
      const TRect r = AccGrid->CellRect(col, 0);
      if (X < r.Left + 5 || X > r.Right - 5) {
        const int length = GetAutoFldLength(ColSize);
        if (length != FldLength) {
          FldLength = length;
          IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("FldLength"), length);
          DataChanged = true;
          FrameReshow();
        }
      }
      MouseUpTime = 0;
      return;
    }
    MouseUpTime = now;
  }
  // The total arrows of AccGridS's title row, for either button (the right one then opens the
  // title row's menu); the release goes on as a click on the title row, in the columns as they
  // are now.
  if (Grid == AccGridS && row == 0 && col >= 0) {
    const int item = TotalArrowAt(X, Y);
    if (item >= 0) {
      TotalModePopMenuClick(item);
      Grid->MouseToCell(X, Y, col, row);
    }
  }
  // Released outside the cells with no row drag under way (a border drag included): the
  // selection goes; a border drag released on a cell just ends.
  if ((col < 0 || row < 0) && dragMode_ == vmNone) {
    CatGridMoved = false;
    EndDrag();
    GridSelLeave();
    return;
  }
  if (CatGridMoved) {
    CatGridMoved = false;
    EndDrag();
    return;
  }
  const int side = SideOf(Grid);
  if ((side == 0) != (ActiveGrid == btAcc) && !(Shift & ssShift)) {
    GridSelLeave();
    ActiveGridChange(side == 0 ? btAcc : btCat);
  }
  if (dragPrepared_ && Button == mbLeft && dragMode_ == vmShow && dropLine_ != dropStart_ && pressed.Grid == dragGrid_) {
    TDrawGrid* g = dragGrid_;
    DownCell = pressed;
    autoScroll_->stop();
    HideMoveLines();
    DropRow(g);
    DownCell = {};
    EndDrag();
    return;
  }
  EndDrag();
  if (col < 0 || row < 0) return;
  QString text;
  int index = -1;
  if (!GetRowData(row, side, text, index)) return;

  // The title row and the carry column: the cell is selected, nothing more.
  if (row == 0 || (IsMainGrid(Grid) && col == 1)) {
    SelectCellAt(Grid, col, row);
    return;
  }
  if (!(IsMainGrid(Grid) && col == 0)) {
    // A period or summary cell.
    if (!IsCellSelectable(Grid, col, row)) return;
    const bool already = SelectCell.Grid == Grid && SelectCell.Col == col && SelectCell.Row == row;
    const TViewCellPlace place = PlaceOf(Grid, col);
    ViewDate = place.Part == TViewCellPlace::pPeriod ? ColDates[std::size_t(place.Period - 1)] : ColDates[0];
    if (already) {
      ClearUndoInfo();
      if (Button == mbRight) {
        ShowCellPopup();
      } else {
        OpenRegister();
        // The register now stands where this click was: the second click of a double click is
        // this one's, not a click on the register.
        if (!isVisible()) nk::DropDoubleClickTail(Grid->viewport()->mapToGlobal(QPoint(X, Y)), Grid->PressTime());
      }
      return;
    }
    SelectCellAt(Grid, col, row);
    if (Button == mbRight) ShowCellPopup();
    return;
  }
  if (Button == mbRight) return;
  // A name cell.
  const QChar level = text.size() > 1 ? text[1] : QChar(u'9');
  if (X < LevelIndent(level, CharWidth, 0)) {
    if (text[0] == u'+' || text[0] == u'-') {
      ClearUndoInfo();
      SBtnChange(side == 1, row, index);
    }
    return;
  }
  const bool selected = SelectCell.Grid == Grid && SelectCell.Col == 0 && SelectCell.Row == row;
  if (!IsSelectableNameRow(text) || !selected) {
    SelectCellAt(Grid, 0, row);
    return;
  }
  NameCommand(side, text);
}

void TBaseViewFrame::GridMouseWheel(TDrawGrid* Grid, bool Down) {
  // The grid under the pointer: this platform sends the wheel there, also while a cell is pressed.
  TDrawGrid* main = SideOf(Grid) == 0 ? AccGrid : CatGrid;
  QScrollBar* bar = main == AccGrid ? AccBar : CatBar;
  ViewLeftCol = main->LeftCol();
  if (Down && bar->value() < bar->maximum()) bar->setValue(bar->value() + 1);
  else if (!Down && bar->value() > bar->minimum()) bar->setValue(bar->value() - 1);
}

// --- Drill-down ---------------------------------------------------------------------------------

bool TBaseViewFrame::SelectedLinesObject(TObjRec& rec) {
  if (SelectCell.Grid == nullptr) return false;
  BudgetMode = amActual;
  ActualListType = 0;
  bool budget = false;
  if (!GetSelectObjRec(rec, budget)) return false;
  const TViewCellPlace place = PlaceOf(SelectCell.Grid, SelectCell.Col);
  // A day or month from 2100 on (the last week or fiscal period of the view runs into it) holds
  // no line, and the register takes none there: it opens neither the register nor the list.
  if (place.Part == TViewCellPlace::pPeriod && rec.Date1 >= ViewEndDate()) return false;
  if (place.Part == TViewCellPlace::pSummary) {
    if (place.Kind == 2) {
      if (rec.Code.size() > 2 && rec.Code[2] == u'M') return false;
      BudgetMode = amBudget;
    } else if (place.Kind > 1) {
      return false;
    }
  }
  return true;
}

void TBaseViewFrame::OpenRegister() {
  TObjRec rec;
  if (!SelectedLinesObject(rec)) return;
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  if (calls.OpenRegister) calls.OpenRegister(rec, QString(), QString());
}

void TBaseViewFrame::ShowCellPopup() {
  TObjRec rec;
  if (!SelectedLinesObject(rec)) return;
  const TRect r = SelectCell.Grid->CellRect(SelectCell.Col, SelectCell.Row);
  QPoint topLeft = SelectCell.Grid->viewport()->mapToGlobal(QPoint(r.Left, r.Top));
  const QPoint bottomRight = SelectCell.Grid->viewport()->mapToGlobal(QPoint(r.Right, r.Bottom));
  if (SelectCell.Row == 0) topLeft.setY(DatePaintBox->mapToGlobal(QPoint(0, 0)).y());
  const nk::BaseViewCalls& calls = nk::BaseViewServices();
  if (!calls.ViewPopShow) return;
  try {
    calls.ViewPopShow(rec, BudgetMode == amBudget, QRect(topLeft, bottomRight - QPoint(1, 1)), FontSize);
  } catch (const std::exception& error) {
    // The lines could not be read: the list stays closed and the user is told why.
    MessageDlg(nk::ErrorBoxText(error), mtError, mbOK);
  }
}
