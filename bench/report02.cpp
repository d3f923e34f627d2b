// The account detail report over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen year.bts                                           (the default: 100,000 lines)
//   bench_report02 year.bts 2024 [RUNS]
//   nkbench_gen long.bts --years 1 --accounts 2 --lines 56000      (28,000 lines an account)
//   bench_report02 long.bts 2015 [RUNS]
//
// Each run writes the request as the report menu writes it for the year (its default keys: every
// asset and liability account, a page per account) and runs it through the report library in
// this process: the data step, then the window; timed from the request to the first paint of the
// window's rows ("open"). In the open window then, on the account with the most rows:
//   "page"   showing its deepest page (ReportDisp and the repaint of the rows), and, with the
//            rows a page of 31 lines gives, page 900 of the account or its last when fewer
//            (the rows of the page made through the row index);
//   "paint"  painting one page of rows (the repaint alone).
// Prints the fastest, median and slowest of RUNS (default 9) of each, in milliseconds. A small
// timed program.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report02.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/Funcs.h"

namespace {

struct Figures {
  std::vector<double> ms;
  void Add(double v) { ms.push_back(v); }
  void Print(const char* name, const char* what) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    std::printf("%-6s %8.2f / %8.2f / %8.2f ms (fastest / median / slowest)  %s\n", name, ms.front(),
                ms[ms.size() / 2], ms.back(), what);
  }
};

double Since(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The first paint of a report window's rows.
class FirstPaint : public QObject {
 public:
  std::function<void(nk::repo::TReport02Form&)> onPaint;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || done_) return false;
    auto* grid = qobject_cast<QWidget*>(watched);
    if (grid == nullptr) return false;
    auto* form = qobject_cast<nk::repo::TReport02Form*>(grid->window());
    if (form == nullptr || grid->parentWidget() != static_cast<QWidget*>(form->DetailGrid)) return false;
    done_ = true;
    QTimer::singleShot(0, form, [this, form] {
      if (onPaint) onPaint(*form);
      form->close();
    });
    return false;
  }
  void Reset() { done_ = false; }

 private:
  bool done_ = false;
};

int RowsOf(const QString& line) { return ParseInt(GetTabField(line, 4)); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: bench_report02 FILE.bts YEAR [RUNS]\n");
    return 2;
  }
  const QString year = QString::fromLocal8Bit(argv[2]);
  const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 9;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_report02", argv[1])) return 1;
  DataFileName = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  nk::repo::RegisterLedgerReports();
  const QString name = QStringLiteral("アカウント(口座)の明細　報告書");

  Figures open, page, page900, paint;
  int longest = 0, pages = 0, deepest = 0, shownPage = 0;
  QElapsedTimer clock;
  FirstPaint first;
  qApp->installEventFilter(&first);
  bool measured = false;
  first.onPaint = [&](nk::repo::TReport02Form& form) {
    open.Add(Since(clock));
    if (measured) return;
    measured = true;
    // The account with the most rows, and its deepest page.
    int key = -1;
    const QStringList& keys = form.Work.KeyList;
    for (int k = 0; k < keys.size(); ++k)
      if (RowsOf(keys.at(k)) > longest) longest = RowsOf(keys.at(k)), key = k;
    if (key < 0) return;
    pages = form.PageCount;
    for (int p = 0; p < form.PageList.size(); ++p)
      if (ParseInt(form.PageList.at(p).section(u';', 0, 0)) == key) deepest = p;
    QWidget* rows = form.DetailGrid->viewport();
    for (int r = 0; r < runs; ++r) {
      form.PageIndex = r % 2 == 0 ? deepest : std::max(0, deepest - 1);
      QElapsedTimer t;
      t.start();
      form.ReportDisp();
      rows->repaint();
      page.Add(Since(t));
    }
    form.PageIndex = deepest;
    form.ReportDisp();
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      rows->repaint();
      paint.Add(Since(t));
    }
    // Pages of 31 rows: page 900 of the account (or its last).
    QStringList list;
    nk::repo::MakePageList(keys, list, 31, true);
    int want = -1, seen = 0;
    for (int p = 0; p < list.size(); ++p)
      if (ParseInt(list.at(p).section(u';', 0, 0)) == key && seen++ < 900) want = p;
    shownPage = seen < 900 ? seen : 900;
    nk::repo::Report02RowIndex index;
    index.Build(*nk::repo::DataForm->ReportTable2);
    QChar kind;
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      const auto rowsMade = nk::repo::MakeReport02Page(*nk::repo::DataForm, index, keys, list.at(want), 31, true, kind);
      page900.Add(Since(t));
      if (rowsMade.empty()) std::fprintf(stderr, "bench_report02: page %d is empty\n", want);
    }
  };
  for (int r = 0; r < runs; ++r) {
    first.Reset();
    clock.start();
    if (!nkbench::WriteMenuReportRequest(name, year + QStringLiteral("/01/01"), year + QStringLiteral("/12/31"))) {
      std::fprintf(stderr, "bench_report02: the request cannot be written\n");
      return 1;
    }
    nk::repo::RunReportExec(0);
  }
  std::printf("%s, %s: longest account %d rows, %d pages shown, its deepest page %d\n", qPrintable(QFileInfo(DataFileName).fileName()),
              qPrintable(year), longest, pages, deepest + 1);
  open.Print("open", "request to the first paint of the rows");
  page.Print("page", "the deepest page of the longest account shown (rows made and painted)");
  paint.Print("paint", "one page of rows painted");
  page900.Print("page31", qPrintable(QStringLiteral("rows of page %1 of the account at 31 rows a page").arg(shownPage)));
  return 0;
}
