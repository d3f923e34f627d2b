// Register: opening one account's register of 20,000 and of 45,000 lines over ten years, storing
// an edited amount with its running-total update (in the middle, and at the end of the long
// register scrolled there), and one page of scrolling with its repaint. The progress window is
// windowless, so the read's own work is measured. The long register's cases also report the
// text its grid holds and what the process's resident memory grew by while it was opened.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/ActualLineRules.h"
#include "platform/MessageDlg.h"
#include "platform/DateTime.h"
#include "store/Data.h"
#include "store/TypeDef.h"
#include "bench/BenchMain.h"
#include "bench/BenchJournalSet.h"
#include "bench/MeasureToggle.h"

namespace {

QString gFolder;

using nkbench::MakeCatalogue;

struct OpenRegister {
  std::unique_ptr<TDataForm> form;
  std::unique_ptr<TActualFrame> frame;
};

OpenRegister Open(int lines = 25000) {
  MakeCatalogue();
  CharWidth = 7;
  CharHeight = 13;
  RowHeight = 18;
  RegisterRowHeight = 18;
  FontSize = 9;
  FldLength = 10;
  nk::ActualServices().FrameTypeChange = [](TFrameType ft, TViewType) { FrameType = ft; };
  OpenRegister r;
  r.form = nkbench::MakeJournal(gFolder, lines, 5);  // four lines in five are the bank account's
  r.frame = std::make_unique<TActualFrame>();
  r.frame->resize(900, 700);
  r.frame->show();
  return r;
}

// Made when first asked: as a namespace-scope constant its dates were computed during static
// initialisation, before the date routines' own tables, and came out in 1945, so the register
// read no line at all.
const TObjRec& Bank() {
  static const TObjRec bank{".21A000001", nk::EncodeDate(2015, 1, 1), nk::EncodeDate(2025, 1, 1), "1A000001"};
  return bank;
}

// The opening and its first paint (the grid is not painted while it is being filled).
void BM_FrameShow20000(benchmark::State& state) {
  OpenRegister r = Open();
  NK_MEASURE_BEGIN();
  for (auto _ : state) {
    r.frame->FrameShow(Bank(), QString(), QString());
    r.frame->Grid->viewport()->repaint();
  }
  NK_MEASURE_END();
  state.counters["rows"] = r.frame->Grid->RowCount();
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_FrameShow20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Lines of the bank account in a journal of Lines lines (four in five are its).
constexpr int kLongRegisterLines = 45000;
constexpr int kLongJournalLines = kLongRegisterLines * 5 / 4;

// Resident memory of the process in KiB (Field "VmRSS", or "RssAnon" for the part not backed by
// files), 0 when unknown.
long ResidentKiB(const QByteArray& Field = "VmRSS") {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(Field + ':')) return line.mid(Field.size() + 1).trimmed().split(' ').value(0).toLong();
  return 0;
}

// The bytes of text the grid's cells hold (UTF-16), with one separator per cell.
double GridTextBytes(TFileGrid& grid) {
  double bytes = 0;
  grid.ScanRows(0, grid.RowCount(), [&](int, const TFileGridRecord& rec) {
    for (int c = 0; c < 7; ++c) bytes += 2.0 * double(rec.Cell(c).size() + 1);
    return true;
  });
  return bytes;
}

// The opening of a register of 45,000 lines and its first paint; beside it, the first opening's
// time (the grid's memory and file still new), the grid's text, its cell file and the growth of
// resident memory over the first opening (in all, and the part not backed by files). The window
// is on the screen and painted before, as a register window is when the user opens an account in
// it: its drawing buffer and the fonts it maps are the window's.
void BM_FrameShow45000(benchmark::State& state) {
  OpenRegister r = Open(kLongJournalLines);
  QCoreApplication::processEvents();
  r.frame->repaint();
  const long before = ResidentKiB(), anonBefore = ResidentKiB("RssAnon");
  QElapsedTimer first;
  first.start();
  r.frame->FrameShow(Bank(), QString(), QString());
  r.frame->Grid->viewport()->repaint();
  const double firstMs = double(first.nsecsElapsed()) / 1e6;
  const long after = ResidentKiB(), anonAfter = ResidentKiB("RssAnon");
  NK_MEASURE_BEGIN();
  for (auto _ : state) {
    r.frame->FrameShow(Bank(), QString(), QString());
    r.frame->Grid->viewport()->repaint();
  }
  NK_MEASURE_END();
  state.counters["rows"] = r.frame->Grid->RowCount();
  state.counters["textKiB"] = GridTextBytes(*r.frame->Grid) / 1024;
  state.counters["fileKiB"] = double(QFile(r.frame->Grid->FileName()).size()) / 1024;
  state.counters["rssGrowthKiB"] = double(after - before);
  state.counters["anonGrowthKiB"] = double(anonAfter - anonBefore);
  state.counters["firstMs"] = firstMs;  // the first opening: the grid's memory and file are new
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_FrameShow45000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The long register scrolled to its end and one of its last lines' amount changed, its total
// updated and the line stored by moving to the next.
void BM_StoreEditedAmountAtEnd45000(benchmark::State& state) {
  OpenRegister r = Open(kLongJournalLines);
  TActualFrame& f = *r.frame;
  f.FrameShow(Bank(), QString(), QString());
  const int lastLine = (f.Grid->RowCount() - 1) / 2 - 1;  // the empty line for a new entry is last
  f.Bar->setValue(f.Bar->maximum());
  f.Grid->viewport()->repaint();
  // NK_SCREENSHOT: a picture of the register scrolled to its end, to look at.
  if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) f.grab().save(qEnvironmentVariable("NK_SCREENSHOT"));
  int i = 0;
  NK_MEASURE_BEGIN();
  for (auto _ : state) {
    const int row = 2 * (lastLine - 1 - (i % 20)) - 1;
    f.SelectLine(row, false);
    f.Grid->SetCells(4, row, nk::CurrencyPairText(Currency::FromInt(-100 - (i++ % 97)), Currency()));
    f.ActLineModified = true;
    f.GridCarryCalc(row);
    f.SelectLine(row + 2, false);
  }
  NK_MEASURE_END();
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_StoreEditedAmountAtEnd45000)->Unit(benchmark::kMillisecond)->Iterations(50);

// A middle line's amount changed, its total updated, and the line stored by moving to the next.
void BM_StoreEditedAmount(benchmark::State& state) {
  OpenRegister r = Open();
  TActualFrame& f = *r.frame;
  f.FrameShow(Bank(), QString(), QString());
  int i = 0;
  for (auto _ : state) {
    const int row = 2 * (10000 + (i % 50)) + 1;
    f.SelectLine(row, false);
    f.Grid->SetCells(4, row, nk::CurrencyPairText(Currency::FromInt(-100 - (i++ % 97)), Currency()));
    f.ActLineModified = true;
    f.GridCarryCalc(row);
    f.SelectLine(row + 2, false);
  }
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_StoreEditedAmount)->Unit(benchmark::kMillisecond)->Iterations(100);

// One page down (or back up) through the scroll bar, painted at once.
void BM_PageScrollRepaint(benchmark::State& state) {
  OpenRegister r = Open();
  TActualFrame& f = *r.frame;
  f.FrameShow(Bank(), QString(), QString());
  f.Bar->setValue(5000);
  bool down = true;
  for (auto _ : state) {
    f.Bar->setValue(f.Bar->value() + (down ? 1 : -1) * f.Bar->pageStep());
    down = !down;
    f.Grid->viewport()->repaint();
  }
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_PageScrollRepaint)->Unit(benchmark::kMillisecond)->Iterations(100);

// The first line of a 20,000-line register cut: its deletion stored, the lines below moved up
// and the running totals recomputed.
void BM_CutFirstLine20000(benchmark::State& state) {
  OpenRegister r = Open();
  TActualFrame& f = *r.frame;
  f.FrameShow(Bank(), QString(), QString());
  for (auto _ : state) {
    int row = 1;
    while (IsSysLine(f.Grid->Cells(0, row), 0)) row += 2;
    f.SelectLine(row, false);
    f.GridLineCut(row);
  }
  state.counters["rows"] = f.Grid->RowCount();
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_CutFirstLine20000)->Unit(benchmark::kMillisecond)->Iterations(20);

// One trade deleted through its "取引内訳" dialog (answered with delete) in a register of
// 100,000 lines with 10,000 trades: the trade's lines leave the journal and the grid.
void BM_DeleteTrade100000(benchmark::State& state) {
  MakeCatalogue();
  OpenRegister r;
  r.form = nkbench::MakeJournal(gFolder, 100000, 1000000, 10);  // every line the bank's
  r.frame = std::make_unique<TActualFrame>();
  r.frame->resize(900, 700);
  r.frame->show();
  nk::ActualServices().ExecuteTrading = [](const QString&, TTradeData&) { return int(mrNo); };
  TActualFrame& f = *r.frame;
  f.FrameShow(Bank(), QString(), QString());
  int row = f.Grid->RowCount() / 2 | 1;
  for (auto _ : state) {
    while (!IsTradeAct(f.Grid->Cells(0, row + 1).section(u';', 0, 0), false)) row += 2;
    f.SelectLine(row, false);
    f.OpenTradeOfLine();
  }
  state.counters["rows"] = f.Grid->RowCount();
  nk::ActualServices().ExecuteTrading = nullptr;
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_DeleteTrade100000)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

// The Edit menu's states over a register of 28,000 lines, none marked: the "some line has ..."
// flags need every line.
void BM_EditMenuStates28000(benchmark::State& state) {
  OpenRegister r = Open(35000);
  r.frame->FrameShow(Bank(), QString(), QString());
  const int middle = GetLineTopRow(r.frame->Grid->RowCount() / 2);
  NK_MEASURE_BEGIN();
  for (auto _ : state) {
    const nk::RegisterLineEnabling e = nk::RegisterLineItemsFor(*r.frame->Grid, middle, false, false);
    benchmark::DoNotOptimize(e);
  }
  NK_MEASURE_END();
  state.counters["rows"] = r.frame->Grid->RowCount();
  r.frame.reset();
  DataForm = nullptr;
}
BENCHMARK(BM_EditMenuStates28000)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) { return nkbench::RunBenchmarks(argc, argv, gFolder); }
