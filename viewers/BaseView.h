#pragma once
// TBaseViewFrame: the money viewer, the program's main view. The account tree (AccGrid, with
// its summary grid AccGridS) over the category tree (CatGrid, CatGridS) against a row of period
// columns, with the date header and the display-unit combo above them and the optional balance
// graph of one account below. The values come from the viewer matrices that
// TDataForm::BaseViewDisp fills; the frame lays them out, scrolls them and paints them.
//
// Layout (pixels at 96 dpi): TitlePanel 3 x CharHeight + 2 high (plus RowHeight with the rokuyo
// line in the day units); AccGrid from (0, 0), AccGridHeight high, the summary grid and the
// scroll bar to its right; the category grids below; AccGraphPanel AccGraphHeight high at the
// bottom while AccGraphMode is on. Mouse selection, drill-down and row dragging come later and
// hang on the members marked "interaction".
#include <QEvent>
#include <QFrame>
#include <QPoint>

#include <vector>

#include "platform/DateTime.h"
#include "platform/Currency.h"
#include "platform/DrawGrid.h"
#include "platform/Gdi.h"
#include "controls/CompoEsCell.h"
#include "platform/Events.h"
#include "store/TypeDef.h"
#include "viewers/BaseViewRules.h"
#include "viewers/TreeGridRows.h"
#include "viewers/ViewerPeriods.h"

class TComboEs;
class QScrollBar;
class QToolButton;
class QLabel;
class QMenu;
class QAction;
class QTimer;
class QMouseEvent;
class TStringListEs;
namespace nk {
class GraphTipBox;
}


// A cell of one of the four grids (interaction): Grid null = none.
struct TViewCell {
  TDrawGrid* Grid = nullptr;
  int Col = -1;
  int Row = -1;
};

class TBaseViewFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TBaseViewFrame(QWidget* AOwner = nullptr);
  ~TBaseViewFrame() override;

  // Whether the money viewer is the view in front (FrameType ftViewer, ViewType vtBase) and the
  // frame is shown: layout and painting happen only then.
  bool Active() const;

  void FrameInit();
  void FrameReshow();
  // Hands what the viewer shows to the report library ("マネービュアー　報告書").
  void ReportOut();
  void FrameResize();
  void FrameSetColor();

  int GetLeftCol();
  int GetColIndex(int PCol) const;
  void ColSizeChange();
  void DispUnitChange();
  void DateChange();
  void UpdateDateButtons();
  // The quarter, half-year and all-years units span the fiscal years that hold data: true when
  // the years have changed since the columns were made (a line stored in a later year).
  bool ColSizeOutdated() const;
  // After a register closed: a disabled next-date button is enabled when the data now reach past
  // the last column; its picture follows the account grid's left column.
  void NextDateRecheck();
  bool NextPeriodShown() const;
  // Height shown to the nearest bottom edge of the account grid's rows from its top row, at most
  // Max (the whole height when it reaches Max or lies past the last row).
  int WholeRowsHeight(int Height, int Max) const;
  // The left columns the period buttons scroll between (the views holding 1980/01/01 and
  // 2099/12/31 at the ends).
  HeldLeftCols ScrollRange() const;
  // Gives the keys to the grid of the selected cell, or to the active side's tree grid.
  void FocusSelectedGrid();
  // The display unit chosen in the combo (Index 0..5 = units 1..6); FromUser: a combo selection.
  void DispUnitComboSelected(bool FromUser, int Index);
  // The previous / next period (the buttons without Ctrl, once the grids cannot scroll further).
  void PrevDateClick();
  void NextDateClick();

  void SetIndexList(bool Categories);
  void BarChange(QScrollBar* Bar);
  void GridTopLeftChanged(TDrawGrid* Grid);
  void GridSTopLeftChanged(TDrawGrid* Grid);
  void SBtnChange(bool Categories, int PRow, int Index);
  void GridSelLeave();
  // After a date change: the selection moves to the period grid of its side, on its row, into
  // the first column from the left one whose period ends after ViewDate (else the last).
  void GridSelChange();
  // After TDataForm::BaseViewDisp filled the matrices: visible rows, row facts, repaint.
  void RefreshAfterFill();
  // ViewDate was set elsewhere (the calendar): the columns and values follow it.
  void DateJump();
  // A diary window saved Day: its title in the date header is read again.
  void DayTitleChanged(TDateTime Day);
  // The resize handler, detached while the data set's settings are read.
  void SetResizeAttached(bool On) { resizeAttached_ = On; }

  // Painting (BaseViewPaint.cpp).
  void GridDrawCell(QObject* Sender, int ACol, int ARow, const TRect& Rect, TGridDrawState State);
  void DatePaintBoxPaint(QPainter& P);
  // A period column ending at Right (pixels from the first period column's left edge) reaches
  // past the grids' visible width, under the summary columns.
  bool PeriodColumnCut(int Right) const;
  int AccGraphBoxWidth(int GridWidth) const;
  void PlaceAccGraphCombo();
  void AccGraphPaintBoxPaint(QPainter& P);
  TDateTime GraphPosToDate(int X) const;
  QString GraphTipText(TDateTime Date) const;
  // The tip of Date at once, its top-left at Point (the pointer, in the frame's coordinates) over
  // the screen; HideGraphTip removes it.
  void ShowGraphTip(const QPoint& Point, TDateTime Date);
  void HideGraphTip();

  // The grid row of list row Index on a side (-1 when hidden), and the list row of grid row Row.
  bool GetRowData(int Row, int Side, QString& Text, int& Index) const;

  // Interaction (BaseViewMouse.cpp, BaseViewKeys.cpp, BaseViewMenus.cpp, BaseViewMove.cpp).
  void GridMouseDown(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseMove(TDrawGrid* Grid, TShiftState Shift, int X, int Y);
  void GridMouseUp(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int X, int Y);
  void GridMouseLeave(TDrawGrid* Grid);
  // The date header's bar under period column ACol of AccGrid or CatGrid is drawn again: in the
  // hover colour while that cell of Grid is under the mouse, else the bar is gone.
  void MarkDateColumn(TDrawGrid* Grid, int ACol);
  // One wheel step over Grid (Down: towards the end); always consumed.
  void GridMouseWheel(TDrawGrid* Grid, bool Down);
  void GridKeyPress(TDrawGrid* Grid, QChar Key);
  void GridKeyDown(TDrawGrid* Grid, int& Key, TShiftState Shift);
  // Tab: the focus goes to the other side (account <-> category) of the selected cell, whose
  // row 1 in the same column is clicked; nothing without a selection.
  void SideJump();
  // Whether a cell of a grid can be selected, and the selection record of the selected cell
  // (Budget: a budget column).
  bool IsCellSelectable(TDrawGrid* Grid, int Col, int Row) const;
  bool GetSelectObjRec(TObjRec& ObjRec, bool& Budget) const;
  // The lines behind the selected cell (BudgetMode set for a budget column); false when the cell
  // has none to show.
  bool SelectedLinesObject(TObjRec& rec);
  // The selected cell's lines in the register, or in the cell pop-up list.
  void OpenRegister();
  void ShowCellPopup();
  void TitlePanelDblClick();
  // The previous / next buttons released (Ctrl: a month, week or year through the date menus).
  void PrevDateBtnMouseUp(TShiftState Shift);
  void NextDateBtnMouseUp(TShiftState Shift);
  // Date menu item Item (0 day, 1 week, 2 month, 3 year) of the previous (Next false) or next menu.
  void DateMenuClick(bool Next, int Item);
  void DateMenuPopup(bool Next);
  // Total-mode item Item (0..4) toggled.
  void TotalModePopMenuClick(int Item);
  void TotalModePopMenuPopup();
  void SizePopMenuPopup();
  void AccountPopMenuPopup();
  void CategoryPopMenuPopup();
  void AccGraphComboSelected(int Index);
  // The graph combo's caption: the name of the chosen graph (AccGraphIndex).
  void ShowAccGraphCaption();
  // Moves a tree row with its subtree before list index Index2 at Level2 (the list is stored,
  // the matrices refilled and the row made visible); the new list index, -1 when nothing moved.
  int GridPosChange(bool Categories, int Index1, QChar Level1, int Index2, QChar Level2);
  void ParentRowOpen(bool Categories, int Index);
  // After a new account or category: its parents are opened and its name cell is selected when
  // the row is in sight.
  void ShowNewRow(bool Categories, const QString& Code);
  // A Ctrl+arrow move of the selected name row (the position items of the tree menus).
  bool MoveSelectedRow(int Key);
  // After a row moved: its name cell is selected and scrolled into sight.
  void SelectMovedRow(bool Categories, const QString& Code);
  // The drop line while a row is dragged: shown, and where (GridPanel coordinates).
  bool DropLineShown() const;
  QPoint DropLinePos() const;

  // Components.
  QFrame* TitlePanel = nullptr;
  TComboEs* DispUnitCombo = nullptr;
  QToolButton* PrevDateBtn = nullptr;
  QToolButton* NextDateBtn = nullptr;
  QWidget* DatePaintBox = nullptr;
  QFrame* GridPanel = nullptr;
  TDrawGrid* AccGrid = nullptr;
  TDrawGrid* CatGrid = nullptr;
  TDrawGrid* AccGridS = nullptr;
  TDrawGrid* CatGridS = nullptr;
  QScrollBar* AccBar = nullptr;
  QScrollBar* CatBar = nullptr;
  QFrame* AccGraphPanel = nullptr;
  QWidget* AccGraphPaintBox = nullptr;
  QLabel* AccGraphLabel2 = nullptr;
  QLabel* AccGraphLabel3 = nullptr;
  QLabel* AccGraphLabel4 = nullptr;
  TComboEs* AccGraphCombo = nullptr;
  QToolButton* AccGraphCloseBtn = nullptr;
  nk::GraphTipBox* AccGraphTip = nullptr;  // the graph's tip, over everything of the frame
  QLabel* DiaryTitlePanel = nullptr;
  QMenu* PrevDatePopMenu = nullptr;
  QMenu* NextDatePopMenu = nullptr;
  QMenu* TotalModePopMenu = nullptr;
  QMenu* SizePopMenu = nullptr;
  QMenu* AccountPopMenu = nullptr;
  QMenu* CategoryPopMenu = nullptr;
  QAction* TotalModeItems[5] = {};

  // State.
  // The grid row of each section heading of the account and category trees, one entry per
  // heading (AccSectionCount, CatSectionCount) and a closing 999999: sized by the counts, so
  // a category list with more headings than the usual four writes no further than its own.
  std::vector<Integer> AccHeadRowList = std::vector<Integer>(4, 999999);
  std::vector<Integer> CatHeadRowList = std::vector<Integer>(5, 999999);
  int ViewLeftCol = -1;
  int AccBarPageSize = 1;
  int CatBarPageSize = 1;
  int LeftColMax = 2;
  // The name column as laid out (the carry column included on the account side): NameColWidth,
  // or narrower where the window leaves no room for a whole period column beside it.
  int NameColShown = 0;
  // The carry column as laid out: ValueColWidth, or 0 where even the narrowed names leave no room
  // for it and a whole period column.
  int CarryColShown = 0;
  bool AccGraphMode = false;
  int AccGraphIndex = -1;
  Currency AccGraphCarryMax;
  int AccGraphSize = 0;
  int AccGraphHeight = 120;
  TBaseType ActiveGrid = btAcc;
  // Interaction: the selected cell, the cell under the mouse and the pressed cell.
  TViewCell SelectCell;
  TViewCell CurCell;
  TViewCell DownCell;
  QString SelectCode;          // first TAB field of the selected cell's row
  QChar DownMaxLevel = u'9';   // deepest level the dragged row may take
  bool CatGridMoved = false;   // the border between the trees is dragged
  qint64 MouseUpTime = 0;      // time of the last release on AccGrid's title row (ms)
  bool DiaryBtnDown = false;   // a diary button of the date header is pressed

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void BuildGrid(TDrawGrid* Grid, bool Summary);
  void SetColumnWidths();
  // The rows of the account tree (AccGrid, AccGridS, AccBar) and of the category tree.
  nk::TTreeGridRows& RowsOf(bool Categories) { return Categories ? catRows_ : accRows_; }
  // Slides the period grids one column (the previous and next buttons while they can scroll).
  void SlidePeriodColumn(bool Next);
  int SummaryWidth() const;
  int BarWidth() const;
  // The name column's width in a frame W wide, and the carry column's in it (see NameColShown).
  int NameWidthFor(int W, int* Carry = nullptr) const;
  void AttachTopLeft(bool on);
  void FillDiaryTitles();
  // The row facts of the account that owns an account row (start date, currencies), once a fill.
  void PrepareRowFacts();
  // Interaction helpers.
  void BuildInteraction();
  void BuildMenus();
  void SelectCellAt(TDrawGrid* Grid, int Col, int Row);
  void RepaintCell(TDrawGrid* Grid, int Col, int Row);
  int SideOf(const TDrawGrid* Grid) const { return Grid == AccGrid || Grid == AccGridS ? 0 : 1; }
  bool IsMainGrid(const TDrawGrid* Grid) const { return Grid == AccGrid || Grid == CatGrid; }
  TViewCellPlace PlaceOf(const TDrawGrid* Grid, int Col) const;
  void HideMoveLines();
  void DragMove(TDrawGrid* Grid, int X, int Y);
  bool DropRow(TDrawGrid* Grid);
  void AutoScrollStep();
  void StepPeriod(int Direction);
  void DateMenuStep(bool Next, int Item);
  void DatePaintBoxMouse(QEvent::Type Type, QMouseEvent* Event);
  void AccGraphPanelMouse(QEvent::Type Type, QMouseEvent* Event);
  int DiaryButtonAt(QPoint Pos) const;
  void SelectNameRow(TDrawGrid* Grid, int Row);
  void ScrollIntoView(TDrawGrid* Grid, int Col, int Row);
  void EndDrag();
  // The steps of a release after the cursor reset (a right button's menu opens after them).
  void ReleaseSteps(TDrawGrid* Grid, TMouseButton Button, TShiftState Shift, int X, int Y);
  // An arrow of AccGridS's title row: its column and which of the column's two arrows (the
  // open arrow at the left, the close arrow at the right); Col -1 = none.
  struct TTotalArrow {
    int Col = -1;
    bool Open = false;
    bool operator==(const TTotalArrow&) const = default;
  };
  // The arrow whose picture, grown by one pixel on each side, holds X, Y; none elsewhere.
  TTotalArrow TotalArrowUnder(int X, int Y) const;
  // The total-mode item (0..4) an arrow of AccGridS's title row at X, Y switches; -1 none.
  int TotalArrowAt(int X, int Y) const;
  // The arrow under the mouse at X, Y gets its raised frame, the one it had before loses it.
  void TotalArrowHover(int X, int Y);
  // The hovered value cell is forgotten: it, its row's name cell and the date header's bar are
  // drawn again without the hover.
  void ForgetHoverCell();
  // Where the date header marks period column ACol of a main grid (empty when out of sight).
  QRect DateColumnMark(const TDrawGrid* Grid, int ACol) const;
  // A second click or Enter on a name row: the account or category command of the row.
  void NameCommand(int Side, const QString& Row);
  void ActiveGridChange(TBaseType ActGrid);
  void UpdatePositionItems(QMenu* Menu, const QString& Prefix);
  void FillAccGraphCombo();
  QMenu* pendingMenu_ = nullptr;
  int autoScrollY_ = -1;
  int dropAIndex_ = -1;
  int dropBIndex_ = -1;

  // The row drag: the drop line widgets, the press, the line's state and where it stands.
  QWidget* movLine1_ = nullptr;
  QWidget* movLine2_ = nullptr;
  QTimer* autoScroll_ = nullptr;
  int autoScrollDir_ = 0;
  QPoint pressPos_;
  bool dragPrepared_ = false;  // a press right of a tree mark may start a drag
  TVisibleMode dragMode_ = vmNone;
  QPoint dropLine_{-1, -1};    // drop line (x in the name column, y in the grid)
  QPoint dropStart_{-1, -1};
  TDrawGrid* dragGrid_ = nullptr;
  int sizingCol_ = -1;         // AccGrid column being sized by the mouse
  int diaryHover_ = -1;        // diary button under the mouse
  TTotalArrow arrowHover_;     // total arrow under the mouse (framed)
  bool graphPanelMoved_ = false;
  QPoint graphDownPos_;

  bool topLeftAttached_ = true;
  bool resizeAttached_ = true;
  TDateTime lastDataDate_ = 0;  // date of the last data, read once per view change
  bool inBarChange_ = false;
  nk::TTreeGridRows accRows_;
  nk::TTreeGridRows catRows_;
  // Per account row (by list index): start date D and whether its currency is not the base one.
  std::vector<TDateTime> accStart_;
  std::vector<char> accForeign_;
};
