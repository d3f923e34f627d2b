// The register's pure rules: column widths stored, damaged and missing, their pixels and the
// shrinking of a narrow window, the grid height, the titles, which cell takes which entry, and
// which text an amount cell shows in each kind of register.
#include <gtest/gtest.h>

#include "data/LineRecords.h"
#include "data/MoneyText.h"
#include "entry/ActualLayout.h"
#include "platform/AmountFit.h"
#include "platform/Gdi.h"
#include "tests/data/CatalogueFixture.h"

namespace {

TEST(ActualLayout, ColumnWidthsFromTheSetting) {
  struct Case {
    const char* stored;
    bool budget;
    int fldLength;
    nk::ColLengths expected;
  };
  const Case cases[] = {
      {"6;10;40;20;12;12;12", false, 10, {6, 10, 40, 20, 12, 12, 12}},
      {"", false, 10, {6, 10, 40, 20, 12, 12, 12}},            // missing: the defaults
      {"", false, 15, {6, 10, 40, 20, 15, 15, 15}},            // FldLength above 12
      {"", true, 10, {6, 7, 40, 0, 12, 12, 12}},               // budget defaults
      {"6;10;x;25", false, 10, {6, 10, 0, 25, 12, 12, 12}},    // damaged: a non-number reads 0
      {"8;11;30;22;14;14;14;99", false, 10, {8, 11, 30, 22, 14, 14, 14}},
      // damaged lengths no drag gives: the column's default
      {"6;10;-5;-5;-5;-5;-5", false, 10, {6, 10, 40, 20, 12, 12, 12}},
      {"6;10;40;20;100000;100000;2000000000", false, 10, {6, 10, 40, 20, 12, 12, 12}},
      {"6;10;99999;999;12;12;12", false, 10, {6, 10, 40, 999, 12, 12, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(nk::ParseColLengths(QString::fromLatin1(c.stored), c.budget, c.fldLength), c.expected);
  }
  EXPECT_EQ(nk::ColLengthsText({6, 10, 40, 20, 12, 12, 12}), u"6;10;40;20;12;12;12");
}

TEST(ActualLayout, PixelWidthsAndBack) {
  const int w = 7;
  const int expected[7] = {6 * w, 10 * w + 22, 40 * w, 20 * w, 12 * w + 6, 12 * w + 6, 12 * w + 6};
  const nk::ColLengths lengths{6, 10, 40, 20, 12, 12, 12};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(nk::ColPixelWidth(i, lengths[i], w), expected[i]) << i;
    EXPECT_EQ(nk::ColCharsFromPixels(i, expected[i], w, false), lengths[i]) << i;
  }
  EXPECT_EQ(nk::ColCharsFromPixels(3, 200, w, true), 0);  // budget lines have no account column
  EXPECT_EQ(nk::ColCharsFromPixels(1, 500, w, true), 7);
  EXPECT_EQ(nk::ColCharsFromPixels(4, 12 * w + 6 + 4, w, false), 13);  // rounded to whole characters
}

TEST(ActualLayout, NarrowWindowShrinksCategoryThenAccount) {
  const int w = 8;
  const std::array<int, 7> widths{48, 102, 320, 160, 102, 102, 102};  // 936 in all
  struct Case {
    int room;
    int col2, col3;
  };
  const Case cases[] = {
      {1000, 320, 160},     // fits
      {836, 220, 160},      // category gives 100
      {700, 96, 148},       // category at its floor of 12 characters, account gives the rest
      {300, 96, 96},        // both at the floor: wider than the room
  };
  for (const Case& c : cases) {
    const auto fitted = nk::FitColumns(widths, c.room, w);
    EXPECT_EQ(fitted[2], c.col2) << c.room;
    EXPECT_EQ(fitted[3], c.col3) << c.room;
  }
}

TEST(ActualLayout, GridHoldsWholeLines) {
  EXPECT_EQ(nk::RegisterGridHeight(400, 38, 16, 18), 341);  // 9 lines
  EXPECT_EQ(nk::RegisterGridHeight(30, 38, 16, 18), 17);    // no room: the title row alone
}

// An amount longer than its column's width in characters turns into seventeen "#"; the band
// under the decimals is (decimal digits) x CharWidth + 6 wide, and none for a text without "."
// or a bracketed one.
TEST(ActualLayout, AmountTooLongAndDecimalsBand) {
  struct Case {
    const char* text;
    int colLength;
    const char* shown;
    int band;  // with CharWidth 7
  };
  const Case cases[] = {
      {"1,234,567", 12, "1,234,567", 0},
      {"123,456,789.12", 14, "123,456,789.12", 2 * 7 + 6},   // exactly the column's length
      {"123,456,789.12", 13, "#################", 0},       // one character too many
      {"-1,234,567,890", 12, "#################", 0},
      {"50.250", 12, "50.250", 3 * 7 + 6},
      {"0.5.7", 12, "0.5.7", 3 * 7 + 6},                     // digits after the first "."
      {"(12.50)", 12, "(12.50)", 0},                         // bracketed: no band
      {"--- ", 12, "--- ", 0},
      {"", 12, "", 0},
      {"1.", 12, "1.", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString shown = nk::FitRegisterAmount(QString::fromLatin1(c.text), c.colLength);
    EXPECT_EQ(shown, QString::fromLatin1(c.shown));
    EXPECT_EQ(nk::DecimalsBandWidth(shown, 7), c.band);
  }
  EXPECT_EQ(nk::DecimalsOf(u"1,234.56"_qs), u"56");
  EXPECT_EQ(nk::DecimalsOf(u"1,234"_qs), u"");
}

// The running total of a debt or an expense register shows as a positive balance; whole totals
// keep the decimals the register's account takes.
TEST(ActualLayout, TotalsOfDebtAndExpenseRegisters) {
  struct Case {
    const char* code;
    int64_t total;
    int decimals;
    const char* text;
  } cases[] = {
      {"1A000001", 52000, 0, "52,000"},    {"1A000001", -300, 0, "-300"},
      {"2A000007", -2480, 0, "2,480"},     {"2A000008", 1000, 0, "-1,000"},
      {"7A000001", -23150, 0, "23,150"},   {"6A000001", 5000, 0, "5,000"},
      {"4A200003", -40000, 0, "40,000"},   {"4A100001", -40000, 0, "-40,000"},
      {"9A700003", -40000, 0, "40,000"},   {"9A600001", -40000, 0, "-40,000"},
      {"9A600002", 12000, 0, "12,000"},    {"1A000002", 1200, 2, "1,200.00"},
      {"1A000002", -1200, 2, "-1,200.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(nk::RegisterTotalText(QString::fromLatin1(c.code), Currency::FromInt(1), Currency::FromInt(c.total),
                                    c.decimals),
              QString::fromLatin1(c.text));
  }
  EXPECT_EQ(nk::RegisterTotalText(u"2A000007"_qs, Currency(), Currency::FromInt(-2480), 0), u"--- ");
  // A running total stopped at either end of the range passed it: the marks, never the end's figure.
  for (const char* code : {"1A000001", "2A000007"})
    for (const int64_t end : {INT64_MAX, INT64_MIN})
      EXPECT_EQ(nk::RegisterTotalText(QString::fromLatin1(code), Currency::FromInt(1), Currency::FromRaw(end), 0),
                nk::AmountOverflowText())
          << code << " " << end;
}

TEST(ActualLayout, ColumnTitles) {
  struct Case {
    bool budget;
    const char* code;
    const char16_t* in;
    const char16_t* out;
    const char16_t* total;
  };
  const Case cases[] = {
      {false, "1A000001", u"入金額", u"出金額", u"残 高"},
      {false, "1A400003", u"入金額", u"出金額", u"預り金残高"},
      {false, "1S400003", u"入金額", u"出金額", u"未済残高"},
      {false, "2A000007", u"返済額", u"利用額", u"負債残高"},
      {false, "1A500004", u"入金額", u"出金額", u"保有数量"},  // a brand holding totals quantities
      {false, "7A000001", u"入金額", u"出金額", u"合 計"},
      {true, "7A000001", u"収入金額", u"支出金額", u"合 計"},
  };
  for (const Case& c : cases) {
    const QStringList t = nk::RegisterColumnTitles(c.budget, QString::fromLatin1(c.code));
    EXPECT_EQ(t[4], QString::fromUtf16(c.in)) << c.code;
    EXPECT_EQ(t[5], QString::fromUtf16(c.out)) << c.code;
    EXPECT_EQ(t[6], QString::fromUtf16(c.total)) << c.code;
    EXPECT_EQ(t[1], c.budget ? u"年 月"_qs : u"日 付"_qs);
  }
}

class ActualCells : public nktest::CatalogueTest {};

TEST_F(ActualCells, AmountSideByCategoryAndSign) {
  struct Case {
    const char* cat;
    int64_t amount;
    const char* dir;
    bool in, out;
  };
  const Case cases[] = {
      {"7A000001", 0, "", false, true},        // expense: out only
      {"6A000001", 0, "", true, false},        // income: in only
      {"00000000", 0, "", false, false},       // no category: no amount
      {"1A000002", 500, "", true, false},      // transfer: the sign decides
      {"1A000002", -500, "", false, true},
      {"1A000002", 0, "7", false, true},       // no amount yet: the direction decides
      {"1A000002", 0, "", true, true},
      {"1A500004", 0, "", false, false},       // a brand-holding row takes none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cat);
    const Currency a = Currency::FromInt(c.amount);
    EXPECT_EQ(nk::AmountSideAllowed(QString::fromLatin1(c.cat), a, QString::fromLatin1(c.dir), u'6'), c.in);
    EXPECT_EQ(nk::AmountSideAllowed(QString::fromLatin1(c.cat), a, QString::fromLatin1(c.dir), u'7'), c.out);
  }
}

TEST_F(ActualCells, EditTypeOfEachCell) {
  nk::RegisterLineCells plain{u"000000000000"_qs, u"7A000001"_qs, u"0000000"_qs, Currency(), u"7"_qs};
  nk::RegisterLineCells transfer = plain;
  transfer.catNo = u"1A000002"_qs;
  transfer.actType = u"0000100"_qs;
  transfer.aValue = Currency::FromInt(-100);
  nk::RegisterLineCells sys = plain;
  sys.key = u"SYSLINE1"_qs;
  nk::RegisterLineCells loan = plain;
  loan.actType = u"1000000"_qs;
  nk::RegisterLineCells trade = plain;
  trade.actType = u"0001000"_qs;
  nk::RegisterLineCells loanInterest = plain;  // the bank side of a repayment
  loanInterest.actType = u"3000000"_qs;
  nk::RegisterLineCells loanPrincipal = transfer;
  loanPrincipal.actType = u"2000100"_qs;
  nk::RegisterLineCells tradeTax = plain;  // the tax line of a dividend
  tradeTax.actType = u"0002000"_qs;
  nk::RegisterLineCells nineIn = plain;
  nineIn.catNo = u"9A600001"_qs;

  struct Case {
    const nk::RegisterLineCells* line;
    bool budget;
    TEditType row1[7];
    TEditType row2[7];
  };
  const Case cases[] = {
      {&plain, false, {etNone, etDate, etStr, etStr, etNone, etNum, etNone},
       {etNone, etNone, etStr, etStr, etNone, etNone, etNone}},
      {&plain, true, {etNone, etDate, etStr, etNone, etNone, etNum, etNone},
       {etNone, etNone, etStr, etNone, etNone, etNone, etNone}},
      {&transfer, false, {etNone, etDate, etStr, etNone, etNone, etNum, etNone},
       {etNone, etNone, etStr, etStr, etNone, etNone, etNone}},
      {&nineIn, true, {etNone, etDate, etStr, etNone, etNum, etNone, etNone},
       {etNone, etNone, etStr, etNone, etNone, etNone, etNone}},
  };
  for (const Case& c : cases) {
    for (int col = 0; col < 7; ++col) {
      EXPECT_EQ(nk::CellEditType(*c.line, col, false, c.budget), c.row1[col]) << c.line->catNo.toStdString() << " " << col;
      EXPECT_EQ(nk::CellEditType(*c.line, col, true, c.budget), c.row2[col]) << c.line->catNo.toStdString() << " " << col;
    }
  }
  for (const nk::RegisterLineCells* locked : {&sys, &loan, &trade, &loanInterest, &loanPrincipal, &tradeTax})
    for (int col = 0; col < 7; ++col) {
      EXPECT_EQ(nk::CellEditType(*locked, col, false, false), etNone);
      EXPECT_EQ(nk::CellEditType(*locked, col, true, false), etNone);
    }
}

}  // namespace

namespace {

// An amount cell of the register: which value-text routine the register's kind chooses, the
// reinvested distribution in parentheses in an investment account's cash register, and no
// amount on the opening line.
TEST_F(ActualCells, AmountTextByRegisterKind) {
  using Routine = void (*)(uint8_t, const QString&, const TActData&, QString&, TFont*, QString&);
  struct Case {
    const char* what;
    const char* objCode;  // the register
    const char* key;
    const char* acc;
    const char* cat;
    TTRType tr;
    int64_t a, i;
    double q;
    uint8_t column;
    Routine same;          // the routine whose text the cell shows
    const char* text;      // and that text
    bool gray;
  };
  const Case cases[] = {
      {"brand line in a brand-holding register: the trade, not the quantity", ".31A500004", "000000010000", "1A400003",
       "1A500004", ttBuy, -2500, 0, 100, 0, GetBrandValueText, "", false},
      {"brand register, out column of a buy", ".31A500004", "000000010000", "1A400003", "1A500004", ttBuy, -2500, 0, 100,
       1, GetBrandValueText, "2,500.00", false},
      {"brand register, increase as a quantity", ".31A500004", "000000010000", "1A400003", "1A500004", ttInc, 0, 0, 3, 0,
       GetBrandValueText, "(3)", true},
      {"the same buy in the cash account's register shows its quantity", ".31A000001", "000000010000", "1A400003",
       "1A500004", ttBuy, -2500, 0, 100, 0, GetActValueText, "(100)", true},
      {"brand register, a line of another category", ".31A500004", "000000010000", "1A500004", "7A000001", ttNone, -900,
       0, 0, 1, GetActValueText, "900.00", false},
      {"unsettled cash: the settlement of a buy-back", ".31S400003", "000000010000", "1A400003", "1A500005", ttBuyBack,
       -20, -300, 10, 0, GetCreditValueText, "320.00", false},
      {"ordinary register: an expense", ".31A000001", "000000010000", "1A000001", "7A000001", ttNone, -1280, 0, 0, 1,
       GetActValueText, "1,280", false},
      {"opening line: no amount", ".31A000001", "SYSLINE1", "1A000001", "1A000001", ttNone, 50000, 0, 0, 0, nullptr, "",
       false},
      {"opening line of a brand register", ".31A500004", "SYSLINE1", "1A500004", "1A500004", ttNone, 0, 0, 5, 0, nullptr,
       "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TActData line;
    ActDataClear(line);
    line.JDate = u"2024/05/01"_qs;
    line.AccNo = QString::fromLatin1(c.acc);
    line.CatNo = QString::fromLatin1(c.cat);
    line.TRType = c.tr;
    line.AValue = Currency::FromInt(c.a);
    line.IValue = Currency::FromInt(c.i);
    line.BCount = c.q;
    line.Brand = u"10001"_qs;
    TFont font;
    QString text = u"stale"_qs, mtype = u"stale"_qs;
    nk::RegisterAmountText(c.column, QString::fromLatin1(c.objCode), QString::fromLatin1(c.key), line, text, &font, mtype);
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(font.Color, c.gray ? clGray : clBlack);
    if (c.same != nullptr) {
      QString want, wantM;
      c.same(c.column, QString::fromLatin1(c.key), line, want, nullptr, wantM);
      EXPECT_EQ(text, want);
      EXPECT_EQ(mtype, wantM);
    } else {
      EXPECT_EQ(mtype, BaseMTypeKey);
    }
  }
}

// A reinvested distribution of a brand is shown in parentheses in grey in the out column of the
// investment account's cash register only.
TEST_F(ActualCells, ReinvestedDistributionInTheCashRegister) {
  TActData line;
  ActDataClear(line);
  line.JDate = u"2024/05/01"_qs;
  line.AccNo = u"1A400003"_qs;
  line.CatNo = u"1A500004"_qs;
  line.TRType = ttReDis;
  line.AValue = Currency::FromInt(-10);
  line.BValue = Currency::FromInt(10);
  line.BCount = 2;
  line.Brand = u"20001"_qs;  // in the account's own currency: no conversion
  QString plain, plainM;
  GetActValueText(1, QString(), line, plain, nullptr, plainM);
  ASSERT_FALSE(plain.isEmpty());
  struct Case {
    const char* objCode;
    uint8_t column;
    bool bracketed;
  } cases[] = {{".31A400003", 1, true}, {".31A400003", 0, false}, {".31A000001", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objCode);
    TFont font;
    QString text, mtype, want, wantM;
    nk::RegisterAmountText(c.column, QString::fromLatin1(c.objCode), u"000000010000"_qs, line, text, &font, mtype);
    GetActValueText(c.column, QString(), line, want, nullptr, wantM);
    EXPECT_EQ(text, c.bracketed ? u'(' + plain + u')' : want);
    EXPECT_EQ(font.Color, c.bracketed ? clGray : (want.startsWith(u'(') ? clGray : clBlack));
  }
}

}  // namespace
