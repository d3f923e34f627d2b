// A burst of steps paints the progress window only now and then; the texts and the bar still
// follow every step, and whatever was held back is painted by the next step after the interval,
// by showing the window again and by the close.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>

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

}  // namespace
