// The rules of today's status: periods and comparison dates against the periods fixture, the
// rankings, the percent text, the pie geometry and hit test, and the posting rule.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <map>

#include "common/DateText.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/InfoViewRules.h"

namespace {

using nktest::ParsedDate;

Currency InfoYen(int64_t v) { return Currency::FromInt(v); }

std::vector<TDateTime> FixtureStarts(int day) {
  std::vector<TDateTime> s;
  QFile f(nktest::FixturePath(QStringLiteral("periods/month_starts.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList l = in.readLine().trimmed().split(u' ');
    if (l.size() == 2 && l[0].toInt() == day) s.push_back(ParseDate(l[1]));
  }
  return s;
}

TEST(InfoViewRules, PeriodsAndComparisonDatesFollowTheFiscalMonths) {
  MonthOfStartDay = QStringLiteral("Current");
  StartMonthOfYear = 1;
  for (int day : {25, 31}) {
    StartDayOfMonth = day;
    const std::vector<TDateTime> s = FixtureStarts(day);
    ASSERT_GT(s.size(), 40u);
    for (const char* text : {"2024/03/01", "2024/02/29", "2024/12/31", "2025/01/24", "2025/05/31"}) {
      const TDateTime cur = ParsedDate(text);
      const int i = int(std::upper_bound(s.begin(), s.end(), cur) - s.begin()) - 1;
      ASSERT_GE(i, 24);
      const std::size_t u = std::size_t(i);
      const int y = i - i % 12;  // fiscal year starts in the fiscal month of January
      SCOPED_TRACE(QStringLiteral("day %1 date %2").arg(day).arg(QString::fromLatin1(text)).toStdString());
      struct {
        int catMode;
        TDateTime term1, term2, comp1, comp2;
        const char16_t* caption;
      } cat[] = {
          {0, s[u], s[u + 1] - 1, s[u - 1], s[u] - 1, u"(前 月)"},
          {1, s[u], s[u + 1] - 1, s[u - 12], s[u - 11] - 1, u"(前年同月)"},
          {2, s[u], s[u + 1] - 1, s[u - 24], s[u - 23] - 1, u"(前々年同月)"},
          {3, s[std::size_t(y)], s[std::size_t(y + 12)] - 1, s[std::size_t(y - 12)], s[std::size_t(y)] - 1, u"(前年度)"},
          {4, s[std::size_t(y)], s[std::size_t(y + 12)] - 1, s[std::size_t(y - 24)], s[std::size_t(y - 12)] - 1, u"(前々年度)"},
      };
      for (const auto& c : cat) {
        const nk::InfoPeriods p = nk::InfoPeriodsFor(cur, 0, c.catMode);
        EXPECT_EQ(p.term1, c.term1) << c.catMode;
        EXPECT_EQ(p.term2, c.term2) << c.catMode;
        EXPECT_EQ(p.comp1, c.comp1) << c.catMode;
        EXPECT_EQ(p.comp2, c.comp2) << c.catMode;
        EXPECT_EQ(p.compCaption, QString::fromUtf16(c.caption));
        EXPECT_EQ(p.unit, c.catMode >= 3 ? duYearly : duMonthly);
      }
      const TDateTime acc[] = {s[u] - 1, s[u - 11] - 1, s[u - 23] - 1, s[std::size_t(y)] - 1, s[std::size_t(y - 12)] - 1};
      for (int m = 0; m < 5; ++m) EXPECT_EQ(nk::InfoPeriodsFor(cur, m, 0).accCompare, acc[m]) << m;
    }
  }
  StartDayOfMonth = 1;
  const nk::InfoPeriods p = nk::InfoPeriodsFor(ParsedDate("2024/05/20"), 9, 9);  // modes out of range count as 0
  EXPECT_EQ(p.termText, QStringLiteral("月間（2024年5月1日～2024年5月31日）"));
  EXPECT_EQ(p.accCompare, ParsedDate("2024/04/30"));
  EXPECT_EQ(nk::InfoPeriodsFor(ParsedDate("2024/05/20"), 0, 3).termText, QStringLiteral("年間（2024年1月1日～2024年12月31日）"));
}

TEST(InfoViewRules, OverBudgetRanking) {
  using R = nk::InfoRankRow;
  // A = B and B = 0 never take part; equal ratios rank the higher row first.
  const auto ranked = nk::OverBudgetRanking({{1, InfoYen(100), InfoYen(100)}, {2, InfoYen(500), InfoYen(0)}, {3, InfoYen(150), InfoYen(100)},
                                             {4, InfoYen(300), InfoYen(200)}, {5, InfoYen(101), InfoYen(100)}, {6, InfoYen(-5), InfoYen(-10)}});
  std::vector<int> order;
  for (const R& r : ranked) order.push_back(r.index);
  EXPECT_EQ(order, (std::vector<int>{4, 3, 5}));
  // Decimals decide, and a ratio above ten million times the budget still ranks first.
  const auto fine = nk::OverBudgetRanking({{1, Currency::FromDouble(100.02), InfoYen(100)}, {2, Currency::FromDouble(100.01), InfoYen(100)},
                                           {3, InfoYen(2000000000), Currency::FromDouble(0.01)}, {4, InfoYen(300), InfoYen(100)},
                                           {5, InfoYen(250), InfoYen(100)}, {6, InfoYen(200), InfoYen(100)}});
  order.clear();
  for (const R& r : fine) order.push_back(r.index);
  EXPECT_EQ(order, (std::vector<int>{3, 4, 5, 6, 1}));
}

TEST(InfoViewRules, ExpenseRanking) {
  const auto ranked = nk::ExpenseRanking({{1, Currency::FromDouble(10.5), {}}, {2, Currency::FromDouble(10.25), {}},
                                          {3, InfoYen(0), {}}, {4, InfoYen(-3), {}}, {5, Currency::FromDouble(10.5), {}}});
  std::vector<int> order;
  for (const auto& r : ranked) order.push_back(r.index);
  EXPECT_EQ(order, (std::vector<int>{5, 1, 2}));
  // Equal amounts rank by their row numbers as texts: "9" after "10", so first.
  order.clear();
  for (const auto& r : nk::ExpenseRanking({{10, InfoYen(700), {}}, {9, InfoYen(700), {}}, {11, InfoYen(800), {}}}))
    order.push_back(r.index);
  EXPECT_EQ(order, (std::vector<int>{11, 9, 10}));
  order.clear();
  for (const auto& r : nk::OverBudgetRanking({{10, InfoYen(300), InfoYen(200)}, {9, InfoYen(150), InfoYen(100)}}))
    order.push_back(r.index);
  EXPECT_EQ(order, (std::vector<int>{9, 10}));
}

TEST(InfoViewRules, PercentText) {
  struct {
    Currency actual, budget;
    const char* text;
  } cases[] = {
      {InfoYen(150), InfoYen(100), "150.00"},
      {InfoYen(1), InfoYen(3), "33.33"},
      {InfoYen(123456), InfoYen(100), "123456.0"},     // 9 characters: cut to 8
      {InfoYen(99999999), InfoYen(1000), "9999999."},  // 7 digits before the point: cut
      {InfoYen(2000000000), InfoYen(1), "99999999"},   // more than 8 digits before the point
  };
  for (const auto& c : cases) EXPECT_EQ(nk::OverBudgetPercentText(c.actual, c.budget), QString::fromLatin1(c.text)) << c.text;
}

TEST(InfoViewRules, PieGeometry) {
  nk::PieValues v{InfoYen(50), InfoYen(25), InfoYen(25), {}, {}, {}};
  nk::PieGeometry g = nk::PieGeometryFor(v, InfoYen(100));
  EXPECT_EQ(g.position[0], QPoint(0, 76));
  EXPECT_EQ(g.position[1], QPoint(0, -76));   // half way: straight down
  EXPECT_EQ(g.position[2], QPoint(-82, 0));   // three quarters: left
  EXPECT_EQ(g.position[3], QPoint(0, 76));    // full circle
  EXPECT_EQ(g.position[4], QPoint(-1000, -1000));
  EXPECT_NEAR(g.centerX[0], 1.0, 1e-9);       // middle of the first slice points right
  EXPECT_NEAR(g.centerY[0], 0.0, 1e-9);
  EXPECT_TRUE(g.drawn[0] && g.drawn[1] && g.drawn[2]);
  EXPECT_FALSE(g.drawn[3]);
  // A slice under 0.001 of the total is not drawn.
  v = {InfoYen(100000), InfoYen(99), {}, {}, {}, {}};
  g = nk::PieGeometryFor(v, InfoYen(100099));
  EXPECT_TRUE(g.drawn[0]);
  EXPECT_FALSE(g.drawn[1]);
  // Nothing to draw without a total.
  g = nk::PieGeometryFor({}, InfoYen(0));
  EXPECT_FALSE(std::any_of(g.drawn.begin(), g.drawn.end(), [](bool b) { return b; }));
}

TEST(InfoViewRules, PieHitTest) {
  const nk::PieValues v{InfoYen(50), InfoYen(25), InfoYen(25), {}, {}, {}};
  struct {
    int dx, dy, current, slice;
  } cases[] = {
      {30, -30, -1, 0},  // upper right: first slice (clockwise from twelve)
      {30, 30, -1, 0},   // lower right
      {-30, 30, -1, 1},  // lower left
      {-30, -30, -1, 2}, // upper left
      {2, 2, 1, 1},      // centre band: the slice stays
      {3, 1, -1, -1},
      {78, 10, -1, 0},   // 6184: inside the circle
      {79, 0, -1, -1},   // 6241: outside
      {0, -79, -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nk::PieHitTest(c.dx, c.dy, v, InfoYen(100), c.current), c.slice) << c.dx << "," << c.dy;
  }
}

TEST(InfoViewRules, PostingRuleReachesEveryAncestorUpToLevelOne) {
  TStringListEs list;
  list.KeyPos = 3;
  list.KeyLen = 8;
  list.Assign({QStringLiteral("-07H900000\t支出"), QStringLiteral("-17F000001\t食費"), QStringLiteral(".27A000001\t外食"),
               QStringLiteral(".17A000003\t住居")});
  nk::PostInfoValue(list, QStringLiteral("7A000001"), 3, 4, Currency::FromDouble(-1200.5), QStringLiteral("1"));
  nk::PostInfoValue(list, QStringLiteral("7A000001"), 3, 4, InfoYen(-800), QStringLiteral("1"));
  nk::PostInfoValue(list, QStringLiteral("7Z999999"), 3, 4, InfoYen(-800), QStringLiteral("1"));  // not in the list
  EXPECT_EQ(GetTabField(list[2], 3), QStringLiteral("1"));
  EXPECT_EQ(GetTabField(list[2], 4), QStringLiteral("-2000.5"));
  EXPECT_EQ(GetTabField(list[1], 4), QStringLiteral("-2000.5"));
  EXPECT_EQ(GetTabField(list[0], 4), QString());  // level 0 is not posted
  EXPECT_EQ(GetTabField(list[3], 3), QString());
  // A flag "2" stays when a zero is posted with "1".
  nk::PostInfoValue(list, QStringLiteral("7A000003"), 5, 6, InfoYen(5), QStringLiteral("2"));
  nk::PostInfoValue(list, QStringLiteral("7A000003"), 5, 6, InfoYen(0), QStringLiteral("1"));
  EXPECT_EQ(GetTabField(list[3], 5), QStringLiteral("2"));
}

// Gathered postings give the rows that one posting at a time gives.
TEST(InfoPostingRuleTest, GatheredPostingsEqualSinglePostings) {
  TStringListEs one, many;
  for (TStringListEs* l : {&one, &many}) {
    l->KeyPos = 3;
    l->KeyLen = 8;
    l->Assign({QStringLiteral("-07H900000\t支出"), QStringLiteral("-17F000001\t食費"),
               QStringLiteral(".27A000001\t外食\t\t2\t100"), QStringLiteral(".27A000002\t食材"),
               QStringLiteral(".17A000003\t住居")});
  }
  const struct {
    const char* code;
    int value;
    bool amount;
  } posts[] = {{"7A000001", -300, false}, {"7A000002", 0, false}, {"7A000003", 50, true}, {"7A000001", 0, false},
               {"7Z000009", 7, true},     {"7A000002", -25, true}, {"7A000003", 0, false}};
  {
    nk::InfoPostings gathered(many, 3, 4);
    for (const auto& p : posts) {
      nk::PostInfoValue(one, QString::fromLatin1(p.code), 3, 4, InfoYen(p.value), p.amount ? QStringLiteral("2") : QStringLiteral("1"));
      gathered.Post(QString::fromLatin1(p.code), InfoYen(p.value), p.amount);
    }
  }
  for (int i = 0; i < one.Count(); ++i) EXPECT_EQ(many[i], one[i]) << i;
}

}  // namespace
