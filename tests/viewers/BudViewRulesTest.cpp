// The budget viewer's rules as tables: the category tree it shows, the column kinds and widths
// by mode, its left column, the period dates against the periods fixture (written apart from
// the program), and the text and colour of every kind of amount cell.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <array>
#include <map>

#include "common/DateText.h"
#include "common/TestSupport.h"
#include "data/Periods.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"
#include "viewers/BudViewRules.h"
#include "viewers/ViewerCalls.h"

namespace {

using nktest::ParsedDate;

// Takes '|' for the tab between fields, so ".26A000001|給与||6A" becomes four fields with the third
// empty. A bar can therefore not stand inside a field's text.
QStringList BudRuleRows(std::initializer_list<const char*> rows) {
  QStringList out;
  for (const char* r : rows) out << QString::fromUtf8(r).replace(u'|', u'\t');
  return out;
}

// Splits each line at single spaces, so two spaces in a row would give an empty field and shift
// those after it. A file that can't be opened gives an empty list and no failure here, so the
// caller has to check that it got lines.
std::vector<QStringList> FixtureLines(const char* name) {
  std::vector<QStringList> lines;
  QFile f(nktest::FixturePath(QStringLiteral("periods/") + QLatin1String(name)));
  if (!f.open(QIODevice::ReadOnly)) return lines;
  QTextStream in(&f);
  while (!in.atEnd()) lines.push_back(in.readLine().trimmed().split(u' '));
  return lines;
}

// The rules read their settings from globals, so SetUp puts all the ones used here back before
// each test. That is why a test may change RowHeight or MinusColor midway without restoring it.
class BudViewRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = ParsedDate("2023/04/01");
    // The expected group widths follow from these two: mode 3 is 80 + 50 = 130, mode 4 is 3 * 80 =
    // 240 and mode 5 is 80 + 80 + 50 = 210.
    ValueColWidth = 80;
    RatioColWidth = 50;
    NameColWidth = 150;
    RowHeight = 20;
    FldLength = 12;
    BaseMTypeDecimals = 0;
    MinusColor = clRed;
    // Reset here and again in TearDown, because a test may replace one of the viewer's calls with
    // its own function, which must not reach the next test.
    nk::ResetViewerCalls();
  }
  void TearDown() override { nk::ResetViewerCalls(); }
};

TEST_F(BudViewRulesTest, TreeDropsTransfersCashFlowAndNewRowsAndNamesTheRoot) {
  int sections = 0;
  const QStringList rows = nk::MakeBudRows(BudRuleRows({
                                               "-05H900000|アクチュアルデータ||5H",
                                               "-16H900000|収　入||6H",
                                               ".26A000001|給与||6A",
                                               ".26N900000|新しいカテゴリー...||6N",
                                               "-17H900000|支　出||7H",
                                               ".27A000001|食費||7A",
                                               "-19H900000|計算カテゴリー||9H",
                                               ".29S600001|収入||9S",
                                               ".29S700001|支出||9S",
                                               ".1MS911000|振替||MS",
                                           }),
                                           sections);
  // Ten rows go in and five stay: the root, the two headings 6H and 7H and one category under
  // each. The "new category" row, both 9S rows, the transfer row and the 9H heading left without
  // members go.
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[0], QStringLiteral("-05H900000\t予算データ\t\t5H"));
  // mid(2, 8) skips the tree mark and the level digit and leaves the eight-character key.
  EXPECT_EQ(rows[2].mid(2, 8), QStringLiteral("6A000001"));
  EXPECT_EQ(rows[4].mid(2, 8), QStringLiteral("7A000001"));  // the memberless "9H900000" went
  // The root line is not counted as a section, only the headings 6H and 7H are.
  EXPECT_EQ(sections, 2);

  // With members the calculation header stays, also when the list goes on after its members.
  const QStringList kept = nk::MakeBudRows(BudRuleRows({"-05H900000|x||5H", "-19H900000|計算カテゴリー||9H",
                                                 ".29A600001|収支||9A|6A000001", ".29S600001|収入||9S"}),
                                           sections);
  // The 9A row counts as a member and keeps its heading, while the 9S row after it is still
  // dropped: root, heading and member remain.
  ASSERT_EQ(kept.size(), 3);
  EXPECT_EQ(kept[1].mid(2, 8), QStringLiteral("9H900000"));
  // The variable still held 2 from the call before, so this also shows that the count is set anew
  // and not added to.
  EXPECT_EQ(sections, 1);
  // A header followed by another section's head has no members either.
  const QStringList dropped = nk::MakeBudRows(
      BudRuleRows({"-05H900000|x||5H", "-19H900000|計算||9H", "-16H900000|収　入||6H", ".26A000001|給与||6A"}), sections);
  EXPECT_EQ(dropped.size(), 3);
  EXPECT_EQ(sections, 1);
}

TEST_F(BudViewRulesTest, ColumnKindsIndexesAndWidthsPerMode) {
  using nk::bkActual, nk::bkBudget, nk::bkDifference, nk::bkRate;
  struct Case {
    int mode;
    int group;                   // columns per period
    int width;                   // GroupWidth
    // The kinds repeat with the group's size from column 2 on, so in a mode with two columns per
    // period column 4 is the budget of the next period.
    nk::TBudColKind kinds[3];    // BudGrid columns 2, 3, 4
    nk::TBudColKind summary[3];  // BudGridS columns 0, 1, 2 (up to the group's size)
  } cases[] = {
      {0, 1, 80, {bkBudget, bkBudget, bkBudget}, {bkBudget}},
      {1, 2, 160, {bkBudget, bkActual, bkBudget}, {bkBudget, bkActual}},
      {2, 2, 160, {bkBudget, bkDifference, bkBudget}, {bkBudget, bkDifference}},
      {3, 2, 130, {bkBudget, bkRate, bkBudget}, {bkBudget, bkRate}},
      {4, 3, 240, {bkBudget, bkActual, bkDifference}, {bkBudget, bkActual, bkDifference}},
      {5, 3, 210, {bkBudget, bkActual, bkRate}, {bkBudget, bkActual, bkRate}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(nk::BudGroupSize(c.mode), c.group);
    EXPECT_EQ(nk::BudGroupWidth(c.mode), c.width);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(nk::BudColKind(c.mode, 2 + i, true), c.kinds[i]) << i;
    // The summary grid has no columns before its group, so its kinds start at column 0, and only
    // one group of them is checked.
    for (int i = 0; i < c.group; ++i) EXPECT_EQ(nk::BudColKind(c.mode, i, false), c.summary[i]) << i;
    // GetColIndex: 1 left of column 2, the period of a group's columns, at most ColSize.
    EXPECT_EQ(nk::BudColIndex(c.mode, 0, 12), 1);
    EXPECT_EQ(nk::BudColIndex(c.mode, 2, 12), 1);
    // In mode 5 the first period takes columns 2 to 4, so column 5 is already period 2. The last
    // of the twelve ends at column 2 + 36 - 1 = 37, and column 62 is held at 12.
    EXPECT_EQ(nk::BudColIndex(c.mode, 2 + c.group, 12), 2);
    EXPECT_EQ(nk::BudColIndex(c.mode, 2 + c.group * 12 - 1, 12), 12);
    EXPECT_EQ(nk::BudColIndex(c.mode, 2 + c.group * 20, 12), 12);
  }
}

TEST_F(BudViewRulesTest, LeftColumnsCentreTheViewDate) {
  std::array<TDateTime, 13> dates{};
  // Twelve periods need thirteen dates: entry k starts period k, counted from 0, and entry k + 1
  // ends it.
  for (int k = 0; k <= 12; ++k) dates[std::size_t(k)] = GetPeriodDate(duMonthly, k, ParsedDate("2024/04/01"));
  // Mode 5 (210 pixels a group): 4 periods fit into 150 + 840 pixels.
  const int w = 150 + 4 * 210;
  EXPECT_EQ(nk::BudLeftCol(5, 12, w, dates, ParsedDate("2024/04/10")), 2);         // April: from the start
  // August is period 4 counted from 0. The view starts at period 3, July, so column 2 + 9 = 11 is
  // leftmost and August stands second of the four months shown.
  EXPECT_EQ(nk::BudLeftCol(5, 12, w, dates, ParsedDate("2024/08/10")), 2 + 3 * 3);  // August near the middle
  // March is period 11, but with four periods in view the last possible start is period 12 - 4 =
  // 8, which is column 26.
  EXPECT_EQ(nk::BudLeftCol(5, 12, w, dates, ParsedDate("2025/03/10")), 2 + 8 * 3);  // never past the last group
  EXPECT_EQ(nk::BudLeftCol(0, 12, 150 + 20 * 80, dates, ParsedDate("2025/03/10")), 2);  // everything fits
  // GetMaxLeftCol: the first column of the leftmost group that still fills the window.
  EXPECT_EQ(nk::BudMaxLeftCol(5, 12, w + 210 + 17, 210, 17), 2 + 8 * 3);
  EXPECT_EQ(nk::BudMaxLeftCol(0, 12, 5000, 80, 17), 2);
  RowHeight = 0;
  // With no row height the result is 0, not a period column, though the other arguments are valid.
  // This check stands last because RowHeight stays 0 for the rest of the test.
  EXPECT_EQ(nk::BudMaxLeftCol(5, 12, w, 210, 17), 0);
}

// The month columns of the year view and the long units' columns against the fixture for every
// first month, first day and month naming; SystemStartDate lies 40 days into the 2023 year.
TEST_F(BudViewRulesTest, PeriodDatesFollowTheFixture) {
  // Keyed by the first day of the month; each list keeps the order of the file, and the index
  // arithmetic below relies on it being by date.
  std::map<int, std::vector<TDateTime>> months;
  for (const QStringList& l : FixtureLines("month_starts.txt")) months[l[0].toInt()].push_back(ParseDate(l[1]));
  std::map<QString, std::vector<TDateTime>> years;
  for (const QStringList& l : FixtureLines("year_starts.txt")) years[l[0] + u' ' + l[1] + u' ' + l[2]].push_back(ParseDate(l[3]));
  // Without this an unreadable file would leave the loop below with nothing to do and the test
  // would pass unchecked.
  ASSERT_FALSE(years.empty());
  nk::ViewerServices().LastDataDate = [] { return ParsedDate("2024/06/01"); };
  for (const auto& [combo, starts] : years) {
    SCOPED_TRACE(combo.toStdString());
    const QStringList c = combo.split(u' ');
    StartMonthOfYear = c[0].toInt();
    StartDayOfMonth = c[1].toInt();
    MonthOfStartDay = c[2] == u'1' ? QStringLiteral("Next") : QStringLiteral("Current");
    // Forty days past the year's first day, so a rule that took SystemStartDate itself as the
    // start of a year, and not the start of the year around it, would fail.
    SystemStartDate = starts[1] + 40;
    const std::vector<TDateTime>& m = months[StartDayOfMonth];
    const auto first = std::find(m.begin(), m.end(), starts[1]);
    // A first day unknown to the month file gives an empty list, and the test stops here before
    // the position is used as an index.
    ASSERT_NE(first, m.end());
    const std::size_t at = std::size_t(first - m.begin());

    std::array<TDateTime, kColDatesCount> dl{};
    nk::BudPeriodDates(duYearly, starts[2] + 40, 12, dl);  // a year later: the 2024 months
    // The view date lies in the year after the start year, so the columns begin twelve months
    // after `at`.
    for (int k = 0; k <= 12; ++k) ASSERT_EQ(dl[std::size_t(k)], m[at + 12 + std::size_t(k)]) << k;

    nk::BudPeriodDates(duAllYear, starts[2] + 40, 3, dl);
    // Unlike the year view, the three long units begin at the start year whatever the view date.
    // The quarters reach furthest into the fixture with the half-years, to m[at + 36].
    for (int k = 0; k <= 3; ++k) ASSERT_EQ(dl[std::size_t(k)], starts[1 + std::size_t(k)]) << k;
    nk::BudPeriodDates(duQuarter, starts[2] + 40, 12, dl);
    for (int k = 0; k <= 12; ++k) ASSERT_EQ(dl[std::size_t(k)], m[at + 3 * std::size_t(k)]) << k;
    nk::BudPeriodDates(duHalfYear, starts[2] + 40, 6, dl);
    for (int k = 0; k <= 6; ++k) ASSERT_EQ(dl[std::size_t(k)], m[at + 6 * std::size_t(k)]) << k;
  }
}

TEST_F(BudViewRulesTest, CellTextAndColour) {
  const QString income = QStringLiteral(".26A000001\t給与");
  const QString expense = QStringLiteral(".27A000001\t食費");
  // The third character is 9 here, as in every calculated line of these tables; the 7 in fifth
  // place makes it count as an expense, so its amounts are shown with the sign turned.
  const QString calcExpense = QStringLiteral(".29A700001\t食費計");
  const auto C = [](long long yen) { return Currency::FromInt(yen); };
  using nk::bkActual, nk::bkBudget, nk::bkDifference, nk::bkRate;
  // Expenses are held as negative sums. Spending 62,000 on a budget of 50,000 therefore shows a
  // difference of 12,000 and a rate of 62,000 / 50,000 = 124.00, red as over 100, whereas an
  // income rate is red under 100. An expense difference of -10,000 is red too.
  struct Case {
    const char* name;
    nk::TBudColKind kind;
    QString line;
    Currency budget, actual;
    bool future;
    // Amounts that don't fit become 17 marks. A rate has six characters: 12345.00 and 2023.12 lose
    // only decimals and are cut, but 1234567.00 would lose a whole digit and becomes six marks.
    QString text;
    TColor color;
  } cases[] = {
      {"income budget maroon", bkBudget, income, C(300000), C(0), false, "300,000", clMaroon},
      {"income actual", bkActual, income, C(300000), C(280000), false, "280,000", clBlack},
      {"future actual blue", bkActual, income, C(300000), C(280000), true, "280,000", clBlue},
      {"income under budget red", bkDifference, income, C(300000), C(280000), false, "-20,000", clRed},
      {"income over budget", bkDifference, income, C(300000), C(310000), false, "10,000", clBlack},
      {"income rate under 100 red", bkRate, income, C(300000), C(280000), false, "93.33", clRed},
      {"expense budget shown positive", bkBudget, expense, C(-50000), C(0), false, "50,000", clMaroon},
      {"expense actual shown positive", bkActual, expense, C(-50000), C(-62000), false, "62,000", clBlack},
      {"expense over budget red", bkDifference, expense, C(-50000), C(-62000), false, "12,000", clRed},
      {"expense under budget", bkDifference, expense, C(-50000), C(-40000), false, "-10,000", clRed},
      {"expense rate over 100 red", bkRate, expense, C(-50000), C(-62000), false, "124.00", clRed},
      {"calculated expense by fifth character", bkBudget, calcExpense, C(-8000), C(0), false, "8,000", clMaroon},
      {"no budget: no difference", bkDifference, income, C(0), C(5000), false, "", clBlack},
      {"no budget: no rate", bkRate, income, C(0), C(5000), false, "", clBlack},
      {"budget without actual: 0.00", bkRate, income, C(300000), C(0), false, "0.00", clRed},
      {"too wide", bkBudget, income, C(1234567890123LL), C(0), false, QString(17, u'#'), clMaroon},
      {"rate of 1234567.89", bkRate, income, C(100), C(1234567), false, "######", clBlack},
      {"rate too long cut to six characters", bkRate, income, C(100), C(12345), false, "12345.", clBlack},
      {"rate of 2023.12 cut to 2023.1", bkRate, income, C(10000), C(202312), false, "2023.1", clBlack},
      // Sums stopped at the ends of the range keep their sign when shown negated or subtracted.
      {"expense budget at the range end", bkBudget, expense, Currency::FromRaw(INT64_MIN), C(0), false, QString(17, u'#'), clMaroon},
      {"expense actual at the range end", bkActual, expense, C(-50000), Currency::FromRaw(INT64_MIN), false, QString(17, u'#'), clBlack},
      {"income above its budget at the range end", bkDifference, income, C(-100), Currency::FromRaw(INT64_MAX), false, QString(17, u'#'), clBlack},
      // A difference or rate of a sum stopped at the range's end is not the true one: the mark.
      {"difference of two stopped sums", bkDifference, income, Currency::FromRaw(INT64_MAX), Currency::FromRaw(INT64_MAX), false, QString(17, u'#'), clBlack},
      {"rate of two stopped sums", bkRate, expense, Currency::FromRaw(INT64_MIN), Currency::FromRaw(INT64_MIN), false, "######", clBlack},
      {"rate of a stopped actual", bkRate, income, C(300000), Currency::FromRaw(INT64_MAX), false, "######", clBlack},
  };
  for (const Case& c : cases) {
    const nk::TBudCellLook look = nk::BudCellLook(c.kind, c.line, c.budget, c.actual, true, c.future);
    EXPECT_EQ(look.text, c.text) << c.name;
    EXPECT_EQ(look.color, c.color) << c.name;
  }
  // Without red negatives the aims lose their colour too.
  MinusColor = clBlack;
  // The same figures gave red in the table, so the colour comes from MinusColor and is not a fixed
  // red.
  EXPECT_EQ(nk::BudCellLook(bkDifference, income, C(300000), C(280000), true, false).color, clBlack);
  // A rate of 124.00 is not negative, yet its warning colour follows MinusColor as well.
  EXPECT_EQ(nk::BudCellLook(bkRate, expense, C(-50000), C(-62000), true, false).color, clBlack);
}

TEST_F(BudViewRulesTest, SelectableCells) {
  const QString food = QStringLiteral(".27A000001\t食費");
  // The date is the end of the cell's period, itself outside it: April 2023 ends on 2023/05/01 and
  // so reaches past SystemStartDate, 2023/04/01.
  EXPECT_TRUE(nk::BudCellSelectable(food, nk::bkBudget, true, ParsedDate("2023/05/01")));
  EXPECT_TRUE(nk::BudCellSelectable(food, nk::bkActual, false, ParsedDate("2020/01/01")));
  EXPECT_FALSE(nk::BudCellSelectable(food, nk::bkBudget, true, ParsedDate("2023/04/01")));  // ends at the start
  // Differences and rates are worked out from the other two columns, so they can't be selected
  // even where the date would allow it.
  EXPECT_FALSE(nk::BudCellSelectable(food, nk::bkDifference, true, ParsedDate("2024/05/01")));
  EXPECT_FALSE(nk::BudCellSelectable(food, nk::bkRate, false, ParsedDate("2024/05/01")));
  EXPECT_FALSE(nk::BudCellSelectable(QStringLiteral("-05H900000\t予算データ"), nk::bkBudget, true, ParsedDate("2024/05/01")));
  // Kind and date would do for a category; the line itself decides here, as with the root line
  // above.
  EXPECT_FALSE(nk::BudCellSelectable(QStringLiteral(".29A600001\t収支"), nk::bkBudget, true, ParsedDate("2024/05/01")));
}

}  // namespace
