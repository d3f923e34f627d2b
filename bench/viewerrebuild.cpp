// The rebuild of the viewer table (TDataForm::ViewerMake) over a data set made by nkbench_gen,
// e.g.
//
//   nkbench_gen set.bts                      (100,000 lines over ten years, 20 accounts)
//   bench_viewerrebuild set.bts [RUNS]
//
// The data set is opened as nkbench opens it; then the table is rebuilt RUNS times (default 11)
// without the progress window, as the monthly save and a data set without the table rebuild it.
// Prints the journal's line count and the fastest, median and slowest rebuild in milliseconds,
// then the SHA-256 of the rebuilt table's data file, so that two builds can be shown to write
// the same table byte for byte.
// Under callgrind (--instr-atstart=no) only the rebuilds are counted. A small timed program.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/MeasureToggle.h"
#include "bench/nkbench/BenchSession.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_viewerrebuild FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 11;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_viewerrebuild", argv[1])) return 1;
  DataForm->ActualTable->Open(1);
  const int lines = DataForm->ActualTable->RecordCount();
  DataForm->ActualTable->Close();

  std::vector<double> ms;
  NK_MEASURE_BEGIN();
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    DataForm->ViewerMake(false);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  NK_MEASURE_END();
  std::sort(ms.begin(), ms.end());
  std::printf("viewer rebuild of %d journal lines, %d runs: %.2f / %.2f / %.2f ms (fastest / median / slowest)\n",
              lines, runs, ms.front(), ms[ms.size() / 2], ms.back());
  QFile table(DataForm->ViewerTable->TableName() + QStringLiteral(".BTF"));
  if (!table.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "the rebuilt table cannot be read\n");
    return 1;
  }
  std::printf("table sha256 %s\n", QCryptographicHash::hash(table.readAll(), QCryptographicHash::Sha256).toHex().constData());
  return 0;
}
