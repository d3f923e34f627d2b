// The money viewer's choices worked by the user: the display unit and the balance graph are
// chosen in their boxes' own lists (the wheel over a box chooses nothing, any button opens the
// list, the keys count from the list's start, the grid keeps the keyboard), and a double click
// on the title panel, not on the date header, switches the rokuyo line.
#include "BaseViewFixture.h"

#include "common/Steps.h"
#include "common/UserInput.h"
#include "data/Periods.h"
#include "viewers/BaseViewCalls.h"

namespace {

class BaseViewChoicesTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    nk::ResetBaseViewCalls();
    nk::BaseViewServices().AccGraphMenuClick = [this] { ++graphSettings; };
    frame->AccGraphMode = true;
    frame->AccGraphIndex = 0;
    frame->FrameInit();
    QApplication::setActiveWindow(frame);
    Run([] {});
  }
  void TearDown() override {
    nk::ResetBaseViewCalls();
    BaseViewFrameTest::TearDown();
  }

  // What the user does to a box: wheel notches over it, or a press of a button that opens its
  // list and the keys pressed in the list (an Escape closes a list the keys left open).
  struct Input {
    int wheel = 0;
    Qt::MouseButton button = Qt::NoButton;
    std::vector<Qt::Key> keys;
  };
  // Returns whether the list opened, and where (screen coordinates).
  bool Work(TComboEs* combo, const Input& in, QRect* listAt = nullptr) {
    bool opened = false;
    Run([&] { opened = nktest::UserWorkCombo(combo, in.wheel, in.button, in.keys, listAt); });
    QApplication::processEvents();
    return opened;
  }
  static Input Wheel(int notches) { return {notches, Qt::NoButton, {}}; }
  static Input Press(Qt::MouseButton b, std::vector<Qt::Key> keys) { return {0, b, std::move(keys)}; }

  int graphSettings = 0;
};

TEST_F(BaseViewChoicesTest, TheUnitIsChosenInTheBoxsOwnList) {
  ASSERT_EQ(DispUnit, 1);
  EXPECT_EQ(frame->DispUnitCombo->Caption(), QStringLiteral("　日　　別　"));
  const auto down = Qt::Key_Down, enter = Qt::Key_Return;
  struct Case {
    const char* name;
    Input in;
    int unit;
    bool opens;
    bool chooses;  // a choice empties the undo buffer
  } cases[] = {
      {"a wheel notch down over the box", Wheel(-1), 1, false, false},
      {"three notches up", Wheel(3), 1, false, false},
      {"click, Down, Down, Enter: the list's second item", Press(Qt::LeftButton, {down, down, enter}), 2, true, true},
      {"right press, Down three times, Enter", Press(Qt::RightButton, {down, down, down, enter}), 3, true, true},
      {"click, Enter without a row", Press(Qt::LeftButton, {enter}), 3, true, false},
      {"middle press, Down, Escape", Press(Qt::MiddleButton, {down, Qt::Key_Escape}), 3, true, false},
      {"click, Down past the last row, Enter", Press(Qt::LeftButton, {down, down, down, down, down, down, down, enter}),
       6, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUndoInfo(QStringLiteral("Memo"), QStringLiteral("買い物"), 1, 2);
    QRect list;
    EXPECT_EQ(Work(frame->DispUnitCombo, c.in, &list), c.opens);
    EXPECT_EQ(DispUnit, c.unit);
    EXPECT_EQ(frame->DispUnitCombo->Caption(), GetDispUnitName(c.unit));
    EXPECT_EQ(frame->DispUnitCombo->ItemIndex(), c.unit - 1);
    QString name, text;
    Integer col = 0, row = 0;
    GetUndoInfo(name, text, col, row);
    EXPECT_EQ(name.isEmpty(), c.chooses);
    if (c.opens) EXPECT_EQ(list.top(), frame->DispUnitCombo->mapToGlobal(QPoint(0, frame->DispUnitCombo->height())).y())
        << "the list opens under the box";
  }
}

// The grid that had the keyboard keeps it through a choice: the arrow keys go on moving the
// selection (the unit chosen again, so the selection stays).
TEST_F(BaseViewChoicesTest, TheGridKeepsTheKeysThroughAChoice) {
  const int food = GridRowOf("7A000001", true);
  TDrawGrid* cat = frame->CatGrid;
  const int col = cat->LeftCol() + 1;
  Run([&] { nktest::UserClick(cat->viewport(), cat->CellRect(col, food).ToQRect().center()); });
  ASSERT_EQ(frame->SelectCell.Grid, cat);
  ASSERT_EQ(QApplication::focusWidget(), cat);
  Run([&] { nktest::UserChooseComboItem(frame->DispUnitCombo, 0); });
  EXPECT_EQ(DispUnit, 1);
  EXPECT_EQ(QApplication::focusWidget(), cat);
  Run([&] { nktest::UserKey(cat, Qt::Key_Right); });
  EXPECT_EQ(frame->SelectCell.Grid, cat);
  EXPECT_EQ(frame->SelectCell.Col, col + 1);
  Run([&] { nktest::UserKey(cat, Qt::Key_Down); });
  EXPECT_EQ(frame->SelectCell.Row, GridRowOf("7A000002", true));
}

// One graph: its name and the settings item. The wheel never reaches the settings; choosing them
// opens the settings and the caption keeps the graph's name.
TEST_F(BaseViewChoicesTest, TheGraphIsChosenInTheBoxsOwnList) {
  ASSERT_TRUE(frame->AccGraphPanel->isVisible());
  TComboEs* combo = frame->AccGraphCombo;
  ASSERT_EQ(combo->MenuItems(), QStringList({QStringLiteral("現金の推移"), QStringLiteral("推移グラフの設定．．．")}));
  const auto down = Qt::Key_Down, enter = Qt::Key_Return;
  struct Case {
    const char* name;
    Input in;
    int settings;  // times the graph settings opened so far
    bool opens;
  } cases[] = {
      {"a wheel notch down", Wheel(-1), 0, false},
      {"two notches down", Wheel(-2), 0, false},
      {"a notch up", Wheel(1), 0, false},
      {"click, Down, Down, Enter: the settings", Press(Qt::LeftButton, {down, down, enter}), 1, true},
      {"right press, Down, Enter: the graph", Press(Qt::RightButton, {down, enter}), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataChanged = false;
    QRect list;
    EXPECT_EQ(Work(combo, c.in, &list), c.opens);
    EXPECT_EQ(graphSettings, c.settings);
    EXPECT_EQ(combo->Caption(), QStringLiteral("現金の推移"));
    EXPECT_EQ(frame->AccGraphIndex, 0);
    EXPECT_TRUE(frame->AccGraphMode);
    if (c.opens) EXPECT_EQ(list.bottom() + 1, combo->mapToGlobal(QPoint(0, 0)).y()) << "the list opens above the box";
  }
  EXPECT_TRUE(DataChanged) << "the graph chosen is stored";
  frame->grab().save(QStringLiteral("/tmp/nk_baseview_graphcombo.png"));
}

// A double click on the title panel switches the rokuyo line; on the date header it does not.
TEST_F(BaseViewChoicesTest, TheRokuyoLineFollowsADoubleClickOnTheTitlePanelOnly) {
  const auto doubleClick = [](QWidget* w, QPoint at) {
    QWidget* top = w->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, top->mapFromGlobal(w->mapToGlobal(at)));
  };
  struct Case {
    const char* name;
    QWidget* widget;
    QPoint at;
    bool switches;
  } cases[] = {
      {"date header, bottom left", frame->DatePaintBox, QPoint(5, frame->DatePaintBox->height() - 3), false},
      {"date header, middle", frame->DatePaintBox, QPoint(frame->DatePaintBox->width() / 2, 8), false},
      {"title panel above the unit box", frame->TitlePanel, QPoint(6, 2), true},
      {"title panel right of the next button", frame->TitlePanel, QPoint(frame->TitlePanel->width() - 3, 4), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(frame->TitlePanel->childAt(c.widget->mapTo(frame->TitlePanel, c.at)),
              c.widget == frame->TitlePanel ? nullptr : c.widget);
    const int before = RokuyoMode;
    Run([&] { doubleClick(c.widget, c.at); });
    EXPECT_EQ(RokuyoMode, c.switches ? 1 - before : before);
  }
}

}  // namespace
