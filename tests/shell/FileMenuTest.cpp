// The File menu: which items a state enables, and its data-set commands clicked in the real menu
// on small data sets made through the new-data guide: open, reopen, save as, close, a failed
// open, the user backup and its folder, the password.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormFileMenu.h"
#include "shell/StartForm.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/PassWordForm.h"
#include "store/TypeDef.h"
#include "tests/shell/FileMenuFixture.h"

namespace {

// --- Enabling rules --------------------------------------------------------------------------

nk::FrameState MenuState(TFrameType frame, TViewType view, TActualMode mode = amActual, int listType = 0, bool importReady = false) {
  nk::FrameState s;
  s.frame = frame;
  s.view = view;
  s.budgetMode = mode;
  s.actualListType = listType;
  s.importBtnReady = importReady;
  return s;
}

TEST(FileMenuRules, ItemsFollowTheFrameState) {
  struct Case {
    const char* name;
    nk::FrameState state;
    bool save, moneyViewerOnly, rootSetAndBackupOpen, import, exportItem;
  };
  const Case cases[] = {
      {"no data set", MenuState(ftNone, vtBase), false, false, true, false, false},
      {"money viewer", MenuState(ftViewer, vtBase), true, true, true, true, true},
      {"budget viewer", MenuState(ftViewer, vtBud), true, false, false, false, false},
      {"today's status", MenuState(ftViewer, vtInfo), true, false, false, false, false},
      {"actual register", MenuState(ftActual, vtBase, amActual, 0), true, false, false, false, true},
      {"import register, button ready", MenuState(ftActual, vtBase, amActual, 7, true), true, false, false, true, true},
      {"import register, button hidden", MenuState(ftActual, vtBase, amActual, 7, false), true, false, false, false, true},
      {"budget register", MenuState(ftActual, vtBud, amBudget, 7, true), true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const nk::FileMenuEnabling e = nk::FileMenuEnabledFor(c.state, true, true);
    EXPECT_EQ(e.restore, c.save);
    EXPECT_EQ(e.store, c.save);
    for (bool item : {e.passWord, e.init, e.mente, e.userBackupSave, e.skeleton, e.dbClose}) EXPECT_EQ(item, c.moneyViewerOnly);
    for (bool item : {e.rootSet, e.userBackupOpen, e.systemBackupOpen}) EXPECT_EQ(item, c.rootSetAndBackupOpen);
    EXPECT_EQ(e.backup, c.moneyViewerOnly || c.rootSetAndBackupOpen);
    EXPECT_EQ(e.actImport, c.import);
    EXPECT_EQ(e.actExport, c.exportItem);
    // Until the import and export windows are part of the program, their items stay disabled.
    const nk::FileMenuEnabling unwired = nk::FileMenuEnabledFor(c.state, false, false);
    EXPECT_FALSE(unwired.actImport);
    EXPECT_FALSE(unwired.actExport);
  }
}

// --- The menu in the main window --------------------------------------------------------------

using nktest::FileMenuTest;

TEST_F(FileMenuTest, WithoutDataSetTheMenuOffersOnlyWhatNeedsNone) {
  MakeWindow();
  const QStringList enabled = EnabledFileItems();
  // No recent data set yet: the reopen item hides.
  EXPECT_EQ(enabled, QStringList({"CreateMenu", "OpenMenu", "RootSetMenu", "BackupMenu", "UserBackupOpenMenu",
                                  "SystemBackupOpenMenu", "CloseMenu"}));
  const QString b = DataSet("b.bts");
  const QString a = DataSet("a.bts");
  OpenInWindow(a);
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_TRUE(EnabledFileItems().contains("SkeletonMenu"));
  // The import and export windows are part of the program: the money viewer offers both.
  EXPECT_TRUE(EnabledFileItems().contains("ActImportMenu"));
  EXPECT_TRUE(EnabledFileItems().contains("ActExportMenu"));
  (void)b;
}

TEST_F(FileMenuTest, OpenCancelledKeepsTheDataSetAndReopenSkipsTheOpenOne) {
  const QString b = DataSet("b.bts");
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;

  // The open dialog cancelled: the data set stays open.
  dialogAnswer.clear();
  ClickFileItem("OpenMenu");
  EXPECT_EQ(DataFileName, a);
  EXPECT_EQ(FrameType, ftViewer);

  // The recent list: the open one first, then b; item 1 is b.
  RecentDataFiles.fill(QString());
  RecentDataFiles[0] = "<2026/01/02>" + a;
  RecentDataFiles[1] = "<2026/01/01>" + b;
  ClickReopenItem(1);
  EXPECT_EQ(DataFileName, b);
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_TRUE(form->windowTitle().endsWith(b)) << form->windowTitle().toStdString();
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();
}

TEST_F(FileMenuTest, ReopenRefusesMissingAndForeignFilesAndKeepsTheOpenOne) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  const QString text = UserPath + "Data/note.txt";
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  struct Case {
    QString entry;
    QString message;
  };
  const Case cases[] = {
      {UserPath + "Data/gone.bts", "指定のデータは存在しません。"},
      {text, "データは拡張子が bts のファイルです。"},
  };
  for (const Case& c : cases) {
    nktest::ScopedMessageResponder answers;
    RecentDataFiles.fill(QString());
    RecentDataFiles[0] = "<2026/01/02>" + a;
    RecentDataFiles[1] = "<2026/01/01>" + c.entry;
    ClickReopenItem(1);
    EXPECT_EQ(answers.Texts(), QStringList{c.message});
    EXPECT_EQ(DataFileName, a);
    EXPECT_EQ(FrameType, ftViewer);
  }
}

TEST_F(FileMenuTest, ReopeningTheOpenFileAsksToSaveAndChangesNothing) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  DataChanged = true;
  int asked = 0;
  nk::MainFormServices().DBConfirmSave = [&](QString&) { return ++asked, 7; };
  RecentDataFiles.fill(QString());
  RecentDataFiles[0] = "<2026/01/02>" + UserPath + "Data/other.bts";
  RecentDataFiles[1] = "<2026/01/01>" + a;  // not the first entry: item 2 shows it
  ClickReopenItem(2);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(DataFileName, a);
  EXPECT_TRUE(DataChanged);
}

TEST_F(FileMenuTest, AFailedOpenLeavesNoDataSet) {
  const QString a = DataSet("a.bts");
  const QString broken = UserPath + "Data/broken.bts";
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a data set");
  f.close();
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  dialogAnswer = broken;
  ClickFileItem("OpenMenu");
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_EQ(FrameType, ftNone);
  EXPECT_EQ(form->windowTitle(), ProgramTitle);
  EXPECT_FALSE(answers.Texts().isEmpty());
}

TEST_F(FileMenuTest, AWindowThatOpensWithTheDataSetHasNoWaitBoxOverItAndTakesClicks) {
  const QString a = DataSet("a.bts");
  const QString b = DataSet("b.bts");
  MakeWindow();
  OpenInWindow(a);
  // The coming payments open as the data set is shown; here a window of the same kind, owned by
  // the main window, answered by a click on its button.
  bool boxOverIt = true;
  int answer = -1;
  nk::MainFormServices().ExecuteSchedule = [&] {
    QDialog dialog(form.get());
    dialog.setWindowTitle(QStringLiteral("入出金予定"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(20, 20, 80, 26);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    dialog.resize(240, 80);
    answer = nktest::RunModal(&dialog, {[&] {
                        QWidget* box = nk::WaitBoxWidget();
                        boxOverIt = box != nullptr && box->isVisible();
                        nktest::UserClick(ok);
                      }});
  };
  nktest::ScopedMessageResponder answers;
  dialogAnswer = b;
  ClickFileItem("OpenMenu");
  EXPECT_EQ(DataFileName, b);
  EXPECT_FALSE(boxOverIt);
  EXPECT_EQ(answer, QDialog::Accepted);  // the window took the click: it was not disabled
  EXPECT_EQ(nk::WaitLevel(), 0);
  EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
  EXPECT_TRUE(form->isEnabled());
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" | ").toStdString();
}

TEST_F(FileMenuTest, SaveAsWritesTheNewFileAndCloseLeavesNoDataSet) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  const QString copy = UserPath + "Data/copy.bts";
  dialogAnswer = copy;
  ClickFileItem("StoreMenu");
  EXPECT_EQ(DataFileName, copy);
  EXPECT_TRUE(QFileInfo(copy).isFile());
  EXPECT_TRUE(QFileInfo(a).isFile());

  DataChanged = true;
  int asked = 0;
  nk::MainFormServices().DBConfirmSave = [&](QString&) { return ++asked, 2; };
  ClickFileItem("DBCloseMenu");  // the save question cancelled: nothing changes
  EXPECT_EQ(DataFileName, copy);
  nk::MainFormServices().DBConfirmSave = [&](QString&) { return ++asked, 7; };
  ClickFileItem("DBCloseMenu");
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_EQ(FrameType, ftNone);
  EXPECT_EQ(form->windowTitle(), ProgramTitle);
}

// The body of the main window takes the scheme's grey as its speed bar does, both while no data
// set is open (the scheme set at start-up) and once the open one is closed from the menu.
TEST_F(FileMenuTest, BodyWithoutADataSetIsTheSchemeGrey) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  const auto body = [this] {
    QApplication::processEvents();
    const QImage shot = form->grab().toImage();
    return QColor(shot.pixel(form->FramePanel->mapTo(form.get(), form->FramePanel->rect().center())));
  };
  SetColorScheme(1, 0);  // as the start-up does before any data set opens
  EXPECT_EQ(body(), nk::ToQColor(nk::kSchemeWindowColor));
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  ClickFileItem("DBCloseMenu");
  ASSERT_EQ(FrameType, ftNone);
  EXPECT_EQ(body(), nk::ToQColor(nk::kSchemeWindowColor));
}

TEST_F(FileMenuTest, UserBackupKeepsDataChangedUnlessItsFolderIsRemembered) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  const QString settings = TempDBPath + "Nokaru.BTF";
  struct Case {
    const char* name;
    QString target;
    bool changedBefore;
    bool changedAfter;
    QString remembered;  // [SYSTEM] UserBkPath afterwards ("-" = no key)
  };
  QDir().mkpath(UserPath + "Data/Backup");
  const QString other = UserPath + "Elsewhere/";
  QDir().mkpath(other);
  const Case cases[] = {
      {"default folder, unchanged", UserPath + "Data/Backup/a.btk", false, false, "-"},
      {"default folder, changed", UserPath + "Data/Backup/a2.btk", true, true, "-"},
      {"another folder", other + "a.btk", false, true, other},
      {"the remembered folder again", other + "a3.btk", false, false, other},
      {"back to the default", UserPath + "Data/Backup/a4.btk", false, true, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogAnswer = c.target;
    DataChanged = c.changedBefore;
    ClickBackupItem("UserBackupSaveMenu");
    EXPECT_TRUE(QFileInfo(c.target).isFile()) << answers.Texts().join(" | ").toStdString();
    EXPECT_EQ(DataChanged, c.changedAfter);
    EXPECT_EQ(IniReadString(settings, "SYSTEM", "UserBkPath", "-"), c.remembered);
  }
}

// With no data set open, opening a user backup proposes the folder the work copy's settings
// remember: the work copy stays when the set is closed.
TEST_F(FileMenuTest, UserBackupOpenWithNoDataSetProposesTheRememberedFolder) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers(mrNo);
  const QString other = UserPath + "Elsewhere/";
  QDir().mkpath(other);
  dialogAnswer = other + "a.btk";
  ClickBackupItem("UserBackupSaveMenu");
  ASSERT_TRUE(QFileInfo(other + "a.btk").isFile()) << answers.Texts().join(" | ").toStdString();
  ClickFileItem("DBCloseMenu");
  ASSERT_TRUE(DataFileName.isEmpty()) << answers.Texts().join(" | ").toStdString();
  ASSERT_EQ(FrameType, ftNone);
  QString proposed;
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    proposed = r.startFolder;
    return QString();
  };
  ClickBackupItem("UserBackupOpenMenu");
  AnswerDialogs();
  EXPECT_EQ(QDir::cleanPath(proposed), QDir::cleanPath(other));
}

// A user backup opened from the menu stays as it was: Ctrl+S says that the data is a backup and
// asks where to save, the backup's name proposed as a data set; the data set is then the file
// saved, and the backup is not written.
TEST_F(FileMenuTest, AnOpenedBackupStaysAsItWasAndItsFirstSaveAsksWhereToSave) {
  const QString a = DataSet("sato.bts");
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  QDir().mkpath(UserPath + "Data/bk");
  const QString backup = UserPath + "Data/bk/sato.btk";
  dialogAnswer = backup;
  ClickBackupItem("UserBackupSaveMenu");
  ASSERT_TRUE(QFileInfo(backup).isFile()) << answers.Texts().join(" | ").toStdString();
  DataChanged = false;
  ClickBackupItem("UserBackupOpenMenu");
  ASSERT_EQ(DataFileName, backup) << answers.Texts().join(" | ").toStdString();
  ASSERT_EQ(FrameType, ftViewer);
  EXPECT_TRUE(form->windowTitle().endsWith(backup)) << form->windowTitle().toStdString();
  const QByteArray before = nktest::ReadAllBytes(backup);

  const QString saved = UserPath + "Data/bk/sato.bts";
  nk::FileDialogRequest asked;
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    asked = r;
    return saved;
  };
  const qsizetype shown = answers.Texts().size();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  nktest::UserKey(form.get(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(answers.Texts().mid(shown), QStringList({QStringLiteral("現在処理中のデータはバックアップ用のデータです。")}));
  EXPECT_TRUE(asked.save);
  EXPECT_EQ(asked.fileName, "sato.bts");
  EXPECT_EQ(nktest::ReadAllBytes(backup), before);
  EXPECT_EQ(DataFileName, saved);
  EXPECT_TRUE(QFileInfo(saved).isFile());
  EXPECT_TRUE(form->windowTitle().endsWith(saved)) << form->windowTitle().toStdString();

  // The next save writes the data set it now is, without a question.
  const qsizetype after = answers.Texts().size();
  asked = {};
  nktest::UserKey(form.get(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(answers.Texts().size(), after) << answers.Texts().join(" | ").toStdString();
  EXPECT_FALSE(asked.save);
  EXPECT_EQ(nktest::ReadAllBytes(backup), before);
}

// Ctrl+S follows the data set shown, whatever the File menu showed when it was last opened: it
// saves a data set opened after the menu was seen with none, and does nothing once the data set
// it last offered to save is closed.
TEST_F(FileMenuTest, CtrlSSavesWhenADataSetIsShownWhateverTheMenuLastShowed) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  ASSERT_FALSE(EnabledFileItems().contains("RestoreMenu"));
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  DataChanged = true;
  nktest::UserKey(form.get(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_FALSE(DataChanged) << "saved";
  EXPECT_EQ(DataFileName, a);

  ASSERT_TRUE(EnabledFileItems().contains("RestoreMenu"));
  ClickFileItem("DBCloseMenu");
  ASSERT_TRUE(DataFileName.isEmpty()) << answers.Texts().join(" | ").toStdString();
  const qsizetype shown = answers.Texts().size();
  bool dialog = false;
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest&) {
    dialog = true;
    return QString();
  };
  nktest::UserKey(form.get(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  AnswerDialogs();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(answers.Texts().mid(shown), QStringList());
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_EQ(FrameType, ftNone);
}

TEST_F(FileMenuTest, ANewPasswordIsStoredAndMarksTheDataSetChanged) {
  const QString a = DataSet("a.bts");
  MakeWindow();
  OpenInWindow(a);
  nktest::ScopedMessageResponder answers;
  nk::SetPassWordFormResponder([](TPassWordForm& f) {
    f.PassWordEdit->setText("secret");
    return int(mrOk);
  });
  DataChanged = false;
  ClickFileItem("PassWordMenu");
  const QString stored = IniReadString(TempDBPath + "Nokaru.BTF", "SYSTEM", "PassWord", "");
  EXPECT_FALSE(stored.isEmpty());
  EXPECT_TRUE(DataChanged);
}

}  // namespace
