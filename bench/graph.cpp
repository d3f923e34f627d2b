// The account trend graph over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts                          (100,000 lines over ten years, 20 accounts)
//   QT_QPA_PLATFORM=offscreen bench_graph set.bts [RUNS]
//
// By month over the ten years (120 periods), 20 accounts at five a page: for each page,
// MakePageData and DrawPaintBox into a 1600 x 900 image, RUNS times (default 7); then every
// page rendered by the print layout (recorded at 600 dpi) and played onto the PDF printer.
// Fastest / median / slowest in milliseconds. A small timed program.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/GraphRequest.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "graphs/GCommon.h"
#include "graphs/Graph01.h"
#include "graphs/GrfData.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfPreview.h"
#include "graphs/Prn01.h"
#include "reports/frame/ReportEs.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace {

void Report(const char* label, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s %8.1f / %8.1f / %8.1f ms (fastest / median / slowest)\n", label, ms.front(), ms[ms.size() / 2],
              ms.back());
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_graph FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  QString file = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
  if (!DataForm->NKDataLoad(file)) {
    std::fprintf(stderr, "bench_graph: not opened: %s\n", argv[1]);
    return 1;
  }
  nk::MainFormServices().ReadOpenedDataSet();
  nk::SetProgBarWindowless(true);
  const QList<QStringList> accounts = nkbench::GraphKeys(*AccountList, false, 20);
  if (!nkbench::WriteGraphRequest(nkgrf::kAccTrend, QStringLiteral("2015/01/01"), QStringLiteral("2024/12/31"),
                                  accounts)) {
    std::fprintf(stderr, "bench_graph: the request cannot be written\n");
    return 1;
  }
  nkgrf::PrepareGraphRequest();
  nkgrf::TDataForm data;
  if (!data.MakeReportTable()) return 1;
  nkgrf::GraphDataForm = &data;
  data.ReportTable1->Open(1);

  nkgrf::TGraph01Form form;
  form.PrepareOffScreen();
  QWidget area;
  area.resize(1600, 900);
  QImage image(area.size(), QImage::Format_RGB32);
  std::vector<double> screen;
  for (int page = 0; page < form.PageCount; ++page) {
    form.PageIndex = page;
    form.StartIndex = nkgrf::PageKeyRange(page, form.GraphCount, form.GraphSize);
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      form.MakePageData(&area);
      TCanvas canvas(&image);
      form.DrawPaintBox(&area, canvas, nullptr);
      screen.push_back(Ms(t));
    }
  }
  std::printf("%d keys, %d pages, %d periods a graph\n", static_cast<int>(accounts.size()), form.PageCount,
              form.PeriodSizeOf());
  Report("page on screen (MakePageData + DrawPaintBox)", screen);

  TPrinterEx& printer = CreatePrinterEx();
  printer.Printer().setOutputFormat(QPrinter::PdfFormat);
  printer.Printer().setOutputFileName(QStringLiteral("/dev/null"));
  std::vector<double> recorded, printed;
  for (int r = 0; r < std::max(1, runs / 2); ++r) {
    nkgrf::TPreviewForm preview;
    QElapsedTimer t;
    t.start();
    {
      nkgrf::TPrn01Form layout(&form);
      layout.PrevReport(preview);
    }
    recorded.push_back(Ms(t) / std::max(1, preview.PageCount));
    t.restart();
    preview.Print(1, preview.PageCount);
    printed.push_back(Ms(t) / std::max(1, preview.PageCount));
  }
  Report("printed page recorded at 600 dpi (per page)", recorded);
  Report("printed page played onto the PDF printer", printed);
  data.ReportTable1->Close();
  nkgrf::GraphDataForm = nullptr;
  return 0;
}
