// The graph data module over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts --categories 300        (100,000 lines over ten years, 20 accounts)
//   QT_QPA_PLATFORM=offscreen bench_graphdata set.bts [RUNS] [account|category]
//
// Measures MakeReportTable, RUNS times each (default 7): the account trend graph over every
// account of the set (20 keys) and the category trend graph over the first 300 income and
// expense rows, both for the whole ten years; fastest / median / slowest in milliseconds, with
// the rows of the work table. Naming one case runs only that one (for callgrind, run with
// --instr-atstart=no: only MakeReportTable is counted). A small timed program.
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/MeasureToggle.h"
#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/GraphRequest.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "graphs/GrfData.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

void Run(const char* label, const QString& name, const QList<QStringList>& keys, int runs) {
  if (!nkbench::WriteGraphRequest(name, QStringLiteral("2015/01/01"), QStringLiteral("2024/12/31"), keys)) {
    std::fprintf(stderr, "bench_graphdata: the request cannot be written\n");
    return;
  }
  std::vector<double> ms;
  int rows = 0;
  for (int r = 0; r < runs; ++r) {
    nkgrf::GraphRequest request;
    nkgrf::GraphWork work;
    nkgrf::PrepareGraphRequest(request, work);
    nkgrf::TDataForm form(request, std::move(work));
    QElapsedTimer t;
    t.start();
    NK_MEASURE_BEGIN();
    form.MakeReportTable();
    NK_MEASURE_END();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    rows = form.Rows().Count();
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-34s %3lld keys %7d rows  %8.1f / %8.1f / %8.1f ms (fastest / median / slowest)\n", label,
              static_cast<long long>(keys.size()), rows, ms.front(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_graphdata FILE.bts [RUNS] [account|category]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  const QString only = argc > 3 ? QString::fromLatin1(argv[3]) : QString();
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_graphdata", argv[1])) return 1;
  nk::SetProgBarWindowless(true);
  const QList<QStringList> accounts = nkbench::GraphKeys(*AccountList, false, 20);
  const QList<QStringList> categories = nkbench::GraphKeys(*CategoryList, true, 300);
  if (only.isEmpty() || only == u"account") Run("MakeReportTable, account trend", nkgrf::kAccTrend, accounts, runs);
  if (only.isEmpty() || only == u"category")
    Run("MakeReportTable, category trend", nkgrf::kCatTrend, categories, runs);
  return 0;
}
