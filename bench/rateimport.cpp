// Currency rate import of a large file: a rate file of 20 or 200 MB in lines of ordinary length
// ("yyyy/mm/dd<TAB>value", dates running over the years the rate window takes, so most dates
// come many times), read into the import window's grid and then taken into the stored rates.
// Counters: the milliseconds to read and to store, the grid's rows, and the peak resident
// memory of the process in MB against the file's size. Run one case per process for the peak.
// The bad-line case mixes one bad line into every thousand (a day no calendar has, a value with
// letters, a value past what a rate holds, control characters, a text cut inside a character), one
// line of 1 MB into every 100,000, and ends inside a character; every question is answered as a
// user who goes on, and the questions and the lines shown are counted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include <cstdio>
#include <map>

#include "bench/BenchMain.h"
#include "bench/LargeFiles.h"
#include "bench/InvestBenchSet.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "invest/RateImport.h"
#include "platform/MessageDlg.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

using nkbench::PeakMb;

QString gFolder;

QString WriteRateFile(qint64 bytes) {
  const TDateTime first = nk::EncodeDate(1980, 1, 1);
  return nkbench::WriteLargeFile(gFolder + QStringLiteral("/rates_%1.txt").arg(bytes >> 20), bytes, {}, [first](qint64 n) {
    return FormatDateText(first + static_cast<double>(n % 43000)).toLatin1() + '\t' + QByteArray::number(100 + n % 57) +
           ".25\r\n";
  });
}

void SetUpDataSet() {
  TempDBPath = gFolder + QStringLiteral("/db/");
  QDir().mkpath(TempDBPath);
  QDir().mkpath(UserPath + QStringLiteral("Temp"));
  nkbench::MakeLists(1);
  SystemStartDate = ParseDate("2019/01/01");
  CurMonthStart = ParseDate("2026/12/01");
  ViewerLimitDate = ParseDate("2030/01/01");
  StartDayOfMonth = 1;
  DataForm = new TDataForm;
  DataForm->SetTableName(TempDBPath);
  for (auto* t : std::initializer_list<nk::TRecordTableBase*>{DataForm->ActualTable, DataForm->BudgetTable,
                                                               DataForm->NotesTable, DataForm->TradeTable,
                                                               DataForm->MRateTable, DataForm->BRateTable,
                                                               DataForm->ViewerTable})
    t->CreateTable();
}

// Reads File into the import window's grid and takes it into the stored rates, timed.
void ReadAndStoreFile(benchmark::State& state, const QString& file) {
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    TRateImportForm dialog(nullptr);
    dialog.RateType = rtMType;
    dialog.S_Key = QStringLiteral("US");
    dialog.show();
    dialog.ReadFile(file, gFolder);
    state.counters["read_ms"] = clock.elapsed();
    state.counters["grid_rows"] = dialog.RateFrame->Grid->RowCount() - 1;
    clock.restart();
    dialog.AccessBtnClick();
    state.counters["store_ms"] = clock.elapsed();
    dialog.hide();
  }
  state.counters["file_MB"] = QFile(file).size() / 1048576.0;
  state.counters["peak_MB"] = PeakMb();
}

void ReadAndStore(benchmark::State& state) { ReadAndStoreFile(state, WriteRateFile(state.range(0) << 20)); }
BENCHMARK(ReadAndStore)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

QByteArray BadRateLine(qint64 n, TDateTime first) {
  const QByteArray date = FormatDateText(first + static_cast<double>(n % 43000)).toLatin1();
  if (n % 100000 == 50000) return date + '\t' + QByteArray(1 << 20, '1') + "\r\n";
  if (n % 1000 != 999) return date + '\t' + QByteArray::number(100 + n % 57) + ".25\r\n";
  switch (n / 1000 % 5) {
    case 0: return date.left(5) + "02/30\t100\r\n";
    case 1: return date + "\t12a4\r\n";
    case 2: return date + "\t99999999999999999999\r\n";
    case 3: return date + "\t1\x01\x1b" "00\r\n";
    default: return date + "\t100\x88\r\n";
  }
}

void ReadAndStoreWithBadLines(benchmark::State& state) {
  const TDateTime first = nk::EncodeDate(1980, 1, 1);
  const QString file = nkbench::WriteLargeFile(gFolder + QStringLiteral("/badrates_%1.txt").arg(state.range(0)),
                                               state.range(0) << 20, {}, [first](qint64 n) { return BadRateLine(n, first); },
                                               QByteArray("2025/01/01\t1\x88"));
  qint64 questions = 0;
  std::map<QString, int> told;  // each message's first line, counted; written to standard error
  nk::SetMessageResponder([&questions, &told](const nk::MessageRecord& box) {
    ++questions;
    ++told[box.text.section(u'\r', 0, 0)];
    return box.buttons & mbYes ? int(mrYes) : int(mrOk);
  });
  ReadAndStoreFile(state, file);
  nk::SetMessageResponder(nullptr);
  for (const auto& [text, n] : told) std::fprintf(stderr, "%d × %s\n", n, text.toUtf8().constData());
  state.counters["questions"] = questions;
}
BENCHMARK(ReadAndStoreWithBadLines)->Arg(2)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = SetUpDataSet;
  return nkbench::RunBenchmarks(argc, argv, gFolder, run);
}
