// A text-import file that is there but cannot be read (every read of it fails): the window says
// it could not read the file, in an error box, and keeps nothing of it, instead of saying the
// file holds no data.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>

#include "exchange/ActImport.h"
#include "tests/common/UserInput.h"
#include "tests/exchange/ImportRegisterFixture.h"

namespace {

using UnreadableFileTest = nktest::ImportRegisterTest;

TEST_F(UnreadableFileTest, TheTextImportSaysItCouldNotReadTheFile) {
  chosen_ = nktest::MakeScratchSubdir(QStringLiteral("unreadable")) + "/lines.txt";
  ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), chosen_));
  QStringList told;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    told << m.text;
    return mrOk;
  });
  TActImportForm form(nullptr, amActual);
  bool next = true;
  nktest::RunModal(&form, {[&] { nktest::UserClick(form.OpenBtn); }, [&] { next = form.NextBtn->isEnabled(); }});
  ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
  EXPECT_TRUE(told[0].startsWith(QStringLiteral("ファイルを読み込めませんでした。"))) << told[0].toStdString();
  EXPECT_FALSE(next);
}

}  // namespace
