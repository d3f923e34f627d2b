#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <limits>

#include "controls/ProgBar.h"
#include "tests/common/UserInput.h"

namespace {

using nk::ProgBarCounter;

// The bar position a literal step-by-step advance reaches.
int SteppedPosition(int64_t done, double stepSize, int from) {
  int p = from;
  while (done > p * stepSize) ++p;
  return p;
}

TEST(ProgBarCounterTest, JumpAgreesWithSteppingOneByOne) {
  for (int total : {1, 3, 7, 25, 99, 100, 101, 333, 1000}) {
    for (int64_t done = -3; done <= total + 20; ++done) {
      for (int from : {0, 1, 50}) {
        ProgBarCounter c;
        c.StepSize = static_cast<double>(total) / 100;
        c.DoneCount = done;
        c.BarPosition = from;
        EXPECT_EQ(c.TargetPosition(), SteppedPosition(done, c.StepSize, from))
            << "total " << total << " done " << done << " from " << from;
      }
    }
  }
}

TEST(ProgBarCounterTest, EdgesOfTheBar) {
  struct Case {
    double stepSize;
    int64_t done;
    int from;
    int expected;
  } cases[] = {
      {0.01, 1, 0, 100},       // total 1: one unit fills the bar at once
      {1.0, 250, 0, 250},      // past the total the position keeps growing
      {2.0, 1, 0, 1},          // any progress shows the first step
      {0.0, 1, 0, 100},        // no work per step: full once, never an endless loop
      {-1.0, 5, 0, 100},       // negative total from a caller
      {0.01, std::numeric_limits<int>::max() * int64_t{4}, 0, std::numeric_limits<int>::max()},
  };
  for (const Case& k : cases) {
    ProgBarCounter c;
    c.StepSize = k.stepSize;
    c.DoneCount = k.done;
    c.BarPosition = k.from;
    EXPECT_EQ(c.TargetPosition(), k.expected) << k.stepSize << " " << k.done;
  }
}

TEST(ProgBarCounterTest, AbsoluteCountsNeverGoBack) {
  ProgBarCounter c;
  c.AddCount(5, true);
  c.AddCount(3, true);
  EXPECT_EQ(c.DoneCount, 5);
  c.AddCount(2, false);
  EXPECT_EQ(c.DoneCount, 7);
  c.AddCount(9, true);
  EXPECT_EQ(c.DoneCount, 9);
}

TEST(ProgBarCounterTest, DaysCountBothEnds) {
  EXPECT_EQ(nk::ProgBarDays(nk::EncodeDate(2020, 1, 1), nk::EncodeDate(2020, 12, 31)), 366);
  EXPECT_EQ(nk::ProgBarDays(nk::EncodeDate(2020, 1, 1), nk::EncodeDate(2020, 1, 1)), 1);
  EXPECT_LE(nk::ProgBarDays(nk::EncodeDate(2020, 1, 2), nk::EncodeDate(2020, 1, 1)), 0);
}

// The closed window still standing out its minimum showing time, or null.
TProgBarForm* StandingWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<TProgBarForm*>(w); form && form->isVisible()) return form;
  return nullptr;
}

// The value a progress bar had when it was last painted (-1 before any paint).
struct BarPaints : QObject {
  int last = -1;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) last = static_cast<QProgressBar*>(watched)->value();
    return false;
  }
};

// Waits until the closed window is gone (at most `ms`).
void WaitForNoWindow(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (StandingWindow() && clock.elapsed() < ms) QTest::qWait(10);
}

// Window tests: the window appears at the open, and the hourglass must be gone after every close.
class ProgBarWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ProgBarClose();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(nk::ProgBarWindow(), nullptr);
    WaitForNoWindow(1000);
    EXPECT_EQ(StandingWindow(), nullptr);
  }
};

// An operation that ends 100 ms after its open: the window came at the open, and after the close
// it stands until 500 ms after the open with a blank label and its bar running full, while the
// caller goes on at once and the user's keys reach the calling window.
TEST_F(ProgBarWindowTest, AShortOperationShowsItsWindowHalfASecondFromTheOpen) {
  QWidget caller;
  auto* field = new QLineEdit(&caller);
  caller.show();
  QElapsedTimer clock;
  clock.start();
  ProgBarOpen(&caller, "ビュアーデータファイルを再構築しています。", 100, 1, false);
  TProgBarForm* form = nk::ProgBarWindow();
  ASSERT_NE(form, nullptr) << "no step needed";
  EXPECT_TRUE(form->isVisible());
  ProgBarStep("2021/05/03", 10, false);
  QTest::qWait(100);
  QElapsedTimer closing;
  closing.start();
  ProgBarClose();
  EXPECT_LT(closing.elapsed(), 200) << "the close does not wait";
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the work is done";
  if (clock.elapsed() < 400) {
    ASSERT_EQ(StandingWindow(), form);
    EXPECT_TRUE(form->MsgLabel->text().isEmpty());
    QApplication::setActiveWindow(&caller);
    field->setFocus();
    nktest::UserKey(field, Qt::Key_A);
    EXPECT_EQ(field->text(), "a") << "input is not held back";
  }
  // What the bar showed last before the window went: its value at each of its paints, however
  // late a busy machine lets the window's timer run.
  if (StandingWindow() != form) {  // the machine so busy that the close came past the half second
    EXPECT_GE(clock.elapsed(), 500) << "the window went before its time";
    return;
  }
  BarPaints paints;
  form->ProgressBar1->installEventFilter(&paints);
  EXPECT_TRUE(QTest::qWaitFor([&] { return StandingWindow() == nullptr; }, 2000)) << "the window stayed";
  EXPECT_GE(clock.elapsed(), 500);
  EXPECT_EQ(paints.last, 100) << "the bar last showed " << paints.last << " before the window went, not full";
}

// A window that comes up right after the close (the operation's closing message) ends the wait:
// the stay-on-top window must not stand over it.
TEST_F(ProgBarWindowTest, AWindowShownAfterTheCloseEndsTheWait) {
  ProgBarOpen(nullptr, "x", 10, 1, false);
  ProgBarClose();
  ASSERT_NE(StandingWindow(), nullptr);
  QDialog message;
  message.show();
  EXPECT_EQ(StandingWindow(), nullptr);
  // So does the next operation's open.
  ProgBarOpen(nullptr, "first", 10, 1, false);
  ProgBarClose();
  ASSERT_NE(StandingWindow(), nullptr);
  ProgBarOpen(nullptr, "second", 10, 1, false);
  ASSERT_NE(nk::ProgBarWindow(), nullptr);
  EXPECT_EQ(StandingWindow(), nk::ProgBarWindow());
}

TEST_F(ProgBarWindowTest, BelowTheMinimumNoWindowAppears) {
  QWidget caller;
  ProgBarOpen(&caller, "処理中", 24, 25, true);
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  EXPECT_FALSE(ProgBarStep("x", 10, false));
  ProgBarHide();
  ProgBarShow();
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  ProgBarOpenDate(&caller, "検索", 1, nk::EncodeDate(2020, 1, 2), nk::EncodeDate(2020, 1, 1), true);
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
}

TEST_F(ProgBarWindowTest, CountModeRunsTheBarAndKeepsTheWindowUpHalfASecondAfterTheOpen) {
  QElapsedTimer clock;
  clock.start();
  ProgBarOpen(nullptr, "ビュアーデータファイルを再構築しています。", 1, 1, true);
  TProgBarForm* form = nk::ProgBarWindow();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->windowTitle(), "ビュアーデータファイルを再構築しています。");
  EXPECT_FALSE(form->CancelBtn->isVisible());
  EXPECT_EQ(form->height(), 142 - 48);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

  EXPECT_FALSE(ProgBarStep("2021/05/03", 1, false));
  EXPECT_EQ(nk::ProgBarProgress().BarPosition, 100);
  EXPECT_EQ(form->ProgressBar1->value(), 100);
  EXPECT_EQ(form->MsgLabel->text(), "2021/05/03");
  EXPECT_FALSE(ProgBarCancelled());

  ProgBarClose();
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  WaitForNoWindow(2000);
  EXPECT_GE(clock.elapsed(), 500);
}

TEST_F(ProgBarWindowTest, DateModeFollowsTheStepDate) {
  ProgBarOpenDate(nullptr, "該当するデータを抽出しています。", 360, nk::EncodeDate(2020, 1, 1),
                  nk::EncodeDate(2020, 12, 31), false);
  TProgBarForm* form = nk::ProgBarWindow();
  ASSERT_NE(form, nullptr);
  ProgBarStep("2020/07/01", 0, true);
  EXPECT_EQ(nk::ProgBarProgress().DoneCount, 183);
  EXPECT_EQ(nk::ProgBarProgress().BarPosition, 50);

  // A text that is not a date moves nothing back and is shown as it stands.
  ProgBarStep("abc", 0, false);
  EXPECT_EQ(nk::ProgBarProgress().BarPosition, 50);
  EXPECT_EQ(form->MsgLabel->text(), "abc");
}

TEST_F(ProgBarWindowTest, HideAndShowAroundAMessageBox) {
  QWidget caller;
  caller.show();
  ProgBarOpen(&caller, "x", 10, 1, false);
  TProgBarForm* form = nk::ProgBarWindow();
  ASSERT_NE(form, nullptr);
  ProgBarHide();
  EXPECT_FALSE(form->isVisible());
  ProgBarShow();
  EXPECT_TRUE(form->isVisible());
  ProgBarHide();
  ProgBarShow();
  // Showing again does not stack a second hourglass.
  ProgBarClose();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A window made on the closed progress window while it still stands (a dialog takes the active
// window as its parent) outlives it: the progress window goes, the dialog stays open.
TEST_F(ProgBarWindowTest, AWindowMadeOnTheStandingWindowOutlivesIt) {
  ProgBarOpen(nullptr, "run", 10, 1, false);
  ProgBarClose();
  TProgBarForm* standing = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* f = qobject_cast<TProgBarForm*>(w); f && f->isVisible()) standing = f;
  ASSERT_NE(standing, nullptr);
  QPointer<QDialog> dialog = new QDialog(standing);
  dialog->show();
  QTest::qWait(700);
  ASSERT_FALSE(dialog.isNull());
  EXPECT_TRUE(dialog->isVisible());
  delete dialog;
}

TEST_F(ProgBarWindowTest, ASecondOpenReplacesAWindowNeverClosed) {
  ProgBarOpen(nullptr, "first", 10, 1, false);
  QPointer<TProgBarForm> first = nk::ProgBarWindow();
  ProgBarOpen(nullptr, "second", 10, 1, false);
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(nk::ProgBarWindow(), nullptr);
  EXPECT_EQ(nk::ProgBarWindow()->windowTitle(), "second");
  EXPECT_EQ(nk::ProgBarProgress().BarPosition, 0);

  // An open below its minimum takes a forgotten window away too.
  ProgBarOpen(nullptr, "third", 0, 1, false);
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
