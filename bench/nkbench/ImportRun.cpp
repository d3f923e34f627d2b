/*
 * Drives an import window through its steps in code and measures the load and the store apart.
 * RunImport maps the kind to a list type, writes conversion entries when asked, then shows a
 * register frame whose grid the exchange code gets through the RegisterGrid callback. It works on
 * the globals DataForm, BudgetMode and ActualListType, so the data set must be open beforehand.
 * The result compares the journal's line count from before and after.
 */
#include "bench/nkbench/ImportRun.h"

#include <QFile>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#include "bench/nkbench/BenchSession.h"
#include "controls/ProgBar.h"
#include "data/Journal.h"
#include "entry/Actual.h"
#include "exchange/ActImport.h"
#include "exchange/ConvertName.h"
#include "exchange/DownLoad.h"
#include "exchange/ExchangeCalls.h"
#include "platform/MessageDlg.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "viewers/ViewerRules.h"

namespace nkbench {
namespace {

int JournalLines() {
  int n = 0;
  nk::OpenedTable open(*DataForm->ActualTable, 1);
  for (DataForm->ActualTable->First(); !DataForm->ActualTable->Eof(); DataForm->ActualTable->Next()) ++n;
  return n;
}

bool WriteConversions(const QString& file, QString& error) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    error = QStringLiteral("the conversion file cannot be read: ") + file;
    return false;
  }
  QStringList acc, cat;
  for (const QString& line : QString::fromUtf8(in.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
    // Takes everything after the first tab: "acc<TAB>Cash<TAB>0001" gives "Cash<TAB>0001".
    // Trimming also drops the CR of a CRLF file.
    const QString entry = line.section(u'\t', 1).trimmed();
    if (line.startsWith(QLatin1String("acc\t"))) acc << entry;
    if (line.startsWith(QLatin1String("cat\t"))) cat << entry;
  }
  // Both lists are written even when the file held entries of one kind or none.
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, acc, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  return true;
}

// Clicks Cancel on the store's progress window, as a user does, once At lines are done.
class CancelAt {
 public:
  explicit CancelAt(int At) {
    if (At <= 0) return;
    // A zero interval fires on each pass of the event loop, so the click can only happen if the
    // store processes events while it runs.
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, At] {
      TProgBarForm* window = nk::ProgBarWindow();
      if (clicked_ || window == nullptr || !window->isVisible() || !window->CancelBtn->isVisible()) return;
      // Not a test for equality, since the count may pass At between two ticks.
      if (nk::ProgBarProgress().DoneCount < At) return;
      // Set before the click, so that a tick arriving while the click is handled cannot click
      // again.
      clicked_ = true;
      timer_.stop();
      window->CancelBtn->click();
    });
    timer_.start();
  }
  bool Clicked() const { return clicked_; }

 private:
  QTimer timer_;
  bool clicked_ = false;
};

}  // namespace

bool RunImport(const ImportRun& run, ImportResult& result, QString& error) {
  const int listType = run.kind == u"text" ? 7 : run.kind == u"statement" ? 4 : run.kind == u"agr" ? 5 : run.kind == u"btp" ? 3 : 0;
  if (listType == 0) {
    error = QStringLiteral("--import takes text, statement, agr or btp: ") + run.kind;
    return false;
  }
  if (!run.convert.isEmpty() && !WriteConversions(run.convert, error)) return false;
  // A user who goes on: Yes to every question (new categories, start dates), OK to every notice.
  nk::SetMessageResponder([](const nk::MessageRecord& box) {
    QString text = box.text;
    // The pair is replaced first, so "A\r\nB" becomes "A B" with one space.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    if (box.buttons & mbYes) return int(mrYes);
    return box.buttons & mbOK ? int(mrOk) : int(mrYes);
  });
  // The cancel click needs the window; otherwise none is shown, so no minimum showing time.
  nk::SetProgBarWindowless(run.cancelAt <= 0);
  const int before = JournalLines();

  BudgetMode = amActual;
  ActualListType = listType;
  TObjRec objRec;
  SetAllObjRec(objRec);
  TActualFrame frame;
  frame.resize(900, 700);
  frame.show();
  frame.FrameShow(objRec, QStringLiteral("外部のファイルを取り込む"), QString());
  nk::ExchangeServices().RegisterGrid = [&frame]() -> TFileGrid* { return frame.Grid; };

  QElapsedTimer timer;
  double cpu = CpuMs();
  timer.start();
  // Ends one phase and starts the next: the load lap runs from timer.start(), the store lap from
  // the end of the load lap.
  const auto lap = [&](double& wall, double& cpuMs) {
    wall = Ms(timer);
    cpuMs = CpuMs() - cpu;
    cpu = CpuMs();
    timer.restart();
  };
  int closed = mrCancel;
  if (listType == 7) {
    TActImportForm form(nullptr, amActual);
    form.show();
    const bool loaded = form.LoadFile(run.file);
    if (loaded) form.NextBtnClick();
    lap(result.loadMs, result.loadCpuMs);
    result.loadPeakMiB = PeakMiB();
    if (loaded && form.GridPageShown()) {
      // Must exist before AccessBtnClick, because the timer has to be running during the store.
      CancelAt cancel(run.cancelAt);
      form.AccessBtnClick();
      result.cancelClicked = cancel.Clicked();
    }
    closed = form.result();
  } else {
    TDownLoadForm form(nullptr);
    form.show();
    form.LoadFile(run.file);
    lap(result.loadMs, result.loadCpuMs);
    result.loadPeakMiB = PeakMiB();
    // AccessBtnClick is called directly, which bypasses the button's disabled state, so that is
    // checked here.
    if (form.AccessBtn->isEnabled()) {
      CancelAt cancel(run.cancelAt);
      form.AccessBtnClick();
      result.cancelClicked = cancel.Clicked();
    }
    closed = form.result();
  }
  // Runs before the lap, so its time counts as store time.
  if (closed == mrOk) frame.ImportDone();
  lap(result.storeMs, result.storeCpuMs);
  nk::SetProgBarWindowless(true);
  result.registerRows = frame.Grid->RowCount();
  // RegisterGrid refers to the local frame, which is destroyed on return.
  nk::ResetExchangeCalls();
  result.stored = JournalLines() - before;
  // Also set after a failed load or a cancelled store; true from RunImport does not mean lines
  // were stored.
  result.ran = true;
  return true;
}

}  // namespace nkbench
