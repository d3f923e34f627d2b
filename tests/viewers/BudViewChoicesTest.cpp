// The budget viewer's display unit worked by the user: it is chosen in the box's own list (the
// wheel over the box chooses nothing, any button opens the list, the keys count from the list's
// start), and the grid that had the keyboard keeps it.
#include "BudViewFixture.h"

#include "common/Steps.h"
#include "data/Periods.h"

namespace {

class BudViewChoicesTest : public BudViewFrameTest {
 protected:
  // Wheel notches over the box, or a press of a button on it and the keys pressed in its list
  // (an Escape closes a list the keys left open); whether the list opened.
  bool Work(int wheel, Qt::MouseButton button, const std::vector<Qt::Key>& keys) {
    TComboEs* combo = frame->DispUnitCombo;
    bool opened = false;
    Run([&] { opened = nktest::UserWorkCombo(combo, wheel, button, keys); });
    QApplication::processEvents();
    return opened;
  }
};

TEST_F(BudViewChoicesTest, TheUnitIsChosenInTheBoxsOwnList) {
  Open(duYearly);
  QApplication::setActiveWindow(frame);
  EXPECT_EQ(frame->DispUnitCombo->Caption(), QStringLiteral("　月　　間　"));
  const auto down = Qt::Key_Down, enter = Qt::Key_Return;
  struct Case {
    const char* name;
    int wheel;
    Qt::MouseButton button;
    std::vector<Qt::Key> keys;
    TDispUnit unit;
  } cases[] = {
      {"a wheel notch down over the box", -1, Qt::NoButton, {}, duYearly},
      {"two notches up", 2, Qt::NoButton, {}, duYearly},
      {"click, Down, Down, Enter: the list's second item", 0, Qt::LeftButton, {down, down, enter}, duQuarter},
      {"right press, Down three times, Enter", 0, Qt::RightButton, {down, down, down, enter}, duHalfYear},
      {"click, Enter without a row", 0, Qt::LeftButton, {enter}, duHalfYear},
      {"click, Down past the last row, Enter", 0, Qt::LeftButton, {down, down, down, down, down, enter}, duAllYear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Work(c.wheel, c.button, c.keys), c.wheel == 0);
    EXPECT_EQ(frame->DispUnit, c.unit);
    EXPECT_EQ(frame->DispUnitCombo->Caption(), GetDispUnitName(c.unit));
  }
  Shot("unitcombo_allyear");
}

// The grid keeps the keys through a choice (the unit chosen again, so the selection stays).
TEST_F(BudViewChoicesTest, TheGridKeepsTheKeysThroughAChoice) {
  Open(duYearly);
  QApplication::setActiveWindow(frame);
  TGridEs* g = frame->BudGrid;
  const int food = RowOf("7A000003");
  const int col = g->LeftCol();
  Run([&] { nktest::UserClick(g->viewport(), Cell(g, col, food)); });
  ASSERT_EQ(frame->SelectCell.Grid(), g);
  ASSERT_EQ(QApplication::focusWidget(), g);
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 0); });
  EXPECT_EQ(frame->DispUnit, duYearly);
  EXPECT_EQ(QApplication::focusWidget(), g);
  Run([&] { nktest::UserKey(g, Qt::Key_Down); });
  EXPECT_EQ(frame->SelectCell.Grid(), g);
  EXPECT_EQ(frame->SelectCell.Row(), RowOf("7A000004"));
}

}  // namespace
