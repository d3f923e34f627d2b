#include "store/OutsideAmountText.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "store/Funcs.h"

namespace {

// Every form a figure of a rows file can take: what the program writes (a plain figure, a grouped
// one as a label shows it, the ends of the range) reads to the last ten-thousandth; any other
// text (an exponent, a percent sign, "#" marks, brackets, blanks) reads as the lenient number
// reader reads it, never a figure past the range.
TEST(OutsideAmountText, EveryFormOfAFigure) {
  struct Case { QString text; int64_t raw; };
  const Case cases[] = {
      // Written by the program.
      {"", 0}, {"0", 0}, {"-0", 0}, {"5", 50000}, {"-5", -50000}, {"1234.5", 12345000}, {"-0.0001", -1},
      {"1,234", 12340000}, {"-1,234.5678", -12345678},
      {"922337203685477.5807", INT64_MAX}, {"-922337203685477.5808", INT64_MIN},
      {"922,337,203,685,477.5807", INT64_MAX}, {"-922,337,203,685,477.5808", INT64_MIN},
      {"910,000,000,000,000", 9100000000000000000}, {"900000000000000.0001", 9000000000000000001},
      // Past the range: its end on the same side.
      {"922337203685477.5808", INT64_MAX}, {"-922337203685477.5809", INT64_MIN},
      {"1,000,000,000,000,000,000", INT64_MAX}, {"-99999999999999999999999", INT64_MIN},
      // Other text, read leniently.
      {"1e3", 10000000}, {"1.5E2", 1500000}, {"-2e-1", -2000}, {"1e30", INT64_MAX}, {"-1e30", INT64_MIN},
      {"12.5%", 125000}, {"1.23456", 12346}, {" 7 ", 70000}, {"+8", 80000}, {".5", 5000},
      {"5.", 50000}, {"#####", 0}, {"-", 0}, {",", 0}, {"(1,234)", 0}, {"nan", 0}, {"inf", 0},
      {"１２３", 0}, {"1,234)", 12340000},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::OutsideAmountText(c.text).raw, c.raw) << c.text.toStdString();
}


// Figures inside the range, away from its ends, read as the lenient number reader rounded to the
// nearest ten-thousandth reads them: readers that moved from it to this one (today's status lists)
// change no ordinary figure, whatever form the list holds. (Only figures of 19 digits differ: there
// the lenient reader loses the last ten-thousandth, see above.)
TEST(OutsideAmountText, OrdinaryFiguresReadAsTheLenientReader) {
  const char* const forms[] = {
      "", "0", "-0", "0.0", "7", "-7", "1234.5", "-1234.5678", "0.0001", "-0.0001", "0.00005", "-0.00005",
      "1.23456", "-98765.432109", "0.33333333333", "1,234", "-12,345,678.9", "1,234,567,890,123",
      "123456789012.3456", "-123456789012.3456", "900000000000000", "-900000000000000.5",
      "1e3", "1.5E2", "-2e-1", "2.5e-5", "1E10", " 42", "+8", ".5", "5.", "12.5%", "#####", "-", "abc",
  };
  for (const char* f : forms) {
    const QString text = QString::fromLatin1(f);
    EXPECT_EQ(nk::OutsideAmountText(text).raw, Currency::FromDouble(ParseFloat(text)).raw) << f;
  }
}

// A sum past the range is written whole and read back whole (today's status lists and the rows
// of its report); inside the range the text is the one the program writes for an amount.
TEST(OutsideAmountText, SumsPastTheRangeReadBackWhole) {
  struct Case {
    __int128 raw;
    const char* text;
  };
  const __int128 top = INT64_MAX;
  const Case cases[] = {
      {0, "0"}, {50000, "5"}, {-12345678, "-1234.5678"}, {-1, "-0.0001"}, {12345000, "1234.5"},
      {top, "922337203685477.5807"}, {-top - 1, "-922337203685477.5808"},
      {top + 1, "922337203685477.5808"}, {2 * top, "1844674407370955.1614"}, {-2 * top, "-1844674407370955.1614"},
      {static_cast<__int128>(10000000000000000000ULL) * 1000, "1000000000000000000"},
  };
  for (const Case& c : cases) {
    const nk::WideSum sum = nk::WideSum::FromRaw(c.raw);
    EXPECT_EQ(nk::WideFigureText(sum), QString::fromLatin1(c.text));
    EXPECT_EQ(nk::OutsideWideText(QString::fromLatin1(c.text)), sum) << c.text;
  }
  // Grouped as a label shows it, and the amount of a sum past the range: its end on that side.
  EXPECT_EQ(nk::OutsideWideText(QStringLiteral("1,000,000,000,000,000")), Currency::FromInt(1000000000000000LL / 1000) * 1000);
  EXPECT_EQ(nk::OutsideAmountText(QStringLiteral("1844674407370955.1614")).raw, INT64_MAX);
}

}  // namespace

// A plain figure of any length: past the range whatever its number of digits (never read as a
// figure inside it, never overflowing), leading zeros not counted; its amount the range's end.
TEST(OutsideAmountText, FiguresOfAnyLengthStayPastTheRange) {
  __int128 beyond = 1;
  for (int d = 0; d < 34; ++d) beyond *= 10;
  const QString digits31 = QStringLiteral("1") + QString(30, u'0');
  const struct {
    QString text;
    __int128 raw;
  } cases[] = {
      {QString(30, u'9'), static_cast<__int128>(999999999999999LL) * 1000000000000000LL * 10000 +
                              static_cast<__int128>(999999999999999LL) * 10000},
      {digits31, beyond},
      {u'-' + digits31 + QStringLiteral(".5"), -beyond},
      {QString(400, u'9'), beyond},
      {QString(100000, u'1'), beyond},
      {QString(40, u'0') + QStringLiteral("1,637,300.25"), 16373002500},
      {QString(40, u'0'), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.left(50).toStdString());
    EXPECT_TRUE(nk::OutsideWideText(c.text).raw == c.raw);
    const int64_t end = c.raw > INT64_MAX ? INT64_MAX : c.raw < INT64_MIN ? INT64_MIN : static_cast<int64_t>(c.raw);
    EXPECT_EQ(nk::OutsideAmountText(c.text).raw, end);
  }
}
