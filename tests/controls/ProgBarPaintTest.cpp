// A burst of steps paints the progress window only now and then; the texts and the bar still
// follow every step, and whatever was held back is painted by the next step after the interval,
// by showing the window again and by the close.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <functional>

#include "controls/ProgBar.h"
#include "platform/DateTime.h"

namespace {

TEST(ProgBarPaintTest, ABurstOfStepsKeepsTheStateAndPaintsAgainLater) {
  ProgBarOpenDate(nullptr, "該当するデータを抽出しています。", 360, nk::EncodeDate(2015, 1, 1),
                  nk::EncodeDate(2024, 12, 31), false);
  TProgBarForm* form = nk::ProgBarWindow();
  ASSERT_NE(form, nullptr);

  // The first step paints; the ones right after it are held back but still change the window.
  for (int year = 2015; year <= 2020; ++year) {
    const QString date = QString::number(year) + "/07/01";
    ProgBarStep(date, 0, true);
    EXPECT_EQ(form->MsgLabel->text(), date);
    EXPECT_EQ(form->ProgressBar1->value(), nk::ProgBarProgress().BarPosition);
  }
  EXPECT_FALSE(form->updatesEnabled());
  EXPECT_GT(nk::ProgBarProgress().BarPosition, 50);

  // Hidden around a message box and shown again: it paints at once.
  ProgBarHide();
  ProgBarShow();
  EXPECT_TRUE(form->updatesEnabled());

  // After the interval the next step paints, and the one right after it is held back again.
  QTest::qWait(150);
  ProgBarStep("2021/01/01", 0, true);
  EXPECT_TRUE(form->updatesEnabled());
  ProgBarStep("2022/01/01", 0, true);
  EXPECT_FALSE(form->updatesEnabled());
  EXPECT_EQ(form->MsgLabel->text(), "2022/01/01");

  // A burst right before the close: the close paints the end date and runs the bar full.
  ProgBarStep("2023/01/01", 0, true);
  EXPECT_FALSE(form->updatesEnabled());
  ProgBarClose();
  EXPECT_GE(nk::ProgBarProgress().BarPosition, 100);
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
}

// Records the bar's value each time it is painted.
class PaintedValues : public QObject {
 public:
  explicit PaintedValues(QProgressBar* bar) : bar_(bar) { bar->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == bar_ && event->type() == QEvent::Paint) last = bar_->value();
    return false;
  }
  int last = -1;

 private:
  QProgressBar* bar_;
};

// A step held back by a burst is painted once the loop runs idle, with no further step.
TEST(ProgBarPaintTest, AHeldBackStepIsPaintedWhenTheLoopRunsIdle) {
  ProgBarOpen(nullptr, "データを保存しています。", 100, 0, false);
  TProgBarForm* form = nk::ProgBarWindow();
  ASSERT_NE(form, nullptr);
  PaintedValues painted(form->ProgressBar1);
  QCoreApplication::processEvents();

  ProgBarStep("", 10, false);
  ProgBarStep("", 60, false);
  ASSERT_FALSE(form->updatesEnabled()) << "the second step came within the interval";
  EXPECT_EQ(form->ProgressBar1->value(), 70);

  // No step follows: the loop alone paints what the last step set.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->updatesEnabled() && painted.last == 70; }, 10000));
  ProgBarClose();
}

}  // namespace
