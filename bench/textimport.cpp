// Text-file import: a file of 10,000 lines whose texts are looked up in conversion tables of
// 2,000 entries each, converted into import rows, stored through a register grid into a journal
// of 100,000 lines, and the tables updated and written once. The progress window is windowless
// and no message box is shown (every row has its category and account).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "data/Journal.h"
#include "data/LineRecords.h"
#include "bench/BenchMain.h"
#include "bench/BenchJournalSet.h"
#include "bench/MeasureToggle.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "exchange/ActImport.h"
#include "exchange/ConvertName.h"
#include "exchange/ExchangeCalls.h"
#include "platform/Cp932.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

QString gFolder;

// Tables of 2,000 entries each: outside shop names to the two categories, outside account names
// to the two accounts.
void WriteTables() {
  QStringList cat, acc;
  for (int i = 0; i < 2000; ++i) {
    cat << QString("店名%1\t%2").arg(i, 4, 10, QChar('0')).arg(i % 5 == 0 ? "6A000001" : "7A000001");
    acc << QString("口座名%1\t%2").arg(i, 4, 10, QChar('0')).arg(i % 2 == 0 ? "1A000001" : "1A000002");
  }
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, cat, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, acc, 0);
}

// 10,000 lines: most texts from the tables, every tenth a shop the tables do not know yet but
// whose text is a category's own name.
QString WriteFile() {
  QByteArray bytes;
  for (int i = 0; i < 10000; ++i) {
    const int shop = (i * 7) % 2000;
    const bool income = shop % 5 == 0;
    const QString cat = i % 10 == 9 ? QString("食費") : QString("店名%1").arg(shop, 4, 10, QChar('0'));
    const QString line = QString("2024/%1/%2\t%3\t口座名%4\t%5\t%6\tメモ%7\t")
                             .arg(i % 12 + 1, 2, 10, QChar('0'))
                             .arg(i % 28 + 1, 2, 10, QChar('0'))
                             .arg(cat)
                             .arg((i * 3) % 2000, 4, 10, QChar('0'))
                             .arg(income && i % 10 != 9 ? "1,000" : "")
                             .arg(income && i % 10 != 9 ? "" : QString::number(i % 900 + 1))
                             .arg(i % 50);
    bytes += nk::ToAnsi(line) + "\r\n";
  }
  const QString path = gFolder + "/lines.txt";
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

void BM_TextImport10000(benchmark::State& state) {
  nkbench::MakeCatalogue();
  auto form = nkbench::MakeJournal(gFolder, 100000, 5);
  WriteTables();
  const QString file = WriteFile();
  NK_MEASURE_BEGIN();
  for (auto _ : state) {
    state.PauseTiming();
    TFileGrid reg;
    reg.SetColCount(7);
    reg.SetRowCount(1);
    nk::ExchangeServices().RegisterGrid = [&reg] { return &reg; };
    state.ResumeTiming();

    QElapsedTimer clock;
    clock.start();
    TActImportForm dialog(nullptr, amActual);
    dialog.LoadFile(file);
    dialog.NextBtnClick();
    const double converted = clock.elapsed();
    dialog.AccessBtnClick();
    state.counters["convert_ms"] = converted;

    state.PauseTiming();
    state.counters["lines"] = (reg.RowCount() - 1) / 2;
    state.ResumeTiming();
  }
  NK_MEASURE_END();
  nk::ResetExchangeCalls();
  DataForm = nullptr;
}
BENCHMARK(BM_TextImport10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) { return nkbench::RunBenchmarks(argc, argv, gFolder); }
