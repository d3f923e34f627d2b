// Dates with era letters and the holidays the reports mark, as the library prints them.
#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "print/LineRect.h"

namespace {

// A new era counts from 01 on the very day of the change, so the table pairs the last day of one
// era with the first day of the next: 1989/01/07 is still S64, one day later the year is H01.
TEST(ReportDates, EraLetterAroundEveryEraChange) {
  struct Case {
    int y, m, d;
    const char* want;
  };
  const Case cases[] = {
      {1868, 1, 1, "M01/01/01"},   {1912, 7, 29, "M45/07/29"}, {1912, 7, 30, "T01/07/30"},
      {1926, 12, 24, "T15/12/24"}, {1926, 12, 25, "S01/12/25"}, {1989, 1, 7, "S64/01/07"},
      {1989, 1, 8, "H01/01/08"},   {2001, 3, 15, "H13/03/15"}, {2019, 4, 30, "H31/04/30"},
      {2019, 5, 1, "R01/05/01"},   {2099, 12, 31, "R81/12/31"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatDateText(QStringLiteral("eee/mm/dd"), nk::EncodeDate(c.y, c.m, c.d)), QString::fromLatin1(c.want))
        << c.y << "/" << c.m << "/" << c.d;
  // An empty format falls back to yyyy/mm/dd.
  EXPECT_EQ(FormatDateText(QString(), nk::EncodeDate(2020, 2, 29)), QStringLiteral("2020/02/29"));
  EXPECT_EQ(FormatDateText(QStringLiteral("eee/mm"), nk::EncodeDate(1989, 1, 8)), QStringLiteral("H01/01"));
  EXPECT_TRUE(FormatDateText(QStringLiteral("eee/mm/dd"), 0).isEmpty());
}

TEST(ReportDates, HolidaysFollowTheLawInForce) {
  struct Case {
    int y, m, d;
    const char* want;  // empty: a working day
  };
  // Dates are paired across years because the same day can be a holiday in one and not in another:
  // 08/11 counts in 2016 but not in 2015, 12/23 in 2018 but not in 2019.
  const Case cases[] = {
      {2016, 8, 11, "山の日"},     {2015, 8, 11, ""},  {2019, 12, 23, ""},
      {2018, 12, 23, "天皇誕生日"}, {2020, 2, 23, "天皇誕生日"}, {2020, 7, 24, "スポーツの日"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetHolidayName(nk::EncodeDate(c.y, c.m, c.d)), QString::fromUtf8(c.want)) << c.y << "/" << c.m << "/" << c.d;
}

}  // namespace
