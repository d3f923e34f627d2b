// Text-file import, the file page: a file whose one line is 20 MB (a very long text in one of
// its seven cells) and a file of 200 MB in lines of ordinary length, each loaded and its file
// page painted as the window shows it. Counters: the milliseconds to load and to paint, and the
// peak resident memory of the process in MB against the file's size.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>

#include <sys/resource.h>

#include "bench/BenchMain.h"
#include "bench/LargeFiles.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "exchange/ActImport.h"
#include "store/TypeDef.h"

namespace {

using nkbench::PeakMb;

QString gFolder;

QString WriteFile(const QString& name, qint64 bytes, bool oneLine) {
  const QString path = gFolder + "/" + name;
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  if (oneLine) {
    f.write("2024/05/01\t");
    const QByteArray chunk(1 << 20, 'x');
    for (qint64 left = bytes; left > 0; left -= chunk.size()) f.write(chunk.left(int(std::min<qint64>(left, chunk.size()))));
    f.write("\t\x95\x81\x92\xca\x97\x61\x8b\xe0\t\t100\t\t\r\n");  // CP932 "普通預金"
  } else {
    const QByteArray line = "2024/05/01\tshop name of a line\taccount\t\t1,200\tmemo of the line\tgroup\r\n";
    for (qint64 written = 0; written < bytes; written += line.size()) f.write(line);
  }
  return path;
}

void LoadAndPaint(benchmark::State& state, const QString& file) {
  const double fileMb = QFile(file).size() / 1048576.0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    TActImportForm dialog(nullptr, amActual);
    dialog.show();
    dialog.LoadFile(file);
    const double loaded = clock.elapsed();
    clock.restart();
    const QPixmap page = dialog.grab();
    benchmark::DoNotOptimize(page.cacheKey());
    state.counters["load_ms"] = loaded;
    state.counters["paint_ms"] = clock.elapsed();
    dialog.hide();
  }
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = PeakMb();
}

void BM_OneLineOf20MB(benchmark::State& state) { LoadAndPaint(state, WriteFile("oneline.txt", 20 << 20, true)); }
BENCHMARK(BM_OneLineOf20MB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

void BM_FileOf200MB(benchmark::State& state) { LoadAndPaint(state, WriteFile("large.txt", qint64(200) << 20, false)); }
BENCHMARK(BM_FileOf200MB)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) { return nkbench::RunBenchmarks(argc, argv, gFolder); }
