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
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/ReportWindowTiming.h"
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
  std::vector<double> firstPaint;
  nkbench::PageFigures pages;
  QElapsedTimer timer;
  bool measurePages = true;
  nk::repo::ReportUnits().windows[nk::ReportWindow::Report04].show = [&](const nk::repo::ReportCall& request,
                                                                         const nk::repo::ReportWork& work) {
    nk::repo::TReport04Form form(request, work, nk::repo::ReportParentWindow());
    nkbench::RunToFirstPaint(form, timer, firstPaint, [&] {
      if (!measurePages) return;
      measurePages = false;
      nkbench::MeasurePages(form, false, pages);
    });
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
              pages.pageCount, pages.measured);
  nkbench::Summary("first paint", firstPaint);
  nkbench::Summary("paging", pages.paging);
  nkbench::Summary("painting", pages.painting);
  return firstPaint.size() == static_cast<size_t>(runs) ? 0 : 1;
}
