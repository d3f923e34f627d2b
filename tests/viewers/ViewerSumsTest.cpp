// The money viewer's sums when the lines of a period pass the end of the amount range on the way
// and come back inside: +900 trillion twice, then -900 trillion twice (the last 1,000 short), in
// the wallet and the salary in January. Every figure whose true value fits reads that value;
// only a figure whose true value lies beyond shows the mark.
#include "BaseViewFixture.h"

#include "common/DrawnTexts.h"
#include "common/TestSupport.h"
#include "data/AmountRange.h"
#include "platform/AmountFit.h"
#include "viewers/ViewerMatrices.h"
#include "viewers/ViewerRules.h"

namespace {

constexpr int64_t kBig = 900'000'000'000'000;
const Currency kTop = Currency::FromRaw(INT64_MAX);

class ViewerSumsTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    nk::ResetSumBeyondRangeTold();
    TActualTable& a = *form->ActualTable;
    a.Open(2);
    int serial = 100;
    const int64_t values[] = {kBig, kBig, -kBig, -kBig + 1000};
    for (int i = 0; i < 4; ++i) {
      a.Append();
      a.SetJKey(QStringLiteral("2024/01/%1").arg(15 + i) + QStringLiteral("0000") +
                QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) + QStringLiteral("0000"));
      a.SetJAccNo(QStringLiteral("1A000001"));
      a.SetJCatNo(QStringLiteral("6A000001"));
      a.SetJActType(QStringLiteral("0000000"));
      a.SetJAValue(Currency::FromInt(values[i]));
      a.Post();
    }
    a.Close();
    // The salary's budget for January in the same way: 200,000 in all.
    const int64_t budgets[] = {kBig, kBig, -kBig, -kBig + 200000};
    TBudgetTable& b = *form->BudgetTable;
    b.Open(1);
    for (int i = 0; i < 4; ++i) {
      b.Append();
      b.SetBKey(QStringLiteral("2024/01") + QStringLiteral("0001") + QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')));
      b.SetBCatNo(QStringLiteral("6A000001"));
      b.SetBValue(Currency::FromInt(budgets[i]));
      b.Post();
    }
    b.Close();
    form->ViewerMake(false);
  }
  void TearDown() override {
    nk::ResetSumBeyondRangeTold();
    BaseViewFrameTest::TearDown();
  }
  static int IndexOf(const TStringListEs& list, const char* code) { return list.IndexOfKey(QString::fromLatin1(code)); }
  QString CellText(TDrawGrid* g, int col, int row) const {
    return nktest::TextsIn(nktest::TextsDrawnBy(g->viewport()), g->CellRect(col, row).ToQRect());
  }
  // The grid column of summary kind Kind in the category grid of the summaries, or -1.
  int SummaryCol(int Kind) const {
    for (int col = 0; col < frame->CatGridS->ColCount(); ++col)
      if (GetTotalColKind(TDispUnit(DispUnit), TotalMode, col) == Kind) return col;
    return -1;
  }
};

// The cells of the shown month, as the fill leaves them: a sum that passes the end and comes
// back is exact; the wallet's balance on the 16th, 1,800 trillion more than it had, is beyond.
TEST_F(ViewerSumsTest, CellsWhoseSumsPassTheRangeEndAndComeBackAreExact) {
  nktest::ScopedMessageResponder answers(mrOk);
  frame->FrameInit();
  ASSERT_EQ(ColDates[0], nktest::ParsedDate("2024/01/01"));
  const int total = ColSize + 1;
  const int64_t wallet14 = 30000 - 2 * (3200 + 1980) - 3200;  // carried in, less the 5th's food
  struct Case {
    bool cat;
    const char* code;
    int col;
    Currency value;
  } cases[] = {
      {false, "1A000001", 15, Currency::FromInt(wallet14 + kBig)},
      {false, "1A000001", 16, kTop},  // 1,800 trillion over: beyond, at the range's end
      {false, "1A000001", 17, Currency::FromInt(wallet14 + kBig)},
      {false, "1A000001", 18, Currency::FromInt(wallet14 + 1000)},
      {false, "1A000001", total, Currency::FromInt(wallet14 + 1000 - 1980)},
      {false, "1H900000", 18, Currency::FromInt(wallet14 + 1000 + 850000 + 2 * (280000 - 85000))},
      {false, "4A100001", 16, kTop},
      {false, "4A100001", 18, Currency::FromInt(wallet14 + 1000 + 850000 + 2 * (280000 - 85000) - 3 * 12800)},
      {true, "6A000001", 16, Currency::FromInt(kBig)},
      {true, "6A000001", 18, Currency::FromInt(-kBig + 1000)},
      {true, "6A000001", total, Currency::FromInt(281000)},
      {true, "6H900000", total, Currency::FromInt(281000)},
      {true, "9A600001", total, Currency::FromInt(281000 - 3200 - 12800 - 1980 - 85000)},
  };
  for (const Case& c : cases) {
    const int index = IndexOf(c.cat ? *CategoryList : *AccountList, c.code);
    ASSERT_GT(index, 0) << c.code;
    EXPECT_EQ(c.cat ? GetCatViewValue(index, c.col) : GetAccViewValue(index, c.col), c.value) << c.code << " column " << c.col;
  }
  EXPECT_EQ(GetBudViewValue(IndexOf(*CategoryList, "6A000001"), total), Currency::FromInt(200000));
}

// What the summary cells of the salary say: its total, budget, difference, rate and share are
// all within the range, and read so; the wallet's balance on the 16th shows the mark.
TEST_F(ViewerSumsTest, SummaryFiguresOfSumsThatComeBackAreShown) {
  nktest::ScopedMessageResponder answers(mrOk);
  frame->FrameInit();
  const int row = GridRowOf("6A000001", true);
  ASSERT_GT(row, 0);
  struct Case {
    int kind;
    const char* text;
  } cases[] = {
      {0, "281,000"},  // 合計
      {2, "200,000"},  // 予算
      {3, "81,000"},   // 予算差
      {4, "140.50"},   // 予算％
      {5, "100.00"},   // ％ of 収入
  };
  for (const Case& c : cases) {
    const int col = SummaryCol(c.kind);
    ASSERT_GE(col, 0) << c.kind;
    EXPECT_EQ(CellText(frame->CatGridS, col, row), QString::fromLatin1(c.text)) << c.kind;
  }
}

// The viewer table's month entries and the carries made from them are exact: the yearly view
// (month columns) and the month after show the salary's and the wallet's true figures.
TEST_F(ViewerSumsTest, MonthEntriesAndCarriesOfTheViewerTableAreExact) {
  nktest::ScopedMessageResponder answers(mrOk);
  const int salary = IndexOf(*CategoryList, "6A000001"), wallet = IndexOf(*AccountList, "1A000001");
  ViewDate = nktest::ParsedDate("2024/02/10");
  frame->FrameInit();
  ASSERT_EQ(ColDates[0], nktest::ParsedDate("2024/02/01"));
  EXPECT_EQ(GetAccViewValue(wallet, 0), Currency::FromInt(30000 - 3 * (3200 + 1980) + 1000));
  DispUnit = duYearly;
  ViewDate = nktest::ParsedDate("2024/01/10");
  frame->FrameInit();
  ASSERT_EQ(ColDates[0], nktest::ParsedDate("2024/01/01"));
  EXPECT_EQ(GetCatViewValue(salary, 1), Currency::FromInt(281000));
  EXPECT_EQ(GetAccViewValue(wallet, 1), Currency::FromInt(30000 - 3 * (3200 + 1980) + 1000));
}

}  // namespace

namespace {

// Two more incomes of 900 trillion late in January and two such expenses early in February: each
// month's own sum lies beyond the range, and so do the wallet's balance at January's end and
// the salary's months. The wallet's balance at February's end is back inside, and the yearly
// view (month columns) reads it from the carry into March.
TEST_F(ViewerSumsTest, ABalanceAfterMonthsBeyondTheRangeReadsTrueAgain) {
  nktest::ScopedMessageResponder answers(mrOk);
  TActualTable& a = *form->ActualTable;
  a.Open(2);
  int serial = 200;
  for (const auto& [date, value] : {std::pair{"2024/01/29", kBig}, {"2024/01/30", kBig}, {"2024/02/03", -kBig}, {"2024/02/04", -kBig}}) {
    a.Append();
    a.SetJKey(QString::fromLatin1(date) + QStringLiteral("0000") + QStringLiteral("%1").arg(++serial, 8, 10, QLatin1Char('0')) +
              QStringLiteral("0000"));
    a.SetJAccNo(QStringLiteral("1A000001"));
    a.SetJCatNo(QStringLiteral("6A000001"));
    a.SetJActType(QStringLiteral("0000000"));
    a.SetJAValue(Currency::FromInt(value));
    a.Post();
  }
  a.Close();
  CurMonthStart = nktest::ParsedDate("2024/04/01");
  form->ViewerMake(false);
  DispUnit = duYearly;
  frame->FrameInit();
  ASSERT_EQ(ColDates[0], nktest::ParsedDate("2024/01/01"));
  const int wallet = IndexOf(*AccountList, "1A000001");
  EXPECT_EQ(GetAccViewValue(wallet, 1), kTop);  // beyond, at the range's end
  EXPECT_EQ(GetAccViewValue(wallet, 2), Currency::FromInt(30000 - 4 * (3200 + 1980) + 1000));
  EXPECT_EQ(GetAccViewValue(wallet, 3), Currency::FromInt(30000 - 4 * (3200 + 1980) + 1000));  // no lines in March
}

}  // namespace
