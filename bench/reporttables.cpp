// The report library's data step over a household journal of 100,000 lines over ten years
// (2015-2024), spread over 300 yen accounts and 300 categories: the ledger report kinds over one
// year, the account detail over all ten, the drill-down read of one account over ten years.
#include <benchmark/benchmark.h>

#include <QDir>

#include <cmath>
#include <memory>

#include "BenchJournalSet.h"
#include "BenchMain.h"
#include "MeasureToggle.h"
#include "controls/FileGrid.h"
#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/TypeDef.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"

namespace {

constexpr int kLines = 100000;
constexpr int kAccounts = 300;
constexpr int kCategories = 300;

QString Acc(int i) { return QStringLiteral("1A%1").arg(i + 1, 6, 10, QChar(u'0')); }
QString Cat(int i) { return QStringLiteral("%1A%2").arg(QChar(i % 10 == 0 ? u'6' : u'7')).arg(i + 1, 6, 10, QChar(u'0')); }

void MakeCatalogue() {
  for (auto [list, pos, len] : {std::tuple{&AccountList, 3, 8}, std::tuple{&CategoryList, 3, 8},
                                std::tuple{&MTypeList, 1, 2}, std::tuple{&BrandList, 1, 5}}) {
    if (!*list) *list = new TStringListEs;
    (*list)->Clear();
    (*list)->KeyPos = pos;
    (*list)->KeyLen = len;
  }
  BaseMTypeKey = "JP";
  QStringList acc{"-00H900000\t口座\t\t0H", "-11H900000\t資産\t\t1H"};
  for (int i = 0; i < kAccounts; ++i) acc << ".2" + Acc(i) + "\t口座" + QString::number(i) + "\t\t12\tJP\t2014/01/01\t1000";
  AccountList->Assign(acc);
  QStringList cat{"-16H900000\t収入\t\t6H", "-17H900000\t支出\t\t7H"};
  for (int i = 0; i < kCategories; ++i) cat << ".2" + Cat(i) + "\t分類" + QString::number(i) + "\t\t" + Cat(i).left(2);
  CategoryList->Assign(cat);
  MTypeList->Assign({"JP\t日本円\t円\t0\tJPY"});
  SystemStartDate = nk::EncodeDate(2014, 1, 1);
  CurMonthStart = nk::EncodeDate(2024, 12, 1);
  ViewerLimitDate = nk::EncodeDate(2026, 1, 1);
  StartDayOfMonth = 1;
  CashAccStr = Acc(0);
}

std::unique_ptr<TDataForm> engine;

void MakeDataSet(const QString& folder) {
  MakeCatalogue();
  TempDBPath = folder + "/TempDB/";
  QDir().mkpath(TempDBPath);
  QDir().mkpath(folder + "/Temp");
  engine = std::make_unique<TDataForm>();
  DataForm = engine.get();
  for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
           engine->ActualTable, engine->BudgetTable, engine->NotesTable, engine->TradeTable, engine->ViewerTable,
           engine->MRateTable, engine->BRateTable, engine->LoanTable, engine->DiaryTable})
    t->CreateTable();
  TActualTable& a = *engine->ActualTable;
  a.Open(1);
  nkbench::AppendSpreadLines(a, kLines, [](int i, TActualTable& t) {
    // Most lines on a few busy accounts, the rest spread over all of them.
    t.SetJAccNo(Acc(i % 4 == 0 ? (i / 4) % kAccounts : i % 3));
    const QString cat = Cat((i * 7) % kCategories);
    t.SetJCatNo(cat);
    t.SetJActType("0000000");
    t.SetJAValue(Currency::FromInt(cat.startsWith(u'6') ? 20000 : -(i % 900) - 1));
  });
  a.Close();
  engine->ViewerMake(false);
}

QStringList Keys(bool accounts) {
  QStringList keys;
  for (int i = 0; i < (accounts ? kAccounts : kCategories); ++i) {
    const QString code = accounts ? Acc(i) : Cat(i);
    keys << code + "\t名前\t" + code;
  }
  return keys;
}

void RunReport(benchmark::State& state, const QString& name, bool accounts, const QString& from, int keys) {
  ReportName = name;
  ReportDate1 = from;
  ReportDate2 = "2024/12/31";
  ReportSDate1 = "2023/01/01";
  ReportSDate2 = "2023/12/31";
  for (auto _ : state) {
    state.PauseTiming();
    KeyList = Keys(accounts).mid(0, keys);
    KeyListCopy.clear();
    GroupList.clear();
    nk::repo::TDataForm module;
    state.ResumeTiming();
    NK_MEASURE_BEGIN();
    benchmark::DoNotOptimize(nk::repo::MakeReportTable(module));
    NK_MEASURE_END();
  }
  state.counters["keys"] = keys;
}

#define REPORT_BENCH(Name, Title, Accounts, From, Keys)                                              \
  void Name(benchmark::State& state) { RunReport(state, QStringLiteral(Title), Accounts, From, Keys); } \
  BENCHMARK(Name)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false)

REPORT_BENCH(BM_AccountTotalsYear, "アカウント(口座)の合計　報告書", true, "2024/01/01", kAccounts);
REPORT_BENCH(BM_AccountDetailYear, "アカウント(口座)の明細　報告書", true, "2024/01/01", 20);
REPORT_BENCH(BM_AccountDetailTenYears, "アカウント(口座)の明細　報告書", true, "2015/01/01", 3);
REPORT_BENCH(BM_CategoryTotalsYear, "カテゴリー(分類)の合計　報告書", false, "2024/01/01", kCategories);
REPORT_BENCH(BM_CategoryDetailYear, "カテゴリー(分類)の明細　報告書", false, "2024/01/01", 20);
REPORT_BENCH(BM_CashFlowYear, "キャッシュフロー　報告書", false, "2024/01/01", kCategories);
REPORT_BENCH(BM_BudgetActualYear, "予算・実績対比", false, "2024/01/01", kCategories);
REPORT_BENCH(BM_AbcYear, "ＡＢＣ分析", false, "2024/01/01", kCategories);
REPORT_BENCH(BM_PeriodCompareYear, "期間比較表", false, "2024/01/01", kCategories);

// The drill-down read of the busiest account over all ten years.
void BM_ActualReadTenYears(benchmark::State& state) {
  ReportName = QStringLiteral("アカウント(口座)の明細　報告書");
  ReportDate2 = "2024/12/31";
  nk::repo::TDataForm module;
  const TObjRec obj{".2" + Acc(0), nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2025, 1, 1), Acc(0), duDaily};
  int rows = 0;
  for (auto _ : state) {
    TFileGrid grid;
    grid.SetRowCount(1);
    NK_MEASURE_BEGIN();
    rows = module.ActualRead(nullptr, nk::repo::rtPop, &grid, obj, 1);
    NK_MEASURE_END();
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_ActualReadTenYears)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  QString folder;
  nkbench::BenchRun run;
  run.setUp = [&folder] { MakeDataSet(folder); };
  run.tearDown = [] {
    DataForm = nullptr;
    engine.reset();
  };
  return nkbench::RunBenchmarks(argc, argv, folder, run);
}
