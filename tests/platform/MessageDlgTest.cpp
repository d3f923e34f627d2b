#include "platform/MessageDlg.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include "common/TestSupport.h"
#include "common/UserInput.h"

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

// The box on the screen keeps a message's blank line ("\r\r"); a CR LF pair is one break.
TEST(MessageDlg, TheShownBoxKeepsABlankLineAndTakesCrLfAsOneBreak) {
  const QByteArray modal = qgetenv("NK_NO_MODAL");
  qunsetenv("NK_NO_MODAL");
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"データの形式を変更しました。\r\rデータを再読み込みします。", "データの形式を変更しました。\n\nデータを再読み込みします。"},
      {"一行目\r\n二行目\r三行目", "一行目\n二行目\n三行目"},
      {"一行目\r\n\r\n三行目\n\n四行目", "一行目\n\n三行目\n\n四行目"},
  };
  for (const Case& c : cases) {
    QString shown;
    const bool ran = nktest::RunOnModal([&] { MessageDlg(QString::fromUtf8(c.text), mtInformation, mbOK); },
                                        {[&](QWidget* w) {
                                          auto* box = qobject_cast<QMessageBox*>(w);
                                          ASSERT_NE(box, nullptr);
                                          shown = box->text();
                                          if (QString::fromUtf8(c.text).contains(u'\r') && !QString::fromUtf8(c.text).contains(u'\n'))
                                            box->grab().save(QStringLiteral("/tmp/nk_message_blank_line.png"));
                                          nktest::UserClick(box->buttons().first());
                                        }});
    EXPECT_TRUE(ran);
    EXPECT_EQ(shown, QString::fromUtf8(c.shown)) << c.text;
  }
  qputenv("NK_NO_MODAL", modal);
}

}  // namespace
