// The composition graphs over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts --accounts 30               (20 asset and 10 liability accounts)
//   QT_QPA_PLATFORM=offscreen bench_graphshare set.bts [RUNS]
//
// 1. The account composition trend of 20 accounts (the first ten assets and the first ten
//    liabilities: two pages of ten) by month over ten years (120 periods; the window itself
//    allows only years over such a range): MakePageData and DrawPaintBox into 1600 x 900 for
//    each page, RUNS times (default 7).
// 2. The ABC pie of 40 expense categories over the ten years, its pages rendered by the print
//    layout (recorded at 600 dpi) and played onto the PDF printer, per page.
// Fastest / median / slowest in milliseconds. A small timed program.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/GraphRequest.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "graphs/GCommon.h"
#include "graphs/Graph02.h"
#include "graphs/Graph06.h"
#include "graphs/GrfData.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "print/Printer.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace {

void Report(const char* label, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-48s %8.1f / %8.1f / %8.1f ms (fastest / median / slowest)\n", label, ms.front(), ms[ms.size() / 2],
              ms.back());
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// The window with its period type set by month whatever the range allows.
class MonthlyShareTrend : public nkgrf::TGraph02Form {
 public:
  using TGraph02Form::TGraph02Form;
  void ByMonth() {
    FSuspendPeriodClick = true;
    PeriodTypeGroup->SetItemIndex(nkgrf::ptMonth);
    FSuspendPeriodClick = false;
  }
};

// Keys of the list's leaf rows whose code starts with `kind`, at most `limit`.
QList<QStringList> KeysOf(const TStringListEs& list, bool categories, QChar kind, int limit) {
  QList<QStringList> keys;
  for (const QStringList& k : nkbench::GraphKeys(list, categories, -1))
    if (k[0].startsWith(kind) && keys.size() < limit) keys << k;
  return keys;
}

// Writes and reads the request; false when it cannot be written or is refused.
bool Request(const QString& name, const QList<QStringList>& keys, nkgrf::GraphRequest& request,
             nkgrf::GraphWork& work) {
  if (!nkbench::WriteGraphRequest(name, QStringLiteral("2015/01/01"), QStringLiteral("2024/12/31"), keys)) return false;
  return nkgrf::PrepareGraphRequest(request, work);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_graphshare FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_graphshare", argv[1])) return 1;
  nk::SetProgBarWindowless(true);

  {
    QList<QStringList> keys = KeysOf(*AccountList, false, u'1', 10) + KeysOf(*AccountList, false, u'2', 10);
    nkgrf::GraphRequest request;
    nkgrf::GraphWork work;
    if (!Request(nkgrf::kAccShareTrend, keys, request, work)) return 1;
    nkgrf::TDataForm data(request, std::move(work));
    if (!data.MakeReportTable()) return 1;
    nkgrf::GraphDataForm = &data;
    MonthlyShareTrend form(request, data.Work);
    form.PrepareOffScreen();
    form.ByMonth();
    QWidget area;
    area.resize(1600, 900);
    QImage image(area.size(), QImage::Format_RGB32);
    std::vector<double> screen, made, drawn;
    for (int page = 0; page < form.PageCount; ++page) {
      form.PageIndex = page;
      form.StartIndex = nkgrf::PageKeyRange(request.Kind, data.Work.KeyList, page, form.GraphCount, form.GraphSize);
      for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        form.MakePageData(&area);
        made.push_back(Ms(t));
        QElapsedTimer d;
        d.start();
        TCanvas canvas(&image);
        form.DrawPaintBox(&area, canvas, nullptr);
        drawn.push_back(Ms(d));
        screen.push_back(Ms(t));
      }
    }
    std::printf("composition trend: %d keys, %d pages, %d periods\n", static_cast<int>(keys.size()), form.PageCount,
                form.PeriodSizeOf());
    Report("trend page on screen (MakePageData + DrawPaintBox)", screen);
    Report("  of which MakePageData", made);
    Report("  of which DrawPaintBox", drawn);
    nkgrf::GraphDataForm = nullptr;
  }

  {
    const QList<QStringList> keys = KeysOf(*CategoryList, true, u'7', 40);
    nkgrf::GraphRequest request;
    nkgrf::GraphWork work;
    if (!Request(nkgrf::kAbc, keys, request, work)) return 1;
    nkgrf::TDataForm data(request, std::move(work));
    if (!data.MakeReportTable()) return 1;
    nkgrf::TGraph06Form form(request, data.Work);
    form.PrepareOffScreen();
    TPrinterEx& printer = CreatePrinterEx();
    printer.Printer().setOutputFormat(QPrinter::PdfFormat);
    printer.Printer().setOutputFileName(QStringLiteral("/dev/null"));
    std::vector<double> recorded, printed, both;
    for (int r = 0; r < runs; ++r) {
      nkgrf::TPreviewForm preview(nullptr, request.BoundsRect());
      QElapsedTimer t;
      t.start();
      {
        nkgrf::TGraphPage layout(&form);
        layout.PrevReport(preview);
      }
      const double record = Ms(t) / std::max(1, preview.PageCount);
      t.restart();
      preview.Print(1, preview.PageCount);
      const double play = Ms(t) / std::max(1, preview.PageCount);
      recorded.push_back(record);
      printed.push_back(play);
      both.push_back(record + play);
    }
    std::printf("ABC pie: %d keys, %d pages, %d lines on the first\n", static_cast<int>(keys.size()), form.PageCount,
                form.GridGraphCount);
    Report("pie page recorded at 600 dpi (per page)", recorded);
    Report("pie page played onto the PDF printer (per page)", printed);
    Report("pie page printed, both (per page)", both);
  }
  return 0;
}
