// Hints show as soon as the mouse rests on a control, without the platform's wake-up delay.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QToolTip>

#include "common/UserInput.h"
#include "platform/HintPause.h"

namespace {

TEST(HintPause, HintShowsWhenTheMouseComesToRest) {
  nk::ShowHintsAtOnce();
  const QStyle* style = QApplication::style();
  nk::ShowHintsAtOnce();  // a second start-up (a library loaded later) changes nothing
  EXPECT_EQ(QApplication::style(), style);

  QLabel label(QString::fromUtf8("現金"));
  label.setToolTip(QString::fromUtf8("前月末残高 12,345"));
  label.resize(120, 24);
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label, nktest::kWindowWaitMs));
  QToolTip::hideText();
  nktest::UserMove(&label, QPoint(20, 10));
  nktest::UserMove(&label, QPoint(21, 10));
  // Well below the platform's wake-up delay (700 ms by default).
  QElapsedTimer waited;
  waited.start();
  while (!QToolTip::isVisible() && waited.elapsed() < 150) QTest::qWait(10);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(), QString::fromUtf8("前月末残高 12,345"));
  QToolTip::hideText();
}

}  // namespace
