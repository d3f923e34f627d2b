// The report library's data step over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 300 --categories 300   (100,000 lines over 2015-2024)
//   bench_reporttables set.bts [benchmark options]
//
// the ledger report kinds over the year 2024 with every account or category of the set as a key,
// the account detail over one year and over all ten, the drill-down read of the busiest account
// (the cash account) over ten years and from 2015 to 2200 and to 9999.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "MeasureToggle.h"
#include "bench/nkbench/BenchSession.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"
#include "store/FuncsDate.h"

namespace {

const QString kBusiest = QStringLiteral("1A000001");
constexpr int kEvery = 1 << 20;  // every key the list has

// The key lines of every leaf account (assets and liabilities) or category (income and expense).
QStringList Keys(bool accounts) {
  QStringList keys;
  const TStringListEs& list = accounts ? *AccountList : *CategoryList;
  const QString classes = accounts ? QStringLiteral("12") : QStringLiteral("67");
  for (const QString& row : list.Lines()) {
    if (!row.startsWith(u'.') || !classes.contains(row.at(2))) continue;
    const QString code = row.mid(2, 8);
    keys << code + "\t名前\t" + code;
  }
  return keys;
}

void RunReport(benchmark::State& state, const QString& name, bool accounts, const QString& from, int keys) {
  nk::repo::ReportCall request;
  request.SetTitle(name);
  request.Date1 = from;
  request.Date2 = QStringLiteral("2024/12/31");
  request.SDate1 = "2023/01/01";
  request.SDate2 = "2023/12/31";
  const QStringList given = Keys(accounts).mid(0, keys);
  for (auto _ : state) {
    state.PauseTiming();
    nk::repo::ReportWork work;
    work.KeyList = given;
    nk::repo::TDataForm module;
    state.ResumeTiming();
    NK_MEASURE_BEGIN();
    benchmark::DoNotOptimize(nk::repo::MakeReportTable(module, request, work));
    NK_MEASURE_END();
  }
  state.counters["keys"] = double(given.size());
}

#define REPORT_BENCH(Name, Title, Accounts, From, Keys)                                              \
  void Name(benchmark::State& state) { RunReport(state, QStringLiteral(Title), Accounts, From, Keys); } \
  BENCHMARK(Name)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false)

REPORT_BENCH(BM_AccountTotalsYear, "アカウント(口座)の合計　報告書", true, "2024/01/01", kEvery);
REPORT_BENCH(BM_AccountDetailYear, "アカウント(口座)の明細　報告書", true, "2024/01/01", 20);
REPORT_BENCH(BM_AccountDetailTenYears, "アカウント(口座)の明細　報告書", true, "2015/01/01", 3);
REPORT_BENCH(BM_CategoryTotalsYear, "カテゴリー(分類)の合計　報告書", false, "2024/01/01", kEvery);
REPORT_BENCH(BM_CategoryDetailYear, "カテゴリー(分類)の明細　報告書", false, "2024/01/01", 20);
REPORT_BENCH(BM_CashFlowYear, "キャッシュフロー　報告書", false, "2024/01/01", kEvery);
REPORT_BENCH(BM_BudgetActualYear, "予算・実績対比", false, "2024/01/01", kEvery);
REPORT_BENCH(BM_AbcYear, "ＡＢＣ分析", false, "2024/01/01", kEvery);
REPORT_BENCH(BM_PeriodCompareYear, "期間比較表", false, "2024/01/01", kEvery);

// The drill-down read of the busiest account from 2015 up to End (the day after the period).
void MeasureActualRead(benchmark::State& state, const nk::repo::ReportCall& request, TDateTime End) {
  nk::repo::TDataForm module;
  const nk::repo::ReportWork work;  // the detail report keeps no second key list
  const TObjRec obj{".2" + kBusiest, nk::EncodeDate(2015, 1, 1), End, kBusiest, duDaily};
  int rows = 0;
  for (auto _ : state) {
    TFileGrid grid;
    grid.SetRowCount(1);
    NK_MEASURE_BEGIN();
    rows = module.ActualRead(nullptr, request, work, nk::repo::rtPop, &grid, obj, 1);
    NK_MEASURE_END();
  }
  state.counters["rows"] = rows;
}

// The drill-down read of the busiest account over all ten years.
void BM_ActualReadTenYears(benchmark::State& state) {
  nk::repo::ReportCall request;
  request.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  request.Date2 = "2024/12/31";
  MeasureActualRead(state, request, nk::EncodeDate(2025, 1, 1));
}
BENCHMARK(BM_ActualReadTenYears)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

// The drill-down read of the busiest account from 2015 to the end of the year given: 2200 lies
// past the rate table's open end (2100/01/01), 9999 is the last year a date can name.
void BM_ActualReadToYear(benchmark::State& state) {
  const int lastYear = int(state.range(0));
  nk::repo::ReportCall request;
  request.SetTitle(QStringLiteral("アカウント(口座)の明細　報告書"));
  request.Date1 = "2015/01/01";
  request.Date2 = QStringLiteral("%1/12/31").arg(lastYear);
  MeasureActualRead(state, request, nk::EncodeDate(lastYear, 12, 31) + 1);
}
BENCHMARK(BM_ActualReadToYear)->Arg(2200)->Arg(9999)->Iterations(1)->Unit(benchmark::kMillisecond)->Repetitions(3)
    ->DisplayAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: bench_reporttables FILE.bts [benchmark options]\n");
    return 2;
  }
  nkbench::Session session(argc, argv);
  if (!session.Ok() || !session.OpenDataSet("bench_reporttables", argv[1])) return 1;
  nk::SetProgBarWindowless(true);
  std::vector<char*> rest{argv[0]};
  for (int i = 2; i < argc; ++i) rest.push_back(argv[i]);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
