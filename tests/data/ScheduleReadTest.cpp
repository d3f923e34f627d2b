// The schedule read: accounts going below zero, card payments due on an overdrawn card, and the
// lines of the period, with where each section starts.
#include "tests/data/JournalFixture.h"

#include "data/AccInfo.h"
#include "data/CatalogueNames.h"
#include "store/FuncsDate.h"

namespace nktest {
namespace {

const QString kCash = QStringLiteral("1A000001");  // 普通預金, type 12, counted in the cash flow, opening 1000
const QString kCard = QStringLiteral("2A000007");  // カード, type 21, opening 0
const QString kLoan = QStringLiteral("2A000008");
const QString kFood = QStringLiteral("7A000001");

class ScheduleReadTest : public JournalTest {
 protected:
  Integer Read(TDateTime sdate, int period) {
    return form_->ActualScheduleRead(&grid_, sdate, period, p1_, p2_, p3_);
  }
  QStringList RowCells(int row) {
    QStringList cells;
    for (int c = 0; c < 6; ++c) cells << grid_.Cells(c, row);
    return cells;
  }
  TFileGrid grid_;
  Integer p1_ = 7, p2_ = 7, p3_ = 7;
};

TEST_F(ScheduleReadTest, NegativeBalanceAndTheLinesOfThePeriod) {
  SessionDate = nk::EncodeDate(2024, 5, 10);
  ASSERT_TRUE(nk::WriteAccInfo(kLoan, "x\ty\t00000050"));
  Store(Line("2024/05/10", kCard, kFood, -1));  // the day of the last access: not shown
  const QString card = Store(Line("2024/05/11", kCard, kFood, -10));
  Store(Line("2024/05/11", kCash, kFood, -1500));  // negative from the second day on, and stays so
  TActData loanLine = Line("2024/05/14", kCash, kLoan, -100, "2000000");
  const QString loan = Store(loanLine);
  const QString last = Store(Line("2024/05/15", kCard, kFood, -20));  // the end of the period
  Store(Line("2024/05/16", kCard, kFood, -30));
  form_->ViewerMake(false);

  EXPECT_EQ(Read(nk::EncodeDate(2024, 5, 11), 5), 6);
  EXPECT_EQ(grid_.RowCount(), 13);
  EXPECT_EQ(grid_.FixedRows(), 1);
  EXPECT_EQ(p1_, -1);
  EXPECT_EQ(p2_, 0);
  EXPECT_EQ(p3_, 2);
  // One line for the account, dated the first day of the period, with the first negative balance.
  EXPECT_EQ(RowCells(1), (QStringList{"<" + GetTypeName("12", true, "1") + ">", "2024/05/11", "70000000", kCash,
                                      "-500", ""}));
  EXPECT_EQ(RowCells(2), (QStringList{"", "", "", "", "", "7"}));
  EXPECT_EQ(RowCells(3), QStringList(6, QString()));  // separator
  EXPECT_EQ(RowCells(5), (QStringList{"1", "2024/05/11", kFood, kCard, "-10;0", "0;0"}));
  EXPECT_EQ(RowCells(6), (QStringList{"0000000;", ";;0", "", "", "", "7"}));
  EXPECT_EQ(grid_.Cells(3, 7), kCash);
  // A loan line's memo carries the loan prefix.
  EXPECT_EQ(grid_.Cells(1, 9), "2024/05/14");
  QString loanMemo;
  GetLoanLineText(loan, kCash, kLoan, loanMemo, QString(), "2000000");
  EXPECT_FALSE(loanMemo.isEmpty());
  EXPECT_EQ(grid_.Cells(2, 10), loanMemo);
  EXPECT_EQ(grid_.Cells(0, 11), "4");
  EXPECT_EQ(grid_.Cells(1, 11), "2024/05/15");
  EXPECT_NE(card, last);
}

TEST_F(ScheduleReadTest, PeriodOfNoDaysWithNothingToShow) {
  SessionDate = nk::EncodeDate(2024, 5, 10);
  Store(Line("2024/05/11", kCash, kFood, -1500));
  form_->ViewerMake(false);
  grid_.SetRowCount(30);
  EXPECT_EQ(Read(nk::EncodeDate(2024, 5, 11), 0), 0);
  EXPECT_EQ(grid_.RowCount(), 1);
  EXPECT_EQ(p1_, -1);
  EXPECT_EQ(p2_, -1);
  EXPECT_EQ(p3_, -1);
}

// The payment day is worked out from today's date, so the cases are built around it.
TEST_F(ScheduleReadTest, CardPaymentDueOnAnOverdrawnCard) {
  const TDateTime today = nk::Today();
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(today, y, m, d);
  SessionDate = today;
  Store(Line("2024/06/01", kCard, kFood, -300));
  form_->ViewerMake(false);

  // Paid today (rule 2 leaves a holiday as it is).
  ASSERT_TRUE(nk::WriteAccInfo(kCard, QString("a\tb\tc\td\t%1\t2").arg(d)));
  EXPECT_EQ(Read(today, 10), 2);
  EXPECT_EQ(p1_, 0);
  EXPECT_EQ(p2_, -1);
  EXPECT_EQ(p3_, -1);
  EXPECT_EQ(RowCells(1), (QStringList{"<ｶｰﾄﾞ>", nk::DateToText(today), "70000000", kCard, "-300", ""}));
  EXPECT_EQ(RowCells(3), QStringList(6, QString()));

  // Not overdrawn: nothing.
  Store(Line("2024/06/02", kCard, kFood, 300));
  form_->ViewerMake(false);
  EXPECT_EQ(Read(today, 10), 0);
  Store(Line("2024/06/03", kCard, kFood, -1));
  form_->ViewerMake(false);

  if (d > 1) {
    // A payment day already passed this month: last month's payment is listed when the schedule
    // starts on or before it (it fell due since the last access), never next month's.
    ASSERT_TRUE(nk::WriteAccInfo(kCard, QString("a\tb\tc\td\t%1\t2").arg(d - 1)));
    const TDateTime last = MonthDayDate(y, m - 1, d - 1, false);
    EXPECT_EQ(Read(today, 40), 0);
    EXPECT_EQ(Read(last + 1, 40), 0);
    EXPECT_EQ(Read(last, 10), 2);
    EXPECT_EQ(grid_.Cells(1, 1), nk::DateToText(last));
    EXPECT_EQ(grid_.Cells(4, 1), "-1");
  }
}

}  // namespace
}  // namespace nktest
