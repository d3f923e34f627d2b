// The lunisolar calendar: the built-in table and GetLunarDate / GetRokuyo.
#include <gtest/gtest.h>

#include <QStringList>

#include "store/FuncsDate.h"
#include "store/LunisolarTable.h"

namespace {

const nk::LunisolarYear& LunarRow(int year) { return nk::kLunisolarTable[year - nk::kLunisolarFirstYear]; }

QStringList Items(const char* text) { return QString::fromLatin1(text).split(u';'); }

TEST(LunisolarTable, HoldsTheTwoKnownRows) {
  EXPECT_STREQ(LunarRow(1960).starts, "1230;0128;0227;0327;0426;0525;0624;0724;0822;0921;1020;1119;1218;9999");
  EXPECT_STREQ(LunarRow(1960).codes,
               "195912;196001;196002;196003;196004;196005;196006;196006;196007;196008;196009;196010;196011;"
               "999999");
  EXPECT_STREQ(LunarRow(2023).starts, "1223;0122;0220;0322;0420;0520;0618;0718;0816;0915;1015;1113;1213;9999");
  EXPECT_STREQ(LunarRow(2023).codes,
               "202212;202301;202302;202302;202303;202304;202305;202306;202307;202308;202309;202310;202311;"
               "999999");
}

// The whole table as one chain of months: each month lasts 29 or 30 days, each year's rows
// continue the year before, and codes step by one month or repeat for a leap month.
TEST(LunisolarTable, RowsFormOneChainOfMonths) {
  TDateTime previousStart = 0;
  int previousCode = 0;
  int leapMonths = 0;
  for (int year = nk::kLunisolarFirstYear; year <= nk::kLunisolarLastYear; ++year) {
    const QStringList starts = Items(LunarRow(year).starts);
    const QStringList codes = Items(LunarRow(year).codes);
    ASSERT_EQ(starts.size(), codes.size()) << year;
    ASSERT_GE(starts.size(), 13) << year;
    ASSERT_EQ(starts.last(), QStringLiteral("9999")) << year;
    ASSERT_EQ(codes.last(), QStringLiteral("999999")) << year;
    for (qsizetype i = 0; i + 1 < starts.size(); ++i) {
      const int mmdd = starts[i].toInt();
      const int startYear = i == 0 && mmdd > starts[1].toInt() ? year - 1 : year;
      const TDateTime start = nk::EncodeDate(startYear, mmdd / 100, mmdd % 100);
      const int code = codes[i].toInt();
      ASSERT_NE(start, 0) << year << " item " << i;
      ASSERT_TRUE(code % 100 >= 1 && code % 100 <= 12) << year << " item " << i;
      if (i == 0) {
        ASSERT_LE(start, nk::EncodeDate(year, 1, 1)) << year;
      }
      if (i == 0 && start != nk::EncodeDate(year, 1, 1)) {
        // The first month of a year is the last month of the year before, unless it starts
        // on January 1.
        if (year > nk::kLunisolarFirstYear) {
          EXPECT_EQ(start, previousStart) << year;
          EXPECT_EQ(code, previousCode) << year;
        }
      } else if (year > nk::kLunisolarFirstYear || i > 0) {
        const int length = static_cast<int>(start - previousStart);
        EXPECT_TRUE(length == 29 || length == 30) << year << " item " << i << ": " << length << " days";
        const int next = previousCode % 100 == 12 ? (previousCode / 100 + 1) * 100 + 1 : previousCode + 1;
        EXPECT_TRUE(code == next || code == previousCode) << year << " item " << i;
        if (code == previousCode) ++leapMonths;
      }
      previousStart = start;
      previousCode = code;
    }
    EXPECT_LE(previousStart, nk::EncodeDate(year, 12, 31)) << year;
    EXPECT_GT(previousStart + 30, nk::EncodeDate(year, 12, 31)) << year;
  }
  // Seven leap months in nineteen years: 34 between 1960 and 2050.
  EXPECT_EQ(leapMonths, 34);
}

struct LunarCase {
  int y, m, d;
  const char* lunar;
  const char* rokuyo;
};

// Published old-calendar dates: new years (always 先勝), mid-autumn moons (always 仏滅), the
// first days of leap months, a year whose first month is a leap month, and 2033, which the
// old rules cannot settle and which takes the leap 11th month (mid-autumn on 2033-09-08).
constexpr LunarCase kLunarCases[] = {
    {2020, 1, 25, "1月1日", "先勝"},    {2023, 1, 22, "1月1日", "先勝"},  {2024, 2, 10, "1月1日", "先勝"},
    {2025, 1, 29, "1月1日", "先勝"},    {2026, 2, 17, "1月1日", "先勝"},  {2023, 9, 29, "8月15日", "仏滅"},
    {2024, 9, 17, "8月15日", "仏滅"},   {2025, 10, 6, "8月15日", "仏滅"}, {2023, 3, 22, "閏2月1日", "友引"},
    {2023, 4, 19, "閏2月29日", "赤口"}, {2023, 4, 20, "3月1日", "先負"},  {2020, 5, 23, "閏4月1日", "仏滅"},
    {2025, 7, 25, "閏6月1日", "赤口"},  {1960, 7, 24, "閏6月1日", "赤口"}, {2033, 12, 22, "閏11月1日", "大安"},
    {2034, 1, 1, "閏11月11日", "先負"}, {1960, 1, 1, "12月3日", "友引"},  {2050, 12, 31, "11月18日", "仏滅"},
    {2023, 1, 1, "12月10日", "先負"},  {2033, 9, 8, "8月15日", "仏滅"},
    {1976, 1, 1, "12月1日", "赤口"},    {1975, 12, 31, "11月29日", "先負"},
};

TEST(GetLunarDate, PublishedDates) {
  for (const LunarCase& c : kLunarCases) {
    QString lunar, rokuyo;
    const TDateTime x = nk::EncodeDate(c.y, c.m, c.d);
    GetLunarDate(lunar, rokuyo, x);
    EXPECT_EQ(lunar, QString::fromUtf8(c.lunar)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(rokuyo, QString::fromUtf8(c.rokuyo)) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(GetRokuyo(x + 0.5), QString::fromUtf8(c.rokuyo));
  }
}

TEST(GetLunarDate, EmptyOutsideTheTable) {
  for (const TDateTime x : {nk::EncodeDate(1959, 12, 31), nk::EncodeDate(2051, 1, 1), TDateTime(0)}) {
    QString lunar = QStringLiteral("old"), rokuyo = QStringLiteral("old");
    GetLunarDate(lunar, rokuyo, x);
    EXPECT_TRUE(lunar.isEmpty());
    EXPECT_TRUE(rokuyo.isEmpty());
    EXPECT_TRUE(GetRokuyo(x).isEmpty());
  }
}

}  // namespace
