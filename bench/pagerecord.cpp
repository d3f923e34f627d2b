// One printed A4 page of a ledger report: 60 text rows of four columns and their rules, drawn
// through the page routines into a recorded page (what a print layout does per page), and the
// recorded page played on a widget (what the print preview's paint does).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "BenchMain.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "print/PageRecorder.h"
#include "print/Printer.h"

namespace {

struct PageForm {
  QWidget form;
  TPreviewReport* page = nullptr;
  PageForm() {
    page = new TPreviewReport(&form);
    page->setGeometry(0, 0, PrinterEx->PaperWidth(), PrinterEx->PaperHeight());
  }
};

QPicture RecordPage(const PageForm& f) {
  TPageRecorder recorder(*PrinterEx);
  TCanvas& canvas = recorder.Canvas();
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
    PageDrawText(canvas, QStringLiteral("食費：外食 %1 回目").arg(row + 1), TRect(135, y, 420, y + kRow), left, f.page);
    PageDrawText(canvas, QStringLiteral("%1").arg((row + 1) * 1234), TRect(425, y, 580, y + kRow), right, f.page);
    PageDrawText(canvas, QStringLiteral("%1").arg((row + 1) * 98765), TRect(585, y, 750, y + kRow), right, f.page);
    PageLine(canvas, clSilver, 1, 40, y + kRow, 750, y + kRow, f.page);
  }
  for (const int x : {40, 132, 422, 582, 750}) PageLine(canvas, clBlack, 1, x, kTop, x, kTop + 60 * kRow, f.page);
  return recorder.Finish();
}

void BM_RecordPage(benchmark::State& state) {
  PageForm f;
  for (auto _ : state) benchmark::DoNotOptimize(RecordPage(f));
}
BENCHMARK(BM_RecordPage)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

class PreviewPage : public QWidget {
 public:
  QPicture page;
 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PlayPageOnScreen(painter, page, *PrinterEx);
  }
};

void BM_ReplayPageOnWidget(benchmark::State& state) {
  PageForm f;
  PreviewPage preview;
  preview.page = RecordPage(f);
  preview.resize(PrinterEx->PaperWidth(), PrinterEx->PaperHeight());
  // The widget's own paint event into a screen-sized surface, as the window system asks for it.
  QImage surface(preview.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) preview.render(&surface);
}
BENCHMARK(BM_ReplayPageOnWidget)->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(false);

}  // namespace

int main(int argc, char** argv) {
  QString folder;
  nkbench::BenchRun run;
  run.setUp = [] {
    nk::InstallFontSubstitutions();
    PrinterEx = new TPrinterEx(TPrinterEx::Device::Pdf);
  };
  return nkbench::RunBenchmarks(argc, argv, folder, run);
}
