// Accounting periods against a model written apart from the program (tests/fixtures/periods,
// made by make_periods.py with Python's datetime): month and year starts for every start day,
// checked for tiling without gaps or overlaps; weeks; labels and captions.
#include <gtest/gtest.h>

#include <QFile>
#include <QTextStream>

#include <map>
#include <vector>

#include "common/DateText.h"
#include "common/TestSupport.h"
#include "data/Periods.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

using nktest::ParsedDate;

class PeriodsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    StartDayOfWeek = 2;
    MonthOfStartDay = QStringLiteral("Current");
    SystemStartDate = ParsedDate("2020/04/01");
  }
  void TearDown() override { SetUp(); }
};

std::vector<QStringList> FixtureLines(const char* name) {
  QFile f(nktest::FixturePath(QStringLiteral("periods/") + QLatin1String(name)));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  std::vector<QStringList> lines;
  QTextStream in(&f);
  while (!in.atEnd()) {
    const QString line = in.readLine().trimmed();
    if (!line.isEmpty()) lines.push_back(line.split(u' '));
  }
  return lines;
}

// Every day from the first listed start to the day before the last lies in exactly the period
// that began on the latest start not after it, and the next period begins on the next start.
void ExpectTiling(const std::vector<TDateTime>& starts, TDispUnit unit, const QString& what) {
  for (size_t k = 0; k + 1 < starts.size(); ++k)
    for (TDateTime d = starts[k]; d < starts[k + 1]; d += 1) {
      ASSERT_EQ(GetPeriodDate(unit, 0, d), starts[k]) << what.toStdString() << " " << FormatDateText(d).toStdString();
      ASSERT_EQ(GetPeriodDate(unit, 1, d), starts[k + 1]) << what.toStdString() << " " << FormatDateText(d).toStdString();
      if (k > 0) {
        ASSERT_EQ(GetPeriodDate(unit, -1, d), starts[k - 1]) << what.toStdString();
      }
    }
}

TEST_F(PeriodsTest, MonthlyPeriodsTileForEveryStartDay) {
  std::map<int, std::vector<TDateTime>> starts;
  for (const QStringList& l : FixtureLines("month_starts.txt")) starts[l[0].toInt()].push_back(ParseDate(l[1]));
  ASSERT_EQ(starts.size(), 31u);
  for (const auto& [day, list] : starts) {
    StartDayOfMonth = day;
    ExpectTiling(list, duMonthly, QStringLiteral("start day %1").arg(day));
  }
}

TEST_F(PeriodsTest, YearlyPeriodsTileForStartMonthDayAndNext) {
  std::map<QString, std::vector<TDateTime>> starts;
  for (const QStringList& l : FixtureLines("year_starts.txt"))
    starts[l[0] + u' ' + l[1] + u' ' + l[2]].push_back(ParseDate(l[3]));
  for (const auto& [combo, list] : starts) {
    const QStringList c = combo.split(u' ');
    StartMonthOfYear = c[0].toInt();
    StartDayOfMonth = c[1].toInt();
    MonthOfStartDay = c[2] == u'1' ? QStringLiteral("Next") : QStringLiteral("Current");
    ExpectTiling(list, duYearly, combo);
  }
}

TEST_F(PeriodsTest, WeeksStartOnTheChosenWeekday) {
  for (int first = 1; first <= 7; ++first) {
    StartDayOfWeek = first;
    for (TDateTime d = ParsedDate("2024/02/20"); d < ParsedDate("2024/03/20"); d += 1) {
      const TDateTime s = GetPeriodDate(duWeekly, 0, d);
      EXPECT_EQ(nk::DayOfWeek(s), first);
      EXPECT_LE(s, d);
      EXPECT_GT(s + 7, d);
      EXPECT_EQ(GetPeriodDate(duWeekly, -1, d), s - 7);
    }
  }
  StartDayOfWeek = 2;  // Monday
  EXPECT_EQ(GetPeriodDate(duWeekly, 0, ParsedDate("2024/05/13")), ParsedDate("2024/05/13"));  // a Monday is its own start
}

TEST_F(PeriodsTest, DailyAndOtherUnits) {
  EXPECT_EQ(GetPeriodDate(duDaily, 3, ParsedDate("2024/02/28")), ParsedDate("2024/03/02"));
  for (TDispUnit u : {duQuarter, duHalfYear, duAllYear}) EXPECT_EQ(GetPeriodDate(u, 5, ParsedDate("2024/02/28")), SystemStartDate);
}

TEST_F(PeriodsTest, MonthAndYearLabels) {
  struct Case {
    int startDay, startMonth;
    const char* monthOfStartDay;
    const char* date;
    const char* month;
    const char* year;
  } cases[] = {
      {1, 4, "Current", "2024/03/31", "2024/03", "2023"},
      {1, 4, "Current", "2024/04/01", "2024/04", "2024"},
      {25, 4, "Next", "2024/04/25", "2024/05", "2024"},
      {25, 4, "Next", "2024/04/24", "2024/04", "2024"},
      {25, 4, "Next", "2024/05/24", "2024/05", "2024"},
      {25, 4, "Next", "2024/03/24", "2024/03", "2023"},
      {1, 1, "Next", "2023/12/01", "2024/01", "2024"},  // the year from December 1 is labelled next year
      // The labels take February's last day where the start day is missing; the periods
      // (GetPeriodDate) take March 1 instead.
      {30, 4, "Current", "2023/02/28", "2023/02", "2022"},
  };
  for (const Case& c : cases) {
    StartDayOfMonth = c.startDay;
    StartMonthOfYear = c.startMonth;
    MonthOfStartDay = QString::fromLatin1(c.monthOfStartDay);
    EXPECT_EQ(GetMonthName(ParsedDate(c.date)), QLatin1String(c.month)) << c.date;
    EXPECT_EQ(GetYearName(ParsedDate(c.date)), QLatin1String(c.year)) << c.date;
  }
  StartDayOfMonth = 30;
  EXPECT_EQ(GetPeriodDate(duMonthly, 0, ParsedDate("2023/02/28")), ParsedDate("2023/01/30"));
  EXPECT_EQ(GetPeriodDate(duMonthly, 0, ParsedDate("2023/03/01")), ParsedDate("2023/03/01"));
}

TEST_F(PeriodsTest, DisplayUnitCaptions) {
  EXPECT_EQ(GetDispUnitName(1), QStringLiteral("　日　　別　"));
  EXPECT_EQ(GetDispUnitName(4), QStringLiteral("　四 半 期　"));
  EXPECT_EQ(GetDispUnitName(6), QStringLiteral("　年　　間　"));
  EXPECT_EQ(GetDispUnitName(0), QString());
  EXPECT_EQ(GetDispUnitName(7), QString());
}

}  // namespace
