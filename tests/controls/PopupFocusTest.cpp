// A calendar or calculator that another program's window closed gives the keys back to its field,
// as Esc does: once the user is back, typed keys reach the field without a click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/UserInput.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"

namespace {

TEST(PopupFocus, APopUpClosedByAnotherProgramLeavesTheKeysWithItsField) {
  TCalEs days(nullptr);
  TMCalEs months(nullptr);
  TCalcEs calculator(nullptr);
  struct Case {
    const char* what;
    std::function<void(QWidget*, TEditEs*)> open;
  } cases[] = {
      {"calculator", [&](QWidget* w, TEditEs* e) { calculator.Execute(w, e, [](QObject*, long double) {}); }},
      {"day calendar", [&](QWidget* w, TEditEs* e) { days.Execute(w, e, [](QObject*, TDateTime) {}); }},
      {"month calendar", [&](QWidget* w, TEditEs* e) { months.Execute(w, e, [](QObject*, TDateTime) {}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setGeometry(50, 50, 400, 300);
    auto* other = new TEditEs(&window);
    other->setGeometry(10, 10, 120, 22);
    auto* field = new TEditEs(&window);
    field->setGeometry(10, 50, 120, 22);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, nktest::kWindowWaitMs));
    // While the pop-up runs, another program's window takes the focus: the program is no longer
    // active and the pop-up closes, as on the X server.
    QTimer::singleShot(0, [] {
      QWidget* popup = nktest::OpenPopup();
      ASSERT_NE(popup, nullptr);
      QApplication::setActiveWindow(nullptr);
      popup->close();
    });
    c.open(&window, field);
    EXPECT_EQ(nktest::OpenPopup(), nullptr);
    // The user comes back to the program and types.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, nktest::kWindowWaitMs));
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->clear();
    nktest::UserKey(&window, Qt::Key_7);
    EXPECT_EQ(field->text(), QStringLiteral("7"));
  }
}

}  // namespace
