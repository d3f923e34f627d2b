#include "platform/MessageDlg.h"

#include <gtest/gtest.h>

#include "common/TestSupport.h"

namespace {

TEST(MessageDlg, ResponderAnswersAndRecordsEveryBox) {
  nktest::ScopedMessageResponder responder([](const nk::MessageRecord& r) {
    return r.buttons & mbNo ? mrNo : mrOk;
  });
  EXPECT_EQ(MessageDlg("保存しますか？", mtConfirmation, mbYesNoCancel), mrNo);
  ShowMessage("done");
  ASSERT_EQ(responder.Shown().size(), 2u);
  EXPECT_EQ(responder.Shown()[0].type, mtConfirmation);
  EXPECT_EQ(responder.Shown()[0].defaultButton, mbYes);
  EXPECT_EQ(responder.Texts().last(), QStringLiteral("done"));
}

TEST(MessageDlg, WithoutResponderTestsGetTheDefaultButton) {
  nk::ClearShownMessages();
  EXPECT_EQ(MessageDlgDef("x", mtWarning, mbYesNo, mbNo), mrNo);
  EXPECT_EQ(MessageDlg("y", mtError, mbOKCancel), mrOk);
  EXPECT_EQ(nk::ShownMessages().size(), 2u);
}

}  // namespace
