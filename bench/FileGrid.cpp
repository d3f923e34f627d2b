// File-backed grid: filling a register-sized list row by row (cell by cell and as one bulk
// update), reading it back, and reading the cells of one screenful at a random place (what a
// paint of the grid does).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdlib>
#include <random>

#include "controls/FileGrid.h"

namespace {

constexpr int kCols = 12;

const QStringList& SampleRow() {
  static const QStringList row = {"2021/05/03", "00010001", "食費", "スーパーまるや 夕食の買い物", "1,234",
                                  "", "12,345,678", "000012", "現金", "*", "0001", "メモなし"};
  return row;
}

void Fill(TFileGrid& grid, int rows) {
  grid.SetColCount(kCols);
  grid.SetRowCount(rows);
  for (int r = 0; r < rows; ++r) grid.Rows(r)->Assign(SampleRow());
}

void BM_FillRows(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TFileGrid grid;
    Fill(grid, rows);
    benchmark::DoNotOptimize(grid.Cells(0, rows - 1));
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillRows)->Arg(20000)->Unit(benchmark::kMillisecond);

// The same inside one bulk update (how a register read fills its grid).
void BM_FillRowsBulk(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TFileGrid grid;
    grid.BeginUpdate();
    Fill(grid, rows);
    grid.EndUpdate();
    benchmark::DoNotOptimize(grid.Cells(0, rows - 1));
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_FillRowsBulk)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadAllCells(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TFileGrid grid;
  Fill(grid, rows);
  for (auto _ : state) {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < kCols; ++c) benchmark::DoNotOptimize(grid.Cells(c, r));
  }
  state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ReadAllCells)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_ReadScreenful(benchmark::State& state) {
  const int rows = 20000;
  TFileGrid grid;
  Fill(grid, rows);
  std::mt19937 rng(1);
  for (auto _ : state) {
    const int top = static_cast<int>(rng() % (rows - 40));
    for (int r = top; r < top + 40; ++r)
      for (int c = 0; c < kCols; ++c) benchmark::DoNotOptimize(grid.Cells(c, r));
  }
}
BENCHMARK(BM_ReadScreenful)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir scratch;
  setenv("NK_USER_PATH", scratch.path().toLocal8Bit().constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
