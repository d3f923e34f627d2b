/*
 * Keeps a preview's pages as numbered picture files and shows them one at a time, fitted into a
 * modal dialog. A page is recorded between BeginDoc and EndDoc; with a PageSource, EnsurePages
 * asks for it when it is shown, printed or reached by the idle timer. Page moves go through
 * ShowPreviewPage, which loads a file into Meta, and the paint box hands its painting back to the
 * form, which scales Meta by the ratios FormResize last worked out. Paper, resolution and offsets
 * come from the one shared printer object, so the paper has to be set before pages are recorded.
 */
#include "print/PreviewWindow.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "platform/ScreenPlace.h"
#include "print/ReportWindowParts.h"
#include "print/PageRecorder.h"
#include "print/ScreenPlayback.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

// Flat buttons of the tool bar from the left.
constexpr int kFlatButtonSize = 25;
constexpr int kFlatButtonTop = 4;
constexpr int kFlatButtonLeft = 12;
constexpr int kPagePanelWidth = 135;

// The page box: it asks the form to paint.
class PaintBox : public QWidget {
 public:
  PaintBox(TPreviewWindow* form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    form_->PreviewPaintBoxPaint(painter);
  }

 private:
  TPreviewWindow* form_;
};

// A flat button with the report windows' picture (its own disabled look: greyed, so a button
// that is off shows as off).
QToolButton* FlatButton(QWidget* parent, const QString& hint, ReportGlyph glyph, int left) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  b->setToolTip(hint);
  b->setIcon(ReportGlyphIcon(glyph));
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(left, kFlatButtonTop, kFlatButtonSize, kFlatButtonSize);
  return b;
}

}  // namespace

// Builds the controls only. FormResize and UpdatePreviewButtons must not be called from here,
// since both reach pure virtual methods that the derived preview supplies; exec makes the first
// calls.
TPreviewWindow::TPreviewWindow(QWidget* parent, const QRect& Bounds, const QString& DocumentName)
    : QDialog(parent), FDocumentName(DocumentName) {
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, 0));
  setWindowIcon(ReportWindowIcon());
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
  if (Bounds.isValid()) setGeometry(nk::PlaceOnCurrentScreens(Bounds, QRect(0, 0, 640, 480)));
  // Set after the geometry, so Bounds stays the place the window returns to when it is
  // un-maximised.
  setWindowState(windowState() | Qt::WindowMaximized);

  BtnPanel = new QFrame(this);
  BtnPanel->setFrameShape(QFrame::Panel);
  BtnPanel->setFrameShadow(QFrame::Raised);
  // The left edges come out at 12, 36, 60 and 84, then 124, 148 and 172: a step of 24 under a
  // width of 25 makes neighbours overlap by one pixel, and the extra 16 sets the second group
  // apart.
  int x = kFlatButtonLeft;
  SpeedButton4 = FlatButton(BtnPanel, QStringLiteral("最初のﾍﾟｰｼﾞ"), ReportGlyph::FirstPage, x);
  SpeedButton5 = FlatButton(BtnPanel, QStringLiteral("前のﾍﾟｰｼﾞ"), ReportGlyph::PriorPage, x += 24);
  SpeedButton6 = FlatButton(BtnPanel, QStringLiteral("次のﾍﾟｰｼﾞ"), ReportGlyph::NextPage, x += 24);
  SpeedButton7 = FlatButton(BtnPanel, QStringLiteral("最後のﾍﾟｰｼﾞ"), ReportGlyph::LastPage, x += 24);
  FormBtn = FlatButton(BtnPanel, QStringLiteral("レイアウト編集"), ReportGlyph::Layout, x += 24 + 16);
  PreviewBtn = FlatButton(BtnPanel, QStringLiteral("印刷プレビュー"), ReportGlyph::Preview, x += 24);
  PrintBtn = FlatButton(BtnPanel, QStringLiteral("印刷"), ReportGlyph::Print, x += 24);
  PreviewBtn->setEnabled(false);
  PrintBtn->setEnabled(false);
  SBtnPanel = new QFrame(BtnPanel);

  StatusPanel = new QFrame(this);
  StatusPanel->setFrameShape(QFrame::Panel);
  StatusPanel->setFrameShadow(QFrame::Raised);
  PagePanel = new QLabel(QStringLiteral("処理中..."), StatusPanel);
  PagePanel->setFrameShape(QFrame::Panel);
  PagePanel->setFrameShadow(QFrame::Sunken);

  PreviewPanel = new QFrame(this);
  PreviewPanel->setFrameShape(QFrame::Panel);
  PreviewPanel->setFrameShadow(QFrame::Sunken);
  PreviewPanel->setAutoFillBackground(true);
  PreviewPaintBox = new PaintBox(this, PreviewPanel);

  connect(SpeedButton4, &QToolButton::clicked, this, [this] { GoTo(1); });
  connect(SpeedButton5, &QToolButton::clicked, this, [this] { GoTo(FPageIndex - 1); });
  connect(SpeedButton6, &QToolButton::clicked, this, [this] { GoTo(FPageIndex + 1); });
  connect(SpeedButton7, &QToolButton::clicked, this, [this] { GoTo(PageCount); });
  connect(FormBtn, &QToolButton::clicked, this, [this] { FormBtnClick(); });
  connect(PrintBtn, &QToolButton::clicked, this, [this] { PrintBtnClick(); });
  FRecordTimer = new QTimer(this);
  // With interval 0 the timer fires whenever the event loop has nothing else waiting. It stays
  // stopped until exec starts it.
  FRecordTimer->setInterval(0);
  connect(FRecordTimer, &QTimer::timeout, this, [this] { RecordNextPage(); });
}

// Defined here because the header only forward-declares TPageRecorder, and the unique_ptr needs
// the complete type to delete it.
TPreviewWindow::~TPreviewWindow() { MetaCanvas.reset(); }

QPushButton* TPreviewWindow::AddTextButton(const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, SBtnPanel);
  b->setToolTip(hint);
  b->setFont(nk::MakeFont(QStringLiteral("MS UI Gothic"), 9, 0));
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one of them.
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

// Reaches only the children that exist at the time of the call, so exec calls it after a derived
// class has had its chance to add buttons. Removing the filter first keeps repeated calls from
// stacking up.
void TPreviewWindow::InstallKeyPreview() {
  for (QWidget* child : findChildren<QWidget*>()) {
    child->removeEventFilter(this);
    child->installEventFilter(this);
  }
}

// ---- pages ------------------------------------------------------------------------------------

TCanvas& TPreviewWindow::BeginDoc() {
  // Once per window: clearing again on a later page would delete the pages this window has already
  // recorded.
  if (!FPageFilesCleared) {
    DeletePreviewPageFiles();
    FPageFilesCleared = true;
  }
  // Replaces a page that was begun but not ended, which is then lost. The canvas returned below
  // belongs to this recorder, so the reference is dead after EndDoc or the next BeginDoc.
  MetaCanvas = std::make_unique<TPageRecorder>(CreatePrinterEx());
  TCanvas& canvas = MetaCanvas->Canvas();
  canvas.Pen = TPen{};
  canvas.Brush = TBrush{};
  return canvas;
}

bool TPreviewWindow::EndDoc(int PPage) {
  if (!MetaCanvas) return false;
  // Not into Meta: that is the page on show, and pages are recorded while one is shown.
  const QPicture page = MetaCanvas->Finish();
  // Released before the save, so a failed write also leaves no page open.
  MetaCanvas.reset();
  QDir().mkpath(UserPath + QStringLiteral("Temp"));
  if (SavePageFile(page, PreviewPageFile(PPage))) return true;
  ShowInfoMessage(QStringLiteral("印刷ページ %1 を保存できませんでした。\r%2")
                      .arg(PPage)
                      .arg(QDir::toNativeSeparators(PreviewPageFile(PPage))));
  return false;
}

// The codes are also kept for PrinterSetUp, which returns the printer to them; a negative code
// there means the layout set none.
void TPreviewWindow::SetPaperInfo(int PaperSize, TPrinterOrientation Orientation) {
  DefaultPaperSize = PaperSize;
  DefaultOrientation = OrientationCode(Orientation);
  CreatePrinterEx().SetPaperSize(DefaultPaperSize, DefaultOrientation);
}

// Pages outside 1 .. PageCount are skipped: with 5 pages, a call for 0 to 9 looks at 1 to 5. After
// one failure PageSource is not called again, yet ranges already recorded still succeed. A page is
// marked only once PageSource has returned true.
bool TPreviewWindow::EnsurePages(int Index1, int Index2) {
  if (!PageSource) return true;
  if (FRecorded.size() != static_cast<size_t>(std::max(0, PageCount))) FRecorded.resize(std::max(0, PageCount), 0);
  for (int page = std::max(1, Index1); page <= std::min(Index2, PageCount); ++page) {
    if (FRecorded[page - 1]) continue;
    if (FRecordFailed || !PageSource(page)) {
      FRecordFailed = true;
      return false;
    }
    FRecorded[page - 1] = 1;
  }
  return true;
}

int TPreviewWindow::RecordedPages() const {
  if (!PageSource) return PageCount;
  return static_cast<int>(std::count(FRecorded.begin(), FRecorded.end(), 1));
}

// Does one page per timer tick, so input is handled between pages. It takes the lowest unmarked
// page: marks of 1, 0, 1 give index 1, which is page 2.
void TPreviewWindow::RecordNextPage() {
  if (!PageSource || FRecordFailed || !isVisible()) {
    FRecordTimer->stop();
    return;
  }
  const auto next = std::find(FRecorded.begin(), FRecorded.end(), 0);
  if (next == FRecorded.end()) {
    FRecordTimer->stop();
    return;
  }
  const int page = static_cast<int>(next - FRecorded.begin()) + 1;
  if (!EnsurePages(page, page)) FRecordTimer->stop();
}

bool TPreviewWindow::Print(int Index1, int Index2) {
  // Tested before the file dialog, so an empty range never asks for a PDF name.
  if (Index2 < Index1) return true;
  TPrinterEx& printer = CreatePrinterEx();
  if (!ChoosePrintFile(printer, FDocumentName)) return false;
  return PrintPreviewPages(printer.Printer(), Index1, Index2, [&] { return EnsurePages(Index1, Index2); });
}

// ---- the window -------------------------------------------------------------------------------

int TPreviewWindow::exec() {
  InstallKeyPreview();
  FPageIndex = 1;
  // Has to come before the timer starts: its EnsurePages call gives FRecorded its size, and on an
  // empty FRecorded the first tick would find nothing to do and stop the timer.
  ShowPreviewPage();
  FormResize();
  if (PageSource) FRecordTimer->start();
  const int result = QDialog::exec();
  FRecordTimer->stop();
  return result;
}

// QDialog's own reject would end with 0; callers of exec are given mrCancel instead.
void TPreviewWindow::reject() { done(mrCancel); }

void TPreviewWindow::UpdatePreviewButtons() {
  const PreviewButtons b = PreviewButtonStates(FPageIndex, PageCount);
  SpeedButton4->setEnabled(b.first);
  SpeedButton5->setEnabled(b.previous);
  SpeedButton6->setEnabled(b.next);
  SpeedButton7->setEnabled(b.last);
  PrintBtn->setEnabled(b.print);
  UpdateTextButtons(b);
  PagePanel->setText(PageCounterText(FPageIndex, PageCount));
}

void TPreviewWindow::ShowPreviewPage() {
  FPageIndex = ClampPreviewPage(FPageIndex, PageCount);
  UpdatePreviewButtons();
  // Emptied before recording or loading, so a repaint in the meantime, for instance behind a
  // message, cannot show the previous page under the new page number.
  Meta = QPicture();
  // A page that could not be recorded has been reported already: it shows as a blank sheet.
  if (PageCount > 0 && EnsurePages(FPageIndex, FPageIndex) && !LoadPageFile(Meta, PreviewPageFile(FPageIndex))) {
    Meta = QPicture();
    ShowInfoMessage(QStringLiteral("印刷ページ %1 を読み込めませんでした。\r%2")
                        .arg(FPageIndex)
                        .arg(QDir::toNativeSeparators(PreviewPageFile(FPageIndex))));
  }
  PreviewPaintBox->update();
}

void TPreviewWindow::GoTo(int page) {
  FPageIndex = ClampPreviewPage(page, PageCount);
  ShowPreviewPage();
}

void TPreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Example: a 1000 x 700 page area gives a margin of min(40, 50, 35) = 35, so A4 is fitted into 930
// x 630 and becomes 445 x 630, placed at (277, 35).
void TPreviewWindow::FormResize() {
  const int cw = width();
  const int ch = height();
  BtnPanel->setGeometry(0, 0, cw, kPreviewToolBarHeight);
  const int sWidth = PlaceTextButtons(kPreviewToolBarHeight);
  SBtnPanel->setGeometry(cw - sWidth, 0, sWidth, kPreviewToolBarHeight);
  StatusPanel->setGeometry(0, ch - kPreviewStatusHeight, cw, kPreviewStatusHeight);
  // Right-aligned with 2 pixels to spare: at width 800 it runs from 663 to 798. A window too
  // narrow for 135 pixels gets a shorter panel starting at 2.
  PagePanel->setGeometry(std::max(2, cw - kPagePanelWidth - 2), 2, std::min(cw - 4, kPagePanelWidth),
                         kPreviewStatusHeight - 4);

  const int W = cw;
  const int H = std::max(0, ch - kPreviewToolBarHeight - kPreviewStatusHeight);
  FPrevOffSet = PreviewMargin(W, H);
  const TPrinterEx& p = CreatePrinterEx();
  const QSize page = FittedPageSize(W, H, FPrevOffSet, p.PrinterWidth(), p.PrinterHeight());
  PreviewPanel->setGeometry(0, kPreviewToolBarHeight, W, H);
  // Shown pixels per printer pixel over the whole sheet, not just its printable area: 445 / 4961
  // is about 0.09 for A4 at 600 dpi.
  FRatioX = p.PhysWidth() > 0 ? static_cast<double>(page.width()) / p.PhysWidth() : 0;
  FRatioY = p.PhysHeight() > 0 ? static_cast<double>(page.height()) / p.PhysHeight() : 0;
  PreviewPaintBox->setGeometry((W - page.width()) / 2, (H - page.height()) / 2, page.width(), page.height());
}

void TPreviewWindow::PreviewPaintBoxPaint(QPainter& painter) {
  const QRect box(0, 0, PreviewPaintBox->width(), PreviewPaintBox->height());
  painter.fillRect(box, Qt::white);
  painter.setPen(Qt::black);
  // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size, so the
  // rectangle is reduced to keep the right and bottom edges inside the box.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  const TPrinterEx& p = CreatePrinterEx();
  if (Meta.isNull() || p.DPIX() <= 0 || p.DPIY() <= 0) return;
  // The picture holds the printable area at 96 dpi: it goes to the rectangle of the printable
  // area on the shown sheet.
  const int left = static_cast<int>(std::lround(p.OffsetX() * FRatioX));
  const int top = static_cast<int>(std::lround(p.OffsetY() * FRatioY));
  painter.save();
  painter.setClipRect(box.adjusted(1, 1, -1, -1));
  // Translated before scaling, because left and top are already in shown pixels; the other way
  // round they would be scaled a second time.
  painter.translate(left, top);
  // One picture unit is DPI / 96 printer pixels, 6.25 at 600 dpi; times a ratio of 0.09 that gives
  // a scale of about 0.56.
  painter.scale(FRatioX * p.DPIX() / nk::kScreenPixelsPerInch, FRatioY * p.DPIY() / nk::kScreenPixelsPerInch);
  PlayPictureOnScreen(painter, Meta);
  painter.restore();
}

// ---- keys and buttons -------------------------------------------------------------------------

bool TPreviewWindow::DoKey(int key, Qt::KeyboardModifiers modifiers) {
  switch (PreviewKeyAction(key, modifiers)) {
    case PreviewKey::None: return false;
    case PreviewKey::First: GoTo(1); break;
    case PreviewKey::Previous: GoTo(FPageIndex - 1); break;
    case PreviewKey::Next: GoTo(FPageIndex + 1); break;
    case PreviewKey::Last: GoTo(PageCount); break;
    case PreviewKey::Close: done(mrCancel); break;
  }
  return true;
}

void TPreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (DoKey(event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

// Sees a child's key before the child does. Keys without a preview action go on to the control as
// usual.
bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (DoKey(key->key(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TPreviewWindow::PrintBtnClick() {
  Print(FromPage, ToPage);
  ShowPreviewPage();
}

void TPreviewWindow::FormBtnClick() {
  // Saved while the window is still open, before done hides it.
  SaveBounds();
  done(mrRetry);
}

// SetPrinter gets a copy of the pages' paper and overwrites it with the user's choice. If the two
// differ, the printer goes back to the pages' paper, because the page files were recorded with its
// metrics; the chosen page range is kept. On cancel, SetPrinter restores the paper itself and
// leaves the range alone.
void TPreviewWindow::PrinterSetUp() {
  TPrinterEx& printer = CreatePrinterEx();
  TPaperSetup pages = printer.Paper();
  if (DefaultPaperSize >= 0) pages.PaperSize = DefaultPaperSize;
  if (DefaultOrientation >= 0) pages.Orientation = DefaultOrientation == kOrientationLandscape ? poLandscape : poPortrait;
  TPaperSetup paper = pages;
  if (SetPrinter(1, PageCount, FromPage, ToPage, paper) && !(paper == pages))
    printer.SetPaperSize(pages.PaperSize, pages.Orientation);
}

}  // namespace nk
