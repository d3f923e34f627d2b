#pragma once
// TBudViewFrame: the budget viewer, one of the main window's views. The income, expense and
// calculation categories as a tree against months, quarters, half-years or fiscal years, each
// period showing the budget and, by the mode, the actual amount, the difference or the rate,
// with summary columns for the whole range at the right. Amounts come from the viewer matrices
// (TDataForm::BaseViewDisp with this frame's category tree); nothing is read while painting.
//
// The main window makes the frame once, sets DispUnit (SetDispUnit) and calls FrameInit each
// time its budget command opens the view. The close button and the cell commands go out through
// nk::BudViewServices().
#include <QFrame>
#include <QPoint>
#include <QRect>

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "controls/CompoEsCell.h"
#include "controls/TStringListEs.h"
#include "platform/DateTime.h"
#include "platform/Events.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"
#include "viewers/BudViewRules.h"
#include "viewers/TreeGridRows.h"
#include "viewers/ViewerPeriods.h"

class TComboEs;
class QPainter;
class QMenu;
class QAction;
class QScrollBar;
class TGridEs;
class TPanelEs;
class TPaintBoxEs;
class TSpeedButtonEs;

namespace nk {

// What the budget viewer needs of other windows (filled by the shell; tests swap members).
struct BudViewCalls {
  // The close button and the second Esc: the main window shows the money viewer again
  // (its FrameInit, FrameTypeChange(ftViewer, vtBase) and its matrices refilled).
  std::function<void()> ReturnToViewer;
  // Opens the register of the selected cell's category and period with its budget lines
  // (Budget) or its journal lines. Empty while the register is not part of the program: the
  // second click and Enter then do nothing.
  std::function<void(const TObjRec& Cell, bool Budget)> OpenRegister;
  // The cell pop-up list beside the cell's rectangle Rect (screen coordinates), in the grid's
  // font size. Empty: a right click only selects.
  std::function<void(const TObjRec& Cell, bool Budget, const QRect& Rect, int FontSize)> ViewPopShow;
  // TDataForm.BaseViewDisp for the frame's lists, unit, column count and dates.
  std::function<void(const TStringListEs& BudList, TDispUnit Unit, int ColSize, std::span<const TDateTime> Dates)>
      BaseViewDisp;
};
BudViewCalls& BudViewServices();
void ResetBudViewCalls();

// Geometry fixed by the view's layout.
inline constexpr int kBudCollapsedWidth = 64;  // the summary grid while collapsed
inline constexpr int kBudBarWidth = 17;        // BudBar

}  // namespace nk

namespace nk {
// The budget viewer's report rows: the column dates DateL[0..colSize], then for each row of the
// tree its actual values (columns 0..colSize + 2) and its budget values (0..colSize + 1).
QList<QStringList> BudgetViewerReportRows(const TStringListEs& budList, std::span<const TDateTime> dateL, int colSize);
}  // namespace nk

class TBudViewFrame : public QFrame {
  Q_OBJECT
 public:
  explicit TBudViewFrame(QWidget* AOwner = nullptr);
  ~TBudViewFrame() override;

  TPanelEs* TitlePanel = nullptr;
  TComboEs* DispUnitCombo = nullptr;
  TSpeedButtonEs* PrevDateBtn = nullptr;
  TSpeedButtonEs* NextDateBtn = nullptr;
  TPaintBoxEs* DatePaintBox = nullptr;
  TSpeedButtonEs* CloseBtn = nullptr;
  TSpeedButtonEs* OpenBtn = nullptr;
  TPanelEs* GridPanel = nullptr;
  TGridEs* BudGrid = nullptr;
  TGridEs* BudGridS = nullptr;
  QScrollBar* BudBar = nullptr;
  QMenu* BudActModePopMenu = nullptr;
  QMenu* PrevDatePopMenu = nullptr;
  QMenu* NextDatePopMenu = nullptr;
  std::array<QAction*, 6> ModeItems{};

  int GridSOpened = 0;           // 1 while the summary columns are collapsed
  int LeftColMax = 2;            // the largest useful left column of BudGrid
  // The name column as laid out: NameColWidth, or narrower where the window leaves no room for a
  // whole period group beside it.
  int NameColShown = 0;
  TStringListEs BaseBudList;     // the category tree shown
  std::vector<Integer> BudIndexList;  // list line of each tree row (grid row - 1), open branches only
  std::vector<Integer> BudHeadRows = std::vector<Integer>(2, 999999);  // grid rows of the headings
  int BudSectionCount = 0;
  int BudBarPageSize = 1;        // rows per page of BudBar
  TCurrentCell CurCell;          // the cell under the mouse
  TKeyDownCell DownCell;         // the cell pressed
  TSelectCell SelectCell;        // the selected cell
  TDispUnit DispUnit = duYearly;
  // The period dates and, after them, one fiscal year more (BudPeriodDates): as many periods
  // as the money viewer holds.
  std::array<TDateTime, kColDatesCount + 4> DateL{};
  int FColSize = 1;              // number of period columns
  int FColSizeS = 1;             // grid columns per period

  void SetDispUnit(int Unit);    // unit 3..6 and the combo's caption
  void FrameInit();
  void FrameReshow();
  void FrameSetColor();
  int GetLeftCol() const;
  int GetColIndex(int PCol) const;
  // Hands what the viewer shows to the report library ("予算ビュアー　報告書").
  void ReportOut();
  void ColSizeChange();
  void DispUnitChange();
  void DateChange();
  // After the calendar's jump to ViewDate: the periods around it, refilled, the selection
  // moved to the first period that ends after it.
  void JumpToDate();
  void UpdateDateButtons();
  // Whether the year view may move to the fiscal year after the shown one: it begins before
  // ViewEndDate.
  bool NextYearAllowed() const;
  // The left columns the period buttons scroll between (the views holding 1980/01/01 and
  // 2099/12/31 at the ends).
  HeldLeftCols ScrollRange() const;
  void MakeBudList();
  // The shown tree rows, their heights and the bar (the section headings above the top row stay
  // as fixed rows, as in the money viewer).
  void SetIndexList();
  // Opens or closes the branch of grid row PRow (list line Index): the rows below slide, the
  // selection follows its line (or takes the toggled line when its own became hidden).
  void SBtnChange(int PRow, int Index);
  void BudActModePopMenuClick(int Mode);
  void OpenBtnClick();
  void CloseBtnClick();
  void PrevDateClick();
  void NextDateClick();
  // The period buttons' menus ("前月", "前年" / "翌月", "翌年") and the button released with Ctrl.
  void MakeDateMenus();
  void DateMenuPopup(bool Next);
  void DateMenuClick(bool Next, bool Year);
  void DateBtnMouseUp(bool Next, TShiftState Shift);
  bool DateBtnEvent(QObject* Watched, QEvent* Event);
  // Index 0..3 for the units 3..6; the unit the viewer shows already is chosen again only when
  // FromUser is false (the columns made anew).
  void DispUnitComboSelected(int Index, bool FromUser = true);
  // As the money viewer's: the years of the span units changed since the columns were made.
  bool ColSizeOutdated() const;
  void GridKeyPress(QChar Key);
  bool IsCellSelectable(int Row, int PCol, bool InBudGrid) const;
  bool IsColumnSelectable(int PCol, bool InBudGrid) const;
  void ShowOpenBtnState();
  bool GetSelectObjRec(TObjRec& Rec, bool& Budget) const;
  void OpenSelectRegister();
  // The pop-up list of the selected cell.
  void ShowSelectPopup();
  // The list line shown in grid row Row; empty for none.
  QString GetRowData(int Row) const;
  // Matrix fills asked of BaseViewDisp (a test and the benchmark read it).
  int RefillCount() const { return FRefillCount; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void FrameResize();
  void Refill();
  // After the tree was made again: the selection moves to its line's row, or goes when the line
  // is hidden.
  void KeepSelectionOnItsLine();
  void SetSelect(TDrawGrid* Grid, int Col, int Row);
  void MoveSelection(int Key, TShiftState Shift);
  void GridDrawCell(TGridEs* Grid, int ACol, int ARow, const TRect& Rect);
  void DrawCellLines(TCanvas& C, TGridEs* Grid, int ACol, int ARow, const TRect& R, int Kind, int L);
  void DatePaintBoxPaint();
  void DrawColMarker(QPainter& p, int Col);
  // The name column's width in a frame W wide (see NameColShown).
  int NameWidthFor(int W) const;
  // Whether BudGrid value column ACol, whose cell ends at Right, reaches past the grid's visible
  // width (under the summary columns); the left column never counts as cut.
  bool ColumnCut(int ACol, int Right) const;
  void GridMouseDown(TGridEs* Grid, TMouseButton Button, int X, int Y);
  void GridMouseUp(TGridEs* Grid, TMouseButton Button, int X, int Y);
  void GridMouseMove(TGridEs* Grid, int X, int Y);
  void GridKeyDown(TGridEs* Grid, int& Key, TShiftState Shift);
  void GridMouseWheel(TGridEs* Grid, bool Down);
  void BarChange();
  // A grid scrolled by itself: the other follows, the bar takes the top row's position.
  void GridTopLeftChanged(TGridEs* From);
  // Slides BudGrid's columns right of its left column by Width (a column of a period-group scroll).
  void ScrollBudGridCols(int Steps, int Width, bool ToLeft);
  // Scrolls BudGrid one period group to the left (Next false) or right, column by column.
  void ScrollGroup(bool Next);
  bool FSyncing = false;
  nk::TTreeGridRows FRows;
  int FRefillCount = 0;
};
