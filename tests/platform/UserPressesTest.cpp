#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QWidget>

#include <functional>

#include "platform/UserPresses.h"
#include "tests/common/UserInput.h"

namespace {

// What the window system sends to a window whose close box was clicked.
void CloseBox(QWidget& window) {
  window.show();
  QCloseEvent close;
  QApplication::sendEvent(window.windowHandle(), &close);
}

// A press counts once however far it travels: from the window to the widget with the keys or
// under the pointer, and on to the parents of a widget that leaves it; a close box counts as a
// press. Releases, wheel turns, moves and a held key's repeats count nothing.
TEST(UserPresses, EachPressCountsOnce) {
  nk::WatchUserPresses();
  QWidget window;
  window.resize(300, 200);
  auto* field = new QLineEdit(&window);
  field->setGeometry(10, 10, 120, 22);
  auto* button = new QPushButton(QStringLiteral("OK"), &window);
  button->setGeometry(10, 50, 80, 26);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
  field->setFocus();
  QWidget other;
  other.resize(100, 80);
  struct Case {
    const char* name;
    std::function<void()> act;
    quint64 presses;
  } cases[] = {
      {"a key typed", [&] { nktest::UserKey(field, Qt::Key_A); }, 1},
      // F5 is no key of the field's: it goes on to the window.
      {"a key the field leaves to its parents", [&] { nktest::UserKey(field, Qt::Key_F5); }, 1},
      {"two keys", [&] { nktest::UserKey(field, Qt::Key_B), nktest::UserKey(field, Qt::Key_C); }, 2},
      {"a key sent straight to the field", [&] { QTest::keyClick(field, Qt::Key_D); }, 1},
      {"the same key sent straight twice", [&] { QTest::keyClick(field, Qt::Key_F5), QTest::keyClick(field, Qt::Key_F5); }, 2},
      {"a click that moves the focus", [&] { nktest::UserClick(button); }, 1},
      {"a click on the window's background", [&] { nktest::UserClick(&window, QPoint(250, 150)); }, 1},
      {"a press, then its release elsewhere",
       [&] { nktest::UserPress(button), nktest::UserRelease(&window, QPoint(250, 150)); }, 1},
      {"a key held down, its repeats included",
       [&] {
         QWindow* keys = window.windowHandle();
         QTest::simulateEvent(keys, true, Qt::Key_Return, Qt::NoModifier, "\r", false);
         for (int repeat = 0; repeat < 3; ++repeat) {
           QTest::simulateEvent(keys, false, Qt::Key_Return, Qt::NoModifier, "\r", true);
           QTest::simulateEvent(keys, true, Qt::Key_Return, Qt::NoModifier, "\r", true);
         }
         QTest::simulateEvent(keys, false, Qt::Key_Return, Qt::NoModifier, "\r", false);
       },
       1},
      {"the close box of another window", [&] { CloseBox(other); }, 1},
      {"a window closed by the program", [&] { other.show(), other.close(); }, 1},
      {"a window hidden by the program", [&] { other.show(), other.hide(); }, 0},
      {"a wheel turn", [&] { nktest::UserWheel(&window, -3); }, 0},
      {"a pointer move", [&] { nktest::UserMove(&window, QPoint(200, 100)); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const quint64 before = nk::UserPresses();
    c.act();
    EXPECT_EQ(nk::UserPresses() - before, c.presses);
  }
}

}  // namespace
