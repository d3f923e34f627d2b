// The rules the bulk dialogs share: the date series of the periodic entry (the edge list of its
// interval and holiday rules), the month series of the periodic budget entry and the copy's
// period ends, the register row where lines are appended, the amount's sign, the fiscal year of
// the automatic budget (against the independent fiscal-period fixture) and its rounding.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <map>

#include "controls/FileGrid.h"
#include "entry/FixSeries.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"

namespace {

// Checks the calculations behind the bulk dialogs directly, without opening one: most tests walk a
// table of cases and compare the result with text or raw amounts written out by hand. Dates are
// compared as yyyy/mm/dd text, which this helper produces and which sorts in date order, so limits
// can be tested with plain string comparison. The budget-year tests work through the globals
// StartMonthOfYear, StartDayOfMonth and MonthOfStartDay, which have to be set before
// BudgetTargetYear is called. Each of those tests ends with a January start on day 1 and
// "Current", so that later tests do not inherit its settings.
QStringList DateTexts(const std::vector<TDateTime>& dates) {
  QStringList out;
  for (TDateTime d : dates) out << nk::DateToText(d);
  return out;
}

TEST(FixSeries, DatesFollowTheIntervalDayAndHolidayRules) {
  struct Case {
    const char* what;
    TDateTime start;
    int count;
    nk::FixInterval rule;
    // The step in days matters to EveryNDays alone; the monthly and yearly cases pass 1. The day
    // is the chosen day of the month, which may differ from the start's own.
    int days, day, rest;
    QStringList expected;
  };
  // The day is cut to the month's length afresh each time, so 01/31 gives 02/28 and then 03/31
  // again. The first date stays the start even when another day is chosen: 04/10 with day 25 is
  // followed by 05/25. Rest days move the result but not the counting: from Friday 06/04, the
  // Saturday and the Sunday both move to Monday 06/07, and the Monday itself follows, so the date
  // appears three times. 09/18 is a Saturday before a Monday holiday and lands on Tuesday 09/21.
  const Case cases[] = {
      {"month ends with 末 日", nk::EncodeDate(2021, 1, 31), 4, nk::FixInterval::Monthly, 1, 31, nk::kRestSameDay,
       {"2021/01/31", "2021/02/28", "2021/03/31", "2021/04/30"}},
      {"the day changed to 25", nk::EncodeDate(2021, 4, 10), 3, nk::FixInterval::Monthly, 1, 25, nk::kRestSameDay,
       {"2021/04/10", "2021/05/25", "2021/06/25"}},
      {"the year carries", nk::EncodeDate(2023, 11, 15), 3, nk::FixInterval::Monthly, 1, 15, nk::kRestSameDay,
       {"2023/11/15", "2023/12/15", "2024/01/15"}},
      {"every other month from 12/30", nk::EncodeDate(2021, 12, 30), 3, nk::FixInterval::EveryOtherMonth, 1, 30,
       nk::kRestSameDay, {"2021/12/30", "2022/02/28", "2022/04/30"}},
      {"yearly from 02/29", nk::EncodeDate(2020, 2, 29), 5, nk::FixInterval::Yearly, 1, 29, nk::kRestSameDay,
       {"2020/02/29", "2021/02/28", "2022/02/28", "2023/02/28", "2024/02/29"}},
      {"every day from a Friday, 翌日", nk::EncodeDate(2021, 6, 4), 4, nk::FixInterval::EveryNDays, 1, 4, nk::kRestNextDay,
       {"2021/06/04", "2021/06/07", "2021/06/07", "2021/06/07"}},
      {"前日 moves a Sunday to the Friday", nk::EncodeDate(2021, 6, 6), 1, nk::FixInterval::Monthly, 1, 6, nk::kRestPrevDay,
       {"2021/06/04"}},
      {"当日 never moves", nk::EncodeDate(2021, 6, 6), 2, nk::FixInterval::EveryNDays, 7, 6, nk::kRestSameDay,
       {"2021/06/06", "2021/06/13"}},
      {"翌日 over a Monday holiday", nk::EncodeDate(2021, 9, 18), 1, nk::FixInterval::Monthly, 1, 18, nk::kRestNextDay,
       {"2021/09/21"}},
  };
  for (const Case& c : cases) {
    nk::FixSeriesParams p;
    p.start = c.start;
    p.count = c.count;
    p.interval = c.rule;
    p.days = c.days;
    p.dayOfMonth = c.day;
    p.restType = c.rest;
    // The whole list is compared, so the number of dates and any repeated ones count too.
    EXPECT_EQ(DateTexts(nk::FixDates(p)), c.expected) << c.what;
  }
}

TEST(FixSeries, LastDateCheckCountsTheIntervalAndUsesTheLaterFormula) {
  nk::FixSeriesParams p;
  p.start = nk::EncodeDate(2090, 1, 1);
  p.count = 200;
  p.interval = nk::FixInterval::EveryNDays;
  p.days = 30;
  // 200 steps of 30 days are about 16 years, which leads from 2090 past the limit; the 100 steps
  // below are about 8 years and stay before it.
  EXPECT_GE(nk::DateToText(nk::FixLastDate(p)), QStringLiteral("2100/01/01"));
  p.count = 100;
  EXPECT_LT(nk::DateToText(nk::FixLastDate(p)), QStringLiteral("2100/01/01"));
  // With one occurrence the monthly formula still uses the chosen day, not the start's own.
  p.start = nk::EncodeDate(2099, 12, 10);
  // The series itself would keep the start, 12/10, as its only date. The check gives 12/31, so it
  // can lie later than the last date really entered.
  p.count = 1;
  p.interval = nk::FixInterval::Monthly;
  p.dayOfMonth = 31;
  EXPECT_EQ(nk::DateToText(nk::FixLastDate(p)), QStringLiteral("2099/12/31"));
}

TEST(FixSeries, DayListAndTheDefaultDay) {
  const QStringList days = nk::FixDayList();
  // Fatal, because first() and last() need a list that is not empty.
  ASSERT_EQ(days.size(), 31);
  EXPECT_EQ(days.first(), QStringLiteral("１日"));
  EXPECT_EQ(days.last(), QStringLiteral("末 日"));
  // The index is the day less one: the 10th gives 9.
  EXPECT_EQ(nk::FixDayIndexOf(nk::EncodeDate(2021, 4, 10)), 9);
  EXPECT_EQ(nk::FixDayIndexOf(nk::EncodeDate(2021, 1, 31)), 30);
  EXPECT_EQ(nk::FixDayIndexOf(nk::EncodeDate(2021, 2, 28)), 30) << "the last day of February is 末 日";
  // The last day of a month picks the final entry whatever its number: 04/30 gives 30, while
  // 05/30, with one day still to come, gives 29.
  EXPECT_EQ(nk::FixDayIndexOf(nk::EncodeDate(2021, 4, 30)), 30);
  EXPECT_EQ(nk::FixDayIndexOf(nk::EncodeDate(2021, 5, 30)), 29);
}

TEST(FixSeries, MonthSeriesAndPeriodEnds) {
  // The interval choices 0, 1 and 2 stand for steps of 1, 2 and 12 months, as the three series
  // show. The start month is the first entry.
  EXPECT_EQ(nk::MonthSeries(nk::EncodeDate(2021, 11, 1), 3, nk::IntervalStepMonths(0)),
            QStringList({"2021/11", "2021/12", "2022/01"}));
  EXPECT_EQ(nk::MonthSeries(nk::EncodeDate(2021, 12, 1), 3, nk::IntervalStepMonths(1)),
            QStringList({"2021/12", "2022/02", "2022/04"}));
  EXPECT_EQ(nk::MonthSeries(nk::EncodeDate(2021, 4, 1), 3, nk::IntervalStepMonths(2)),
            QStringList({"2021/04", "2022/04", "2023/04"}));
  // The start counts as the first month, so 8 months from 2099/06 add only 7 and end in 2100/01.
  // The result carries the day 01, unlike the entries of MonthSeries.
  EXPECT_EQ(nk::LastMonthOf(nk::EncodeDate(2099, 6, 1), 8), QStringLiteral("2100/01/01"));
  EXPECT_EQ(nk::LastMonthOf(nk::EncodeDate(2099, 6, 1), 7), QStringLiteral("2099/12/01"));
  EXPECT_EQ(nk::LastMonthOf(nk::EncodeDate(2098, 6, 1), 24), QStringLiteral("2100/05/01"));
}

TEST(FixSeries, RegisterInsertRow) {
  TFileGrid grid;
  grid.SetColCount(7);
  // The title row alone; lines would start at row 1.
  grid.SetRowCount(1);
  EXPECT_EQ(nk::RegisterInsertRow(&grid), 1) << "an empty register";
  // One register line takes two grid rows, so a title and one line make 3 rows, and a second line
  // starts at row 3. A result of 3 or 5 below is thus the start of a line, never its second half.
  grid.SetRowCount(3);
  // Column 0 holds the line's key, column 2 its category and, further down, column 4 its amounts.
  grid.SetCells(0, 1, QStringLiteral("000000000012"));
  grid.SetCells(2, 1, QStringLiteral("7A000001"));
  EXPECT_EQ(nk::RegisterInsertRow(&grid), 3) << "after the last stored line";
  grid.SetRowCount(5);
  EXPECT_EQ(nk::RegisterInsertRow(&grid), 3) << "over a trailing empty line";
  // The line still has no key, but its category differs from the one above, so it holds input that
  // must not be overwritten.
  grid.SetCells(2, 3, QStringLiteral("7A000002"));
  EXPECT_EQ(nk::RegisterInsertRow(&grid), 5) << "a refused line with a category is kept";
  // The trailing line against the stored line above it (category 7A000001).
  struct Case {
    const char* what;
    const char* key;
    const char* category;
    const char* amounts;
    int row;
  };
  // Row 3 means that the trailing line may be overwritten, row 5 that it is kept. It counts as
  // empty only with a zero key, no amounts, and a category that is zero or equal to the line
  // above. Any one of the three being different, such as -500;0 typed under the default category,
  // keeps it.
  const Case cases[] = {
      {"empty line with the zero codes", "000000000000", "00000000", "", 3},
      {"empty line with the category above as its default", "000000000000", "7A000001", "", 3},
      {"a category of its own", "000000000000", "7A000002", "", 5},
      {"the category above and an amount typed", "000000000000", "7A000001", "-500;0", 5},
      {"no category and an amount typed", "000000000000", "00000000", "-500;0", 5},
      {"a stored line", "000000000013", "7A000001", "-500;0", 5},
  };
  // All three cells are set for every case, so nothing carries over from the case before.
  for (const Case& c : cases) {
    grid.SetCells(0, 3, QString::fromLatin1(c.key));
    grid.SetCells(2, 3, QString::fromLatin1(c.category));
    grid.SetCells(4, 3, QString::fromLatin1(c.amounts));
    EXPECT_EQ(nk::RegisterInsertRow(&grid), c.row) << c.what;
  }
}

TEST(FixSeries, AmountSignAndHeaderFollowTheOtherSide) {
  struct Case {
    const char* code;
    // Raw amounts count 1/10000, so 5000 is 50000000.
    int64_t fix, budget;
    const char* header;
  };
  // Only side 6 is positive for both functions; sides 7, 1 and 2 are negative. The two part over
  // the zero code, where no other side is chosen: the periodic entry keeps the amount positive and
  // the budget makes it negative.
  const Case cases[] = {
      {"7A000001", -50000000, -50000000, "出金額"}, {"6A000001", 50000000, 50000000, "入金額"},
      {"1A000002", -50000000, -50000000, "金 額"},  {"2A000007", -50000000, -50000000, "金 額"},
      {"00000000", 50000000, -50000000, "金 額"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::FixSignedAmount(5000, QString::fromLatin1(c.code)).raw, c.fix) << c.code;
    EXPECT_EQ(nk::BudgetSignedAmount(5000, QString::fromLatin1(c.code)).raw, c.budget) << c.code;
    EXPECT_EQ(nk::FixAmountHeader(QString::fromLatin1(c.code), false), QString::fromUtf8(c.header)) << c.code;
  }
  // With true as the second argument, the same codes get the expense and income wording in place
  // of money out and money in.
  EXPECT_EQ(nk::FixAmountHeader(QStringLiteral("7A000001"), true), QStringLiteral("支出金額"));
  EXPECT_EQ(nk::FixAmountHeader(QStringLiteral("6A000001"), true), QStringLiteral("収入金額"));
  // 12.34565 is 123456.5 raw units, and the half goes up.
  EXPECT_EQ(nk::FixSignedAmount(12.34565L, QStringLiteral("6A000001")).raw, 123457) << "rounded to 1/10000";
}

TEST(BudgetYear, AprilStartTarget2021) {
  // These globals are the fiscal-year settings that BudgetTargetYear reads; its only argument is
  // the year.
  StartMonthOfYear = 4;
  StartDayOfMonth = 1;
  MonthOfStartDay = QStringLiteral("Current");
  const nk::BudgetYear y = nk::BudgetTargetYear(2021);
  EXPECT_EQ(y.firstMonth, QStringLiteral("2021/04"));
  // nextMonth is where the following year begins, one month after lastMonth: 2022/04 against
  // 2022/03.
  EXPECT_EQ(y.nextMonth, QStringLiteral("2022/04"));
  EXPECT_EQ(y.lastMonth, QStringLiteral("2022/03"));
  EXPECT_EQ(nk::DateToText(y.anchor), QStringLiteral("2021/04/01"));
  // The last fiscal year whose months all lie before 2100/01 starts in 2098 with an April start.
  EXPECT_LT(nk::BudgetTargetYear(2098).lastMonth, QStringLiteral("2100/01"));
  EXPECT_GE(nk::BudgetTargetYear(2099).lastMonth, QStringLiteral("2100/01"));
  // With a January start the year ends in its own December, so 2099 now stays below the limit and
  // 2100 is the first to pass it.
  StartMonthOfYear = 1;
  EXPECT_LT(nk::BudgetTargetYear(2099).lastMonth, QStringLiteral("2100/01"));
  EXPECT_GE(nk::BudgetTargetYear(2100).lastMonth, QStringLiteral("2100/01"));
}

// A year is made while it and the year after it begin within the calendar (up to 9999/12).
TEST(BudgetYear, TheCalendarsLastMonthBoundsTheYears) {
  StartDayOfMonth = 1;
  MonthOfStartDay = QStringLiteral("Current");
  struct Case {
    int startMonth, year;
    bool fits;
    // Null where the year does not fit; the loop must not read them then.
    const char *first, *next;
  } cases[] = {
      {4, 2100, true, "2100/04", "2101/04"}, {4, 9998, true, "9998/04", "9999/04"}, {4, 9999, false, nullptr, nullptr},
      {1, 9998, true, "9998/01", "9999/01"}, {1, 9999, false, nullptr, nullptr}, {1, 10000, false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    StartMonthOfYear = c.startMonth;
    const nk::BudgetYear y = nk::BudgetTargetYear(c.year);
    EXPECT_EQ(y.fits, c.fits) << c.startMonth << " " << c.year;
    // A year that does not fit is checked for the flag alone.
    if (!c.fits) continue;
    EXPECT_EQ(y.firstMonth, QLatin1String(c.first)) << c.year;
    EXPECT_EQ(y.nextMonth, QLatin1String(c.next)) << c.year;
  }
  StartMonthOfYear = 1;
}

TEST(BudgetYear, FirstMonthsMatchTheFiscalPeriodFixture) {
  QFile f(nktest::FixturePath(QStringLiteral("periods/year_starts.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  std::map<QString, QString> expected;  // "month day next year" -> fiscal year's first day
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QStringList l = in.readLine().split(u' ', Qt::SkipEmptyParts);
    // Lines without exactly four fields are skipped. The year in the key is cut from the date
    // itself, so lines that give the same key leave one entry.
    if (l.size() == 4) expected[l[0] + u' ' + l[1] + u' ' + l[2] + u' ' + l[3].left(4)] = l[3];
  }
  // Without this, a file in which no line has four fields would leave nothing to compare.
  ASSERT_FALSE(expected.empty());
  int checked = 0;
  for (const auto& [key, first] : expected) {
    const QStringList k = key.split(u' ');
    StartMonthOfYear = k[0].toInt();
    StartDayOfMonth = k[1].toInt();
    // The third field is a flag: 1 stands for "Next", and other values are taken as "Current".
    MonthOfStartDay = k[2] == u'1' ? QStringLiteral("Next") : QStringLiteral("Current");
    const int year = k[3].toInt();
    // The fixture is keyed by the calendar year its first day falls in; with "Next" and a
    // January start that is the year before the budget's year.
    const int budgetYear = (k[2] == u'1' && k[0] == u"1") ? year + 1 : year;
    // The first seven characters are the year and month; the day in the fixture is not compared.
    EXPECT_EQ(nk::BudgetTargetYear(budgetYear).firstMonth, first.left(7)) << key.toStdString();
    ++checked;
  }
  // Guards against a fixture that was read only in part.
  EXPECT_GT(checked, 100);
  StartMonthOfYear = 1;
  StartDayOfMonth = 1;
  MonthOfStartDay = QStringLiteral("Current");
}

TEST(BudMakeRound, UnitAndDirectionAreSymmetricAboutZero) {
  const Currency v = Currency::FromRaw(-123456789);  // -12,345.6789
  struct Case {
    int mode1, mode2;
    int64_t expected;
  };
  // The first number is the power of ten of the unit, the second the direction: 0 nearest, 1
  // toward zero, 2 away from zero. At unit 100, -12345.6789 becomes -12300 for the first two and
  // -12400 for the last; at unit 1, nearest gives -12346 and toward zero -12345.
  const Case cases[] = {{2, 0, -12300}, {2, 2, -12400}, {2, 1, -12300}, {0, 0, -12346}, {3, 0, -12000},
                        {1, 2, -12350}, {0, 1, -12345}};
  for (const Case& c : cases)
    EXPECT_EQ(nk::BudMakeRound(v, c.mode1, c.mode2), Currency::FromInt(c.expected)) << c.mode1 << "/" << c.mode2;
  EXPECT_EQ(nk::BudMakeRound(-v, 2, 2), Currency::FromInt(12400)) << "refunds round the same way, positive";
}

}  // namespace
