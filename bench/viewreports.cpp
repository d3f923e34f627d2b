// The money-viewer report's settings dialog over 300 accounts and 300 categories: opening it
// (the lines taken from both lists, the checks restored from the key string, the check list laid
// out and painted) and checking the top line of the accounts (a check spread over every line).
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

#include "BenchMain.h"
#include "BigTreeLists.h"
#include "MeasureToggle.h"
#include "controls/ShutGrid.h"
#include "reports/views/BaseViewSet.h"
#include "store/TypeDef.h"

namespace {

// A key string as a report holds it: every third account and category.
QString SomeCodes() {
  QStringList codes;
  for (int i = 0; i < AccountList->Count(); i += 3) codes << AccountList->Key(i);
  for (int i = 0; i < CategoryList->Count(); i += 3) codes << CategoryList->Key(i);
  return codes.join(u';');
}

std::unique_ptr<nk::repo::TBaseViewSetForm> Open(const QStringList& periods, const QString& keys) {
  auto form = std::make_unique<nk::repo::TBaseViewSetForm>();
  form->SetPeriods(periods, 0, 11);
  form->ViewKeyStr = keys;
  nk::repo::FillBaseViewKeyList(form->ViewKeyList);
  form->show();
  (void)form->grab();  // a full paint (an offscreen window is never exposed)
  return form;
}

QStringList Periods() {
  QStringList p;
  for (int m = 1; m <= 12; ++m) p << QStringLiteral("2025年%1月").arg(m, 2, 10, QChar(u' '));
  return p;
}

void BM_OpenDialog(benchmark::State& state) {
  nkbench::MakeBigTreeLists();
  const QString keys = SomeCodes();
  const QStringList periods = Periods();
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    auto form = Open(periods, keys);
    NK_MEASURE_END();
    state.PauseTiming();
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["lines"] = AccountList->Count() + CategoryList->Count();
}
BENCHMARK(BM_OpenDialog)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

void BM_CheckTopLine(benchmark::State& state) {
  nkbench::MakeBigTreeLists();
  auto form = Open(Periods(), QString());
  TShutGridFrame* frame = form->ViewKeyFrame;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    frame->CheckMarkChange(0);  // the accounts' top line: on, then off again on the next round
    (void)frame->Grid->viewport()->grab();
    NK_MEASURE_END();
  }
  state.counters["lines"] = static_cast<double>(frame->SelectList.size());
}
BENCHMARK(BM_CheckTopLine)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  QString folder;
  return nkbench::RunBenchmarks(argc, argv, folder);
}
