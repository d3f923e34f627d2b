// Graph figures summed step by step over lines of both signs that pass the end of the amount range
// and come back: each figure is the true one, and only a figure that itself lies past the range
// stands at its end. 900,000,000,000,000 twice and then taken off twice runs 900T, the end, 900T,
// 0 (a running total stopped at every step would come back from the end to about 22T and -878T).
#include <gtest/gtest.h>

#include <functional>

#include "graphs/Graph01.h"
#include "graphs/Graph02.h"
#include "graphs/Graph08.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/ShareFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

const Currency kEnd = Currency::FromRaw(INT64_MAX);
Currency T900() { return Currency::FromInt(900000000000000); }

class GraphRunningSumsTest : public ShareTest {
 protected:
  // Runs the window on the prepared request, ticks 累積 when asked, and gives the first series'
  // figure of each period as the window holds them.
  template <typename Form>
  std::vector<Currency> Figures(bool tickRunning, const std::function<Currency(const Form&, int)>& figure, int periods) {
    Form form(request_, work_);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1000, 700);
    std::vector<Currency> out;
    RunModal(&form, {[&] {
                       if (tickRunning) UserClick(form.TotalCheckBox);
                     },
                     [&] {
                       for (int p = 0; p < periods; ++p) out.push_back(figure(form, p));
                       UserKey(&form, Qt::Key_Escape);
                     }});
    return out;
  }
};

TEST_F(GraphRunningSumsTest, RunningTotalsComeBackFromPastTheRange) {
  ScopedMessageResponder messages;
  // The same four months on an account and on three categories, one for each graph.
  const QStringList months = {"2024/04/05", "2024/05/05", "2024/06/05", "2024/07/05"};
  const double moves[] = {9e14, 9e14, -9e14, -9e14};
  for (int m = 0; m < 4; ++m) {
    Balances(months[m], {moves[m]});
    Spend(months[m], {moves[m], moves[m], moves[m]});
  }
  struct Case {
    const char* name;
    std::function<std::vector<Currency>()> run;
  };
  const Case cases[] = {
      {"account balances (trend)",
       [&] {
         HandKind(Kind::AccountTrendGraph);
         Prepare(kAccTrend, {AccKey(0)}, "2024/04/01", "2024/07/31");
         return Figures<TGraph01Form>(false, [](const TGraph01Form& f, int p) { return f.Values()[p][0]; }, 4);
       }},
      {"category running totals (trend, 累積; spending lies below zero)",
       [&] {
         HandKind(Kind::CategoryTrendGraph);
         Prepare(kCatTrend, {CatKey(0)}, "2024/04/01", "2024/07/31");
         return Figures<TGraph01Form>(true, [](const TGraph01Form& f, int p) { return -f.Values()[p][0]; }, 4);
       }},
      {"category running totals (share trend, 累積)",
       [&] {
         HandKind(Kind::CategoryShareTrendGraph);
         Prepare(kCatShareTrend, {CatKey(1)}, "2024/04/01", "2024/07/31");
         return Figures<TGraph02Form>(true, [](const TGraph02Form& f, int p) { return f.Shares()[p][0]; }, 4);
       }},
      {"the later year's running totals (year over year, 累積)",
       [&] {
         HandKind(Kind::YearOverYearGraph);
         Prepare(kYearOverYear, {CatKey(2)}, "2024/01/01", QString());
         return Figures<TGraph08Form>(true, [](const TGraph08Form& f, int p) { return f.Values()[p][1]; }, 4);
       }},
  };
  const std::vector<Currency> expected = {T900(), kEnd, T900(), Currency()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(), expected);
  }
}

// Lines of both signs within one period: the period's sum is their true sum.
TEST_F(GraphRunningSumsTest, APeriodsLinesSumTrueWhenTheyPassTheRangeAndComeBack) {
  ScopedMessageResponder messages;
  Spend("2024/04/05", {9e14});
  Spend("2024/04/06", {9e14});
  Spend("2024/04/07", {-9e14});
  struct Case {
    const char* name;
    std::function<Currency()> run;
  };
  const Case cases[] = {
      {"trend",
       [&] {
         HandKind(Kind::CategoryTrendGraph);
         Prepare(kCatTrend, {CatKey(0)}, "2024/04/01", "2024/07/31");
         return -Figures<TGraph01Form>(false, [](const TGraph01Form& f, int p) { return f.Values()[p][0]; }, 1)[0];
       }},
      {"share trend",
       [&] {
         HandKind(Kind::CategoryShareTrendGraph);
         Prepare(kCatShareTrend, {CatKey(0)}, "2024/04/01", "2024/07/31");
         return Figures<TGraph02Form>(false, [](const TGraph02Form& f, int p) { return f.Shares()[p][0]; }, 1)[0];
       }},
      {"year over year",
       [&] {
         HandKind(Kind::YearOverYearGraph);
         Prepare(kYearOverYear, {CatKey(0)}, "2024/01/01", QString());
         return Figures<TGraph08Form>(false, [](const TGraph08Form& f, int p) { return f.Values()[p][1]; }, 1)[0];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(), T900());
  }
}

// A key over two accounts carried into the period, one past the range (1,800 trillion) and one
// owing 900 trillion: the key opens at its true 900 trillion, not at a figure worked from the
// first account's balance stopped at the range's end (about 22 trillion).
TEST_F(GraphRunningSumsTest, AKeyCarriedInOverAnAccountPastTheRangeOpensTrue) {
  ScopedMessageResponder messages;
  Balances("2024/03/05", {9e14, -9e14});
  Balances("2024/03/06", {9e14});
  HandKind(Kind::AccountTrendGraph);
  Prepare(kAccTrend, {QStringList{Acc(0), QStringLiteral("二つの口座"), Acc(0) + u';' + Acc(1)}}, "2024/04/01", "2024/05/31");
  EXPECT_EQ(Figures<TGraph01Form>(false, [](const TGraph01Form& f, int p) { return f.Values()[p][0]; }, 2),
            std::vector<Currency>({T900(), T900()}));
}

}  // namespace
}  // namespace nktest
