// The report preview: a preview of 50 printed pages made ready (every page recorded and saved,
// the window shown with its first page painted), paging to the next page (the page file loaded
// and painted), and one paint of a shown page. A page is an A4 ledger page of 60 text rows of
// four columns and their rules, drawn through the page routines as a print layout draws it.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "BenchMain.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/PreviewForm.h"
#include "reports/frame/TypeDef.h"
#include "store/TypeDef.h"

namespace {

using nk::repo::TPreviewForm;

struct PageForm {
  QWidget form;
  TPreviewReport* page = nullptr;
  PageForm() {
    page = new TPreviewReport(&form);
    page->setGeometry(0, 0, PrinterEx->PaperWidth(), PrinterEx->PaperHeight());
  }
};

void DrawPage(TCanvas& canvas, const PageForm& f, int pageNo) {
  canvas.Font.Name = QStringLiteral("ＭＳ ゴシック");
  canvas.Font.Size = 9;
  canvas.Brush.Style = bsClear;
  const unsigned left = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  const unsigned right = DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  constexpr int kTop = 80, kRow = 16;
  for (int row = 0; row < 60; ++row) {
    const int y = kTop + row * kRow;
    PageDrawText(canvas, QStringLiteral("2026/04/%1").arg(row % 28 + 1, 2, 10, QChar(u'0')), TRect(40, y, 130, y + kRow),
                 left, f.page);
    PageDrawText(canvas, QStringLiteral("食費：外食 %1 回目").arg(pageNo * 60 + row), TRect(135, y, 420, y + kRow), left,
                 f.page);
    PageDrawText(canvas, QString::number((row + 1) * 1234), TRect(425, y, 580, y + kRow), right, f.page);
    PageDrawText(canvas, QString::number((row + 1) * 98765), TRect(585, y, 750, y + kRow), right, f.page);
    PageLine(canvas, clSilver, 1, 40, y + kRow, 750, y + kRow, f.page);
  }
  for (const int x : {40, 132, 422, 582, 750}) PageLine(canvas, clBlack, 1, x, kTop, x, kTop + 60 * kRow, f.page);
}

// The request the previews show: its window bounds.
nk::repo::ReportCall PreviewRequest() {
  nk::repo::ReportCall request;
  request.Bounds = {0, 0, 1280, 960};
  return request;
}

void WritePages(TPreviewForm& preview, const PageForm& f, int count) {
  for (int p = 1; p <= count; ++p) {
    DrawPage(preview.BeginDoc(), f, p);
    preview.EndDoc(p);
  }
  preview.PageCount = count;
  preview.FromPage = 1;
  preview.ToPage = count;
}

// The paint box's own paint event into a surface of its size, as the window system asks for it.
void PaintShownPage(TPreviewForm& preview) {
  static QImage surface;
  if (surface.size() != preview.PreviewPaintBox->size())
    surface = QImage(preview.PreviewPaintBox->size(), QImage::Format_ARGB32_Premultiplied);
  preview.PreviewPaintBox->render(&surface);
}

// Runs `inLoop` once the preview runs its modal loop, then closes it.
void RunShown(TPreviewForm& preview, const std::function<void()>& inLoop) {
  QTimer::singleShot(0, &preview, [&] {
    inLoop();
    preview.done(mrCancel);
  });
  preview.exec();
}

// From the first page recorded to the first page painted in the shown window.
void BM_Preview50PagesReady(benchmark::State& state) {
  PageForm f;
  for (auto _ : state) {
    TPreviewForm preview(PreviewRequest());
    WritePages(preview, f, 50);
    RunShown(preview, [&] { PaintShownPage(preview); });
  }
}
BENCHMARK(BM_Preview50PagesReady)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)->DisplayAggregatesOnly(false);

// The next-page button: its page file loaded and the page painted.
void BM_PreviewNextPage(benchmark::State& state) {
  PageForm f;
  TPreviewForm preview(PreviewRequest());
  WritePages(preview, f, 50);
  RunShown(preview, [&] {
    for (auto _ : state) {
      if (preview.PageIndex() == preview.PageCount) preview.SpeedButton4->click();
      preview.SpeedButton6->click();
      PaintShownPage(preview);
    }
  });
}
BENCHMARK(BM_PreviewNextPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

// One paint of the shown page.
void BM_PreviewPaintPage(benchmark::State& state) {
  PageForm f;
  TPreviewForm preview(PreviewRequest());
  WritePages(preview, f, 2);
  RunShown(preview, [&] {
    for (auto _ : state) PaintShownPage(preview);
  });
}
BENCHMARK(BM_PreviewPaintPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  QString folder;
  nkbench::BenchRun run;
  run.setUp = [&folder] {
    nk::InstallFontSubstitutions();
    PrinterEx = new TPrinterEx(TPrinterEx::Device::Pdf);
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
  };
  return nkbench::RunBenchmarks(argc, argv, folder, run);
}
