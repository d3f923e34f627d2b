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
#include "bench/BenchMain.h"
#include "bench/BenchJournalSet.h"

namespace {

QString gFolder;

using nkbench::MakeCatalogue;

// Reads the 20,000 lines of the bank account over ten years as the given kind of read.
void ReadBankAccount(benchmark::State& state, TReadType ReadType) {
  MakeCatalogue();
  auto form = nkbench::MakeJournal(gFolder, 25000, 5);  // 20,000 lines of the bank account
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
  auto form = nkbench::MakeJournal(gFolder, 100000, 5);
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

int main(int argc, char** argv) { return nkbench::RunBenchmarks(argc, argv, gFolder, {.windowlessProgress = false}); }
