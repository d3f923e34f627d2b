// Budget text import of a large file: a budget file of 20 or 200 MB in lines of ordinary length
// loaded on the file page and converted into the import grid (the 次へ step). Counters: the
// milliseconds to load and to convert, the grid's rows, and the peak resident memory of the
// process in MB against the file's size. Run one case per process for the peak.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include "bench/BenchMain.h"
#include "bench/LargeFiles.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "platform/Cp932.h"
#include "store/TypeDef.h"

namespace {

using nkbench::PeakMb;

QString gFolder;

QString WriteBudgetFile(qint64 bytes) {
  const QByteArray line = nk::ToAnsi(QStringLiteral("2024/05\t食費\t\t1,200\t月の食費の予算\r\n"));
  return nkbench::WriteLargeFile(gFolder + QStringLiteral("/budget_%1.txt").arg(bytes >> 20), bytes, {},
                                 [&line](qint64) { return line; });
}

void LoadAndConvert(benchmark::State& state) {
  const QString file = WriteBudgetFile(state.range(0) << 20);
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    TActImportForm dialog(nullptr, amBudget);
    dialog.show();
    dialog.LoadFile(file);
    state.counters["load_ms"] = clock.elapsed();
    clock.restart();
    dialog.NextBtnClick();
    state.counters["convert_ms"] = clock.elapsed();
    state.counters["grid_rows"] = dialog.ImportFrame->Grid->RowCount() - 1;
    dialog.hide();
  }
  state.counters["file_MB"] = QFile(file).size() / 1048576.0;
  state.counters["peak_MB"] = PeakMb();
}
BENCHMARK(LoadAndConvert)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = [] { QDir().mkpath(UserPath + QStringLiteral("Temp")); };
  return nkbench::RunBenchmarks(argc, argv, gFolder, run);
}
