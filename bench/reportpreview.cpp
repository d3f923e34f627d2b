// The account detail report previewed over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts                          (100,000 lines over ten years, 20 accounts)
//   QT_QPA_PLATFORM=offscreen bench_reportpreview set.bts [RUNS]
//
// The report menu's request for the account detail over one year (its option page at its
// defaults) runs through the library's entry as the program calls it: data step, page list and
// the report window shown; then its preview button's call renders every page into the preview
// and the preview shows and paints its first page. Then paging to each next page in the preview
// (page file loaded and painted) and one paint of the shown page. RUNS times (default 5);
// fastest / median / slowest in milliseconds. A small timed program.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/MenuReportRequest.h"
#include "controls/ProgBar.h"
#include "reports/frame/PreviewForm.h"
#include "data/ReportKind.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportForm.h"
#include "reports/frame/ReportLibrary.h"
#include "reports/ledger/LedgerReports.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace {

void Report(const char* label, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s %8.1f / %8.1f / %8.1f ms (fastest / median / slowest)\n", label, ms.front(), ms[ms.size() / 2],
              ms.back());
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

void PaintShownPage(nk::repo::TPreviewForm& preview) {
  static QImage surface;
  if (surface.size() != preview.PreviewPaintBox->size())
    surface = QImage(preview.PreviewPaintBox->size(), QImage::Format_ARGB32_Premultiplied);
  preview.PreviewPaintBox->render(&surface);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_reportpreview FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_reportpreview", argv[1])) return 1;
  nk::SetProgBarWindowless(true);
  nk::repo::RegisterLedgerReports();

  std::vector<double> shown, ready, paging, painting;
  int pages = 0;
  for (int r = 0; r < runs; ++r) {
    if (!nkbench::WriteMenuReportRequest(nk::TitleOf(nk::ReportKind::AccountDetail), QStringLiteral("2024/01/01"),
                                         QStringLiteral("2024/12/31"))) {
      std::fprintf(stderr, "bench_reportpreview: the request cannot be written\n");
      return 1;
    }
    QElapsedTimer t;
    bool previewAsked = false, measured = false;
    // One timer acts from inside the report window's loop, a second from inside the preview's
    // (a timer does not fire again while its own call still runs).
    QTimer inWindow, inPreview;
    inWindow.setInterval(0);
    inPreview.setInterval(0);
    QObject::connect(&inWindow, &QTimer::timeout, [&] {
      auto* window = qobject_cast<nk::repo::TReportForm*>(QApplication::activeModalWidget());
      if (previewAsked || window == nullptr || !window->isVisible() || window->PageCount <= 0) return;
      previewAsked = true;
      shown.push_back(Ms(t));
      inPreview.start();
      nk::repo::ReportPrint().Preview(*window);  // what the preview button calls
    });
    QObject::connect(&inPreview, &QTimer::timeout, [&] {
      nk::repo::TPreviewForm* preview = nk::repo::PreviewForm;
      if (measured || preview == nullptr || !preview->isVisible()) return;
      measured = true;
      inPreview.stop();
      PaintShownPage(*preview);
      ready.push_back(Ms(t));
      pages = preview->PageCount;
      for (int p = 2; p <= preview->PageCount && p <= 60; ++p) {
        QElapsedTimer step;
        step.start();
        preview->SpeedButton6->click();
        PaintShownPage(*preview);
        paging.push_back(Ms(step));
      }
      for (int i = 0; i < 20; ++i) {
        QElapsedTimer step;
        step.start();
        PaintShownPage(*preview);
        painting.push_back(Ms(step));
      }
      preview->done(2);  // closed: the report ends
    });
    inWindow.start();
    t.start();
    nk::repo::RunReportExec(0);
    inWindow.stop();
    inPreview.stop();
    if (!measured) {
      std::fprintf(stderr, "bench_reportpreview: the preview did not show\n");
      return 1;
    }
  }
  std::printf("account detail 2024/01/01 .. 2024/12/31: %d pages\n", pages);
  Report("data step, page list, window shown", shown);
  Report("... and the preview showing its first page", ready);
  Report("preview: next page loaded and painted", paging);
  Report("preview: one paint of the shown page", painting);
  return 0;
}
