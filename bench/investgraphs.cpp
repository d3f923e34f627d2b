// The investment analysis' price-history report over three years (1,096 days of a stock's
// prices and the dollar's rates): drawing the page (the prices and rates read for every day,
// the axes, both graphs and the legend painted) and printing it (the page rendered and printed
// to a 600-dpi PDF).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

#include "BenchMain.h"
#include "MeasureToggle.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report38.h"
#include "store/CommonIni.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

namespace {

// These globals are shared by the three timed cases: SetUp fills the printer, module and form
// once, the cases reuse them, and TearDown releases them. The folder is handed to RunBenchmarks in
// main and must be set before SetUp, which builds the PDF's path from it.
QString g_folder;
std::unique_ptr<nktest::ScopedPdfPrinter> g_printer;
std::unique_ptr<nk::repo::TDataForm> g_module;
std::unique_ptr<nk::repo::TReport38Form> g_form;

// The list pointer is taken by reference, so a null global list is created here and stays
// allocated for later readers, while an existing one is emptied and refilled. Each row is one
// tab-separated string.
void MakeList(TStringListEs*& list, int pos, int len, const QStringList& rows) {
  if (list == nullptr) list = new TStringListEs;
  list->Clear();
  list->KeyPos = pos;
  list->KeyLen = len;
  list->Assign(rows);
}

// Three years of daily prices and rates ending 2024/03/31, written through the engine.
void MakeDataSet() {
  nk::SetUserPaths();
  QDir().mkpath(TempDBPath);
  BaseMTypeKey = QStringLiteral("JP");
  BaseMTypeDecimals = 0;
  MakeList(MTypeList, 1, 2, {"JP\t日本円\t円\t0\tJPY", "US\t米ドル\t$\t2\tUSD"});
  MakeList(BrandList, 1, 5, {"10001\tトヨタ自動車\t7203\t0\tJP\t1\t0\t0"});
  MakeList(AccountList, 3, 8, {});
  MakeList(CategoryList, 3, 8, {});
  {
    // The engine lives only in this block. The global DataForm points at it while the tables are
    // made and filled, and is cleared before the block ends so that it never dangles.
    TDataForm engine;
    DataForm = &engine;
    for (nk::TRecordTableBase* t : std::initializer_list<nk::TRecordTableBase*>{
             engine.ActualTable, engine.BudgetTable, engine.NotesTable, engine.TradeTable, engine.ViewerTable,
             engine.MRateTable, engine.BRateTable, engine.LoanTable, engine.DiaryTable})
      t->CreateTable();
    const TDateTime last = nk::EncodeDate(2024, 3, 31);
    // Counting starts 1,095 days before the last day, so i = 0 is 2021/04/01 and i = 1095 is
    // 2024/03/31, both included: 365 + 365 + 366 days.
    for (int i = 0; i < 1096; ++i) {
      const TDateTime day = last - 1095 + i;
      const QString date = FormatDateText(day);
      // A slow wave plus a seven-day sawtooth, rounded to whole yen: i = 0 gives 1800, i = 1 gives
      // 1800 + 10.0 + 13 = 1823. No random numbers are used, so each run draws the same curve.
      engine.PutBRate(QStringLiteral("10001"), date, std::round(1800 + 400 * std::sin(i / 40.0) + (i % 7) * 13));
      // Multiplying by 100 before rounding and dividing after keeps two decimals; the rate swings
      // between 100 and 150.
      engine.PutMRate(QStringLiteral("US"), date, std::round((125 + 25 * std::sin(i / 90.0)) * 100) / 100);
    }
    DataForm = nullptr;
  }
  const QString settings = nk::WorkSettingsFile();
  CreateUnicodeFile(settings);
  WriteIniList(settings, QStringLiteral("MTYPE"), *MTypeList, 0);
  WriteIniList(settings, QStringLiteral("BRAND"), *BrandList, 0);

  nk::ReportRequest r;
  r.reportName = QStringLiteral("投資の分析　報告書");
  r.keys = {{nk::kInvestDateKey, "2024/03/31"}, {nk::kInvTypeKey, "3"},         {nk::kBRateIndexKey, "0"},
            {nk::kBRateBrandKey, "10001"},      {nk::kBRateMTypeKey, "US"},     {nk::kBRateDateTypeKey, "6"},
            {nk::kBrandNameKey, "トヨタ自動車"}, {nk::kMTypeNameKey, "米ドル"}};
  nk::WriteReportFile(nk::ReportRequestPath(), r);
  // The figures agree with each other: 300 at 1,800 is 540,000, 300 at 1,950 is 585,000, and the
  // difference is 45,000. The other columns stay "0".
  QStringList row(17, QStringLiteral("0"));
  row[7] = "300";
  row[9] = "540,000";
  row[10] = "1,800";
  row[13] = "1,950";
  row[14] = "585,000";
  row[16] = "45,000";
  WriteIniList(nk::ReportRequestPath(), QStringLiteral("BRATE"), {row.join(u'\t')}, 0);
}

void SetUp() {
  nk::InstallFontSubstitutions();
  MakeDataSet();
  nk::repo::StartReportLibrary();
  g_printer = std::make_unique<nktest::ScopedPdfPrinter>(600);
  nk::repo::ReportCall request;
  request.SetTitle(QStringLiteral("投資の分析　報告書"));
  request.InvType = 3;
  ReportLayout.LayoutID = QStringLiteral("REPORT38");
  ReportLayout.RequestTitle = request.Title;
  SetLayoutDefaults();
  PrinterEx->SetPaperSize(ReportLayout.PaperSize, OrientationCode(ReportLayout.Orientation));
  LoadLayout(true);
  g_module = std::make_unique<nk::repo::TDataForm>();
  nk::repo::DataForm = g_module.get();
  const QString pdf = g_folder + QStringLiteral("/price.pdf");
  // Answers every file dialog with the same path, so printing does not wait for a user. The path
  // is captured by value because the handler outlives this function.
  nk::LifecycleLinks().FileDialog = [pdf](const nk::FileDialogRequest&) { return pdf; };
  nk::repo::RegisterReportPrinting();
  g_form = std::make_unique<nk::repo::TReport38Form>(request);
  g_form->setWindowState(Qt::WindowNoState);
  g_form->setGeometry(0, 0, 1280, 960);
  g_form->show();
  g_form->DispEnabled = true;
  g_form->FormResize();
}

void TearDown() {
  // The form goes first, while the module it was made under still exists; the global pointer is
  // cleared before the module is destroyed.
  g_form.reset();
  nk::repo::DataForm = nullptr;
  g_module.reset();
  g_printer.reset();
}

void BM_DrawPriceHistory(benchmark::State& state) {
  nk::repo::TReport38Form& form = *g_form;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    // ReportDisp alone does not cover the painting: each grab below renders its widget at once
    // into a pixmap, so that work falls inside the measured section without waiting for paint
    // events.
    form.ReportDisp();  // 1,096 days of prices and of rates read, axes and plot areas
    (void)form.GraphPaintBox1->grab();
    (void)form.GraphPaintBox2->grab();
    (void)form.LegendGrid->grab();
    NK_MEASURE_END();
  }
  state.counters["days"] = form.PeriodSize;
}
BENCHMARK(BM_DrawPriceHistory)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

// The part of drawing that reads the data set: both series over the three years.
void BM_ReadPriceSeries(benchmark::State& state) {
  const nk::repo::TReport38Form& form = *g_form;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    // The period comes from the form, so both reads cover the same days as the drawn page.
    // DoNotOptimize keeps the unused results from being optimised away.
    benchmark::DoNotOptimize(nk::repo::ReadRateSeries(rtBrand, form.BRateBrand, form.PeriodStart, form.PeriodSize, 0));
    benchmark::DoNotOptimize(nk::repo::ReadRateSeries(rtMType, form.BRateMType, form.PeriodStart, form.PeriodSize, 2));
    NK_MEASURE_END();
  }
}
BENCHMARK(BM_ReadPriceSeries)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

void BM_PrintPriceHistory(benchmark::State& state) {
  nk::repo::TReport38Form& form = *g_form;
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    nk::repo::PrintReport(form, false);  // rendered at 600 dpi and printed to the PDF file
    NK_MEASURE_END();
  }
  // Read after the loop, so this is the size of the PDF left by the last print, not a sum over the
  // iterations; a file that does not exist would show as 0.
  state.counters["bytes"] = static_cast<double>(QFile(g_folder + QStringLiteral("/price.pdf")).size());
}
BENCHMARK(BM_PrintPriceHistory)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  nkbench::BenchRun run;
  run.setUp = SetUp;
  run.tearDown = TearDown;
  return nkbench::RunBenchmarks(argc, argv, g_folder, run);
}
