// Handheld data import of a large file: a handheld data file of 20 or 200 MB (one block of
// ordinary lines) opened in the import window: read into the intermediate file, then into the
// window's grid. Counters: the milliseconds to load, the grid's rows, and the peak resident
// memory of the process in MB against the file's size. Run one case per process for the peak.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <sys/resource.h>

#include "bench/BenchMain.h"
#include "bench/DownLoadWindowLoad.h"
#include "bench/LargeFiles.h"
#include "platform/Cp932.h"
#include "store/TypeDef.h"

namespace {


QString gFolder;

QString WriteHandheldFile(qint64 bytes) {
  const QByteArray line = nk::ToAnsi(QStringLiteral("2024/05/03\t外食\t普通預金\t0\t1500\t昼の定食\r\n"));
  return nkbench::WriteLargeFile(gFolder + QStringLiteral("/mini_%1.BTP").arg(bytes >> 20), bytes,
                                 "DATAVERSION=VER.4.0\r\nUSERNAME=yamada\r\n<ACTUAL START>\r\n",
                                 [&line](qint64) { return line; }, "<ACTUAL END>\r\n");
}

void Load(benchmark::State& state) {
  const QString file = WriteHandheldFile(state.range(0) << 20);
  nkbench::LoadIntoDownLoadWindow(state, file, 3);
}
BENCHMARK(Load)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = [] { QDir().mkpath(UserPath + QStringLiteral("Temp")); };
  return nkbench::RunBenchmarks(argc, argv, gFolder, run);
}
