// The register's pure rules: column widths stored, damaged and missing, their pixels and the
// shrinking of a narrow window, the grid height, the titles, and which cell takes which entry.
#include <gtest/gtest.h>

#include "entry/ActualLayout.h"
#include "tests/data/CatalogueFixture.h"

namespace {

using nk::ColLengths;

TEST(ActualLayout, ColumnWidthsFromTheSetting) {
  struct Case {
    const char* stored;
    bool budget;
    int fldLength;
    ColLengths expected;
  };
  const Case cases[] = {
      {"6;10;40;20;12;12;12", false, 10, {6, 10, 40, 20, 12, 12, 12}},
      {"", false, 10, {6, 10, 40, 20, 12, 12, 12}},            // missing: the defaults
      {"", false, 15, {6, 10, 40, 20, 15, 15, 15}},            // FldLength above 12
      {"", true, 10, {6, 7, 40, 0, 12, 12, 12}},               // budget defaults
      {"6;10;x;25", false, 10, {6, 10, 0, 25, 12, 12, 12}},    // damaged: a non-number reads 0
      {"8;11;30;22;14;14;14;99", false, 10, {8, 11, 30, 22, 14, 14, 14}},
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
  const ColLengths lengths{6, 10, 40, 20, 12, 12, 12};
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
  for (const nk::RegisterLineCells* locked : {&sys, &loan, &trade})
    for (int col = 0; col < 7; ++col) {
      EXPECT_EQ(nk::CellEditType(*locked, col, false, false), etNone);
      EXPECT_EQ(nk::CellEditType(*locked, col, true, false), etNone);
    }
}

}  // namespace
