// A calendar or calculator that another program's window closed gives the keys back to its field,
// as Esc does: once the user is back, typed keys reach the field without a click. Esc held down
// in any pop-up closes the pop-up only. Run on an X server with a window manager, where another
// program can take the focus and the keyboard repeats a held key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QProcess>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>
#include <vector>

#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/CompoEsCal.h"
#include "controls/CompoEsCalc.h"
#include "controls/EditEs.h"
#include "controls/PopList.h"

namespace {

// Each pop-up a field opens (its Execute), opened beside the field in the window.
struct PopUpCase {
  const char* what;
  std::function<void(QWidget*, TEditEs*)> open;
};

std::vector<PopUpCase> FieldPopUps(TCalEs& days, TMCalEs& months, TCalcEs& calculator) {
  return {
      {"calculator", [&](QWidget* w, TEditEs* e) { calculator.Execute(w, e, [](QObject*, long double) {}); }},
      {"day calendar", [&](QWidget* w, TEditEs* e) { days.Execute(w, e, [](QObject*, TDateTime) {}); }},
      {"month calendar", [&](QWidget* w, TEditEs* e) { months.Execute(w, e, [](QObject*, TDateTime) {}); }},
  };
}

// Shows the window (its field placed at 10,50) active, with the keys in the field.
void ShowWithTheKeysInTheField(QWidget& window, TEditEs* field) {
  window.setGeometry(100, 100, 400, 300);
  field->setGeometry(10, 50, 120, 22);
  window.show();
  window.activateWindow();
  // Active as the server has it: the window manager's focus, coming after the pop-up opened, would
  // close it.
  ASSERT_TRUE(nktest::WaitForActiveOnServer(&window));
  field->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, nktest::kWindowWaitMs));
}

TEST(PopupFocusOnX, APopUpClosedByAnotherProgramLeavesTheKeysWithItsField) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PopupFocusOnX.APopUpClosedByAnotherProgram*"));
    return;
  }
  TCalEs days(nullptr);
  TMCalEs months(nullptr);
  TCalcEs calculator(nullptr);
  for (const PopUpCase& c : FieldPopUps(days, months, calculator)) {
    SCOPED_TRACE(c.what);
    QWidget window;
    window.setWindowTitle(QStringLiteral("現金"));
    auto* other = new TEditEs(&window);
    other->setGeometry(10, 10, 120, 22);
    auto* field = new TEditEs(&window);
    ShowWithTheKeysInTheField(window, field);
    if (HasFatalFailure()) return;
    // While the pop-up runs, another program maps a window, and the window manager gives it the focus.
    QProcess program;
    QTimer::singleShot(0, [&] {
      EXPECT_NE(nktest::OpenPopup(), nullptr);
      nktest::StartOtherProgram(program);
    });
    c.open(&window, field);
    EXPECT_EQ(nktest::OpenPopup(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::applicationState() != Qt::ApplicationActive; },
                                nktest::kWindowWaitMs))
        << program.readAllStandardError().toStdString();
    // The user comes back to the program through the window manager and types.
    nktest::XDoTool({"windowactivate", "--sync", QString::number(window.winId())});
    ASSERT_TRUE(nktest::WaitForActiveOnServer(&window));
    field->clear();
    nktest::XDoTool({"key", "7"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return field->text() == QStringLiteral("7"); }, nktest::kWindowWaitMs))
        << "the keys reached " << (QApplication::focusWidget() ? "another widget" : "no widget");
    program.closeWriteChannel();
    if (!program.waitForFinished(10000)) program.kill();
  }
}


// Esc held down past the keyboard's repeat delay in a pop-up beside a dialog's field: the first
// press closes the pop-up, and the repeats do not go on to close the dialog (whose Esc cancels).
TEST(PopupFocusOnX, EscHeldDownClosesThePopUpOnly) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PopupFocusOnX.EscHeld*"));
    return;
  }
  TCalEs days(nullptr);
  TMCalEs months(nullptr);
  TCalcEs calculator(nullptr);
  const QStringList lines = {QStringLiteral("食費"), QStringLiteral("交通費"), QStringLiteral("雑費")};
  std::vector<PopUpCase> cases = FieldPopUps(days, months, calculator);
  cases.push_back({"pick list", [&](QWidget*, TEditEs* e) { ExecutePopList(e, lines, 0, [](QObject*, int) {}, nullptr, false); }});
  const auto holdEsc = [] {
    nktest::XDoTool({"keydown", "Escape"});
    QTest::qWait(1500);  // past the repeat delay: the keyboard repeats the key meanwhile
    nktest::XDoTool({"keyup", "Escape"});
  };
  for (const PopUpCase& c : cases) {
    SCOPED_TRACE(c.what);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("振替"));
    auto* field = new TEditEs(&dialog);
    ShowWithTheKeysInTheField(dialog, field);
    if (HasFatalFailure()) return;
    bool popupShown = false;
    QTimer::singleShot(0, [&] {
      popupShown = nktest::OpenPopup() != nullptr;
      if (popupShown) holdEsc();
    });
    c.open(&dialog, field);
    ASSERT_TRUE(QTest::qWaitFor([] { return nktest::OpenPopup() == nullptr; }, nktest::kWindowWaitMs));
    // Every event of the key has been read once a later pointer move has come through.
    const QPoint at = field->mapToGlobal(field->rect().center());
    // (A move onto the place the pointer already holds would keep --sync waiting: step off first.)
    nktest::XDoTool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)});
    nktest::XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    QCoreApplication::processEvents();
    EXPECT_TRUE(popupShown);
    EXPECT_TRUE(dialog.isVisible()) << "the held Esc closed the dialog";
    EXPECT_TRUE(field->hasFocus());
  }
}

}  // namespace

namespace {

// Esc after a calendar opened from a field closed it. Each case: the window's own Esc (a dialog's
// cancel, or a window shortcut such as a diary's), how the key is struck, and whether the window
// is to close: a held key's repeats never reach it; a second deliberate press, after a release,
// does.
TEST(PopupFocusOnX, EscAfterAPopUpReachesTheWindowOnlyWhenPressedAgain) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PopupFocusOnX.EscAfter*"));
    return;
  }
  TCalEs days(nullptr);
  struct Case {
    const char* what;
    bool shortcut;  // the window closes on Esc by a window shortcut, not by its key handler
    QStringList strike;
    bool closes;
  } cases[] = {
      {"dialog, held", false, {"keydown", "Escape", "sleep", "1.5", "keyup", "Escape"}, false},
      {"shortcut, held", true, {"keydown", "Escape", "sleep", "1.5", "keyup", "Escape"}, false},
      {"dialog, pressed twice", false, {"key", "--delay", "150", "Escape", "Escape"}, true},
      {"shortcut, pressed twice", true, {"key", "--delay", "150", "Escape", "Escape"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QWidget> window;
    if (c.shortcut) {
      window = std::make_unique<QWidget>();
      auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), window.get());
      esc->setContext(Qt::WindowShortcut);
      QObject::connect(esc, &QShortcut::activated, window.get(), &QWidget::close);
    } else {
      window = std::make_unique<QDialog>();
    }
    window->setWindowTitle(QStringLiteral("日記"));
    window->setGeometry(100, 100, 400, 300);
    auto* field = new TEditEs(window.get());
    field->setGeometry(10, 50, 120, 22);
    window->show();
    ASSERT_TRUE(nktest::ActivateOnServer(window.get()));
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, nktest::kWindowWaitMs));
    bool popupShown = false;
    QTimer::singleShot(0, [&] {
      popupShown = nktest::OpenPopup() != nullptr;
      if (popupShown) nktest::XDoTool(c.strike);
    });
    days.Execute(window.get(), field, [](QObject*, TDateTime) {});
    ASSERT_TRUE(QTest::qWaitFor([] { return nktest::OpenPopup() == nullptr; }, nktest::kWindowWaitMs));
    const QPoint at = window->mapToGlobal(QPoint(300, 250));
    nktest::XDoTool({"mousemove", QString::number(at.x() + 1), QString::number(at.y() + 1)});  // step off first
    nktest::XDoTool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y())});
    QTest::qWait(100);
    EXPECT_TRUE(popupShown);
    EXPECT_EQ(!window->isVisible(), c.closes);
  }
}

}  // namespace
