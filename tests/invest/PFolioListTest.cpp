// The portfolio's rows and wedges, from holding rows written by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "invest/PFolioView.h"
#include "store/Funcs.h"
#include "tests/data/CatalogueFixture.h"

namespace nktest {
namespace {

constexpr double kTwoPi = 6.283185307179586;

class PFolioListTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // Brands by index: 0 stock (risk 1), 1 stock (risk 0), 2 fund (risk 0), 3 bond (risk 2), 4 other.
    BrandList->Assign(Rows({u"10001|トヨタ自動車|7203|0|JP|1|0|0", u"10002|ソニーグループ|6758|0|JP|0|0|0",
                            u"20001|米国株ファンド|F01|0|US|0|1|0", u"30001|国債|B01|0|JP|2|0|0",
                            u"40001|金|G01|0|JP|1|0|0"}));
  }
  // A holding row of a list by brand: position kind, brand index, quantity (field 8), investment
  // (10), market value (15) and valuation profit (17).
  static QString Holding(QChar kind, int brand, double q, double inv, double mv, double profit) {
    QStringList f(17);
    f[0] = QStringLiteral("+2000000") + kind + QStringLiteral("%1").arg(brand, 4, 10, QChar(u'0'));
    f[1] = QStringLiteral("name");
    f[7] = QString::number(q);
    f[9] = QString::number(inv);
    f[14] = QString::number(mv);
    f[16] = QString::number(profit);
    return f.join(u'\t');
  }
  static QStringList Names(const QStringList& rows) {
    QStringList out;
    for (const QString& r : rows) out << GetTabField(r, 2);
    return out;
  }
};

TEST_F(PFolioListTest, RowsByBrandAscendByValueAsANumber) {
  const QStringList held = {
      Holding('1', 0, 100, 150000, 180000, 30000),
      Holding('5', 0, -700, -1050000, -980000, 70000),  // a short position as the list gives it
      Holding('7', 1, 10, 2000, 2100, -100),             // a smaller one with positive amounts
      Holding('1', 1, 50, 150000, 140000, -10000),    // same investment as the first row
      Holding('2', 2, 30.5, 540000, 600000, 60000),
  };
  const QStringList rows = nk::MakePFolioList(held, pfBrand, 0);
  // The padded text of the value put -2,000 after -1,050,000; as numbers it comes after it.
  EXPECT_EQ(Names(rows), QStringList({"トヨタ自動車:信売", "ソニーグループ:金融売", "トヨタ自動車", "ソニーグループ",
                                      "米国株ファンド"}));
  // Sell positions count negative whatever their sign in the list; the profit keeps its sign.
  EXPECT_EQ(rows[0], "50000\tトヨタ自動車:信売\t-700\t-1050000\t-980000\t70000");
  EXPECT_EQ(rows[1], "70001\tソニーグループ:金融売\t-10\t-2000\t-2100\t-100");
  EXPECT_EQ(rows[4], "20002\t米国株ファンド\t30.5\t540000\t600000\t60000");
  // Equal investments: the rest of the row decides (key "10000" before "10001").
  EXPECT_EQ(GetTabField(rows[2], 1), "10000");
  // By market value the order changes.
  EXPECT_EQ(Names(nk::MakePFolioList(held, pfBrand, 1)).mid(2),
            QStringList({"ソニーグループ", "トヨタ自動車", "米国株ファンド"}));
}

TEST_F(PFolioListTest, GroupingsSumByKindAndRiskAndSkipEmptyClasses) {
  const QStringList held = {Holding('1', 0, 100, 150000, 180000, 30000), Holding('1', 1, 50, 150000, 140000, -10000),
                            Holding('2', 2, 30, 300000, 330000, 30000), Holding('1', 4, 1, 1000, 900, -100)};
  // No bonds: no row. Stocks and the fund tie; the lower kind number counts as the larger.
  EXPECT_EQ(nk::MakePFolioList(held, pfBType, 0),
            QStringList({"4\tその他\t1\t1000\t900\t-100", "2\t投信\t30\t300000\t330000\t30000",
                         "1\t株式\t150\t300000\t320000\t20000"}));
  EXPECT_EQ(nk::MakePFolioList(held, pfBRisk, 0),
            QStringList({"2\t中ﾘｽｸ\t101\t151000\t180900\t29900", "1\t高ﾘｽｸ\t80\t450000\t470000\t20000"}));
}

// Two stock holdings of 900,000,000,000,000 each: the kind's total lies past the range; its
// investment and market value are written whole (narrowed where shown), positive; none stops at the
// range's end or wraps round to a negative figure.
TEST_F(PFolioListTest, AKindTotalPastTheAmountRangeIsWrittenWhole) {
  QStringList held;
  for (int brand : {0, 1}) {
    QStringList f = Holding('1', brand, 100, 0, 0, 0).split(u'\t');
    f[9] = f[14] = QStringLiteral("900000000000000");
    held << f.join(u'\t');
  }
  for (int order : {0, 1}) {
    const QStringList rows = nk::MakePFolioList(held, pfBType, order);
    ASSERT_EQ(rows.size(), 1) << order;
    EXPECT_EQ(GetTabField(rows[0], 2), QStringLiteral("株式"));
    for (int field : {4, 5}) EXPECT_EQ(GetTabField(rows[0], field), "1800000000000000") << rows[0].toStdString();
  }
}

// A kind's holdings of both signs whose sum passes the range's end on the way and comes back
// (a sell position counts against the portfolio): the kind's row holds the true sum.
TEST_F(PFolioListTest, AKindTotalThatPassesTheRangeAndComesBackIsTrue) {
  const auto t900 = [](QChar kind, int brand) {
    QStringList f = Holding(kind, brand, 1, 0, 0, 0).split(u'\t');
    f[9] = f[14] = QStringLiteral("900000000000000");
    return f.join(u'\t');
  };
  const QString held0 = t900('1', 0), held1 = t900('1', 1), sell0 = t900('5', 0), sell1 = t900('5', 1);
  const QStringList stocks = {"1\t株式\t1\t900000000000000\t900000000000000\t0"};
  struct Case {
    const char* name;
    QStringList held;
    QStringList rows;
  };
  const Case cases[] = {
      {"two holdings, then a sell position", {held0, held1, sell0}, stocks},
      {"a sell position between two holdings", {held0, sell0, held1}, stocks},
      {"two holdings and two sell positions: nothing left", {held0, held1, sell0, sell1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int order : {0, 1}) EXPECT_EQ(nk::MakePFolioList(c.held, pfBType, order), c.rows) << order;
  }
}

TEST_F(PFolioListTest, WedgesRunClockwiseFromNoonLargestFirst) {
  // Ascending rows: a short position, a sliver of 0.05 %, then 100, 300 and 600 (thousands).
  const QStringList rows = {"50000\t売り\t-1\t-5000\t-5000\t0", "10004\t端数\t1\t500\t500\t0",
                            "10003\tＣ\t1\t99500\t99500\t0", "10002\tＢ\t1\t300000\t300000\t0",
                            "10001\tＡ\t1\t600000\t600000\t0"};
  const nk::PieWedges w = nk::MakePieWedges(rows, 0);
  ASSERT_EQ(w.Count(), 5);
  EXPECT_EQ(w.TotalValue, Currency::FromInt(1000000));
  EXPECT_NEAR(w.Share(0), 60, 1e-9);
  EXPECT_NEAR(w.Share(2), 9.95, 1e-9);
  EXPECT_NEAR(w.Share(3), 0.05, 1e-9);
  EXPECT_LT(w.Share(4), 0);
  EXPECT_EQ(w.PositionList[0], (TPoint{0, 352}));
  // Wedge 0 ends at 60 % of the turn; its middle lies at 30 %.
  EXPECT_EQ(w.PositionList[1], (TPoint{static_cast<int>(std::lround(std::sin(0.6 * kTwoPi) * 182)),
                                       static_cast<int>(std::lround(std::cos(0.6 * kTwoPi) * 176))}));
  EXPECT_NEAR(w.CenterListX[0], std::sin(0.3 * kTwoPi), 1e-12);
  EXPECT_NEAR(w.CenterListY[0], std::cos(0.3 * kTwoPi), 1e-12);
  EXPECT_NEAR(w.EndAngle[1], 0.9 * kTwoPi, 1e-12);
  // The sliver keeps its place in the turn but gets no wedge; the short position neither.
  const std::vector<bool> drawn = {true, true, true, false, false};
  EXPECT_EQ(w.PieGraph, drawn);
  EXPECT_NEAR(w.EndAngle[3], kTwoPi, 1e-12);
  EXPECT_EQ(w.PositionList[5], (TPoint{-1000, -1000}));
  EXPECT_EQ(w.CenterListX[4], 0);
}

TEST_F(PFolioListTest, AmountsBeyondWhatTheTotalHoldsStillMakeOneWholePie) {
  // Totals past what an amount holds: the total is exact, so every wedge keeps its true share and
  // the shares add up to 100 % (a row written past the range counts at its end).
  const struct Case {
    const char* name;
    QStringList rows;
    std::vector<double> shares;
  } cases[] = {
      {"two of 900 trillion", {"2\tＢ\t1\t900000000000000\t1\t0", "1\tＡ\t1\t900000000000000\t1\t0"}, {50, 50}},
      {"three of 900 trillion and a sliver",
       {"4\tＤ\t1\t1\t1\t0", "3\tＣ\t1\t900000000000000\t1\t0", "2\tＢ\t1\t900000000000000\t1\t0",
        "1\tＡ\t1\t900000000000000\t1\t0"},
       {100.0 / 3, 100.0 / 3, 100.0 / 3, 100 / 2700000000000001.0}},
      {"one written past the range", {"2\tＢ\t1\t900000000000000\t1\t0", "3\tＣ\t1\t1e30\t1e30\t0"},
       {922337203685477.5807 / 1822337203685477.5807 * 100, 900000000000000 / 1822337203685477.5807 * 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nk::PieWedges w = nk::MakePieWedges(c.rows, 0);
    ASSERT_EQ(w.Count(), static_cast<int>(c.shares.size()));
    double shares = 0, turn = 0;
    for (int n = 0; n < w.Count(); ++n) {
      EXPECT_NEAR(w.Share(n), c.shares[n], 1e-9) << n;
      shares += w.Share(n);
      turn += c.shares[n] / 100 * kTwoPi;
      EXPECT_NEAR(w.EndAngle[n], turn, 1e-9) << n;
    }
    EXPECT_NEAR(shares, 100, 1e-9);
  }
}

TEST_F(PFolioListTest, PieIndexAtFindsTheWedgeUnderThePointer) {
  const QStringList rows = {"10003\tＣ\t1\t100000\t1\t0", "10002\tＢ\t1\t300000\t1\t0", "10001\tＡ\t1\t600000\t1\t0"};
  const nk::PieWedges w = nk::MakePieWedges(rows, 0);
  struct Case {
    int dx, dy, current, expected;
  } cases[] = {
      {0, -100, -1, 0},   // straight up: the start of the largest
      {100, 0, -1, 0},    // 3 o'clock
      {0, 100, -1, 0},    // 6 o'clock (half the turn, inside 60 %)
      {-100, 0, -1, 1},   // 9 o'clock: 75 %
      {-30, -100, -1, 2}, // just before noon: the last 10 %
      {2, 2, 1, 1},       // at the centre the highlight stays
      {-3, 0, -1, -1},
      {178, 0, -1, 0},    // 178 * 178 is still within 182 x 176
      {180, 0, 2, -1},    // beyond: outside
  };
  for (const Case& c : cases) EXPECT_EQ(nk::PieIndexAt(w, c.dx, c.dy, c.current), c.expected) << c.dx << "," << c.dy;
  // Nothing positive: no wedge anywhere.
  EXPECT_EQ(nk::PieIndexAt(nk::MakePieWedges({"50000\t売り\t-1\t-5000\t-5000\t0"}, 0), 0, -50, -1), -1);
}

}  // namespace
}  // namespace nktest
