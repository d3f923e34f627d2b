// Lookups in the keyed string list: the code index against the first-match scan it replaces,
// on catalogue-sized lists, and the cost of keeping the index while a list is built and edited.
#include <benchmark/benchmark.h>

#include "controls/TStringListEs.h"

namespace {

TStringListEs MakeCatalogue(int rows) {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  for (int i = 0; i < rows; ++i)
    list.Add(QStringLiteral("01%1A%2\tname %3\tcomment\t12\t00\t2020/01/01\t0").arg(i % 10).arg(i, 6, 10, QChar(u'0')).arg(i));
  return list;
}

int ScanIndexOfKey(const TStringListEs& list, const QString& key) {
  for (int i = 0; i < list.Count(); ++i) {
    const QString& line = list[i];
    const qsizetype tab = line.indexOf(u'\t');
    if (QStringView(line).left(tab < 0 ? line.size() : tab).mid(list.KeyPos - 1, list.KeyLen) == key) return i;
  }
  return -1;
}

void BM_IndexOfKey(benchmark::State& state) {
  const TStringListEs list = MakeCatalogue(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(list.IndexOfKey(list.Key((i * 7919) % list.Count())));
    ++i;
  }
}
BENCHMARK(BM_IndexOfKey)->Arg(500)->Arg(5000)->Arg(50000);

void BM_LinearScan(benchmark::State& state) {
  const TStringListEs list = MakeCatalogue(static_cast<int>(state.range(0)));
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ScanIndexOfKey(list, list.Key((i * 7919) % list.Count())));
    ++i;
  }
}
BENCHMARK(BM_LinearScan)->Arg(500)->Arg(5000)->Arg(50000);

// Build a list and look every row up once, as the catalogue readers do.
void BM_BuildAndLookUpAll(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  for (auto _ : state) {
    TStringListEs list = MakeCatalogue(rows);
    for (int i = 0; i < rows; ++i) benchmark::DoNotOptimize(list.IndexOfKey(list.Key(i)));
  }
}
BENCHMARK(BM_BuildAndLookUpAll)->Arg(5000);

// An insertion in the middle costs a rebuild at the next lookup.
void BM_InsertThenLookUp(benchmark::State& state) {
  TStringListEs list = MakeCatalogue(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    list.Insert(list.Count() / 2, QStringLiteral("019Z0000001\tinserted"));
    benchmark::DoNotOptimize(list.IndexOfKey(QStringLiteral("Z0000001")));
    list.Delete(list.Count() / 2);
  }
}
BENCHMARK(BM_InsertThenLookUp)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
