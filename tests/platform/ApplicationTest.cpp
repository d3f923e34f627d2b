// The program's event dispatch: an exception raised inside a handler, delivered the way the
// window system delivers input while a dialog runs its modal loop, is shown as an error box and
// the dialog goes on taking input.
#include "platform/Application.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <stdexcept>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "platform/ErrorText.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"

namespace {

TEST(ApplicationDispatch, AnErrorInAHandlerIsShownAndTheProgramGoesOn) {
  ASSERT_NE(dynamic_cast<nk::TApplication*>(QCoreApplication::instance()), nullptr);
  QDialog dialog;
  dialog.resize(300, 100);
  auto* own = new QPushButton(QStringLiteral("own"), &dialog);
  auto* timed = new QPushButton(QStringLiteral("timed"), &dialog);
  auto* foreign = new QPushButton(QStringLiteral("foreign"), &dialog);
  auto* ok = new QPushButton(QStringLiteral("ok"), &dialog);
  own->setGeometry(0, 0, 70, 30);
  timed->setGeometry(75, 0, 70, 30);
  foreign->setGeometry(150, 0, 70, 30);
  ok->setGeometry(225, 0, 70, 30);
  QObject::connect(own, &QPushButton::clicked, [] { throw EInOutError(QStringLiteral("ファイルに書き込めませんでした。"), 28); });
  QObject::connect(timed, &QPushButton::clicked, &dialog, [&dialog] {
    QTimer::singleShot(0, &dialog, [] { throw std::runtime_error("timer handler failed"); });
  });
  QObject::connect(foreign, &QPushButton::clicked, [] { throw 42; });
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  nktest::ScopedMessageResponder answers(mrOk);
  const int result = nktest::RunModal(&dialog, {
      [&] { nktest::UserClick(own); },
      [&] { nktest::UserClick(timed); },
      [&] { nktest::UserClick(foreign); },
      [&] { nktest::UserClick(ok); },
  });
  EXPECT_EQ(result, QDialog::Accepted) << "the dialog still took the last click";
  EXPECT_EQ(nk::TakeDispatchErrors(), 3);
  ASSERT_EQ(answers.Shown().size(), 3u);
  // An internal English text comes under the program's own sentence, never alone.
  EXPECT_EQ(answers.Texts(), QStringList({QStringLiteral("ファイルに書き込めませんでした。"),
                                         QStringLiteral("処理中にエラーが発生しました。\r\r（timer handler failed）"),
                                         QStringLiteral("処理中にエラーが発生しました。")}));
  for (const nk::MessageRecord& box : answers.Shown()) EXPECT_EQ(box.type, mtError);
}

// What a box says of an error: the program's own sentence as it stands, an internal text (a
// table's, a file's, a library's words) under a sentence of the program's own, in brackets.
TEST(ErrorBoxText, InternalWordsComeUnderAnOwnSentence) {
  const struct {
    std::function<void()> raise;
    const char* lead;
    const char* shown;
  } cases[] = {
      {[] { throw EInOutError(QStringLiteral("Actual.BTF: table full"), EFBIG); }, "",
       "処理中にエラーが発生しました。\r（ディスクがいっぱいの可能性があります）\r\r（Actual.BTF: table full）"},
      {[] { throw Exception(QStringLiteral("Budget Index File Structure Error")); }, "",
       "処理中にエラーが発生しました。\r\r（Budget Index File Structure Error）"},
      {[] { throw Exception(QStringLiteral("Cannot open file \"/home/山田/家計.txt\". Permission denied")); }, "",
       "処理中にエラーが発生しました。\r\r（Cannot open file \"/home/山田/家計.txt\". Permission denied）"},
      {[] { throw std::runtime_error("bad_alloc"); }, "データを読み込めませんでした。",
       "データを読み込めませんでした。\r\r（bad_alloc）"},
      {[] { throw Exception(QStringLiteral("日記を保存できませんでした。")); }, "", "日記を保存できませんでした。"},
      {[] { throw EInOutError(QStringLiteral("作業用のファイルに書き込めませんでした。"), ENOSPC); }, "データを読み込めませんでした。",
       "データを読み込めませんでした。\r\r作業用のファイルに書き込めませんでした。"},
  };
  for (const auto& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << "nothing raised";
    } catch (const std::exception& e) {
      EXPECT_EQ(nk::ErrorBoxText(e, QString::fromUtf8(c.lead)), QString::fromUtf8(c.shown));
    }
  }
}

}  // namespace
