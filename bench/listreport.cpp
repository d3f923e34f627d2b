// The register list report over 100,000 register lines written as the register writes them
// (its line writer, report rows and rows file): opening the window (the rows file read, the
// window made, shown, paged and its first page painted) and then showing the last page; showing
// one page (its entries parsed, the grid painted) at the start and at the end of the list;
// printing one page (recorded as the preview records it); and every page of lists of growing
// length shown in turn, whose time grows linearly with the lines.
//
//   bench_listreport [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include <memory>

#include "BenchMain.h"
#include "MeasureToggle.h"
#include "controls/CompoEsControls.h"
#include "controls/FileGrid.h"
#include "data/RegisterRows.h"
#include "data/ReportRequest.h"
#include "entry/ActualReport.h"
#include "platform/DrawGrid.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report41.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/DataLifecycle.h"
#include "tests/data/CatalogueFixture.h"

namespace {

constexpr int kLines = 100000;
QString gFolder;
QStringList gRows;  // the rows file's lines as tab text, for the lists of growing length

// The register's lines: a month of food, transfers and salary over and over, memos, marks.
void WriteRegisterRows(int count) {
  TFileGrid grid;
  grid.SetColCount(8);
  grid.SetRowCount(1);
  static const char* const kCats[] = {"7A000001", "7A000002", "6A000001", "1A000002"};
  static const char16_t* const kMemos[] = {u"スーパーまるやま", u"駅前の定食屋", u"給与", u"ドル預金へ"};
  long long balance = 0;
  for (int i = 0; i < count; ++i) {
    const int k = i % 4;
    const long long amount = k == 2 ? 250000 : -(380 + (i * 7919) % 9000);
    balance += amount;
    const QString date = QStringLiteral("20%1/%2/%3")
                             .arg(10 + i / 8000, 2, 10, QLatin1Char('0'))
                             .arg(1 + (i / 700) % 12, 2, 10, QLatin1Char('0'))
                             .arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    ActGridSetLine(&grid, 1 + 2 * i, QStringLiteral("%1").arg(i + 1, 12, 10, QLatin1Char('0')), date,
                   QString::fromLatin1(kCats[k]), QStringLiteral("1A000001"),
                   QStringLiteral("%1;%1").arg(amount), QString(), QStringLiteral("1;%1").arg(balance),
                   QStringLiteral("0%1").arg(i % 6) + QStringLiteral("00000"), QString(),
                   QStringLiteral("%1;%2").arg(k + 1).arg(QString::fromUtf16(kMemos[k])), QString(), QString(),
                   QString(), QString::number(i + 1));
  }
  nk::ReportRequest r;
  r.reportName = QStringLiteral("アクチュアルデータ　報告書");
  r.keys = {{nk::kActObjRecCodeKey, QStringLiteral(".31A000001")},
            {nk::kActualTypeTitleKey, QStringLiteral("銀行:普通預金")}};
  r.rows = nk::RegisterReportRows(grid);
  r.ansiRows = true;
  r.flushLists = false;
  nk::WriteReportFile(nk::ReportRequestPath(), r);
  nk::WriteRepoDataFile(nk::RepoDataPath(), r);
}

void SetUp() {
  nktest::FillCatalogue();
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
  QDir().mkpath(TempDBPath);
  CreateUnicodeFile(nk::WorkSettingsFile());
  int h = 0;
  GetDigitSize(9, ReportCharWidth, h);
  ReportLayout.LayoutID = QStringLiteral("REPORT41");
  ReportLayout.RequestTitle = QStringLiteral("アクチュアルデータ　報告書");
  ::SetLayoutDefaults();
  ::LoadLayout(true);
  WriteRegisterRows(kLines);
  gRows = *nk::repo::ReadListReportRows();
}

// A shown, activated window over Rows with its first page painted.
std::unique_ptr<nk::repo::TReport41Form> Open(const QStringList& Rows) {
  nk::repo::ReportCall call;
  call.SetTitle(ReportLayout.RequestTitle);
  auto form = std::make_unique<nk::repo::TReport41Form>(call, Rows);
  form->show();
  while (!form->DispEnabled) QApplication::processEvents();
  form->DetailGrid->viewport()->repaint();
  return form;
}

void BM_OpenAndShowLastPage(benchmark::State& state) {
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    auto form = Open(*nk::repo::ReadListReportRows());
    form->LastPage();
    form->DetailGrid->viewport()->repaint();
    NK_MEASURE_END();
    state.PauseTiming();
    state.counters["pages"] = form->PageCount;
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["lines"] = kLines;
}
BENCHMARK(BM_OpenAndShowLastPage)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

// Arg 0: the first page; 1: the last.
void BM_ShowPage(benchmark::State& state) {
  auto form = Open(gRows);
  const int page = state.range(0) == 0 ? 0 : form->PageCount - 1;
  for (auto _ : state) {
    form->PageIndex = page;
    form->ReportDisp();
    form->DetailGrid->viewport()->repaint();
  }
  state.counters["page"] = page + 1;
}
BENCHMARK(BM_ShowPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PrintPage(benchmark::State& state) {
  auto form = Open(gRows);
  nk::repo::TPreviewForm preview(form->Request, form.get());
  nk::repo::TPrnForm layout(*form);
  layout.Prepare(preview);
  const int page = state.range(0) == 0 ? 1 : form->PageCount;
  for (auto _ : state) benchmark::DoNotOptimize(layout.RecordPage(preview, page));
  state.counters["page"] = page;
}
BENCHMARK(BM_PrintPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Every page of a list of N lines shown in turn.
void BM_AllPages(benchmark::State& state) {
  const int n = int(state.range(0));
  auto form = Open(gRows.mid(0, n));
  for (auto _ : state) {
    for (int p = 0; p < form->PageCount; ++p) {
      form->PageIndex = p;
      form->ReportDisp();
      form->DetailGrid->viewport()->repaint();
    }
  }
  state.SetComplexityN(n);
  state.counters["pages"] = form->PageCount;
}
BENCHMARK(BM_AllPages)->RangeMultiplier(2)->Range(2500, 20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  return nkbench::RunBenchmarks(argc, argv, gFolder, {true, SetUp, [] { gRows.clear(); }});
}
