// The report window: construction, showing, the layout of bands and columns, paging, page keys,
// the wheel and the scroll bars, and the modal run. The title row (splitters, titles, in-place
// editing) is in ReportFormTitle.cpp, the buttons and the file output in ReportFormFile.cpp.
#include "reports/frame/ReportForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "data/AmountRange.h"
#include "platform/Fonts.h"
#include "platform/ScreenPlace.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "print/ReportWindowParts.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace nk::repo {

// The registrations live in a function-local static, created on the first call, so code
// registering during start-up finds them built whatever the order of the units. The reference
// gives all callers the same object.
ReportPrintCalls& ReportPrint() {
  static ReportPrintCalls calls;
  return calls;
}

// A dialog opened while another modal one is up has to be its child: the modal window blocks input
// to windows outside its own family. CallerWindow serves when no modal window is active.
QWidget* ReportParentWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return CallerWindow();
}

// Runs the window modally and returns exec's result. The inner block matters: the holder of the
// stopped sums is gone before TellStoppedSums is called, and that call comes after the window has
// closed.
int RunReportForm(TReportForm& Form) {
  int result = 0;
  {
    // A sum of the report that stopped at the range's end is told over its window.
    nk::StoppedSumsToldLater stops;
    result = Form.exec();
  }
  // Handles the events still waiting after the close, such as repaints of the windows underneath,
  // before a notice can come up over them.
  QCoreApplication::processEvents();
  nk::TellStoppedSums();
  return result;
}

namespace {

const QString kGothic = QStringLiteral("ＭＳ ゴシック");

// A flat button with the platform's own caption: "&" marks its access key (Alt+C closes the window)
// and is drawn as the underline, not as itself.
QToolButton* TextButton(QWidget* parent, int x, int width, const QString& caption, const QString& hint) {
  // The parent owns the button, so nothing here deletes it. With no focus policy a click leaves
  // the focus where it was and therefore does not end an in-place edit by itself; that is why the
  // paging, file and close actions call EndLabelEdit first.
  auto* b = new QToolButton(parent);
  b->setGeometry(x, 4, width, 25);
  b->setText(caption);
  b->setAutoRaise(true);
  b->setToolTip(hint);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QFrame* MakeBevel(QWidget* parent, int x) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::VLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x, 4, 2, 25);
  return f;
}

// Holds a window's painting back while a rebuild runs, also when it throws.
class UpdatesLock {
 public:
  // Keeps the state it found instead of assuming painting was on, so locks can nest: an inner one
  // puts back "off" and the outermost one turns painting on again.
  explicit UpdatesLock(QWidget* w) : w_(w), was_(w->updatesEnabled()) { w_->setUpdatesEnabled(false); }
  ~UpdatesLock() { w_->setUpdatesEnabled(was_); }
  UpdatesLock(const UpdatesLock&) = delete;
  UpdatesLock& operator=(const UpdatesLock&) = delete;

 private:
  QWidget* w_;
  bool was_;
};

}  // namespace

// For reports that come without prepared key lines. Work starts out empty, so the default
// BuildPageList has no lines to page unless a subclass fills the list or overrides it.
TReportForm::TReportForm(const ReportCall& Request, QWidget* parent) : TReportForm(Request, ReportWork(), parent) {}

// FormCreate runs while the object is still a plain TReportForm, so a subclass's overrides cannot
// be reached from it. The steps that depend on them, such as BuildPageList, wait for FormShow,
// when the object is complete.
TReportForm::TReportForm(const ReportCall& Request, const ReportWork& Work, QWidget* parent)
    : QDialog(parent), Request(Request), Work(Work) {
  FormCreate();
}

TReportForm::~TReportForm() = default;

// Builds the widget tree once and wires its events. The widgets have parents inside the window, so
// Qt deletes them with it and the members are plain pointers. Most geometry here is a starting
// value: resizeEvent places the window's bars and ApplyLayout the parts of the page.
void TReportForm::FormCreate() {
  setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  // These bounds become the normal size behind the maximized state set next, which the window
  // takes when the user restores it. Qt holds back the resize event of a window not yet shown, so
  // resizeEvent does not run before the panels it places exist.
  setGeometry(nk::PlaceOnCurrentScreens(
      QRect(Request.Bounds.left, Request.Bounds.top, Request.Bounds.width, Request.Bounds.height), QRect(0, 0, 640, 480)));
  setWindowState(Qt::WindowMaximized);
  setWindowTitle(Request.Title);
  setWindowIcon(ReportWindowIcon());
  setMouseTracking(true);
  const TPrinterEx& printer = CreatePrinterEx();

  BtnPanel = new TPanelEs(this);
  SpeedButton4 = MakeGlyphButton(BtnPanel, 12, ReportGlyph::FirstPage, QStringLiteral("最初のﾍﾟｰｼﾞ"));
  SpeedButton5 = MakeGlyphButton(BtnPanel, 36, ReportGlyph::PriorPage, QStringLiteral("前のﾍﾟｰｼﾞ"));
  SpeedButton6 = MakeGlyphButton(BtnPanel, 60, ReportGlyph::NextPage, QStringLiteral("次のﾍﾟｰｼﾞ"));
  SpeedButton7 = MakeGlyphButton(BtnPanel, 84, ReportGlyph::LastPage, QStringLiteral("最後のﾍﾟｰｼﾞ"));
  FormBtn = MakeGlyphButton(BtnPanel, 116, ReportGlyph::Layout, QStringLiteral("レイアウト編集"));
  FormBtn->setEnabled(false);
  PreviewBtn = MakeGlyphButton(BtnPanel, 140, ReportGlyph::Preview, QStringLiteral("印刷プレビュー"));
  PrintBtn = MakeGlyphButton(BtnPanel, 164, ReportGlyph::Print, QStringLiteral("印刷"));
  Bevel1 = MakeBevel(BtnPanel, kOptionLeft - 6);
  Bevel2 = MakeBevel(BtnPanel, kOptionLeft - 4);
  Bevel2->hide();  // a subclass with options places it after them
  // A child of the button bar holding the right-hand buttons, so that resizeEvent keeps them at
  // the window's right edge by moving one panel.
  SBtnPanel = new TPanelEs(BtnPanel);
  SBtnPanel->setFrameShape(QFrame::NoFrame);
  LayoutBtn = TextButton(SBtnPanel, 0, 96, QStringLiteral("レイアウト設定"), QStringLiteral("レイアウトを設定する"));
  PrinterBtn = TextButton(SBtnPanel, 98, 80, QStringLiteral("印刷設定"), QStringLiteral("プリンタを設定する"));
  FileOutBtn = TextButton(SBtnPanel, 180, 84, QStringLiteral("ファイル作成"), QStringLiteral("ファイルを作成する"));
  CloseBtn = TextButton(SBtnPanel, 266, 84, QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"));

  ReportPanel = new TPanelEs(this);
  ReportPanel->setFrameShape(QFrame::Panel);
  ReportPanel->setFrameShadow(QFrame::Sunken);
  ReportPagePanel = new TPreviewReport(ReportPanel);
  // The page widget has the size of the printer's paper. ApplyLayout reads this width and height
  // back as the page size from which it subtracts the margins.
  ReportPagePanel->resize(printer.PaperWidth(), printer.PaperHeight());

  HeaderPanel = new TReportBand(ReportPagePanel);
  HeaderPanel->BandType = btHeader;
  // Of this rectangle the height is what lasts: ApplyLayout sets the position and width from the
  // margins but reads the height back, and the detail band starts where the header ends.
  HeaderPanel->setGeometry(38, 38, 718, kReportHeaderHeight);
  const QFont gothic9 = nk::MakeFont(kGothic, 9);
  SysPageLabel = MakeColouredLabel(HeaderPanel, gothic9, Qt::black);
  SysPageLabel->setGeometry(0, 24, kReportSysLabelWidth, 14);
  SysDateLabel = MakeColouredLabel(HeaderPanel, gothic9, Qt::black);
  SysDateLabel->setGeometry(0, 4, kReportSysLabelWidth, 14);
  PeriodLabel = new TEditLabelEs(HeaderPanel);
  PeriodLabel->setFont(nk::MakeFont(kGothic, 9, fsBold));
  PeriodLabel->move(0, 2);
  PeriodLabel->SetAutoSize(true);
  ReportTitleLabel = new TEditLabelEs(HeaderPanel);
  ReportTitleLabel->setFont(nk::PixelFont(kGothic, 19, true));
  ReportTitleLabel->FontColor = clBlue;
  ReportTitleLabel->SetAlignment(taCenter);
  // The y positions given to the header's labels here stay in force; ApplyLayout recomputes x for
  // the title, the date and the page number and passes their present y through.
  ReportTitleLabel->move(0, 38);
  ReportTitleLabel->SetAutoSize(true);
  TypeLabel = MakeColouredLabel(HeaderPanel, nk::PixelFont(kGothic, 15, true), QColor(128, 0, 0));
  TypeLabel->move(8, 61);
  HeaderBottomLabel = new QFrame(HeaderPanel);
  HeaderBottomLabel->setAutoFillBackground(true);
  QPalette black = HeaderBottomLabel->palette();
  black.setColor(QPalette::Window, Qt::black);
  HeaderBottomLabel->setPalette(black);

  // The title row is a child of the page, not of the header band, and is made after that band so
  // that it lies on top of it. Its x therefore counts from the page's left edge, as the column
  // positions do.
  TitlePanel = new TPanelEs(ReportPagePanel);
  TitlePanel->setFrameShape(QFrame::NoFrame);
  TitlePanel->SetColor(clWhite);
  TitlePanel->setGeometry(0, 38 + kReportTitleTop, ReportPagePanel->width() - 1, kReportTitleHeight);
  TitlePaintBox = new TPaintBoxEs(TitlePanel);
  TitlePaintBox->setFont(nk::MakeFont(kGothic, 9, fsBold));
  TitlePaintBox->setMouseTracking(true);
  TitlePaintBox->setGeometry(TitlePanel->rect());

  DetailPanel = new TReportBand(ReportPagePanel);
  DetailPanel->BandType = btDetail;
  DetailPanel->setGeometry(38, 136, 718, 900);
  DetailGrid = new TGridEs(DetailPanel);
  DetailGrid->setFrameShape(QFrame::NoFrame);
  // The grid is stripped of fixed cells, lines, options and its own drawing, since DrawDetail
  // paints the cells. It has no scroll bars because it holds the rows of one page and scrolling
  // moves the whole page widget.
  DetailGrid->SetFixedCols(0);
  DetailGrid->SetFixedRows(0);
  DetailGrid->SetGridLineWidth(0);
  DetailGrid->SetOptions(0);
  DetailGrid->SetDefaultDrawing(false);
  DetailGrid->SetDefaultRowHeight(kReportRowHeight);
  DetailGrid->SetScrollBars(ssNone);
  DetailGrid->SetColor(clWhite);
  DetailGrid->setFont(gothic9);
  // The grid takes the focus the in-place editor gives up on Enter or a click on the page.
  DetailGrid->setFocusPolicy(Qt::StrongFocus);
  DetailGrid->SetRowCount(0);
  DetailGrid->OnDrawCell = [this](QObject*, int c, int r, const TRect& rect, TGridDrawState) {
    if (DetailGrid->Canvas() == nullptr) return;
    // The row count changes from page to page, so a cell outside the present counts is skipped and
    // DrawDetail can rely on a valid column and row.
    if (c >= 0 && c < DetailGrid->ColCount() && r >= 0 && r < DetailGrid->RowCount())
      DrawDetail(DetailGrid, *DetailGrid->Canvas(), c, r, rect, nullptr);
  };
  DetailGrid->SetWheelSteps([this](bool Down) { WheelStep(Down); });

  StatusPanel = new TPanelEs(this);
  PagePanel = new QLabel(QStringLiteral("処理中..."), StatusPanel);
  PagePanel->setFrameShape(QFrame::Panel);
  PagePanel->setFrameShadow(QFrame::Sunken);
  PagePanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  PagePanel->setIndent(8);
  VReportBar = new QScrollBar(Qt::Vertical, this);
  HReportBar = new QScrollBar(Qt::Horizontal, this);
  CReportBar = new TPanelEs(this);
  CReportBar->setFrameShape(QFrame::NoFrame);
  // PlaceReportPage sizes the window's parts by the bars' thickness.
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  VReportBar->resize(extent, VReportBar->height());
  HReportBar->resize(HReportBar->width(), extent);
  CReportBar->resize(extent, extent);
  // Hiding a bar also switches off its arrow keys and wheel steps, because ScrollBy returns at
  // once for a hidden bar.
  VReportBar->hide();
  HReportBar->hide();
  CReportBar->hide();
  // The page moves in answer to the bars' value, so dragging a bar, the arrow keys and the wheel
  // share one path: they change the value and these handlers place the page.
  connect(VReportBar, &QScrollBar::valueChanged, this, [this](int v) { VReportBarChange(v); });
  connect(HReportBar, &QScrollBar::valueChanged, this, [this](int v) { HReportBarChange(v); });

  EditingLabel = nullptr;
  LabelEdit = new TEditEs(HeaderPanel);
  LabelEdit->hide();
  LabelEdit->OnExit = [this](QObject*) { LabelEditExit(); };
  // Both labels hand their clicks to the same editor start. The cast of the sender holds because
  // the handler is set on labels of this type alone.
  for (TEditLabelEs* l : {PeriodLabel, ReportTitleLabel})
    l->OnMouseUp = [this](QObject* s, TMouseButton, TShiftState, int x, int y) {
      EditLabelMouseUp(static_cast<TEditLabelEs*>(s), x, y);
    };

  // A layout without fields still gives the grid one column.
  DetailGrid->SetColCount(std::max(1, ReportLayout.FieldCount));
  // The fields need one position more than their number, and one further position lies on either
  // side. With 5 fields there are 8 positions, 0 to 7: the grid spans 1 to 6, and field 0 lies
  // between positions 1 and 2.
  SplitCount = ReportLayout.FieldCount + 3;
  TitleIndex = -1;
  TitleBtnOn = false;
  IsMouseDown = false;
  // Splitter widgets and positions are indexed alike, so both lists get at least SplitCount
  // entries before anything reads them.
  EnsureSplitters(SplitCount);
  SplitPosition.assign(SplitCount, 0);

  TitlePanel->OnMouseEnter = [this](QObject*) { TitlePanelMouseEnter(); };
  TitlePanel->OnMouseLeave = [this](QObject*) { TitlePanelMouseLeave(); };
  TitlePaintBox->OnPaint = [this](QObject*) {
    if (TitlePaintBox->Canvas() != nullptr) DrawHeader(TitlePaintBox, *TitlePaintBox->Canvas(), nullptr);
  };
  TitlePaintBox->OnMouseMove = [this](QObject*, TShiftState, int x, int y) { TitlePaintBoxMouseMove(x, y); };
  TitlePaintBox->OnMouseDown = [this](QObject*, TMouseButton, TShiftState, int, int) { TitlePaintBoxMouseDown(); };
  TitlePaintBox->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int x, int y) { TitlePaintBoxMouseUp(x, y); };

  const auto panelClick = [this] { EndLabelEdit(); };
  ReportPagePanel->Events.OnClick = panelClick;
  HeaderPanel->Events.OnClick = panelClick;
  DetailPanel->Events.OnClick = panelClick;
  TitlePaintBox->OnClick = [this](QObject*) { EndLabelEdit(); };
  // Moving over the rest of the window ends the adjustment mode of the title row.
  for (QWidget* w : std::initializer_list<QWidget*>{BtnPanel, ReportPanel, ReportPagePanel, HeaderPanel, DetailPanel,
                                                     DetailGrid->viewport()}) {
    // Without mouse tracking Qt reports moves only while a button is held, and eventFilter would
    // not notice the pointer leaving the title row.
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }

  connect(SpeedButton4, &QToolButton::clicked, this, [this] { FirstPage(); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] { PriorPage(); });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] { NextPage(); });
  connect(SpeedButton7, &QToolButton::clicked, this, [this] { LastPage(); });
  connect(PreviewBtn, &QToolButton::clicked, this, [this] { PreviewBtnClick(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
  connect(LayoutBtn, &QToolButton::clicked, this, [this] { LayoutBtnClick(); });
  connect(PrinterBtn, &QToolButton::clicked, this, [this] { PrinterBtnClick(); });
  connect(FileOutBtn, &QToolButton::clicked, this, [this] {
    // Finishes an open in-place edit before the file is written, since the button's click leaves
    // the focus in the editor.
    EndLabelEdit();
    FileOut();
  });
  connect(CloseBtn, &QToolButton::clicked, this, [this] {
    EndLabelEdit();
    close();
  });
}

// ---- Virtual defaults --------------------------------------------------------------------------

QString TReportForm::GetTitleText(int Index) { return GetFieldName(Index, QLatin1Char('0')); }
bool TReportForm::TitleRightAligned(int) const { return false; }
bool TReportForm::TitleExcluded(int) const { return false; }
bool TReportForm::FileOutWritesKey(int) const { return true; }
bool TReportForm::TypeCaptionByPage() const { return true; }
// Needs LinePerPage, so FormShow sets that first. An override that pages something other than
// Work.KeyList has to leave PageList matching what MakePageData reads.
void TReportForm::BuildPageList() { MakePageList(Work.KeyList, PageList, LinePerPage, PageBreak()); }
bool TReportForm::PageBreak() const { return false; }
int TReportForm::SplitterCharacters(int Left, int PriorLeft) const {
  return SplitterColumnWidth(Left, PriorLeft, ReportCharWidth);
}
void TReportForm::ColumnsChanged() {}
bool TReportForm::FileOutScanTexts() { return false; }
void TReportForm::FileOutHeading() {}
void TReportForm::FileOutKey(int) {}
bool TReportForm::FileOutUsesFont() const { return true; }
void TReportForm::OtherLabelEdited(TEditLabelEs* Label, const QString& Text) { Label->SetCaption(Text); }
// FormShow asks this for the number of pages. PagesCounted, used when the list is rebuilt later,
// takes PageList's size directly.
int TReportForm::CountPages() const { return static_cast<int>(PageList.size()); }
int TReportForm::FileOutRowCount() const { return static_cast<int>(Work.KeyList.size()); }

// ApplyLayout comes first so that ColumnsChanged already sees the new positions and column widths;
// FormResize then places the page and redraws it. The page list is not rebuilt here.
void TReportForm::LayoutEdited() {
  ApplyLayout();
  ColumnsChanged();
  FormResize();
}

// Adds the splitters missing up to Count and never removes one, so a second call with the same
// count does nothing and existing pointers stay valid. Each handler captures its splitter's index
// by value, as the loop variable is gone when the mouse event comes.
void TReportForm::EnsureSplitters(int Count) {
  for (int i = static_cast<int>(Splitter.size()); i < Count; ++i) {
    auto* s = new TPaintBoxEs(TitlePanel);
    s->setGeometry(0, 0, kReportSplitterWidth, TitlePanel->height());
    s->hide();
    s->setCursor(Qt::SplitHCursor);
    s->setMouseTracking(true);
    s->SetParentColor(false);
    s->OnPaint = [this, s](QObject*) { SplitterPaint(s); };
    // The mouse position is passed in screen coordinates: x within the splitter would change
    // whenever the splitter itself is moved, even with the pointer at rest.
    s->OnMouseDown = [this, s, i](QObject*, TMouseButton, TShiftState, int x, int y) {
      SplitterMouseDown(i, s->mapToGlobal(QPoint(x, y)).x());
    };
    s->OnMouseMove = [this, s, i](QObject*, TShiftState, int x, int y) {
      SplitterMouseMove(i, s->mapToGlobal(QPoint(x, y)).x());
    };
    s->OnMouseUp = [this](QObject*, TMouseButton, TShiftState, int, int) { SplitterMouseUp(); };
    // showEvent puts the filter on the children that exist at the first show; a splitter made
    // after that must get it here, or keys and wheel turns over it would bypass the window.
    if (FShown) s->installEventFilter(this);
    Splitter.push_back(s);
  }
}
std::unique_ptr<TReportPrintLayout> TReportForm::MakePrintLayout() { return nullptr; }
int TReportForm::FrontSplitter() const { return -1; }

// ---- Showing -----------------------------------------------------------------------------------

void TReportForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show comes from the window system, for instance when a minimized window is
  // restored. Going on would rebuild the pages and throw the user back to page 1.
  if (event->spontaneous()) return;
  // Once per window. Widgets that already got the filter in FormCreate are not filtered twice,
  // because Qt moves an installed filter instead of adding it again.
  if (!FShown) {
    FShown = true;
    // The window sees every key before its controls do.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
  }
  FormShow();
  // Starts the drawing from the event loop even if no activation event arrives. Whichever comes
  // first, this timer or changeEvent, does the work; FirstActivate turns the other into a no-op.
  if (FirstActivate) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TReportForm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Waiting for FShown keeps an early activation from enabling the drawing before the show has
  // begun to prepare the pages.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && FShown) FormActivate();
}

// The button and status bars are placed first because FormResize hands them to PlaceReportPage,
// which fits the page area between them. Until the first activation FormResize returns at once and
// the bars alone are placed.
void TReportForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  BtnPanel->setGeometry(0, 0, width(), kReportBtnPanelHeight);
  SBtnPanel->setGeometry(width() - kReportSBtnPanelWidth, 2, kReportSBtnPanelWidth, kReportBtnPanelHeight - 4);
  StatusPanel->setGeometry(0, height() - kReportStatusHeight, width(), kReportStatusHeight);
  PagePanel->setGeometry(width() - kReportPagePanelWidth, 0, kReportPagePanelWidth, kReportStatusHeight);
  FormResize();
}

// Prepares layout and pages in a fixed order: ApplyLayout gives the detail band its height, the
// height gives the lines per page, and BuildPageList needs those lines. On the first show nothing
// is drawn yet; FormActivate does that.
void TReportForm::FormShow() {
  SetButtonHints(FormBtn, PreviewBtn);
  {
    UpdatesLock lock(this);
    ApplyLayout();
    // Whole-number division: a line that would fit only in part at the foot of the page is not
    // counted.
    LinePerPage = DetailPanel->height() / kReportLinePitch;
    BuildPageList();
    PageCount = CountPages();
    // FromPage and ToPage count from 1 and include both ends, while PageIndex counts from 0. With
    // 3 pages they are 1 and 3, and the last PageIndex is 2.
    FromPage = 1;
    ToPage = PageCount;
    PageIndex = 0;
  }
  if (DispEnabled) ReportDisp();
}

// Takes effect once. Setting DispEnabled opens FormResize and ReportDisp, which do nothing before,
// so the first full drawing happens when the window has its real size.
void TReportForm::FormActivate() {
  if (!FirstActivate) return;
  FirstActivate = false;
  DispEnabled = true;
  FormResize();
}

void TReportForm::FormResize() {
  if (!DispEnabled) return;
  PlaceReportPage(this, ReportPagePanel, BtnPanel, CReportBar, HReportBar, VReportBar, ReportPanel, StatusPanel);
  TitlePaintBox->update();
  ReportDisp();
}

// Recomputes whatever depends on the paper, the margins, the request or the columns, and can be
// repeated after a layout change. It draws no page data; the callers do that afterwards.
void TReportForm::ApplyLayout() {
  ApplyMargins(ReportPagePanel);
  const TRepoPage& m = ReportPagePanel->RepoPage;
  const int pageW = ReportPagePanel->width();
  const int pageH = ReportPagePanel->height();
  const int headerW = pageW - m.LeftMargin - m.RightMargin;
  HeaderPanel->setGeometry(m.LeftMargin, m.TopMargin, headerW, HeaderPanel->height());
  // The detail band takes what the margins and the header leave. On a page 1100 high with margins
  // of 40 and a header of 96 it starts at 136 and is 924 high; margins too large for the paper
  // give 0, not a negative height.
  DetailPanel->setGeometry(m.LeftMargin, m.TopMargin + HeaderPanel->height(), headerW,
                           std::max(0, pageH - m.TopMargin - m.BottomMargin - HeaderPanel->height()));
  // The title row stays at its place inside the header band whatever the top margin, above the
  // band's bottom rule in a header lower than the common one.
  const int titleTop = std::min(kReportTitleTop, HeaderPanel->height() - 3 - TitlePanel->height());
  TitlePanel->setGeometry(0, HeaderPanel->y() + titleTop, pageW - 1, TitlePanel->height());
  TitlePaintBox->setGeometry(TitlePanel->rect());
  // The rule under the header spans the band, whatever the columns' widths.
  HeaderBottomLabel->setGeometry(0, HeaderPanel->height() - 3, headerW, 3);

  // The caption is set twice on purpose. The label sizes itself to its text, so the request's own
  // title is put in first to measure DefaultWidth, and then the layout's title, which may differ,
  // is shown and centred by its own width.
  ReportTitleLabel->SetCaption(Request.Title);
  ReportTitleLabel->DefaultWidth = ReportTitleLabel->width();
  ReportTitleLabel->SetCaption(ReportLayout.ReportTitle);
  ReportTitleLabel->move((headerW - ReportTitleLabel->width()) / 2, ReportTitleLabel->y());
  // Measured in the same way: DefaultWidth comes from the request's period, before an edited text
  // replaces it.
  PeriodLabel->SetCaption(nk::PeriodText(Request.Date1, Request.Date2));
  PeriodLabel->DefaultWidth = PeriodLabel->width();
  // A period edited in place holds while the window is open (it is never stored).
  if (FPeriodEdited) PeriodLabel->SetCaption(FPeriodText);
  SysDateLabel->setText(QStringLiteral("作成日:") + FormatDateText(nk::Today()));
  SysDateLabel->move(headerW - kReportSysLabelWidth, SysDateLabel->y());
  SysPageLabel->setText(QStringLiteral("ページ: "));
  SysPageLabel->move(headerW - kReportSysLabelWidth, SysPageLabel->y());

  SplitPosition = CalcColumnPositions(pageW);
  // Brings the list to exactly SplitCount entries so that the indexing below stays in range.
  // Missing positions repeat the last one and give columns of width 0: 40, 60, 120 with a
  // SplitCount of 5 becomes 40, 60, 120, 120, 120.
  SplitPosition.resize(SplitCount, SplitPosition.empty() ? 0 : SplitPosition.back());
  EnsureSplitters(SplitCount);
  // Three pixels to the left, so that the strip the mouse can grab begins before the column's
  // edge.
  for (int i = 0; i < SplitCount; ++i) Splitter[i]->move(SplitPosition[i] - 3, 0);
  if (SplitCount >= 3) {
    // Positions count from the page's left edge, the grid's x from the detail band's, hence the
    // subtraction. With two fields and positions 40, 60, 140, 200, 760 the grid starts at 20 and
    // is 140 wide, with columns of 80 and 60.
    DetailGrid->setGeometry(SplitPosition[1] - SplitPosition[0], 0, SplitPosition[SplitCount - 2] - SplitPosition[1],
                            DetailPanel->height());
    for (int c = 0; c < DetailGrid->ColCount() && c + 2 < SplitCount; ++c)
      DetailGrid->SetColWidths(c, SplitPosition[c + 2] - SplitPosition[c + 1]);
  }
}

// ---- Pages -------------------------------------------------------------------------------------

void TReportForm::RedrawCell(int ACol, int ARow) {
  // Callers pass -1 for "no cell" and may hold a row of an earlier, longer page, so anything
  // outside the grid is ignored here instead of being tested at each call.
  if (ARow < 0 || ARow >= DetailGrid->RowCount() || ACol < 0 || ACol >= DetailGrid->ColCount()) return;
  DetailGrid->InvalidateCell(ACol, ARow);
}

// Moves the highlight to a cell, or removes it with -1, -1. The early return spares repaints while
// the mouse moves within one cell. The new cell is stored before both are invalidated, so the old
// one is painted without the highlight.
void TReportForm::SetHotCell(int Col, int Row) {
  if (Col == GridCol && Row == GridRow) return;
  const int oldCol = GridCol, oldRow = GridRow;
  GridCol = Col;
  GridRow = Row;
  RedrawCell(oldCol, oldRow);
  RedrawCell(GridCol, GridRow);
}

// The variant for a highlight that stays in one column: the row alone decides whether anything
// changed, and Col is redrawn in both the old and the new row.
void TReportForm::SetHotRow(int Col, int Row) {
  if (Row == GridIndex) return;
  const int old = GridIndex;
  GridIndex = Row;
  RedrawCell(Col, old);
  RedrawCell(Col, Row);
}

// The column last highlighted is not kept, so the whole grid is repainted.
void TReportForm::ClearHotRow() {
  GridIndex = -1;
  DetailGrid->InvalidateGrid();
}

// A press with any button changes the hot cell's frame, but only the left button in column 0 of
// the first MarkRows rows presses a tree mark. BtnDownX is kept in grid coordinates, because
// PressedMark later decides whether the press hit the mark itself.
void TReportForm::GridPressDown(TMouseButton Button, int X, int Y, int MarkRows) {
  GridBtnOn = true;
  if (Button == mbLeft) {
    int col = -1, row = -1;
    DetailGrid->MouseToCell(X, Y, col, row);
    if (col == 0 && row >= 0 && row < MarkRows) {
      BtnDownRow = row;
      BtnDownX = X;
      RedrawCell(0, row);
    }
  }
  RedrawCell(GridCol, GridRow);
}

// Ends the press and tells the caller whether it was the left button, so whether to act on the
// click.
bool TReportForm::GridPressUp(TMouseButton Button) {
  GridBtnOn = false;
  RedrawCell(GridCol, GridRow);
  if (Button != mbLeft) return false;
  // The row is cleared before its cell is redrawn, otherwise the mark would be painted pressed
  // again. With no mark pressed the row is -1, which RedrawCell ignores.
  const int pressed = BtnDownRow;
  BtnDownRow = -1;
  RedrawCell(0, pressed);
  return true;
}

// Wires the grid's mouse events for reports whose cells can be clicked. The handlers keep copies
// of the three functions, so whatever those capture must live as long as the grid. MarkRows is
// asked at each press because the rows differ by page.
void TReportForm::TrackHotCells(std::function<int()> MarkRows, std::function<bool(int Col, int Row)> Opens,
                                std::function<void(int X, int Y)> Clicked) {
  DetailGrid->OnMouseDown = [this, MarkRows](QObject*, TMouseButton Button, TShiftState, int X, int Y) {
    GridPressDown(Button, X, Y, MarkRows());
  };
  DetailGrid->OnMouseMove = [this, Opens](QObject*, TShiftState, int X, int Y) {
    SplitterHide();
    int col = -1, row = -1;
    DetailGrid->MouseToCell(X, Y, col, row);
    // Cells that open nothing count as no cell, which also takes the highlight off the previous
    // one. Opens can be asked about column and row -1 and has to answer for them.
    if (!Opens(col, row)) col = row = -1;
    SetHotCell(col, row);
  };
  DetailGrid->OnMouseUp = [this, Clicked](QObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Clicked runs after the pressed state has been cleared, so it may rebuild the list or open
    // another window without leaving a mark drawn as pressed.
    if (GridPressUp(Button)) Clicked(X, Y);
  };
  DetailGrid->OnMouseLeave = [this](QObject*) {
    GridCol = GridRow = -1;
    DetailGrid->viewport()->update();
  };
  DetailGrid->setMouseTracking(true);
  DetailGrid->viewport()->setMouseTracking(true);
}

// Flips the mark in the key line itself, "+" to "-" and back, and returns false for a line without
// one. Index must lie within Work.KeyList. The pages are not rebuilt here; a caller that shows or
// hides lines by the mark has to do so.
bool TReportForm::SwapTreeMark(int Index) {
  QString& line = Work.KeyList[Index];
  if (!line.startsWith(u'+') && !line.startsWith(u'-')) return false;
  line[0] = line[0] == u'+' ? QChar(u'-') : QChar(u'+');
  return true;
}

// Gives the character to draw while the mark is held down: "*" for "+", "/" for "-". The press
// must be in this row and within MarkX - 18 to MarkX - 3, ends included; for a MarkX of 20 that is
// x from 2 to 17.
QChar TReportForm::PressedMark(QChar Mark, int ARow, int MarkX) const {
  if (ARow != BtnDownRow || BtnDownX < MarkX - 18 || BtnDownX > MarkX - 3) return Mark;
  return Mark == u'+' ? QChar(u'*') : Mark == u'-' ? QChar(u'/') : Mark;
}

// Four one-pixel lines just inside the cell. While a button is held the two edge colours change
// places, which is why GridPressDown and GridPressUp redraw the hot cell.
void TReportForm::DrawHotFrame(TCanvas& PCanvas, const TRect& Area) const {
  const TColor topLeft = GridBtnOn ? kHotEdgeColor : clWhite;
  const TColor bottomRight = GridBtnOn ? clWhite : kHotEdgeColor;
  DrawLine(PCanvas, topLeft, 1, Area.Left, Area.Top, Area.Right - 1, Area.Top);
  DrawLine(PCanvas, topLeft, 1, Area.Left, Area.Top, Area.Left, Area.Bottom - 1);
  DrawLine(PCanvas, bottomRight, 1, Area.Left, Area.Bottom - 1, Area.Right, Area.Bottom - 1);
  DrawLine(PCanvas, bottomRight, 1, Area.Right - 1, Area.Top, Area.Right - 1, Area.Bottom);
}

// Shows the page at PageIndex; the paging methods set the index and leave the rest to this. Before
// the first activation it does nothing.
void TReportForm::ReportDisp() {
  if (!DispEnabled) return;
  // The shown page stays within the pages (a rebuilt, shorter list shows its last page).
  PageIndex = std::clamp(PageIndex, 0, std::max(0, PageCount - 1));
  UpdatePageButtons();
  SysPageLabel->setText(QStringLiteral("ページ: ") + QString::number(PageIndex + 1));
  // A form that answers false here has to fill TypeLabel itself. GetTypeCaption is asked only when
  // there is a page, so it may read the current one.
  if (TypeCaptionByPage()) {
    TypeLabel->setText(PageCount > 0 ? GetTypeCaption() : QString());
    TypeLabel->adjustSize();
  }
  // MakePageData is called only with at least one page, and PageIndex is then a valid index.
  if (PageCount > 0) {
    MakePageData(DetailGrid);
  } else {
    DetailGrid->SetRowCount(0);
  }
  if (DetailGrid->RowCount() > 0) {
    DetailGrid->SetCol(0);
    DetailGrid->SetRow(0);
  }
  TitlePaintBox->update();
  DetailGrid->viewport()->update();
}

// For use after PageList has been rebuilt. The print range goes back to all pages, as the old one
// may reach past a shorter list.
void TReportForm::PagesCounted() {
  PageCount = int(PageList.size());
  FromPage = 1;
  ToPage = PageCount;
}

// The label sits in the header band and is edited in place like the period and the title. It has
// no text yet; LayoutSelectGroupLabel gives it one or hides it.
TEditLabelEs* TReportForm::MakeSelectGroupLabel(int Top) {
  auto* label = new TEditLabelEs(HeaderPanel);
  label->setObjectName(QStringLiteral("SelectGroupLabel"));
  label->setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold));
  label->move(2, Top);
  label->SetAutoSize(true);
  label->OnMouseUp = [this, label](QObject*, TMouseButton, TShiftState, int x, int y) { EditLabelMouseUp(label, x, y); };
  return label;
}

TCheckBoxEs* TReportForm::AddOptionCheckBox(const QString& Caption, int DesignWidth, int Left, const QString& FontName) {
  auto* box = new TCheckBoxEs(BtnPanel);
  box->setText(Caption);
  box->setFont(nk::PixelFont(FontName, 13));
  // DesignWidth is the least width: if the font needs more, the box grows so that its caption is
  // not cut off. For 100 wanted and 112 needed it is 112 wide, so a following option should be
  // placed by the box's real width.
  box->setGeometry(Left, 8, std::max(DesignWidth, box->sizeHint().width()), 17);
  return box;
}

void TReportForm::ShowBevel2After(const QWidget* LastOption, int Gap) {
  // Uses the option's actual width, which may exceed its design width: at x 200, 112 wide and with
  // a gap of 6 the bevel stands at 318.
  Bevel2->move(LastOption->x() + LastOption->width() + Gap, Bevel2->y());
  Bevel2->show();
}

void LayoutSelectGroupLabel(TEditLabelEs* Label, const QString& SelectGroup) {
  Label->DefaultWidth = 240;
  Label->SetCaption(SelectGroup);
  // Without a group selection the label is hidden, so there is no empty field to click on.
  Label->setVisible(!SelectGroup.isEmpty());
}

// For a change that alters which lines are shown. LinePerPage is taken as it stands, so a change
// of the page's geometry needs ApplyLayout and a new LinePerPage first.
void TReportForm::RepageFromFirst() {
  EndLabelEdit();
  BuildPageList();
  FirstOfNewPages();
  ReportDisp();
}

// Sets the counters without drawing, for callers that have more to prepare before ReportDisp.
void TReportForm::FirstOfNewPages() {
  PagesCounted();
  PageIndex = 0;
}

void TReportForm::UpdatePageButtons() {
  const bool any = PageCount > 0;
  for (QWidget* b : std::initializer_list<QWidget*>{PreviewBtn, PrintBtn, LayoutBtn, PrinterBtn, FileOutBtn})
    b->setEnabled(any);
  // With 3 pages, page 1 enables the forward pair alone, page 2 both pairs and page 3 the backward
  // pair alone; with one page or none, all four are off.
  const bool back = any && PageCount > 1 && PageIndex > 0;
  const bool on = any && PageCount > 1 && PageIndex < PageCount - 1;
  SpeedButton4->setEnabled(back);
  SpeedButton5->setEnabled(back);
  SpeedButton6->setEnabled(on);
  SpeedButton7->setEnabled(on);
  CloseBtn->setEnabled(true);
  // Shown left in the panel, where a centred caption with trailing blanks would sit; the blanks
  // themselves would not fit the panel.
  PagePanel->setText(QStringLiteral("ﾍﾟｰｼﾞ: %1 / %2").arg(PageIndex + 1).arg(PageCount));
}

void TReportForm::FirstPage() {
  EndLabelEdit();
  if (PageCount <= 0) return;
  PageIndex = 0;
  ReportDisp();
}

void TReportForm::PriorPage() {
  EndLabelEdit();
  if (PageCount <= 0 || PageIndex <= 0) return;
  --PageIndex;
  ReportDisp();
}

void TReportForm::NextPage() {
  EndLabelEdit();
  // This covers the empty report too: with PageCount 0 the test is 0 >= -1, so the method returns.
  if (PageIndex >= PageCount - 1) return;
  ++PageIndex;
  ReportDisp();
}

void TReportForm::LastPage() {
  EndLabelEdit();
  if (PageCount <= 0) return;
  PageIndex = PageCount - 1;
  ReportDisp();
}

// ---- Keys, wheel, scroll bars ------------------------------------------------------------------

void TReportForm::ScrollBy(QScrollBar* Bar, int Delta, int) {
  // The unnamed third parameter is not used. The new value is held between 0 and the bar's
  // maximum, so a full-panel step near the end stops at the end, and the bar's valueChanged signal
  // moves the page.
  if (Bar->isHidden()) return;
  Bar->setValue(std::clamp(Bar->value() + Delta, 0, Bar->maximum()));
}

// The one place for the window's keys, reached from eventFilter, keyPressEvent and the wheel. True
// means the key was used and must go no further.
bool TReportForm::FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers) {
  // While a line edit has the focus no key is taken, so that arrows, Home, End and Esc work in the
  // text instead of paging or closing the window.
  if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr) return false;
  const bool ctrl = Modifiers & Qt::ControlModifier;
  const bool shift = Modifiers & Qt::ShiftModifier;
  // With Shift an arrow key scrolls by the whole visible part of the page, otherwise by the small
  // fixed step.
  const int hStep = shift ? ReportPanel->contentsRect().width() : kReportScrollStep;
  const int vStep = shift ? ReportPanel->contentsRect().height() : kReportScrollStep;
  switch (Key) {
    case Qt::Key_Home: FirstPage(); return true;
    case Qt::Key_End: LastPage(); return true;
    case Qt::Key_PageUp:
      if (ctrl) FirstPage(); else PriorPage();
      return true;
    case Qt::Key_PageDown:
      if (ctrl) LastPage(); else NextPage();
      return true;
    case Qt::Key_Up:
      if (ctrl) PriorPage(); else ScrollBy(VReportBar, -vStep, 0);
      return true;
    case Qt::Key_Down:
      if (ctrl) NextPage(); else ScrollBy(VReportBar, vStep, 0);
      return true;
    case Qt::Key_Left: ScrollBy(HReportBar, -hStep, 0); return true;
    case Qt::Key_Right: ScrollBy(HReportBar, hStep, 0); return true;
    case Qt::Key_Escape: close(); return true;
    default: return false;
  }
}

// One wheel notch is the Down or Up key without Shift or Ctrl: one small step, and nothing while
// the in-place editor has the focus (the page moving would leave the editor over other text).
void TReportForm::WheelStep(bool Down) { FormKeyDown(Down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier); }

// A step for each whole notch turned: a touchpad or a fine wheel sends a notch in parts, and a
// fast turn several notches in one event.
void TReportForm::WheelTurned(int AngleDelta) {
  // The remainder is carried over to the next event. A notch is 120: turns of -50 and then -80 add
  // up to -130, giving one step down and leaving -10; a single +300 gives two steps up and leaves
  // 60.
  FWheelPending += AngleDelta;
  while (FWheelPending <= -QWheelEvent::DefaultDeltasPerStep) {
    FWheelPending += QWheelEvent::DefaultDeltasPerStep;
    WheelStep(true);
  }
  while (FWheelPending >= QWheelEvent::DefaultDeltasPerStep) {
    FWheelPending -= QWheelEvent::DefaultDeltasPerStep;
    WheelStep(false);
  }
}

void TReportForm::wheelEvent(QWheelEvent* event) {
  // A wheel over the rest of the window (the status bar, the form itself) scrolls the page too.
  WheelTurned(event->angleDelta().y());
  event->accept();
}

void TReportForm::keyPressEvent(QKeyEvent* event) {
  // Keys sent to the window itself arrive here; those of its controls have already passed through
  // eventFilter.
  if (FormKeyDown(event->key(), event->modifiers())) return;
  // Esc left unused by the in-place editor must not close the window.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// Sees the events of the window's controls before they do. Returning true ends the event; a key
// FormKeyDown does not use goes on to its control.
bool TReportForm::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(event);
      if (FormKeyDown(k->key(), k->modifiers())) return true;
      break;
    }
    case QEvent::Wheel:
      // Handled completely here. Passed on, an unused wheel event would climb to the parent
      // widget, meet this filter again and be counted twice.
      WheelTurned(static_cast<QWheelEvent*>(event)->angleDelta().y());
      return true;
    case QEvent::MouseButtonRelease:
      // A click on the button bar beside its buttons ends the edit, as one on the page does.
      if (watched == BtnPanel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) EndLabelEdit();
      break;
    case QEvent::MouseMove: {
      // Over the title row (its paint box, its splitters, the in-place editor on a title) the
      // adjustment mode stays; anywhere else it ends.
      const QPoint onRow = TitlePanel->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
      // The position goes through screen coordinates because the event may come from any of the
      // filtered widgets, each with its own origin.
      if (!TitlePanel->rect().contains(onRow)) SplitterHide();
      break;
    }
    default: break;
  }
  return QDialog::eventFilter(watched, event);
}

// Scrolling moves the page widget under the fixed panel. At position 0 the page lies 4 pixels
// below the panel's top; at 100 its y is -96.
void TReportForm::VReportBarChange(int Position) {
  const int p = std::min(Position, VReportBar->maximum());
  ReportPagePanel->move(ReportPagePanel->x(), 4 - p);
}

// The same sideways; y is passed through so that the two bars do not undo each other.
void TReportForm::HReportBarChange(int Position) {
  const int p = std::min(Position, HReportBar->maximum());
  ReportPagePanel->move(4 - p, ReportPagePanel->y());
}

}  // namespace nk::repo
