#include "platform/DateTime.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, SerialNumbersMatchTheEpoch) {
  struct Case { int y, m, d; double serial; int dow; };
  const Case cases[] = {
      {1899, 12, 30, 0, 7}, {1900, 1, 1, 2, 2}, {2000, 1, 1, 36526, 7},
      {2026, 12, 13, 46369, 1}, {1980, 1, 1, 29221, 3}, {2100, 1, 1, 73051, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(nk::EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "/" << c.m << "/" << c.d;
    EXPECT_EQ(nk::DayOfWeek(c.serial), c.dow);
    int y, m, d;
    nk::DecodeDate(c.serial + 0.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
  }
  EXPECT_EQ(nk::EncodeDate(2023, 2, 29), 0);
}

TEST(DateTime, MonthArithmeticClampsTheDay) {
  EXPECT_EQ(nk::DateToText(nk::IncMonth(nk::EncodeDate(2024, 1, 31), 1)), QStringLiteral("2024/02/29"));
  EXPECT_EQ(nk::DateToText(nk::IncMonth(nk::EncodeDate(2024, 3, 31), -13)), QStringLiteral("2023/02/28"));
  EXPECT_EQ(nk::DateToText(nk::IncMonth(nk::EncodeDate(2024, 12, 15), 1)), QStringLiteral("2025/01/15"));
}

TEST(DateTime, TextForms) {
  TDateTime t = nk::EncodeDate(2024, 3, 5) + nk::EncodeTime(7, 8, 9);
  EXPECT_EQ(nk::DateTimeToText(t), QStringLiteral("2024/03/05 07:08:09"));
  EXPECT_EQ(nk::FormatDateTime(u"yy/m/d \"at\" h:nn", t), QStringLiteral("24/3/5 at 7:08"));
  EXPECT_EQ(nk::TextToDate(u"2024/03/05"), nk::EncodeDate(2024, 3, 5));
  EXPECT_EQ(nk::TextToDate(u"2024/03/05 07:08:09"), t);
  for (const char16_t* bad : {u"", u"2024/3/5", u"2024/02/30", u"2024-03-05", u"2024/03/05x", u"２０２４/03/05"})
    EXPECT_EQ(nk::TextToDate(bad), 0) << QString::fromUtf16(bad).toStdString();
}

}  // namespace
