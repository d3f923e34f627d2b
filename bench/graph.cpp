// The account trend graph over a data set made by nkbench_gen, e.g.
//
//   nkbench_gen set.bts                          (100,000 lines over ten years, 20 accounts)
//   QT_QPA_PLATFORM=offscreen bench_graph set.bts [RUNS]
//
// By month over the ten years (120 periods), 20 accounts at five a page: for each page,
// MakePageData and DrawPaintBox into a 1600 x 900 image, RUNS times (default 7); then every
// page rendered by the print layout (recorded at 600 dpi) and played onto the PDF printer.
// Fastest / median / slowest in milliseconds. A small timed program.
//
// Then the bar and loan graphs on figures of their own: budget against actual of 300 expense
// categories (paging and one screen page of 1600 x 900; each printed page of 14 categories
// recorded and played onto the PDF printer), and the loan graph of a 35-year loan by month
// (420 slots; the window itself allows only years there) drawn into a 1600 x 900 image.
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/nkbench/BenchSession.h"
#include "bench/nkbench/GraphRequest.h"
#include "controls/CompoEsControls.h"
#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "graphs/GCommon.h"
#include "graphs/Graph01.h"
#include "graphs/Graph05.h"
#include "graphs/Graph09.h"
#include "graphs/GrfData.h"
#include "graphs/GrfExec.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "graphs/SeriesTable.h"
#include "print/Printer.h"
#include "shell/MainFormCalls.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/NKTable.h"
#include "store/TypeDef.h"

namespace {

void Report(const char* label, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::printf("%-44s %8.1f / %8.1f / %8.1f ms (fastest / median / slowest)\n", label, ms.front(), ms[ms.size() / 2],
              ms.back());
}

double Ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

// 300 expense categories with their actual amounts and budgets, as the data module leaves them.
void BudgetKeyList(const nkgrf::GraphKind& graph, nkgrf::GraphWork& work) {
  work.ClearKeyLines(2);
  work.AddKeyLine(graph, QStringLiteral("7H900000\t支  出"), {});
  for (int i = 1; i <= 300; ++i)
    work.AddKeyLine(graph, QStringLiteral("7A%1\t費目%2\t7A%1").arg(i, 6, 10, QLatin1Char('0')).arg(i),
                      {Currency::FromDouble(i * 1234.5), Currency::FromInt(i * 1000 + 50000)});
}

void BenchBudget(nkgrf::GraphRequest request, int runs) {
  request.Kind = nkgrf::Kind::BudgetActualGraph;
  request.Title = nkgrf::kBudget;
  nkgrf::GraphWork work;
  BudgetKeyList(request.Kind, work);
  nkgrf::TGraph05Form form(request, work);
  form.PrepareOffScreen();
  QWidget area;
  area.resize(1600, 900);
  QImage image(area.size(), QImage::Format_RGB32);
  std::vector<double> paging, screen;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    form.GraphSize = nkgrf::BarRowsPerPage(area.height());
    form.PageCount = nkgrf::GroupPageCount(request.Kind, work.KeyList, form.GraphSize);
    paging.push_back(Ms(t));
  }
  for (int page = 0; page < form.PageCount; ++page)
    for (int r = 0; r < runs; ++r) {
      QElapsedTimer t;
      t.start();
      form.PageIndex = page;
      form.StartIndex = nkgrf::PageKeyRange(request.Kind, work.KeyList, page, form.GraphCount, form.GraphSize);
      form.MakePageData(&area);
      TCanvas canvas(&image);
      form.DrawPaintBox(&area, canvas, nullptr);
      screen.push_back(Ms(t));
    }
  std::printf("budget against actual: 300 categories, %d a screen page, %d screen pages\n", form.GraphSize,
              form.PageCount);
  Report("paging (rows and page count)", paging);
  Report("screen page (MakePageData + DrawPaintBox)", screen);
  std::vector<double> recorded, printed;
  int pages = 0;
  for (int r = 0; r < std::max(1, runs / 2); ++r) {
    nkgrf::TPreviewForm preview(nullptr, request.BoundsRect());
    QElapsedTimer t;
    t.start();
    {
      nkgrf::TGraphPage layout(&form);
      layout.PrevReport(preview);
    }
    pages = preview.PageCount;
    recorded.push_back(Ms(t) / std::max(1, preview.PageCount));
    t.restart();
    preview.Print(1, preview.PageCount);
    printed.push_back(Ms(t) / std::max(1, preview.PageCount));
  }
  std::printf("%d printed pages of 14 categories\n", pages);
  Report("printed page recorded at 600 dpi (per page)", recorded);
  Report("printed page played onto the PDF printer", printed);
}

// A loan repaid monthly over 35 years: each month a payment of 80,000 into the loan account, an
// interest line on it and the interest row of the loan's own lines; the balance brought forward.
void BenchLoan(nkgrf::GraphRequest request, int runs) {
  const QString code = QStringLiteral("2Z999999");
  request.Kind = nkgrf::Kind::LoanGraph;
  request.Title = nkgrf::kLoan;
  nkgrf::GraphWork work;
  work.ClearKeyLines(0);
  work.AddKeyLine(request.Kind, code + QStringLiteral("\tベンチローン\t") + code, {});
  request.Date1 = QStringLiteral("2000/04/01");
  request.Date2 = QStringLiteral("2035/03/31");
  // The loan's amounts as the data step leaves them in the series table, in the work table's
  // order (by date, then flag).
  std::vector<nkgrf::TDatedAmount> rows;
  const auto row = [&](const QString& date, char flag, double value) {
    rows.push_back({ParseDate(date), QChar(flag), Currency::FromDouble(value)});
  };
  row(QStringLiteral("2000/04/01"), '0', -30000000);
  for (int m = 0; m < 420; ++m) {
    const QString date = QStringLiteral("%1/%2/27").arg(2000 + (m + 3) / 12).arg((m + 3) % 12 + 1, 2, 10, QLatin1Char('0'));
    const double interest = 30000000.0 * (420 - m) / 420 * 0.01 / 12;
    row(date, '0', 80000);
    row(date, '0', -interest);
    row(date, '1', -interest);
  }
  std::stable_sort(rows.begin(), rows.end(), [](const nkgrf::TDatedAmount& a, const nkgrf::TDatedAmount& b) {
    return a.Date < b.Date || (a.Date == b.Date && a.Flag < b.Flag);
  });
  work.Series.SetDated(0, std::move(rows));
  nkgrf::GraphDataForm = nullptr;
  nkgrf::TGraph09Form form(request, work);
  form.PrepareOffScreen();
  form.PeriodTypeGroup->SetItemIndex(0);  // by month, which the window itself allows only up to five years
  QWidget area;
  area.resize(1600, 900);
  QImage image(area.size(), QImage::Format_RGB32);
  std::vector<double> screen;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    form.MakePageData(&area);
    TCanvas canvas(&image);
    form.DrawPaintBox(&area, canvas, nullptr);
    screen.push_back(Ms(t));
  }
  std::printf("loan payments: %d monthly slots\n", form.Periods());
  Report("loan graph (MakePageData + DrawPaintBox)", screen);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_graph FILE.bts [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;
  nkbench::Session session(argc, argv);
  if (!session.Ok()) return 1;
  if (!session.OpenDataSet("bench_graph", argv[1])) return 1;
  nk::SetProgBarWindowless(true);
  const QList<QStringList> accounts = nkbench::GraphKeys(*AccountList, false, 20);
  if (!nkbench::WriteGraphRequest(nkgrf::kAccTrend, QStringLiteral("2015/01/01"), QStringLiteral("2024/12/31"),
                                  accounts)) {
    std::fprintf(stderr, "bench_graph: the request cannot be written\n");
    return 1;
  }
  nkgrf::GraphRequest request;
  nkgrf::GraphWork work;
  nkgrf::PrepareGraphRequest(request, work);
  nkgrf::TDataForm data(request, std::move(work));
  if (!data.MakeReportTable()) return 1;
  nkgrf::GraphDataForm = &data;

  nkgrf::TGraph01Form form(request, data.Work);
  form.PrepareOffScreen();
  QWidget area;
  area.resize(1600, 900);
  QImage image(area.size(), QImage::Format_RGB32);
  std::vector<double> screen;
  for (int page = 0; page < form.PageCount; ++page) {
    form.PageIndex = page;
    form.StartIndex = nkgrf::PageKeyRange(request.Kind, data.Work.KeyList, page, form.GraphCount, form.GraphSize);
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
    nkgrf::TPreviewForm preview(nullptr, request.BoundsRect());
    QElapsedTimer t;
    t.start();
    {
      nkgrf::TGraphPage layout(&form);
      layout.PrevReport(preview);
    }
    recorded.push_back(Ms(t) / std::max(1, preview.PageCount));
    t.restart();
    preview.Print(1, preview.PageCount);
    printed.push_back(Ms(t) / std::max(1, preview.PageCount));
  }
  Report("printed page recorded at 600 dpi (per page)", recorded);
  Report("printed page played onto the PDF printer", printed);
  nkgrf::GraphDataForm = nullptr;
  BenchBudget(request, runs);
  BenchLoan(request, runs);
  return 0;
}
