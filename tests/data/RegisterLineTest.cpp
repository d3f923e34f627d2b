// A register line read back into a line record, and the amount of a line that falls on a viewer
// cell or register.
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "tests/data/JournalFixture.h"

#include "data/AmountText.h"
#include "data/CatalogueCodes.h"
#include "data/CellMembers.h"
#include "data/LineRecords.h"
#include "data/RegisterRows.h"
#include "store/Funcs.h"

#include <limits>
#include <random>

namespace nktest {
namespace {

// Works on a register grid in which one journal line takes two grid rows: rows 1 and 2 hold the
// first line, rows 3 and 4 the second, and row 0 stays above them. The tests fill the grid either
// through the journal read or cell by cell, then turn a line's two rows back into a TActData and
// compare.
class RegisterLineTest : public JournalTest {
 protected:
  // The first grid row of the line with that number; -1 when the grid does not hold it.
  int RowOf(const QString& actNo) {
    // Steps by two so that only the first row of a line is looked at. Column 0 holds the line's
    // number there, while the second row has other text in the same column, such as the line type
    // with the pay date.
    for (int r = 1; r < grid_.RowCount(); r += 2)
      if (grid_.Cells(0, r) == actNo) return r;
    return -1;
  }
  // Fresh for each test, but shared by the rounds of a loop within one test, so rows of an earlier
  // round stay until they are cut off or overwritten.
  TFileGrid grid_;
};

// A line stored in the journal, read into a register by the journal read and taken back from
// the grid, is the line that was stored: memo and group texts holding ";" included.
// Amount texts in register cells: plain digits, four decimals at most, no trailing zeros.
TEST(RegisterAmountText, DigitsSignAndDecimals) {
  // The raw value counts ten-thousandths: 15000 is 1.5, and 5 is 0.0005, which needs its leading
  // zeros after the point. The two ends of the range are listed because INT64_MIN has no positive
  // counterpart in 64 bits, so a writer that simply negates the number before taking its digits
  // would fail on it.
  const struct {
    int64_t raw;
    const char* text;
  } cases[] = {
      {0, "0"},           {10000, "1"},         {-10000, "-1"},
      {5, "0.0005"},      {-5, "-0.0005"},      {15000, "1.5"},
      {12345678, "1234.5678"}, {10001000, "1000.1"}, {-1230000, "-123"},
      {INT64_MAX, "922337203685477.5807"}, {INT64_MIN, "-922337203685477.5808"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nk::CurrencyText(Currency::FromRaw(c.raw)), QString(c.text)) << c.raw;
    // The writer hands back the end of the text, and the length is taken from that pointer. The
    // rest of the buffer is uninitialised, so nothing here may count on a terminating zero.
    char16_t room[nk::kCurrencyTextRoom];
    const char16_t* end = nk::WriteCurrencyText(room, Currency::FromRaw(c.raw));
    EXPECT_EQ(QString::fromUtf16(room, end - room), QString(c.text)) << "written in place: " << c.raw;
  }
  // Runs over all ordered pairs, each amount with itself included, so long and short texts meet on
  // both sides of the semicolon. A zero is written out too: two zeros give 0;0 and not an empty
  // half.
  for (const auto& a : cases)
    for (const auto& b : cases)
      ASSERT_EQ(nk::CurrencyPairText(Currency::FromRaw(a.raw), Currency::FromRaw(b.raw)),
                QString(a.text) + ";" + b.text);
}

// The quick reading of an amount text gives what the general number parser gives, and refuses
// (leaving the value alone) every text outside the form CurrencyText writes.
TEST(RegisterAmountText, ReadBackAsTheGeneralParserReadsIt) {
  // Accepted are an optional minus, one to thirteen whole digits and, after a point, one to four
  // decimals. Leading zeros are allowed, so 007.5 reads as 7.5. Fourteen whole digits are refused
  // although CurrencyText can write them, so a false result does not mean that the text is no
  // number.
  const struct {
    const char* text;
    bool read;
  } cases[] = {
      {"0", true},         {"-0", true},          {"1500", true},        {"-1500", true},
      {"0.0005", true},    {"-1234.5678", true},  {"007.5", true},       {"9999999999999", true},
      {"-9999999999999.9999", true}, {"99999999999999", false}, {"99999999999999.1", false},
      {"", false},         {"-", false},          {"1.", false},         {".5", false},
      {"1.23456", false},  {"1,500", false},      {"1e3", false},        {" 1", false},
      {"+1", false},       {"1-", false},         {"RECALC", false},     {"1000000000000000", false},
      {"1.2.3", false},    {"１２", false},
  };
  for (const auto& c : cases) {
    // The raw value 77 is 0.0077, which none of the texts stands for. A reader that stored a
    // partial result before refusing a text such as 1.2.3 would therefore show up.
    Currency v = Currency::FromRaw(77);
    EXPECT_EQ(nk::ReadCurrencyText(QString::fromUtf8(c.text), v), c.read) << c.text;
    if (c.read) EXPECT_EQ(v, Currency::FromDouble(ParseFloat(QString::fromUtf8(c.text)))) << c.text;
    else EXPECT_EQ(v.raw, 77) << c.text;
  }
  // Every text CurrencyText writes for amounts below 10^11 reads back as itself.
  std::mt19937_64 rng(3);
  // The seed is fixed, so a failure comes back on the next run with the same amounts.
  for (int i = 0; i < 20000; ++i) {
    // The remainder is cast to a signed type before the sign is applied, since multiplying the
    // unsigned value by -1 would wrap. The divisor runs through 1, 1001, 2001 up to 6001 to spread
    // the sizes: at i = 8 it is 1001, which keeps the amount below 100 million. As 2 and 7 share
    // no factor, both signs meet every divisor.
    const int64_t raw = static_cast<int64_t>(rng() % 1000000000000000ULL) * (i % 2 ? -1 : 1) / (1 + (i % 7) * 1000);
    const QString text = nk::CurrencyText(Currency::FromRaw(raw));
    Currency v;
    ASSERT_TRUE(nk::ReadCurrencyText(text, v)) << text.toStdString();
    ASSERT_EQ(v.raw, raw) << text.toStdString();
    ASSERT_EQ(v, Currency::FromDouble(ParseFloat(text))) << text.toStdString();
  }
}

// Quantity texts: whole numbers are written without the floating-point formatter; every text is
// the general form with 15 significant digits.
TEST(RegisterAmountText, QuantityTextIsTheGeneralForm) {
  // The values sit around the switch to exponent form: 999999999999999 has fifteen digits and is
  // written in full, while 1e15 has sixteen and becomes 1e+15. The sum 0.1 + 0.2 must come out as
  // 0.3, because its error lies beyond the fifteenth digit.
  const double cases[] = {0.0, -0.0, 1, -1, 100, 1.5, -0.25, 1e14, -1e14, 999999999999999, 1e15, -1e15, 1e20,
                          0.1 + 0.2, 1.0 / 3, 123456.789, 1e-7, std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double v : cases) EXPECT_EQ(nk::QuantityText(v), QString::number(v, 'g', 15)) << v;
  std::mt19937_64 rng(4);
  for (int i = 0; i < 5000; ++i) {
    // Every third value is whole and takes the short way; the others are eighths such as 0.125,
    // which a double holds exactly. The cast to a signed type comes before the subtraction, which
    // would otherwise wrap for remainders below 1000000.
    const double v = static_cast<double>(static_cast<int64_t>(rng() % 2000000) - 1000000) / (i % 3 == 0 ? 1 : 8);
    ASSERT_EQ(nk::QuantityText(v), QString::number(v, 'g', 15)) << v;
  }
}

// The journal read composes a register line's two rows in a buffer of its own: every cell must
// be the text the line writer's routines give for that line (amount pairs, joined fields, the
// quantity, the direction, the line number and the running balance), for plain lines, decimals,
// a transfer between currencies, memos and groups holding ";", and a negative balance.
TEST_F(RegisterLineTest, RegisterRowsAreTheTextsOfTheLineWriter) {
  struct Case {
    const char* date;
    const char* cat;
    double amount;
    double other;  // CValue of a transfer
    const char* type;
    const char* notes;
    const char* group;
  } cases[] = {
      {"2024/05/02", "7A000001", -300, 0, "0000000", "", ""},
      {"2024/05/03", "6A000001", 250000.5, 0, "0000000", "給与;五月", "家族"},
      {"2024/05/04", "1A000002", -15000, -100.25, "0000200", "", "a;"},
      {"2024/05/04", "7A000001", -0.0001, 0, "0000000", ";", ""},
      {"2024/05/30", "7A000001", -999999999.9999, 0, "0000000", "大きな支出", "旅行;北海道"},
  };
  // The amounts are set on the record after Line has built it, because a transfer needs its second
  // amount as well, here -15000 on one side and -100.25 on the other.
  for (const Case& c : cases) {
    TActData l = Line(QString::fromLatin1(c.date), "1A000001", QString::fromLatin1(c.cat), 0, QString::fromLatin1(c.type));
    l.AValue = Currency::FromDouble(c.amount);
    l.CValue = Currency::FromDouble(c.other);
    l.Notes = QString::fromUtf8(c.notes);
    l.Group = QString::fromUtf8(c.group);
    Store(l);
  }
  form_->ViewerMake(false);
  grid_.SetFixedRows(0);
  grid_.SetRowCount(1);
  // The result counts grid rows, not lines, and leaves out row 0. Ten rows would be five lines,
  // the last of them on rows 9 and 10.
  const int rows = form_->ActualRead(nullptr, rtAct, &grid_,
                                     TObjRec{".31A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), "1A000001"}, 0);
  // The running balance is added up in the wide type and brought back to a Currency only where its
  // text is made.
  nk::WideSum balance;
  int number = 0, compared = 0;
  for (int i = 0; i < rows / 2; ++i) {
    const int row = 2 * i + 1;
    // The opening line supplies the starting balance from the second half of its amount cell. It
    // is skipped before the counters move, so the first real line is number 1.
    if (IsSysLine(grid_.Cells(0, row), 0)) {  // the opening line is written apart
      balance += Currency::FromDouble(ParseFloat(GetSemicolonField(grid_.Cells(6, row), 2)));
      continue;
    }
    ++compared;
    TActData line;
    // The cells are decoded into a record and then encoded again by the line writer's routines.
    // Text lost or moved on the way makes the two lists differ.
    ActGridToActData(line, grid_, row);
    // Column 6 holds the line's value on this register and the balance after it. The value is read
    // from the cell, while the balance is summed here independently: after -300 and 250000.5 it
    // stands 249700.5 above the opening balance.
    const Currency value = Currency::FromDouble(ParseFloat(GetSemicolonField(grid_.Cells(6, row), 1)));
    balance += value;
    QString dir;
    GetActDirection({}, line.CatNo, dir, line.AValue);
    // Fourteen texts, seven for each of the line's two rows, in column order. The line number and
    // the middle field of the brand cell are carried over from the grid. The position of an entry
    // is its cell, so a new column has to be inserted here at its own place.
    const QStringList want = {
        grid_.Cells(0, row), line.JDate, line.CatNo, line.AccNo, nk::CurrencyPairText(line.AValue, line.CValue),
        nk::CurrencyPairText(line.IValue, line.BValue), nk::CurrencyPairText(value, balance.Within()),
        JoinSemicolonFields(line.ActType, line.PayDate),
        JoinSemicolonFields(line.Brand, GetSemicolonField(grid_.Cells(1, row + 1), 2), nk::QuantityText(line.BCount)),
        JoinSemicolonFields(line.NotNo, line.Notes), JoinSemicolonFields(line.GrpNo, line.Group), QString(), dir,
        QString::number(++number)};
    QStringList got;
    // Gathers the first row's seven columns and then the second row's, the same order as the
    // expected list.
    for (int half = 0; half < 2; ++half)
      for (int col = 0; col < 7; ++col) got << grid_.Cells(col, row + half);
    EXPECT_EQ(got, want) << "line " << i;
  }
  // Without this count the test would pass on an empty register, as the comparisons in the loop
  // would never run.
  EXPECT_EQ(compared, static_cast<int>(std::size(cases)));
}

// Quantity texts written in place are printf's "%.15g" for every kind of value: whole numbers, fractions of every magnitude, values whose sixteenth digit is a 5, ties
// that only exact decimal rounding settles, and numbers outside the fixed-point range.
TEST(RegisterAmountText, QuantityTextsArePrintfsGeneralFormat) {
  // Several of these change length when rounded to fifteen digits: 99999999999999.95 carries all
  // the way up to 100000000000000, and 9.999999999999999 becomes 10. The pair 123456789012345.5
  // and 123456789012344.5 are exact ties, which rounding to even sends to ...346 and ...344, so
  // always rounding a half up would fail on the second.
  std::vector<double> values = {0.5, -0.5, 0.1, 0.0001, 0.00009999999999999999, 0.000123456789012345, 1e-5,
                                1234.5, 1552.77777777778, 1.0 / 3, 2.0 / 3, -2.0 / 3, 99999999999999.95,
                                999999999999999.4, 123456789012345.5, 123456789012344.5, 1e15, 1e16, 1e300,
                                -1e-300, 5e-324, 0.30000000000000004, 9.999999999999999, 9.9999999999999995,
                                1000.0000000000001, 776.805555555556, 12004.2144, 450.773913043478};
  std::mt19937_64 rng(20261214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < 200000; ++i) {
    // A factor below 10 times a power of ten reaches both ends of the fixed-point range, below
    // 0.0001 and from 1e15 up, where the exponent form takes over. With 3.7 and -6, for example,
    // the text is 3.7e-06.
    const double m = unit(rng) * 10;
    const int e = static_cast<int>(rng() % 26) - 8;  // 1e-8 .. 1e17
    const double v = m * std::pow(10.0, e);
    values.push_back(rng() % 2 ? v : -v);
    // Averages and prices as the lists make them: amounts over quantities.
    values.push_back(static_cast<double>(static_cast<long double>(rng() % 100000000) / (1 + rng() % 5000)));
    // Fifteen-digit integers plus one half: exact ties.
    values.push_back(static_cast<double>(100000000000000 + rng() % 800000000000000) + 0.5);
  }
  for (double v : values) {
    char16_t room[nk::kQuantityTextRoom];
    const char16_t* end = nk::WriteQuantityText(room, v);
    char want[64];
    std::snprintf(want, sizeof want, "%.15g", v);
    const QString got = QString::fromUtf16(room, end - room);
    // The failure message shows the value in hexadecimal, which identifies the exact double where
    // a decimal text could fit several.
    ASSERT_EQ(got, QString::fromLatin1(want)) << std::hexfloat << v;
  }
}

// Follows a line the whole way: stored in the journal, viewer table rebuilt, register read, the
// line's row found by its number, and the two rows decoded. The texts with semicolons matter
// because a memo shares its cell with its number, so only the first semicolon may separate and the
// later ones belong to the memo.
TEST_F(RegisterLineTest, StoredLineComesBackFromTheRegister) {
  struct Case {
    const char* notes;
    const char* group;
  } cases[] = {{"朝;昼;夜", "旅行;北海道"}, {";", "a;"}, {"", ""}, {"普通のメモ", "家族"}};
  for (const Case& c : cases) {
    TActData stored = Line("2024/05/02", "1A000001", "7A000001", -300);
    stored.Notes = QString::fromUtf8(c.notes);
    stored.Group = QString::fromUtf8(c.group);
    stored.PayDate = "2024/06/10";
    // The set-up runs once for the whole test, so the rounds share one journal and their lines
    // have the same date and accounts. The number returned here is what tells this round's line
    // from the earlier ones.
    const QString actNo = Store(stored);
    form_->ViewerMake(false);
    grid_.SetFixedRows(0);
    // Cuts the grid back to row 0, so that no row of the previous round can be found in place of a
    // newly read one.
    grid_.SetRowCount(1);
    form_->ActualRead(nullptr, rtAct, &grid_,
                      TObjRec{".31A000001", nk::EncodeDate(2024, 5, 1), nk::EncodeDate(2024, 6, 1), "1A000001"}, 0);
    const int row = RowOf(actNo);
    // Stops the test here, since -1 is no row to decode from.
    ASSERT_GT(row, 0) << c.notes;
    TActData back;
    back.Brand = "junk";  // every field is set from the grid
    back.BCount = 9;
    ActGridToActData(back, grid_, row);
    EXPECT_EQ(back.JDate, "2024/05/02");
    EXPECT_EQ(back.AccNo, "1A000001");
    EXPECT_EQ(back.CatNo, "7A000001");
    EXPECT_EQ(back.AValue, Currency::FromInt(-300));
    EXPECT_EQ(back.ActType, "0000000");
    EXPECT_EQ(back.PayDate, "2024/06/10");
    EXPECT_EQ(back.Notes, stored.Notes) << c.notes;
    EXPECT_EQ(back.Group, stored.Group) << c.group;
    // A memo has a number exactly when it has text. Having no number can show as an empty field or
    // as all zeros, and both are accepted. The same holds for the group below.
    EXPECT_EQ(back.NotNo.isEmpty() || IsZeroText(back.NotNo), stored.Notes.isEmpty()) << c.notes;
    EXPECT_EQ(back.GrpNo.isEmpty() || IsZeroText(back.GrpNo), stored.Group.isEmpty()) << c.group;
    EXPECT_EQ(back.Brand, "");
    EXPECT_EQ(back.BCount, 0);
    EXPECT_EQ(back.TRType, ttNone);
  }
}

// Feeds the decoder cells written directly, without journal or viewer table, to fix its handling
// of empty, short and overlong texts.
TEST_F(RegisterLineTest, GridCellsIntoTheLineRecord) {
  // Each text is one character over its limit and ends in a different letter, so the cut at 120 or
  // 40 must drop exactly that letter.
  const QString memo121 = QString(120, u'メ') + u'X', group41 = QString(40, u'g') + u'Z';
  // Inputs come first, expected fields after them. Codes that are empty or all zeros become eight
  // zeros, and a line type is filled up on the right to seven characters, 01 giving 0100000. A
  // memo cell without a semicolon is taken wholly as the number, leaving the text empty, while two
  // semicolons give an empty number and a single semicolon as text.
  struct Case {
    const char* name;
    QString cat, acc, amounts, inv, type, brand, notes, group;
    // expected
    QString eCat, eAcc;
    double a, c, i, b;
    QString eType, ePay, eBrand;
    TTRType tr;
    double q;
    QString eNotNo, eNotes, eGrpNo, eGroup;
  } cases[] = {
      {"empty and all-zero codes", "", "0000", "", "", "", "", "", "",
       "00000000", "00000000", 0, 0, 0, 0, "0000000", "", "", ttNone, 0, "", "", "", ""},
      {"every field", "1A500004", "1A400003", "-1234.5678;12.5", "100;200.25", "0001000;2024/06/10",
       "10001;" + TRTypeToCode(ttSell) + ";1.5", "000012;売却", "000003;株",
       "1A500004", "1A400003", -1234.5678, 12.5, 100, 200.25, "0001000", "2024/06/10", "10001", ttSell, 1.5,
       "000012", "売却", "000003", "株"},
      {"short line type is padded", "6A000001", "1A000001", "1,000", "", "01", "", "", "",
       "6A000001", "1A000001", 1000, 0, 0, 0, "0100000", "", "", ttNone, 0, "", "", "", ""},
      {"long memo and group are cut", "6A000001", "1A000001", "5", "", "", "", "000001;" + memo121,
       "000002;" + group41, "6A000001", "1A000001", 5, 0, 0, 0, "0000000", "", "", ttNone, 0,
       "000001", memo121.left(120), "000002", group41.left(40)},
      {"memo text without a number", "6A000001", "1A000001", "5", "", "", "", "メモだけ", ";;",
       "6A000001", "1A000001", 5, 0, 0, 0, "0000000", "", "", ttNone, 0, "メモだけ", "", "", ";"},
  };
  for (const Case& c : cases) {
    // Each case overwrites the same two rows, so the cells it leaves empty are passed as empty
    // texts and replace those of the case before.
    ActGridSetLine(&grid_, 1, "000000000000", "2024/05/01", c.cat, c.acc, c.amounts, c.inv, "", c.type, c.brand,
                   c.notes, c.group, "", "", "1");
    TActData l;
    // The record starts with leftovers that no case expects, so the decoder has to reset these
    // fields even when their cells are empty.
    l.PayDate = "stale";
    l.Notes = "stale";
    l.TRType = ttBuy;
    ActGridToActData(l, grid_, 1);
    EXPECT_EQ(l.JDate, "2024/05/01") << c.name;
    EXPECT_EQ(l.CatNo, c.eCat) << c.name;
    EXPECT_EQ(l.AccNo, c.eAcc) << c.name;
    EXPECT_EQ(l.AValue, Currency::FromDouble(c.a)) << c.name;
    EXPECT_EQ(l.CValue, Currency::FromDouble(c.c)) << c.name;
    EXPECT_EQ(l.IValue, Currency::FromDouble(c.i)) << c.name;
    EXPECT_EQ(l.BValue, Currency::FromDouble(c.b)) << c.name;
    EXPECT_EQ(l.ActType, c.eType) << c.name;
    EXPECT_EQ(l.PayDate, c.ePay) << c.name;
    EXPECT_EQ(l.Brand, c.eBrand) << c.name;
    EXPECT_EQ(l.TRType, c.tr) << c.name;
    EXPECT_EQ(l.BCount, c.q) << c.name;
    EXPECT_EQ(l.NotNo, c.eNotNo) << c.name;
    EXPECT_EQ(l.Notes, c.eNotes) << c.name;
    EXPECT_EQ(l.GrpNo, c.eGrpNo) << c.name;
    EXPECT_EQ(l.Group, c.eGroup) << c.name;
  }
}

TEST_F(RegisterLineTest, AmountOfALineOnACell) {
  // The rate is in force from 2015 on and so covers the lines of 2024: 12 dollars count as 1800
  // yen on a cell shown in yen.
  form_->PutMRate("US", "2015/01/01", 150);
  // A transfer can touch a cell from either side. If only the counter account is on it, the line
  // is turned round: -10 dollars on 1A000002 against 1500 yen on 1A000001 becomes a line of
  // 1A000001 worth 1500. If both accounts are on the cell, the two sides are added, and -10
  // dollars at 150 plus 1500 yen gives 0. The margin buy of -1000 with an IValue of 10 counts as
  // 990 on the unsettled side.
  struct Case {
    const char* name;
    const char* code;  // state, level and code of the cell
    const char* keys;
    bool ownCurrency;
    TActData line;
    bool matched;
    double value;
    const char* accAfter;  // the line's AccNo afterwards: the side the cell shows first
  } cases[] = {
      {"income on its category", ".36A000001", "6A000001", false, Line("2024/05/01", "1A000001", "6A000001", 1000),
       true, 1000, "1A000001"},
      {"class outside the known ones", ".25A000001", "1A0000016A000001", false,
       Line("2024/05/01", "1A000001", "6A000001", 1000), false, 0, "1A000001"},
      {"cell without a code", "", "1A000001", false, Line("2024/05/01", "1A000001", "6A000001", 1000), false, 0,
       "1A000001"},
      {"other category", ".27A000001", "7A000001", false, Line("2024/05/01", "1A000001", "6A000001", 1000), false, 0,
       "1A000001"},
      {"dollar account in its own currency", ".31A000002", "1A000002", true,
       Line("2024/05/01", "1A000002", "6A000001", 12), true, 12, "1A000002"},
      {"dollar account in yen", ".31A000002", "1A000002", false, Line("2024/05/01", "1A000002", "6A000001", 12), true,
       1800, "1A000002"},
      {"only the counter account is on the cell: it comes first", ".31A000001", "1A000001", false,
       [] {
         TActData l = Line("2024/05/01", "1A000002", "1A000001", -10);
         l.CValue = Currency::FromInt(1500);
         return l;
       }(),
       true, 1500, "1A000001"},
      {"both accounts on the cell: the earlier one in the list comes first", "-21F000001", "1A0000011A000002", false,
       [] {
         TActData l = Line("2024/05/01", "1A000002", "1A000001", -10);
         l.CValue = Currency::FromInt(1500);
         return l;
       }(),
       true, 0, "1A000001"},
      {"both accounts, already in list order", "-21F000001", "1A0000011A000002", false,
       [] {
         TActData l = Line("2024/05/01", "1A000001", "1A000002", -1500);
         l.CValue = Currency::FromInt(10);
         return l;
       }(),
       true, 0, "1A000001"},
      {"transfer category", ".2MS911000", "MS911000", false,
       [] {
         TActData l = Line("2024/05/01", "1A000002", "1A000001", -10, "0000200");
         l.CValue = Currency::FromInt(1500);
         return l;
       }(),
       true, 1500, "1A000001"},
      {"a margin buy on its account's unsettled cash", ".31S000001", "1S000001", false,
       [] {
         TActData l = Line("2024/05/01", "1A000001", "IH900000", -1000, "0001000");
         l.TRType = ttCreBuy;
         l.IValue = Currency::FromInt(10);
         return l;
       }(),
       true, 990, "1A000001"},
      {"a line that is no trade has no unsettled-cash side", ".31S000001", "1S000001", false,
       [] {
         TActData l = Line("2024/05/01", "1A000001", "7A000001", -1000);
         l.TRType = ttCreBuy;
         return l;
       }(),
       false, 0, "1A000001"},
      {"a parent of the dollar and yen accounts in yen", "-21F000001", "1A0000011A000002", false,
       Line("2024/05/01", "1A000002", "7A000001", -12), true, -1800, "1A000002"},
      {"a code that only occurs across two of the cell's codes still counts, as the text test says", ".26A000001",
       "1A0000016A000001", false, Line("2024/05/01", "1A000002", "00016A00", 5), false, 0, "1A000002"},
  };
  // Alone, and during a pass with the cell's member test made for it: the same answers.
  for (const bool pass : {false, true}) {
    for (const Case& c : cases) {
      const TObjRec cell{c.code, 0, 0, c.keys};
      const nk::CellMembers members(cell);
      // The call may turn the line round in place, so it gets a copy. The table's own line stays
      // as written for the second pass, and the other copy keeps the state before the call.
      TActData line = c.line;
      const TActData before = line;
      // Starts at an amount no case expects. A line that does not match must set the value to 0,
      // not merely leave it untouched.
      Currency value = Currency::FromInt(77);
      const bool matched = pass ? GetObjRecValue(cell, c.ownCurrency, line, value, members)
                                : GetObjRecValue(cell, c.ownCurrency, line, value);
      const std::string name = std::string(c.name) + (pass ? " (pass)" : "");
      EXPECT_EQ(matched, c.matched) << name;
      EXPECT_EQ(value, Currency::FromDouble(c.value)) << name;
      EXPECT_EQ(line.AccNo, c.accAfter) << name;
      // An unchanged account means that the line was not turned round, so its category and amount
      // must be as before. Otherwise the former account has to appear as the category, since
      // losing it would leave the transfer with one side only.
      if (line.AccNo == before.AccNo) {
        EXPECT_EQ(line.CatNo, before.CatNo) << name;
        EXPECT_EQ(line.AValue, before.AValue) << name;
      } else {
        EXPECT_EQ(line.CatNo, before.AccNo) << name;
        EXPECT_EQ(line.AValue, before.CValue) << name;  // a swap trades the amounts too
      }
    }
  }
}

}  // namespace
}  // namespace nktest
