// A graph whose sums pass what an amount holds tells the user so once, over its window, with the
// viewers' message: a balance of the data step that stops (the account trend) and a period's total
// the window works out (the account share trend). The same graphs over small amounts tell nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>

#include "data/AmountRange.h"
#include "graphs/GrfExec.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/ShareFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

struct Case {
  const char* what;
  const QString* graph;
  std::vector<double> april, may;  // lines on the share fixture's accounts 0, 1, 2
  int told;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }
const Case kCases[] = {
    // 900,000,000,000,000 twice on one account: its balance stops in the data step.
    {"TrendBalanceStops", &kAccTrend, {9e14}, {9e14}, 1},
    {"TrendSmall", &kAccTrend, {600}, {300}, 0},
    // Three accounts each within range: the window keeps the period's total exact, nothing stops.
    {"ShareTrendTotalKept", &kAccShareTrend, {9e14, 9e14, 9e14}, {}, 0},
    {"ShareTrendSmall", &kAccShareTrend, {600, 300, 100}, {}, 0},
};

class GraphSumPastRangeTest : public ShareTest, public ::testing::WithParamInterface<Case> {};

int TimesTold(const ScopedMessageResponder& messages) {
  return int(messages.Texts().count(nk::SumBeyondRangeMessage()));
}

TEST_P(GraphSumPastRangeTest, AStoppedSumIsToldOnceOverTheWindowAndNoneOtherwise) {
  const Case& c = GetParam();
  Balances(QStringLiteral("2024/04/05"), c.april);
  Balances(QStringLiteral("2024/05/05"), c.may);
  QList<QStringList> keys;
  for (size_t i = 0; i < c.april.size(); ++i) keys << AccKey(static_cast<int>(i));
  Request(*c.graph, QStringLiteral("2024/04/01"), QStringLiteral("2024/06/30"), keys);
  ScopedMessageResponder messages;
  bool toldOverWindow = false;
  const bool ran = RunOnModal([] { RunGraphExec(0); }, {[&](QWidget* w) {
                                EXPECT_TRUE(w->isVisible());
                                if (c.told > 0)
                                  toldOverWindow = QTest::qWaitFor([&] { return TimesTold(messages) > 0; }, 10000);
                              }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(toldOverWindow, c.told > 0);
  EXPECT_EQ(TimesTold(messages), c.told) << messages.Texts().join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Graphs, GraphSumPastRangeTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace nktest
