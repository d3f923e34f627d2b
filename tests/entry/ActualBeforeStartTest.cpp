// The register of an account whose start date lies inside the period, after lines of its own:
// the lines before the start stand on their dates, the opening balance on its start date as a
// line of its own, and a changed amount typed in the window moves every balance after it, the
// opening counted once.
#include "tests/entry/ActualFixture.h"

#include "data/RegisterRows.h"

namespace nktest {
namespace {

class ActualBeforeStartTest : public ActualFrameTest {
 protected:
  void SetUp() override {
    ActualFrameTest::SetUp();
    // 普通預金 starts on 2024/05/10 with 1000; its food lines of 05/02 and 05/07 lie before that
    // (and the salary of 05/24 after).
    const int row = AccountList->IndexOfKey(u"1A000001"_qs);
    AccountList->Put(row, SetTabField((*AccountList)[row], 6, u"2024/05/10"_qs));
    form_->ViewerMake(false);
  }
  // Each line of the register as its date, its label when it is a system line, and its balance.
  QStringList Shown() {
    frame_->FlushCarry();
    QStringList out;
    TFileGrid* g = frame_->Grid;
    for (int r = 1; r + 1 < g->RowCount(); r += 2) {
      if (g->Cells(1, r).isEmpty() || IsZeroText(g->Cells(0, r))) continue;  // the blank line for a new entry
      const QString balance = g->Cells(6, r).section(u';', 1, 1);
      out << (IsSysLine(g->Cells(0, r), 0) ? g->Cells(1, r) + u' ' + g->Cells(2, r) + u' ' + balance
                                           : g->Cells(1, r) + u' ' + balance);
    }
    return out;
  }
  int RowOf(const QString& date) {
    for (int r = 1; r + 1 < frame_->Grid->RowCount(); r += 2)
      if (frame_->Grid->Cells(1, r) == date && !IsSysLine(frame_->Grid->Cells(0, r), 0)) return r;
    return -1;
  }
};

TEST_F(ActualBeforeStartTest, TheOpeningStandsOnItsStartDateAndATypedAmountMovesTheBalancesAfterIt) {
  Open();
  EXPECT_EQ(Shown().join(u" | ").toStdString(),
            "2024/05/02 -820 | 2024/05/07 -2100 | 2024/05/10 <開始残高> -1100 | 2024/05/11 -4550 | 2024/05/18 -5510 | "
            "2024/05/24 244490 | 2024/05/25 242390");
  // The register's own recount from its cells gives the same balances.
  const QStringList read = Shown();
  frame_->GridCarryCalc(-1);
  EXPECT_EQ(Shown(), read);
  if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) host_->grab().save(qEnvironmentVariable("NK_SCREENSHOT"));

  // 3000 typed over the 3450 of 05/11 in the payment column.
  const int row = RowOf(u"2024/05/11"_qs);
  ASSERT_GT(row, 0);
  RetypeAmount(5, row, u"3000"_qs);
  EXPECT_EQ(Shown().join(u" | ").toStdString(),
            "2024/05/02 -820 | 2024/05/07 -2100 | 2024/05/10 <開始残高> -1100 | 2024/05/11 -4100 | 2024/05/18 -5060 | "
            "2024/05/24 244940 | 2024/05/25 242840");
  // The stored line reads back the same from a fresh read.
  Open();
  EXPECT_EQ(Shown().join(u" | ").toStdString(),
            "2024/05/02 -820 | 2024/05/07 -2100 | 2024/05/10 <開始残高> -1100 | 2024/05/11 -4100 | 2024/05/18 -5060 | "
            "2024/05/24 244940 | 2024/05/25 242840");
}

}  // namespace
}  // namespace nktest
