// The about box. The picture "Image_Nokaru.bmp" is taken from the resource folder when it is
// there, else drawn here; the version line carries the maker at its left.
#include "shell/About.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSysInfo>

#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "store/Common.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

constexpr int kAboutWidth = 400;         // client width
constexpr int kAboutHeight = 293;        // client height
constexpr int kImageHeight = 260;        // the picture fills the upper part
// The picture ends at 260, so the line starts 7 pixels below it, ends at 267 + 18 = 285 and leaves
// 8 pixels to the bottom edge at 293.
constexpr int kVersionTop = 267;         // the version line below it
constexpr int kVersionHeight = 18;
// The user part of the address space of a 64-bit Linux process (47 bits).
constexpr qint64 kUserAddressSpaceMB = (qint64(1) << 47) >> 20;

const QString kVersionText = QStringLiteral("Ver. 6.10.032");
const QString kCompanyText = QStringLiteral("ORVIK");

// Paints the substitute at exactly the size of Image1, so the label's scaling leaves it unchanged.
// The main title is centred between y 40 and 140 and the subtitle between 150 and 180.
QPixmap DrawnPicture() {
  QPixmap pixmap(kAboutWidth, kImageHeight);
  QPainter p(&pixmap);
  QLinearGradient sky(0, 0, 0, kImageHeight);
  sky.setColorAt(0, QColor(0x3a, 0x6e, 0xc8));
  sky.setColorAt(1, QColor(0xe8, 0xf0, 0xff));
  // A new QPixmap has undefined pixels; the gradient has to cover all of it before any text is
  // drawn.
  p.fillRect(pixmap.rect(), sky);
  p.setPen(Qt::white);
  QFont title(QStringLiteral("ＭＳ Ｐゴシック"));
  title.setPixelSize(64);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(0, 40, kAboutWidth, 100), Qt::AlignCenter, ProgramTitle.isEmpty() ? QStringLiteral("ノカル６") : ProgramTitle);
  QFont sub(QStringLiteral("ＭＳ Ｐゴシック"));
  sub.setPixelSize(16);
  p.setFont(sub);
  p.setPen(QColor(0x20, 0x30, 0x60));
  p.drawText(QRect(0, 150, kAboutWidth, 30), Qt::AlignCenter, QStringLiteral("個人のための資産管理ソフト"));
  return pixmap;
}

// Looks for the line that starts with key and a colon, and turns its kB figure into whole MB.
// MultilineOption lets ^ match at every line start, not just at the start of the text. The key
// goes into the pattern unescaped, so it must hold no regular expression signs.
qint64 MeminfoMB(const QString& text, const char* key) {
  const QRegularExpression re(QStringLiteral("^%1:\\s*(\\d+)\\s*kB").arg(QLatin1String(key)),
                              QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = re.match(text);
  // Shifting by 10 divides by 1024 and rounds down: 16384000 kB gives 16000, and 1023 kB gives 0.
  // A missing line also gives 0.
  return m.hasMatch() ? m.captured(1).toLongLong() >> 10 : 0;
}

}  // namespace

namespace nk {

SystemFacts SystemFactsFromMeminfo(const QString& meminfo) {
  SystemFacts f;
  f.totalMB = MeminfoMB(meminfo, "MemTotal");
  f.freeMB = MeminfoMB(meminfo, "MemAvailable");
  f.swapTotalMB = MeminfoMB(meminfo, "SwapTotal");
  f.swapFreeMB = MeminfoMB(meminfo, "SwapFree");
  // The product comes before the integer division, or the fraction would be cut to 0. With 16000
  // MB in total and 4000 free, 12000 * 100 / 16000 gives 75. A total of 0 would divide by zero,
  // hence the test.
  f.memoryLoad = f.totalMB > 0 ? static_cast<int>((f.totalMB - f.freeMB) * 100 / f.totalMB) : 0;
  return f;
}

SystemFacts CurrentSystemFacts() {
  QFile file(QStringLiteral("/proc/meminfo"));
  SystemFacts f = file.open(QIODevice::ReadOnly) ? SystemFactsFromMeminfo(QString::fromLatin1(file.readAll())) : SystemFacts{};
  QFile status(QStringLiteral("/proc/self/status"));
  // This file writes VmSize in the same "key: number kB" form, so the same parser serves; if it
  // can't be opened, usedAddressMB stays 0.
  if (status.open(QIODevice::ReadOnly)) f.usedAddressMB = MeminfoMB(QString::fromLatin1(status.readAll()), "VmSize");
  f.osName = QSysInfo::prettyProductName();
  f.kernel = QSysInfo::kernelVersion();
  f.qtVersion = QString::fromLatin1(qVersion());
  return f;
}

// The address space lines start from the fixed 2^47 bytes, which is 134217728MB; a process with a
// VmSize of 512 MB shows 134217216MB as free.
QStringList AboutInfoLines(const QString& version, const QString& dataVersion, const SystemFacts& f) {
  const auto mb = [](qint64 value) { return QString::number(value) + QStringLiteral("MB"); };
  return {
      QStringLiteral("システムバージョン： ") + version,
      QStringLiteral("データバージョン： ") + dataVersion,
      QString(),
      QStringLiteral("OSバージョン： ") + f.osName + QStringLiteral(" (Linux ") + f.kernel + QStringLiteral(")"),
      QStringLiteral("Qtのバージョン： ") + f.qtVersion,
      QString(),
      QStringLiteral("使用中のメモリの割合： ") + QString::number(f.memoryLoad) + QStringLiteral("%"),
      QStringLiteral("物理メモリのバイト数： ") + mb(f.totalMB),
      QStringLiteral("空き物理メモリのバイト数： ") + mb(f.freeMB),
      QStringLiteral("ページングファイルのバイト数： ") + mb(f.swapTotalMB),
      QStringLiteral("ページングファイルの空きバイト数： ") + mb(f.swapFreeMB),
      QStringLiteral("アドレス空間のユーザーバイト数： ") + mb(kUserAddressSpaceMB),
      QStringLiteral("空きユーザーバイト数： ") + mb(kUserAddressSpaceMB - f.usedAddressMB),
      QString(),
      QString(45, QLatin1Char('-')),
  };
}

}  // namespace nk

TAboutForm::TAboutForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutForm"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kAboutWidth, kAboutHeight);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(0, 0, kAboutWidth, kImageHeight);
  // A picture file of another size is stretched to 400 by 260 instead of being cropped.
  Image1->setScaledContents(true);
  CompanyLabel = new QLabel(this);
  CompanyLabel->setObjectName(QStringLiteral("CompanyLabel"));
  PrgVerLabel = new QLabel(this);
  PrgVerLabel->setObjectName(QStringLiteral("PrgVerLabel"));
  PrgVerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // QLabel has no signal for a released mouse button, so the dialog watches the label's events in
  // eventFilter.
  PrgVerLabel->installEventFilter(this);
  FormCreate();
}

// Runs last in the constructor because it fills the labels made there.
void TAboutForm::FormCreate() {
  setWindowTitle(ProgramTitle);
  QPixmap picture(nk::ResolveFileCase(ResourcePath + QStringLiteral("Image_Nokaru.bmp")));
  // The pixmap is null both when the file is missing and when it can't be decoded; either way the
  // drawn picture takes its place.
  Image1->setPixmap(picture.isNull() ? DrawnPicture() : picture);
  PrgVerLabel->setText(kVersionText);
  // The right half from x 200 to 392, with an 8-pixel margin; CompanyLabel takes x 8 to 200, so
  // the two labels meet without overlapping.
  PrgVerLabel->setGeometry(kAboutWidth / 2, kVersionTop, kAboutWidth / 2 - 8, kVersionHeight);
  CompanyLabel->setText(kCompanyText);
  CompanyLabel->setGeometry(8, kVersionTop, kAboutWidth / 2 - 8, kVersionHeight);
  // Read once when the box is made. Without an open data set the path is empty, and no file is
  // looked for.
  DataVer = TempDBPath.isEmpty() ? QString()
                                 : IniReadString(TempDBPath + QStringLiteral("Nokaru.BTF"), QStringLiteral("SYSTEM"),
                                                 QStringLiteral("DataVersion"), QString());
}

// The memory figures are gathered anew at each click, while the data version is the one FormCreate
// read.
void TAboutForm::PrgVerLabelMouseUp(Qt::MouseButton Button) {
  if (Button == Qt::LeftButton) return;
  const QStringList lines = nk::AboutInfoLines(PrgVerLabel->text(), DataVer, nk::CurrentSystemFacts());
  ShowInfoMessage(lines.join(QLatin1Char('\r')), ProgramTitle);
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PrgVerLabel && event->type() == QEvent::MouseButtonRelease)
    PrgVerLabelMouseUp(static_cast<QMouseEvent*>(event)->button());
  return QDialog::eventFilter(watched, event);
}

// QDialog's own reject would end with 0; done passes mrCancel to exec as the result.
void TAboutForm::reject() { done(mrCancel); }

int ExecuteAbout() {
  QWidget* owner = MainForm != nullptr ? static_cast<QWidget*>(MainForm) : QApplication::activeWindow();
  auto* form = new TAboutForm(owner);
  // Both centres are subtracted to get the top left corner; without an owner the placement is left
  // to Qt and the window system.
  if (owner != nullptr) form->move(owner->geometry().center() - form->rect().center());
  const int result = form->exec();
  // The form has an owner as parent, so without this each opened box would stay in memory until
  // the owner goes.
  delete form;
  QApplication::processEvents();
  return result;
}
