#include "platform/MessageDlg.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "platform/ProgramLibrary.h"
#include "tests/common/Pixels.h"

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

// A line too wide for the box is broken between phrases: after a comma, a closing bracket or a
// folder separator, or before an opening bracket; a line that fits is never broken.
TEST(MessageDlg, LongLinesBreakBetweenPhrases) {
  QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const QString path = QStringLiteral("/home/yamada/.local/share/Nokaru6/Program/NKHttp.so");
  struct Case {
    QString text;
    int width;      // the text column's width, in characters of the text
    QString lines;  // the lines the box shows, "|" between them
  } cases[] = {
      {QStringLiteral("データは保存できませんでした。"), 30, QStringLiteral("データは保存できませんでした。")},
      {QStringLiteral("このファイルがないため、この機能は利用できません。"), 16,
       QStringLiteral("このファイルがないため、|この機能は利用できません。")},
      {QStringLiteral("ライブラリ「") + path + QStringLiteral("」が見つかりません。"), 40,
       QStringLiteral("ライブラリ「") + path + QStringLiteral("」|が見つかりません。")},
      {QStringLiteral("ライブラリ「") + path + QStringLiteral("」が見つかりません。"), 20,
       QStringLiteral("ライブラリ「/home/yamada/.local/|share/Nokaru6/Program/NKHttp.so」|が見つかりません。")},
      {QStringLiteral("あいうえおかきくけこさしすせそたちつてと"), 10,
       QStringLiteral("あいうえおかきくけこ|さしすせそたちつてと")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const int width = metrics.horizontalAdvance(QStringLiteral("あ")) * c.width;
    const QString lines = nk::MessageBoxLines(c.text, metrics, width);
    EXPECT_EQ(QString(lines).replace(u'\n', u'|'), c.lines) << lines.toStdString();
    for (const QString& line : lines.split(u'\n')) EXPECT_LE(metrics.horizontalAdvance(line), width);
  }
}

// The box on the screen draws each line of a message as one line, also one longer than Qt's own
// message boxes hold (the Edy reader's missing library, named with its path): no word is broken.
TEST(MessageDlg, TheShownBoxKeepsEachLineWhole) {
  const QByteArray modal = qgetenv("NK_NO_MODAL");
  qunsetenv("NK_NO_MODAL");
  QString error;
  EXPECT_EQ(nk::ProgramLibraryFunction(QStringLiteral("/home/yamada/.local/share/Nokaru6/NKHttp.so"), "EdyReadExec",
                                       QStringLiteral("Edy読み取り"), error),
            nullptr);
  ASSERT_TRUE(error.contains(QStringLiteral("見つかりません。")));
  QString shown;
  size_t drawnLines = 0;
  const bool ran = nktest::RunOnModal([&] { ShowMessage(error); },
                                      {[&](QWidget* w) {
                                        auto* box = qobject_cast<QMessageBox*>(w);
                                        ASSERT_NE(box, nullptr);
                                        shown = box->text();
                                        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                                        ASSERT_NE(label, nullptr);
                                        const QImage image = label->grab().toImage();
                                        drawnLines = nktest::InkBands(image, image.rect()).size();
                                        box->grab().save(QStringLiteral("/tmp/nk_message_long_line.png"));
                                        nktest::UserClick(box->buttons().first());
                                      }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(shown, nk::MessageLines(error));
  EXPECT_EQ(drawnLines, static_cast<size_t>(shown.count(u'\n') + 1)) << shown.toStdString();
  qputenv("NK_NO_MODAL", modal);
}

}  // namespace
