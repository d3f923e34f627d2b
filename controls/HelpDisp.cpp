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
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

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
  // At the right edge of the screen, from the top, screen height - 24 high. The size is the
  // client area's: the window manager adds its frame outside it and tells it only once shown.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect sg = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  resize(kClientWidth, std::max(100, sg.height() - 24));
  move(sg.x() + sg.width() - kClientWidth, sg.y());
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
