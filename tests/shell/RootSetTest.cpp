// The system-folder dialog: the folder typed or browsed, the cases that end with 2 or stay in the
// dialog, the lock while the data set has unsaved changes, and the File menu's command that
// opens the data set again under the new folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "platform/Color.h"
#include "platform/FolderDialog.h"
#include "platform/Registry.h"
#include "shell/RootSet.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "tests/common/Pixels.h"
#include "tests/common/TextFit.h"
#include "tests/shell/FileMenuFixture.h"

namespace {

TRootSetForm* Dialog() { return qobject_cast<TRootSetForm*>(QApplication::activeModalWidget()); }

// Runs ExecuteRootSet with act delivered once its loop runs; a dialog left open is cancelled.
int RunRootSet(const std::function<void(TRootSetForm*)>& act) {
  QTimer::singleShot(0, [act] {
    TRootSetForm* form = Dialog();
    ASSERT_NE(form, nullptr);
    act(form);
    if (Dialog() == form) QTest::mouseClick(form->CancelBtn, Qt::LeftButton);
  });
  return ExecuteRootSet();
}

// Replaces the edit's text as the user does: select all, type.
void Type(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

using nktest::FileMenuTest;
using RootSetTest = nktest::ShellDataSetTest;

TEST(RootPathEditText, TrimsBlanksAndEndsWithASlash) {
  EXPECT_EQ(nk::RootPathEditText(QStringLiteral("  /data/nk\u3000")), QStringLiteral("/data/nk/"));
  EXPECT_EQ(nk::RootPathEditText(QStringLiteral("/data/nk/")), QStringLiteral("/data/nk/"));
  EXPECT_EQ(nk::RootPathEditText(QStringLiteral("   ")), QStringLiteral("/"));
  EXPECT_EQ(nk::RootPathEditText(QString()), QStringLiteral("/"));
}

// Leaving an emptied field gives it its separator; OK refuses that bare "/" as no folder.
TEST_F(RootSetTest, AnEmptiedFieldGetsItsSeparatorAndIsRefused) {
  // What the field shows when the message comes: the click on OK has left the field first.
  QString shown;
  QStringList messages;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord& m) {
    if (TRootSetForm* f = Dialog()) shown = f->RootPathEdit->text();
    messages << m.text;
    return static_cast<int>(mrOk);
  });
  const QString before = RootPath;
  bool stayed = false;
  EXPECT_EQ(RunRootSet([&](TRootSetForm* f) {
              QApplication::setActiveWindow(f);  // the dialog in front, as the user has it
              Type(f->RootPathEdit, QStringLiteral("   "));
              QTest::mouseClick(f->OkBtn, Qt::LeftButton);
              stayed = Dialog() == f;
            }),
            2);
  EXPECT_EQ(shown, QStringLiteral("/"));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(messages, QStringList{QStringLiteral("指定の保存先のドライブは存在しません。変更してください。")});
  EXPECT_EQ(RootPath, before);
}

TEST_F(RootSetTest, TheSameFolderOrCancelEndsWithTwoAndChangesNothing) {
  nktest::ScopedMessageResponder answers;
  const QString before = RootPath;
  EXPECT_EQ(RunRootSet([](TRootSetForm* f) {
              EXPECT_EQ(f->RootPathEdit->text(), RootPath);
              EXPECT_TRUE(f->OkBtn->isEnabled());
              Type(f->RootPathEdit, QStringLiteral("  ") + RootPath + QStringLiteral(" "));
              QTest::mouseClick(f->OkBtn, Qt::LeftButton);
            }),
            2);
  EXPECT_EQ(RootPath, before);
  EXPECT_EQ(RunRootSet([](TRootSetForm*) {}), 2);
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(RootSetTest, UnsavedChangesLockTheDialog) {
  DataChanged = true;
  EXPECT_EQ(RunRootSet([](TRootSetForm* f) {
              EXPECT_EQ(f->RootPathEdit->text(), RootPath);
              EXPECT_FALSE(f->RootPathPanel->isEnabled());
              EXPECT_FALSE(f->OkBtn->isEnabled());
              EXPECT_EQ(f->focusWidget(), f->CancelBtn);
              // The locked path still reads: dark text on silver.
              const QImage field = f->RootPathEdit->grab().toImage();
              const QRect inside = field.rect().adjusted(3, 3, -3, -3);
              EXPECT_GT(nktest::InkCount(field, inside, [](QRgb p) { return qGray(p) < 64; }), 20);
              EXPECT_EQ(QColor(field.pixel(inside.center().x(), inside.top())), nk::ToQColor(clSilver));
            }),
            2);
}

TEST_F(RootSetTest, BadFoldersAreRefusedAndTheDialogStays) {
  const QString file = UserPath + QStringLiteral("plain-file");
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  struct Case {
    QString typed;
    QString message;
  };
  const Case cases[] = {
      {QStringLiteral("relative/folder"), QStringLiteral("指定の保存先のドライブは存在しません。変更してください。")},
      {QStringLiteral("C:\\Nokaru\\"), QStringLiteral("指定の保存先のドライブは存在しません。変更してください。")},
      {file + QStringLiteral("/sub/"), QStringLiteral("指定の保存先フォルダは作成できません。変更してください。")},
  };
  const QString before = RootPath;
  for (const Case& c : cases) {
    nktest::ScopedMessageResponder answers;
    bool stayed = false;
    EXPECT_EQ(RunRootSet([&](TRootSetForm* form) {
                Type(form->RootPathEdit, c.typed);
                QTest::mouseClick(form->OkBtn, Qt::LeftButton);
                stayed = Dialog() == form;
              }),
              2);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(answers.Texts(), QStringList{c.message});
    EXPECT_EQ(RootPath, before);
  }
}

TEST_F(RootSetTest, ABrowsedFolderIsStoredForThisUser) {
  nktest::ScopedMessageResponder answers;
  const QString chosen = UserPath + QStringLiteral("NewRoot");
  QString title;
  nk::SetFolderDialogResponder([&](const QString& t, const QString&) { return title = t, chosen; });
  EXPECT_EQ(RunRootSet([](TRootSetForm* f) {
              QTest::mouseClick(f->RootPathBtn, Qt::LeftButton);
              QTest::mouseClick(f->OkBtn, Qt::LeftButton);
            }),
            1);
  nk::SetFolderDialogResponder({});
  EXPECT_EQ(title, QStringLiteral("システムファイルの保存先を選んでください"));
  EXPECT_EQ(RootPath, chosen + QStringLiteral("/"));
  EXPECT_TRUE(QDir(chosen).exists());
  EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, nk::ProgramRegistryKey() + QStringLiteral("\\RootPath")), RootPath);
  EXPECT_EQ(answers.Texts(), QStringList{QStringLiteral("システムファイルの保存先を変更しました。")});
}

TEST_F(FileMenuTest, AfterANewSystemFolderTheDataSetOpensAgainUnderIt) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  // The per-user folder follows the system folder only when the environment does not fix it.
  const QByteArray fixed = qgetenv("NK_USER_PATH");
  qunsetenv("NK_USER_PATH");
  nktest::ScopedMessageResponder answers;
  const QString root = UserPath + QStringLiteral("Root2/");
  DataChanged = false;
  WhenShown<TRootSetForm>([root](TRootSetForm* f) {
    Type(f->RootPathEdit, root);
    QTest::mouseClick(f->OkBtn, Qt::LeftButton);
  });
  ClickFileItem("RootSetMenu");
  qputenv("NK_USER_PATH", fixed);
  EXPECT_EQ(RootPath, root);
  EXPECT_TRUE(UserPath.startsWith(root)) << UserPath.toStdString();
  EXPECT_TRUE(TempDBPath.startsWith(root));
  EXPECT_EQ(DataFileName, a);
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_TRUE(QFileInfo(TempDBPath + QStringLiteral("Nokaru.BTF")).isFile());
  EXPECT_TRUE(answers.Texts().contains(QStringLiteral("システムファイルの保存先を変更しました。\r\rデータを再読み込みします。")))
      << answers.Texts().join(" | ").toStdString();
}

// A path longer than the field shows its start, as the dialog opens and after a browse, while
// the focus is on a button.
TEST_F(RootSetTest, ALongPathShowsItsStart) {
  const QString before = RootPath;
  const QString deep = UserPath + QStringLiteral("家計簿のデータ/二〇二六年/共有フォルダー/ノカルのシステムファイル/保存先/");
  const QString browsed = UserPath + QStringLiteral("新しい保存先/家族みんなの家計簿/ノカルのシステムファイル/二〇二七年から");
  nk::SetFolderDialogResponder([&](const QString&, const QString&) { return browsed; });
  RootPath = deep;
  QStringList opened, afterBrowse;
  EXPECT_EQ(RunRootSet([&](TRootSetForm* f) {
              opened = nktest::TextFitFaults(f);
              QTest::mouseClick(f->RootPathBtn, Qt::LeftButton);
              EXPECT_EQ(f->RootPathEdit->text(), browsed + u'/');
              afterBrowse = nktest::TextFitFaults(f);
            }),
            2);
  nk::SetFolderDialogResponder({});
  RootPath = before;
  EXPECT_EQ(opened, QStringList());
  EXPECT_EQ(afterBrowse, QStringList());
}

}  // namespace
