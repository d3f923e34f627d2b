/*
 * Checks the plain pick list from its placement arithmetic up to simulated clicks and keys, and
 * the levelled list where both share a rule. The geometry tests call free functions with tables of
 * numbers. The fixture tests fill a form's fields, call FormShow and feed its handlers directly,
 * then read the highlight, the grid and the recorded choices. The PickLists tests go through
 * ExecutePopList and ExecuteLPopList on a shown, active window. Closing a list and deleting it are
 * separate steps, so tests send Qt's deferred deletions themselves.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <vector>

#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "controls/LPopList.h"
#include "controls/PopList.h"
#include "store/FuncsScreen.h"
#include "tests/common/UserInput.h"

namespace {

// A list is 18 pixels per row plus 20, so the height 74 stands for three rows. The division drops
// a part row, and 38 leaves exactly one. The top is the middle less half the height, then held
// inside the area: 500 - 37 = 463; 10 - 37 = -27 is raised to 4; 990 - 37 = 953 would end at 1027,
// so it becomes 1000 - 74 = 926.
TEST(PopListGeometry, FitRowsAndCentring) {
  EXPECT_EQ(nk::PopListFitRows(1000), 54);  // (1000 - 20) / 18
  EXPECT_EQ(nk::PopListFitRows(38), 1);
  const TRect wa(0, 0, 1280, 1000);
  struct Case {
    int middle, height, top;
  } cases[] = {
      {500, 74, 463},   // centred on the field's middle
      {10, 74, 4},      // not above the top margin
      {990, 74, 926},   // moved up to end at the bottom
  };
  for (const Case& c : cases) EXPECT_EQ(nk::PickListCentredTop(c.middle, c.height, wa), c.top) << c.middle;

  // The margin counts from the screen's top; a work area that starts lower keeps the list in it.
  struct AreaCase {
    const char* what;
    TRect area;
    int middle, top;
  } areas[] = {
      {"thin panel at the top: the margin still holds", TRect(0, 2, 1280, 1000), 10, 4},
      {"panel taller than the margin: the work area's top", TRect(0, 24, 1280, 1000), 10, 24},
      {"monitor below the primary one: its own top", TRect(0, 1024, 1280, 2048), 1030, 1024},
      {"monitor above the primary one: centred on its field", TRect(0, -1024, 1280, 0), -500, -537},
      {"monitor above the primary one, near its top", TRect(0, -1024, 1280, 0), -1020, -1024},
  };
  // With height 74 the unheld tops are the middle less 37. 1030 gives 993, which is above that
  // monitor, so its top 1024 wins. -500 gives -537, kept although it is less than the margin of 4,
  // and -1020 gives -1057, raised to -1024.
  for (const AreaCase& c : areas) EXPECT_EQ(nk::PickListCentredTop(c.middle, 74, c.area), c.top) << c.what;
}

// Room on the right ends 4 pixels before the area's edge: 800 + 196 = 996 just fits in 1000. At
// 900 only 96 remain, so a width of 300 shrinks by 204. On the left the room is ltX itself, with
// no margin: a width of 300 against 200 shrinks by 100 and starts at 0. Without adjust, enough
// room on the left still matters, because the list then keeps its full width past the edge.
TEST(PopListGeometry, RightEdgeWithAndWithoutLeftAdjust) {
  const TRect wa(0, 0, 1000, 800);
  struct Case {
    const char* what;
    int width, ltX, rbX;
    bool adjust;
    int left, shrink;
  } cases[] = {
      {"fits right of the point", 200, 300, 400, false, 400, 0},
      {"fits exactly at the margin", 196, 300, 800, false, 800, 0},
      {"no adjust, room left: keeps its place past the edge", 200, 700, 900, false, 900, 0},
      {"adjust, room left: opens left of the field", 200, 700, 900, true, 500, 0},
      {"no adjust, no room left: narrowed to fit right", 300, 100, 900, false, 900, 204},
      {"adjust, more room left than right: narrowed to fit left", 300, 200, 900, true, 0, 100},
      {"adjust, more room right than left: narrowed to fit right", 300, 50, 800, true, 800, 104},
  };
  for (const Case& c : cases) {
    const nk::PickListX x = nk::PickListPlaceX(c.width, TPoint{c.ltX, 10}, TPoint{c.rbX, 20}, wa, c.adjust);
    EXPECT_EQ(x.Left, c.left) << c.what;
    EXPECT_EQ(x.Shrink, c.shrink) << c.what;
  }
}

struct PopListFixture : ::testing::Test {
  TEditEs edit;
  std::vector<std::pair<QObject*, int>> chosen;
  // A raw pointer, because a form that closes is left to Qt's deferred deletion. It can still be
  // read after closing, until TearDown sends those events.
  TPopListForm* form = new TPopListForm(nullptr);
  TRect wa;

  void SetUp() override {
    SelectMonitor(0, 0);
    GetWorkArea(wa);
    form->PopupEdit = &edit;
    form->OnPopupSelected = [this](QObject* s, int i) {
      EXPECT_FALSE(form->isVisible()) << "the event fires after the list hid";
      chosen.emplace_back(s, i);
    };
  }
  void TearDown() override {
    // Only a form that has not begun to close is deleted here. Deferred deletions are then sent by
    // hand, since no event loop is running that would carry them out.
    if (!form->IsClosing()) delete form;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Fills the fields before FormShow, which places the list and sets the highlight from them. The
  // two points describe a field 100 wide whose bottom right corner is rb.
  void Open(const QStringList& lines, int current, TPoint rb) {
    form->BaseList = lines;
    form->CurrentRow = current;
    form->LTPoint = TPoint{rb.X - 100, rb.Y - 10};
    form->RBPoint = rb;
    form->FormShow();
    form->show();
  }
  // The handler takes the key by reference and may change it. The value returned is what would go
  // on to the grid: the same key if it passes, 0 if the form used it up. The grid itself gets no
  // key event here.
  int Key(int key) {
    form->GridKeyDown(form->Grid, key, 0);
    return key;
  }
};

// Three rows give a height of 74, so the list starts 37 above rb.Y, with its left edge at rb.X.
// The field sits halfway down the area to keep both edge limits out of play.
TEST_F(PopListFixture, ShortListIsCentredBesideTheField) {
  const TPoint rb{wa.Left + 100, wa.Top + wa.Height() / 2};
  Open({"円\t1", "ドル\t2", "ユーロ\t3"}, 1, rb);
  EXPECT_EQ(form->height(), 3 * 18 + 20);
  EXPECT_EQ(form->y(), rb.Y - form->height() / 2);
  EXPECT_EQ(form->x(), rb.X);
  EXPECT_FALSE(form->Bar->isVisible());
  EXPECT_EQ(form->Grid->Cells(0, 2), "ユーロ") << "only the first TAB field shows";
  EXPECT_EQ(form->CurrentRow, 1);
}

TEST_F(PopListFixture, LongListRunsFromTheTopWithWholeRowsAndScrolls) {
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QStringLiteral("line %1").arg(i);
  Open(lines, 0, TPoint{wa.Left + 50, wa.Top + 300});
  const int fit = nk::PopListFitRows(wa.Height());
  EXPECT_EQ(form->y(), wa.Top);
  EXPECT_EQ(form->Grid->height(), fit * 18);
  EXPECT_EQ(form->height(), fit * 18 + 20);
  ASSERT_TRUE(form->Bar->isVisible());
  // The largest scroll position is the top row that still fills the view: with 54 rows fitting,
  // 200 - 54 = 146.
  EXPECT_EQ(form->Bar->maximum(), 200 - fit);
  EXPECT_EQ(form->Bar->geometry(), QRect(form->Grid->width() + 1, 8, 16, fit * 18));
  bool handled = false;
  form->GridMouseWheelDown(form->Grid, 0, 0, 0, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(form->Grid->TopRow(), 1) << "one row per wheel notch";
  form->GridMouseWheelUp(form->Grid, 0, 0, 0, handled);
  // The second notch up finds the list already at its top and must leave it at 0.
  form->GridMouseWheelUp(form->Grid, 0, 0, 0, handled);
  EXPECT_EQ(form->Grid->TopRow(), 0);
}

// 3 is the first index past a list of three. The same form is opened again without closing, so
// FormShow must also work on a form already shown.
TEST_F(PopListFixture, CurrentRowOutsideTheListHighlightsTheFirst) {
  for (int current : {-1, 3, 99}) {
    form->CurrentRow = current;
    Open({"a", "b", "c"}, current, TPoint{200, 200});
    EXPECT_EQ(form->CurrentRow, 0) << current;
  }
}

TEST_F(PopListFixture, ArrowsMoveOneRowAndEnterChoosesTheFullLineIndex) {
  Open({"a\tx", "b\ty", "c\tz"}, 0, TPoint{200, 200});
  EXPECT_EQ(Key(Qt::Key_Up), Qt::Key_Up) << "the key goes on to the grid";
  EXPECT_EQ(form->CurrentRow, 0);
  // Three presses for two possible moves: the last one must stay on row 2. The grid's row equals
  // the highlight here because Key calls only the form's handler; with real key events the grid
  // moves one row further.
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(form->CurrentRow, 2);
  EXPECT_EQ(form->Grid->Row(), 2);
  Key(Qt::Key_Return);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].first, &edit);
  EXPECT_EQ(chosen[0].second, 2);
  EXPECT_TRUE(form->IsClosing());
}

TEST_F(PopListFixture, PointerBelowTheRowsClearsTheHighlightAndEnterDoesNothing) {
  Open({"a", "b"}, 0, TPoint{200, 200});
  // Rows are 18 high, so y 23 falls in row 1 and y 41 in row 2, which a list of two does not have.
  // The highlight then becomes -1, and Enter has nothing to choose.
  form->GridMouseMove(form->Grid, 0, 5, 18 + 5);
  EXPECT_EQ(form->CurrentRow, 1);
  form->GridMouseMove(form->Grid, 0, 5, 2 * 18 + 5);
  EXPECT_EQ(form->CurrentRow, -1);
  Key(Qt::Key_Return);
  form->GridMouseUp(form->Grid, mbLeft, 0, 5, 3 * 18 + 5);
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(form->IsClosing());
  // The row comes from the release point, not from the highlight, which is still -1. The right
  // button chooses as the left one does.
  form->GridMouseUp(form->Grid, mbRight, 0, 5, 5);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].second, 0);
}

TEST_F(PopListFixture, EscapeAndDeactivationCloseWithoutAChoice) {
  Open({"a", "b"}, 0, TPoint{200, 200});
  // Escape comes back as 0, so it does not go on to the grid.
  EXPECT_EQ(Key(Qt::Key_Escape), 0);
  EXPECT_TRUE(form->IsClosing());
  EXPECT_FALSE(form->isVisible());

  // Deactivation needs a second form because the first is already closing. It too is read after
  // closing and deleted by the events TearDown sends.
  auto* other = new TPopListForm(nullptr);
  other->BaseList = {"a"};
  other->OnPopupSelected = [this](QObject* s, int i) { chosen.emplace_back(s, i); };
  other->FormShow();
  other->show();
  other->ApplicationOnDeactivate();
  EXPECT_TRUE(other->IsClosing());
  EXPECT_TRUE(chosen.empty());
}

// A press on another control while a pick list is open closes the list without a choice and
// reaches that control: one click works there, for the plain and the levelled list alike, also
// when the release comes in the same batch as the press.
TEST(PickLists, APressOnAnotherControlClosesTheListAndReachesTheControl) {
  QStringList levelled = {".1A0001\t現金", ".1A0002\t普通預金"};
  const auto chosen = [](QObject*, int) { ADD_FAILURE() << "a choice was made"; };
  struct Case {
    bool levelled, releaseAtOnce;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    QWidget window;
    window.setGeometry(50, 50, 500, 300);
    auto* edit = new TEditEs(&window);
    edit->setGeometry(10, 10, 100, 20);
    auto* button = new QPushButton(QStringLiteral("登録"), &window);
    button->setGeometry(380, 250, 100, 30);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
    if (c.levelled) ExecuteLPopList(edit, &levelled, 0, chosen, nullptr, u'0');
    else ExecutePopList(edit, {"円", "ドル"}, 0, chosen, nullptr, false);
    QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr) << c.levelled;
    // The button must lie clear of the list, or the press would land on a row instead of outside.
    ASSERT_FALSE(list->geometry().contains(button->mapToGlobal(button->rect().center())));
    QApplication::processEvents();  // the list is on screen before the user clicks
    nktest::UserPress(button);
    if (!c.releaseAtOnce) QApplication::processEvents();
    nktest::UserRelease(button);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << c.levelled << ": the list closed";
    EXPECT_EQ(clicks, 1) << c.levelled << c.releaseAtOnce << ": the press reached the button";
    EXPECT_FALSE(button->isDown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Up and Down move the highlight and then go on to the grid, whose current row runs one ahead:
// in a list longer than the screen the rows scroll as the highlight reaches the last whole row,
// and scroll back as it reaches the first, in both pick lists.
TEST(PickLists, ArrowKeysGoOnToTheGridSoALongListScrollsAtItsLastVisibleRow) {
  TRect wa;
  SelectMonitor(0, 0);
  GetWorkArea(wa);
  const auto chosen = [](QObject*, int) { ADD_FAILURE() << "a choice was made"; };
  for (const bool levelled : {false, true}) {
    QWidget window;
    window.setGeometry(50, 50, 300, 100);
    auto* edit = new TEditEs(&window);
    edit->setGeometry(10, 10, 100, 20);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
    // The two kinds may fit different numbers of rows, so the presses below are counted from fit
    // and not from a fixed number. The extra 20 lines leave room to scroll.
    const int fit = levelled ? nk::LPopListFitRows(wa.Height()) : nk::PopListFitRows(wa.Height());
    QStringList lines;
    for (int i = 0; i < fit + 20; ++i) lines << QStringLiteral(".2%1\t食費 %2").arg(i, 8, 10, QChar(u'0')).arg(i);
    TDrawGrid* grid = nullptr;
    if (levelled) {
      ExecuteLPopList(edit, &lines, 0, chosen, nullptr, u'0');
      auto* form = qobject_cast<TLPopListForm*>(QApplication::activePopupWidget());
      ASSERT_NE(form, nullptr);
      grid = form->Grid;
    } else {
      ExecutePopList(edit, lines, 0, chosen, nullptr, false);
      auto* form = qobject_cast<TPopListForm*>(QApplication::activePopupWidget());
      ASSERT_NE(form, nullptr);
      grid = form->Grid;
    }
    QApplication::processEvents();
    // With fit at 54, 52 presses put the highlight on 52 and the grid's row on 53, the last one in
    // view. One more makes them 53 and 54, so the grid scrolls by one.
    for (int i = 0; i < fit - 2; ++i) nktest::UserKey(grid, Qt::Key_Down);
    EXPECT_EQ(grid->TopRow(), 0) << levelled << ": the grid's row is still in view";
    nktest::UserKey(grid, Qt::Key_Down);
    EXPECT_EQ(grid->Row(), fit) << levelled << ": the grid's row runs one ahead of the highlight";
    EXPECT_EQ(grid->TopRow(), 1) << levelled << ": the list scrolls as the highlight reaches its last row";
    // 53 presses bring the highlight from 53 back to 0. The grid's row gets to 0 one press earlier
    // and stays there.
    for (int i = 0; i < fit - 1; ++i) nktest::UserKey(grid, Qt::Key_Up);
    EXPECT_EQ(grid->Row(), 0) << levelled;
    EXPECT_EQ(grid->TopRow(), 0) << levelled << ": and back as it reaches the first";
    nktest::UserKey(grid, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST(PopListExecute, EmptyListShowsNothingAndEveryCallReturnsCancel) {
  TEditEs edit;
  const auto count = [] {
    int n = 0;
    // Hidden forms are left out, as a closed list may exist until its deferred deletion.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TPopListForm*>(w) && w->isVisible()) ++n;
    return n;
  };
  EXPECT_EQ(ExecutePopList(&edit, {}, 0, nullptr, nullptr, false), 2);
  EXPECT_EQ(count(), 0);
  // The call returns 2 while the list is still on screen, so the result says nothing about the
  // choice. That comes only through the callback, which may be null here because nothing is
  // chosen.
  EXPECT_EQ(ExecutePopList(&edit, {"a"}, 0, nullptr, nullptr, false), 2);
  EXPECT_EQ(count(), 1);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TPopListForm*>(w)) f->FormClose();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(count(), 0);
}

}  // namespace
