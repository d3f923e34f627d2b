#include "print/PreviewPages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "print/PageRecorder.h"
#include "print/Printer.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

constexpr int kMaxMargin = 40;
// How long the wait box may take to come on screen before the job starts without it.
constexpr int kWaitBoxExposeMs = 1000;

const QString kPrinting = QStringLiteral("印刷中...");
const QString kUnreadable = QStringLiteral("印刷ページを読み込めませんでした。印刷を中止します。\r%1");
const QString kCannotPrint =
    QStringLiteral("印刷できませんでした。プリンタの接続またはプリンタドライバを確認してください。");

// The job's output file: for a PDF printer a temporary name beside the chosen one, which the
// finished job renames; for a real printer none.
class JobFile {
 public:
  explicit JobFile(QPrinter& printer) : printer_(printer), target_(printer.outputFileName()) {
    if (target_.isEmpty()) return;
    const QFileInfo info(target_);
    part_ = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".printing");
    QFile::remove(part_);
    printer_.setOutputFileName(part_);
  }
  ~JobFile() {
    if (part_.isEmpty()) return;
    QFile::remove(part_);
    printer_.setOutputFileName(target_);
  }
  // The finished job takes the chosen name; false when it cannot.
  bool Commit() {
    if (part_.isEmpty()) return true;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(part_).toStdString(), QFile::encodeName(target_).toStdString(), error);
    return !error;
  }

 private:
  QPrinter& printer_;
  QString target_;
  QString part_;
};

// The wait box over a print job: the pages go to the printer without the event loop, so the box
// would stay mapped but blank. It is drawn once its window is on screen (the loop runs without
// input until then), and drawn again after every page, so it stays whole until the last page even
// when something passed over it.
void DrawWaitBox() {
  QWidget* box = WaitBoxWidget();
  if (box == nullptr) return;
  QWindow* window = box->windowHandle();
  QElapsedTimer waited;
  waited.start();
  while (window != nullptr && !window->isExposed() && waited.elapsed() < kWaitBoxExposeMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  box->repaint();
}

void RedrawWaitBox() {
  if (QWidget* box = WaitBoxWidget()) box->repaint();
}

}  // namespace

QString PreviewPageFile(int page) {
  return UserPath + QStringLiteral("Temp/Repo%1.qpic").arg(page, 4, 10, QLatin1Char('0'));
}

void DeletePreviewPageFiles() {
  // Only four digits after "Repo": no other file the work folder holds is taken for a page.
  static const QRegularExpression pageFile(QStringLiteral("^Repo[0-9]{4}\\.qpic$"),
                                           QRegularExpression::CaseInsensitiveOption);
  QDir temp(UserPath + QStringLiteral("Temp"));
  for (const QString& name : temp.entryList(QDir::Files))
    if (pageFile.match(name).hasMatch()) temp.remove(name);
}

int PreviewMargin(int clientWidth, int areaHeight) {
  return std::max(0, std::min({kMaxMargin, clientWidth / 20, areaHeight / 20}));
}

QSize FittedPageSize(int W, int H, int margin, double paperWidth, double paperHeight) {
  double w = W - 2 * margin;
  double h = H - 2 * margin;
  if (paperWidth <= 0 || paperHeight <= 0 || w <= 0 || h <= 0) return QSize(0, 0);
  // Halves to even: a Letter sheet 583 high is 450 wide, not 451.
  if (w * paperHeight > h * paperWidth)
    w = std::nearbyint(h * paperWidth / paperHeight);
  else
    h = std::nearbyint(w * paperHeight / paperWidth);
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

int ClampPreviewPage(int page, int PageCount) { return std::clamp(page, 1, std::max(1, PageCount)); }

PreviewKey PreviewKeyAction(int key, Qt::KeyboardModifiers modifiers) {
  // As in the report windows: only Ctrl changes what a key does (it is looked at before Shift,
  // which only widens the arrows' scroll step there); Shift, Alt and the rest go unheeded.
  const bool ctrl = (modifiers & Qt::ControlModifier) != 0;
  switch (key) {
    case Qt::Key_Home: return PreviewKey::First;
    case Qt::Key_End: return PreviewKey::Last;
    case Qt::Key_PageUp: return ctrl ? PreviewKey::First : PreviewKey::Previous;
    case Qt::Key_PageDown: return ctrl ? PreviewKey::Last : PreviewKey::Next;
    case Qt::Key_Up: return ctrl ? PreviewKey::Previous : PreviewKey::None;
    case Qt::Key_Down: return ctrl ? PreviewKey::Next : PreviewKey::None;
    case Qt::Key_Escape: return PreviewKey::Close;
    default: return PreviewKey::None;
  }
}

bool ChoosePrintFile(TPrinterEx& printer, const QString& DocumentName) {
  if (!printer.PrintsToPdf()) return true;
  const QString kept = printer.Printer().outputFileName();
  nk::FileDialogRequest request;
  request.save = true;
  request.title = QStringLiteral("PDFファイルに印刷");
  request.filter = QStringLiteral("PDFファイル (*.pdf)|*.pdf");
  request.defaultExt = QStringLiteral("pdf");
  request.startFolder = kept.isEmpty() ? nk::ExportOutputFolder() : QFileInfo(kept).absolutePath();
  request.fileName = kept.isEmpty() ? DocumentName : QFileInfo(kept).completeBaseName();
  const nk::FileDialogFn dialog = nk::LifecycleLinks().FileDialog;
  QString name = dialog ? dialog(request) : QString();
  if (name.isEmpty()) return false;
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
  printer.Printer().setOutputFileName(name);
  return true;
}

bool PrintPreviewPages(QPrinter& printer, int Index1, int Index2, const std::function<bool()>& PreparePages) {
  if (Index2 < Index1) return true;
  ShowWaitMessage(kPrinting, nullptr);
  DrawWaitBox();
  if (PreparePages && !PreparePages()) {
    HideWaitMessage();
    return false;
  }
  JobFile file(printer);
  // Ends the job unfinished: the printer drops it, the wait box goes, the user is told.
  const auto fail = [&](QPainter& painter, const QString& message) {
    printer.abort();
    if (painter.isActive()) painter.end();
    HideWaitMessage();
    ShowInfoMessage(message);
    return false;
  };
  // One job for the whole range, not a job a page: with no printer the pages go into one PDF
  // file the user named once, and a range never comes out as several files or half-printed.
  QPainter painter;
  QPicture page;
  for (int i = Index1; i <= Index2; ++i) {
    // The page is read before the job starts or moves on, so a bad first page starts nothing.
    if (!LoadPageFile(page, PreviewPageFile(i)))
      return fail(painter, kUnreadable.arg(QDir::toNativeSeparators(PreviewPageFile(i))));
    if (i == Index1 ? !painter.begin(&printer) : !printer.newPage()) return fail(painter, kCannotPrint);
    PlayPageOnPrinter(painter, page);
    RedrawWaitBox();
  }
  const bool ended = painter.end();
  HideWaitMessage();
  if (ended && file.Commit()) return true;
  ShowInfoMessage(kCannotPrint);
  return false;
}

}  // namespace nk
