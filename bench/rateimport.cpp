// Currency rate import of a large file: a rate file of 20 or 200 MB in lines of ordinary length
// ("yyyy/mm/dd<TAB>value", dates running over the years the rate window takes, so most dates
// come many times), read into the import window's grid and then taken into the stored rates.
// Counters: the milliseconds to read and to store, the grid's rows, and the peak resident
// memory of the process in MB against the file's size. Run one case per process for the peak.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <sys/resource.h>

#include "bench/BenchMain.h"
#include "bench/LargeFiles.h"
#include "bench/InvestBenchSet.h"
#include "controls/EditGrid.h"
#include "controls/FileGrid.h"
#include "invest/RateImport.h"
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

void ReadAndStore(benchmark::State& state) {
  const QString file = WriteRateFile(state.range(0) << 20);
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
BENCHMARK(ReadAndStore)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = SetUpDataSet;
  return nkbench::RunBenchmarks(argc, argv, gFolder, run);
}
