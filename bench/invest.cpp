// The investment work tables and holdings lists over 200 brands and 20,000 trades stored through
// TradeWrite (purchases, partial sales, dividends, splits, margin sells with buy-backs, moves
// between two investment accounts, a fifth of the brands in dollars): InvestTableMake followed by
// the holdings list by account and by brand. A small timed program: prints the best of a few runs.
// Arguments: trades (20000), runs (5), and a folder that keeps the written tables: when it holds
// them already (made with the same trade count), the writing, which takes far longer than what
// is measured, is skipped.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "controls/ProgBar.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/LineRecords.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "bench/InvestBenchSet.h"
#include "bench/MeasureToggle.h"


using namespace nkbench;

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  // Rates read back from reused tables start cold; freshly written ones stay cached.
  if (OpenInvestSet(argc, argv, dir.path())) {
    MRateCacheClear();
    BRateCacheClear();
  }

  TStringListEs list;
  double bestMake = 1e9, bestAll = 1e9;
  int rowsA = 0, rowsB = 0;
  const TDateTime evalDate = ParseDate("2026/12/10");
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  NK_MEASURE_BEGIN();
  for (int run = 0; run < runs; ++run) {
    const auto s = std::chrono::steady_clock::now();
    DataForm->InvestTableMake(evalDate, QString(), true);
    const auto m = std::chrono::steady_clock::now();
    DataForm->InvestListMake(ikAccount, imHolder, evalDate, list, false, u'0');
    rowsA = list.Count();
    DataForm->InvestListMake(ikBrand, imHolder, evalDate, list, false, u'0');
    rowsB = list.Count();
    const auto e = std::chrono::steady_clock::now();
    bestMake = std::min(bestMake, Seconds(m - s));
    bestAll = std::min(bestAll, Seconds(e - s));
  }
  NK_MEASURE_END();
  // The trade dialog's rebuild: the tables of one position key only.
  QString posKey;
  GetTradeBrandKey(QStringLiteral("10001"), ttBuy, posKey);
  double bestKey = 1e9;
  for (int run = 0; run < runs; ++run) {
    const auto s = std::chrono::steady_clock::now();
    DataForm->InvestTableMake(evalDate, posKey, false);
    bestKey = std::min(bestKey, Seconds(std::chrono::steady_clock::now() - s));
  }
  std::printf("InvestTableMake for position key %s: best of %d %.1f ms (target 30 ms)\n", qPrintable(posKey), runs,
              bestKey * 1e3);
  std::printf("InvestTableMake: best of %d %.1f ms\n", runs, bestMake * 1e3);
  std::printf("InvestTableMake + holdings by account (%d rows) and by brand (%d rows): best of %d %.1f ms (target 200 ms)\n",
              rowsA, rowsB, runs, bestAll * 1e3);
  return bestAll < 0.2 ? 0 : 1;
}
