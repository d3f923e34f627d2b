// A double click on a grid whose first press went to a pop-up: the pop-up closes on the first
// click, and the grid gets the second press only, which Qt reports as a double click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "common/UserInput.h"
#include "controls/CompoEsCal.h"
#include "controls/EditEs.h"
#include "platform/DrawGrid.h"

// Qt's test library hands window-system mouse events in with it; declared in qtestmouse.h.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

namespace {

// One left click at `pos` of `w`, as the window system gives it, at `time` (milliseconds).
void ClickAt(QWidget* w, QPoint pos, int time) {
  QWidget* top = w->window();
  const QPointF local = top->mapFromGlobal(w->mapToGlobal(pos));
  const QPointF global = w->mapToGlobal(QPointF(pos));
  qt_handleMouseEvent(top->windowHandle(), local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                      Qt::NoModifier, time);
  qt_handleMouseEvent(top->windowHandle(), local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                      Qt::NoModifier, time + 20);
}

// A register's date cell has its calendar open; a double click on another line's cell closes
// the calendar with its first click and makes that line current with its second.
TEST(DrawGridDoubleClick, TheSecondPressAfterAPopUpClosedActsAsAPressOnTheCell) {
  QWidget window;
  window.setGeometry(50, 50, 520, 300);
  auto* edit = new TEditEs(&window);
  edit->setGeometry(10, 10, 120, 22);
  auto* grid = new TDrawGrid(&window);
  grid->setGeometry(10, 40, 500, 250);
  grid->SetColCount(4);
  grid->SetRowCount(10);
  grid->SetDefaultRowHeight(20);
  grid->SetDefaultColWidth(110);
  int doubleClicks = 0, rowAtDoubleClick = -1;
  grid->OnDblClick = [&](QObject*) {
    ++doubleClicks;
    rowAtDoubleClick = grid->Row();
  };
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  grid->SetRow(1);
  edit->setFocus();

  const QPoint cell(2 * 110 + 30, 6 * 20 + 10);  // column 2 of row 6
  const int start = QTest::lastMouseTimestamp + 10000;
  TCalEs calendar(nullptr);
  bool closed = false;
  // The first click comes while the calendar runs: it goes to the calendar, which closes.
  QTimer::singleShot(0, [&] {
    EXPECT_NE(nktest::OpenPopup(), nullptr);
    ClickAt(grid->viewport(), cell, start);
  });
  calendar.Execute(&window, edit, [](QObject*, TDateTime) { ADD_FAILURE() << "a day was chosen"; });
  closed = nktest::OpenPopup() == nullptr;
  ASSERT_TRUE(closed);
  ClickAt(grid->viewport(), cell, start + 150);
  QTest::lastMouseTimestamp = start + 150 + QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1000;
  EXPECT_EQ(doubleClicks, 1) << "the second click is a double click";
  EXPECT_EQ(rowAtDoubleClick, 6) << "the line is current before the double click acts";
  EXPECT_EQ(grid->Row(), 6);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_TRUE(grid->hasFocus());
}

}  // namespace
