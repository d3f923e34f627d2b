#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>

#include "platform/UserPresses.h"
#include "tests/common/UserInput.h"

namespace {

// A press counts once however far it travels: from the window to the widget with the keys or
// under the pointer, and on to the parents of a widget that leaves it. Releases, wheel turns and
// moves count nothing.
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
