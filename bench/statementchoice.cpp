// A choice in the statement import window against a large journal: a statement of 5,000 rows
// opened over a journal of 50,000 lines (about 14 a day), then a category chosen for one row, after
// which the window looks up every row's stored line again. Counters: load_ms (the file read into
// the grid, its stored lines found), choice_ms (one category chosen: the cell changed and every
// row's stored line looked up again with the window's own reading of its rows), the rows holding a
// stored line, and the rows whose line changed. Arg 0 is the journal's lines, arg 1 the statement's
// rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cmath>
#include <vector>

#include "bench/BenchJournalSet.h"
#include "bench/BenchMain.h"
#include "bench/LargeFiles.h"
#include "data/SameLine.h"
#include "store/Funcs.h"
#include "controls/FileGrid.h"
#include "exchange/ConvertName.h"
#include "exchange/DownLoad.h"
#include "platform/DateTime.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

using nkbench::PeakMb;

QString gFolder;

// An OFX statement of Rows withdrawals of the bank account over 2024, each day's amounts those of
// the journal's food lines of that day (so that about half the rows equal a stored line), the
// shop names mapped to food by the conversion table.
QString WriteStatement(int Rows, int Lines) {
  const QString path = gFolder + QStringLiteral("/choice_%1_%2.OFX").arg(Rows).arg(Lines);
  const TDateTime start = nk::EncodeDate(2015, 1, 1);
  const double days = nk::EncodeDate(2025, 1, 1) - start;
  const TDateTime from = nk::EncodeDate(2024, 1, 1);
  QByteArray text =
      "OFXHEADER:100\r\nDATA:OFXSGML\r\nENCODING:UTF-8\r\n\r\n<OFX>\r\n<BANKACCTFROM>\r\n<BANKID>0001\r\n"
      "<ACCTID>555\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n";
  for (int n = 0; n < Rows; ++n) {
    const TDateTime day = from + std::floor(366.0 * n / Rows);
    // The journal's line i lies on start + floor(days * i / Lines), its food amount -(i % 900) - 1:
    // every other row is the amount of the day's first line, the others an amount of no line.
    const qint64 i = static_cast<qint64>(std::ceil((day - start) * Lines / days));
    const qint64 amount = n % 2 == 0 ? i % 900 + 1 : 1000 + n % 7;
    text += "<STMTTRN>\r\n<DTPOSTED>" + nk::DateToText(day).remove(u'/').toUtf8() + "\r\n<TRNAMT>-" +
            QByteArray::number(amount) + "\r\n<NAME>" + QString("店名%1").arg(n % 20).toUtf8() + "\r\n</STMTTRN>\r\n";
  }
  text += "</BANKTRANLIST>\r\n</OFX>\r\n";
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(text);
  return path;
}

void Choice(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  const int rows = static_cast<int>(state.range(1));
  nkbench::MakeCatalogue();
  auto form = nkbench::MakeJournal(gFolder, lines, 5);
  QDir().mkpath(UserPath + QStringLiteral("Temp"));
  QStringList names;
  for (int n = 0; n < 20; ++n) names << QStringLiteral("店名%1\t7A000001").arg(n);
  WriteIniList(nk::WorkSettingsFile(), kConvertAccSection, QStringList{"みずほ銀行(555)\t1A000001"}, 0);
  WriteIniList(nk::WorkSettingsFile(), kConvertCatSection, names, 0);
  const QString file = WriteStatement(rows, lines);
  for (auto _ : state) {
    ActualListType = 4;
    TDownLoadForm dialog(nullptr);
    dialog.show();
    QElapsedTimer clock;
    clock.start();
    dialog.LoadFile(file);
    state.counters["load_ms"] = clock.elapsed();
    TFileGrid* g = dialog.Grid();
    QStringList before;
    int held = 0;
    for (int r = 1; r < g->RowCount(); ++r) {
      before << g->Cells(2, r);
      if (!g->Cells(2, r).isEmpty()) ++held;
    }
    // The first row past the middle that holds a stored line given another category, and every
    // row's stored line looked up again as the window does after a choice (its rows read as it
    // reads them: all have a category here).
    int row = g->RowCount() / 2;
    while (row + 1 < g->RowCount() && g->Cells(2, row).isEmpty()) ++row;
    clock.restart();
    g->SetCells(6, row, QStringLiteral("7A800000"));
    const std::vector<QString> found = nk::MatchStoredLines(*DataForm, 1, g->RowCount() - 1, [&](int r) {
      const Currency deposit = Currency::FromDouble(ParseFloat(g->Cells(4, r)));
      const Currency value = deposit.IsZero() ? -Currency::FromDouble(ParseFloat(g->Cells(5, r))) : deposit;
      return nk::SameLineRow{g->Cells(0, r), g->Cells(7, r), g->Cells(6, r), value, g->Cells(8, r)};
    });
    for (int r = 1; r < g->RowCount(); ++r)
      if (found[static_cast<size_t>(r)] != g->Cells(2, r)) g->SetCells(2, r, found[static_cast<size_t>(r)]);
    state.counters["choice_ms"] = clock.elapsed();
    int changed = 0;
    for (int r = 1; r < g->RowCount(); ++r) changed += g->Cells(2, r) != before.value(r - 1);
    state.counters["grid_rows"] = g->RowCount() - 1;
    state.counters["rows_stored"] = held;
    state.counters["rows_changed"] = changed;
    dialog.hide();
  }
  state.counters["peak_MB"] = PeakMb();
}
BENCHMARK(Choice)->Args({50000, 5000})->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = [] { ResourcePath = QStringLiteral(NK_BENCH_RESOURCE_DIR); };
  return nkbench::RunBenchmarks(argc, argv, gFolder, run);
}
