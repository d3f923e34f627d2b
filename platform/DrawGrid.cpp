/*
 * Draws a scrollable grid of cells with fixed leading rows and columns, and handles its keys,
 * mouse, wheel and focus. Mouse presses and most key moves reach MoveCurrent, which asks
 * SelectCell, then sets the current cell and selection, scrolls it into view and calls Click. The
 * selection spans from the current cell to an anchor cell. Changed counts or options pass through
 * CountsChanged, which brings this state back into range. Painting and hit testing share the same
 * layout: fixed cells first, then those from the scroll position on.
 */
#include "platform/DrawGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kWheelNotch = 120;  // angle delta of one wheel step
constexpr int kSizingGrip = 3;    // pixels either side of a column edge that take a sizing drag

// The last focus change of the application: what had the focus before the widget that has it now
// (one watch for all grids, so that no grid's state is written while it is being destroyed).
QPointer<QWidget> g_focusBefore;
QPointer<QWidget> g_focusNow;

// Connects once, when the first grid is built. Without an application object the flag stays unset,
// so a later grid can still connect. The pointers are QPointers, so a widget destroyed since reads
// as null.
void WatchFocus() {
  static bool watching = false;
  if (watching || !qApp) return;
  watching = true;
  QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget* now) {
    g_focusBefore = old;
    g_focusNow = now;
  });
}

}  // namespace

TDrawGrid::TDrawGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  setFocusPolicy(Qt::StrongFocus);
  WatchFocus();
  // Moves must arrive with no button held, or the sizing cursor could not follow the pointer over
  // column edges.
  viewport()->setMouseTracking(true);
  setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  // Qt no longer erases the viewport before painting, so paintEvent has to cover the whole dirty
  // area itself.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  SetScrollBars(ssBoth);
  UpdateScrollBars();
}

TDrawGrid::~TDrawGrid() = default;

// ---------------------------------------------------------------------------------------------
// Counts and sizes

void TDrawGrid::SetColCount(int value) {
  // At least one column stays, which keeps ColCount() - 1 a valid upper bound for the clamps
  // elsewhere.
  value = std::max(1, value);
  if (value == ColCount()) return;
  // Columns that remain keep their widths; added ones get the default.
  colWidths_.resize(static_cast<size_t>(value), defaultColWidth_);
  // One column must stay scrollable: a grid with 2 fixed columns cut down to 2 columns keeps 1
  // fixed.
  if (fixedCols_ >= value) fixedCols_ = value - 1;
  CountsChanged();
}

void TDrawGrid::SetRowCount(int value) {
  // Rows follow the rules of SetColCount: one row at least, and one of them scrollable.
  value = std::max(1, value);
  if (value == RowCount()) return;
  rowHeights_.resize(static_cast<size_t>(value), defaultRowHeight_);
  if (fixedRows_ >= value) fixedRows_ = value - 1;
  CountsChanged();
}

void TDrawGrid::SetFixedCols(int value) {
  value = std::clamp(value, 0, ColCount() - 1);
  if (value == fixedCols_) return;
  fixedCols_ = value;
  // Goes before CountsChanged, which builds the selection and the scroll bars from these
  // positions.
  HomeToFirstScrollableCell();
  CountsChanged();
}

void TDrawGrid::SetFixedRows(int value) {
  value = std::clamp(value, 0, RowCount() - 1);
  if (value == fixedRows_) return;
  fixedRows_ = value;
  HomeToFirstScrollableCell();
  CountsChanged();
}

// A change of the fixed counts starts the grid afresh: the current cell, the selection and the
// scroll position go to the first scrollable cell of both axes.
void TDrawGrid::HomeToFirstScrollableCell() {
  // The anchor is the corner of the selection opposite the current cell; equal to it, the
  // selection is one cell.
  col_ = anchorCol_ = leftCol_ = fixedCols_;
  row_ = anchorRow_ = topRow_ = fixedRows_;
}

// After a change of counts the current cell, the selection and the scroll position are brought
// back into the grid; the first scrollable cell is the lowest each may be.
void TDrawGrid::CountsChanged() {
  auto fixCol = [&](int c) { return std::clamp(c, fixedCols_, ColCount() - 1); };
  auto fixRow = [&](int r) { return std::clamp(r, fixedRows_, RowCount() - 1); };
  // Set directly, not through MoveCurrent, so a change of counts neither asks SelectCell nor calls
  // Click.
  col_ = fixCol(col_);
  row_ = fixRow(row_);
  anchorCol_ = fixCol(anchorCol_);
  anchorRow_ = fixRow(anchorRow_);
  // In row selection the range reaches from the first scrollable column to the last, whatever the
  // column was before.
  if (options_ & goRowSelect) {
    col_ = fixedCols_;
    anchorCol_ = ColCount() - 1;
  }
  selection_ = {std::min(col_, anchorCol_), std::min(row_, anchorRow_), std::max(col_, anchorCol_),
                std::max(row_, anchorRow_)};
  leftCol_ = fixCol(leftCol_);
  topRow_ = fixRow(topRow_);
  // Settles the scroll position before the bars take their ranges and values from it.
  ClampTopLeft();
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetDefaultColWidth(int value) {
  defaultColWidth_ = std::max(0, value);
  // Overwrites widths set for single columns as well.
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  ClampTopLeft();
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetDefaultRowHeight(int value) {
  defaultRowHeight_ = std::max(0, value);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  ClampTopLeft();
  UpdateScrollBars();
  viewport()->update();
}

int TDrawGrid::ColWidths(int index) const {
  // An index outside the grid gets the default width instead of reading past the vector.
  if (index < 0 || index >= ColCount()) return defaultColWidth_;
  return colWidths_[static_cast<size_t>(index)];
}

int TDrawGrid::RowHeights(int index) const {
  if (index < 0 || index >= RowCount()) return defaultRowHeight_;
  return rowHeights_[static_cast<size_t>(index)];
}

void TDrawGrid::SetColWidths(int index, int value) {
  if (index < 0 || index >= ColCount()) return;
  // The scroll position is not clamped here, unlike in SetDefaultColWidth, so the columns do not
  // shift under the pointer while one is being sized. A width of 0 hides the column.
  colWidths_[static_cast<size_t>(index)] = std::max(0, value);
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetRowHeights(int index, int value) {
  if (index < 0 || index >= RowCount()) return;
  rowHeights_[static_cast<size_t>(index)] = std::max(0, value);
  UpdateScrollBars();
  viewport()->update();
}

void TDrawGrid::SetGridLineWidth(int value) {
  gridLineWidth_ = std::max(0, value);
  UpdateScrollBars();
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Geometry

// A hidden scroll area lays its viewport out only when it is shown; until then the client area
// is the frame's contents (less scroll bars that are always on), as the windows size their grids
// before showing them.
int TDrawGrid::ClientWidth() const {
  if (isVisible()) return viewport()->width();
  int w = contentsRect().width();
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) w -= verticalScrollBar()->sizeHint().width();
  return std::max(0, w);
}

int TDrawGrid::ClientHeight() const {
  if (isVisible()) return viewport()->height();
  int h = contentsRect().height();
  if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) h -= horizontalScrollBar()->sizeHint().height();
  return std::max(0, h);
}

int TDrawGrid::ColLeft(int ACol) const {
  if (ACol < 0 || ACol >= ColCount()) return -1;
  // A scrollable column before leftCol_ is scrolled away behind the fixed ones.
  if (ACol >= fixedCols_ && ACol < leftCol_) return -1;
  int x = 0;
  // Fixed columns come first, then those from leftCol_. With one fixed column, widths of 64, lines
  // of 1 and leftCol_ 3, column 4 starts at 65 + 65 = 130.
  for (int c = 0; c < std::min(ACol, fixedCols_); ++c) x += ColWidths(c) + gridLineWidth_;
  for (int c = leftCol_; c < ACol; ++c) x += ColWidths(c) + gridLineWidth_;
  // A column that starts at or beyond the right edge also gives -1, which the loops in paintEvent
  // and ColSizingEdgeAt take as their end.
  return x < ClientWidth() ? x : -1;
}

int TDrawGrid::RowTop(int ARow) const {
  if (ARow < 0 || ARow >= RowCount()) return -1;
  if (ARow >= fixedRows_ && ARow < topRow_) return -1;
  int y = 0;
  for (int r = 0; r < std::min(ARow, fixedRows_); ++r) y += RowHeights(r) + gridLineWidth_;
  for (int r = topRow_; r < ARow; ++r) {
    y += RowHeights(r) + gridLineWidth_;
    // Leaving early keeps the cost to the rows on view, even when asked for a row far down a long
    // list.
    if (y >= ClientHeight()) return -1;
  }
  return y < ClientHeight() ? y : -1;
}

TRect TDrawGrid::CellRect(int ACol, int ARow) const {
  const int x = ColLeft(ACol);
  const int y = RowTop(ARow);
  if (x < 0 || y < 0) return TRect();
  return Bounds(x, y, ColWidths(ACol), RowHeights(ARow));
}

void TDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) const {
  TGridCoord c = MouseCoord(X, Y);
  ACol = c.X;
  ARow = c.Y;
}

TGridCoord TDrawGrid::MouseCoord(int X, int Y) const {
  // A grid line belongs to the cell on its left (above it).
  auto find = [&](int pos, int fixed, int first, int count, int limit, auto size) {
    // Positions outside the client area belong to no cell, as during a drag that has left the
    // grid.
    if (pos < 0 || pos >= limit) return -1;
    int edge = 0;
    // Fixed cells are walked first because they stay in place while the rest scrolls. With a size
    // of 64 and a line of 1, position 64 is still cell 0 and position 65 is the next cell.
    for (int i = 0; i < std::min(fixed, count); ++i) {
      edge += size(i) + gridLineWidth_;
      if (pos < edge) return i;
    }
    for (int i = first; i < count && edge < limit; ++i) {
      edge += size(i) + gridLineWidth_;
      if (pos < edge) return i;
    }
    // The position lies in the empty area after the last cell.
    return -1;
  };
  TGridCoord result;
  result.X = find(X, fixedCols_, leftCol_, ColCount(), ClientWidth(), [&](int i) { return ColWidths(i); });
  result.Y = find(Y, fixedRows_, topRow_, RowCount(), ClientHeight(), [&](int i) { return RowHeights(i); });
  // A miss on one axis makes the whole result a miss, so no caller gets half a cell.
  if (result.X < 0 || result.Y < 0) result = {-1, -1};
  return result;
}

int TDrawGrid::ColSizingEdgeAt(int X, int Y) const {
  if (!(options_ & goColSizing)) return -1;
  int titleHeight = 0;
  // Only the band of fixed rows takes a sizing drag; without fixed rows its height is 0 and no
  // edge is found.
  for (int r = 0; r < fixedRows_; ++r) titleHeight += RowHeights(r) + gridLineWidth_;
  if (Y < 0 || Y >= titleHeight || X < 0 || X >= ClientWidth()) return -1;
  // The nearest edge within the grip; the right edge of a column is where its grid line starts.
  int best = -1;
  // Starts one beyond the grip, so an edge 3 pixels away still counts and one 4 pixels away does
  // not.
  int bestDistance = kSizingGrip + 1;
  for (int c = fixedColSizing_ ? 0 : fixedCols_; c < ColCount(); ++c) {
    // Jumps over the columns scrolled away between the fixed ones and leftCol_.
    if (c == fixedCols_ && c < leftCol_) c = leftCol_;
    const int left = ColLeft(c);
    // From leftCol_ on, -1 means the column starts beyond the right edge, and so do those after
    // it. A fixed column without a place is merely passed over.
    if (left < 0) {
      if (c >= leftCol_) break;
      continue;
    }
    // A hidden column offers no edge, so the grip stays with the visible column beside it.
    if (ColWidths(c) <= 0) continue;
    const int distance = std::abs(X - (left + ColWidths(c)));
    if (distance < bestDistance) {
      best = c;
      bestDistance = distance;
    }
  }
  return best;
}

int TDrawGrid::VisibleColCount() const {
  // Counts only scrollable columns that are shown whole. The last one needs no room for its grid
  // line, and the result can be 0 in a narrow grid.
  int x = 0;
  for (int c = 0; c < fixedCols_; ++c) x += ColWidths(c) + gridLineWidth_;
  int n = 0;
  for (int c = leftCol_; c < ColCount(); ++c) {
    x += ColWidths(c);
    if (x > ClientWidth()) break;
    x += gridLineWidth_;
    ++n;
  }
  return n;
}

int TDrawGrid::VisibleRowCount() const {
  // Counts like VisibleColCount. Callers that use it as a page size raise it to at least 1.
  int y = 0;
  for (int r = 0; r < fixedRows_; ++r) y += RowHeights(r) + gridLineWidth_;
  int n = 0;
  for (int r = topRow_; r < RowCount(); ++r) {
    y += RowHeights(r);
    if (y > ClientHeight()) break;
    y += gridLineWidth_;
    ++n;
  }
  return n;
}

int TDrawGrid::MaxTopRow() const {
  // Walks up from the last row for as long as the rows fit below the fixed ones. With room for 100
  // pixels, rows of 24 and lines of 1, the sums are 24, 49, 74 and 99, so the fourth row from the
  // end is the highest top row needed.
  int room = ClientHeight();
  for (int r = 0; r < fixedRows_; ++r) room -= RowHeights(r) + gridLineWidth_;
  int top = RowCount() - 1;
  int used = RowHeights(top);
  // The last row counts even if it does not fit, so a very low window still has a top row.
  while (top > fixedRows_ && used + gridLineWidth_ + RowHeights(top - 1) <= room) {
    --top;
    used += gridLineWidth_ + RowHeights(top);
  }
  return std::max(top, fixedRows_);
}

int TDrawGrid::MaxLeftCol() const {
  // The same walk as in MaxTopRow, from the last column leftwards.
  int room = ClientWidth();
  for (int c = 0; c < fixedCols_; ++c) room -= ColWidths(c) + gridLineWidth_;
  int left = ColCount() - 1;
  int used = ColWidths(left);
  while (left > fixedCols_ && used + gridLineWidth_ + ColWidths(left - 1) <= room) {
    --left;
    used += gridLineWidth_ + ColWidths(left);
  }
  return std::max(left, fixedCols_);
}

// ---------------------------------------------------------------------------------------------
// Scrolling

void TDrawGrid::ClampTopLeft() {
  // Normally no empty space is left after the last column; with keepLeftCol_ set, the left column
  // stays where it was put, limited only to the scrollable columns.
  leftCol_ = std::clamp(keepLeftCol_ ? leftCol_ : std::min(leftCol_, MaxLeftCol()), fixedCols_, ColCount() - 1);
  topRow_ = std::clamp(std::min(topRow_, MaxTopRow()), fixedRows_, RowCount() - 1);
}

void TDrawGrid::SetLeftCol(int value) {
  // Limited to the columns that exist, not to MaxLeftCol, so a caller may scroll further than the
  // grid needs.
  value = std::clamp(value, fixedCols_, ColCount() - 1);
  if (value != leftCol_) MoveTopLeft(value, topRow_);
}

void TDrawGrid::SetTopRow(int value) {
  value = std::clamp(value, fixedRows_, RowCount() - 1);
  if (value != topRow_) MoveTopLeft(leftCol_, value);
}

void TDrawGrid::MoveTopLeft(int left, int top) {
  // An unchanged position ends here, so TopLeftChanged reports real moves only and a repeated call
  // costs no repaint.
  if (left == leftCol_ && top == topRow_) return;
  leftCol_ = left;
  topRow_ = top;
  UpdateScrollBars();
  viewport()->update();
  TopLeftChanged();
}

void TDrawGrid::UpdateScrollBars() {
  // Setting a bar calls scrollContentsBy. Without this flag the first bar set would move the grid
  // using the old value of the other one.
  updatingScrollBars_ = true;
  QScrollBar* v = verticalScrollBar();
  // The bar counts rows, not pixels. The range includes topRow_ even beyond MaxTopRow, or setValue
  // would cut it down and the bar would disagree with the grid.
  v->setRange(fixedRows_, std::max(MaxTopRow(), topRow_));
  v->setPageStep(std::max(1, VisibleRowCount()));
  v->setSingleStep(1);
  v->setValue(topRow_);
  QScrollBar* h = horizontalScrollBar();
  h->setRange(fixedCols_, std::max(MaxLeftCol(), leftCol_));
  h->setPageStep(std::max(1, VisibleColCount()));
  h->setSingleStep(1);
  h->setValue(leftCol_);
  updatingScrollBars_ = false;
}

void TDrawGrid::scrollContentsBy(int, int) {
  if (updatingScrollBars_) return;
  // The pixel distances Qt passes are ignored, because the bar values are themselves the row and
  // column to show first.
  MoveTopLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TDrawGrid::ShowCurrent() {
  int top = topRow_;
  // A current cell in the fixed rows is shown without scrolling, so the top row stays.
  if (row_ >= fixedRows_) {
    if (row_ < top) {
      top = row_;
    } else {
      int room = ClientHeight();
      for (int r = 0; r < fixedRows_; ++r) room -= RowHeights(r) + gridLineWidth_;
      // Lowest top row from which the current row is wholly shown.
      int first = row_;
      int used = RowHeights(row_);
      while (first > fixedRows_ && used + gridLineWidth_ + RowHeights(first - 1) <= room) {
        --first;
        used += gridLineWidth_ + RowHeights(first);
      }
      // Scrolls down only as far as needed. If four rows fit and the current row is 10, the top
      // row must be at least 7: a top of 5 becomes 7, a top of 8 stays.
      top = std::max(top, first);
    }
  }
  int left = leftCol_;
  // With whole rows selected, a move between rows leaves the horizontal position alone.
  if (!(options_ & goRowSelect) && col_ >= fixedCols_) {
    if (col_ < left) {
      left = col_;
    } else {
      int room = ClientWidth();
      for (int c = 0; c < fixedCols_; ++c) room -= ColWidths(c) + gridLineWidth_;
      int first = col_;
      int used = ColWidths(col_);
      while (first > fixedCols_ && used + gridLineWidth_ + ColWidths(first - 1) <= room) {
        --first;
        used += gridLineWidth_ + ColWidths(first);
      }
      left = std::max(left, first);
    }
  }
  // Both axes move in one call, so TopLeftChanged comes at most once.
  MoveTopLeft(left, top);
}

// ---------------------------------------------------------------------------------------------
// Current cell and selection

void TDrawGrid::SetCol(int value) {
  // Setting the column it already has does nothing, whereas MoveTo with the current cell asks
  // SelectCell and calls Click again.
  if (value != col_) MoveTo(value, row_);
}

void TDrawGrid::SetRow(int value) {
  if (value != row_) MoveTo(col_, value);
}

void TDrawGrid::MoveTo(int ACol, int ARow) { MoveCurrent(ACol, ARow, true); }

void TDrawGrid::MoveCurrent(int ACol, int ARow, bool moveAnchor) {
  // A cell outside the grid is ignored, not clamped. Fixed cells pass this test; the mouse and key
  // handlers keep them out before calling.
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount()) return;
  // Asked before anything changes, so a refusal leaves the cell, selection and scroll position as
  // they were.
  if (!SelectCell(ACol, ARow)) return;
  col_ = ACol;
  row_ = ARow;
  // The anchor stays behind only when a range is being extended and the options allow ranges.
  if (moveAnchor || !(options_ & goRangeSelect)) {
    anchorCol_ = col_;
    anchorRow_ = row_;
  }
  if (options_ & goRowSelect) anchorCol_ = ColCount() - 1;
  const int left = (options_ & goRowSelect) ? std::min(fixedCols_, ColCount() - 1) : std::min(col_, anchorCol_);
  selection_ = {left, std::min(row_, anchorRow_), std::max(col_, anchorCol_), std::max(row_, anchorRow_)};
  ShowCurrent();
  viewport()->update();
  // Comes last, so that its handler finds the cell, selection and scroll position settled. It runs
  // for moves by key and wheel too, not just for mouse clicks.
  Click();
}

void TDrawGrid::SetSelection(const TGridRect& value) {
  // The corners may come in either order; they are sorted first and then limited to the grid,
  // fixed cells included.
  TGridRect s{std::min(value.Left, value.Right), std::min(value.Top, value.Bottom),
              std::max(value.Left, value.Right), std::max(value.Top, value.Bottom)};
  s.Left = std::clamp(s.Left, 0, ColCount() - 1);
  s.Right = std::clamp(s.Right, 0, ColCount() - 1);
  s.Top = std::clamp(s.Top, 0, RowCount() - 1);
  s.Bottom = std::clamp(s.Bottom, 0, RowCount() - 1);
  // The top left corner becomes the current cell and the bottom right the anchor. SelectCell is
  // not asked and Click is not called.
  col_ = s.Left;
  row_ = s.Top;
  anchorCol_ = s.Right;
  anchorRow_ = s.Bottom;
  selection_ = s;
  ShowCurrent();
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Look

void TDrawGrid::SetOptions(TGridOptions value) {
  if (value == options_) return;
  options_ = value;
  // Switching row selection changes which columns the selection spans, so it is built anew.
  CountsChanged();
}

void TDrawGrid::SetDrawingStyle(TGridDrawingStyle value) {
  drawingStyle_ = value;
  viewport()->update();
}

void TDrawGrid::SetScrollBars(TScrollStyle value) {
  scrollBars_ = value;
  const bool h = value == ssHorizontal || value == ssBoth;
  const bool v = value == ssVertical || value == ssBoth;
  setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TDrawGrid::SetColor(TColor value) {
  color_ = value;
  viewport()->update();
}

void TDrawGrid::SetFixedColor(TColor value) {
  fixedColor_ = value;
  viewport()->update();
}

void TDrawGrid::SetGridLineColor(TColor value) {
  gridLineColor_ = value;
  viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Repainting

void TDrawGrid::InvalidateCell(int ACol, int ARow) {
  const TRect r = CellRect(ACol, ARow);
  // Includes the grid lines right of and below the cell, since paintEvent draws them together with
  // it.
  if (!r.IsEmpty()) viewport()->update(r.ToQRect().adjusted(0, 0, gridLineWidth_, gridLineWidth_));
}

void TDrawGrid::InvalidateRow(int ARow) {
  const int y = RowTop(ARow);
  if (y >= 0) viewport()->update(QRect(0, y, ClientWidth(), RowHeights(ARow) + gridLineWidth_));
}

void TDrawGrid::InvalidateCol(int ACol) {
  const int x = ColLeft(ACol);
  if (x >= 0) viewport()->update(QRect(x, 0, ColWidths(ACol) + gridLineWidth_, ClientHeight()));
}

void TDrawGrid::InvalidateGrid() { viewport()->update(); }

void TDrawGrid::PaintCell(TCanvas& canvas, int c, int r, const QRect& rect, bool focused) {
  const bool fixed = c < fixedCols_ || r < fixedRows_;
  TGridDrawState state = 0;
  if (fixed) {
    // Fixed cells never count as focused or selected, even when SetSelection covers them.
    state |= gdFixed;
  } else {
    if (focused && c == col_ && r == row_) state |= gdFocused;
    if (selection_.Contains(c, r)) state |= gdSelected;
  }
  TColor back = color_;
  TColor text = nk::FromQColor(palette().color(QPalette::WindowText));
  if (fixed) {
    back = fixedColor_;
  } else if ((state & gdSelected) &&
             (!(state & gdFocused) || (options_ & (goDrawFocusSelected | goRowSelect)))) {
    // Selected cells are highlighted, but the focused one only if the options ask for it. When the
    // grid loses the focus, the current cell is no longer focused and is highlighted like the
    // rest.
    back = clHighlight;
    text = clHighlightText;
  }
  // Font, brush and pen are set afresh for each cell, so what a handler changes while drawing one
  // does not carry over to the next.
  canvas.Font.Assign(font());
  canvas.Font.Color = text;
  canvas.Brush.Color = back;
  canvas.Brush.Style = bsSolid;
  canvas.Pen = TPen();
  QPainter& p = canvas.Painter();
  // With default drawing off, the background of the cell is left to DrawCell.
  if (defaultDrawing_) {
    if (fixed && drawingStyle_ == gdsGradient) {
      QLinearGradient g(rect.topLeft(), rect.bottomLeft());
      g.setColorAt(0, nk::ToQColor(clWindow));
      g.setColorAt(1, nk::ToQColor(clBtnFace));
      p.fillRect(rect, g);
    } else {
      p.fillRect(rect, nk::ToQColor(back));
    }
  }
  DrawCell(c, r, TRect::FromQRect(rect), state);
  // Drawn after DrawCell, or the handler's own fill would cover the dotted frame.
  if (defaultDrawing_ && (state & gdFocused) && !(options_ & goRowSelect)) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(nk::ToQColor(clHighlightText), 0, Qt::DotLine));
    // One pixel less each way, because drawRect with a thin pen draws its right and bottom lines
    // just outside the rectangle.
    p.drawRect(rect.adjusted(0, 0, -1, -1));
    p.restore();
  }
}

void TDrawGrid::paintEvent(QPaintEvent* event) {
  QPainter p(viewport());
  TCanvas canvas(&p);
  // Points to a local canvas, so it holds only during this call and is cleared at the end.
  canvas_ = &canvas;
  const QRect dirty = event->rect();
  const bool focused = hasFocus();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  // The viewport paints opaquely, so a cell its owner leaves undrawn (an empty list, rows not yet
  // filled) would show stale pixels: erase with the grid colour first, as the window's own
  // background erase does before an owner-drawn grid paints.
  if (!defaultDrawing_) p.fillRect(dirty, nk::ToQColor(color_));

  // Visible columns and rows in drawing order: fixed ones, then from LeftCol / TopRow.
  std::vector<int> cols;
  std::vector<int> rows;
  for (int c = 0; c < fixedCols_; ++c) {
    if (ColLeft(c) >= 0) cols.push_back(c);
  }
  // Stops at the first column without a place, so the work depends on the columns on view and not
  // on the column count.
  for (int c = leftCol_; c < ColCount() && ColLeft(c) >= 0; ++c) cols.push_back(c);
  for (int r = 0; r < fixedRows_; ++r) {
    if (RowTop(r) >= 0) rows.push_back(r);
  }
  for (int r = topRow_; r < RowCount() && RowTop(r) >= 0; ++r) rows.push_back(r);

  int gridRight = 0;
  int gridBottom = 0;
  const QColor fixedLine = nk::ToQColor(clBtnShadow);
  const QColor line = nk::ToQColor(gridLineColor_);
  for (int r : rows) {
    const int y = RowTop(r);
    const int h = RowHeights(r);
    // Measured before the dirty test below, so the edges of the cell area are right in a partial
    // repaint too.
    gridBottom = std::max(gridBottom, y + h + gridLineWidth_);
    for (int c : cols) {
      const int x = ColLeft(c);
      const int w = ColWidths(c);
      gridRight = std::max(gridRight, x + w + gridLineWidth_);
      const QRect cell(x, y, w, h);
      if (!dirty.intersects(cell.adjusted(0, 0, gridLineWidth_, gridLineWidth_))) continue;
      // The painter state is restored after each cell, so clipping or a transform set by a handler
      // ends with that cell.
      p.save();
      PaintCell(canvas, c, r, cell, focused);
      p.restore();
      if (gridLineWidth_ <= 0) continue;
      const bool fixed = c < fixedCols_ || r < fixedRows_;
      // A line switched off still has its gap filled, in the cell's background colour, as nothing
      // else would paint those pixels.
      const bool vert = (options_ & (fixed ? goFixedVertLine : goVertLine)) != 0;
      const bool horz = (options_ & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
      const QColor lc = fixed ? fixedLine : line;
      const QColor back = nk::ToQColor(fixed ? fixedColor_ : color_);
      // The vertical strip covers the corner below the cell, so the horizontal one ends at the
      // cell's width.
      p.fillRect(QRect(x + w, y, gridLineWidth_, h + gridLineWidth_), vert ? lc : back);
      p.fillRect(QRect(x, y + h, w, gridLineWidth_), horz ? lc : back);
    }
  }
  // The client area right of and below the cells shows the grid colour.
  const QColor back = nk::ToQColor(color_);
  // The right strip takes the full height and the lower one stops at gridRight, so the two do not
  // overlap.
  if (gridRight < cw) p.fillRect(QRect(gridRight, 0, cw - gridRight, ch), back);
  if (gridBottom < ch) p.fillRect(QRect(0, gridBottom, std::min(gridRight, cw), ch - gridBottom), back);
  canvas_ = nullptr;
}

void TDrawGrid::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int oldLeft = leftCol_;
  const int oldTop = topRow_;
  // A larger window can show more cells at the end, so the scroll position may have to move back
  // to fill it.
  ClampTopLeft();
  UpdateScrollBars();
  // The position was changed without MoveTopLeft, so the event is raised here, and only if
  // something moved.
  if (oldLeft != leftCol_ || oldTop != topRow_) TopLeftChanged();
}

// ---------------------------------------------------------------------------------------------
// Overridable behaviour

void TDrawGrid::DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State) {
  if (OnDrawCell) OnDrawCell(this, ACol, ARow, Rect, State);
}

bool TDrawGrid::SelectCell(int ACol, int ARow) {
  // Without a handler each cell may be selected; a handler refuses by setting this to false.
  bool can = true;
  if (OnSelectCell) OnSelectCell(this, ACol, ARow, can);
  return can;
}

void TDrawGrid::TopLeftChanged() {
  if (OnTopLeftChanged) OnTopLeftChanged(this);
}

void TDrawGrid::Click() {
  if (OnClick) OnClick(this);
}

void TDrawGrid::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TDrawGrid::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TDrawGrid::DoExit() {
  if (OnExit) OnExit(this);
}

void TDrawGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TDrawGrid::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TDrawGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TDrawGrid::MouseEnter() {}
void TDrawGrid::MouseLeave() {}

void TDrawGrid::KeyDown(int& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TDrawGrid::KeyUp(int& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TDrawGrid::KeyPress(QChar& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

// Without a handler that takes the wheel, each step moves the current row.
void TDrawGrid::SetWheelSteps(std::function<void(bool Down)> Step) {
  // Replaces both wheel handlers, each with its own copy of Step. Marking the wheel as handled
  // keeps the current row from moving as well.
  OnMouseWheelDown = [Step](QObject*, TShiftState, int, int, bool& handled) {
    Step(true);
    handled = true;
  };
  OnMouseWheelUp = [Step](QObject*, TShiftState, int, int, bool& handled) {
    Step(false);
    handled = true;
  };
}

bool TDrawGrid::DoMouseWheelDown(TShiftState Shift, int X, int Y) {
  bool handled = false;
  if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, X, Y, handled);
  // Goes through SetRow, so SelectCell can still refuse the step. At the last row nothing happens.
  if (!handled && row_ < RowCount() - 1) SetRow(row_ + 1);
  return true;
}

bool TDrawGrid::DoMouseWheelUp(TShiftState Shift, int X, int Y) {
  bool handled = false;
  if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, X, Y, handled);
  // Stops at the first scrollable row and never enters the fixed ones.
  if (!handled && row_ > fixedRows_) SetRow(row_ - 1);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Input

bool TDrawGrid::StartColSizing(int X, int Y) {
  const int c = ColSizingEdgeAt(X, Y);
  if (c < 0) return false;
  sizingCol_ = c;
  // The drag measures from this starting point and width, so rounding or the minimum width cannot
  // build up an error from move to move.
  sizingStartX_ = X;
  sizingStartWidth_ = ColWidths(c);
  ShowSizingCursor(X, Y);
  return true;
}

// The sizing cursor while a column is sized or the pointer is over an edge; otherwise the cursor
// set here goes (one an owner set stays).
void TDrawGrid::ShowSizingCursor(int X, int Y) {
  if (sizingCol_ >= 0 || ColSizingEdgeAt(X, Y) >= 0) {
    viewport()->setCursor(Qt::SplitHCursor);
    sizingCursor_ = true;
  } else if (sizingCursor_) {
    viewport()->unsetCursor();
    sizingCursor_ = false;
  }
}

// What a press does besides its mouse-down event: a left press on a column edge starts sizing
// the column (and gives back the focus it took); any other press takes the focus, and a left
// press on a cell makes it current.
void TDrawGrid::TakePress(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  const int y = event->position().toPoint().y();
  const TMouseButton button = nk::MouseButtonOf(event->button());
  const TShiftState shift = nk::ShiftStateOf(event->modifiers(), event->buttons());
  const bool sizing = button == mbLeft && StartColSizing(x, y);
  if (sizing) {
    // Sizing a column does nothing else: the focus this press took goes back where it was.
    if (enterPending_ && hasFocus()) {
      // Cleared before the focus moves on. focusOutEvent then finds the grid never entered, so
      // neither DoEnter nor DoExit is called for a press that only sizes.
      enterPending_ = false;
      // The remembered widget counts only if this grid was the last to receive the focus;
      // otherwise the focus is just cleared.
      QWidget* before = g_focusNow == this ? g_focusBefore.data() : nullptr;
      if (before && before->isVisible() && before->isEnabled() && before != this)
        before->setFocus(Qt::OtherFocusReason);
      else
        clearFocus();
    }
  } else {
    if (focusPolicy() != Qt::NoFocus && !hasFocus()) setFocus(Qt::MouseFocusReason);
    // Fires the enter event now instead of from the timer, so handlers see the enter before the
    // cell changes.
    EnterIfPending();
  }
  if (button == mbLeft && !sizing) {
    const TGridCoord cell = MouseCoord(x, y);
    // A press outside the cells gives -1 and fails this test just as a fixed cell does, so the
    // current cell stays.
    if (cell.X >= fixedCols_ && cell.Y >= fixedRows_) {
      const bool extend = (shift & ssShift) && (options_ & goRangeSelect);
      // With Shift the anchor stays and the selection stretches from it to the pressed cell.
      MoveCurrent(cell.X, cell.Y, !extend);
      selecting_ = true;
    }
  }
}

void TDrawGrid::mousePressEvent(QMouseEvent* event) {
  pressTime_ = event->timestamp();
  // Kept so that a double click can tell whether its first press landed here.
  lastPress_ = {event->timestamp(), event->button()};
  // Comes before MouseDown, so that a handler reads the cell just pressed as the current one.
  TakePress(event);
  MouseDown(nk::MouseButtonOf(event->button()), nk::ShiftStateOf(event->modifiers(), event->buttons()),
            event->position().toPoint().x(), event->position().toPoint().y());
}

void TDrawGrid::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  const int y = event->position().toPoint().y();
  if (sizingCol_ >= 0 && !(event->buttons() & Qt::LeftButton)) sizingCol_ = -1;  // its release went elsewhere
  if (sizingCol_ >= 0) {
    // The starting width plus the distance moved: a column of 80 pressed at 200 and dragged to 215
    // becomes 95, but never less than the minimum.
    const int width = std::max(colSizingMinWidth_, sizingStartWidth_ + x - sizingStartX_);
    if (width != ColWidths(sizingCol_)) {
      SetColWidths(sizingCol_, width);
      if (OnColSized) OnColSized(this);
    }
  } else if (selecting_ && (event->buttons() & Qt::LeftButton)) {
    const TGridCoord cell = MouseCoord(x, y);
    // Fixed cells and places outside the cells are passed over, so a drag beyond them leaves the
    // selection as it was.
    if (cell.X >= fixedCols_ && cell.Y >= fixedRows_ &&
        (options_ & goRangeSelect ? (cell.X != anchorCol_ || cell.Y != anchorRow_)
                                  : (cell.X != col_ || cell.Y != row_))) {
      if (options_ & goRangeSelect) {
        // A drag moves the far corner of the selection; the current cell stays.
        anchorCol_ = (options_ & goRowSelect) ? ColCount() - 1 : cell.X;
        anchorRow_ = cell.Y;
        const int left = (options_ & goRowSelect) ? fixedCols_ : std::min(col_, anchorCol_);
        selection_ = {left, std::min(row_, anchorRow_), std::max(col_, anchorCol_), std::max(row_, anchorRow_)};
        viewport()->update();
      } else {
        // Unlike a range drag, this asks SelectCell and calls Click for each new cell the pointer
        // reaches.
        MoveCurrent(cell.X, cell.Y, true);
      }
    }
  }
  // The second condition lets the cursor go even after column sizing has been switched off.
  if ((options_ & goColSizing) || sizingCursor_) ShowSizingCursor(x, y);
  MouseMove(nk::ShiftStateOf(event->modifiers(), event->buttons()), x, y);
}

void TDrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    selecting_ = false;
    if (sizingCol_ >= 0) {
      // Must be reset first, as ShowSizingCursor keeps the sizing cursor for as long as a column
      // is being sized.
      sizingCol_ = -1;
      ShowSizingCursor(event->position().toPoint().x(), event->position().toPoint().y());
    }
  }
  MouseUp(nk::MouseButtonOf(event->button()), nk::ShiftStateOf(event->modifiers(), event->buttons()),
          event->position().toPoint().x(), event->position().toPoint().y());
}

// The second press of a double click: the double click first, then the press with ssDouble.
// A second press on a column edge sizes the column as the first one does. When the first press
// went elsewhere (to a pop-up that it closed), this press is the first the grid has: it takes
// the focus and the cell as a press does, before the double click.
void TDrawGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  pressTime_ = event->timestamp();
  const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  // The first press must be of the same button and within the system's double-click interval. The
  // times are put in order before subtracting, since an unsigned difference would wrap round to a
  // huge value.
  const bool firstPressHere = lastPress_.Button == event->button() && event->timestamp() >= lastPress_.Time &&
                              event->timestamp() - lastPress_.Time <= static_cast<quint64>(interval);
  // Forgotten once used, so the same press cannot serve as the first one of another double click.
  lastPress_ = {};
  if (!firstPressHere) TakePress(event);
  else if (event->button() == Qt::LeftButton) StartColSizing(event->position().toPoint().x(), event->position().toPoint().y());
  DblClick();
  const TShiftState shift = nk::ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble;
  MouseDown(nk::MouseButtonOf(event->button()), shift, event->position().toPoint().x(),
            event->position().toPoint().y());
}

void TDrawGrid::wheelEvent(QWheelEvent* event) {
  // Fine wheels and touchpads send parts of a step, which add up here: three turns of -50 make
  // -150, giving one step down with -30 kept for the next event.
  int& pending = wheelPending_;
  pending += event->angleDelta().y();
  const TShiftState shift = nk::ShiftStateOf(event->modifiers(), event->buttons());
  const QPoint pos = event->position().toPoint();
  while (pending <= -kWheelNotch) {
    pending += kWheelNotch;
    DoMouseWheelDown(shift, pos.x(), pos.y());
  }
  while (pending >= kWheelNotch) {
    pending -= kWheelNotch;
    DoMouseWheelUp(shift, pos.x(), pos.y());
  }
  // Accepted even at the first or last row, so the wheel does not go on to scroll a parent window.
  event->accept();
}

bool TDrawGrid::focusNextPrevChild(bool next) {
  // Returning false makes Qt hand Tab to keyPressEvent instead of moving the focus.
  if (options_ & goTabs) return false;  // Tab moves between cells
  return QAbstractScrollArea::focusNextPrevChild(next);
}

void TDrawGrid::keyPressEvent(QKeyEvent* event) {
  int key = event->key();
  const TShiftState shift = nk::ShiftStateOf(event->modifiers());
  // The handler gets the key by reference and can set it to 0. That skips the navigation below,
  // though the characters of the key still reach KeyPress.
  KeyDown(key, shift);
  if (key != 0) {
    const bool extend = (shift & ssShift) && (options_ & goRangeSelect);
    const bool rowSelect = options_ & goRowSelect;
    // Extending steps from the anchor, the corner that moves; a plain move steps from the current
    // cell.
    int c = extend ? anchorCol_ : col_;
    int r = extend ? anchorRow_ : row_;
    const int page = std::max(1, VisibleRowCount());
    bool move = true;
    switch (key) {
      case Qt::Key_Up: --r; break;
      case Qt::Key_Down: ++r; break;
      case Qt::Key_Left:
        if (rowSelect) {
          // With whole rows selected, Left and Right scroll the columns instead of moving between
          // cells.
          SetLeftCol(leftCol_ - 1);
          move = false;
        } else {
          --c;
        }
        break;
      case Qt::Key_Right:
        if (rowSelect) {
          // Stops once the last column is shown, which SetLeftCol by itself would not do.
          SetLeftCol(std::min(leftCol_ + 1, MaxLeftCol()));
          move = false;
        } else {
          ++c;
        }
        break;
      case Qt::Key_PageUp: r -= page; break;
      case Qt::Key_PageDown: r += page; break;
      case Qt::Key_Home:
        // With Ctrl, Home and End go to the first or last row and keep the column; without it they
        // move along the row.
        if (shift & ssCtrl) r = fixedRows_;
        else c = fixedCols_;
        break;
      case Qt::Key_End:
        if (shift & ssCtrl) r = RowCount() - 1;
        else c = ColCount() - 1;
        break;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        if (!(options_ & goTabs)) {
          move = false;
          break;
        }
        // Qt usually reports Shift+Tab as Backtab, but Tab with Shift is taken the same way.
        // Moving past either end of a row wraps into the neighbouring row.
        if (key == Qt::Key_Backtab || (shift & ssShift)) {
          if (--c < fixedCols_) {
            c = ColCount() - 1;
            --r;
          }
        } else if (++c >= ColCount()) {
          c = fixedCols_;
          ++r;
        }
        // Tab on the very last cell must stay put. Without this the clamp below would pull the row
        // back and jump to the first cell of the last row.
        if (r < fixedRows_ || r >= RowCount()) move = false;
        break;
      default: move = false; break;
    }
    if (move) {
      c = std::clamp(c, fixedCols_, ColCount() - 1);
      r = std::clamp(r, fixedRows_, RowCount() - 1);
      if (extend && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
        // Only the anchor moves: the current cell and scroll position stay, and neither SelectCell
        // nor Click is called.
        anchorCol_ = rowSelect ? ColCount() - 1 : c;
        anchorRow_ = r;
        const int left = rowSelect ? fixedCols_ : std::min(col_, anchorCol_);
        selection_ = {left, std::min(row_, anchorRow_), std::max(col_, anchorCol_), std::max(row_, anchorRow_)};
        viewport()->update();
      } else if (c != col_ || r != row_) {
        // At the edge of the grid the clamped cell equals the current one, so holding an arrow key
        // there raises no further events.
        MoveCurrent(c, r, true);
      }
    }
  }
  const QString text = event->text();
  for (QChar ch : text) {
    if (ch.unicode() == 0x7f) continue;  // X11's text of Delete: the key deletes, it is no character
    // A copy, because KeyPress may change it; a change by the handler ends here.
    QChar k = ch;
    KeyPress(k);
  }
  // Enter and Escape that nobody took are left to the window (default and cancel buttons).
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    // A handler that set the key to 0 in KeyDown has taken it, so such an Enter is accepted and
    // does not press the window's default button.
    event->ignore();
  } else {
    event->accept();
  }
}

void TDrawGrid::keyReleaseEvent(QKeyEvent* event) {
  int key = event->key();
  KeyUp(key, nk::ShiftStateOf(event->modifiers()));
  event->accept();
}

void TDrawGrid::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
  if (event->reason() == Qt::MouseFocusReason) {
    // The press that gave the focus comes next and decides; should it not come, the enter event
    // fires once the events of the moment are handled.
    enterPending_ = true;
    // Tied to this grid, so the timer does nothing once the grid is destroyed. Whichever of press
    // and timer comes first clears the flag, so the enter event fires once.
    QTimer::singleShot(0, this, [this] { EnterIfPending(); });
    return;
  }
  enterPending_ = false;
  // Remembers that DoEnter was called, so that focusOutEvent calls DoExit only to match it.
  entered_ = true;
  DoEnter();
}

void TDrawGrid::EnterIfPending() {
  if (!enterPending_) return;
  enterPending_ = false;
  // The focus may have gone elsewhere before the timer fired; then there is no enter event.
  if (!hasFocus()) return;
  entered_ = true;
  DoEnter();
}

void TDrawGrid::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
  // A timer still waiting then finds nothing to do.
  enterPending_ = false;
  if (!entered_) return;  // a press that sized a column gave the focus back before entering
  entered_ = false;
  DoExit();
}

void TDrawGrid::enterEvent(QEnterEvent* event) {
  QAbstractScrollArea::enterEvent(event);
  MouseEnter();
}

void TDrawGrid::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  MouseLeave();
}
