#include "viewers/BudView.h"

#include <QActionGroup>
#include <QApplication>
#include <QDate>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <optional>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/TreeRows.h"
#include "data/Periods.h"
#include "platform/Color.h"
#include "platform/ErrorText.h"
#include "platform/Fonts.h"
#include "platform/MessageDlg.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/ViewerPictures.h"
#include "viewers/ClickTail.h"
#include "viewers/GridSlide.h"
#include "viewers/PeriodArrows.h"
#include "viewers/ViewPop.h"
#include "viewers/ViewerCalls.h"
#include "viewers/ViewerPeriods.h"
#include "viewers/ViewerRules.h"

namespace nk {

namespace {
void FillDefaults(BudViewCalls& c) {
  c.ReturnToViewer = nullptr;
  c.OpenRegister = nullptr;
  c.ViewPopShow = [](const TObjRec& rec, bool budget, const QRect& rect, int fontSize) {
    if (ViewPopForm != nullptr) ViewPopForm->ViewPopShow(ViewPopForm->parentWidget(), budget ? amBudget : amActual, rec, rect, fontSize);
  };
  c.BaseViewDisp = [](const TStringListEs& list, TDispUnit unit, int colSize, std::span<const TDateTime> dates) {
    if (DataForm != nullptr && AccountList != nullptr) DataForm->BaseViewDisp(*AccountList, list, unit, colSize, dates);
  };
}
}  // namespace

BudViewCalls& BudViewServices() {
  static BudViewCalls calls = [] {
    BudViewCalls c;
    FillDefaults(c);
    return c;
  }();
  return calls;
}

void ResetBudViewCalls() { FillDefaults(BudViewServices()); }

}  // namespace nk

namespace {

constexpr TColor kPanel = 0xC5D7DD;     // RGB(221, 215, 197)

QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }

}  // namespace

TBudViewFrame::TBudViewFrame(QWidget* AOwner) : QFrame(AOwner) {
  BaseBudList.KeyPos = 3;
  BaseBudList.KeyLen = 8;
  BuildControls();
  FrameSetColor();
}

TBudViewFrame::~TBudViewFrame() = default;

void TBudViewFrame::BuildControls() {
  TitlePanel = new TPanelEs(this);
  TitlePanel->setObjectName(QStringLiteral("TitlePanel"));
  DispUnitCombo = new TComboEs(TitlePanel);
  DispUnitCombo->setObjectName(QStringLiteral("DispUnitCombo"));
  DispUnitCombo->SetMenuItems({GetDispUnitName(3), GetDispUnitName(4), GetDispUnitName(5), GetDispUnitName(6)});
  DispUnitCombo->setToolTip(QStringLiteral("表示単位を切り替えます"));
  DispUnitCombo->OnSelected = [this](QObject*, int i) { DispUnitComboSelected(i); };

  const auto button = [this](const char* name, const QString& text, const QString& hint) {
    auto* b = new TSpeedButtonEs(TitlePanel);
    b->setObjectName(QLatin1String(name));
    b->SetSCaption(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
  };
  PrevDateBtn = button("PrevDateBtn", QString(), QString());
  NextDateBtn = button("NextDateBtn", QString(), QString());
  CloseBtn = button("CloseBtn", QStringLiteral("×"), QStringLiteral("ビュアー画面に戻ります"));
  OpenBtn = button("OpenBtn", QString(), QString());
  PrevDateBtn->OnClick = [this](QObject*) { PrevDateClick(); };
  NextDateBtn->OnClick = [this](QObject*) { NextDateClick(); };
  CloseBtn->OnClick = [this](QObject*) { CloseBtnClick(); };
  OpenBtn->OnClick = [this](QObject*) { OpenBtnClick(); };

  DatePaintBox = new TPaintBoxEs(TitlePanel);
  DatePaintBox->setObjectName(QStringLiteral("DatePaintBox"));
  DatePaintBox->OnPaint = [this](QObject*) { DatePaintBoxPaint(); };

  BudActModePopMenu = new QMenu(this);
  const QStringList captions = nk::BudActModeCaptions();
  // Radio items: the menu draws them with radio marks.
  auto* modeGroup = new QActionGroup(BudActModePopMenu);
  for (int m = 0; m < 6; ++m) {
    ModeItems[std::size_t(m)] = BudActModePopMenu->addAction(captions[m], this, [this, m] { BudActModePopMenuClick(m); });
    ModeItems[std::size_t(m)]->setCheckable(true);
    modeGroup->addAction(ModeItems[std::size_t(m)]);
  }
  MakeDateMenus();

  GridPanel = new TPanelEs(this);
  GridPanel->setObjectName(QStringLiteral("GridPanel"));
  const auto grid = [this](const char* name) {
    auto* g = new TGridEs(GridPanel);
    g->setObjectName(QLatin1String(name));
    g->SetDefaultDrawing(false);
    g->SetScrollBars(ssNone);
    g->SetOptions(0);
    g->SetGridLineWidth(0);
    g->setFrameShape(QFrame::NoFrame);
    g->OnDrawCell = [this, g](QObject*, int c, int r, const TRect& rect, TGridDrawState) { GridDrawCell(g, c, r, rect); };
    g->OnMouseDown = [this, g](QObject*, TMouseButton b, TShiftState, int x, int y) { GridMouseDown(g, b, x, y); };
    g->OnMouseMove = [this, g](QObject*, TShiftState, int x, int y) { GridMouseMove(g, x, y); };
    g->OnMouseLeave = [this](QObject*) {
      CurCell.Clear();
      BudGrid->InvalidateGrid();
      BudGridS->InvalidateGrid();
      DatePaintBox->update();
    };
    g->OnMouseUp = [this, g](QObject*, TMouseButton b, TShiftState, int x, int y) { GridMouseUp(g, b, x, y); };
    g->OnKeyDown = [this, g](QObject*, int& k, TShiftState s) { GridKeyDown(g, k, s); };
    g->OnKeyPress = [this](QObject*, QChar& k) { GridKeyPress(k); };
    g->SetWheelSteps([this, g](bool down) { GridMouseWheel(g, down); });
    g->OnTopLeftChanged = [this, g](QObject*) { GridTopLeftChanged(g); };
    g->OnSelectCell = [](QObject*, int, int, bool& can) { can = false; };
    g->setContextMenuPolicy(Qt::NoContextMenu);
    return g;
  };
  BudGrid = grid("BudGrid");
  BudGridS = grid("BudGridS");
  BudBar = new QScrollBar(Qt::Vertical, GridPanel);
  BudBar->setObjectName(QStringLiteral("BudBar"));
  connect(BudBar, &QScrollBar::valueChanged, this, [this] { BarChange(); });
  // The period columns go in groups (budget, actual, rate): the left column the frame sets, at
  // the start of a group, stays when the grid is resized, so no group is shown cut on the left;
  // FrameResize brings it back to LeftColMax where the window has grown.
  BudGrid->SetKeepLeftCol(true);
  // Row 0 holds the column titles; the tree starts in row 1 with its root line.
  FRows = {BudGrid, BudGridS, BudBar, 1, 2, &BudIndexList, &BudHeadRows};
}

// The frame and the title panel take the scheme's light panel colour (the button face until a
// scheme is set), the grids their own.
void TBudViewFrame::FrameSetColor() {
  const TColor light = SchemeColors.ButtonFaceLight ? SchemeColors.ButtonFaceLight : clBtnFace;
  nk::SetWindowColor(this, light);
  nk::SetWindowColor(TitlePanel, light);
  nk::SetWindowColor(GridPanel, kPanel);
  BudGrid->SetColor(kPanel);
  BudGridS->SetColor(kPanel);
}

void TBudViewFrame::SetDispUnit(int Unit) {
  DispUnit = TDispUnit(std::clamp(Unit, int(duYearly), int(duAllYear)));
  DispUnitCombo->SetItemIndex(int(DispUnit) - 3);
}

// --- periods and columns -----------------------------------------------------------------

int TBudViewFrame::GetColIndex(int PCol) const { return nk::BudColIndex(BudActMode, PCol, FColSize); }

int TBudViewFrame::GetLeftCol() const {
  return nk::BudLeftCol(BudActMode, FColSize, BudGrid->width(), std::span<const TDateTime>(DateL.data(), DateL.size()),
                        ViewDate, NameColShown);
}

void TBudViewFrame::ColSizeChange() {
  FColSize = std::clamp(GetColSize(DispUnit, ViewDate), 1, kColDatesCount - 1);
  FColSizeS = nk::BudGroupSize(BudActMode);
  if (SelectCell.Grid() == BudGrid && SelectCell.Col() > FColSize * FColSizeS + 1)
    SelectCell.SetCol(FColSize * FColSizeS + 1);
  BudGrid->SetColCount(FColSize * FColSizeS + 2);
  BudGrid->SetFixedCols(2);
  BudGridS->SetColCount(GridSOpened == 1 ? 1 : FColSizeS);
  BudGridS->SetFixedCols(0);
  const int s = GridSOpened == 1 ? nk::kBudCollapsedWidth : nk::BudGroupWidth(BudActMode);
  LeftColMax = nk::BudMaxLeftCol(BudActMode, FColSize, width(), s, nk::kBudBarWidth, NameWidthFor(width()));
}

int TBudViewFrame::NameWidthFor(int W) const {
  const int s = GridSOpened == 1 ? nk::kBudCollapsedWidth : nk::BudGroupWidth(BudActMode);
  const int gridW = std::max(W - s - nk::kBudBarWidth, 0);
  return ShownNameWidth(gridW, NameColWidth, nk::BudGroupWidth(BudActMode), kShownNameFloorChars * CharWidth);
}

void TBudViewFrame::DateChange() {
  // Not before the data set's start, and never into the years no line may carry.
  ViewDate = ViewDateInRange(ViewDate);
  if (std::clamp(GetColSize(DispUnit, ViewDate), 1, kColDatesCount - 1) != FColSize) ColSizeChange();
  nk::BudPeriodDates(DispUnit, ViewDate, FColSize, std::span<TDateTime>(DateL.data(), DateL.size()));
  DatePaintBox->update();
  UpdateDateButtons();
}

void TBudViewFrame::JumpToDate() {
  ClearUndoInfo();
  DateChange();
  Refill();
  const HeldLeftCols range = ScrollRange();
  BudGrid->SetLeftCol(std::clamp(GetLeftCol(), range.First, range.Last));
  // A selection on either grid moves to the period columns.
  if (SelectCell.Grid() != nullptr) {
    for (int c = std::max(BudGrid->LeftCol(), 2); c < BudGrid->ColCount(); c += FColSizeS)
      if (DateL[std::size_t(GetColIndex(c))] > ViewDate) {
        SelectCell.SetCell(BudGrid, c, SelectCell.Row(), SelectCell.Code());
        break;
      }
  }
  DatePaintBox->update();
  UpdateDateButtons();
}

HeldLeftCols TBudViewFrame::ScrollRange() const {
  return HeldLeftColRange(std::span<const TDateTime>(DateL.data(), DateL.size()), FColSize, LeftColMax, FColSizeS);
}

void TBudViewFrame::UpdateDateButtons() {
  const int left = BudGrid->LeftCol();
  const HeldLeftCols range = ScrollRange();
  PrevDateBtn->setEnabled(DateL[0] > SystemStartDate || left > range.First);
  PrevDateBtn->setIcon(nk::PeriodArrowIcon(true, left <= range.First));
  const TDateTime last = nk::ViewerServices().LastDataDate ? nk::ViewerServices().LastDataDate() : 0;
  NextDateBtn->setEnabled(left < range.Last || (DispUnit == duYearly && NextYearAllowed() &&
                                                 GetPeriodDate(duYearly, 2, last) > DateL[std::size_t(FColSize)]));
  NextDateBtn->setIcon(nk::PeriodArrowIcon(false, left >= range.Last));
}

bool TBudViewFrame::NextYearAllowed() const { return DateL[std::size_t(FColSize)] < ViewEndDate(); }

void TBudViewFrame::Refill() {
  ++FRefillCount;
  ColSize = FColSize;
  ColSizeS = FColSizeS;
  if (nk::BudViewServices().BaseViewDisp)
    nk::BudViewServices().BaseViewDisp(BaseBudList, DispUnit, FColSize,
                                       std::span<const TDateTime>(DateL.data(), std::size_t(FColSize) + 1));
  BudGrid->InvalidateGrid();
  BudGridS->InvalidateGrid();
}

// --- the tree ----------------------------------------------------------------------------

void TBudViewFrame::MakeBudList() {
  // The branches open and close as the category list has them: a branch toggled here lasts until
  // the tree is made again (a new unit or mode, a reopen, changed budgets or categories).
  const QStringList rows = CategoryList != nullptr ? CategoryList->Lines() : QStringList();
  BaseBudList.Assign(nk::MakeBudRows(rows, BudSectionCount));
}

void TBudViewFrame::SetIndexList() {
  for (TGridEs* g : {BudGrid, BudGridS}) g->SetRowHeights(0, CharHeight + 8);
  FRows.SetIndexList(BaseBudList.Lines(), std::max(BudSectionCount, 1), BudBarPageSize);
}

QString TBudViewFrame::GetRowData(int Row) const {
  const int i = FRows.ListIndex(Row);
  if (i < 0 || i >= BaseBudList.Count() || Row >= BudGrid->RowCount()) return QString();
  return BaseBudList[i];
}

void TBudViewFrame::SBtnChange(int PRow, int Index) {
  if (Index < 0 || Index >= BaseBudList.Count()) return;
  QString l = BaseBudList[Index];
  if (At(l, 0) != u'+' && At(l, 0) != u'-') return;
  const bool opening = At(l, 0) == u'+';
  const int slides = std::min(nk::GroupShownLines(BaseBudList.Lines(), Index), nk::kMaxGroupSlides);
  l[0] = opening ? u'-' : u'+';
  BaseBudList.Put(Index, l);
  const QString code = SelectCell.Grid() != nullptr ? SelectCell.Code() : QString();
  {
    // The rows below slide one row per line that appears or goes (at most five), then the
    // grids show their new rows.
    std::optional<nk::TGridSlideHold> hold;
    if (slides > 0 && PRow >= 0) hold.emplace(BudGrid, BudGridS);
    for (int i = 0; i < slides; ++i) ScrollGridRows(BudGrid, BudGridS, PRow, opening, 2);
    SetIndexList();
  }
  // The selection follows its line, or moves to the toggled line when its line became hidden.
  if (SelectCell.Grid() != nullptr) {
    int row = -1, toggled = -1;
    for (int r = 1; r < BudGrid->RowCount(); ++r) {
      const int i = FRows.ListIndex(r);
      if (i < 0) continue;
      if (BaseBudList[i].mid(2, 8) == code) row = r;
      if (i == Index) toggled = r;
    }
    if (row < 0) row = toggled;
    // In BudGrid, in the column it had (a summary column's number included).
    if (row >= 0) SelectCell.SetCell(BudGrid, SelectCell.Col(), row, GetRowData(row).mid(2, 8));
  }
  BudGrid->InvalidateGrid();
  BudGridS->InvalidateGrid();
}

void TBudViewFrame::BarChange() {
  if (FSyncing) return;
  FSyncing = true;
  FRows.BarChange(BaseBudList.Lines(), std::max(BudSectionCount, 1));
  FSyncing = false;
}

void TBudViewFrame::GridTopLeftChanged(TGridEs* From) {
  if (FSyncing) return;
  FSyncing = true;
  TGridEs* other = From == BudGrid ? BudGridS : BudGrid;
  other->SetTopRow(From->TopRow());
  FSyncing = false;
  // The bar's position follows the top row; a position that differs places the rows again.
  BudBar->setValue(FRows.BarPosition(From->TopRow(), std::max(BudSectionCount, 1)));
  if (From == BudGrid) {
    DatePaintBox->update();
    UpdateDateButtons();
  }
}

// --- showing -----------------------------------------------------------------------------

void TBudViewFrame::FrameInit() {
  CurCell.Clear();
  DownCell.Clear();
  SelectCell.Clear();
  GridSOpened = IniReadInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("GridSOpened"), 0) == 1 ? 1 : 0;
  ShowOpenBtnState();
  for (int m = 0; m < 6; ++m) ModeItems[std::size_t(m)]->setChecked(m == BudActMode);
  MakeBudList();
  // A fresh start at the top of the tree.
  for (TGridEs* g : {BudGrid, BudGridS}) {
    g->SetRowCount(3);
    g->SetFixedRows(2);
  }
  BudBar->blockSignals(true);
  BudBar->setRange(FRows.BarMinimum, FRows.BarMinimum);
  BudBar->setValue(FRows.BarMinimum);
  BudBar->blockSignals(false);
  BudBarPageSize = 1;
  SetIndexList();
  if (ViewType == vtBud) DispUnitChange();
}

void TBudViewFrame::DispUnitChange() {
  // The wait box over the main window, which it disables meanwhile; the focus comes back after.
  const QPointer<QWidget> focus = QApplication::focusWidget();
  ShowWaitMessage(QStringLiteral("Wait a moment.."), window());
  setUpdatesEnabled(false);
  ColSizeChange();
  BudGrid->SetLeftCol(2);
  BudGridS->SetLeftCol(0);
  // The columns are laid anew (a mode changes what each column holds): the selection goes.
  SelectCell.Clear();
  CurCell.Clear();
  DateChange();
  FrameReshow();
  const HeldLeftCols range = ScrollRange();
  BudGrid->SetLeftCol(std::clamp(GetLeftCol(), range.First, range.Last));
  UpdateDateButtons();
  setUpdatesEnabled(true);
  HideWaitMessage();
  if (focus != nullptr && focus->isVisible() && focus->isEnabled() && QApplication::focusWidget() == nullptr)
    focus->setFocus();
  GridPanel->update();
}

void TBudViewFrame::FrameReshow() {
  MakeBudList();
  CalcGridMetrics();
  QFont f = BudGrid->font();
  f.setPixelSize(nk::PointsToPixels(std::max(FontSize, 6)));
  BudGrid->setFont(f);
  BudGridS->setFont(f);
  NameColShown = NameWidthFor(width());
  BudGrid->SetColWidths(0, NameColShown);
  BudGrid->SetColWidths(1, 0);
  for (int c = 2; c < BudGrid->ColCount(); ++c)
    BudGrid->SetColWidths(c, nk::BudKindWidth(nk::BudColKind(BudActMode, c, true)));
  if (GridSOpened == 1) {
    BudGridS->SetColWidths(0, nk::kBudCollapsedWidth);
  } else {
    for (int c = 0; c < BudGridS->ColCount(); ++c)
      BudGridS->SetColWidths(c, nk::BudKindWidth(nk::BudColKind(BudActMode, c, false)));
  }
  Refill();
  FrameResize();
  KeepSelectionOnItsLine();
}

void TBudViewFrame::KeepSelectionOnItsLine() {
  if (SelectCell.Grid() == nullptr || SelectCell.Row() < 1) return;
  const QString code = SelectCell.Code();
  if (GetRowData(SelectCell.Row()).mid(2, 8) == code) return;
  for (int r = 1; r < BudGrid->RowCount(); ++r)
    if (GetRowData(r).mid(2, 8) == code) {
      SelectCell.SetCell(SelectCell.Grid(), SelectCell.Col(), r, code);
      return;
    }
  SelectCell.Clear();  // its line is hidden in a closed branch now
}

bool TBudViewFrame::eventFilter(QObject* watched, QEvent* event) {
  if (DateBtnEvent(watched, event)) return true;
  return QFrame::eventFilter(watched, event);
}

void TBudViewFrame::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  FrameResize();
}

void TBudViewFrame::FrameResize() {
  // Laid out only while shown: a hidden viewer has no data set to ask for its last date.
  if (ViewType != vtBud) return;
  const int s = GridSOpened == 1 ? nk::kBudCollapsedWidth : nk::BudGroupWidth(BudActMode);
  const int w = width(), bar = nk::kBudBarWidth;
  const int nameW = NameWidthFor(w);
  if (nameW != NameColShown) {
    NameColShown = nameW;
    BudGrid->SetColWidths(0, nameW);
  }
  const int th = std::max(CharHeight, 12) * 3 + 2;
  TitlePanel->setGeometry(0, 0, w, th);
  GridPanel->setGeometry(0, th, w, std::max(height() - th, 0));
  CloseBtn->setGeometry(w - 24, (th - 20) / 2, 20, 20);
  // Four pixels further left than w - 40: at 18 pixels wide it would otherwise reach under the
  // close button.
  OpenBtn->setGeometry(w - 44, th - 20, 18, 18);
  DispUnitCombo->setGeometry(4, (th - 22) / 2, std::max(nameW - 44, 60), 22);
  PrevDateBtn->setGeometry(nameW - 36, 2, 32, th - 4);
  // The next button stands just right of the period titles, over the summary columns, and
  // never past the panel's right edge (the titles then end before it).
  int nx = w - s - bar + 4;
  int dw = w - s - nameW - bar + 1;
  if (nx > w - 32 - 2) {
    nx = w - 32 - 2;
    dw = w - nameW - 32 - 4;
  }
  NextDateBtn->setGeometry(nx, 2, 32, th - 4);
  DatePaintBox->setGeometry(nameW, 0, std::max(dw, 0), th);
  // The period grid takes all the room left of the summary columns; a column cut at its edge
  // shows nothing (ColumnCut).
  const int gridWidth = std::max(w - s - bar, 0);
  const int h = GridPanel->height();
  BudGrid->setGeometry(0, 0, gridWidth, h);
  BudGridS->setGeometry(gridWidth, 0, s, h);
  BudBar->setGeometry(w - bar, 0, bar, h);
  LeftColMax = nk::BudMaxLeftCol(BudActMode, FColSize, w, s, bar, nameW);
  // The grid keeps its left column on a resize (SetKeepLeftCol); a wider window brings in the
  // groups before it, down to the largest useful left column, so no room is left empty.
  if (BudGrid->LeftCol() > std::max(LeftColMax, 2)) BudGrid->SetLeftCol(std::max(LeftColMax, 2));
  UpdateDateButtons();
  SetIndexList();
}

// --- commands ------------------------------------------------------------------------------

void TBudViewFrame::BudActModePopMenuClick(int Mode) {
  ClearUndoInfo();
  for (int m = 0; m < 6; ++m) ModeItems[std::size_t(m)]->setChecked(m == Mode);
  if (Mode == BudActMode) return;
  BudActMode = Mode;
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("BudActMode"), Mode);
  DataChanged = true;
  SelectCell.Clear();
  DispUnitChange();
}

// The summary button shows the open arrow while the columns are collapsed, the close arrow while
// they show, each pointing the way the columns go.
void TBudViewFrame::ShowOpenBtnState() {
  const bool collapsed = GridSOpened == 1;
  OpenBtn->setToolTip(collapsed ? QStringLiteral("合計列を開く") : QStringLiteral("合計列を閉じる"));
  const QImage picture = SummaryButtonPicture(collapsed);
  OpenBtn->setIcon(QIcon(QPixmap::fromImage(picture)));
  OpenBtn->setIconSize(picture.size());
}

void TBudViewFrame::OpenBtnClick() {
  ClearUndoInfo();
  GridSOpened = 1 - GridSOpened;
  ShowOpenBtnState();
  // A selection in the summary columns stays while they are collapsed: Enter still opens its
  // register, and it shows again in its column when they open.
  ColSizeChange();
  FrameReshow();
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("GridSOpened"), GridSOpened);
  DataChanged = true;
}

void TBudViewFrame::CloseBtnClick() {
  ClearUndoInfo();
  DownCell.Clear();
  if (nk::BudViewServices().ReturnToViewer) nk::BudViewServices().ReturnToViewer();
}

bool TBudViewFrame::ColSizeOutdated() const {
  if (DispUnit != duQuarter && DispUnit != duHalfYear && DispUnit != duAllYear) return false;
  return std::clamp(GetColSize(DispUnit, ViewDate), 1, kColDatesCount - 1) != FColSize;
}

void TBudViewFrame::DispUnitComboSelected(int Index, bool FromUser) {
  ClearUndoInfo();
  const TDispUnit unit = TDispUnit(std::clamp(Index + 3, 3, 6));
  DispUnitCombo->SetItemIndex(int(unit) - 3);
  if (unit == DispUnit && FromUser) return;
  DispUnit = unit;
  const TDateTime today = nk::Today();
  // Today only from a name or summary cell: without a selection the date the user moved to stays.
  const bool offPeriod = SelectCell.Grid() == BudGridS || (SelectCell.Grid() == BudGrid && SelectCell.Col() < 2);
  if (offPeriod && today >= DateL[0] &&
      today < DateL[std::size_t(FColSize)])
    ViewDate = today;
  SelectCell.Clear();
  DispUnitChange();
}

// Previous: scroll one period group to the left, or in the year view (at the first column)
// move to the previous fiscal year showing its last months.
void TBudViewFrame::PrevDateClick() {
  ClearUndoInfo();
  const int left = BudGrid->LeftCol();
  if (left > ScrollRange().First) {
    PrevDateBtn->setEnabled(false);
    ScrollGroup(false);
  } else if (DispUnit == duYearly && DateL[0] > SystemStartDate) {
    PrevDateBtn->setEnabled(false);
    ViewDate = GetPeriodDate(duYearly, -1, ViewDate);
    DateChange();
    Refill();
    BudGrid->SetLeftCol(std::max(LeftColMax, 2));
  }
  DatePaintBox->update();
  UpdateDateButtons();
}

void TBudViewFrame::NextDateClick() {
  ClearUndoInfo();
  const int left = BudGrid->LeftCol();
  if (left < ScrollRange().Last) {
    NextDateBtn->setEnabled(false);
    ScrollGroup(true);
  } else if (DispUnit == duYearly && NextYearAllowed()) {
    NextDateBtn->setEnabled(false);
    ViewDate = GetPeriodDate(duYearly, 1, ViewDate);
    DateChange();
    Refill();
    BudGrid->SetLeftCol(2);
  }
  DatePaintBox->update();
  UpdateDateButtons();
}

// Column by column until the left column is the first of a period group: the column that comes
// in (previous) or goes (next) stands at width 0 while the others slide over its width, then
// takes its width again. The top-left events wait until the group is done.
void TBudViewFrame::ScrollGroup(bool Next) {
  const int group = std::max(FColSizeS, 1);
  int left = BudGrid->LeftCol();
  FSyncing = true;
  do {
    const int c = Next ? left : left - 1;
    const int width = nk::BudKindWidth(nk::BudColKind(BudActMode, c, true));
    if (Next) {
      ScrollBudGridCols(2, width, true);
      BudGrid->SetColWidths(c, 0);
      BudGrid->SetLeftCol(c + 1);
    } else {
      BudGrid->SetColWidths(c, 0);
      BudGrid->SetLeftCol(c);
      ScrollBudGridCols(2, width, false);
    }
    BudGrid->SetColWidths(c, width);
    left = BudGrid->LeftCol();
  } while ((left - 2) % group != 0 && left > 2 && left < BudGrid->ColCount() - 1);
  FSyncing = false;
  GridTopLeftChanged(BudGrid);
  DatePaintBox->update();
}

void TBudViewFrame::ScrollBudGridCols(int Steps, int Width, bool ToLeft) {
  ScrollGridCols(BudGrid, nullptr, Steps, ToLeft, Width);
}

// --- cells and the selection --------------------------------------------------------------

// The column's share of the rule, which the period titles follow alone: a budget or actual
// column of the grid, in BudGrid of a period that ends after the data set's start.
bool TBudViewFrame::IsColumnSelectable(int PCol, bool InBudGrid) const {
  if (InBudGrid && (PCol < 2 || PCol >= BudGrid->ColCount())) return false;
  if (!InBudGrid && (GridSOpened == 1 || PCol < 0 || PCol >= BudGridS->ColCount())) return false;
  const nk::TBudColKind kind = nk::BudColKind(BudActMode, PCol, InBudGrid);
  if (kind == nk::bkDifference || kind == nk::bkRate) return false;
  if (!InBudGrid) return true;
  // A period from 2100 on holds no line: no register opens on it.
  const std::size_t k = std::size_t(GetColIndex(PCol));
  return DateL[k] > SystemStartDate && DateL[k - 1] < ViewEndDate();
}

bool TBudViewFrame::IsCellSelectable(int Row, int PCol, bool InBudGrid) const {
  if (Row < 1 || !IsColumnSelectable(PCol, InBudGrid)) return false;
  const QString line = GetRowData(Row);
  if (line.isEmpty()) return false;
  const TDateTime end = DateL[std::size_t(GetColIndex(PCol))];
  return nk::BudCellSelectable(line, nk::BudColKind(BudActMode, PCol, InBudGrid), InBudGrid, end);
}

bool TBudViewFrame::GetSelectObjRec(TObjRec& Rec, bool& Budget) const {
  if (SelectCell.Grid() == nullptr) return false;
  const QString line = GetRowData(SelectCell.Row());
  if (line.isEmpty()) return false;
  const bool inBudGrid = SelectCell.Grid() == BudGrid;
  Budget = nk::BudColKind(BudActMode, SelectCell.Col(), inBudGrid) == nk::bkBudget;
  Rec.Code = line.left(10);
  // A period cell's lines in the unit of one column (a year column by months, a column of years
  // by years); a summary cell's lines over the shown span.
  if (inBudGrid) {
    const int k = GetColIndex(SelectCell.Col());
    Rec.Date1 = DateL[std::size_t(k - 1)];
    Rec.Date2 = DateL[std::size_t(k)];
    Rec.DispUnit = DispUnit == duYearly ? duMonthly : DispUnit == duAllYear ? duYearly : TDispUnit(DispUnit);
  } else {
    Rec.Date1 = DateL[0];
    Rec.Date2 = DateL[std::size_t(FColSize)];
    Rec.DispUnit = DispUnit == duYearly ? duYearly : duAllYear;
  }
  // The codes the line covers: itself and every line below it of a deeper level (readers look
  // codes up by containment, so they need no separator).
  const int i = BaseBudList.IndexOfKey(line.mid(2, 8));
  Rec.KeyNoStr = line.mid(2, 8);
  const int level = At(line, 1).digitValue();
  for (int j = i + 1; i >= 0 && j < BaseBudList.Count() && At(BaseBudList[j], 1).digitValue() > level; ++j)
    Rec.KeyNoStr += BaseBudList[j].mid(2, 8);
  return true;
}

void TBudViewFrame::OpenSelectRegister() {
  TObjRec rec;
  bool budget = false;
  if (!GetSelectObjRec(rec, budget) || !nk::BudViewServices().OpenRegister) return;
  DownCell.Clear();
  nk::BudViewServices().OpenRegister(rec, budget);
}

void TBudViewFrame::ShowSelectPopup() {
  TObjRec rec;
  bool budget = false;
  if (!GetSelectObjRec(rec, budget) || !nk::BudViewServices().ViewPopShow) return;
  TDrawGrid* g = SelectCell.Grid();
  // A summary cell kept while its columns are collapsed: beside the one column they leave.
  const TRect c = g->CellRect(std::min(SelectCell.Col(), g->ColCount() - 1), SelectCell.Row());
  QRect rect(g->viewport()->mapToGlobal(QPoint(c.Left, c.Top)), QSize(c.Right - c.Left, c.Bottom - c.Top));
  if (SelectCell.Row() == 0) rect.setTop(DatePaintBox->mapToGlobal(QPoint(0, 0)).y());
  DownCell.Clear();
  try {
    nk::BudViewServices().ViewPopShow(rec, budget, rect, FontSize);
  } catch (const std::exception& error) {
    // The lines could not be read: the list stays closed and the user is told why.
    MessageDlg(nk::ErrorBoxText(error), mtError, mbOK);
  }
}

// The wheel over BudGrid moves the rows one step and leaves the columns where they are.
void TBudViewFrame::GridMouseWheel(TGridEs* Grid, bool Down) {
  if (Grid != BudGrid) return;
  const int left = BudGrid->LeftCol();
  const int pos = BudBar->value();
  if (Down && pos < BudBar->maximum()) BudBar->setValue(pos + 1);
  else if (!Down && pos > BudBar->minimum()) BudBar->setValue(pos - 1);
  if (BudGrid->LeftCol() != left) BudGrid->SetLeftCol(left);
}

void TBudViewFrame::SetSelect(TDrawGrid* Grid, int Col, int Row) {
  SelectCell.SetCell(Grid, Col, Row, GetRowData(Row).mid(2, 8));
  // A period cell (or its title) makes its period the view's date; the summary columns the first.
  if (Grid == BudGridS) ViewDate = DateL[0];
  else if (Col >= 2) ViewDate = DateL[std::size_t(GetColIndex(Col) - 1)];
  if (Grid == BudGrid) {
    if (Col < Grid->LeftCol() && Col >= 2) Grid->SetLeftCol(Col);
    else if (Col >= Grid->LeftCol() + Grid->VisibleColCount())
      Grid->SetLeftCol(std::min(Col - Grid->VisibleColCount() + 1, std::max(LeftColMax, 2)));
  }
  FRows.ShowRow(Row, std::max(BudSectionCount, 1));
  BudGrid->InvalidateGrid();
  BudGridS->InvalidateGrid();
  DatePaintBox->update();
  UpdateDateButtons();
}

// The press only marks the cell (a right press on a period or summary title opens the mode menu
// and selects the title); selecting, opening and the tree marks wait for the release.
void TBudViewFrame::GridMouseDown(TGridEs* Grid, TMouseButton Button, int X, int Y) {
  Grid->setFocus();
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  if (col < 0) return;
  const bool valueCol = Grid == BudGridS ? GridSOpened != 1 : col >= 2;
  if (Button == mbRight && row == 0 && valueCol) {
    // The open menu takes the release (platform): the title cell is selected now, as the release
    // selects it.
    SetSelect(Grid, col, row);
    for (int m = 0; m < 6; ++m) ModeItems[std::size_t(m)]->setChecked(m == BudActMode);
    BudActModePopMenu->popup(Grid->viewport()->mapToGlobal(QPoint(X, Y)));
    return;
  }
  if (Button != mbLeft || row < 1) return;
  DownCell.SetCell(Grid, col, row, GetRowData(row).mid(2, 8), X, Y);
  Grid->InvalidateGrid();
}

void TBudViewFrame::GridMouseUp(TGridEs* Grid, TMouseButton Button, int X, int Y) {
  if (DownCell.Grid() != nullptr) {
    DownCell.Clear();
    BudGrid->InvalidateGrid();
    BudGridS->InvalidateGrid();
  }
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  const bool inBudGrid = Grid == BudGrid;
  if (col < 0 || row < 0 || (!inBudGrid && GridSOpened == 1)) {  // outside the cells
    SelectCell.Clear();
    BudGrid->InvalidateGrid();
    BudGridS->InvalidateGrid();
    return;
  }
  if (inBudGrid && col == 0 && row >= 1) {
    // Left of the name lies the tree mark of a branch line: it opens or closes the branch.
    const QString line = GetRowData(row);
    const QChar state = At(line, 0);
    const int indent = Grid->CellRect(0, row).Left + LevelIndent(At(line, 1), CharWidth, 0);
    if ((state == u'+' || state == u'-') && X < indent) {
      ClearUndoInfo();
      SBtnChange(row, FRows.ListIndex(row));
    } else {
      SetSelect(Grid, 0, row);
    }
    return;
  }
  if (row == 0 || (inBudGrid && col == 1)) {
    SetSelect(Grid, col, row);
    return;
  }
  if (!IsCellSelectable(row, col, inBudGrid)) return;
  if (SelectCell.IsEqual(Grid, col, row)) {
    ClearUndoInfo();
    if (Button == mbRight) {
      ShowSelectPopup();
    } else if (Button == mbLeft) {
      OpenSelectRegister();
      // As in the money viewer: the rest of a double click is this click's, not the register's.
      if (!isVisible()) nk::DropDoubleClickTail(Grid->viewport()->mapToGlobal(QPoint(X, Y)), Grid->PressTime());
    }
  } else {
    SetSelect(Grid, col, row);
    if (Button == mbRight) ShowSelectPopup();
  }
}

// The hover follows the pointer over whole value cells below the titles, only while the program
// is in front and no cell of the period grid is pressed; over the names it goes.
void TBudViewFrame::GridMouseMove(TGridEs* Grid, int X, int Y) {
  if (QApplication::activeWindow() == nullptr || DownCell.Grid() == BudGrid) return;
  int col = -1, row = -1;
  Grid->MouseToCell(X, Y, col, row);
  const bool inBudGrid = Grid == BudGrid;
  if (inBudGrid && (col == 0 || col == 1)) {
    if (CurCell.Grid() == nullptr) return;
    const bool marked = CurCell.Grid() == BudGrid;
    CurCell.Clear();
    BudGrid->InvalidateGrid();
    BudGridS->InvalidateGrid();
    if (marked) DatePaintBox->update();
    return;
  }
  if (col < 0 || row < 1 || (!inBudGrid && GridSOpened == 1)) return;
  const TRect r = Grid->CellRect(col, row);
  if (r.Right > Grid->ClientWidth() || r.Bottom > Grid->ClientHeight()) return;  // partly shown
  if (CurCell.IsEqual(Grid, col, row)) return;
  const bool marked = CurCell.Grid() == BudGrid || inBudGrid;
  CurCell.SetCell(Grid, col, row);
  BudGrid->InvalidateGrid();
  BudGridS->InvalidateGrid();
  if (marked) DatePaintBox->update();
}

void TBudViewFrame::GridKeyPress(QChar Key) {
  if (Key == QChar(0x1B)) {
    if (DownCell.Grid() != nullptr) {  // the first Esc cancels the press
      DownCell.Clear();
      BudGrid->InvalidateGrid();
      BudGridS->InvalidateGrid();
      return;
    }
    CloseBtnClick();
  } else if (Key == QChar(0x0D)) {
    // A budget or actual cell: not a name, not a title.
    if (SelectCell.Row() >= 1 && (SelectCell.Grid() == BudGridS || SelectCell.Col() >= 2)) OpenSelectRegister();
  } else if ((Key == QChar(u'+') || Key == QChar(u'-')) && SelectCell.Grid() != nullptr) {
    // "+" on a closed branch line opens it, "-" on an open one closes it.
    const int row = SelectCell.Row();
    const int index = FRows.ListIndex(row);
    if (index >= 0 && At(BaseBudList[index], 0) == Key) {
      ClearUndoInfo();
      SBtnChange(row, index);
    }
  } else if (Key == QChar(u' ')) {
    // Space on a value cell: the pop-up list, as a right click.
    TDrawGrid* g = SelectCell.Grid();
    if (g == BudGridS || (g == BudGrid && SelectCell.Col() >= 3)) ShowSelectPopup();
  }
}

void TBudViewFrame::GridKeyDown(TGridEs* Grid, int& Key, TShiftState Shift) {
  Q_UNUSED(Grid);
  MoveSelection(Key, Shift);
  if (Key != Qt::Key_Escape && Key != Qt::Key_Return && Key != Qt::Key_Enter) Key = 0;
}

// Arrow and paging keys while a value cell is selected.
void TBudViewFrame::MoveSelection(int Key, TShiftState Shift) {
  TDrawGrid* g = SelectCell.Grid();
  if (g == nullptr || (g == BudGrid && SelectCell.Col() < 2)) return;
  const bool inBudGrid = g == BudGrid;
  const bool ctrl = (Shift & ssCtrl) != 0;
  const int lastCol = g->ColCount() - 1;
  // A period or summary title moves along its title row by the columns alone; a line's cell also
  // by what the line allows.
  const auto stop = [&](int Row, int Col, bool InBudGrid) {
    return Row == 0 ? IsColumnSelectable(Col, InBudGrid) : IsCellSelectable(Row, Col, InBudGrid);
  };
  // The last column the selection may take in its row (the current one when none).
  const auto lastValue = [&] {
    for (int c = lastCol; c >= (inBudGrid ? 2 : 0); --c)
      if (stop(SelectCell.Row(), c, inBudGrid)) return c;
    return SelectCell.Col();
  };
  int col = SelectCell.Col(), row = SelectCell.Row();
  if (inBudGrid && DispUnit == duYearly && ((ctrl && Key == Qt::Key_Left) || Key == Qt::Key_PageDown)) {
    if (DateL[0] > SystemStartDate) {
      ViewDate = GetPeriodDate(duYearly, -1, ViewDate);
      DateChange();
      Refill();
    }
    return;
  }
  if (inBudGrid && DispUnit == duYearly && ((ctrl && Key == Qt::Key_Right) || Key == Qt::Key_PageUp)) {
    const TDateTime last = nk::ViewerServices().LastDataDate ? nk::ViewerServices().LastDataDate() : 0;
    if (NextYearAllowed() && GetPeriodDate(duYearly, 2, last) > DateL[std::size_t(FColSize)]) {
      ViewDate = GetPeriodDate(duYearly, 1, ViewDate);
      DateChange();
      Refill();
    }
    return;
  }
  // Shift+Left at the first period column and Shift+Right at the last value column: the year
  // view moves to the neighbouring fiscal year and selects at its other end.
  if (inBudGrid && DispUnit == duYearly && Shift == ssShift && Key == Qt::Key_Left && col == 2) {
    if (!PrevDateBtn->isEnabled()) return;
    PrevDateClick();
    SelectCell.Clear();
    const int last = BudGrid->ColCount() - 1;
    for (int c = last; c >= std::max(last - 2, 2); --c)
      if (stop(row, c, true)) {
        SetSelect(BudGrid, c, row);
        break;
      }
    return;
  }
  if (inBudGrid && DispUnit == duYearly && Shift == ssShift && Key == Qt::Key_Right && col == lastValue()) {
    if (!NextDateBtn->isEnabled()) return;
    // The last column is in sight: the button's next step is the next year.
    BudGrid->SetLeftCol(std::max(LeftColMax, 2));
    NextDateClick();
    SelectCell.Clear();
    if (stop(row, 2, true)) SetSelect(BudGrid, 2, row);
    return;
  }
  if (Shift & (ssCtrl | ssShift)) return;
  switch (Key) {
    case Qt::Key_Home:
      // The first period column of BudGrid, from either grid.
      SetSelect(BudGrid, 2, row);
      return;
    case Qt::Key_End: col = lastValue(); break;
    case Qt::Key_Left:
      for (int c = col - 1; c >= (inBudGrid ? 2 : 0); --c)
        if (stop(row, c, inBudGrid)) {
          col = c;
          break;
        }
      break;
    case Qt::Key_Right:
      for (int c = col + 1; c <= lastCol; ++c)
        if (stop(row, c, inBudGrid)) {
          col = c;
          break;
        }
      break;
    case Qt::Key_Up:
      for (int r = row - 1; r >= 1; --r)
        if (IsCellSelectable(r, col, inBudGrid)) {
          row = r;
          break;
        }
      break;
    case Qt::Key_Down:
      for (int r = row + 1; r < g->RowCount(); ++r)
        if (IsCellSelectable(r, col, inBudGrid)) {
          row = r;
          break;
        }
      break;
    default: return;
  }
  if (col != SelectCell.Col() || row != SelectCell.Row()) SetSelect(g, col, row);
}
