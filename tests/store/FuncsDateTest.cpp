// Reading and printing dates: ParseDate, FormatDateText, WeekDayName, MonthDayDate.
#include <gtest/gtest.h>

#include "store/FuncsDate.h"

namespace {

int ThisYear() { return nk::YearOf(nk::Today()); }

struct ParseCase {
  const char* text;
  const char* fmt;
  int y, m, d;  // 0/0/0 = invalid; y = -1 means this year
};

TDateTime ExpectedParse(const ParseCase& c) {
  if (c.y == 0) return 0;
  return nk::EncodeDate(c.y < 0 ? ThisYear() : c.y, c.m, c.d);
}

constexpr ParseCase kParseCases[] = {
    // Western dates with the default format
    {"2021/5/3", "", 2021, 5, 3},
    {"2021.05.03", "yyyy/mm/dd", 2021, 5, 3},
    {"2021 5 3", "", 2021, 5, 3},
    {"2021-05-03", "", 2021, 5, 3},
    {"20210503", "", 2021, 5, 3},
    {"  2021/5/3 \u3000", "", 2021, 5, 3},
    {"\"2021/05/03\"", "", 2021, 5, 3},
    {"2021/5/3 12:34:56", "", 2021, 5, 3},
    {"2021/5/3/7", "", 2021, 5, 3},
    {"5/3", "", -1, 5, 3},
    {"0503", "", -1, 5, 3},
    {"21/5/3", "", 2021, 5, 3},
    {"99/12/31", "", 1999, 12, 31},
    {"2021/2/30", "", 0, 0, 0},
    {"2021/13/1", "", 0, 0, 0},
    {"2021/0/1", "", 0, 0, 0},
    {"2020/2/29", "", 2020, 2, 29},
    {"2021/2/29", "", 0, 0, 0},
    // junk
    {"", "", 0, 0, 0},
    {"   ", "", 0, 0, 0},
    {"abc", "", 0, 0, 0},
    {"/", "", 0, 0, 0},
    {"2021", "", 0, 0, 0},
    {"12345678901234567890", "", 0, 0, 0},
    {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x91/5/3", "", 0, 0, 0},  // full-width digits
    {"x2021/5/3", "", 0, 0, 0},
    // An era letter turns a Western format into the era format.
    {"H31/4/30", "", 2019, 4, 30},
    {"R3/5/3", "", 2021, 5, 3},
    {"r030503", "", 2021, 5, 3},
    {"h31.4.30", "yyyy/mm/dd", 2019, 4, 30},
    {"H31/4", "yyyy/mm", 2019, 4, 1},
    {"S64", "yyyy", 1989, 1, 1},
    // Era format
    {"H31/4/30", "eee/mm/dd", 2019, 4, 30},
    {"S64.1.7", "eee/mm/dd", 1989, 1, 7},
    {"M45/7/29", "eee/mm/dd", 1912, 7, 29},
    {"T1/7/30", "eee/mm/dd", 1912, 7, 30},
    {"R1/5/1", "eee/mm/dd", 2019, 5, 1},
    {"431/4/30", "eee/mm/dd", 2019, 4, 30},
    {"364/1/7", "eee/mm/dd", 1989, 1, 7},
    {"145/7/30", "eee/mm/dd", 1912, 7, 30},
    {"201/1/1", "eee/mm/dd", 1912, 1, 1},
    {"31/4/30", "eee/mm/dd", 2019, 4, 30},
    {"531/1/1", "eee/mm/dd", 0, 0, 0},
    {"100/1/1", "eee/mm/dd", 0, 0, 0},
    {"H0/1/1", "eee/mm/dd", 0, 0, 0},
    {"2021/5/3", "eee/mm/dd", 2021, 5, 3},
    {"H310430", "eee/mm/dd", 2019, 4, 30},
    {"H10108", "eee/mm/dd", 1989, 1, 8},
    {"3640107", "eee/mm/dd", 1989, 1, 7},
    {"20210503", "eee/mm/dd", 2021, 5, 3},
    {"0503", "eee/mm/dd", -1, 5, 3},
    {"H0430", "eee/mm/dd", 0, 0, 0},
    {"H20210503", "eee/mm/dd", 0, 0, 0},
    {"12", "eee/mm/dd", 0, 0, 0},
    {"5/3", "eee/mm/dd", -1, 5, 3},
    {"H4/30", "eee/mm/dd", -1, 4, 30},
    // Month formats
    {"2021/5", "yyyy/mm", 2021, 5, 1},
    {"202105", "yyyy/mm", 2021, 5, 1},
    {"2105", "yyyy/mm", 2021, 5, 1},
    {"5", "yyyy/mm", -1, 5, 1},
    {"2021/5/20", "yyyy/mm", 2021, 5, 1},
    {"2021/13", "yyyy/mm", 0, 0, 0},
    {"H3104", "eee/mm", 2019, 4, 1},
    {"43104", "eee/mm", 2019, 4, 1},
    {"H31/4", "eee/mm", 2019, 4, 1},
    {"1234567", "eee/mm", 0, 0, 0},
    {"H310", "eee/mm", 1991, 10, 1},
    {"H31040", "eee/mm", 0, 0, 0},
    // Year formats
    {"2021", "yyyy", 2021, 1, 1},
    {"21", "yyyy", 2021, 1, 1},
    {"H31", "eee", 2019, 1, 1},
    {"431", "eee", 2019, 1, 1},
    {"1989", "eee", 1989, 1, 1},
    // An unknown format is read like "yyyy/mm/dd".
    {"2021/5/3", "dd.mm.yyyy", 2021, 5, 3},
};

TEST(ParseDate, TableOfTextsAndFormats) {
  for (const ParseCase& c : kParseCases) {
    const TDateTime got = ParseDate(QString::fromUtf8(c.text), QString::fromLatin1(c.fmt));
    EXPECT_EQ(got, ExpectedParse(c)) << "text \"" << c.text << "\" format \"" << c.fmt << "\" gave "
                                << nk::DateToText(got).toStdString();
  }
}

TEST(ParseDate, TwoDigitYearsFallWithinFiftyYearsAfterThisYear) {
  const int last = (ThisYear() + 50) % 100;   // still 20xx
  const int first = (ThisYear() + 51) % 100;  // already 19xx
  const QString lastText = QString::asprintf("%02d/1/1", last);
  const QString firstText = QString::asprintf("%02d/1/1", first);
  EXPECT_EQ(ParseDate(lastText), nk::EncodeDate(2000 + last, 1, 1));
  EXPECT_EQ(ParseDate(firstText), nk::EncodeDate(1900 + first, 1, 1));
}

struct FormatCase {
  const char* fmt;
  int y, m, d;
  const char* text;
};

constexpr FormatCase kFormatCases[] = {
    {"eee/mm/dd", 1989, 1, 7, "S64/01/07"},   {"eee/mm/dd", 1989, 1, 8, "H01/01/08"},
    {"eee/mm/dd", 2019, 4, 30, "H31/04/30"},  {"eee/mm/dd", 2019, 5, 1, "R01/05/01"},
    {"eee/mm/dd", 2021, 5, 3, "R03/05/03"},   {"eee/mm/dd", 1912, 7, 29, "M45/07/29"},
    {"eee/mm/dd", 1912, 7, 30, "T01/07/30"},  {"eee/mm/dd", 1926, 12, 25, "S01/12/25"},
    {"eee/mm", 1995, 3, 20, "H07/03"},        {"eee", 1995, 3, 20, "H07"},
    {"", 2021, 5, 3, "2021/05/03"},           {"yyyy/mm/dd", 2021, 5, 3, "2021/05/03"},
    {"yyyy/mm", 2021, 5, 3, "2021/05"},       {"yyyy", 2021, 5, 3, "2021"},
    {"eee/mm/dd", 1867, 12, 31, " 1867/12/31"},
};

TEST(FormatDateText, TableOfFormats) {
  for (const FormatCase& c : kFormatCases)
    EXPECT_EQ(FormatDateText(QString::fromLatin1(c.fmt), nk::EncodeDate(c.y, c.m, c.d)), QString::fromLatin1(c.text))
        << c.fmt << " " << c.y << "-" << c.m << "-" << c.d;
  EXPECT_EQ(FormatDateText(nk::EncodeDate(2021, 5, 3)), QStringLiteral("2021/05/03"));
}

TEST(FormatDateText, DateZeroIsEmptyWithAnyFormat) {
  for (const char* fmt : {"", "yyyy/mm/dd", "yyyy/mm", "eee/mm/dd", "eee"})
    EXPECT_TRUE(FormatDateText(QString::fromLatin1(fmt), 0).isEmpty()) << fmt;
}

// Every date printed with an era letter (R included) or in the default format reads back.
TEST(FormatDateText, EveryPrintedDateReadsBack) {
  const TDateTime first = nk::EncodeDate(1868, 1, 1);
  const TDateTime last = nk::EncodeDate(2099, 12, 31);
  int failures = 0;
  for (TDateTime d = first; d <= last && failures < 5; d += 1) {
    const QString era = FormatDateText(QStringLiteral("eee/mm/dd"), d);
    const QString western = FormatDateText(QString(), d);
    if (ParseDate(era, QStringLiteral("eee/mm/dd")) != d || ParseDate(western) != d ||
        ParseDate(era) != d) {
      ADD_FAILURE() << era.toStdString() << " / " << western.toStdString() << " does not read back";
      ++failures;
    }
  }
}

TEST(WeekDayName, OneWeek) {
  const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  const TDateTime sunday = nk::EncodeDate(2021, 5, 2);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(WeekDayName(sunday + i), QString::fromLatin1(names[i]));
  EXPECT_EQ(WeekDayName(sunday + 0.75), QStringLiteral("Sun"));
}

TEST(MonthDayDate, ClampsAndRollsOver) {
  struct Case {
    int year, month, day;
    bool nextIfShort;
    int y, m, d;  // 0 = result 0
  };
  const Case cases[] = {
      {2021, 2, 31, false, 2021, 2, 28}, {2021, 2, 30, true, 2021, 3, 1},  {2021, 2, 29, true, 2021, 3, 1},
      {2020, 2, 29, true, 2020, 2, 29},  {2021, 2, 31, true, 2021, 2, 28}, {2021, 4, 31, true, 2021, 4, 30},
      {2021, 4, 30, true, 2021, 4, 30},  {2021, 13, 1, false, 2022, 1, 1}, {2021, 0, 15, false, 2020, 12, 15},
      {2021, -11, 1, false, 2020, 1, 1}, {2021, -12, 1, false, 2019, 12, 1}, {2021, 25, 1, false, 2023, 1, 1},
      {2021, 2, 0, false, 0, 0, 0},      {2021, 2, 32, false, 0, 0, 0},   {2021, 5, 1, false, 2021, 5, 1},
  };
  for (const Case& c : cases) {
    const TDateTime want = c.y == 0 ? 0 : nk::EncodeDate(c.y, c.m, c.d);
    EXPECT_EQ(MonthDayDate(c.year, c.month, c.day, c.nextIfShort), want)
        << c.year << "/" << c.month << "/" << c.day << " " << c.nextIfShort;
  }
}

}  // namespace
