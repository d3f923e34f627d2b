// The category detail report over the last year of a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 150 --categories 150
//   bench_report04paint set.bts [RUNS]
//
// The data set is opened as nkbench opens it; the request is what the report menu writes for
// "カテゴリー(分類)の明細　報告書" over the last twelve months of the journal with its options at
// their defaults. Each run goes from the request to the first paint of the window's rows: the
// library's request reader, the data step, the window made, shown and activated, page 1 built
// and painted. Then, in the open window, every page (at most 60) is shown (its rows built and
// painted: paging) and painted again as it is (painting a page). Prints the fastest, median and
// slowest of RUNS (default 7) in milliseconds for each. A small timed program.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "platform/DrawGrid.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report04.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

struct Figures {
  std::vector<double> firstPaint, paging, painting;
  int pages = 0;
  int pageCount = 0;
};

// Ends the measure at the end of the first paint that shows rows (paints of the window before
// its first activation show none).
class FirstPaint : public QObject {
 public:
  FirstPaint(const QElapsedTimer& timer, const TDrawGrid& grid) : timer_(timer), grid_(grid) {}
  double at = -1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at < 0 && grid_.RowCount() > 0) {
      // The paint is delivered here, without this filter, so that its end can be timed.
      watched->removeEventFilter(this);
      QCoreApplication::sendEvent(watched, event);
      at = Ms();
      return true;
    }
    return false;
  }

 private:
  double Ms() const { return nkbench::Ms(timer_); }
  const QElapsedTimer& timer_;
  const TDrawGrid& grid_;
};

void Summary(const char* what, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  std::printf("%-12s min %8.2f  median %8.2f  max %8.2f ms  (%zu)\n", what, v.front(), v[v.size() / 2], v.back(),
              v.size());
}

double Elapsed(const std::function<void()>& f) {
  QElapsedTimer t;
  t.start();
  f();
  return nkbench::Ms(t);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_report04paint FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_report04paint", argv[1])) return 1;
  nk::SetProgBarWindowless(true);

  TDateTime last = SystemStartDate;
  {
    TActualTable& a = *DataForm->ActualTable;
    a.Open(1);
    if (a.Last()) last = ParseDate(a.JKey().left(10));
    a.Close();
  }
  const QString to = FormatDateText(last);
  const QString from = FormatDateText(nk::IncYear(last, -1) + 1);
  const QString name = QStringLiteral("カテゴリー(分類)の明細　報告書");

  nk::repo::RegisterLedgerReports();
  Figures figures;
  QElapsedTimer timer;
  bool measurePages = true;
  nk::repo::ReportUnits().ShowReport[QStringLiteral("Report04")] = [&] {
    nk::repo::TReport04Form form(nk::repo::ReportParentWindow());
    FirstPaint first(timer, *form.DetailGrid);
    form.DetailGrid->viewport()->installEventFilter(&first);
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &form, [&] {
      if (first.at < 0) return;
      poll.stop();
      figures.firstPaint.push_back(first.at);
      if (measurePages) {
        measurePages = false;
        figures.pageCount = form.PageCount;
        figures.pages = std::min(form.PageCount, 60);
        for (int p = 0; p < figures.pages; ++p) {
          figures.paging.push_back(Elapsed([&] {
            form.PageIndex = p;
            form.ReportDisp();
            form.DetailGrid->viewport()->repaint();
          }));
          figures.painting.push_back(Elapsed([&] { form.DetailGrid->viewport()->repaint(); }));
        }
      }
      form.close();
    });
    poll.start();
    nk::repo::RunReportForm(form);
  };

  for (int run = 0; run < runs; ++run) {
    if (!nkbench::WriteMenuReportRequest(name, from, to)) {
      std::fprintf(stderr, "bench_report04paint: the request cannot be written\n");
      return 1;
    }
    timer.start();
    nk::repo::RunReportExec(0);
  }
  std::printf("category detail %s .. %s, %d pages, %d measured\n", qPrintable(from), qPrintable(to),
              figures.pageCount, figures.pages);
  Summary("first paint", figures.firstPaint);
  Summary("paging", figures.paging);
  Summary("painting", figures.painting);
  return figures.firstPaint.size() == static_cast<size_t>(runs) ? 0 : 1;
}
