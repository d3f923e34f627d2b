// Journal: reading one account's register of 20,000 lines over ten years, and storing one line
// into a journal of 100,000 lines (with its viewer postings).
//
// A register read over more than 360 days shows the date progress window, which stays up at least
// 500 ms after it opens however fast the read is; BM_ProgressWindowAlone measures that window over
// the same ten years with no work, so the read's own time is the difference (and its CPU time).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "platform/DateTime.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace {

QString gFolder;

void MakeCatalogue() {
  for (auto [list, pos, len] : {std::tuple{&AccountList, 3, 8}, std::tuple{&CategoryList, 3, 8},
                                std::tuple{&MTypeList, 1, 2}, std::tuple{&BrandList, 1, 5}}) {
    if (!*list) *list = new TStringListEs;
    (*list)->Clear();
    (*list)->KeyPos = pos;
    (*list)->KeyLen = len;
  }
  BaseMTypeKey = "JP";
  AccountList->Assign({"-00H900000\t口座\t\t0H", "-11H900000\t資産\t\t1H",
                       ".21A000001\t普通預金\t\t12\tJP\t2014/01/01\t100000",
                       ".21A000002\t財布\t\t11\tJP\t2014/01/01\t0"});
  CategoryList->Assign({"-16H900000\t収入\t\t6H", ".26A000001\t給与\t\t6A", "-17H900000\t支出\t\t7H",
                        ".27A000001\t食費\t\t7A", "+19H900000\t計算カテゴリー\t\t9H",
                        "+29S600000\tキャッシュフロー:入金\t\t9S", ".39S600001\t収入による入金\t\t9S",
                        ".39S600002\t資金移動による入金\t\t9S", "+29S700000\tキャッシュフロー:出金\t\t9S",
                        ".39S700001\t支出による出金\t\t9S", ".39S700002\t資金移動による出金\t\t9S"});
  MTypeList->Assign({"JP\t日本円\t円\t0\tJPY"});
  SystemStartDate = nk::EncodeDate(2014, 1, 1);
  CurMonthStart = nk::EncodeDate(2024, 12, 1);
  ViewerLimitDate = nk::EncodeDate(2026, 1, 1);
  StartDayOfMonth = 1;
}

// A fresh data set whose journal holds Lines lines, spread evenly over 2015-2024; every fifth
// line belongs to the wallet, the others to the bank account.
std::unique_ptr<TDataForm> MakeJournal(int Lines, int AccountEvery) {
  static int n = 0;
  TempDBPath = gFolder + QString("/set%1/").arg(++n);
  QDir().mkpath(TempDBPath);
  auto form = std::make_unique<TDataForm>();
  DataForm = form.get();
  for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
           form->ActualTable, form->BudgetTable, form->NotesTable, form->TradeTable, form->ViewerTable,
           form->MRateTable, form->BRateTable})
    t->CreateTable();
  const TDateTime start = nk::EncodeDate(2015, 1, 1);
  const double days = nk::EncodeDate(2025, 1, 1) - start;
  TActualTable& a = *form->ActualTable;
  a.Open(1);
  QString lastDate;
  int order = 0;
  for (int i = 0; i < Lines; ++i) {
    const QString date = nk::DateToText(start + std::floor(days * i / Lines));
    order = date == lastDate ? order + 1 : 0;
    lastDate = date;
    a.Append();
    a.SetJKey(date + nk::FormatNumber(order, 4) + nk::FormatNumber(i + 1, 8) + "0000");
    a.SetJAccNo(i % AccountEvery == 0 ? "1A000002" : "1A000001");
    a.SetJCatNo(i % 7 == 0 ? "6A000001" : "7A000001");
    a.SetJActType("0000000");
    a.SetJAValue(Currency::FromInt(i % 7 == 0 ? 2000 : -(i % 900) - 1));
    a.Post();
  }
  a.Close();
  form->ViewerMake(false);
  return form;
}

// Reads the 20,000 lines of the bank account over ten years as the given kind of read.
void ReadBankAccount(benchmark::State& state, TReadType ReadType) {
  MakeCatalogue();
  auto form = MakeJournal(25000, 5);  // 20,000 lines of the bank account
  const TObjRec obj{".21A000001", nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2025, 1, 1), "1A000001"};
  Integer rows = 0;
  for (auto _ : state) {
    TFileGrid grid;
    grid.SetFixedRows(0);
    grid.SetRowCount(1);
    rows = form->ActualRead(nullptr, ReadType, &grid, obj, 0);
  }
  state.counters["rows"] = rows;
  DataForm = nullptr;
}

void BM_ActualRead20000(benchmark::State& state) { ReadBankAccount(state, rtAct); }
BENCHMARK(BM_ActualRead20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same read with no window to show (as in a process without a screen): the read's own work,
// without the progress window's minimum showing time.
void BM_ActualRead20000Windowless(benchmark::State& state) {
  nk::SetProgBarWindowless(true);
  ReadBankAccount(state, rtAct);
  nk::SetProgBarWindowless(false);
}
BENCHMARK(BM_ActualRead20000Windowless)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same lines as the drill-down list behind a viewer cell: one row a line and a wait box
// instead of the progress window, so no minimum showing time.
void BM_DrillDownRead20000(benchmark::State& state) { ReadBankAccount(state, rtPop); }
BENCHMARK(BM_DrillDownRead20000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ProgressWindowAlone(benchmark::State& state) {
  for (auto _ : state) {
    ProgBarOpenDate(nullptr, QStringLiteral("該当するデータを抽出しています。　　しばらくお待ちください。"), 360,
                    nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2025, 1, 1), false);
    ProgBarClose();
  }
}
BENCHMARK(BM_ProgressWindowAlone)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ActualWriteInto100000(benchmark::State& state) {
  MakeCatalogue();
  auto form = MakeJournal(100000, 5);
  int i = 0;
  for (auto _ : state) {
    TActData line;
    ActDataClear(line);
    line.JDate = nk::DateToText(nk::EncodeDate(2020, 1, 1) + (i++ % 1000));
    line.AccNo = "1A000001";
    line.CatNo = "7A000001";
    line.AValue = Currency::FromInt(-123);
    QString actNo = "000000000000";
    bool moved = false, renewed = false;
    form->ActualWrite(actNo, line, moved, renewed);
  }
  DataForm = nullptr;
}
BENCHMARK(BM_ActualWriteInto100000)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  gFolder = scratch.path();
  setenv("NK_USER_PATH", scratch.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("NK_NO_MODAL", "1", 1);  // a message box must never stop a measurement
  QApplication app(argc, argv);
  UserPath = gFolder + "/";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
