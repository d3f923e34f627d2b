// The brand reports' data step over bench/invest.cpp's data set (200 brands, 20,000 trades): the
// report library's MakeInvestList for the year 2024, requested by brand (every brand's spot and
// margin sell position) and by brand-holding account (every such account), beside the program's
// own rebuild of its investment view for the same end date (InvestTableMake, then the holdings
// list by account and by brand). A small timed program: prints min / median / max of the runs.
// Arguments: trades (20000), runs (7), and a folder that keeps the written tables (as
// bench/invest.cpp's; a folder made by either serves both).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>

#include "bench/InvestBenchSet.h"
#include "bench/MeasureToggle.h"
#include "controls/ProgBar.h"
#include "reports/frame/InvestListStep.h"
#include "reports/frame/RData.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"

using namespace nkbench;

namespace {

struct Figures {
  std::vector<double> seconds;
  void Print(const char* what, int rows) {
    std::sort(seconds.begin(), seconds.end());
    std::printf("%-58s min %7.1f  median %7.1f  max %7.1f ms  (%d lines)\n", what, seconds.front() * 1e3,
                seconds[seconds.size() / 2] * 1e3, seconds.back() * 1e3, rows);
  }
};

// The request's keys: by brand the spot and the margin sell position of every brand, by account
// every brand-holding account.
QStringList RequestKeys(int order) {
  QStringList keys;
  if (order == 1) {
    for (int i = 0; i < BrandList->Count(); ++i) {
      const QString brand = BrandList->Key(i), name = GetTabField(BrandList->Strings(i), 2);
      keys << QStringLiteral("1") + brand + u'\t' + name + u'\t';
      keys << QStringLiteral("5") + brand + u'\t' + name + QStringLiteral(":信売\t");
    }
  } else {
    for (int i = 0; i < AccountList->Count(); ++i) {
      const QString type = GetTabField(AccountList->Strings(i), 4);
      if (type == u"15" || type == u"16" || type == u"17")
        keys << AccountList->Key(i) + u'\t' + GetTabField(AccountList->Strings(i), 2) + u'\t';
    }
  }
  return keys;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  OpenInvestSet(argc, argv, dir.path());
  MRateCacheClear();
  BRateCacheClear();

  nk::repo::ReportCall request;
  request.Date1 = QStringLiteral("2024/01/01");
  request.Date2 = QStringLiteral("2024/12/31");
  request.SetTitle(QStringLiteral("銘柄別運用取引明細　報告書"));
  const TDateTime end = ParseDate(request.Date2);

  // The program's own rebuild of its investment view for the same date.
  Figures view;
  TStringListEs list;
  int viewRows = 0;
  for (int run = 0; run < runs; ++run) {
    const auto s = std::chrono::steady_clock::now();
    DataForm->InvestTableMake(end, QString(), false);
    DataForm->InvestListMake(ikAccount, imHolder, end, list, false, u'0');
    DataForm->InvestListMake(ikBrand, imHolder, end, list, false, u'0');
    view.seconds.push_back(Seconds(std::chrono::steady_clock::now() - s));
    viewRows = list.Count();
  }

  bool ok = true;
  for (int order : {1, 0}) {
    Figures step;
    int rows = 0, groups = 0;
    NK_MEASURE_BEGIN();
    for (int run = 0; run < runs; ++run) {
      request.Order1 = order;
      nk::repo::ReportWork work;
      work.KeyList = RequestKeys(order);
      nk::repo::TDataForm module;  // each request makes its module
      const auto s = std::chrono::steady_clock::now();
      const bool made = nk::repo::MakeInvestList(module, request, work);
      step.seconds.push_back(Seconds(std::chrono::steady_clock::now() - s));
      ok = ok && made;
      rows = work.InvestList.Count();
      groups = static_cast<int>(work.KeyList.size());
    }
    NK_MEASURE_END();
    std::printf("%d groups left of the request\n", groups);
    step.Print(order == 1 ? "MakeInvestList, a year, by brand (target 300 ms)"
                          : "MakeInvestList, a year, by account (target 300 ms)",
               rows);
    ok = ok && step.seconds[step.seconds.size() / 2] <= 0.3;
  }
  view.Print("the view's rebuild: InvestTableMake + both holdings lists", viewRows);
  return ok ? 0 : 1;
}
