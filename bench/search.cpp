// Line search: 100,000 journal lines over ten years, of which 1,000 are salary. One search with
// every account checked (300 codes in the account condition, as a data set with many accounts
// sends them) and the salary category, and the same search without the account condition: the
// account condition should cost little beside the walk over the journal. The progress window is
// windowless, so the search's own work is measured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

#include "data/Journal.h"
#include "controls/FileGrid.h"
#include "controls/ProgBar.h"
#include "platform/DateTime.h"
#include "store/Data.h"
#include "store/TypeDef.h"
#include "bench/BenchMain.h"
#include "bench/BenchJournalSet.h"

namespace {

QString gFolder;
std::unique_ptr<TDataForm> gForm;

TSearchInfo Conditions(bool withAccounts) {
  TSearchInfo s;
  s.Date1 = nk::EncodeDate(1980, 1, 1);
  s.Date2 = nk::EncodeDate(2100, 1, 1);
  s.Value1 = Currency::FromInt(-99999999999999);
  s.Value2 = Currency::FromInt(99999999999999);
  s.ActCheck = -1;
  s.CatStr = QStringLiteral("6A000001");
  if (withAccounts) {
    QStringList codes{QStringLiteral("1A000001"), QStringLiteral("1A000002")};
    for (int i = 3; i <= 300; ++i) codes << QStringLiteral("1A%1").arg(i, 6, 10, QLatin1Char('0'));
    s.AccStr = codes.join(u';');
  }
  return s;
}

void Search(benchmark::State& state, bool withAccounts) {
  if (!gForm) {
    nkbench::MakeCatalogue();
    gForm = nkbench::MakeJournal(gFolder, 100000, 5, 0, 100);
  }
  const TSearchInfo s = Conditions(withAccounts);
  int found = 0;
  for (auto _ : state) {
    TFileGrid grid;
    grid.SetColCount(7);
    found = gForm->ActualSearchRead(&grid, s);
  }
  state.counters["found"] = found;
}

void BM_SearchAllAccountsOneCategory(benchmark::State& state) { Search(state, true); }
void BM_SearchOneCategory(benchmark::State& state) { Search(state, false); }
BENCHMARK(BM_SearchAllAccountsOneCategory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchOneCategory)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return nkbench::RunBenchmarks(argc, argv, gFolder, {.tearDown = [] { gForm.reset(); }});
}
