// The budget viewer's period buttons as a user drives them: the right-click menus ("前月",
// "前年" / "翌月", "翌年"), picked with the keys, and a click with Ctrl held.
#include <QMenu>

#include "BudViewFixture.h"

namespace {

class BudViewDatesTest : public BudViewFrameTest {
 protected:
  // Right-clicks Button, reads which items the menu enables, picks the Downs-th item with Enter.
  QList<bool> PickFromMenu(QWidget* button, int downs) {
    QList<bool> enabled;
    Run([&] {
      QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 5));
      ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 5000));
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      for (QAction* a : menu->actions()) enabled << a->isEnabled();
      for (int i = 0; i < downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
      (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000);
    });
    return enabled;
  }
};

TEST_F(BudViewDatesTest, YearViewMenusMoveByMonthOrFiscalYear) {
  nk::GridSlides().On = false;
  Open(duYearly);
  ASSERT_EQ(frame->DateL[0], D("2024/04/01"));
  // "翌年": the next fiscal year (data ends 2024/12/31, so the button can reach it).
  EXPECT_EQ(PickFromMenu(frame->NextDateBtn, 2), (QList<bool>{true, true}));
  EXPECT_EQ(frame->DateL[0], D("2025/04/01"));
  // The mode menu of the title panel did not come up with it.
  EXPECT_EQ(BudActMode, 5);
  // Ctrl+click on the previous button: back a whole fiscal year.
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  // "前月" acts as the button: one month to the left within the year.
  const int left = frame->BudGrid->LeftCol();
  ASSERT_GT(left, 2);
  EXPECT_EQ(PickFromMenu(frame->PrevDateBtn, 1), (QList<bool>{true, true}));
  EXPECT_EQ(frame->BudGrid->LeftCol(), left - frame->FColSizeS);
  EXPECT_EQ(frame->DateL[0], D("2024/04/01"));
  // "前年" to the first fiscal year, and once more goes nowhere.
  PickFromMenu(frame->PrevDateBtn, 2);
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
  PickFromMenu(frame->PrevDateBtn, 2);
  EXPECT_EQ(frame->DateL[0], D("2023/04/01"));
}

TEST_F(BudViewDatesTest, OtherUnitsTakeOnlyTheYearItemAsTheButton) {
  nk::GridSlides().On = false;
  Open(duQuarter);
  const int left = frame->BudGrid->LeftCol();
  ASSERT_LT(left, frame->LeftColMax);
  // "翌月" is disabled; the first Down lands on "翌年", which scrolls one group as the button.
  EXPECT_EQ(PickFromMenu(frame->NextDateBtn, 1), (QList<bool>{false, true}));
  EXPECT_GT(frame->BudGrid->LeftCol(), left);
  const int scrolled = frame->BudGrid->LeftCol();
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5)); });
  EXPECT_LT(frame->BudGrid->LeftCol(), scrolled);
}

}  // namespace
