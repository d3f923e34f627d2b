#pragma once
// A file opened in the statement import window, as a benchmark case: the milliseconds to load it,
// the grid's rows, the file's size and the process's peak memory.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>

#include "bench/LargeFiles.h"
#include "controls/FileGrid.h"
#include "exchange/DownLoad.h"
#include "store/TypeDef.h"

namespace nkbench {

// ListType: the window's kind of file (3 handheld data, 4 a statement, 5 an Agurippa file).
inline void LoadIntoDownLoadWindow(benchmark::State& state, const QString& file, int ListType) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    ActualListType = ListType;
    TDownLoadForm dialog(nullptr);
    dialog.show();
    dialog.LoadFile(file);
    state.counters["load_ms"] = clock.elapsed();
    state.counters["grid_rows"] = dialog.Grid()->RowCount() - 1;
    dialog.hide();
  }
  state.counters["file_MB"] = QFile(file).size() / 1048576.0;
  state.counters["peak_MB"] = PeakMb();
}

}  // namespace nkbench
