// The money viewer's cell rules as tables: the sign rule, amount and percentage texts with their
// room, the summary headings, the text colours, the column arithmetic, and the visible rows with
// closed groups and more section headings than the usual four.
#include <gtest/gtest.h>

#include "store/Funcs.h"
#include "store/TypeDef.h"
#include "viewers/BaseViewCells.h"

namespace {

// Rows are written here with | where the program's lists have a tab, which keeps the literals
// readable; the two bars in a row leave the third field empty, so the type code lands in the
// fourth. A name in these tables can therefore not hold a | itself.
TViewRowFacts Facts(const char* row) { return RowFacts(QString::fromUtf8(row).replace(u'|', u'\t')); }

TEST(BaseViewCells, SignRuleNegatesLiabilitiesExpensesAndTheirCalculationRows) {
  struct Case {
    const char* row;
    // The type code alone does not settle the sign for calculation rows: 4A is negated for 負債計 but
    // not for 純資産, and 9A for 支出計 but not for 収支. A change to the rule must keep both rows of each
    // pair apart.
    bool negated;
  } cases[] = {
      {".21A000001|現金||11", false},          {".22A000007|クレジットカード||21", true},
      {".26A000001|給与||6A", false},          {".27A000001|食費||7A", true},
      {".24A200001|負債計||4A", true},         {".24A100001|純資産||4A", false},
      {".29A700001|支出計||9A", true},         {".29A600001|収支||9A", false},
      {".1MS911000|振替||MS", false},
  };
  for (const Case& c : cases) {
    const TViewRowFacts f = Facts(c.row);
    EXPECT_EQ(IsNegatedRow(f), c.negated) << c.row;
    EXPECT_EQ(ShownValue(f, Currency::FromInt(1500)), Currency::FromInt(c.negated ? -1500 : 1500)) << c.row;
    // A sum stopped at the negative end of the range shows as the positive end, not as a negative.
    EXPECT_EQ(ShownValue(f, Currency::FromRaw(INT64_MIN)), Currency::FromRaw(c.negated ? INT64_MAX : INT64_MIN)) << c.row;
  }
}

TEST(BaseViewCells, AmountTextsKeepTheirRoom) {
  // The number of decimals is a global that the amount text depends on, so it is set here rather
  // than taken as found; at 0 the amount 1234567 takes exactly nine characters, commas included.
  BaseMTypeDecimals = 0;
  struct Case {
    int64_t value;
    bool zeroAsZero;
    // Room counts characters, with the sign and commas among them: -1,234,567 needs ten, so it
    // fits in 10 and turns into the row of # in 9. That row has one length whatever the room, so
    // it may be longer than the room given.
    int room;
    const char* text;
  } cases[] = {
      {0, false, 9, ""},
      {0, true, 9, "0"},
      {1234567, false, 9, "1,234,567"},
      {-1234567, false, 10, "-1,234,567"},
      {-1234567, false, 9, "#################"},
      {123456789, true, 9, "#################"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ViewAmountText(Currency::FromInt(c.value), c.zeroAsZero, c.room), QString::fromLatin1(c.text)) << c.value;
}

// Two decimals are the normal form, and 100.00 just fills the six places. A longer text is cut,
// not rounded again: 12345.678 becomes 12345.68 and then "12345.", its point kept.
TEST(BaseViewCells, PercentTextsFitSixCharacters) {
  struct Case {
    long double pct;
    bool zeroAsZero;
    const char* text;
  } cases[] = {
      {0.0L, true, "0.00"},     {0.0L, false, ""},        {12.345L, true, "12.35"},
      {100.0L, false, "100.00"}, {1234567.0L, true, "######"},
      {-55.5L, true, "-55.50"},
      // Too long with its decimals: its first six characters; more than six whole digits: "######".
      {2023.12L, true, "2023.1"},  {12345.678L, true, "12345."}, {-1234.56L, false, "-1234."},
      {999999.4L, true, "999999"}, {-999999.4L, true, "-99999"}, {-1234567.0L, true, "######"},
  };
  for (const Case& c : cases) EXPECT_EQ(ViewPercentText(c.pct, c.zeroAsZero), QString::fromLatin1(c.text)) << double(c.pct);
}

TEST(BaseViewCells, SummaryTitlesFollowSideAndUnit) {
  EXPECT_EQ(SummaryTitle(0, 0, duMonthly), QStringLiteral("残 高"));
  EXPECT_EQ(SummaryTitle(0, 0, duWeekly), QStringLiteral("週末残高"));
  EXPECT_EQ(SummaryTitle(1, 0, duWeekly), QStringLiteral("週 計"));
  EXPECT_EQ(SummaryTitle(1, 0, duYearly), QStringLiteral("合 計"));
  // The account side has no budget, so its budget heading is a dash where the category side reads
  // 予 算.
  EXPECT_EQ(SummaryTitle(0, 2, duYearly), QStringLiteral("---"));
  EXPECT_EQ(SummaryTitle(1, 2, duYearly), QStringLiteral("予 算"));
  EXPECT_EQ(SummaryTitle(1, 3, duYearly), QStringLiteral("予算差"));
  EXPECT_EQ(SummaryTitle(1, 4, duYearly), QStringLiteral("予算％"));
  EXPECT_EQ(SummaryTitle(0, 5, duYearly), QStringLiteral("％"));
}

TEST(BaseViewCells, TextColours) {
  const TViewRowFacts cash = Facts(".21A000001|現金||11"), salary = Facts(".26A000001|給与||6A"),
                      food = Facts(".27A000001|食費||7A");
  const Currency minus = Currency::FromInt(-5), plus = Currency::FromInt(5);
  struct Case {
    int side;
    const TViewRowFacts* f;
    // -1 is a period's own cell; from 0 up it is a summary column, numbered as in SummaryTitle, so
    // 3 is the budget difference and 4 the budget percentage.
    int kind;
    // For kind 4 this is a percentage, not money: 99 is income below its budget, 101 an expense
    // above it, and exactly 100 is still black.
    Currency value;
    // When both flags are set, foreign wins: the account cell is teal, and blue only without it.
    bool foreign, afterToday;
    // The caller chooses the colour of negative amounts, so the same -5 comes out red or black in
    // the first two cases. A negative budget (kind 2) ignores it and is maroon.
    TColor minusColor, expected;
  } cases[] = {
      {0, &cash, -1, minus, false, false, clRed, clRed},
      {0, &cash, -1, minus, false, false, clBlack, clBlack},
      {0, &cash, -1, plus, true, true, clRed, clTeal},
      {0, &cash, -1, plus, false, true, clRed, clBlue},
      {1, &food, -1, plus, false, false, clRed, clBlack},
      {1, &food, 2, minus, false, false, clRed, clMaroon},
      {1, &salary, 3, minus, false, false, clRed, clRed},  // income short of its budget
      {1, &food, 3, plus, false, false, clRed, clRed},     // expense over its budget
      {1, &food, 3, minus, false, false, clRed, clBlack},
      {1, &salary, 4, Currency::FromInt(99), false, false, clRed, clRed},
      {1, &food, 4, Currency::FromInt(101), false, false, clRed, clRed},
      {1, &food, 4, Currency::FromInt(100), false, false, clRed, clBlack},
      {1, &salary, 0, minus, false, true, clRed, clRed},
      {1, &salary, 0, plus, false, true, clRed, clBlack},  // summary cells are not "after today"
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueTextColor(c.side, *c.f, c.kind, c.value, c.foreign, c.afterToday, c.minusColor), c.expected)
        << c.f->Name.toStdString() << " kind " << c.kind;
}

TEST(BaseViewCells, ColumnArithmetic) {
  // Grid column 2 holds the first period, and results stay within 1 to 31, so the columns left of
  // it give 1 and a column past the end gives 31.
  EXPECT_EQ(GetColIndexOf(0, 31), 1);
  EXPECT_EQ(GetColIndexOf(1, 31), 1);
  EXPECT_EQ(GetColIndexOf(2, 31), 1);
  EXPECT_EQ(GetColIndexOf(40, 31), 31);
  // 1000 wide, name 200, summary 300, bar 16: (1000-200-300-16)/60 = 8 visible of 31.
  EXPECT_EQ(MaxLeftColFor(1000, 300, 16, 31, 200, 60, 20), 31 - 8 + 2);
  // All 7 periods fit in the 8 visible columns, so nothing scrolls and the limit is the first
  // period's grid column.
  EXPECT_EQ(MaxLeftColFor(1000, 300, 16, 7, 200, 60, 20), 2);
  EXPECT_EQ(MaxLeftColFor(1000, 300, 16, 7, 200, 60, 0), 0);
  // 31 periods need 32 dates: period k runs from dates[k-1] up to, but not including, dates[k].
  std::vector<TDateTime> dates(32);
  for (int k = 0; k < 32; ++k) dates[std::size_t(k)] = 45000 + k;
  // 5 visible columns: the view date's period stands third.
  EXPECT_EQ(LeftColFor(200 + 5 * 60, 200, 60, 31, dates, 45000), 2);
  // 45010 falls in period 11, grid column 12; to stand third it needs column 10 at the left.
  EXPECT_EQ(LeftColFor(200 + 5 * 60, 200, 60, 31, dates, 45010), 2 + 8);
  // Period 31 is grid column 32, and standing third would put column 30 at the left; the limit of
  // 28 holds instead, so that columns 28 to 32 fill the view.
  EXPECT_EQ(LeftColFor(200 + 5 * 60, 200, 60, 31, dates, 45030), 31 - 5 + 2);
}

// A row's first character is its state (- open, + closed, . no group) and the digit after it its
// level; a closed group hides the deeper rows that follow it.
QStringList Tree(std::initializer_list<const char*> rows) {
  QStringList out;
  for (const char* r : rows) out << QString::fromUtf8(r).replace(u'|', u'\t');
  return out;
}

TEST(BaseViewCells, VisibleRowsSkipClosedGroups) {
  const QStringList list = Tree({
      "-05H900000|アクチュアルデータ||5H",  // 0
      "-16H900000|収　入||6H",              // 1
      ".26A000001|給与||6A",                // 2
      "-17H900000|支　出||7H",              // 3
      "+27F000001|食費||7F",                // 4 closed
      ".37A000001|外食||7A",                // 5
      ".37A000002|食材||7A",                // 6
      ".27A000003|住居||7A",                // 7
      "-19H900000|計算カテゴリー||9H",      // 8
      ".29A600001|収支||9A",                // 9
  });
  std::vector<Integer> index, heads;
  const int v = BuildVisibleRows(list, 3, index, heads);
  EXPECT_EQ(v, 8);
  // These are list positions: 5 and 6 lie under the closed 食費, and 7 shows again because it is
  // back on level 2.
  EXPECT_EQ(index, (std::vector<Integer>{0, 1, 2, 3, 4, 7, 8, 9}));
  // Headings are counted in visible rows, not list positions, so list row 8 is entered as 6. The
  // level 0 row is no heading, and 999999 closes the entries, above any row number here.
  EXPECT_EQ(heads, (std::vector<Integer>{1, 3, 6, 999999}));
  EXPECT_EQ(GetSectionHeadRow(2, heads, 3), 1);
  EXPECT_EQ(GetSectionHeadRow(5, heads, 3), 3);
  EXPECT_EQ(GetSectionHeadRow(7, heads, 3), 6);
  EXPECT_EQ(GetBarPosition(2, heads, 3), 1);
  EXPECT_EQ(GetBarPosition(5, heads, 3), 3);
}

TEST(BaseViewCells, SixHeadingsFillTheirOwnEntriesOnly) {
  QStringList list = Tree({"-05H900000|カテゴリー||5H"});
  // Each pass adds an open heading and one item, so with the top row there are 1 + 6 * 2 = 13
  // visible rows and the headings fall on the odd rows 1 to 11.
  for (int s = 0; s < 6; ++s) {
    list << QStringLiteral("-1%1H900000\t見出し%1\t\t6H").arg(s);
    list << QStringLiteral(".2%1A000001\t項目%1\t\t6A").arg(s);
  }
  std::vector<Integer> index, heads;
  EXPECT_EQ(BuildVisibleRows(list, 6, index, heads), 13);
  EXPECT_EQ(heads, (std::vector<Integer>{1, 3, 5, 7, 9, 11, 999999}));
  // Fewer slots than headings: the extra headings are not written anywhere.
  EXPECT_EQ(BuildVisibleRows(list, 4, index, heads), 13);
  // The vector still held seven entries from the call before; it now has the four slots and the
  // end mark, so the call replaces old contents.
  EXPECT_EQ(heads, (std::vector<Integer>{1, 3, 5, 7, 999999}));
}

}  // namespace
