// Reading the date at the head of a stored key straight from its bytes.
#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

#include "platform/DateTime.h"
#include "store/FuncsDate.h"

namespace {

// Where the byte reading gives a date it must be the date ParseDate gives and print back as the
// same characters; where it declines, the caller's ParseDate decides.
TEST(ReadKeyDate, AgreesWithParseDateOrDeclines) {
  struct Case {
    const char* key;  // ten characters and more, as a key holds them
    bool read;
  } cases[] = {
      {"2020/01/050001000000010000", true}, {"1000/01/01", true},  {"9999/12/31", true},
      {"2024/02/29", true},                 {"2023/02/29", false}, {"2020/04/31", false},
      {"2020/13/01", false},                {"2020/00/10", false}, {"2020/01/00", false},
      {"0999/01/05", false},                {"0020/01/05", false}, {"2020-01-05", false},
      {"2020/1/5  ", false},                {" 2020/01/0", false}, {"xxxx/yy/zz", false},
      {"2020/01/\x82\x4f", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const QByteArray bytes = QByteArray(c.key).leftJustified(10, '\0');
    TDateTime date = -1;
    ASSERT_EQ(nk::ReadKeyDate(bytes.constData(), date), c.read);
    if (!c.read) {
      EXPECT_EQ(date, -1);  // left as it was
      continue;
    }
    EXPECT_EQ(date, ParseDate(QString::fromLatin1(bytes.left(10))));
    EXPECT_EQ(nk::DateToText(date), QString::fromLatin1(bytes.left(10)));
  }
}

// Every day of a few years, leap days and century rules included.
TEST(ReadKeyDate, EveryDayOfLeapAndCenturyYears) {
  for (int year : {1900, 2000, 2023, 2024, 2100}) {
    for (TDateTime d = nk::EncodeDate(year, 1, 1); d < nk::EncodeDate(year + 1, 1, 1); d += 1) {
      const QByteArray text = nk::DateToText(d).toLatin1();
      TDateTime got = 0;
      ASSERT_TRUE(nk::ReadKeyDate(text.constData(), got)) << text.constData();
      ASSERT_EQ(got, d) << text.constData();
    }
  }
}

// The key text of a date is what the general formatter writes, inside the years written
// directly and outside them, with a time of day, and for the date 0.
TEST(KeyDateText, SameAsFormatDateText) {
  std::vector<TDateTime> dates = {0, -1, 1, 0.75, 45000.5, nk::EncodeDate(999, 12, 31), nk::EncodeDate(1000, 1, 1),
                                  nk::EncodeDate(1899, 12, 29), nk::EncodeDate(9999, 12, 31)};
  for (TDateTime d = nk::EncodeDate(1999, 12, 1); d < nk::EncodeDate(2001, 3, 2); d += 1) dates.push_back(d);
  for (TDateTime d : dates) EXPECT_EQ(nk::KeyDateText(d), FormatDateText(d)) << d;
}

// The kept date is given again only for the very same bytes; a malformed key between two keys of
// one date is declined and does not disturb the kept date.
TEST(KeyDateReader, GivesWhatReadKeyDateGivesKeyAfterKey) {
  const char* keys[] = {"2024/01/050000", "2024/01/050001", "2024/01/060000", "2024/1/6  0001",
                        "2024/01/060002", "2024/01/050002", "2023/02/290000", "2024/02/290000"};
  nk::KeyDateReader reader;
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    TDateTime expected = -1, got = -1;
    const bool read = nk::ReadKeyDate(key, expected);
    EXPECT_EQ(reader.Read(key, got), read);
    EXPECT_EQ(got, expected);
  }
}

}  // namespace
