// The budget-viewer report over a large category tree (about 2,100 rows, every group open):
// reading the hand-over (the request's tree and the rows file), cutting the pages and showing the
// last one (FormShow, then the last page drawn), drawing any page, and writing the whole sheet as
// CSV. Two shapes: the year view (12 months) and the all-years view (40 years), both in mode 5
// (budget, actual, ratio) with the total group.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

#include "BenchMain.h"
#include "MeasureToggle.h"
#include "controls/CompoEsControls.h"
#include "data/ReportRequest.h"
#include "platform/IniFile.h"
#include "platform/DrawGrid.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report31.h"
#include "store/Common.h"
#include "store/CommonIni.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/reports/views/BigTrees.h"

namespace {

using namespace nk;
using namespace nk::repo;

// Writes the request and rows file of ColSize periods of DispUnit for the big tree.
void WriteHandOver(int dispUnit, int colSize) {
  QDir().mkpath(UserPath + QStringLiteral("Temp/TempDB"));
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
  QFile::remove(nk::WorkSettingsFile());
  CreateUnicodeFile(nk::WorkSettingsFile());
  QStringList rows = nktest::BigCategoryRows(100, 20);
  for (QString& r : rows)
    if (r.startsWith(u'+')) r[0] = u'-';
  QFile::remove(nk::ReportRequestPath());
  CreateUnicodeFile(nk::ReportRequestPath());
  IniWriteInteger(nk::ReportRequestPath(), nk::kReportSection, nk::kDispUnitKey, dispUnit);
  IniWriteInteger(nk::ReportRequestPath(), nk::kReportSection, nk::kColSizeKey, colSize);
  WriteIniList(nk::ReportRequestPath(), "BUDGET", rows, 0);
  QString text;
  QStringList dates;
  for (int k = 0; k <= colSize; ++k)
    dates << FormatDateText(dispUnit == 3 ? nk::EncodeDate(2024 + (3 + k) / 12, (3 + k) % 12 + 1, 1)
                                          : nk::EncodeDate(1990 + k, 4, 1));
  text += dates.join(u',') + QStringLiteral("\r\n");
  for (int p = 0; p < rows.size(); ++p) {
    QStringList actual, budget;
    for (int c = 0; c < colSize + 3; ++c) actual << QString::number(-(p * 37 + c * 1234) % 987654);
    for (int c = 0; c < colSize + 2; ++c) budget << QString::number(-(p * 53 + c * 999) % 876543);
    text += actual.join(u',') + QStringLiteral("\r\n") + budget.join(u',') + QStringLiteral("\r\n");
  }
  QFile f(nk::RepoDataPath());
  f.open(QIODevice::WriteOnly | QIODevice::Truncate);
  f.write("\xFF\xFE", 2);
  f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

TBudReportData Read() {
  TBudReportData data;
  QString error;
  if (!ReadBudReportData(nk::MemIniFile(nk::ReportRequestPath()), nk::WorkSettingsFile(), nk::RepoDataPath(), data, error)) std::abort();
  return data;
}

int ColSizeOf(int dispUnit) { return dispUnit == 3 ? 12 : 40; }

void BM_ReadHandOver(benchmark::State& state) {
  const int unit = int(state.range(0));
  WriteHandOver(unit, ColSizeOf(unit));
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    TBudReportData data = Read();
    NK_MEASURE_END();
    benchmark::DoNotOptimize(data.CatValue.data());
  }
  state.counters["rows"] = Read().Rows();
}
BENCHMARK(BM_ReadHandOver)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(10);

std::unique_ptr<TReport31Form> OpenForm() {
  ReportLayout.LayoutID = QStringLiteral("REPORT31");
  ReportLayout.RequestTitle = QStringLiteral("予算ビュアー　報告書");
  SetLayoutDefaults();
  LoadLayout(false);
  nk::repo::ReportCall call;
  call.SetTitle(ReportLayout.RequestTitle);
  auto form = std::make_unique<TReport31Form>(call, Read());
  form->resize(1920, 1080);
  form->show();
  QApplication::processEvents();
  // An offscreen window is never activated: let it draw as after its first activation.
  form->DispEnabled = true;
  form->FormResize();
  return form;
}

// What the user waits for after the window opens or a setting changes: the pages cut afresh and
// the last page drawn.
void BM_FormShowLastPage(benchmark::State& state) {
  const int unit = int(state.range(0));
  WriteHandOver(unit, ColSizeOf(unit));
  auto form = OpenForm();
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    form->FormShow();
    form->LastPage();
    (void)form->DetailGrid->grab();
    (void)form->TitlePaintBox->grab();
    NK_MEASURE_END();
  }
  state.counters["pages"] = form->PageCount;
}
BENCHMARK(BM_FormShowLastPage)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(10);

// Paging on: one page shown and drawn an iteration, the pages in turn.
void BM_ShowPage(benchmark::State& state) {
  const int unit = int(state.range(0));
  WriteHandOver(unit, ColSizeOf(unit));
  auto form = OpenForm();
  form->FormShow();
  int p = 0;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    form->PageIndex = p;
    form->ReportDisp();
    (void)form->DetailGrid->grab();
    (void)form->TitlePaintBox->grab();
    NK_MEASURE_END();
    p = (p + 1) % std::max(1, form->PageCount);
  }
  state.counters["pages"] = form->PageCount;
}
BENCHMARK(BM_ShowPage)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(10);

void BM_WriteCsv(benchmark::State& state) {
  const int unit = int(state.range(0));
  WriteHandOver(unit, ColSizeOf(unit));
  auto form = OpenForm();
  ReportFileType = rfCsv;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    const TBudSheet sheet = form->Sheet();
    BudSheetNeedsUnicode(sheet);
    OpenReportFile(ReportWorkFile());
    WriteBudSheet(sheet, {});
    CloseReportFile();
    NK_MEASURE_END();
  }
}
BENCHMARK(BM_WriteCsv)->Arg(3)->Arg(6)->Unit(benchmark::kMillisecond)->Repetitions(10);

}  // namespace

int main(int argc, char** argv) {
  QString folder;
  return nkbench::RunBenchmarks(argc, argv, folder, {true, [] { StartReportLibrary(); }});
}
