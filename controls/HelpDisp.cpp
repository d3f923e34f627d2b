#include "controls/HelpDisp.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "controls/KLHTML.h"
#include "platform/Color.h"
#include "platform/Fonts.h"
#include "store/TypeDef.h"

namespace {

// Designed client size of the window, and the place of the two buttons on the top panel.
constexpr int kClientWidth = 624;
constexpr int kPanelHeight = 30;
constexpr int kButtonSize = 25;
constexpr int kBackLeft = 272;
constexpr int kForwardLeft = 312;
constexpr int kButtonTop = 4;
// The window (its frame) is as high as the screen less this.
constexpr int kScreenHeightLess = 24;

QStringList& History() {
  static QStringList history;
  return history;
}

QString ProgramFolder() {
  if (!ProgramPath.isEmpty()) return ProgramPath.endsWith(QLatin1Char('/')) ? ProgramPath : ProgramPath + QLatin1Char('/');
  return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

// A button picture holding two glyphs side by side (normal, disabled), transparent where a
// pixel has the colour of the bottom-left one. A missing or unreadable file gives no icon.
QIcon LoadGlyphs(const QString& name) {
  QImage image(nk::ResolvePathNoCase(ProgramFolder() + QStringLiteral("Resource/") + name));
  if (image.isNull() || image.width() < 2) return {};
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb transparent = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == transparent) image.setPixel(x, y, qRgba(0, 0, 0, 0));
  const int w = image.width() / 2;
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(image.copy(0, 0, w, image.height())), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(image.copy(w, 0, w, image.height())), QIcon::Disabled);
  return icon;
}

QToolButton* MakeButton(QWidget* parent, int left, const QString& glyphs, QStyle::StandardPixmap fallback) {
  auto* b = new QToolButton(parent);
  b->setGeometry(left, kButtonTop, kButtonSize, kButtonSize);
  b->setAutoRaise(true);  // flat
  QIcon icon = LoadGlyphs(glyphs);
  b->setIcon(icon.isNull() ? parent->style()->standardIcon(fallback) : icon);
  b->setEnabled(false);
  return b;
}

}  // namespace

namespace nk {

QRect HelpWindowClientRect(const QRect& Screen, const QMargins& Frame) {
  const int frameWidth = kClientWidth + Frame.left() + Frame.right();
  const int frameHeight = std::max(100, Screen.height() - kScreenHeightLess);
  return {Screen.x() + Screen.width() - frameWidth + Frame.left(), Screen.y() + Frame.top(), kClientWidth,
          std::max(1, frameHeight - Frame.top() - Frame.bottom())};
}

const QStringList& HelpHistory() { return History(); }

QString HelpFolder() { return ProgramFolder() + QStringLiteral("Help/"); }

}  // namespace nk

THelpDisplay::THelpDisplay(QWidget* AOwner) : QMainWindow(AOwner, Qt::Window | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("helpDisplay"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("ヘルプ"));
  setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, nk::ToQColor(clMenu));
  setPalette(pal);

  FileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
  Close1 = FileMenu->addAction(QStringLiteral("閉じる(&C)"));
  connect(Close1, &QAction::triggered, this, &QWidget::close);

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  Panel1 = new QWidget(central);
  Panel1->setFixedHeight(kPanelHeight);
  layout->addWidget(Panel1);
  SpeedButton1 = MakeButton(Panel1, kBackLeft, QStringLiteral("Btn_HelpLeft.Bmp"), QStyle::SP_ArrowBack);
  SpeedButton2 = MakeButton(Panel1, kForwardLeft, QStringLiteral("Btn_HelpRight.Bmp"), QStyle::SP_ArrowForward);
  connect(SpeedButton1, &QToolButton::clicked, this, &THelpDisplay::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &THelpDisplay::SpeedButton2Click);

  WebBrowser1 = new QTextBrowser(central);
  // Pages are shown at a browser's usual medium text size, not at the window's menu font size.
  WebBrowser1->setFont(nk::MakeFont(QStringLiteral("ＭＳ Ｐゴシック"), 12));
  WebBrowser1->setOpenLinks(true);
  WebBrowser1->setOpenExternalLinks(false);
  layout->addWidget(WebBrowser1, 1);

  // The renderer lies behind the browser, unused, as the window was designed.
  HelpHTML = new TKLHTML(central);
  HelpHTML->setGeometry(16, 40, 200, 145);
  HelpHTML->LeftMargin = HelpHTML->RightMargin = HelpHTML->TopMargin = 20;
  HelpHTML->TitleBarHeight = 30;
  HelpHTML->lower();
  HelpHTML->hide();

  setCentralWidget(central);
  FormCreate();
}

void THelpDisplay::FormCreate() {
  // A missing icon or button picture (shipped apart from the program) must not cost the help page.
  const QString iconPath = nk::ResolvePathNoCase(ProgramFolder() + QStringLiteral("Resource/Icon_Nokaru.Ico"));
  if (QFileInfo(iconPath).isFile()) setWindowIcon(QIcon(iconPath));
  PlaceAtScreenEdge();
}

void THelpDisplay::PlaceAtScreenEdge() {
  // The frame's size is known only once the window manager has framed the shown window: until
  // then the margins read 0, and the window is placed again when they come (see event()).
  const QWindow* handle = windowHandle();
  const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  FPlacedFrame = frame;
  const QRect client = nk::HelpWindowClientRect(sg, frame);
  if (geometry() != client) setGeometry(client);
}

bool THelpDisplay::event(QEvent* e) {
  // No event tells that the window manager has framed the window (its margins come in a window
  // property): every event looks, and a frame other than the one the window was placed for
  // places it again. A window the user has moved or sized since keeps its place.
  if (e->type() != QEvent::DeferredDelete && e->type() != QEvent::Paint && !FPlacePending && isVisible() &&
      windowState() == Qt::WindowNoState && windowHandle() != nullptr &&
      windowHandle()->frameMargins() != FPlacedFrame) {
    FPlacePending = true;
    QTimer::singleShot(0, this, [this] {
      FPlacePending = false;
      if (windowState() == Qt::WindowNoState) PlaceAtScreenEdge();
    });
  }
  return QMainWindow::event(e);
}

void THelpDisplay::Navigate(const QString& path) {
  const QString file = nk::ResolvePathNoCase(path);
  if (QFileInfo(file).isFile()) {
    WebBrowser1->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), QTextDocument::HtmlResource);
    return;
  }
  // What a browser shows for a page it cannot find.
  WebBrowser1->setHtml(QStringLiteral("<p><b>ページを表示できません</b></p><p>%1</p>").arg(path.toHtmlEscaped()));
}

void THelpDisplay::GetDoc(const QString& OpenHelpFileName) {
  History().append(OpenHelpFileName);
  SpeedButton1->setEnabled(History().size() > 1);
  SpeedButton2->setEnabled(false);
  CurDocNum = static_cast<int>(History().size()) - 1;
  Navigate(OpenHelpFileName);
}

void THelpDisplay::SpeedButton1Click() {
  if (CurDocNum > 0) {
    --CurDocNum;
    Navigate(History()[CurDocNum]);
    SpeedButton2->setEnabled(true);
    update();
  }
  if (CurDocNum == 0) SpeedButton1->setEnabled(false);
}

void THelpDisplay::SpeedButton2Click() {
  const int last = static_cast<int>(History().size()) - 1;
  if (CurDocNum < last) {
    ++CurDocNum;
    Navigate(History()[CurDocNum]);
    SpeedButton1->setEnabled(true);
    update();
  }
  if (CurDocNum == last) SpeedButton2->setEnabled(false);
}

void ExecuteHelpDisp(const QString& Topic, QWidget* AOwner) {
  auto* w = new THelpDisplay(AOwner);
  w->GetDoc(nk::HelpFolder() + Topic + QStringLiteral(".htm"));
  w->show();
}
