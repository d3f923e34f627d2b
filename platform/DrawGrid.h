#pragma once
// TDrawGrid: the owner-drawn grid every list window of the program stands on.
//
// The grid knows only geometry and the current cell: column and row counts, fixed (title) rows
// and columns, column widths and row heights, the first scrollable row and column shown
// (TopRow, LeftCol), the current cell and the selection. What a cell shows is drawn by DrawCell
// (overridden by subclasses) or by the OnDrawCell handler, on the canvas that Canvas() returns
// while the grid paints. Scrolling is by whole rows and columns.
//
// Coordinates: X and Y of mouse events, CellRect and MouseToCell are in the client area (the
// viewport, inside the frame). A cell rectangle (TRect, right and bottom edges outside) does not
// include the grid line at its right and bottom.
#include <QAbstractScrollArea>

#include <algorithm>
#include <vector>

#include "platform/Color.h"
#include "platform/Events.h"
#include "platform/Gdi.h"

enum TGridOption : unsigned {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goDrawFocusSelected = 1u << 5,
  goTabs = 1u << 6,
  goRowSelect = 1u << 7,
  goThumbTracking = 1u << 8,  // accepted; the grid always follows the thumb
  goColSizing = 1u << 9,      // the user sizes columns by their edges in the fixed rows
};
using TGridOptions = unsigned;

enum TGridDrawStateBit : unsigned { gdSelected = 1u << 0, gdFocused = 1u << 1, gdFixed = 1u << 2 };
using TGridDrawState = unsigned;

enum TGridDrawingStyle { gdsClassic, gdsThemed, gdsGradient };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

struct TGridCoord {
  int X = 0;  // column
  int Y = 0;  // row
};

// A block of cells, inclusive on all sides.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
  bool operator==(const TGridRect&) const = default;
};

class TDrawGrid;
using TDrawCellEvent =
    std::function<void(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(QObject* Sender, int ACol, int ARow, bool& CanSelect)>;

class TDrawGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TDrawGrid(QWidget* parent = nullptr);
  ~TDrawGrid() override;

  // Counts. RowCount and ColCount are at least 1; a fixed count is kept below the total count.
  int ColCount() const { return static_cast<int>(colWidths_.size()); }
  int RowCount() const { return static_cast<int>(rowHeights_.size()); }
  void SetColCount(int value);
  void SetRowCount(int value);
  int FixedCols() const { return fixedCols_; }
  int FixedRows() const { return fixedRows_; }
  void SetFixedCols(int value);
  void SetFixedRows(int value);

  // Sizes. Writing a default size gives every column (row) that size.
  int DefaultColWidth() const { return defaultColWidth_; }
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultColWidth(int value);
  void SetDefaultRowHeight(int value);
  int ColWidths(int index) const;
  int RowHeights(int index) const;
  void SetColWidths(int index, int value);
  void SetRowHeights(int index, int value);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int value);

  // Scrolling: first scrollable column and row shown.
  int LeftCol() const { return leftCol_; }
  int TopRow() const { return topRow_; }
  void SetLeftCol(int value);
  void SetTopRow(int value);
  // Scrollable columns (rows) that fit wholly into the client area from LeftCol (TopRow).
  int VisibleColCount() const;
  int VisibleRowCount() const;

  // The current cell and the selection.
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int value);
  void SetRow(int value);
  // Moves the current cell (asking SelectCell first) and shows it.
  void MoveTo(int ACol, int ARow);
  TGridRect Selection() const { return selection_; }
  void SetSelection(const TGridRect& value);

  // Look.
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions value);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool value) { defaultDrawing_ = value; }
  TGridDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TGridDrawingStyle value);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor value);
  TColor GridLineColor() const { return gridLineColor_; }
  void SetGridLineColor(TColor value);

  // Column sizing (goColSizing): over a column's right edge in the fixed (title) rows the pointer
  // shows the sizing cursor; a left-button drag from there sizes that column, live, down to
  // ColSizingMinWidth, keeping the sizing cursor until the release. Hidden columns (width 0) have
  // no edge. The release goes on to OnMouseUp, where owners read the new widths.
  int ColSizingMinWidth() const { return colSizingMinWidth_; }
  void SetColSizingMinWidth(int value) { colSizingMinWidth_ = std::max(0, value); }
  // Whether the fixed columns are sized too (they are by default).
  bool FixedColSizing() const { return fixedColSizing_; }
  void SetFixedColSizing(bool value) { fixedColSizing_ = value; }
  int SizingCol() const { return sizingCol_; }  // the column being sized, -1 when none
  // The column whose edge lies within a few pixels of (X, Y) in the fixed rows, or -1.
  int ColSizingEdgeAt(int X, int Y) const;

  // Geometry.
  TRect CellRect(int ACol, int ARow) const;  // empty (0, 0, 0, 0) when the cell is not shown
  void MouseToCell(int X, int Y, int& ACol, int& ARow) const;  // -1, -1 outside every cell
  TGridCoord MouseCoord(int X, int Y) const;
  int ClientWidth() const;
  int ClientHeight() const;

  // Repainting (the grid repaints in its next paint event).
  void InvalidateCell(int ACol, int ARow);
  void InvalidateRow(int ARow);
  void InvalidateCol(int ACol);
  void InvalidateGrid();

  // The canvas of the running paint event, with the cell's brush colour and font (colour
  // included) set before DrawCell as the grid paints it; nullptr outside painting.
  TCanvas* Canvas() const { return canvas_; }

  // Events.
  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TNotifyEvent OnTopLeftChanged;
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TMouseWheelUpDownEvent OnMouseWheelDown;
  TMouseWheelUpDownEvent OnMouseWheelUp;
  TNotifyEvent OnColSized;  // a sizing drag changed the width of SizingCol()
  // Sets both wheel events to Step (Down true for a step down), marking each step handled so
  // the grid's own row move does not follow.
  void SetWheelSteps(std::function<void(bool Down)> Step);
  // The window system's time stamp of the last press on the grid (a double click's second press
  // included), for owners that judge a double click as the window system does.
  quint64 PressTime() const { return pressTime_; }
  // With KeepLeftCol on, the left column stays where it was put when the grid is resized or its
  // columns change, even when that leaves room to the right of the last column (a grid whose
  // columns go in groups keeps its first group whole); off (the default), the grid moves it left
  // to fill its width.
  void SetKeepLeftCol(bool value) { keepLeftCol_ = value; }

 protected:
  // Overridable behaviour, each calling its event where one exists.
  virtual void DrawCell(int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  virtual bool SelectCell(int ACol, int ARow);
  virtual void TopLeftChanged();
  virtual void Click();
  virtual void DblClick();
  virtual void DoEnter();
  virtual void DoExit();
  void EnterIfPending();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void KeyDown(int& Key, TShiftState Shift);
  virtual void KeyUp(int& Key, TShiftState Shift);
  virtual void KeyPress(QChar& Key);
  virtual bool DoMouseWheelDown(TShiftState Shift, int X, int Y);
  virtual bool DoMouseWheelUp(TShiftState Shift, int X, int Y);

  // Qt plumbing.
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool focusNextPrevChild(bool next) override;

 private:
  // Left (top) edge of a column (row) in client coordinates, or -1 when it is not shown.
  int ColLeft(int ACol) const;
  int RowTop(int ARow) const;
  // Largest TopRow (LeftCol) that still fills the client area.
  int MaxTopRow() const;
  int MaxLeftCol() const;
  void ClampTopLeft();
  void MoveTopLeft(int left, int top);
  void ShowCurrent();  // scrolls so that the current cell is shown
  void MoveCurrent(int ACol, int ARow, bool moveAnchor);
  void UpdateScrollBars();
  void CountsChanged();
  void HomeToFirstScrollableCell();
  void PaintCell(TCanvas& canvas, int c, int r, const QRect& rect, bool focused);
  void TakePress(QMouseEvent* event);
  bool StartColSizing(int X, int Y);  // a left press: true when it began sizing a column
  void ShowSizingCursor(int X, int Y);

  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  int fixedCols_ = 1;
  int fixedRows_ = 1;
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  int gridLineWidth_ = 1;
  int leftCol_ = 1;
  quint64 pressTime_ = 0;
  // The last single press, to tell whether a double click's first press came here.
  struct {
    quint64 Time = 0;
    Qt::MouseButton Button = Qt::NoButton;
  } lastPress_;
  bool keepLeftCol_ = false;
  int topRow_ = 1;
  int col_ = 1;
  int row_ = 1;
  TGridRect selection_{1, 1, 1, 1};
  int anchorCol_ = 1;  // the other corner of a range selection
  int anchorRow_ = 1;
  TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  bool defaultDrawing_ = true;
  TGridDrawingStyle drawingStyle_ = gdsThemed;
  TScrollStyle scrollBars_ = ssBoth;
  TColor color_ = clWindow;
  TColor fixedColor_ = clBtnFace;
  TColor gridLineColor_ = clSilver;
  TCanvas* canvas_ = nullptr;
  bool selecting_ = false;     // a left-button drag extends the selection
  bool updatingScrollBars_ = false;
  int wheelPending_ = 0;       // partial steps of high-resolution wheels
  int colSizingMinWidth_ = 8;
  bool fixedColSizing_ = true;
  int sizingCol_ = -1;         // column being sized by a drag
  // A press took the focus: its enter event waits for the press, which gives the focus back
  // when it sizes a column (such a press does nothing else).
  bool enterPending_ = false;
  bool entered_ = false;       // the enter event fired and no exit since

  int sizingStartX_ = 0;
  int sizingStartWidth_ = 0;
  bool sizingCursor_ = false;  // the viewport shows the sizing cursor set here
};
