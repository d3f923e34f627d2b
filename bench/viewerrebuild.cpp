// The rebuild of the viewer table (TDataForm::ViewerMake) over a data set made by nkbench_gen,
// e.g.
//
//   nkbench_gen set.bts                      (100,000 lines over ten years, 20 accounts)
//   bench_viewerrebuild set.bts [RUNS]
//
// The data set is opened as nkbench opens it; then the table is rebuilt RUNS times (default 11)
// without the progress window, as the monthly save and a data set without the table rebuild it.
// Prints the journal's line count and the fastest, median and slowest rebuild in milliseconds,
// the first rebuild's time and page faults beside the most any later one faults,
// then the SHA-256 of the rebuilt table's data file, so that two builds can be shown to write
// the same table byte for byte.
// Under callgrind (--instr-atstart=no) only the rebuilds are counted. A small timed program.
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/MeasureToggle.h"
#include "bench/nkbench/BenchSession.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace {

// Minor page faults of the process so far: a fault on memory the process has not touched yet is
// dear on a virtual machine, and the first rebuild after the start pays for every fresh page.
long MinorFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

}  // namespace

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
  std::vector<long> faults;
  NK_MEASURE_BEGIN();
  for (int r = 0; r < runs; ++r) {
    const long faultsBefore = MinorFaults();
    QElapsedTimer t;
    t.start();
    DataForm->ViewerMake(false);
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
    faults.push_back(MinorFaults() - faultsBefore);
  }
  NK_MEASURE_END();
  const double first = ms.front();
  std::sort(ms.begin(), ms.end());
  std::printf("viewer rebuild of %d journal lines, %d runs: %.2f / %.2f / %.2f ms (fastest / median / slowest)\n",
              lines, runs, ms.front(), ms[ms.size() / 2], ms.back());
  long laterFaults = 0;
  for (size_t r = 1; r < faults.size(); ++r) laterFaults = std::max(laterFaults, faults[r]);
  std::printf("first run %.2f ms, %ld page faults; later runs at most %ld page faults\n", first, faults.front(), laterFaults);
  QFile table(DataForm->ViewerTable->TableName() + QStringLiteral(".BTF"));
  if (!table.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "the rebuilt table cannot be read\n");
    return 1;
  }
  std::printf("table sha256 %s\n", QCryptographicHash::hash(table.readAll(), QCryptographicHash::Sha256).toHex().constData());
  return 0;
}
