#include "graphs/GrfPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "platform/Fonts.h"
#include "reports/frame/PageRecorder.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

TPreviewForm* PreviewForm = nullptr;

namespace {

// Tool bar geometry: flat page buttons from the left, the two text buttons on the right.
constexpr int kFlatButtonSize = 25;
constexpr int kFlatButtonTop = 4;
constexpr int kTextButtonWidth = 75;
constexpr int kTextButtonHeight = 25;
constexpr int kTextButtonGap = 6;

// The page box: it asks the form to paint.
class PaintBox : public QWidget {
 public:
  PaintBox(TPreviewForm* form, QWidget* parent) : QWidget(parent), form_(form) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    form_->PaintPage(painter);
  }

 private:
  TPreviewForm* form_;
};

QToolButton* FlatButton(QWidget* parent, const QString& hint, const QString& glyph, QStyle::StandardPixmap fallback,
                        int left) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  b->setToolTip(hint);
  QIcon icon(ResourcePath + glyph);
  if (icon.availableSizes().isEmpty()) icon = parent->style()->standardIcon(fallback);
  b->setIcon(icon);
  b->setFocusPolicy(Qt::NoFocus);
  b->setGeometry(left, kFlatButtonTop, kFlatButtonSize, kFlatButtonSize);
  return b;
}

QPushButton* TextButton(QWidget* parent, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, parent);
  b->setToolTip(hint);
  b->setFont(nk::MakeFont(QStringLiteral("MS UI Gothic"), 9, 0));
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// ---- pure rules ------------------------------------------------------------------------------

QString PreviewPageFile(int page) {
  return UserPath + QStringLiteral("Temp/Repo%1.qpic").arg(page, 4, 10, QLatin1Char('0'));
}

void DeletePreviewPageFiles() {
  static const QRegularExpression pageFile(QStringLiteral("^Repo[0-9]{4}\\.qpic$"),
                                           QRegularExpression::CaseInsensitiveOption);
  QDir temp(UserPath + QStringLiteral("Temp"));
  for (const QString& name : temp.entryList(QDir::Files))
    if (pageFile.match(name).hasMatch()) temp.remove(name);
}

int PreviewMargin(int clientWidth, int areaHeight) {
  return std::max(0, std::min({kPreviewMaxMargin, clientWidth / 20, areaHeight / 20}));
}

QSize FittedPageSize(int W, int H, int margin, double paperWidth, double paperHeight) {
  double w = W - 2 * margin;
  double h = H - 2 * margin;
  if (paperWidth <= 0 || paperHeight <= 0 || w <= 0 || h <= 0) return QSize(0, 0);
  if (w * paperHeight > h * paperWidth)
    w = std::round(h * paperWidth / paperHeight);
  else
    h = std::round(w * paperHeight / paperWidth);
  return QSize(static_cast<int>(w), static_cast<int>(h));
}

PreviewButtons PreviewButtonStates(int PageIndex, int PageCount) {
  PreviewButtons b;
  if (PageCount <= 0) return b;
  b.print = true;
  if (PageCount == 1) return b;
  b.first = b.previous = PageIndex > 1;
  b.next = b.last = PageIndex < PageCount;
  return b;
}

QString PageCounterText(int PageIndex, int PageCount) {
  return QStringLiteral("ﾍﾟｰｼﾞ: %1 / %2").arg(PageIndex).arg(PageCount) + QString(20, u' ');
}

PreviewKey PreviewKeyAction(int key, Qt::KeyboardModifiers modifiers) {
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  const bool other = (modifiers & (Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
  if (other) return PreviewKey::None;
  switch (key) {
    case Qt::Key_Home: return ctrl ? PreviewKey::None : PreviewKey::First;
    case Qt::Key_End: return ctrl ? PreviewKey::None : PreviewKey::Last;
    case Qt::Key_PageUp: return ctrl ? PreviewKey::First : PreviewKey::Previous;
    case Qt::Key_PageDown: return ctrl ? PreviewKey::Last : PreviewKey::Next;
    case Qt::Key_Up: return ctrl ? PreviewKey::Previous : PreviewKey::None;
    case Qt::Key_Down: return ctrl ? PreviewKey::Next : PreviewKey::None;
    case Qt::Key_Escape: return ctrl ? PreviewKey::None : PreviewKey::Close;
    default: return PreviewKey::None;
  }
}

SavedPlacement& SavedFormPlacement() {
  static SavedPlacement placement;
  return placement;
}

void SaveFormBounds(const QWidget* form) {
  SavedPlacement& p = SavedFormPlacement();
  p.valid = true;
  p.maximized = form->isMaximized();
  if (!p.maximized) p.bounds = form->geometry();
}

void RestoreFormBounds(QWidget* form) {
  const SavedPlacement& p = SavedFormPlacement();
  if (!p.valid) return;
  if (p.maximized) {
    form->setWindowState(form->windowState() | Qt::WindowMaximized);
    return;
  }
  form->setWindowState(form->windowState() & ~Qt::WindowMaximized);
  if (p.bounds.isValid()) form->setGeometry(p.bounds);
}

// ---- the window ------------------------------------------------------------------------------

TPreviewForm::TPreviewForm(QWidget* parent) : QDialog(parent) {
  PreviewForm = this;
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9, 0));
  setWindowIcon(QIcon(ResourcePath + QStringLiteral("Icon_Nokaru.Ico")));
  if (ReportBounds.isValid()) setGeometry(ReportBounds);
  setWindowState(windowState() | Qt::WindowMaximized);

  BtnPanel = new QFrame(this);
  BtnPanel->setFrameShape(QFrame::Panel);
  BtnPanel->setFrameShadow(QFrame::Raised);
  int x = 4;
  SpeedButton4 = FlatButton(BtnPanel, QStringLiteral("最初のﾍﾟｰｼﾞ"), QStringLiteral("Btn_Preview4.Bmp"), QStyle::SP_MediaSkipBackward, x);
  SpeedButton5 = FlatButton(BtnPanel, QStringLiteral("前のﾍﾟｰｼﾞ"), QStringLiteral("Btn_Preview5.Bmp"), QStyle::SP_MediaSeekBackward, x += kFlatButtonSize);
  SpeedButton6 = FlatButton(BtnPanel, QStringLiteral("次のﾍﾟｰｼﾞ"), QStringLiteral("Btn_Preview6.Bmp"), QStyle::SP_MediaSeekForward, x += kFlatButtonSize);
  SpeedButton7 = FlatButton(BtnPanel, QStringLiteral("最後のﾍﾟｰｼﾞ"), QStringLiteral("Btn_Preview7.Bmp"), QStyle::SP_MediaSkipForward, x += kFlatButtonSize);
  FormBtn = FlatButton(BtnPanel, QStringLiteral("レイアウト編集"), QStringLiteral("Btn_Layout.Bmp"), QStyle::SP_ArrowBack, x += kFlatButtonSize + 8);
  PreviewBtn = FlatButton(BtnPanel, QStringLiteral("印刷プレビュー"), QStringLiteral("Btn_Preview1.Bmp"), QStyle::SP_FileDialogContentsView, x += kFlatButtonSize);
  PrintBtn = FlatButton(BtnPanel, QStringLiteral("印刷"), QStringLiteral("Btn_Preview9.Bmp"), QStyle::SP_DialogSaveButton, x += kFlatButtonSize);
  PreviewBtn->setEnabled(false);
  PrintBtn->setEnabled(false);

  SBtnPanel = new QFrame(BtnPanel);
  PrinterBtn = TextButton(SBtnPanel, QStringLiteral("印刷設定"), QStringLiteral("プリンタを設定する"));
  CloseBtn = TextButton(SBtnPanel, QStringLiteral("閉じる(&C)"), QStringLiteral("閉じる"));
  PrinterBtn->setEnabled(false);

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
  connect(PrinterBtn, &QPushButton::clicked, this, [this] { PrinterBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });

  // Key preview: the form sees the keys before its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TPreviewForm::~TPreviewForm() {
  MetaCanvas.reset();
  if (PreviewForm == this) PreviewForm = nullptr;
}

TCanvas& TPreviewForm::BeginDoc() {
  if (!FPageFilesCleared) {
    DeletePreviewPageFiles();
    FPageFilesCleared = true;
  }
  MetaCanvas = std::make_unique<TPageRecorder>(CreatePrinterEx());
  TCanvas& canvas = MetaCanvas->Canvas();
  canvas.Pen = TPen{};
  canvas.Brush = TBrush{};
  return canvas;
}

bool TPreviewForm::EndDoc(int PPage) {
  if (!MetaCanvas) return false;
  Meta = MetaCanvas->Finish();
  MetaCanvas.reset();
  QDir().mkpath(UserPath + QStringLiteral("Temp"));
  if (SavePageFile(Meta, PreviewPageFile(PPage))) return true;
  ShowInfoMessage(QStringLiteral("印刷ページ %1 を保存できませんでした。\r%2")
                      .arg(PPage)
                      .arg(QDir::toNativeSeparators(PreviewPageFile(PPage))));
  return false;
}

void TPreviewForm::SetPaperInfo(int PaperSize, TPrinterOrientation Orientation) {
  DefaultPaperSize = PaperSize;
  DefaultOrientation = OrientationCode(Orientation);
  CreatePrinterEx().SetPaperSize(DefaultPaperSize, DefaultOrientation);
}

bool TPreviewForm::Print(int Index1, int Index2) {
  if (Index2 < Index1) return true;
  QStringList files;
  for (int page = Index1; page <= Index2; ++page) files << PreviewPageFile(page);
  ShowWaitMessage(QStringLiteral("印刷中..."), this);
  QString failed;
  const bool printed = PrintPageFiles(CreatePrinterEx().Printer(), files, failed);
  HideWaitMessage();
  if (printed) return true;
  if (!failed.isEmpty())
    ShowInfoMessage(QStringLiteral("印刷ページを読み込めませんでした。印刷を中止します。\r%1")
                        .arg(QDir::toNativeSeparators(failed)));
  else
    ShowInfoMessage(QStringLiteral("印刷できませんでした。プリンタの接続またはプリンタドライバを確認してください。"));
  return false;
}

int TPreviewForm::exec() {
  FPageIndex = 1;
  ShowPage();
  return QDialog::exec();
}

void TPreviewForm::reject() { done(mrCancel); }

void TPreviewForm::UpdateButtons() {
  const PreviewButtons b = PreviewButtonStates(FPageIndex, PageCount);
  SpeedButton4->setEnabled(b.first);
  SpeedButton5->setEnabled(b.previous);
  SpeedButton6->setEnabled(b.next);
  SpeedButton7->setEnabled(b.last);
  PrintBtn->setEnabled(b.print);
  PrinterBtn->setEnabled(b.print);
  PagePanel->setText(PageCounterText(FPageIndex, PageCount));
}

void TPreviewForm::ShowPage() {
  UpdateButtons();
  Meta = QPicture();
  FLoadFailed = false;
  if (PageCount > 0 && !LoadPageFile(Meta, PreviewPageFile(FPageIndex))) {
    FLoadFailed = true;
    Meta = QPicture();
    ShowInfoMessage(QStringLiteral("印刷ページ %1 を読み込めませんでした。\r%2")
                        .arg(FPageIndex)
                        .arg(QDir::toNativeSeparators(PreviewPageFile(FPageIndex))));
  }
  PreviewPaintBox->update();
}

void TPreviewForm::GoTo(int page) {
  page = std::clamp(page, 1, std::max(1, PageCount));
  if (page == FPageIndex) return;
  FPageIndex = page;
  ShowPage();
}

void TPreviewForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayoutPage();
}

void TPreviewForm::LayoutPage() {
  const int cw = width();
  const int ch = height();
  BtnPanel->setGeometry(0, 0, cw, kPreviewToolBarHeight);
  const int sWidth = 2 * kTextButtonWidth + 3 * kTextButtonGap;
  SBtnPanel->setGeometry(cw - sWidth, 0, sWidth, kPreviewToolBarHeight);
  const int by = (kPreviewToolBarHeight - kTextButtonHeight) / 2;
  PrinterBtn->setGeometry(kTextButtonGap, by, kTextButtonWidth, kTextButtonHeight);
  CloseBtn->setGeometry(2 * kTextButtonGap + kTextButtonWidth, by, kTextButtonWidth, kTextButtonHeight);
  StatusPanel->setGeometry(0, ch - kPreviewStatusHeight, cw, kPreviewStatusHeight);
  PagePanel->setGeometry(2, 2, std::min(cw - 4, 240), kPreviewStatusHeight - 4);

  const int W = cw;
  const int H = std::max(0, ch - kPreviewToolBarHeight - kPreviewStatusHeight);
  FPrevOffSet = PreviewMargin(W, H);
  const TPrinterEx& p = CreatePrinterEx();
  const QSize page = FittedPageSize(W, H, FPrevOffSet, p.PrinterWidth(), p.PrinterHeight());
  PreviewPanel->setGeometry(0, kPreviewToolBarHeight, W, H);
  FRatioX = p.PhysWidth() > 0 ? static_cast<double>(page.width()) / p.PhysWidth() : 0;
  FRatioY = p.PhysHeight() > 0 ? static_cast<double>(page.height()) / p.PhysHeight() : 0;
  PreviewPaintBox->setGeometry((W - page.width()) / 2, (H - page.height()) / 2, page.width(), page.height());
}

void TPreviewForm::PaintPage(QPainter& painter) {
  const QRect box(0, 0, PreviewPaintBox->width(), PreviewPaintBox->height());
  painter.fillRect(box, Qt::white);
  painter.setPen(Qt::black);
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  const TPrinterEx& p = CreatePrinterEx();
  if (Meta.isNull() || p.DPIX() <= 0 || p.DPIY() <= 0) return;
  // The picture holds the printable area at 96 dpi: it goes to the rectangle of the printable
  // area on the shown sheet.
  const int left = static_cast<int>(std::lround(p.OffsetX() * FRatioX));
  const int top = static_cast<int>(std::lround(p.OffsetY() * FRatioY));
  painter.save();
  painter.setClipRect(box.adjusted(1, 1, -1, -1));
  painter.translate(left, top);
  painter.scale(FRatioX * p.DPIX() / nk::kScreenPixelsPerInch, FRatioY * p.DPIY() / nk::kScreenPixelsPerInch);
  painter.drawPicture(0, 0, Meta);
  painter.restore();
}

bool TPreviewForm::DoKey(int key, Qt::KeyboardModifiers modifiers) {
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

void TPreviewForm::keyPressEvent(QKeyEvent* event) {
  if (DoKey(event->key(), event->modifiers())) return;
  QDialog::keyPressEvent(event);
}

bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (DoKey(key->key(), key->modifiers())) return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TPreviewForm::PrintBtnClick() {
  Print(FromPage, ToPage);
  ShowPage();
}

void TPreviewForm::PrinterBtnClick() {
  int from = FromPage, to = ToPage;
  if (PrintRangeDialogHook()(1, PageCount, from, to)) {
    FromPage = from;
    ToPage = to;
  }
}

void TPreviewForm::FormBtnClick() {
  SaveFormBounds(this);
  done(mrRetry);
}

}  // namespace nkgrf
