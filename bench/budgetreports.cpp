// The budget against actual, period comparison, cash-flow and ABC analysis reports over one year
// of a data set made by nkbench_gen, with a year of budgets for every income and expense
// category written first through the budget store, e.g.
//
//   nkbench_gen set.bts                    (100,000 lines over ten years, 100 categories)
//   bench_budgetreports set.bts [YEAR] [RUNS]
//
// The requests are the ones the report menu writes when only the period is changed (YEAR,
// default 2024; the period comparison sets YEAR beside the year before). Measured per report,
// each RUNS times (default 9), fastest / median / slowest in milliseconds:
//   request   ReportExec from the request file to the window's first painted page (request and
//             settings read, data step, window made, shown, activated, page made and painted);
//   paint     one repaint of the shown page (the whole report window grabbed);
//   rerank    ABC only: "昇順" chosen, the lines ranked again and page 1 repainted.
// A small timed program.
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/ReportWindowTiming.h"
#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report07.h"
#include "reports/ledger/Report08.h"
#include "reports/ledger/Report09.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"

namespace {

struct Figures {
  std::vector<double> request, paint, rerank;
};

// A budget for every month of Year on every income and expense leaf category.
int WriteBudgets(int year) {
  int written = 0;
  for (const QString& row : CategoryList->Lines()) {
    if (row.size() < 4 || row.at(0) != u'.' || row.at(3) == u'N') continue;
    const QChar group = row.at(2);
    if (group != u'6' && group != u'7') continue;
    const QString code = row.mid(2, 8);
    for (int m = 1; m <= 12; ++m) {
      TBudData b;
      b.BDate = QStringLiteral("%1/%2").arg(year).arg(m, 2, 10, QLatin1Char('0'));
      b.CatNo = code;
      b.Value = Currency::FromInt((group == u'6' ? 1 : -1) * (10000 + 1000 * ((written + m) % 17)));
      QString key = QStringLiteral("00000000");
      bool order = false, changed = false;
      DataForm->BudDataWrite(key, b, order, changed);
    }
    ++written;
  }
  return written;
}

// ShowReport of a report window: its first paint and one repaint into F, its pages into Pages.
template <class Form>
std::function<void(const nk::repo::ReportCall&, const nk::repo::ReportWork&)> FirstPaintOf(const QElapsedTimer& clock,
                                                                                           Figures& f, int& pages) {
  return [&clock, &f, &pages](const nk::repo::ReportCall& request, const nk::repo::ReportWork& work) {
    Form form(request, work, nullptr);
    nkbench::ShowAndGrab(form, clock, f.request, f.paint);
    pages = form.PageCount;
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_budgetreports FILE.bts [YEAR] [RUNS]\n");
    return 2;
  }
  const int year = argc > 2 ? atoi(argv[2]) : 2024;
  const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 9;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_budgetreports", argv[1])) return 1;
  nk::SetProgBarWindowless(true);
  const int budgeted = WriteBudgets(year);
  const QString from = QStringLiteral("%1/01/01").arg(year), to = QStringLiteral("%1/12/31").arg(year);
  const QString lastFrom = QStringLiteral("%1/01/01").arg(year - 1), lastTo = QStringLiteral("%1/12/31").arg(year - 1);
  if (!nk::FlushReportLists()) {
    std::fprintf(stderr, "bench_budgetreports: the lists cannot be written\n");
    return 1;
  }
  std::printf("%d categories with a budget for each month of %d\n", budgeted, year);
  const struct {
    const char* name;
    bool twoRanges;
  } reports[] = {{"予算・実績対比", false}, {"期間比較表", true}, {"キャッシュフロー　報告書", false}, {"ＡＢＣ分析", false}};
  for (const auto& report : reports) {
    Figures f;
    QElapsedTimer clock;
    int pages = 0;
    for (int run = 0; run < runs; ++run) {
      const QString name = QString::fromUtf8(report.name);
      const bool written = report.twoRanges ? nkbench::WriteMenuReportRequest(name, lastFrom, lastTo, from, to)
                                            : nkbench::WriteMenuReportRequest(name, from, to);
      if (!written) return 1;
      nk::repo::RegisterLedgerReports();
      auto& windows = nk::repo::ReportUnits().windows;
      windows[nk::ReportWindow::Report07].show = FirstPaintOf<nk::repo::TReport07Form>(clock, f, pages);
      windows[nk::ReportWindow::Report09].show = FirstPaintOf<nk::repo::TReport09Form>(clock, f, pages);
      windows[nk::ReportWindow::Report05].show = FirstPaintOf<nk::repo::TReport05Form>(clock, f, pages);
      windows[nk::ReportWindow::Report08].show = [&](const nk::repo::ReportCall& request,
                                                     const nk::repo::ReportWork& work) {
        nk::repo::TReport08Form form(request, work, nullptr);
        nkbench::ShowAndGrab(form, clock, f.request, f.paint);
        pages = form.PageCount;
        // "昇順", then "降順" again: each re-ranks and repaints page 1.
        for (int order : {1, 0}) {
          QElapsedTimer t;
          t.start();
          form.OrderGroup->SetItemIndex(order);  // its click: OrderGroupClick
          form.grab();
          f.rerank.push_back(double(t.nsecsElapsed()) / 1e6);
        }
      };
      clock.start();
      nk::repo::RunReportExec(0);
    }
    std::printf("%s %s..%s%s: %d pages\n", report.name, qPrintable(from), qPrintable(to),
                report.twoRanges ? qPrintable(QStringLiteral(" against ") + lastFrom + QStringLiteral("..") + lastTo) : "",
                pages);
    nkbench::PrintFigures("request", f.request);
    nkbench::PrintFigures("paint", f.paint);
    nkbench::PrintFigures("rerank", f.rerank);
  }
  return 0;
}
