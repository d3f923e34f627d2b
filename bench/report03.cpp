// The category totals report over one year of a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts                    (100,000 lines over ten years, 100 categories)
//   bench_report03 set.bts [YEAR] [RUNS]
//
// The request is the one the report menu writes when only the period is changed (YEAR, default
// 2024). Measured, each RUNS times (default 9), fastest / median / slowest in milliseconds:
//   request   ReportExec from the request file to the window's first painted page (request and
//             settings read, data step, window made, shown, activated, page made and painted);
//   paint     one repaint of the shown page (the whole report window grabbed);
//   drill     the drill-down list of the year's busiest category (the most journal lines) read,
//             measured, placed and shown.
// A small timed program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "platform/DrawGrid.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/frame/TypeDef.h"
#include "reports/frame/ViewPopForm.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/ledger/Report03.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "data/ReportRequest.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

struct Figures {
  std::vector<double> request, paint, drill;
};

void Print(const char* name, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-8s %8.2f / %8.2f / %8.2f ms (fastest / median / slowest of %zu)\n", name, ms.front(),
              ms[ms.size() / 2], ms.back(), ms.size());
}

// The journal lines of each category in the period.
QHash<QString, int> LinesByCategory(const QString& from, const QString& to) {
  QHash<QString, int> out;
  TActualTable& a = *DataForm->ActualTable;
  a.Open(1);
  for (a.Find(from); !a.Eof() && a.JKey().left(10) <= to; a.Next()) ++out[a.JCatNo()];
  a.Close();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_report03 FILE.bts [YEAR] [RUNS]\n");
    return 2;
  }
  const int year = argc > 2 ? atoi(argv[2]) : 2024;
  const int runs = argc > 3 ? std::max(1, atoi(argv[3])) : 9;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  if (!DataForm->NKDataLoad(file)) {
    std::fprintf(stderr, "bench_report03: not opened: %s\n", argv[1]);
    return 1;
  }
  nk::MainFormServices().ReadOpenedDataSet();
  nk::SetProgBarWindowless(true);
  const QString from = QStringLiteral("%1/01/01").arg(year), to = QStringLiteral("%1/12/31").arg(year);
  const QHash<QString, int> lines = LinesByCategory(from, to);
  if (!nk::FlushReportLists()) {
    std::fprintf(stderr, "bench_report03: the lists cannot be written\n");
    return 1;
  }

  Figures f;
  QElapsedTimer clock;
  int rows = 0, listed = 0;
  QString busiest;
  for (int run = 0; run < runs; ++run) {
    if (!nkbench::WriteMenuReportRequest(QStringLiteral("カテゴリー(分類)の合計　報告書"), from, to)) return 1;
    nk::repo::RegisterLedgerReports();
    nk::repo::ReportUnits().ShowReport[QStringLiteral("Report03")] = [&] {
      nk::repo::TReport03Form form(nullptr);
      form.show();
      while (!form.DispEnabled) QApplication::processEvents();
      form.grab();
      f.request.push_back(double(clock.nsecsElapsed()) / 1e6);
      rows = int(form.ValueList.size());
      QElapsedTimer t;
      t.start();
      form.grab();
      f.paint.push_back(double(t.nsecsElapsed()) / 1e6);
      // The busiest category among the report's lines, opened from its amount.
      int best = -1, most = -1, page = 0;
      for (int p = 0; p < form.PageCount; ++p) {
        form.PageIndex = p;
        form.ReportDisp();
        for (std::size_t r = 0; r < form.ValueList.size(); ++r) {
          const nk::repo::TCatRow& row = form.ValueList[r];
          const int n = lines.value(row.Code.mid(2, 8));
          if (row.Code.startsWith(u'.') && n > most) most = n, best = int(r), page = p;
        }
      }
      if (best < 0) return;
      form.PageIndex = page;
      form.ReportDisp();
      TObjRec obj;
      form.MakeObjRec(best, obj);
      busiest = form.ValueList[std::size_t(best)].CName;
      t.restart();
      nk::repo::ViewPopForm->ViewPopShow(&form, amActual, obj, QRect(600, 400, 100, 0), 10);
      f.drill.push_back(double(t.nsecsElapsed()) / 1e6);
      listed = nk::repo::ViewPopForm->isVisible() ? most : -1;
      nk::repo::ViewPopForm->hide();
    };
    clock.start();
    nk::repo::RunReportExec(0);
  }
  std::printf("category totals %s..%s: %d rows on the first page; busiest category %s, %d lines\n", qPrintable(from),
              qPrintable(to), rows, qPrintable(busiest), listed);
  Print("request", f.request);
  Print("paint", f.paint);
  Print("drill", f.drill);
  return 0;
}
