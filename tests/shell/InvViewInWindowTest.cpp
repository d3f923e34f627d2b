// The investment analysis in the main window: opened from the View menu for the first time, it is
// laid out at once (its list fills the frame, its buttons stand at the right), not only after the
// window is resized.
#include <gtest/gtest.h>

#include <QTest>

#include "controls/CompoEsControls.h"
#include "invest/InvView.h"
#include "viewers/BaseView.h"
#include "tests/shell/ViewsFixture.h"

namespace nktest {
namespace {

class InvViewInWindow : public ViewsTest {};

TEST_F(InvViewInWindow, LaidOutTheFirstTimeItIsShown) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  auto* inv = qobject_cast<TInvViewFrame*>(form->InvViewFrame);
  ASSERT_NE(inv, nullptr);
  Enter(kInv);
  ASSERT_TRUE(InView(kInv));
  QTest::qWait(20);
  EXPECT_TRUE(inv->isVisible());
  EXPECT_EQ(inv->size(), form->FramePanel->size());
  EXPECT_GT(inv->InvestGrid->height(), inv->height() / 2);
  EXPECT_GT(inv->InvestPanel->width(), 360);
  EXPECT_GT(inv->CloseBtn->x(), inv->width() / 2);
  EXPECT_GE(inv->InvestGrid->RowCount(), 2);  // the stock's row under the title
  if (qEnvironmentVariableIsSet("NK_SHOT_DIR"))
    form->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/invest_first_show.png"));

  // Closed and opened again, still laid out.
  Leave();
  ASSERT_TRUE(InView(kBase));
  Enter(kInv);
  EXPECT_GT(inv->InvestGrid->height(), inv->height() / 2);
}

TEST_F(InvViewInWindow, CloseGivesTheKeysToTheViewersGrid) {
  OpenTwoAccountDataSet();
  ScopedMessageResponder answers(mrOk);
  auto* inv = qobject_cast<TInvViewFrame*>(form->InvViewFrame);
  ASSERT_NE(inv, nullptr);
  Enter(kInv);
  ASSERT_TRUE(InView(kInv));
  QTest::qWait(20);
  UserClick(inv->CloseBtn);
  QTest::qWait(20);
  ASSERT_TRUE(InView(kBase));
  // No cell is selected: the account grid, the viewer's active side, takes the keys.
  EXPECT_EQ(form->focusWidget(), form->BaseView->AccGrid);
}

}  // namespace
}  // namespace nktest
