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
#include <QFrame>

#include <vector>

#include "platform/DateTime.h"
#include "platform/Currency.h"
#include "platform/DrawGrid.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

class QComboBox;
class QScrollBar;
class QToolButton;
class QLabel;
class TStringListEs;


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
  void AccGraphPaintBoxPaint(QPainter& P);
  TDateTime GraphPosToDate(int X) const;
  QString GraphTipText(TDateTime Date) const;

  // The grid row of list row Index on a side (-1 when hidden), and the list row of grid row Row.
  bool GetRowData(int Row, int Side, QString& Text, int& Index) const;

  // Components.
  QFrame* TitlePanel = nullptr;
  QComboBox* DispUnitCombo = nullptr;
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

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildGrid(TDrawGrid* Grid, bool Summary);
  void SetColumnWidths();
  void SetRowHeights(bool Categories);
  int SummaryWidth() const;
  int BarWidth() const;
  void AttachTopLeft(bool on);
  void FillDiaryTitles();
  // The row facts of the account that owns an account row (start date, currencies), once a fill.
  void PrepareRowFacts();

  bool topLeftAttached_ = true;
  bool resizeAttached_ = true;
  TDateTime lastDataDate_ = 0;  // date of the last data, read once per view change
  bool inBarChange_ = false;
  // Per account row (by list index): start date D and whether its currency is not the base one.
  std::vector<TDateTime> accStart_;
  std::vector<char> accForeign_;
};
