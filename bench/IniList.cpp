// Numbered-list sections of a settings file: writing a catalogue-sized list into the data set's
// settings file, reading it back, and shrinking a long list (every removed key is deleted).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "store/CommonIni.h"

namespace {

QStringList MakeRows(int n) {
  QStringList rows;
  for (int i = 0; i < n; ++i)
    rows.append(QStringLiteral("01A%1\tname %2\tcomment with blanks\t12\t00\t2020/01/01\t0").arg(i, 7, 10, QChar(u'0')).arg(i));
  return rows;
}

void BM_WriteIniList(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/Nokaru.BTF";
  const QStringList rows = MakeRows(static_cast<int>(state.range(0)));
  for (auto _ : state) WriteIniList(path, "ACCOUNT", rows, 0);
}
BENCHMARK(BM_WriteIniList)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadIniList(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/Nokaru.BTF";
  WriteIniList(path, "ACCOUNT", MakeRows(static_cast<int>(state.range(0))), 0);
  QStringList lines;
  for (auto _ : state) ReadIniList(path, "ACCOUNT", lines, 0);
}
BENCHMARK(BM_ReadIniList)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ShrinkIniList(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/Nokaru.BTF";
  const QStringList rows = MakeRows(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    WriteIniList(path, "ACCOUNT", rows, 0);
    state.ResumeTiming();
    WriteIniList(path, "ACCOUNT", QStringList{rows[0]}, 0);
  }
}
BENCHMARK(BM_ShrinkIniList)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
