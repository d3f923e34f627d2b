// The graph data module over the March 2020 data set: each key's rows add up to what the data
// says (balances at the period end, sums of the period), row by row where the row is the point,
// and the work folder is left exactly as it was.
#include <gtest/gtest.h>

#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GraphDataTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    MakeMarchData();
    before_ = WorkFolderDigest();
  }
  void TearDown() override {
    // The builders read the data set and never write it.
    EXPECT_EQ(WorkFolderDigest(), before_);
    GraphTest::TearDown();
  }
  QMap<QString, QByteArray> before_;
};

const QString kMarch1 = QStringLiteral("2020/03/01");
const QString kMarch31 = QStringLiteral("2020/03/31");

TEST_F(GraphDataTest, AccountTrendRowsAddUpToTheBalancesAtThePeriodEnd) {
  Request(kAccTrend, kMarch1, kMarch31,
          {Key(QStringLiteral("1A000001")), Key(QStringLiteral("1A000002")), Key(QStringLiteral("1A000010")),
           Key(QStringLiteral("2A000007")), Key(QStringLiteral("4A100001"), QStringLiteral("1A000001;2A000007"))});
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  // Yen: 1000 opening + 300000 in February - 1200 - 3000 to the card - 50000 to the loan.
  EXPECT_EQ(SumOf(rows, QStringLiteral("1A000001")), Yen(246800));
  // Dollars: (50.20 + 10) at the rate of the period end, 110.
  EXPECT_EQ(SumOf(rows, QStringLiteral("1A000002")), Yen(6622));
  EXPECT_EQ(SumOf(rows, QStringLiteral("1A000010")), Yen(500));
  EXPECT_EQ(SumOf(rows, QStringLiteral("2A000007")), Yen(-2000));
  // A transfer between two members of a calculated account moves nothing.
  EXPECT_EQ(SumOf(rows, QStringLiteral("4A100001")), Yen(244800));
  const RowList dollar = [&] {
    RowList out;
    for (const auto& r : rows)
      if (r.first.startsWith(QStringLiteral("1A000002"))) out.push_back(r);
    return out;
  }();
  // The carried balance at the rate of the day before, the rate change on day 10, the line.
  const RowList expected = {{QStringLiteral("1A0000022020/03/01"), Yen(5020)},
                            {QStringLiteral("1A0000022020/03/10"), Yen(502)},
                            {QStringLiteral("1A0000022020/03/12"), Yen(1100)}};
  EXPECT_EQ(dollar, expected);
  // An account that opens in the period: its opening balance on its start date.
  EXPECT_EQ(SumOf(rows, QStringLiteral("1A0000102020/03/15")), Yen(500));
  EXPECT_EQ(SumOf(rows, QStringLiteral("1A0000102020/03/01")), Yen(0));
  // Group headers before the assets, the liabilities and the calculated accounts.
  QStringList codes;
  for (const QString& line : work_.KeyList) codes << line.left(8);
  EXPECT_EQ(codes, (QStringList{"1H900000", "1A000001", "1A000002", "1A000010", "2H900000", "2A000007", "4H900000",
                                "4A100001"}));
  // The window reads each line's rows from the series table, a header's none.
  ExpectDatedAsWritten(rows);
}

// +900 trillion twice in January and back once on February 10th: the carry into February lies
// beyond the range and stands at its end. A trend from February 15th opens with the balance
// summed from the account's start, and ends with its true figure, not one off by the lost part.
TEST_F(GraphDataTest, AnOpeningBalanceAfterACarryBeyondTheRangeIsSummedTrue) {
  const QString cash = QStringLiteral("1A000001"), salary = QStringLiteral("6A000001");
  for (const auto& [date, amount] : {std::pair{"2020/01/10", 9e14}, {"2020/01/11", 9e14}, {"2020/02/10", -9e14}})
    Store(Line(QString::fromLatin1(date), cash, salary, amount));
  engine_->ViewerMake(false);
  before_ = WorkFolderDigest();
  {
    nk::OpenedTable open(*engine_->ViewerTable, 1);
    ASSERT_EQ(engine_->GetViewerValue(QStringLiteral("A2020/02/01") + cash), Currency::FromRaw(INT64_MAX));
  }
  Request(kAccTrend, QStringLiteral("2020/02/15"), kMarch31, {Key(cash)});
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(SumOf(rows, cash + QStringLiteral("2020/02/15")), Currency::FromInt(900000000001000));
  EXPECT_EQ(SumOf(rows, cash), Currency::FromInt(900000000246800));
}

// The account opening on March 15th with 500 has lines before its start (700 in February, 100
// on March 5th), as a loan's can: they count from their own dates, as in every view, and the
// opening balance once, on the start date.
TEST_F(GraphDataTest, LinesBeforeAnAccountsStartCountFromTheirDates) {
  const QString acc = QStringLiteral("1A000010"), salary = QStringLiteral("6A000001");
  Store(Line(QStringLiteral("2020/02/20"), acc, salary, 700));
  Store(Line(QStringLiteral("2020/03/05"), acc, salary, 100));
  // The lines moved the start to February 20th: set back, as a loan's account keeps its start.
  const int at = AccountList->IndexOfKey(acc);
  QString row = AccountList->Strings(at);
  ASSERT_TRUE(row.contains(QStringLiteral("2020/02/20")));
  AccountList->Put(at, row.replace(QStringLiteral("2020/02/20"), QStringLiteral("2020/03/15")));
  engine_->AccountWrite();
  engine_->ViewerMake(false);
  before_ = WorkFolderDigest();
  struct Case {
    const char* from;
    const char* to;
    RowList expected;
  } cases[] = {
      {"2020/03/01", "2020/03/31",
       {{acc + QStringLiteral("2020/03/01"), Yen(700)}, {acc + QStringLiteral("2020/03/05"), Yen(100)},
        {acc + QStringLiteral("2020/03/15"), Yen(500)}}},
      {"2020/03/10", "2020/03/31", {{acc + QStringLiteral("2020/03/10"), Yen(800)}, {acc + QStringLiteral("2020/03/15"), Yen(500)}}},
      {"2020/03/20", "2020/03/31", {{acc + QStringLiteral("2020/03/20"), Yen(1300)}}},
  };
  for (const Case& c : cases) {
    Request(kAccTrend, QString::fromLatin1(c.from), QString::fromLatin1(c.to), {Key(acc)});
    RowList rows, mine;
    ASSERT_TRUE(Build(&rows));
    for (const auto& r : rows)
      if (r.first.startsWith(acc) && !r.second.IsZero()) mine.push_back(r);
    EXPECT_EQ(mine, c.expected) << c.from;
  }
}

TEST_F(GraphDataTest, EndRateModeValuesEverythingAtThePeriodEnd) {
  Request(kAccTrend, kMarch1, kMarch31, {Key(QStringLiteral("1A000002"))}, {{QStringLiteral("ORDER3"), QStringLiteral("1")}});
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  const RowList expected = {{QStringLiteral("1A0000022020/03/01"), Yen(5522)},
                            {QStringLiteral("1A0000022020/03/12"), Yen(1100)}};
  EXPECT_EQ(rows, expected);
}

TEST_F(GraphDataTest, APeriodToTheYear9999GivesTheRowsOfTheDaysThatHoldData) {
  // The dollar account and the brand holding are revalued on the days a rate or price changes;
  // a period running on to 9999/12/31 gives no row past the data's last change, and no walk
  // over the days between.
  engine_->PutBRate(QStringLiteral("10001"), QStringLiteral("2021/05/01"), 1000);
  engine_->PutBRate(QStringLiteral("10001"), QStringLiteral("2021/06/10"), 1100);
  engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2021/08/01"), 120);
  before_ = WorkFolderDigest();
  const QList<QStringList> keys = {Key(QStringLiteral("1A000002")), Key(QStringLiteral("1A500004"))};
  RowList toDataEnd, to9999;
  Request(kAccTrend, kMarch1, QStringLiteral("2021/12/31"), keys);
  ASSERT_TRUE(Build(&toDataEnd));
  Request(kAccTrend, kMarch1, QStringLiteral("9999/12/31"), keys);
  ASSERT_TRUE(Build(&to9999));
  EXPECT_EQ(to9999, toDataEnd);
  // The rate change of 2021/08/01 revalues the dollars: (50.20 + 10) x (120 - 110).
  EXPECT_EQ(SumOf(to9999, QStringLiteral("1A0000022021/08/01")), Yen(602));
}

TEST_F(GraphDataTest, ADollarBalancePastTheRangeIsValuedWhole) {
  // 2 x 900 trillion dollars at a rate below one (0.5 yen, 0.6 from April 10): the carry and the
  // rate change are worked from the whole balance (60.20 dollars besides), not from the balance
  // stopped at the range's end (which gave 461 and 92 trillion).
  engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2020/03/28"), 0.5);
  engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2020/04/10"), 0.6);
  for (const char* date : {"2020/03/29", "2020/03/30"})
    Store(Line(QString::fromLatin1(date), QStringLiteral("1A000002"), QStringLiteral("6A000001"), 9e14));
  engine_->ViewerMake(false);
  before_ = WorkFolderDigest();
  Request(kAccTrend, QStringLiteral("2020/04/01"), QStringLiteral("2020/04/30"), {Key(QStringLiteral("1A000002"))});
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(rows, (RowList{{QStringLiteral("1A0000022020/04/01"), Currency::FromInt(900000000000030)},
                           {QStringLiteral("1A0000022020/04/10"), Currency::FromInt(180000000000006)}}));
}

TEST_F(GraphDataTest, BrandHoldingIsValuedAtItsPrices) {
  engine_->PutBRate(QStringLiteral("10001"), QStringLiteral("2021/05/01"), 1000);
  engine_->PutBRate(QStringLiteral("10001"), QStringLiteral("2021/06/10"), 1100);
  before_ = WorkFolderDigest();
  // 100 shares: at the price of the day before the period, then the price change of the 10th.
  Request(kAccTrend, QStringLiteral("2021/06/01"), QStringLiteral("2021/06/30"), {Key(QStringLiteral("1A500004"))});
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(rows, (RowList{{QStringLiteral("1A5000042021/06/01"), Yen(100000)},
                           {QStringLiteral("1A5000042021/06/10"), Yen(10000)}}));
  // Valued at the period end's price throughout: no revaluation.
  Request(kAccTrend, QStringLiteral("2021/06/01"), QStringLiteral("2021/06/30"), {Key(QStringLiteral("1A500004"))},
          {{QStringLiteral("ORDER3"), QStringLiteral("1")}});
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(rows, (RowList{{QStringLiteral("1A5000042021/06/01"), Yen(110000)}}));
}

// 100 shares priced 20 trillion yen (2,000 trillion) in a calculated account with a card owing
// 1,800 trillion: the holding is valued whole, so the account's carried balance is its true
// figure, 200 trillion more than with the shares at 1,000 yen and no such debts (on main the
// holding stopped at the range's end first).
TEST_F(GraphDataTest, ABrandHoldingWhoseValueIsPastTheRangeIsValuedWhole) {
  constexpr double T = 1e12;
  engine_->PutBRate(QStringLiteral("10001"), QStringLiteral("2021/05/01"), 1000);
  const QList<QStringList> keys = {Key(QStringLiteral("4A100001"), QStringLiteral("1A500004;2A000007"))};
  const auto carried = [&] {
    engine_->ViewerMake(false);
    before_ = WorkFolderDigest();
    Request(kAccTrend, QStringLiteral("2021/06/01"), QStringLiteral("2021/06/30"), keys);
    RowList rows;
    EXPECT_TRUE(Build(&rows));
    return SumOf(rows, QStringLiteral("4A1000012021/06/01"));
  };
  const Currency plain = carried();
  engine_->PutBRate(QStringLiteral("10001"), QStringLiteral("2021/05/01"), 20 * T);
  for (const char* date : {"2021/05/10", "2021/05/11"})
    Store(Line(QString::fromLatin1(date), QStringLiteral("2A000007"), QStringLiteral("7A000002"), -900 * T));
  EXPECT_EQ(carried(), (plain + Yen(2000 * T - 100000 - 1800 * T)).Within());
}

// A dollar income of ten trillion at 150 yen (1,500 trillion yen, past what an amount holds) and one
// of -9,999,999,000,000 dollars the next day: each line's yen value goes into the graph whole, so
// the category's month and the account's trend read the true 150,000,000 yen (each line stopped at
// the range's end first, and the two cancelled out).
TEST_F(GraphDataTest, ALineWorthMoreThanTheRangeInYenGoesInWhole) {
  engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2020/05/01"), 150);
  Store(Line(QStringLiteral("2020/05/10"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), 1e13));
  Store(Line(QStringLiteral("2020/05/11"), QStringLiteral("1A000002"), QStringLiteral("6A000001"), -(1e13 - 1e6)));
  engine_->ViewerMake(false);
  before_ = WorkFolderDigest();
  RowList rows;
  Request(kCatTrend, QStringLiteral("2020/05/01"), QStringLiteral("2020/05/31"), {Key(QStringLiteral("6A000001"))});
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(SumOf(rows, QStringLiteral("6A000001")), Yen(150000000));
  // In a calculated account over the dollar account: its change over the month, in yen.
  Request(kAccTrend, QStringLiteral("2020/05/01"), QStringLiteral("2020/05/31"),
          {Key(QStringLiteral("4A100002"), QStringLiteral("1A000002"))});
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(SumOf(rows, QStringLiteral("4A1000022020/05/1")), Yen(150000000));
}

TEST_F(GraphDataTest, CategoryTrendSumsThePeriodAndFiltersByGroup) {
  const QList<QStringList> keys = {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000001")),
                                   Key(QStringLiteral("7A000002")),
                                   Key(QStringLiteral("9A600001"), QStringLiteral("6A000001;7A000001"))};
  Request(kCatTrend, kMarch1, kMarch31, keys);
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(SumOf(rows, QStringLiteral("6A000001")), Yen(1100));  // ten dollars on the 12th
  EXPECT_EQ(SumOf(rows, QStringLiteral("7A000001")), Yen(-1200));
  EXPECT_EQ(SumOf(rows, QStringLiteral("7A000002")), Yen(-5000));
  EXPECT_EQ(SumOf(rows, QStringLiteral("9A600001")), Yen(-100));
  // Only the lines of the food line's memo group.
  Request(kCatTrend, kMarch1, kMarch31, keys, {{QStringLiteral("GROUPLIST"), foodGroup_}});
  ASSERT_TRUE(Build(&rows));
  EXPECT_EQ(rows, (RowList{{QStringLiteral("7A0000012020/03/05"), Yen(-1200)},
                           {QStringLiteral("9A6000012020/03/05"), Yen(-1200)}}));
}

TEST_F(GraphDataTest, BudgetPairsAreNegatedForExpenses) {
  Request(kBudget, kMarch1, kMarch31,
          {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000003"))});
  ASSERT_TRUE(Build());
  // 7A000003 has neither amount and goes; headers come before each group.
  EXPECT_EQ(work_.KeyList, GraphRows({u"6H900000|収  入", u"6A000001|名前 6A000001|6A000001|1100|2000",
                                u"7H900000|支  出", u"7A000001|名前 7A000001|7A000001|1200|1500"}));
  ExpectAmountsAsWritten();
  EXPECT_EQ(work_.Series.Amount(3, 1), Yen(1500));

  // A period on to 9999/12/31 takes the same budgets as one to the data's end.
  const QList<QStringList> keys = {Key(QStringLiteral("7A000001"))};
  RowList toDataEnd, to9999;
  Request(kBudget, kMarch1, QStringLiteral("2021/12/31"), keys);
  ASSERT_TRUE(Build(&toDataEnd));
  Request(kBudget, kMarch1, QStringLiteral("9999/12/31"), keys);
  ASSERT_TRUE(Build(&to9999));
  EXPECT_EQ(to9999, toDataEnd);
}

TEST_F(GraphDataTest, PeriodComparisonSumsBothPeriods) {
  Request(kCompare, kMarch1, kMarch31, {Key(QStringLiteral("7A000001"))},
          {{QStringLiteral("REPORTSDATE1"), QStringLiteral("2020/04/01")},
           {QStringLiteral("REPORTSDATE2"), QStringLiteral("2020/04/30")}});
  ASSERT_TRUE(Build());
  EXPECT_EQ(work_.KeyList, GraphRows({u"7H900000|支  出", u"7A000001|名前 7A000001|7A000001|1200|700"}));
  ExpectAmountsAsWritten();
}

TEST_F(GraphDataTest, YearOverYearPutsEachMonthBesideTheYearBefore) {
  // Fiscal years from April: 2020/03 is month 12 of the earlier year, 2020/04 month 1 of the later.
  Request(kYearOverYear, QStringLiteral("2020/01/01"), QString(), {Key(QStringLiteral("7A000001")),
                                                                   Key(QStringLiteral("7A000003"))});
  ASSERT_TRUE(Build());
  QStringList values(24, QStringLiteral("0"));
  values[1] = QStringLiteral("700");    // April, later year
  values[22] = QStringLiteral("1200");  // March, earlier year
  EXPECT_EQ(work_.KeyList, QStringList({QStringLiteral("7H900000\t支  出"),
                                  QStringLiteral("7A000001\t名前 7A000001\t7A000001\t") + values.join(u';')}));
  ExpectAmountsAsWritten();
  EXPECT_EQ(work_.Series.Amount(1, 22), Yen(1200));
}

TEST_F(GraphDataTest, LoanRowsSeparateMovesAndInterest) {
  Request(kLoan, kMarch1, kMarch31, {Key(QStringLiteral("2A000008"))});
  RowList rows;
  ASSERT_TRUE(Build(&rows));
  nk::WideSum moves, interest;
  for (const auto& [k, v] : rows) (k.endsWith(u'1') ? interest : moves) += v;
  EXPECT_EQ(moves.Within(), Yen(-30000000 + 50000 - 800));
  EXPECT_EQ(interest.Within(), Yen(-800));
  EXPECT_EQ(SumOf(rows, QStringLiteral("2A0000082020/03/271")), Yen(-800));
  EXPECT_EQ(work_.KeyList, GraphRows({u"2A000008|名前 2A000008|2A000008"}));
  // The loan window reads the rows from the series table: moves and interest apart by flag.
  ExpectDatedAsWritten(rows);
}

TEST_F(GraphDataTest, AccountPieOrdersByTotalAndTiesByText) {
  // 99.8 and 100.2 round to the same whole number: the key line's text decides. The host sends
  // the pie's one date as REPORTDATE1 only; no account is left out for want of a period end.
  Request(kAccShare, kMarch31, QString(),
          {Key(QStringLiteral("1A000021")), Key(QStringLiteral("1A000020")), Key(QStringLiteral("1A000001"))});
  ASSERT_TRUE(Build());
  // The two small accounts stay behind the other-line that stands for them.
  EXPECT_EQ(work_.KeyList, GraphRows({u"1H900000|資  産||247000", u"1A000001|名前 1A000001|1A000001|246800",
                                u"1W100000|その他(占有率2％未満のｱｶｳﾝﾄ)|1A000020;1A000021|200",
                                u"1A000020|名前 1A000020|1A000020|99.8", u"1A000021|名前 1A000021|1A000021|100.2"}));
  ExpectAmountsAsWritten();
  EXPECT_EQ(work_.Series.Amount(2), Yen(200));
}

// Two more small accounts whose balances lie half-way between whole numbers.
class GraphDataHalvesTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    const int liabilities = AccountList->IndexOfKey(QStringLiteral("2H900000"));
    ASSERT_GT(liabilities, 0);
    AccountList->Insert(liabilities, GraphRows({u".21A000023|小口Ｄ||12|JP|2020/01/01|100.5"})[0]);
    AccountList->Insert(liabilities, GraphRows({u".21A000022|小口Ｃ||12|JP|2020/01/01|99.5"})[0]);
    WriteSettings({});
    MakeMarchData();
  }
};

TEST_F(GraphDataHalvesTest, AccountPieRoundsHalvesOfItsOrderUp) {
  // 10^14 - 99.5 rounds up past 10^14 - 100.5: the larger total comes first whatever the text.
  Request(kAccShare, kMarch31, QString(),
          {Key(QStringLiteral("1A000022")), Key(QStringLiteral("1A000023")), Key(QStringLiteral("1A000001"))});
  ASSERT_TRUE(Build());
  EXPECT_EQ(work_.KeyList, GraphRows({u"1H900000|資  産||247000", u"1A000001|名前 1A000001|1A000001|246800",
                                u"1W100000|その他(占有率2％未満のｱｶｳﾝﾄ)|1A000023;1A000022|200",
                                u"1A000023|名前 1A000023|1A000023|100.5", u"1A000022|名前 1A000022|1A000022|99.5"}));
}

// 食費 is a parent of 外食 and 食料品 with a budget of its own (40,000 in November and
// December); 日用品 is a leaf with a budget (10,000 in December). Amounts of expenses are
// booked negative.
class GraphBudgetParentTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    const int daily = CategoryList->IndexOfKey(QStringLiteral("7A000003"));
    ASSERT_GT(daily, 0);
    const QStringList food =
        GraphRows({u"-27A000010|食費||7A", u".37A000011|外食||7A", u".37A000012|食料品||7A"});
    for (int i = 0; i < food.size(); ++i) CategoryList->Insert(daily + i, food[i]);
    WriteSettings({});
    Store(Line(QStringLiteral("2026/11/03"), QStringLiteral("1A000001"), QStringLiteral("7A000011"), -12000));
    Store(Line(QStringLiteral("2026/12/10"), QStringLiteral("1A000001"), QStringLiteral("7A000012"), -30000));
    Store(Line(QStringLiteral("2026/12/12"), QStringLiteral("1A000001"), QStringLiteral("7A000003"), -4000));
    Budget(QStringLiteral("2026/11"), QStringLiteral("7A000010"), -40000);
    Budget(QStringLiteral("2026/12"), QStringLiteral("7A000010"), -40000);
    Budget(QStringLiteral("2026/12"), QStringLiteral("7A000003"), -10000);
    engine_->ViewerMake(false);
  }
};

TEST_F(GraphBudgetParentTest, ABudgetOnAParentCategoryIsShownAtEveryLevel) {
  const QString food = QStringLiteral("7A000010"), eatOut = QStringLiteral("7A000011"),
                grocery = QStringLiteral("7A000012"), daily = QStringLiteral("7A000003");
  struct Case {
    const char* level;
    QList<QStringList> keys;  // as the request dialog sends them
    QStringList lines;
  };
  const Case cases[] = {
      // All levels: the leaves alone are sent; the parent gets a line of its own before them,
      // summing its subtree's actual amounts against its budget.
      {"all levels",
       {Key(eatOut), Key(grocery), Key(daily)},
       GraphRows({u"7H900000|支  出", u"7A000010|食費|7A000010;7A000011;7A000012|42000|80000",
                  u"7A000011|名前 7A000011|7A000011|12000|0", u"7A000012|名前 7A000012|7A000012|30000|0",
                  u"7A000003|名前 7A000003|7A000003|4000|10000"})},
      // One level: the parent is sent with its subtree as members and holds its budget itself.
      {"one level",
       {Key(food, food + u';' + eatOut + u';' + grocery), Key(daily)},
       GraphRows({u"7H900000|支  出", u"7A000010|名前 7A000010|7A000010;7A000011;7A000012|42000|80000",
                  u"7A000003|名前 7A000003|7A000003|4000|10000"})},
      // None of the parent's categories chosen: no line for it.
      {"parent's categories left out", {Key(daily)}, GraphRows({u"7H900000|支  出", u"7A000003|名前 7A000003|7A000003|4000|10000"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Request(kBudget, QStringLiteral("2026/11/01"), QStringLiteral("2026/12/31"), c.keys);
    ASSERT_TRUE(Build());
    EXPECT_EQ(work_.KeyList, c.lines);
    ExpectAmountsAsWritten();
  }
}

TEST_F(GraphDataTest, NothingToShowIsTold) {
  ScopedMessageResponder answers;
  Request(kCatTrend, QStringLiteral("2010/01/01"), QStringLiteral("2010/12/31"), {Key(QStringLiteral("7A000001"))});
  EXPECT_FALSE(Build());
  // An unknown graph name writes no rows either.
  Request(QStringLiteral("円グラフ"), kMarch1, kMarch31, {Key(QStringLiteral("7A000001"))});
  EXPECT_FALSE(Build());
  EXPECT_EQ(answers.Texts(), QStringList(2, QStringLiteral("対象データはありませんでした。")));
}

}  // namespace
}  // namespace nktest
