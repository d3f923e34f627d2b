// The text import's reading of a large comma file (ReadImportLines), with and without a line end
// after its last line, and with the last-line judge asked (as the import window asks it) or not:
// the judge counts every line's cells, so its cost is that count over the whole file. The file is
// NK_BENCH_MB megabytes (200 unless set) of Shift_JIS comma lines as a bank's export writes them:
// date, category, account, income, expense, a quoted memo holding a comma. Each case reads the
// file once per repetition; "lines" is the number of lines handed back, and each case's peak memory
// is its process's (run one case per process: --benchmark_filter=...).
#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "bench/BenchMain.h"
#include "exchange/ActImportRows.h"
#include "platform/Cp932.h"
#include "store/CommonIni.h"
#include "store/TextFileLines.h"

namespace {

QString gFolder;

qint64 FileBytes() {
  const char* mb = std::getenv("NK_BENCH_MB");
  const qint64 n = mb ? std::atoll(mb) : 200;
  return (n > 0 ? n : 200) * 1024 * 1024;
}

// The file, written once per ending: Ended, every line ends with CR LF; otherwise the last line
// has none.
const QString& CommaFile(bool Ended) {
  static QString paths[2];
  QString& path = paths[Ended ? 1 : 0];
  if (!path.isEmpty()) return path;
  path = gFolder + (Ended ? "/ended.csv" : "/unended.csv");
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) std::abort();
  f.write(nk::ToAnsi(QStringLiteral("日付,費目,口座,入金,出金,メモ\r\n")));
  const qint64 target = FileBytes();
  QByteArray block;
  qint64 written = 0;
  for (int i = 0; written < target; ++i) {
    const QString line = QStringLiteral("2024/%1/%2,食費,普通預金%3,%4,%5,\"スーパー%6,特売\"")
                             .arg(i % 12 + 1, 2, 10, QChar(u'0'))
                             .arg(i % 28 + 1, 2, 10, QChar(u'0'))
                             .arg(i % 7)
                             .arg(i % 5 == 0 ? QString::number(i % 90000 + 1) : QString())
                             .arg(i % 5 == 0 ? QString() : QString::number(i % 9000 + 1))
                             .arg(i % 1000);
    block += nk::ToAnsi(line);
    block += "\r\n";
    if (block.size() > (1 << 20)) {
      written += block.size();
      f.write(block);
      block.clear();
    }
  }
  f.write(block);
  f.close();
  if (!Ended) f.resize(f.size() - 2);  // the last CR LF
  return path;
}

// Args: {ended (1) or not (0), judge asked (1) or not (0)}.
void BM_ReadCommaFile(benchmark::State& state) {
  const bool ended = state.range(0) != 0;
  const bool judged = state.range(1) != 0;
  const QString& file = CommaFile(ended);
  for (auto _ : state) {
    nk::TUnendedLastLine unended;
    bool cut = false;
    int unclosed = 0;
    const QStringList lines = nk::ReadImportLines(file, {}, &cut, &unclosed, judged ? &unended : nullptr);
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["told_line"] = unended.line;
    benchmark::DoNotOptimize(lines.size());
  }
  state.counters["MB"] = static_cast<double>(QFile(file).size()) / (1024 * 1024);
}
BENCHMARK(BM_ReadCommaFile)
    ->ArgNames({"ended", "judged"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(false);

// The rule's own work alone: the cell count of every line of the file (read once, untimed), as
// the judge counts each line it is shown (no further than the fewest cells of the lines before). Its time beside the reading's above is the rule's share.
void BM_CountCellsOfEveryLine(benchmark::State& state) {
  const QStringList lines = nk::ReadImportLines(CommaFile(true));
  for (auto _ : state) {
    // As the judge counts: each line no further than the fewest cells seen before it.
    int fewest = std::numeric_limits<int>::max();
    for (const QString& line : lines) fewest = std::min(fewest, nk::CommaItemCount(line, /*blankSeparates=*/false, fewest));
    benchmark::DoNotOptimize(fewest);
    state.counters["fewest"] = fewest;
  }
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_CountCellsOfEveryLine)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) { return nkbench::RunBenchmarks(argc, argv, gFolder); }
