// The report library reading one request as the report menu writes it for a household-sized
// catalogue (300 accounts and 300 categories in 30 folders each, half the rows chosen): the
// data set's settings and master lists, the request and its raw key-list scan, the start-date
// pruning and the layout. One iteration is what a report costs before its data step.
#include <benchmark/benchmark.h>

#include <QDir>

#include "BenchMain.h"
#include "ReportCatalogue.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "print/Printer.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportRequestRead.h"
#include "reports/frame/TypeDef.h"
#include "shell/PrnMenuRules.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"

namespace {

void WriteRequest() {
  QDir().mkpath(TempDBPath);
  CreateUnicodeFile(nk::WorkSettingsFile());
  // Every third account opens after the period and is pruned.
  const auto accounts = nkbench::MakeCatalogue(*AccountList, u'1', QStringLiteral("12"), true);
  const auto categories = nkbench::MakeCatalogue(*CategoryList, u'7', QString(), true);
  nk::PrnChoices acc;
  acc.name = QStringLiteral("アカウント(口座)の明細　報告書");
  acc.accRows = accounts.rows;
  acc.accStates = accounts.states;
  nk::PrnChoices cat;
  cat.name = QStringLiteral("カテゴリー(分類)の合計　報告書");
  cat.catRows = categories.rows;
  cat.catStates = categories.states;
  nk::ReportRequest r;
  r.reportName = acc.name;
  r.keys = {{nk::kReportDate1Key, QStringLiteral("2026/01/01")},
            {nk::kReportDate2Key, QStringLiteral("2026/12/31")}};
  r.keyList = nk::PrnKeyList(acc) + nk::PrnKeyList(cat);
  if (!nk::FlushReportLists() || !nk::WriteReportFile(nk::ReportRequestPath(), r)) std::abort();
}

void BM_ReadReportRequest(benchmark::State& state) {
  nk::repo::ReportWork work;
  for (auto _ : state) {
    {
      const nk::MemIniFile settings(nk::WorkSettingsFile());
      nk::repo::ReadReportSettings(settings);
      nk::repo::ReadMasterLists(settings);
    }
    nk::repo::ReportCall request;
    nk::repo::ReadReportRequest(request, work);
    nk::repo::PruneKeyList(request, work.KeyList);
    ReportLayout.LayoutID = QStringLiteral("REPORT02");
    SetLayoutDefaults();
    PrinterEx->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
    LoadLayout(true);
  }
  state.counters["keys"] = static_cast<double>(work.KeyList.size());
}
BENCHMARK(BM_ReadReportRequest)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  QString folder;
  nkbench::BenchRun run;
  run.setUp = [] {
    nk::repo::StartReportLibrary();
    delete PrinterEx;
    PrinterEx = new TPrinterEx(TPrinterEx::Device::Pdf);
    WriteRequest();
  };
  return nkbench::RunBenchmarks(argc, argv, folder, run);
}
