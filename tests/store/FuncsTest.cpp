/*
 * Checks the row, text and number helpers of store/Funcs.h against tables of inputs and expected
 * outputs, and last the creation of an empty UTF-16 file. Most tests loop over a local array of
 * cases and add the input to the failure message, which tells the rows apart. The cutting helpers
 * and TrimDecimalZeros change their arguments, so those loops work on copies. The rounding mode is
 * shared by the whole program and decides what RoundValue and FormatValue return, so a test that
 * sets it holds a guard until its end.
 */
#include "store/Funcs.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "platform/IniFile.h"

namespace {

// Restores the program-wide rounding mode after a test that changes it.
struct RoundModeGuard {
  // Puts back mode 0, not the mode found at the start, so the other tests can count on 0. As a
  // destructor it also runs when a test returns early.
  ~RoundModeGuard() { SetRoundMode(0); }
};

// Fields count from 1. A number below 1 or past the last field reads as empty, so a missing field
// looks the same as an empty one.
TEST(FuncsRows, GetAndSetTabFields) {
  struct Get { QString row; int n; QString expected; };
  const Get gets[] = {
      {"a\tb", 3, ""}, {"a\tb", 0, ""}, {"a\tb", -1, ""}, {"a\t\tc", 2, ""}, {"a\t\tc", 3, "c"},
      {"a\tb", 1, "a"}, {"a\tb", 2, "b"}, {"", 1, ""}, {"abc", 1, "abc"}, {"a\t", 2, ""},
  };
  for (const Get& g : gets) EXPECT_EQ(GetTabField(g.row, g.n), g.expected) << g.row.toStdString() << " #" << g.n;
  EXPECT_EQ(GetSemicolonField("1;memo;x", 2), "memo");
  // The tab is plain text to the semicolon variant: "1\tmemo;x" has two fields, and the second is
  // "x".
  EXPECT_EQ(GetSemicolonField("1\tmemo;x", 2), "x");

  struct Set { QString row; int n; QString value; QString expected; };
  // Setting a field past the end pads the row with empty ones: "a" with n = 3 becomes "a\t\tz".
  // Setting an empty value keeps the tabs, so the later fields keep their numbers.
  const Set sets[] = {
      {"a", 3, "z", "a\t\tz"},
      {"a\tb\tc", 2, "z", "a\tz\tc"},
      {"a\tb\tc", 3, "z", "a\tb\tz"},
      {"a\tb\tc", 1, "", "\tb\tc"},
      {"", 1, "z", "z"},
      {"a\tb", 2, "", "a\t"},
  };
  for (const Set& s : sets)
    EXPECT_EQ(SetTabField(s.row, s.n, s.value), s.expected) << s.row.toStdString() << " #" << s.n;
}

TEST(FuncsRows, JoinTakesEveryArgumentAsAField) {
  EXPECT_EQ(JoinTabFields("a", ""), "a\t");
  // A null QString still takes its place as an empty field: four arguments give three tabs, the
  // last one at the end of the row.
  EXPECT_EQ(JoinTabFields(QString("a"), QString("b"), "c", QString()), "a\tb\tc\t");
  // A user text that reads "[NULL]" is data, not the end of the row.
  EXPECT_EQ(JoinTabFields("memo", "[NULL]", "x"), "memo\t[NULL]\tx");
  EXPECT_EQ(JoinSemicolonFields("000001", QString::fromUtf8("食費")), QString::fromUtf8("000001;食費"));
  EXPECT_EQ(JoinTabFields(QStringList{"a", "", "c"}), "a\t\tc");
  EXPECT_EQ(JoinStrings({"a", "", "b"}, ", "), "a, , b");
}

TEST(FuncsRows, CutFieldAndCutLine) {
  struct Cut { QString text; QString sep; QString field; QString rest; };
  // Without a match the whole text becomes the field and the rest is empty; an empty separator
  // counts as no match.
  const Cut cuts[] = {
      {"a\tb\tc", "\t", "a", "b\tc"}, {"abc", "\t", "abc", ""}, {"", "\t", "", ""},
      {"a::b", "::", "a", "b"},       {"\tb", "\t", "", "b"},   {"abc", "", "abc", ""},
  };
  for (const Cut& c : cuts) {
    // The field starts as "old" to show that it is overwritten even when the text is empty.
    QString text = c.text, field = "old";
    CutField(text, c.sep, field);
    EXPECT_EQ(field, c.field) << c.text.toStdString();
    EXPECT_EQ(text, c.rest) << c.text.toStdString();
  }
  QString text = "1;2", field;
  CutSemicolonField(text, field);
  EXPECT_EQ(field, "1");
  EXPECT_EQ(text, "2");

  // A CR LF right after the first MaxLen characters: those characters, then an empty line.
  QString lines = "abcd\r\nef", line;
  CutLine(lines, 4, line);
  EXPECT_EQ(line, "abcd");
  CutLine(lines, 4, line);
  EXPECT_EQ(line, "");
  EXPECT_EQ(lines, "ef");
  // Here the line break comes before the limit of 4: "ab" ends at the CR LF, which is dropped,
  // then "cdefgh" is split by length into "cdef" and "gh".
  lines = "ab\r\ncdefgh";
  CutLine(lines, 4, line);
  EXPECT_EQ(line, "ab");
  CutLine(lines, 4, line);
  EXPECT_EQ(line, "cdef");
  CutLine(lines, 4, line);
  EXPECT_EQ(line, "gh");
  EXPECT_TRUE(lines.isEmpty());
}

TEST(FuncsRows, TrimmingAndZeroTexts) {
  // U+3000 is the full-width space of Japanese text; the trimming helpers must remove it like a
  // blank, also when mixed with blanks and tabs.
  const QString fw = QString(QChar(0x3000));
  EXPECT_EQ(TrimSpaces(fw + "abc " + fw), "abc");
  EXPECT_EQ(TrimSpaces("\t a b \r\n"), "a b");
  EXPECT_EQ(TrimSpaces(" " + fw + " x" + fw + fw), "x");
  EXPECT_EQ(TrimRightSpaces(fw + "abc " + fw + "\t"), fw + "abc");

  struct Dec { QString text; int minLen; QString expected; };
  // minLen is the length, point included, below which no zero is removed: "12.000" stops at "12.0"
  // for 4 and loses the point too for 0. A bare point at the end goes even from a shorter text,
  // and "1200" has no decimals to trim.
  const Dec decs[] = {{"12.000", 0, "12"}, {"12.000", 4, "12.0"}, {"1200", 0, "1200"}, {"0.50", 0, "0.5"},
                      {"10.", 5, "10"},    {"12.300", 10, "12.300"}};
  for (const Dec& d : decs) {
    QString t = d.text;
    TrimDecimalZeros(t, d.minLen);
    EXPECT_EQ(t, d.expected) << d.text.toStdString() << " " << d.minLen;
  }
  // An empty text counts as zero, but a blank before the 0 does not.
  EXPECT_TRUE(IsZeroText(""));
  EXPECT_TRUE(IsZeroText("000"));
  EXPECT_TRUE(IsZeroText("000000000000"));
  EXPECT_FALSE(IsZeroText("0a"));
  EXPECT_FALSE(IsZeroText(" 0"));
  EXPECT_EQ(DigitChar(7), QChar(u'7'));
}

TEST(FuncsRows, CommaTextToLinesKeepsBlanksInsideItems) {
  // A space stays inside its item, while a comma or a tab ends one. Quotes protect a comma, a
  // doubled quote stands for one, and a comma at the end adds an empty last item. Each item is
  // closed by CR LF, so an empty text gives no line.
  EXPECT_EQ(CommaTextToLines(R"(a b,"c,d",e)"), "a b\r\nc,d\r\ne\r\n");
  EXPECT_EQ(CommaTextToLines(R"(x,"say ""hi""",)"), "x\r\nsay \"hi\"\r\n\r\n");
  EXPECT_EQ(CommaTextToLines("_//_ a\tb"), "_//_ a\r\nb\r\n");  // the old blank marker is data
  EXPECT_EQ(CommaTextToLines(""), "");
}

TEST(FuncsRows, LevelEnds) {
  TStringListEs list;
  // Positions count from 1: KeyPos 3 and KeyLen 8 take "A0000001" out of "01A0000001\tAssets". The
  // second character of each row is its level.
  list.KeyPos = 3;
  list.KeyLen = 8;
  const QStringList rows = {"01A0000001\tAssets", "02A1000001\tCash", "03A1100001\tWallet", "02A2000001\tBank",
                            "01B0000001\tDebts", "02B1000001\tCard"};
  list.Assign(rows);
  EXPECT_EQ(FindLevelEnd(rows, u'1', 1), 4);
  EXPECT_EQ(FindLevelEnd(rows, u'2', 2), 3);
  EXPECT_EQ(FindLevelEnd(rows, u'1', 5), 6);  // none: the count
  EXPECT_EQ(FindKeyLevelEnd(list, "A0000001"), 4);
  EXPECT_EQ(FindKeyLevelEnd(list, "A1000001"), 3);
  // A higher level ends a lower one as well: "A1100001" is on level 3 in row 2, and row 3 on level
  // 2 closes it. An unknown key gives -1, not the count.
  EXPECT_EQ(FindKeyLevelEnd(list, "A1100001"), 3);
  EXPECT_EQ(FindKeyLevelEnd(list, "B0000001"), 6);
  EXPECT_EQ(FindKeyLevelEnd(list, "ZZZZZZZZ"), -1);
}

TEST(FuncsNumbers, ParseIntIsLenient) {
  struct Case { QString text; int expected; };
  // Commas and blanks are skipped and the first other character ends the number, so "-12 3" is
  // -123 and "12/31" is 12. A value outside the int range gives 0 instead of wrapping.
  const Case cases[] = {
      {"1,234", 1234},       {"-12 3", -123},       {"12/31", 12},        {"abc", 0},
      {"", 0},               {"-", 0},              {"+5", 5},            {"--5", 0},
      {"  42  ", 42},        {"2147483647", 2147483647}, {"2147483648", 0}, {"-2147483648", -2147483647 - 1},
      {QString::fromUtf8("１２"), 0},   // full-width digits are no digits
      {"5-3", 5},
      {"123456789012345678901", 0},     // only 20 characters count, and they overflow
      {"0000000000000000000123", 1},    // the 20 characters are "00000000000000000001"
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << c.text.toStdString();
}

TEST(FuncsNumbers, ParseFloatIsLenient) {
  struct Case { QString text; long double expected; };
  // A second point ends the number, and an exponent without digits is ignored, so "1e+" is 1. A
  // backslash is skipped in front of the number but ends it in "1\\2".
  const Case cases[] = {
      {"\\1,234.5", 1234.5L}, {"1.5e2", 150},  {"-", 0},       {"abc", 0},       {".", 0},
      {"1.2.3", 1.2L},        {".5", 0.5L},    {"5.", 5},       {"-.5", -0.5L},   {"\"12\"", 12},
      {"2e-2", 0.02L},        {"1e", 1},       {"1e+", 1},      {"e5", 0},        {"12abc", 12},
      {"1\\2", 1},            {QString::fromUtf8("¥1,000"), 1000},  // the yen sign is the ANSI backslash
      {QString::fromUtf8("１"), 0}, {"-1,000,000", -1000000},
  };
  for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(ParseFloat(c.text)), static_cast<double>(c.expected), 1e-12)
      << c.text.toStdString();
  // Exponents out of range are no error: they give infinity or exactly 0, so a caller can receive
  // a value that is not finite.
  EXPECT_TRUE(std::isinf(static_cast<double>(ParseFloat("1e999999999"))));  // and it returns at once
  EXPECT_EQ(ParseFloat("1e-999999999"), 0);
}

TEST(FuncsNumbers, RoundingModes) {
  struct Case { int digits; long double x; long double half, down, up; };
  // Negative digits round left of the point: -2 turns 1250 into 1300. Down goes toward zero and up
  // away from it, so -2.5 becomes -2 and -3.
  const Case cases[] = {
      {0, 2.5L, 3, 2, 3},
      {0, -2.5L, -3, -2, -3},
      {0, 1.0000000004L, 1, 1, 1},  // the six-decimal first step removes the fraction
      {0, 1.2L, 1, 1, 2},
      {2, 1.125L, 1.13L, 1.12L, 1.13L},
      {2, 0.1L + 0.2L, 0.3L, 0.3L, 0.3L},
      {-2, 1250, 1300, 1200, 1300},
      {-3, -1500, -2000, -1000, -2000},
      {1, 0.04L, 0, 0, 0.1L},
      {0, 0.4999999999L, 1, 0, 1},  // six decimals first: 0.5
      // Halves a power of ten cannot scale exactly: still halves.
      {2, 0.265, 0.27L, 0.26L, 0.27L},
      {2, -1.045, -1.05L, -1.04L, -1.05L},
      {2, 0.525, 0.53L, 0.52L, 0.53L},
      {1, 2.35, 2.4L, 2.3L, 2.4L},
  };
  for (const Case& c : cases) {
    const double x = static_cast<double>(c.x);
    EXPECT_NEAR(static_cast<double>(RoundHalfUp(c.digits, c.x)), static_cast<double>(c.half), 1e-12) << x << " @" << c.digits;
    EXPECT_NEAR(static_cast<double>(RoundDown(c.digits, c.x)), static_cast<double>(c.down), 1e-12) << x << " @" << c.digits;
    EXPECT_NEAR(static_cast<double>(RoundUp(c.digits, c.x)), static_cast<double>(c.up), 1e-12) << x << " @" << c.digits;
  }
  RoundModeGuard guard;
  // 1.125 lies halfway between 1.12 and 1.13, so it sets mode 1 apart but not mode 0 from mode 2.
  // The FormatValue test shows mode 2 lifting 1999.1 to 2,000.
  const std::pair<int, double> modes[] = {{0, 1.13}, {1, 1.12}, {2, 1.13}, {7, 1.13}};
  for (auto [mode, expected] : modes) {
    SetRoundMode(mode);
    EXPECT_NEAR(static_cast<double>(RoundValue(1, 2, 1.125L)), expected, 1e-12) << mode;
    EXPECT_NEAR(static_cast<double>(RoundValue(2, 0, 1.125L)), expected, 1e-12) << mode;  // the larger of the two
  }
}

TEST(FuncsNumbers, FormatValue) {
  const QString tri = QString::fromUtf8("△");
  struct Case { int minDec, maxDec; const char* fmt; long double x; QString minus; QString expected; };
  // Zeros at the end are dropped down to minDec decimals: 1234.5 gives "1,234.5" for 0 to 2 and
  // "1,234.50" for 2 to 4. "n" groups thousands and "f" does not. An empty minus text means "-",
  // and a value that rounds to 0 gives an empty text.
  const Case cases[] = {
      {0, 2, "n", 1234.5L, "", "1,234.5"},
      {0, 2, "f", 0.265, "", "0.27"},
      {2, 2, "n", 1234.5L, "", "1,234.50"},
      {2, 4, "n", 1234.5L, "", "1,234.50"},
      {0, 2, "n", 1234, "", "1,234"},
      {0, 0, "n", 1234567.5L, "", "1,234,568"},
      {0, 0, "f", 1234567, "", "1234567"},
      {0, 2, "n", -1234.5L, tri, tri + "1,234.5"},
      {0, 0, "n", -5, "", "-5"},
      {0, 0, "n", 999, "", "999"},
      {0, 0, "n", -123456, "", "-123,456"},
      {0, 2, "n", 0.004L, "", ""},  // rounds to 0
      {0, 3, "f", 0.1875L, "", "0.188"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatValue(c.minDec, c.maxDec, c.fmt, c.x, c.minus), c.expected) << static_cast<double>(c.x);

  // The first argument is the text shown for zero; when it is empty, zero is written with minDec
  // decimals. The test for zero follows the rounding, so 0.001 at two decimals gives "0".
  EXPECT_EQ(FormatValueZero("", 2, 2, 0, "n", ""), "0.00");
  EXPECT_EQ(FormatValueZero("", 0, 2, 0.001L, "n", ""), "0");
  EXPECT_EQ(FormatValueZero("-", 2, 2, 0, "n", ""), "-");
  EXPECT_EQ(FormatValueZero("", 0, 2, 12.5L, "n", ""), "12.5");

  RoundModeGuard guard;
  SetRoundMode(1);
  EXPECT_EQ(FormatValue(0, 0, "n", 1999.9L, ""), "1,999");
  SetRoundMode(2);
  EXPECT_EQ(FormatValue(0, 0, "n", 1999.1L, ""), "2,000");
}

// The companion of the INI file: a file made this way is written as UTF-16 by the INI object.
TEST(FuncsFiles, CreateUnicodeFileHoldsOnlyTheMark) {
  const QString path = nktest::MakeScratchSubdir("unicode_file") + "/Report.BTF";
  // The old contents show that creation replaces an existing file: only FF FE, the UTF-16
  // little-endian byte order mark, may remain.
  ASSERT_TRUE(nktest::WriteAllBytes(path, "old contents"));
  ASSERT_TRUE(CreateUnicodeFile(path));
  EXPECT_EQ(nktest::ReadAllBytes(path), QByteArray("\xFF\xFE", 2));
  nk::MemIniFile ini(path);
  EXPECT_EQ(ini.Encoding(), nk::IniEncoding::Utf16LE);
  // A missing folder is reported by false and not created on the way.
  EXPECT_FALSE(CreateUnicodeFile(nktest::ScratchDir() + "/no/such/folder/x.BTF"));
}

}  // namespace
