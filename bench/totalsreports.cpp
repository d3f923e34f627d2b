// The account totals and category totals reports over one year of a data set made by
// nkbench_gen, e.g.
//
//   nkbench_gen set.bts                    (100,000 lines over ten years, 100 categories)
//   bench_totalsreports set.bts [YEAR] [RUNS]
//
// The requests are the ones the report menu writes when only the period is changed (YEAR,
// default 2024). Measured per report, each RUNS times (default 9), fastest / median / slowest in
// milliseconds:
//   request   ReportExec from the request file to the window's first painted page (request and
//             settings read, data step, window made, shown, activated, page made and painted);
//   paint     one repaint of the shown page (the whole report window grabbed);
//   drill     the drill-down list of the year's busiest category (the most journal lines) read,
//             measured, placed and shown; for the account totals the closing balance of the
//             busiest account.
// A small timed program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/ReportWindowTiming.h"
#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "platform/DrawGrid.h"
#include "reports/frame/DrillDownList.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report01.h"
#include "reports/ledger/Report03.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

struct Figures {
  std::vector<double> request, paint, drill;
};

// The journal lines of each category and of each account in the period.
QHash<QString, int> LinesByCode(const QString& from, const QString& to) {
  QHash<QString, int> out;
  TActualTable& a = *DataForm->ActualTable;
  a.Open(1);
  for (a.Find(from); !a.Eof() && a.JKey().left(10) <= to; a.Next()) {
    ++out[a.JCatNo()];
    ++out[a.JAccNo()];
  }
  a.Close();
  return out;
}

// The window's first paint, a repaint and the busiest line's drill-down, into F.
template <class Form, class Open>
void Measure(Form& form, const QElapsedTimer& clock, const QHash<QString, int>& lines, Figures& f, QString& busiest,
             int& listed, Open open) {
  nkbench::ShowAndGrab(form, clock, f.request, f.paint);
  int best = -1, most = -1, page = 0;
  for (int p = 0; p < form.PageCount; ++p) {
    form.PageIndex = p;
    form.ReportDisp();
    for (std::size_t r = 0; r < form.ValueList.size(); ++r) {
      const auto& row = form.ValueList[r];
      const int n = lines.value(row.Code.mid(2, 8));
      if (row.Code.startsWith(u'.') && n > most) most = n, best = int(r), page = p;
    }
  }
  if (best < 0) return;
  form.PageIndex = page;
  form.ReportDisp();
  TObjRec obj;
  open(best, obj);
  busiest = obj.Code;
  QElapsedTimer t;
  t.start();
  nk::repo::ViewPopForm->ViewPopShow(&form, amActual, obj, QRect(600, 400, 100, 0), 10);
  f.drill.push_back(double(t.nsecsElapsed()) / 1e6);
  listed = nk::repo::ViewPopForm->isVisible() ? most : -1;
  nk::repo::ViewPopForm->hide();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_totalsreports FILE.bts [YEAR] [RUNS]\n");
    return 2;
  }
  const int year = argc > 2 ? atoi(argv[2]) : 2024;
  const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 9;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_totalsreports", argv[1])) return 1;
  nk::SetProgBarWindowless(true);
  const QString from = QStringLiteral("%1/01/01").arg(year), to = QStringLiteral("%1/12/31").arg(year);
  const QHash<QString, int> lines = LinesByCode(from, to);
  if (!nk::FlushReportLists()) {
    std::fprintf(stderr, "bench_totalsreports: the lists cannot be written\n");
    return 1;
  }
  const struct {
    const char* name;
    const char* unit;
  } reports[] = {{"アカウント(口座)の合計　報告書", "Report01"}, {"カテゴリー(分類)の合計　報告書", "Report03"}};
  for (const auto& report : reports) {
    Figures f;
    QElapsedTimer clock;
    QString busiest;
    int listed = 0;
    for (int run = 0; run < runs; ++run) {
      if (!nkbench::WriteMenuReportRequest(QString::fromUtf8(report.name), from, to)) return 1;
      nk::repo::RegisterLedgerReports();
      auto& windows = nk::repo::ReportUnits().windows;
      windows[nk::ReportWindow::Report01].show = [&](const nk::repo::ReportCall& request,
                                                     const nk::repo::ReportWork& work) {
        nk::repo::TReport01Form form(request, work, nullptr);
        Measure(form, clock, lines, f, busiest, listed, [&](int row, TObjRec& obj) { form.MakeObjRec(6, row, obj); });
      };
      windows[nk::ReportWindow::Report03].show = [&](const nk::repo::ReportCall& request,
                                                     const nk::repo::ReportWork& work) {
        nk::repo::TReport03Form form(request, work, nullptr);
        Measure(form, clock, lines, f, busiest, listed, [&](int row, TObjRec& obj) { form.MakeObjRec(1, row, obj); });
      };
      clock.start();
      nk::repo::RunReportExec(0);
    }
    std::printf("%s %s..%s: busiest line %s, %d journal lines\n", report.name, qPrintable(from), qPrintable(to),
                qPrintable(busiest), listed);
    nkbench::PrintFigures("request", f.request);
    nkbench::PrintFigures("paint", f.paint);
    nkbench::PrintFigures("drill", f.drill);
  }
  return 0;
}
