// The money-viewer report over 300 account rows and 300 category rows in the month view (31
// days, five total columns): reading the hand-off, the window's page cut with its first page
// painted (FormShow), one printed page recorded at 600 dpi and played to a PDF, and the preview's
// rendering of every page (PrevReport).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <memory>
#include <optional>

#include "BenchMain.h"
#include "BigTreeLists.h"
#include "MeasureToggle.h"
#include "controls/TStringListEs.h"
#include "data/RegisterRows.h"
#include "data/ReportRequest.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/ReportPrint.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report30.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

using namespace nk::repo;

QString Folder;

void OpenAll(TStringListEs& list) {
  for (int i = 0; i < list.Count(); ++i)
    if (list[i].startsWith(u'+')) list.Put(i, u'-' + list[i].mid(1));
}

void MakeHandOff() {
  nkbench::MakeBigTreeLists();
  OpenAll(*AccountList);
  OpenAll(*CategoryList);

  constexpr int kDays = 31;
  nk::ReportRequest r;
  r.reportName = QStringLiteral("マネービュアー　報告書");
  r.keys = {{nk::kDispUnitKey, QStringLiteral("1")},
            {nk::kColSizeKey, QString::number(kDays)},
            {nk::kColSizeSKey, QStringLiteral("5")},
            {nk::kTotalModeKey, QStringLiteral("構成比;実績額;予算額;予算差;予算％")}};
  QList<QStringList> rows;
  QStringList dates;
  for (int k = 0; k <= kDays; ++k) dates << FormatDateText(nk::EncodeDate(2024, 3, 1) + k);
  rows << dates;
  QStringList carry;
  for (int i = 0; i < AccountList->Count(); ++i) carry << nk::CurrencyText(Currency::FromInt(1000 * i));
  rows << carry;
  for (int i = 0; i < AccountList->Count() + CategoryList->Count(); ++i) {
    QStringList l;
    for (int c = 0; c <= kDays + 3; ++c) l << nk::CurrencyText(Currency::FromInt((i * 7919 + c * 1049) % 90001 - 30000));
    rows << l;
  }
  r.rows = rows;
  nk::WriteReportFile(nk::ReportRequestPath(), r);
  nk::WriteRepoDataFile(nk::RepoDataPath(), r);
}

void SetUp() {
  nk::InstallFontSubstitutions();
  StartReportLibrary();
  TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
  QDir().mkpath(TempDBPath);
  CreateUnicodeFile(nk::WorkSettingsFile());
  PrinterEx = new TPrinterEx(TPrinterEx::Device::Pdf);
  PrinterEx->Printer().setResolution(600);
  PrinterEx->TakeMetrics();
  BaseNameSize = 10;
  FldLength = 12;
  AccSTypeMode = 1;
  FontSize = 9;
  ViewLineMode = 3;
  ReportLayout.LayoutID = QStringLiteral("REPORT30");
  ReportLayout.RequestTitle = QStringLiteral("マネービュアー　報告書");
  SetLayoutDefaults();
  LoadLayout(false);
  MakeHandOff();
  RegisterReportPrinting();
  const QString pdf = UserPath + QStringLiteral("page.pdf");
  nk::LifecycleLinks().FileDialog = [pdf](const nk::FileDialogRequest&) { return pdf; };
}

// The call as the library reads it from the request file.
nk::repo::ReportCall ReadCall() {
  nk::ReportRequest request;
  if (!nk::ReadReportFile(nk::ReportRequestPath(), request)) std::abort();
  return nk::repo::ReportCallOf(request);
}

// The window made and shown once (its first activation allows drawing).
std::unique_ptr<TReport30Form> OpenWindow() {
  const nk::repo::ReportCall call = ReadCall();
  std::optional<TMoneyViewTable> table = LoadMoneyViewTable(call);
  if (!table) return nullptr;
  auto form = std::make_unique<TReport30Form>(call, std::move(*table));
  form->setWindowState(Qt::WindowNoState);
  form->resize(1220, 725);
  form->show();
  for (int i = 0; i < 5 && !form->DispEnabled; ++i) QApplication::processEvents();
  return form;
}

void PaintPage(TReport30Form& form) {
  static QImage surface;
  if (surface.size() != form.ReportPagePanel->size())
    surface = QImage(form.ReportPagePanel->size(), QImage::Format_ARGB32_Premultiplied);
  form.ReportPagePanel->render(&surface);
}

void BM_ReadHandOff(benchmark::State& state) {
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    std::optional<TMoneyViewTable> t = LoadMoneyViewTable(ReadCall());
    NK_MEASURE_END();
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_ReadHandOff)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

void BM_FormShowFirstPage(benchmark::State& state) {
  auto form = OpenWindow();
  if (!form) {
    state.SkipWithError("the hand-off could not be read");
    return;
  }
  for (auto _ : state) {
    NK_MEASURE_BEGIN();
    form->FormShow();  // pages cut, page 1 made
    PaintPage(*form);
    NK_MEASURE_END();
  }
  state.counters["pages"] = form->PageCount;
  state.counters["rows"] = AccountList->Count() + CategoryList->Count();
}
BENCHMARK(BM_FormShowFirstPage)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

// Measures Step over the open window's print layout, a fresh preview each iteration; with
// CountPages the window's pages are reported beside the times.
template <class Step>
void MeasurePrintLayout(benchmark::State& state, bool countPages, Step step) {
  auto form = OpenWindow();
  if (!form) return;
  TPrnForm layout(*form);
  for (auto _ : state) {
    TPreviewForm preview(form->Request, form.get());
    NK_MEASURE_BEGIN();
    step(layout, preview);
    NK_MEASURE_END();
  }
  if (countPages) state.counters["pages"] = form->PageCount;
}

void BM_PrintOnePage(benchmark::State& state) {
  MeasurePrintLayout(state, false, [](TPrnForm& layout, TPreviewForm& preview) {
    layout.Prepare(preview);
    layout.RecordPage(preview, 1);  // recorded at the printer's 600 dpi
    preview.Print(1, 1);            // played onto the PDF
  });
}
BENCHMARK(BM_PrintOnePage)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(false);

void BM_PrevReportEveryPage(benchmark::State& state) {
  MeasurePrintLayout(state, true, [](TPrnForm& layout, TPreviewForm& preview) { layout.PrevReport(preview); });
}
BENCHMARK(BM_PrevReportEveryPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  return nkbench::RunBenchmarks(argc, argv, Folder, {true, SetUp, nullptr});
}
