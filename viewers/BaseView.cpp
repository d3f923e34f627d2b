// TBaseViewFrame: construction, layout, periods, visible rows and scrolling. Painting is in
// BaseViewPaint.cpp.
#include "viewers/BaseView.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>

#include "controls/AmountFit.h"
#include "controls/CompoEsCombo.h"
#include "controls/TStringListEs.h"
#include "controls/TreeRows.h"
#include "data/Journal.h"
#include "data/Periods.h"
#include "platform/Fonts.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "viewers/BaseViewCalls.h"
#include "viewers/BaseViewCells.h"
#include "viewers/Diary.h"
#include "viewers/GraphTip.h"
#include "viewers/GridSlide.h"
#include "viewers/PeriodArrows.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerPeriods.h"
#include "viewers/ViewerRules.h"

namespace {

constexpr TColor kGridColor = RGBColor(221, 215, 197);
constexpr TColor kGraphPanelColor = RGBColor(208, 208, 208);
constexpr int kDateBtnWidth = 32;
constexpr int kComboHeight = 22;
// The balance graph's close button stands this far left of the panel's right edge.
constexpr int kGraphCloseBtnRight = 24;
const char* const kUnitItems[] = {"　日　　別　", "　週　　間　", "　月　　間　", "　四 半 期　", "　半　　期　", "　年　　間　"};

// A plain widget that paints through a callback (the date header and the balance graph).
class PaintBoxEs : public QWidget {
 public:
  PaintBoxEs(QWidget* parent, std::function<void(QPainter&)> paint) : QWidget(parent), paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paint_(p);
  }

 private:
  std::function<void(QPainter&)> paint_;
};

}  // namespace

TBaseViewFrame::TBaseViewFrame(QWidget* AOwner) : QFrame(AOwner) {
  setObjectName(QStringLiteral("BaseViewFrame"));
  resize(847, 607);
  TitlePanel = new QFrame(this);
  TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
  DispUnitCombo = new TComboEs(TitlePanel);
  DispUnitCombo->setObjectName(QStringLiteral("DispUnitCombo"));
  DispUnitCombo->setToolTip(QStringLiteral("表示単位を切り替えます"));
  QStringList units;
  for (const char* item : kUnitItems) units << QString::fromUtf8(item);
  DispUnitCombo->SetMenuItems(units);
  DispUnitCombo->Direction = toUnder;
  PrevDateBtn = new QToolButton(TitlePanel);
  PrevDateBtn->setObjectName(QStringLiteral("PrevDateBtn"));
  NextDateBtn = new QToolButton(TitlePanel);
  NextDateBtn->setObjectName(QStringLiteral("NextDateBtn"));
  for (QToolButton* b : {PrevDateBtn, NextDateBtn}) {
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  DatePaintBox = new PaintBoxEs(TitlePanel, [this](QPainter& p) { DatePaintBoxPaint(p); });
  DatePaintBox->setObjectName(QStringLiteral("DatePaintBox"));

  GridPanel = new QFrame(this);
  GridPanel->setObjectName(QStringLiteral("GridPanel"));
  AccGrid = new TDrawGrid(GridPanel);
  AccGrid->setObjectName(QStringLiteral("AccGrid"));
  CatGrid = new TDrawGrid(GridPanel);
  CatGrid->setObjectName(QStringLiteral("CatGrid"));
  AccGridS = new TDrawGrid(GridPanel);
  AccGridS->setObjectName(QStringLiteral("AccGridS"));
  CatGridS = new TDrawGrid(GridPanel);
  CatGridS->setObjectName(QStringLiteral("CatGridS"));
  BuildGrid(AccGrid, false);
  BuildGrid(CatGrid, false);
  BuildGrid(AccGridS, true);
  BuildGrid(CatGridS, true);
  AccBar = new QScrollBar(Qt::Vertical, GridPanel);
  AccBar->setObjectName(QStringLiteral("AccBar"));
  CatBar = new QScrollBar(Qt::Vertical, GridPanel);
  CatBar->setObjectName(QStringLiteral("CatBar"));
  accRows_ = {AccGrid, AccGridS, AccBar, 0, 1, &AccIndexList, &AccHeadRowList};
  catRows_ = {CatGrid, CatGridS, CatBar, 0, 1, &CatIndexList, &CatHeadRowList};
  for (QScrollBar* bar : {AccBar, CatBar}) {
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this, bar] {
      if (topLeftAttached_) BarChange(bar);
    });
  }

  AccGraphPanel = new QFrame(this);
  AccGraphPanel->setObjectName(QStringLiteral("AccGraphPanel"));
  nk::SetWindowColor(AccGraphPanel, kGraphPanelColor);
  AccGraphPaintBox = new PaintBoxEs(AccGraphPanel, [this](QPainter& p) { AccGraphPaintBoxPaint(p); });
  AccGraphPaintBox->setObjectName(QStringLiteral("AccGraphPaintBox"));
  AccGraphTip = new nk::GraphTipBox(this);
  // The scale's figures: one wider than the name column shows "#" marks (nk::TAmountLabel).
  AccGraphLabel2 = new nk::TAmountLabel(QStringLiteral("100,000"), AccGraphPanel);
  AccGraphLabel3 = new QLabel(QStringLiteral("±0"), AccGraphPanel);
  AccGraphLabel4 = new nk::TAmountLabel(QStringLiteral("-100,000"), AccGraphPanel);
  for (QLabel* l : {AccGraphLabel2, AccGraphLabel3, AccGraphLabel4}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  AccGraphCombo = new TComboEs(AccGraphPanel);
  AccGraphCombo->setObjectName(QStringLiteral("AccGraphCombo"));
  AccGraphCombo->setToolTip(QStringLiteral("表示する口座残高推移グラフを切り替えます"));
  AccGraphCombo->Direction = toOver;
  AccGraphCloseBtn = new QToolButton(AccGraphPanel);
  AccGraphCloseBtn->setObjectName(QStringLiteral("AccGraphCloseBtn"));
  AccGraphCloseBtn->setToolTip(QStringLiteral("口座残高推移グラフを閉じます"));
  AccGraphCloseBtn->setAutoRaise(true);
  AccGraphCloseBtn->setText(QStringLiteral("×"));
  AccGraphCloseBtn->setFocusPolicy(Qt::NoFocus);
  AccGraphPanel->hide();
  DiaryTitlePanel = new QLabel(this);
  DiaryTitlePanel->setObjectName(QStringLiteral("DiaryTitlePanel"));
  DiaryTitlePanel->setAutoFillBackground(true);
  nk::SetWindowColor(DiaryTitlePanel, clWhite);
  DiaryTitlePanel->setFrameShape(QFrame::Box);
  DiaryTitlePanel->hide();

  AccGrid->OnTopLeftChanged = [this](QObject*) { GridTopLeftChanged(AccGrid); };
  CatGrid->OnTopLeftChanged = [this](QObject*) { GridTopLeftChanged(CatGrid); };
  AccGridS->OnTopLeftChanged = [this](QObject*) { GridSTopLeftChanged(AccGridS); };
  CatGridS->OnTopLeftChanged = [this](QObject*) { GridSTopLeftChanged(CatGridS); };

  nk::DiaryLinks().ViewerDayTitleChanged = [this](TDateTime Day) { DayTitleChanged(Day); };
  DispUnitCombo->OnSelected = [this](QObject*, int index) { DispUnitComboSelected(true, index); };
  AccGraphCombo->OnSelected = [this](QObject*, int index) { AccGraphComboSelected(index); };
  connect(AccGraphCloseBtn, &QToolButton::clicked, this, [] {
    const nk::BaseViewCalls& calls = nk::BaseViewServices();
    if (calls.AccGraphDispMenuClick) calls.AccGraphDispMenuClick();
  });
  BuildMenus();
  BuildInteraction();
  FrameSetColor();
}

TBaseViewFrame::~TBaseViewFrame() { nk::DiaryLinks().ViewerDayTitleChanged = nullptr; }

void TBaseViewFrame::BuildGrid(TDrawGrid* Grid, bool Summary) {
  Grid->SetOptions(0);
  Grid->SetScrollBars(ssNone);
  Grid->SetDefaultDrawing(false);
  Grid->SetDefaultRowHeight(20);
  Grid->SetColCount(Summary ? 1 : 3);
  Grid->SetRowCount(3);
  Grid->SetFixedCols(Summary ? 0 : 2);
  Grid->SetFixedRows(2);
  Grid->SetGridLineWidth(0);
  Grid->setFrameShape(QFrame::NoFrame);
  Grid->OnDrawCell = [this](QObject* Sender, int c, int r, const TRect& rect, TGridDrawState s) {
    GridDrawCell(Sender, c, r, rect, s);
  };
}

bool TBaseViewFrame::Active() const { return FrameType == ftViewer && ViewType == vtBase; }

void TBaseViewFrame::FrameSetColor() {
  nk::SetWindowColor(this, SchemeColors.ButtonFaceLight ? SchemeColors.ButtonFaceLight : clBtnFace);
  nk::SetWindowColor(TitlePanel, SchemeColors.ButtonFaceLight ? SchemeColors.ButtonFaceLight : clBtnFace);
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) g->SetColor(kGridColor);
}

int TBaseViewFrame::BarWidth() const { return style()->pixelMetric(QStyle::PM_ScrollBarExtent); }

int TBaseViewFrame::SummaryWidth() const {
  int w = 0;
  for (int c = 0; c < ColSizeS; ++c) w += GetTotalColKind(TDispUnit(DispUnit), TotalMode, c) >= 4 ? RatioColWidth : ValueColWidth;
  return w;
}

int TBaseViewFrame::NameWidthFor(int W, int* Carry) const {
  const int gridW = std::max(W - SummaryWidth() - BarWidth(), 0);
  const int floorW = kShownNameFloorChars * CharWidth;
  // The carry column stays whole beside the names' last characters.
  int nameW = ShownNameWidth(gridW, NameColWidth, ValueColWidth, ValueColWidth + floorW);
  int carry = ValueColWidth;
  if (nameW + ValueColWidth > gridW) {
    // Still no room for a period column: the carry column gives way to one (the periods are what
    // the view shows), the names keeping at least their floor.
    const int names = ShownNameWidth(gridW, std::max(NameColWidth - ValueColWidth, 0), ValueColWidth, floorW);
    if (names + ValueColWidth <= gridW) {
      nameW = names;
      carry = 0;
    }
  }
  if (nameW > gridW) {
    // Not even that: the names take the grid, and the carry column, which could not show whole,
    // goes too.
    carry = 0;
    nameW = std::min(gridW, std::max(NameColWidth - ValueColWidth, 0));
  }
  if (Carry != nullptr) *Carry = carry;
  return nameW;
}

void TBaseViewFrame::AttachTopLeft(bool on) { topLeftAttached_ = on; }

// --- Periods ---------------------------------------------------------------------------------

int TBaseViewFrame::GetColIndex(int PCol) const { return GetColIndexOf(PCol, ColSize); }

int TBaseViewFrame::GetLeftCol() {
  return LeftColFor(AccGrid->width(), NameColShown, ValueColWidth, ColSize, std::span<const TDateTime>(ColDates), ViewDate);
}

void TBaseViewFrame::ColSizeChange() {
  ColSize = std::clamp(GetColSize(TDispUnit(DispUnit), ViewDate), 1, kColDatesCount - 1);
  ColSizeS = SummaryColCount(TDispUnit(DispUnit), TotalMode, 0);
  AttachTopLeft(false);
  for (TDrawGrid* g : {AccGrid, CatGrid}) {
    g->SetColCount(ColSize + 2);
    g->SetFixedCols(2);
  }
  for (TDrawGrid* g : {AccGridS, CatGridS}) {
    g->SetColCount(std::max(ColSizeS, 1));
    g->SetFixedCols(0);
  }
  if (SelectCell.Grid && (SelectCell.Grid == AccGrid || SelectCell.Grid == CatGrid) && SelectCell.Col > ColSize + 1)
    SelectCell.Col = ColSize + 1;
  SetColumnWidths();
  AttachTopLeft(true);
  LeftColMax = MaxLeftColFor(width(), SummaryWidth(), BarWidth(), ColSize, NameColShown, ValueColWidth, RowHeight);
}

void TBaseViewFrame::SetColumnWidths() {
  NameColShown = NameWidthFor(width(), &CarryColShown);
  AccGrid->SetColWidths(0, std::max(NameColShown - CarryColShown, 0));
  AccGrid->SetColWidths(1, CarryColShown);
  CatGrid->SetColWidths(0, NameColShown);
  CatGrid->SetColWidths(1, 0);
  for (TDrawGrid* g : {AccGrid, CatGrid})
    for (int c = 2; c < g->ColCount(); ++c) g->SetColWidths(c, ValueColWidth);
  for (TDrawGrid* g : {AccGridS, CatGridS})
    for (int c = 0; c < g->ColCount(); ++c)
      g->SetColWidths(c, GetTotalColKind(TDispUnit(DispUnit), TotalMode, c) >= 4 ? RatioColWidth : ValueColWidth);
}

void TBaseViewFrame::DispUnitChange() {
  ShowWaitMessage(QStringLiteral("Wait a moment.."), window());
  setUpdatesEnabled(false);
  ColSizeChange();
  AccGrid->SetLeftCol(2);
  AccGridS->SetLeftCol(0);
  GridSelLeave();
  CurCell = {};
  DateChange();
  FrameReshow();
  const HeldLeftCols range = ScrollRange();
  const int left = std::clamp(GetLeftCol(), range.First, range.Last);
  AttachTopLeft(false);
  AccGrid->SetLeftCol(left);
  CatGrid->SetLeftCol(left);
  AttachTopLeft(true);
  UpdateDateButtons();
  setUpdatesEnabled(true);
  HideWaitMessage();
  GridPanel->update();
}

void TBaseViewFrame::FillDiaryTitles() {
  for (QString& t : DiaryTitles) t.clear();
  if (DataForm == nullptr || DataForm->DiaryTable == nullptr) return;
  if (DispUnit != duMonthly && DispUnit != duWeekly) return;
  try {
    // One opening of the diary table for the whole header.
    nk::OpenedTable open(*DataForm->DiaryTable, 1);
    for (int k = 0; k <= ColSize && k < kColDatesCount; ++k)
      DiaryTitles[std::size_t(k)] =
          DataForm->DiaryRead(nk::FormatDateTime(u"yyyy/mm/dd", ColDates[std::size_t(k)]), nullptr, 1);
  } catch (...) {
    // A diary that cannot be read shows no titles; the figures stay.
  }
}

void TBaseViewFrame::DateChange() {
  const nk::ViewerCalls& calls = nk::ViewerServices();
  lastDataDate_ = calls.LastDataDate ? calls.LastDataDate() : SystemStartDate;
  // Not before the data set's start, and never into the years no line may carry.
  ViewDate = ViewDateInRange(ViewDate);
  if (std::clamp(GetColSize(TDispUnit(DispUnit), ViewDate), 1, kColDatesCount - 1) != ColSize) ColSizeChange();
  FillColDates(TDispUnit(DispUnit), ViewDate, ColSize, std::span<TDateTime>(ColDates));
  FillDiaryTitles();
  DatePaintBox->update();
  AccGraphSize = GraphPointCount(TDispUnit(DispUnit), ColSize, std::span<const TDateTime>(ColDates));
  UpdateDateButtons();
}

HeldLeftCols TBaseViewFrame::ScrollRange() const {
  return HeldLeftColRange(std::span<const TDateTime>(ColDates), ColSize, LeftColMax, 1);
}

void TBaseViewFrame::UpdateDateButtons() {
  const int left = AccGrid->LeftCol();
  const HeldLeftCols range = ScrollRange();
  PrevDateBtn->setEnabled(ColDates[0] > SystemStartDate || left > range.First);
  PrevDateBtn->setIcon(nk::PeriodArrowIcon(true, left <= range.First));
  const bool scroll = left < range.Last;
  NextDateBtn->setEnabled(scroll || NextPeriodShown());
  NextDateBtn->setIcon(nk::PeriodArrowIcon(false, !scroll));
}

// A period after the last column: up to the year after the last data date's, and never one
// that starts from ViewEndDate on (the columns end with the one holding 2099/12/31).
bool TBaseViewFrame::NextPeriodShown() const {
  const TDateTime end = ColDates[std::size_t(ColSize)];
  return end < ViewEndDate() && GetPeriodDate(duYearly, 2, lastDataDate_) > end;
}

bool TBaseViewFrame::ColSizeOutdated() const {
  const TDispUnit unit = TDispUnit(DispUnit);
  if (unit != duQuarter && unit != duHalfYear && unit != duAllYear) return false;
  return std::clamp(GetColSize(unit, ViewDate), 1, kColDatesCount - 1) != ColSize;
}

void TBaseViewFrame::NextDateRecheck() {
  const nk::ViewerCalls& calls = nk::ViewerServices();
  lastDataDate_ = calls.LastDataDate ? calls.LastDataDate() : SystemStartDate;
  if (!NextDateBtn->isEnabled() && NextPeriodShown()) NextDateBtn->setEnabled(true);
  NextDateBtn->setIcon(nk::PeriodArrowIcon(false, AccGrid->LeftCol() >= ScrollRange().Last));
}

void TBaseViewFrame::FocusSelectedGrid() {
  TDrawGrid* grid = SelectCell.Grid != nullptr ? SelectCell.Grid : (ActiveGrid == btCat ? CatGrid : AccGrid);
  grid->setFocus();
}

void TBaseViewFrame::DispUnitComboSelected(bool FromUser, int Index) {
  ClearUndoInfo();
  const int unit = std::clamp(Index, 0, 5) + 1;
  DispUnitCombo->SetItemIndex(unit - 1);
  if (unit == DispUnit && FromUser) return;
  DispUnit = unit;
  const TDateTime today = nk::Today();
  // Today only from a name, carry or summary cell: without a selection the date stays (a click
  // on the balance graph has just set it).
  const bool offPeriod = SelectCell.Grid == AccGridS || SelectCell.Grid == CatGridS ||
                         ((SelectCell.Grid == AccGrid || SelectCell.Grid == CatGrid) && SelectCell.Col < 2);
  if (offPeriod && ColDates[0] <= today && today < ColDates[std::size_t(ColSize)]) ViewDate = today;
  DispUnitChange();
}

namespace {

// The wait box over the main window while the day columns of another month are filled.
class PeriodChangeWait {
 public:
  explicit PeriodChangeWait(const TBaseViewFrame& frame) : shown_(DispUnit == duMonthly) {
    if (shown_) ShowWaitMessage(QStringLiteral("Wait a moment.."), frame.window());
  }
  ~PeriodChangeWait() {
    if (shown_) HideWaitMessage();
  }
  PeriodChangeWait(const PeriodChangeWait&) = delete;
  PeriodChangeWait& operator=(const PeriodChangeWait&) = delete;

 private:
  bool shown_;
};

}  // namespace

void TBaseViewFrame::PrevDateClick() {
  ViewLeftCol = -1;
  const int left = AccGrid->LeftCol();
  if (left > ScrollRange().First) {
    SlidePeriodColumn(false);
    return;
  }
  if (ColDates[0] <= SystemStartDate) return;
  {
    const PeriodChangeWait wait(*this);
    if (DispUnit <= duYearly) ViewDate = GetPeriodDate(TDispUnit(DispUnit), -1, ViewDate);
    DateChange();
    FrameReshow();
    AttachTopLeft(false);
    AccGrid->SetLeftCol(std::max(2, LeftColMax));
    CatGrid->SetLeftCol(AccGrid->LeftCol());
    AttachTopLeft(true);
  }
  UpdateDateButtons();
  DatePaintBox->update();
}

// One column: previous: the column before the left one becomes the left column at width 0, the
// period columns slide right over ValueColWidth, then it takes its width; next: the period
// columns slide left, the left column goes at width 0 and gets its width back behind the new
// left column. The button waits disabled meanwhile; the top-left events are detached.
void TBaseViewFrame::SlidePeriodColumn(bool Next) {
  QToolButton* button = Next ? NextDateBtn : PrevDateBtn;
  button->setEnabled(false);
  const int left = AccGrid->LeftCol();
  const int c = Next ? left : left - 1;
  AttachTopLeft(false);
  if (Next) {
    ScrollGridCols(AccGrid, CatGrid, 2, true, ValueColWidth);
    for (TDrawGrid* g : {AccGrid, CatGrid}) {
      g->SetColWidths(c, 0);
      g->SetLeftCol(c + 1);
    }
  } else {
    for (TDrawGrid* g : {AccGrid, CatGrid}) {
      g->SetColWidths(c, 0);
      g->SetLeftCol(c);
    }
    ScrollGridCols(AccGrid, CatGrid, 2, false, ValueColWidth);
  }
  for (TDrawGrid* g : {AccGrid, CatGrid}) g->SetColWidths(c, ValueColWidth);
  AttachTopLeft(true);
  GridTopLeftChanged(AccGrid);
}

void TBaseViewFrame::NextDateClick() {
  ViewLeftCol = -1;
  const int left = AccGrid->LeftCol();
  // Not on to LeftColMax: the columns after the one holding 2099/12/31 hold no day a line may
  // carry, and a view of them alone would show none.
  if (left < ScrollRange().Last) {
    SlidePeriodColumn(true);
    return;
  }
  // At the period holding 2099/12/31 the next one would be held back into it: nothing moves.
  if (!NextDateBtn->isEnabled() || ColDates[std::size_t(ColSize)] >= ViewEndDate()) {
    UpdateDateButtons();
    return;
  }
  {
    const PeriodChangeWait wait(*this);
    if (DispUnit <= duYearly) ViewDate = GetPeriodDate(TDispUnit(DispUnit), 1, ViewDate);
    DateChange();
    FrameReshow();
    // The long units keep their columns from the first year: the ones added for new data
    // come in one column further on, never from the first column again.
    const int to = DispUnit <= duYearly ? 2 : std::min(left + 1, ScrollRange().Last);
    AttachTopLeft(false);
    AccGrid->SetLeftCol(to);
    CatGrid->SetLeftCol(to);
    AttachTopLeft(true);
  }
  UpdateDateButtons();
  DatePaintBox->update();
}

// --- Lifecycle -------------------------------------------------------------------------------

void TBaseViewFrame::FrameInit() {
  ActiveGrid = btAcc;
  SelectCell = {};
  CurCell = {};
  DownCell = {};
  ViewLeftCol = -1;
  MouseUpTime = 0;
  EndDrag();
  AttachTopLeft(false);
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) {
    g->SetRowCount(3);
    g->SetFixedRows(2);
  }
  for (QScrollBar* bar : {AccBar, CatBar}) {
    bar->setPageStep(0);
    bar->setMinimum(1);
    bar->setMaximum(1);
    bar->setValue(1);
  }
  AccBarPageSize = CatBarPageSize = 1;
  DispUnit = std::clamp<int>(DispUnit, 1, 6);
  DispUnitCombo->SetItemIndex(DispUnit - 1);
  AttachTopLeft(true);
  FillAccGraphCombo();
  // The main window brings the frame to the front right after this; the money viewer is the
  // chosen view already.
  if (ViewType == vtBase) DispUnitChange();
}

void TBaseViewFrame::FrameReshow() {
  if (!window()->isVisible()) return;
  CalcGridMetrics();
  QFont font = nk::MakeFont(GridFontName, FontSize);
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) g->setFont(font);
  SetColumnWidths();
  if (DataForm != nullptr && AccountList != nullptr && CategoryList != nullptr)
    DataForm->BaseViewDisp(*AccountList, *CategoryList, TDispUnit(DispUnit), ColSize,
                           std::span<const TDateTime>(ColDates));
  FrameResize();
}

void TBaseViewFrame::RefreshAfterFill() {
  if (AccGraphMode && AccGraphCarryMax > Currency()) {
    // The scale labels follow the scale the fill worked out.
    const QString top = ViewAmountText(AccGraphCarryMax, true, 99);
    AccGraphLabel2->setText(top);
    AccGraphLabel4->setText(u'-' + top);
    PlaceAccGraphCombo();
  }
  PrepareRowFacts();
  SetIndexList(false);
  SetIndexList(true);
  for (TDrawGrid* g : {AccGrid, CatGrid, AccGridS, CatGridS}) g->InvalidateGrid();
  DatePaintBox->update();
  AccGraphPaintBox->update();
}

void TBaseViewFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  if (resizeAttached_) FrameResize();
}

void TBaseViewFrame::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  FrameResize();
}

void TBaseViewFrame::DateJump() {
  if (AccountList == nullptr) return;
  DateChange();
  FrameReshow();
  AttachTopLeft(false);
  const HeldLeftCols range = ScrollRange();
  const int left = std::clamp(GetLeftCol(), range.First, range.Last);
  AccGrid->SetLeftCol(left);
  CatGrid->SetLeftCol(left);
  AttachTopLeft(true);
  GridSelChange();
  UpdateDateButtons();
  DatePaintBox->update();
}

void TBaseViewFrame::GridSelChange() {
  if (SelectCell.Grid == nullptr) return;
  // The period grid of the selection's side, from its left column: the first period that ends
  // after the view date, else the last one.
  TDrawGrid* grid = SideOf(SelectCell.Grid) == 0 ? AccGrid : CatGrid;
  int col = grid->ColCount() - 1;
  for (int c = std::max(grid->LeftCol(), 2); c < grid->ColCount(); ++c)
    if (std::size_t(GetColIndex(c)) < ColDates.size() && ColDates[std::size_t(GetColIndex(c))] > ViewDate) {
      col = c;
      break;
    }
  if (col < 2) return;
  SelectCellAt(grid, col, SelectCell.Row);
}

void TBaseViewFrame::DayTitleChanged(TDateTime Day) {
  if (DispUnit != duMonthly && DispUnit != duWeekly) return;
  for (int k = 0; k <= ColSize && k < kColDatesCount; ++k) {
    if (ColDates[std::size_t(k)] != Day) continue;
    try {
      DiaryTitles[std::size_t(k)] = DataForm->DiaryRead(nk::FormatDateTime(u"yyyy/mm/dd", Day), nullptr, 0);
    } catch (...) {
      DiaryTitles[std::size_t(k)].clear();
    }
    DatePaintBox->update();
    return;
  }
}

void TBaseViewFrame::FrameResize() {
  if (!Active() || !isVisible() || ValueColWidth <= 0) return;
  const int sumW = SummaryWidth();
  const int barW = BarWidth();
  int titleH = 3 * CharHeight + 2;
  if ((DispUnit == duMonthly || DispUnit == duWeekly) && RokuyoMode == 1) titleH += RowHeight;
  // A stored height no drag gives (a damaged settings file, one from a taller window) is shown
  // within what the drag allows: at least 40 pixels, and a row of each grid kept above it.
  const int graphRoom = std::max(40, height() - titleH - 2 * Level0RowHeight);
  const int graphH = AccGraphMode ? std::clamp(AccGraphHeight, 40, graphRoom) : 0;
  const int W = width();
  const int H = height();
  int carryW = ValueColWidth;
  const int nameW = NameWidthFor(W, &carryW);
  if (nameW != NameColShown || carryW != CarryColShown) {
    NameColShown = nameW;
    CarryColShown = carryW;
    AccGrid->SetColWidths(0, std::max(nameW - carryW, 0));
    AccGrid->SetColWidths(1, carryW);
    CatGrid->SetColWidths(0, nameW);
  }
  const int B = std::max(H - titleH - graphH, 0);
  TitlePanel->setGeometry(0, 0, W, titleH);
  const int comboW = std::max(nameW - 40, 60);
  DispUnitCombo->setGeometry(2, (titleH - kComboHeight) / 2, comboW, kComboHeight);
  DatePaintBox->setGeometry(nameW, 0, std::max(W - sumW - nameW - barW + 1, 0), titleH);
  PrevDateBtn->setGeometry(nameW - 36, 2, kDateBtnWidth, titleH - 4);
  int nextX = W - sumW - barW + 4;
  if (nextX + kDateBtnWidth > W) {
    nextX = W - kDateBtnWidth - 2;
    DatePaintBox->resize(std::max(W - nameW - kDateBtnWidth - 4, 0), titleH);
  }
  NextDateBtn->setGeometry(nextX, 2, kDateBtnWidth, titleH - 4);

  const int accMax = std::max(B - Level0RowHeight, Level0RowHeight);
  AccGridHeight = std::clamp(AccGridHeight, Level0RowHeight, accMax);
  GridPanel->setGeometry(0, titleH, W, B);
  const int gridW = std::max(W - sumW - barW, 0);
  const auto placeGrids = [&](int accH) {
    AccGrid->setGeometry(0, 0, gridW, accH);
    AccGridS->setGeometry(gridW, 0, sumW, accH);
    AccBar->setGeometry(W - barW, 0, barW, accH);
    const int catH = std::max(B - accH, 0);
    CatGrid->setGeometry(0, accH, gridW, catH);
    CatGridS->setGeometry(gridW, accH, sumW, catH);
    CatBar->setGeometry(W - barW, accH, barW, catH);
  };
  placeGrids(AccGridHeight);

  AccGraphPanel->setVisible(AccGraphMode);
  if (!AccGraphMode) HideGraphTip();  // the graph went while the pointer stood on it
  if (AccGraphMode) {
    AccGraphPanel->setGeometry(0, H - graphH, W, graphH);
    AccGraphPaintBox->setGeometry(nameW, 0, AccGraphBoxWidth(gridW), graphH);
    const int lw = nameW - 4, lh = CharHeight + 2;  // right edges 4 pixels left of the name column's edge
    AccGraphLabel2->setGeometry(0, 0, lw, lh);
    AccGraphLabel3->setGeometry(0, (graphH - lh) / 2, lw, lh);
    AccGraphLabel4->setGeometry(0, graphH - lh, lw, lh);
    PlaceAccGraphCombo();
    AccGraphCloseBtn->setGeometry(W - kGraphCloseBtnRight, 2, 20, 20);
    AccGraphCloseBtn->setEnabled(bool(nk::BaseViewServices().AccGraphDispMenuClick));
  }
  LeftColMax = MaxLeftColFor(W, sumW, barW, ColSize, nameW, ValueColWidth, RowHeight);
  UpdateDateButtons();
  SetIndexList(false);
  SetIndexList(true);
  // The account pane ends on a row's edge, at every font size: the stored height is shown to the
  // nearest whole row (the category pane takes the rest).
  if (const int accH = WholeRowsHeight(AccGridHeight, accMax); accH != AccGrid->height()) {
    placeGrids(accH);
    SetIndexList(false);
    SetIndexList(true);
  }
  // Once a data set's settings are read the main window's own resize handler stays detached:
  // the bounds it keeps are those of the money viewer's layouts.
  if (const auto& resize = nk::BaseViewServices().MainFormResize) resize();
}

// The graph's combo reaches from its left edge to 16 pixels before the upper scale label's text
// (right-aligned 4 pixels left of the name column's edge), at most 160 pixels.
void TBaseViewFrame::PlaceAccGraphCombo() {
  const int graphH = AccGraphPanel->height();
  const int labelLeft = NameColShown - 4 - AccGraphLabel2->fontMetrics().horizontalAdvance(AccGraphLabel2->text());
  constexpr int kLeft = 4;
  const int width = std::clamp(labelLeft - 16 - kLeft, 0, 160);
  AccGraphCombo->setGeometry(kLeft, (graphH - kComboHeight) / 2, width, kComboHeight);
}

// The width of the period columns in use from AccGrid's left column, as far as the grid shows.
int TBaseViewFrame::AccGraphBoxWidth(int GridWidth) const {
  int used = 0;
  for (int c = AccGrid->LeftCol(); c < AccGrid->ColCount(); ++c) used += AccGrid->ColWidths(c);
  return std::max(std::min(used, GridWidth - NameColShown), 0);
}

// --- Rows ------------------------------------------------------------------------------------

bool TBaseViewFrame::GetRowData(int Row, int Side, QString& Text, int& Index) const {
  Text.clear();
  Index = -1;
  const TStringListEs* list = Side == 0 ? AccountList : CategoryList;
  const std::vector<Integer>& index = Side == 0 ? AccIndexList : CatIndexList;
  if (list == nullptr || Row < 0) return false;
  const int rows = Side == 0 ? AccGrid->RowCount() : CatGrid->RowCount();
  if (Row >= rows || Row >= int(index.size())) return false;
  const int i = index[std::size_t(Row)];
  if (i < 0 || i >= list->Count()) return false;
  Text = (*list)[i];
  Index = i;
  return true;
}

int TBaseViewFrame::WholeRowsHeight(int Height, int Max) const {
  // Dragged to the foot of the panel the category pane keeps only its title row.
  if (Height >= Max) return Max;
  const TDrawGrid* g = AccGrid;
  std::vector<int> edges;  // the bottoms of the rows shown from the top, fixed rows first
  bool cut = false;
  int y = 0;
  const auto add = [&](int r) {
    const int h = g->RowHeights(r);
    if (h <= 0 || cut) return;
    if (y + h > Max) {
      cut = true;
      return;
    }
    y += h;
    edges.push_back(y);
  };
  for (int r = 0; r < g->FixedRows() && r < g->RowCount(); ++r) add(r);
  for (int r = std::max(g->TopRow(), g->FixedRows()); r < g->RowCount(); ++r) add(r);
  // No row that fits, or every row shown above the height (the rest stays blank): as it is.
  if (edges.empty() || (!cut && Height >= edges.back())) return Height;
  int best = edges.front();
  for (int e : edges)
    if (std::abs(e - Height) < std::abs(best - Height)) best = e;
  return best;
}

void TBaseViewFrame::SetIndexList(bool Categories) {
  const TStringListEs* list = Categories ? CategoryList : AccountList;
  if (list == nullptr) return;
  const int count = std::max(1, Categories ? CatSectionCount : AccSectionCount);
  RowsOf(Categories).SetIndexList(list->Lines(), count, Categories ? CatBarPageSize : AccBarPageSize);
}

void TBaseViewFrame::BarChange(QScrollBar* Bar) {
  if (inBarChange_) return;
  const bool cat = Bar == CatBar;
  const TStringListEs* list = cat ? CategoryList : AccountList;
  if (list == nullptr) return;
  inBarChange_ = true;
  RowsOf(cat).BarChange(list->Lines(), std::max(1, cat ? CatSectionCount : AccSectionCount));
  inBarChange_ = false;
}

void TBaseViewFrame::GridTopLeftChanged(TDrawGrid* Grid) {
  if (!topLeftAttached_) return;
  AttachTopLeft(false);
  TDrawGrid* other = Grid == AccGrid ? CatGrid : AccGrid;
  if (ViewLeftCol >= 0) {
    Grid->SetLeftCol(ViewLeftCol);
  }
  other->SetLeftCol(Grid->LeftCol());
  ViewLeftCol = -1;
  const bool cat = Grid == CatGrid;
  QScrollBar* bar = cat ? CatBar : AccBar;
  const int count = std::max(1, cat ? CatSectionCount : AccSectionCount);
  bar->setValue(RowsOf(cat).BarPosition(Grid->TopRow(), count));
  (cat ? CatGridS : AccGridS)->SetTopRow(Grid->TopRow());
  // The graph spans the period columns in use, fewer once the last one has scrolled into view.
  if (AccGraphMode) AccGraphPaintBox->resize(AccGraphBoxWidth(AccGrid->width()), AccGraphPaintBox->height());
  AttachTopLeft(true);
  for (TDrawGrid* g : {AccGrid, CatGrid}) g->InvalidateGrid();
  DatePaintBox->update();
  AccGraphPaintBox->update();
  UpdateDateButtons();
}

void TBaseViewFrame::GridSTopLeftChanged(TDrawGrid* Grid) {
  if (!topLeftAttached_) return;
  const bool cat = Grid == CatGridS;
  QScrollBar* bar = cat ? CatBar : AccBar;
  const int count = std::max(1, cat ? CatSectionCount : AccSectionCount);
  AttachTopLeft(false);
  bar->setValue(RowsOf(cat).BarPosition(Grid->TopRow(), count));
  AttachTopLeft(true);
}

void TBaseViewFrame::SBtnChange(bool Categories, int PRow, int Index) {
  TStringListEs* list = Categories ? CategoryList : AccountList;
  if (list == nullptr || Index < 0 || Index >= list->Count()) return;
  TDrawGrid* grid = Categories ? CatGrid : AccGrid;
  TDrawGrid* gridS = Categories ? CatGridS : AccGridS;
  if (PRow >= 0) ViewLeftCol = grid->LeftCol();
  QString row = (*list)[Index];
  if (row.isEmpty() || row[0] == u'.') return;
  // The list row that holds the selection on this side, before the rows move.
  const bool selHere = SelectCell.Grid != nullptr && (SelectCell.Grid == grid || SelectCell.Grid == gridS);
  QString selText;
  int selIndex = -1;
  if (selHere) GetRowData(SelectCell.Row, Categories ? 1 : 0, selText, selIndex);
  const bool opening = row[0] == u'+';
  const int slides = std::min(nk::GroupShownLines(list->Lines(), Index), nk::kMaxGroupSlides);
  row[0] = opening ? u'-' : u'+';
  list->Put(Index, row);
  // The rows below slide one row per line that appears or goes (at most five), then the grids
  // show their new rows.
  std::optional<nk::TGridSlideHold> hold;
  if (slides > 0 && PRow >= 0) hold.emplace(grid, gridS);
  for (int i = 0; i < slides; ++i) ScrollGridRows(grid, gridS, PRow, opening, 2);
  SetIndexList(Categories);
  if (selHere && selIndex >= 0) {
    const std::vector<Integer>& index = Categories ? CatIndexList : AccIndexList;
    const int rows = std::min<int>(grid->RowCount(), int(index.size()));
    const auto gridRowOf = [&](int listIndex) {
      for (int r = 0; r < rows; ++r)
        if (index[std::size_t(r)] == listIndex) return r;
      return -1;
    };
    int newRow = gridRowOf(selIndex);
    if (newRow < 0) newRow = gridRowOf(Index);
    if (newRow >= 0) SelectCell.Row = newRow;  // the grid's own current cell is neither shown nor used
  }
  grid->InvalidateGrid();
  gridS->InvalidateGrid();
}

void TBaseViewFrame::GridSelLeave() {
  if (SelectCell.Grid != nullptr) SelectCell.Grid->InvalidateCell(SelectCell.Col, SelectCell.Row);
  SelectCell = {};
}
