// The graph window: construction, layout, page commands, keys, the legend and the header labels.
// The axes' rules and the page on the screen are in GraphFormPaint.cpp; each graph window
// draws its own plot.
#include "graphs/GraphForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "data/Periods.h"
#include "data/ReportRequest.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/SeriesTable.h"
#include "platform/Fonts.h"
#include "platform/ScreenPlace.h"
#include "print/EditLabel.h"
#include "print/Printer.h"
#include "print/ReportWindowParts.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

// Compares the starts of the fiscal months and years that hold D1 and D2. A line needs at least
// two points, so a period inside one month leaves only days and one inside a fiscal year rules out
// years. Bars are limited the other way: D1 in fiscal 2023 and D2 in 2025 leaves only years, while
// D2 in 2024 rules out only days. A choice that is no longer allowed moves to one that is.
PeriodTypeChoice UpdatePeriodTypeRules(int GraphType, int PeriodType, TDateTime D1, TDateTime D2) {
  PeriodTypeChoice c;
  c.PeriodType = PeriodType;
  const auto M = [](TDateTime d, int n) { return GetPeriodDate(duMonthly, n, d); };
  const auto Y = [](TDateTime d, int n) { return GetPeriodDate(duYearly, n, d); };
  if (GraphType == gtLine) {
    if (M(D2, 0) <= M(D1, 0)) {
      c.Enabled = {true, false, false};
      c.PeriodType = ptDay;
    } else if (Y(D2, 0) <= Y(D1, 0)) {
      c.Enabled[ptYear] = false;
      if (c.PeriodType == ptYear) c.PeriodType = ptMonth;
    }
  } else if (Y(D2, 0) >= Y(D1, 2)) {
    c.Enabled = {false, false, true};
    c.PeriodType = ptYear;
  } else if (M(D2, 0) >= M(D1, 1)) {
    c.Enabled[ptDay] = false;
    if (c.PeriodType == ptDay) c.PeriodType = ptMonth;
  }
  return c;
}

// A period inside one fiscal month opens by day; one that reaches into the next month, even by a
// day, opens by month. Years are not an opening choice here.
int FirstPeriodType(TDateTime D1, TDateTime D2) {
  return GetPeriodDate(duMonthly, 0, D2) >= GetPeriodDate(duMonthly, 1, D1) ? ptMonth : ptDay;
}

namespace {

const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");

}  // namespace

// Builds the controls and connects their handlers, mostly with provisional places. FormResize lays
// the panels out, FormShow makes the selections, and no page is drawn until FDispEnabled is set.
TGraphForm::TGraphForm(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent)
    : QDialog(parent), FRequest(ARequest), FWork(AWork) {
  setWindowTitle(FRequest.Title);
  setWindowIcon(nk::ReportWindowIcon());
  setMinimumSize(400, 300);
  setFont(nk::PixelFont(kPGothic, 12));
  setGeometry(nk::PlaceOnCurrentScreens(FRequest.BoundsRect(), QRect(0, 0, 640, 480), minimumSize()));
  // The geometry set just before is the one the window goes back to when the user restores it from
  // maximised.
  setWindowState(Qt::WindowMaximized);

  BtnPanel = new TPanelEs(this);
  SpeedButton4 = nk::MakeGlyphButton(BtnPanel, 8, nk::ReportGlyph::FirstPage, QStringLiteral("最初のﾍﾟｰｼﾞ"));
  SpeedButton5 = nk::MakeGlyphButton(BtnPanel, 33, nk::ReportGlyph::PriorPage, QStringLiteral("前のﾍﾟｰｼﾞ"));
  SpeedButton6 = nk::MakeGlyphButton(BtnPanel, 58, nk::ReportGlyph::NextPage, QStringLiteral("次のﾍﾟｰｼﾞ"));
  SpeedButton7 = nk::MakeGlyphButton(BtnPanel, 83, nk::ReportGlyph::LastPage, QStringLiteral("最後のﾍﾟｰｼﾞ"));
  FormBtn = nk::MakeGlyphButton(BtnPanel, 120, nk::ReportGlyph::Layout, QString());
  PreviewBtn = nk::MakeGlyphButton(BtnPanel, 145, nk::ReportGlyph::Preview, QString());
  PrintBtn = nk::MakeGlyphButton(BtnPanel, 170, nk::ReportGlyph::Print, QStringLiteral("印刷"));
  FormBtn->setEnabled(false);
  SBtnPanel = new TPanelEs(BtnPanel);
  PrinterBtn = new QPushButton(QStringLiteral("印刷設定"), SBtnPanel);
  PrinterBtn->setToolTip(QStringLiteral("プリンタを設定する"));
  CloseBtn = new QPushButton(QStringLiteral("閉じる(&C)"), SBtnPanel);
  CloseBtn->setToolTip(QStringLiteral("閉じる"));
  for (QPushButton* b : {PrinterBtn, CloseBtn}) {
    b->setFont(nk::PixelFont(QStringLiteral("MS UI Gothic"), 12));
    // Push buttons in a QDialog are auto-default, so without this Enter pressed in the window
    // could trigger one of them, closing included.
    b->setAutoDefault(false);
  }
  PrinterBtn->setGeometry(0, 4, 80, 25);
  CloseBtn->setGeometry(84, 4, 80, 25);

  HeaderPanel = new TPanelEs(this);
  HeaderPanel->SetColor(clWhite);
  PeriodLabel = new TEditLabelEs(HeaderPanel);
  PeriodLabel->setFont(nk::PixelFont(kPGothic, 12, true));
  PeriodLabel->setGeometry(2, 2, 240, 16);
  PeriodLabel->SetAutoSize(true);
  ReportTitleLabel = new TEditLabelEs(HeaderPanel);
  ReportTitleLabel->setFont(nk::PixelFont(kPGothic, 16, true));
  ReportTitleLabel->FontColor = clBlue;
  ReportTitleLabel->SetAlignment(taCenter);
  ReportTitleLabel->setGeometry(200, 20, 240, 22);
  ReportTitleLabel->SetAutoSize(true);
  TypeLabel = nk::MakeColouredLabel(HeaderPanel, nk::PixelFont(kPGothic, 15, true), QColor(128, 0, 0));
  // A pixel above the design's top of 48: the substitute font's 15-pixel line is 16 pixels high,
  // one more than the design font's, and at 48 its descenders would fall on the header's frame line.
  TypeLabel->setGeometry(8, 47, 400, 17);
  SysDateLabel = nk::MakeColouredLabel(HeaderPanel, font(), Qt::black);
  SysPageLabel = nk::MakeColouredLabel(HeaderPanel, font(), Qt::black);

  GraphPanel = new TPanelEs(this);
  GraphPanel->SetColor(clWhite);
  PanelPaintBox = new TPaintBox(GraphPanel);
  PanelPaintBox->OnPaint = [this](QObject*) { PanelPaintBoxPaint(); };
  GraphPaintBox = new TPaintBoxEs(GraphPanel);
  // Qt otherwise reports mouse moves only while a button is held, and the hover display needs them
  // all the time.
  GraphPaintBox->setMouseTracking(true);
  GraphPaintBox->OnPaint = [this](QObject*) { GraphPaintBoxPaint(); };
  GraphPaintBox->OnMouseLeave = [this](QObject*) { GraphPaintBoxMouseLeave(); };
  GraphPaintBox->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { GraphPaintBoxMouseMove(x, y); };
  LegendGrid = new TGridEs(GraphPanel);
  LegendGrid->SetColCount(2);
  LegendGrid->SetFixedCols(0);
  LegendGrid->SetFixedRows(0);
  LegendGrid->SetRowCount(0);
  LegendGrid->SetDefaultRowHeight(kLegendRowHeight);
  LegendGrid->SetOptions(0);
  LegendGrid->SetScrollBars(ssVertical);
  LegendGrid->SetColor(clWhite);
  // The grid paints nothing of its own in the cells; LegendGridDrawCell must fill each one,
  // background included.
  LegendGrid->SetDefaultDrawing(false);
  LegendGrid->setFrameShape(QFrame::NoFrame);
  LegendGrid->OnDrawCell = [this](QObject*, int c, int r, const TRect& rect, TGridDrawState) {
    if (LegendGrid->Canvas() != nullptr) LegendGridDrawCell(*LegendGrid->Canvas(), c, r, rect);
  };
  LegendGrid->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int x, int y) { LegendGridMouseUp(x, y); };

  ParamPanel = new TPanelEs(GraphPanel);
  ParamPanel->SetColor(clWhite);
  PeriodTypeGroup = new TRadioGroupEs(ParamPanel);
  PeriodTypeGroup->SetCaption(QStringLiteral(" "));
  PeriodTypeGroup->SetColumns(3);
  PeriodTypeGroup->SetItems({QStringLiteral("日別"), QStringLiteral("月別"), QStringLiteral("年別")});
  PeriodTypeGroup->setGeometry(0, 0, kLegendWidth, 38);
  PeriodTypeGroup->OnClick = [this](QObject*) {
    // The flag is up while code selects the items, so a click raised by SetItemIndex neither
    // redraws nor runs UpdatePeriodTypes from within itself.
    if (FSuspendPeriodClick) return;
    EndLabelEdit();
    UpdatePeriodTypes();
    GraphDisp();
  };
  GraphTypeGroup = new TRadioGroupEs(ParamPanel);
  GraphTypeGroup->SetCaption(QStringLiteral(" "));
  GraphTypeGroup->SetColumns(2);
  GraphTypeGroup->SetItems({QStringLiteral("折れ線グラフ"), QStringLiteral("棒グラフ")});
  GraphTypeGroup->setGeometry(0, 40, kLegendWidth, 38);
  GraphTypeGroup->OnClick = [this](QObject*) {
    if (FSuspendPeriodClick) return;
    EndLabelEdit();
    // The rules depend on the graph type, so they must run before the page is made: switching from
    // lines to bars over three fiscal years forces the yearly choice.
    UpdatePeriodTypes();
    GraphDisp();
  };
  CountTypeLabel = new QLabel(QStringLiteral("グラフの数"), ParamPanel);
  CountTypeLabel->setGeometry(8, 80, 70, 20);
  CountTypeCombo = new TComboEs(ParamPanel);
  CountTypeCombo->setGeometry(84, 80, 56, 20);
  CountTypeCombo->SetMenuItems({QStringLiteral("１"), QStringLiteral("３"), QStringLiteral("５")});
  CountTypeCombo->setToolTip(QStringLiteral("表示単位を切り替えます"));
  CountTypeCombo->OnSelected = [this](QObject*, int index) { CountTypeComboSelected(index); };
  auto* bevel = new QFrame(ParamPanel);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  bevel->setGeometry(0, kParamPanelHeight - 2, kLegendWidth, 2);

  Panel2 = new TPanelEs(this);
  PagePanel = new QLabel(QStringLiteral("処理中..."), Panel2);
  PagePanel->setFrameShape(QFrame::Panel);
  PagePanel->setFrameShadow(QFrame::Sunken);

  EditingLabel = nullptr;
  // One editor serves all the editable header labels. EditLabelMouseUp moves it over the clicked
  // label, and EditingLabel remembers which one gets the text back.
  LabelEdit = new TEditEs(HeaderPanel);
  LabelEdit->hide();
  LabelEdit->OnExit = [this](QObject*) { LabelEditExit(); };

  ReportTitleLabel->SetCaption(Request().Title);
  PeriodLabel->SetCaption(QStringLiteral("%1 ～ %2").arg(FRequest.Date1, FRequest.Date2));
  // Kept from the first captions so that a label the user has emptied still opens an editor of
  // usable width.
  PeriodLabel->DefaultWidth = PeriodLabel->width();
  ReportTitleLabel->DefaultWidth = ReportTitleLabel->width();
  for (TEditLabelEs* l : {PeriodLabel, ReportTitleLabel})
    l->OnMouseUp = [this](QObject* s, TMouseButton, TShiftState, int x, int y) {
      EditLabelMouseUp(static_cast<TEditLabelEs*>(s), x, y);
    };
  SysDateLabel->setText(QStringLiteral("作成日:") + nk::FormatDateTime(u"yyyy/mm/dd", nk::Today()));
  SysPageLabel->setText(QStringLiteral("ページ: "));

  LegendGrid->setFixedWidth(kLegendWidth);
  LegendGrid->SetColWidths(0, 40);
  LegendGrid->SetColWidths(1, kLegendNameWidth);
  // Starting values that hold until the first page is made: the value range and the period count
  // are not zero even then.
  GraphSize = 1;
  GraphCount = 1;
  PeriodSize = 2;
  MaxValue = Currency::FromInt(10000);
  MinValue = Currency();
  GraphRect = TRect::FromQRect(GraphPaintBox->geometry());
  GraphWidth = GraphRect.Width();
  GraphHeight = GraphRect.Height();
  PeriodInterval = 1;

  for (TSpeedButtonEs* b : {SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7})
    connect(b, &QToolButton::clicked, this, [this, b] { PageButtonClick(b); });
  connect(PrinterBtn, &QPushButton::clicked, this, [this] {
    EndLabelEdit();
    // Without the graph data window the printer set-up does nothing.
    if (GraphDataForm == nullptr) return;
    // The printer and the range are the dialog's; the page stays the graph's landscape A4, as in
    // the preview's own set-up and the report windows: another paper chosen there is put back.
    TPaperSetup paper = PrintPaper;
    // The dialog gets the count of printed pages, which can differ from the pages on screen. The
    // paper is put back only after the dialog returns true with another paper.
    if (nk::SetPrinter(1, PrintPageCount(), FromPage, ToPage, paper) && paper != PrintPaper)
      CreatePrinterEx().SetPaperSize(PrintPaper.PaperSize, PrintPaper.Orientation);
  });
  connect(PrintBtn, &QToolButton::clicked, this, [this] {
    EndLabelEdit();
    if (PrintGraph != nullptr) PrintGraph(this, false);
  });
  connect(PreviewBtn, &QToolButton::clicked, this, [this] {
    EndLabelEdit();
    FormBtn->setToolTip(QString());
    PreviewBtn->setToolTip(QString());
    // Brings the window up to date and handles waiting events before the preview starts, since the
    // call below may keep this thread busy. Other handlers can therefore run at this point.
    repaint();
    QApplication::processEvents();
    if (PrintGraph != nullptr) PrintGraph(this, true);
  });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    EndLabelEdit();
    close();
  });
  // Needed for the mouse presses that end a label edit. When showEvent later installs the same
  // filter on every child, Qt moves the existing one, so no event is seen twice.
  for (QWidget* w : {static_cast<QWidget*>(PanelPaintBox), static_cast<QWidget*>(GraphPaintBox),
                     static_cast<QWidget*>(BtnPanel), static_cast<QWidget*>(HeaderPanel)})
    w->installEventFilter(this);
  // The flag and the check box are set together, and RunningTotals relies on that. The period
  // group gives up its left 72 pixels to make room for the box.
  if (Request().Is({Kind::CategoryTrendGraph})) {
    FCategoryOptions = true;
    AddTotalCheckBox(QRect(10, 13, 60, 20));
    PeriodTypeGroup->setGeometry(72, 0, kLegendWidth - 72, 38);
    AddGroupFilterLabel(kPGothic, 18);
  }
}

// Adds the header label that shows the request's group filter. It stays hidden when the request
// has none, and it is edited by the same mouse handler as the title and the period.
void TGraphForm::AddGroupFilterLabel(const QString& FontName, int Top) {
  SelectGroupLabel = new TEditLabelEs(HeaderPanel);
  SelectGroupLabel->setFont(nk::PixelFont(FontName, 12, true));
  SelectGroupLabel->setGeometry(2, Top, 240, 16);
  SelectGroupLabel->DefaultWidth = 240;
  SelectGroupLabel->SetAutoSize(true);
  SelectGroupLabel->SetCaption(FRequest.SelectGroup);
  SelectGroupLabel->setVisible(!FRequest.SelectGroup.isEmpty());
  SelectGroupLabel->OnMouseUp = [this](QObject* s, TMouseButton, TShiftState, int x, int y) {
    EditLabelMouseUp(static_cast<TEditLabelEs*>(s), x, y);
  };
}

// The box exists only in windows that call this, so TotalCheckBox must not be read elsewhere. It
// listens to clicked, which setChecked does not emit: code that changes the state has to call
// GraphDisp itself.
void TGraphForm::AddTotalCheckBox(const QRect& Place) {
  TotalCheckBox = new TCheckBoxEs(ParamPanel);
  TotalCheckBox->setText(QStringLiteral("累積"));
  TotalCheckBox->setFont(nk::PixelFont(QStringLiteral("ＭＳ ゴシック"), 13, false));
  TotalCheckBox->setGeometry(Place);
  connect(TotalCheckBox, &QCheckBox::clicked, this, [this] {
    EndLabelEdit();
    GraphDisp();
  });
}

// Without the category options the totals always run on and the check box is not touched, so the
// order of the two tests matters.
bool TGraphForm::RunningTotals() const { return !FCategoryOptions || TotalCheckBox->isChecked(); }

TGraphForm::~TGraphForm() = default;

// An index below zero, as when nothing is selected, counts as the first choice.
int TGraphForm::PeriodType() const { return std::max(0, PeriodTypeGroup->ItemIndex()); }
int TGraphForm::GraphType() const { return std::max(0, GraphTypeGroup->ItemIndex()); }

void TGraphForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // FormShow is virtual and so cannot be run for a derived window from this constructor; the first
  // show is the earliest place. FShown keeps later shows from resetting the page and the
  // selections.
  if (!FShown) {
    FShown = true;
    FormShow();
    // Child widgets take keys first: the window sees them before its controls.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  }
  // Activation is put off until the event loop runs again. It can also come through changeEvent;
  // whichever arrives first does the work, and FFirstActivate turns the other away.
  if (FFirstActivate) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TGraphForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Until FShown is set there are no selections and no page count to draw from.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FShown) FormActivate();
}

// Makes the opening selections, then lets UpdatePeriodTypes correct them, then counts the pages.
// The count needs GraphSize, so that has to be set first.
void TGraphForm::FormShow() {
  FormBtn->setToolTip(QStringLiteral("レイアウト編集"));
  PreviewBtn->setToolTip(QStringLiteral("印刷プレビュー"));
  FSuspendPeriodClick = true;
  GraphTypeGroup->SetItemIndex(FirstGraphType());
  CountTypeCombo->SetItemIndex(2);
  GraphSize = FirstGraphSize();
  PeriodTypeGroup->SetItemIndex(FirstPeriodType(ParseDate(FRequest.Date1), ParseDate(FRequest.Date2)));
  FSuspendPeriodClick = false;
  UpdatePeriodTypes();
  PageCount = GroupPageCount(Request().Kind, Work().KeyList, GraphSize);
  // The print range counts pages from 1, PageIndex from 0.
  FromPage = 1;
  ToPage = PageCount;
  PageIndex = 0;
}

// Stands in for showing and activating the window when it is only drawn in memory. It draws at the
// paint box's present size, and with FFirstActivate cleared a later activation does nothing more.
void TGraphForm::PrepareOffScreen() {
  FShown = true;
  FormShow();
  FFirstActivate = false;
  FDispEnabled = true;
  GraphDisp();
}

void TGraphForm::FormActivate() {
  if (!FFirstActivate) return;
  FFirstActivate = false;
  // Must come before FormResize, which ends in GraphDisp: with the flag still down the first page
  // would not be drawn.
  FDispEnabled = true;
  FormResize();
  HeaderPanel->update();
  // The hover display starts a moment after the first page is on screen.
  QTimer::singleShot(300, this, [this] { FTipEnabled = true; });
}

void TGraphForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Before the first activation this only places the controls, because GraphDisp returns at once.
  FormResize();
}

namespace {

constexpr int kSysLabelMargin = 4;  // room a widened date or page label keeps at its right

// The date or page label at the header's right edge: 110 pixels, or wider to the left when its
// text needs more (the date in a wider font), its end kept clear of the panel's frame.
void PlaceSysLabel(QLabel* Label, int PanelWidth, int Top) {
  // A text 90 pixels wide needs 94 and keeps the standard 110; one of 120 gets 124, and the label
  // then starts 124 pixels from the right edge.
  const int width = std::max(kSysLabelWidth, Label->fontMetrics().horizontalAdvance(Label->text()) + kSysLabelMargin);
  Label->setGeometry(PanelWidth - width, Top, width, 16);
}

}  // namespace

// Places everything from the window's size: fixed bands at the top and bottom, with the graph
// panel taking what is left, down to zero in a tiny window. The page is made anew at the end
// because the plot's coordinates depend on the paint box.
void TGraphForm::FormResize() {
  const int w = width(), h = height();
  BtnPanel->setGeometry(0, 0, w, kBtnPanelHeight);
  SBtnPanel->setGeometry(w - 172, 0, 172, kBtnPanelHeight);
  HeaderPanel->setGeometry(0, kBtnPanelHeight, w, kHeaderPanelHeight);
  Panel2->setGeometry(0, h - kStatusHeight, w, kStatusHeight);
  PagePanel->setGeometry(w - kPagePanelWidth, 1, kPagePanelWidth, kStatusHeight - 2);
  GraphPanel->setGeometry(0, kBtnPanelHeight + kHeaderPanelHeight, w,
                          std::max(0, h - kBtnPanelHeight - kHeaderPanelHeight - kStatusHeight));
  PanelPaintBox->setGeometry(0, 0, GraphPanel->width(), GraphPanel->height());
  ReportTitleLabel->move((w - ReportTitleLabel->width()) / 2, ReportTitleLabel->y());
  PlaceSysLabel(SysDateLabel, w, 4);
  PlaceSysLabel(SysPageLabel, w, 24);
  LayoutExtras();
  ParamPanel->setGeometry(8, 6, FLegendWidth, ParamPanelHeight());
  // With the parameter panel hidden the legend moves up to the paint box's top.
  const int legendTop = ParamPanel->isHidden() ? 14 : ParamPanelHeight() + 20;
  // Leaves 8 pixels between legend and graph and 8 at the right: in a window 1000 wide with a
  // legend of 200, the box runs from 216 to 992.
  GraphPaintBox->setGeometry(FLegendWidth + 16, 14, std::max(0, w - FLegendWidth - 24),
                             std::max(0, GraphPanel->height() - 22));
  // QRect's bottom() is the last row inside the rectangle, so one is added to end the legend level
  // with the graph.
  LegendGrid->setGeometry(8, legendTop, FLegendWidth, std::max(0, GraphPaintBox->geometry().bottom() + 1 - legendTop));
  if (SeriesLegend != nullptr) SeriesLegend->Arrange(GraphPaintBox->geometry());
  PlotAreaResized();
  GraphDisp();
}

// Sets the buttons from PageIndex and PageCount: on the first of three pages only next and last
// are enabled, and with no pages none are. Preview and print also need the PrintGraph hook.
void TGraphForm::UpdatePageButtons() {
  const bool any = PageCount > 0;
  PreviewBtn->setEnabled(any && PrintGraph != nullptr);
  PrintBtn->setEnabled(any && PrintGraph != nullptr);
  PrinterBtn->setEnabled(any);
  const bool notFirst = any && PageIndex > 0;
  const bool notLast = any && PageIndex < PageCount - 1;
  SpeedButton4->setEnabled(notFirst);
  SpeedButton5->setEnabled(notFirst);
  SpeedButton6->setEnabled(notLast);
  SpeedButton7->setEnabled(notLast);
  PagePanel->setText(QStringLiteral("ﾍﾟｰｼﾞ: %1 / %2").arg(PageIndex + 1).arg(PageCount) + QString(12, u' '));
}

// Applies the period rules to the radio buttons. The suspend flag is cleared at the end, not
// restored, so a caller that holds it raised has to raise it again afterwards.
void TGraphForm::UpdatePeriodTypes() {
  FSuspendPeriodClick = true;
  const PeriodTypeChoice c =
      UpdatePeriodTypeRules(GraphType(), PeriodType(), ParseDate(FRequest.Date1), ParseDate(FRequest.Date2));
  for (int i = 0; i < 3; ++i) PeriodTypeGroup->Buttons(i)->setEnabled(c.Enabled[i]);
  PeriodTypeGroup->SetItemIndex(c.PeriodType);
  FSuspendPeriodClick = false;
}

// Shows the page at PageIndex; page turns, option changes and resizes all end here. The order
// matters: the key range comes before the data, the data before the tip, whose size may depend on
// the page's values, and the picture last.
void TGraphForm::GraphDisp() {
  if (!FDispEnabled) return;
  StartIndex = PageKeyRange(Request().Kind, Work().KeyList, PageIndex, GraphCount, GraphSize);
  GraphCount = std::min(GraphCount, MaxGraphCount());
  UpdatePageButtons();
  SysPageLabel->setText(QStringLiteral("ページ: %1").arg(PageIndex + 1));
  MakePageData(GraphPaintBox);
  PrepareTip();
  TypeLabel->setText(PageTypeText());
  LegendGrid->SetRowCount(Work().KeyList.size());
  // The last column takes the grid's width the others leave.
  const int last = LegendGrid->ColCount() - 1;
  // A client width of 220 after one 40-pixel column leaves 180 for the names; the width changes
  // when the scroll bar comes or goes.
  int rest = LegendGrid->ClientWidth();
  for (int c = 0; c < last; ++c) rest -= LegendGrid->ColWidths(c);
  LegendGrid->SetColWidths(last, std::max(0, rest));
  if (!Work().KeyList.isEmpty()) {
    // Going to the page's last row first and then back to its start scrolls the whole page into
    // view where it fits. For rows 6 to 10 with a heading in row 5, the moves are to 10 and then
    // to 5.
    LegendGrid->MoveTo(0, std::min<int>(StartIndex + GraphCount - 1, Work().KeyList.size() - 1));
    const bool headerAbove = StartIndex > 0 && Work().Series.IsHeader(StartIndex - 1);
    LegendGrid->MoveTo(0, headerAbove ? StartIndex - 1 : StartIndex);
  }
  // The hovered indexes belong to the page before and may not exist on this one.
  GraphIndex1 = GraphIndex2 = -1;
  RenderPage();
  // Which names stand out and which are grey depends on StartIndex, so every legend row may have
  // changed.
  LegendGrid->InvalidateGrid();
  GraphPaintBox->update();
}

// Sets StartIndex and GraphCount for a printed page and leaves PageIndex alone, so the next
// GraphDisp returns to the user's page. Trend graphs print at most five keys a page; share and pie
// graphs take their range with kAllOnOnePage in place of GraphSize.
void TGraphForm::TurnToPrintedPage(int Page) {
  switch (Plot()) {
    case PlotKind::Trend:
      StartIndex = PageKeyRange(Request().Kind, Work().KeyList, Page, GraphCount, GraphSize);
      GraphCount = std::min(GraphCount, 5);
      break;
    case PlotKind::Share:
    case PlotKind::Pie:
      StartIndex = PageKeyRange(Request().Kind, Work().KeyList, Page, GraphCount, kAllOnOnePage);
      break;
    case PlotKind::Bars:
      StartIndex = PageKeyRange(Request().Kind, Work().KeyList, Page, GraphCount, GraphSize);
      break;
  }
}

// The caption belongs to the group of the page's first row, so StartIndex must already be set for
// the page.
QString TGraphForm::PageTypeText() const {
  QString caption;
  KeyGroupCaption(Request().Kind, RowKey(Work().KeyList, StartIndex), caption);
  return caption;
}

// A positive PrintRows means that paper holds its own number of keys a page and is counted anew;
// otherwise print and screen share their pages.
int TGraphForm::PrintPageCount() const {
  return PrintRows() > 0 ? GroupPageCount(Request().Kind, Work().KeyList, PrintRows()) : PageCount;
}

// Ends a label edit even if the page does not change. The range test also covers an empty report,
// where the last page would be -1, and keys that run a disabled button's command.
void TGraphForm::GotoPage(int page, bool Always) {
  EndLabelEdit();
  if (page < 0 || page >= PageCount || (page == PageIndex && !Always)) return;
  PageIndex = page;
  GraphDisp();
}

void TGraphForm::PageButtonClick(const QAbstractButton* Button) {
  // The first and the last page are shown again also when already shown (which brings the
  // legend back to the page's rows); the previous and the next page only when there is one.
  if (Button == SpeedButton4) GotoPage(0, true);
  else if (Button == SpeedButton5) GotoPage(PageIndex - 1, false);
  else if (Button == SpeedButton6) GotoPage(PageIndex + 1, false);
  else if (Button == SpeedButton7) GotoPage(PageCount - 1, true);
}

void TGraphForm::CountTypeComboSelected(int index) {
  EndLabelEdit();
  // The items 0, 1 and 2 stand for 1, 3 and 5 graphs a page.
  GraphSize = 2 * index + 1;
  PageCount = GroupPageCount(Request().Kind, Work().KeyList, GraphSize);
  FromPage = 1;
  ToPage = PageCount;
  // StartIndex still holds the old page's first key, so the user stays with the same data. In one
  // plain run of keys, key 6 is on page index 2 at three a page and on 1 at five.
  PageIndex = std::max(0, PageOfKey(Request().Kind, Work().KeyList, StartIndex, GraphSize));
  GraphDisp();
}

// ---- keys ---------------------------------------------------------------------------------

bool TGraphForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // While a header label is being edited, Home, End and the other keys belong to the text.
    if (QApplication::focusWidget() == LabelEdit) return QDialog::eventFilter(watched, event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    QAbstractButton* button = nullptr;
    switch (key->key()) {
      case Qt::Key_Home: button = SpeedButton4; break;
      case Qt::Key_End: button = SpeedButton7; break;
      case Qt::Key_PageUp: button = ctrl ? SpeedButton4 : SpeedButton5; break;
      case Qt::Key_PageDown: button = ctrl ? SpeedButton7 : SpeedButton6; break;
      // Up and Down turn pages only with Ctrl; alone they go on to the control that has the focus.
      case Qt::Key_Up: button = ctrl ? SpeedButton5 : nullptr; break;
      case Qt::Key_Down: button = ctrl ? SpeedButton6 : nullptr; break;
      case Qt::Key_Escape: close(); return true;
      default: break;
    }
    if (button != nullptr) {
      // The key runs the button's command, also where the button stands disabled (Home on the
      // first page).
      PageButtonClick(button);
      // The key stops here, or the focused control would act on it too, such as the legend
      // scrolling on Page Down.
      return true;
    }
  }
  // A press on these areas commits the edit and then goes on to its normal handling. The graph
  // takes part only where the window allows it.
  if (event->type() == QEvent::MouseButtonPress &&
      (watched == PanelPaintBox || (watched == GraphPaintBox && GraphClickEndsLabelEdit()) || watched == BtnPanel ||
       watched == HeaderPanel))
    EndLabelEdit();
  return QDialog::eventFilter(watched, event);
}

void TGraphForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // The header labels' editor hands on the keys it does not use: Esc typed there leaves the
    // edit going with its text, and the window stays.
    if (QApplication::focusWidget() != LabelEdit) close();
    // Accepted in both cases, so that QDialog never sees Esc: it would reject the dialog even
    // during an edit.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- header labels ---------------------------------------------------------------------------

void TGraphForm::EditLabelMouseUp(TEditLabelEs* Sender, int X, int Y) {
  EditingLabel = Sender;
  // A button released outside the label opens no editor.
  if (!Sender->rect().contains(X, Y)) return;
  QRect r = Sender->geometry();
  // An emptied label may have shrunk to nothing, so its kept width is used.
  if (Sender->Caption().isEmpty()) r.setWidth(Sender->DefaultWidth);
  // Qt hides a widget when its parent is set, even to the same one, so show() has to follow.
  LabelEdit->setParent(Sender->parentWidget());
  LabelEdit->SetEnterKeyNextFocus(true);
  LabelEdit->SetEditType(etStr);
  LabelEdit->SetDecimal(0);
  LabelEdit->SetDisplayFormat(QString());
  LabelEdit->setMaxLength(32767);
  LabelEdit->setFont(Sender->font());
  LabelEdit->SetAsString(Sender->Caption());
  // Two pixels wider than the label, or as wide as the editor's frame needs to show the caption whole.
  LabelEdit->setGeometry(r.left(), r.top(), InPlaceEditorWidth(*LabelEdit, Sender->Caption(), r.width() + 2), r.height());
  LabelEdit->show();
  LabelEdit->raise();
  LabelEdit->setFocus();
}

// Writes the editor's text back to its label; there is no way out that drops it. With no editor
// shown and no label waiting there is nothing to do.
void TGraphForm::LabelEditExit() {
  if (!LabelEdit->isVisible() && EditingLabel == nullptr) return;
  LabelEdit->hide();
  // Hiding the editor can take its focus away and run this method again from within. The inner
  // call then writes the caption and clears EditingLabel, and the outer one stops here.
  if (EditingLabel == nullptr) return;
  TEditLabelEs* label = EditingLabel;
  EditingLabel = nullptr;
  label->SetCaption(LabelEdit->text());
  // The title's width follows its text, so it has to be centred again; the other labels keep their
  // left edge.
  if (label == ReportTitleLabel) label->move((width() - label->width()) / 2, label->y());
}

void TGraphForm::EndLabelEdit() {
  if (LabelEdit->isVisible()) LabelEditExit();
}

// ---- legend --------------------------------------------------------------------------------

void TGraphForm::BlankLegendCell(TCanvas& Canvas, const TRect& Rect) {
  Canvas.Brush.Color = clWhite;
  Canvas.Brush.Style = bsSolid;
  Canvas.FillRect(Rect);
  // The brush stays clear for the text that follows, so code that fills a shape afterwards has to
  // set bsSolid again.
  Canvas.Brush.Style = bsClear;
}

// Draws a heading across the row, or a colour swatch in column 0 and the name in column 1. Rows
// outside the key list are left alone.
void TGraphForm::LegendGridDrawCell(TCanvas& Canvas, int ACol, int ARow, const TRect& Rect) {
  if (ARow < 0 || ARow >= Work().KeyList.size()) return;
  BlankLegendCell(Canvas, Rect);
  const QString& name = Work().Series.Name(ARow);
  // Taken afresh for each cell: a heading makes the font bold and larger, and that would otherwise
  // carry over and add up from row to row.
  Canvas.Font.Assign(LegendGrid->font());
  if (Work().Series.IsHeader(ARow)) {
    Canvas.Font.Style = fsBold;
    // The trend graphs set every heading 2 points up; the composition graphs lift the calculated group's one more.
    Canvas.Font.Size += Plot() == PlotKind::Share ? LegendHeaderGrowth(RowKey(Work().KeyList, ARow)) : 2;
    Canvas.Font.Color = Work().Series.Group(ARow) == Work().Series.Group(StartIndex) ? clMaroon : clGray;
    // The header's name runs across both columns, from x 20 to x 208 of the grid.
    const TRect col0 = LegendGrid->CellRect(0, ARow);
    // Both cells of the row draw the whole heading in the same place, because each has just
    // blanked its own part.
    TRect r(col0.Left + 20, Rect.Top, col0.Left + 208, Rect.Bottom);
    Canvas.DrawText(name, r, kLegendNameFlags);
    return;
  }
  // With StartIndex 6 and GraphCount 5 these are rows 6 to 10.
  const bool onPage = ARow >= StartIndex && ARow < StartIndex + GraphCount;
  if (ACol == 0) {
    Canvas.Pen.Style = psSolid;
    Canvas.Pen.Width = 1;
    Canvas.Brush.Style = bsSolid;
    if (onPage) {
      Canvas.Pen.Color = clBlack;
      // Colours count from the page's first key and start over after eight.
      Canvas.Brush.Color = GraphColors[(ARow - StartIndex) % 8];
      Canvas.Rectangle(Rect.Left + 6, Rect.Top + 5, Rect.Right - 6, Rect.Bottom - 5);
    } else {
      Canvas.Pen.Color = clSilver;
      Canvas.Brush.Color = kLightGrey;
      Canvas.Rectangle(Rect.Left + 8, Rect.Top + 6, Rect.Right - 8, Rect.Bottom - 6);
    }
    return;
  }
  Canvas.Font.Color = onPage ? clBlack : clSilver;
  TRect r(Rect.Left + 1, Rect.Top, LegendRight(Rect), Rect.Bottom);
  Canvas.DrawText(name, r, kLegendNameFlags);
}

int TGraphForm::LegendRight(const TRect& Cell) const {
  // The last column ends a pixel past the grid's client area (the width left it does not count
  // the line between the columns): a name's "…" ends where the grid shows.
  return std::min(Cell.Right, LegendGrid->viewport()->width());
}

// Turns to the page of the clicked key. Clicks beyond the rows, on a row of the page already
// shown, or on one whose page comes back negative change nothing.
void TGraphForm::LegendGridMouseUp(int X, int Y) {
  int col = -1, row = -1;
  LegendGrid->MouseToCell(X, Y, col, row);
  if (row < 0 || row >= Work().KeyList.size()) return;
  EndLabelEdit();
  const int p = PageOfLegendRow(row);
  if (p == PageIndex || p < 0) return;
  PageIndex = p;
  GraphDisp();
}

int TGraphForm::PageOfLegendRow(int Row) const { return PageOfKey(Request().Kind, Work().KeyList, Row, GraphSize); }

void TGraphForm::PanelPaintBoxPaint() {
  TCanvas* c = PanelPaintBox->Canvas();
  if (c == nullptr) return;
  c->Brush.Color = clWhite;
  c->Brush.Style = bsSolid;
  c->FillRect(TRect(0, 0, PanelPaintBox->width(), PanelPaintBox->height()));
  // The frames are painted on the panel behind the two controls and follow their geometry, so
  // moving either one means repainting the panel.
  for (QWidget* w : {static_cast<QWidget*>(LegendGrid), static_cast<QWidget*>(GraphPaintBox)}) {
    TRect r = TRect::FromQRect(w->geometry());
    DrawGraphFrame(*c, r, clBlue, 8);
  }
}

}  // namespace nkgrf
