#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "platform/Exception.h"
#include "shell/DataToolCalls.h"
#include "shell/MainFormCalls.h"
#include "shell/Mente.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

// The dialog shown by ExecuteMente, while its loop runs.
TMenteForm* Dialog() { return qobject_cast<TMenteForm*>(QApplication::activeModalWidget()); }

// Runs ExecuteMente with `act` delivered once its modal loop runs; act must end the dialog or
// leave it for `after` (which may close it). A dialog left open is cancelled.
int RunMente(const std::function<void(TMenteForm*)>& act) {
  // The timer has to be queued before ExecuteMente, which does not return until the dialog ends;
  // it fires once the modal loop is turning.
  QTimer::singleShot(0, [act] {
    TMenteForm* form = Dialog();
    ASSERT_NE(form, nullptr);
    act(form);
    // Cancelling a dialog that act left open lets the loop end. A test that expects mrCancel and
    // saw the dialog still open thus got that result from this click, while mrOk means the dialog
    // closed by itself.
    if (Dialog() == form) QTest::mouseClick(form->CancelBtn, Qt::LeftButton);
  });
  return ExecuteMente();
}

// Opens the rebuild button's pop-up menu with the right button and clicks the item `action`.
void ClickPopupItem(TMenteForm* form, QAction* action) {
  // The right button's release, and the context-menu event the window system sends with it.
  const QPoint at = form->OkBtn->rect().center();
  QTest::mouseClick(form->OkBtn, Qt::RightButton, {}, at);
  QContextMenuEvent request(QContextMenuEvent::Mouse, at, form->OkBtn->mapToGlobal(at));
  QApplication::sendEvent(form->OkBtn, &request);
  // The pop-up has to be on screen before it can be looked up as the active one and its item
  // geometry used.
  QApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_EQ(menu, form->MentePopMenu) << "the right button opens the pop-up menu";
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
}

// The recorders capture this and write into calls, so TearDown resets the tables before the
// fixture goes away.
struct MenteTest : ::testing::Test {
  std::vector<std::string> calls;
  QWidget mainWindow;
  QString folder;
  QString standinLog;

  void SetUp() override {
    // A folder named after the test keeps its program copy, result file and argument log apart
    // from those of other tests.
    folder = nktest::MakeScratchSubdir(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    UserPath = folder + QStringLiteral("/user/");
    ProgramPath = folder + QStringLiteral("/program/");
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
    QDir().mkpath(ProgramPath);
    ProgramTitle = QStringLiteral("ノカル６");
    DataFileName = folder + QStringLiteral("/家計簿.bts");
    DataChanged = false;
    MaintenanceMode = 0;
    // Starting in the viewer makes a later change to ftNone visible, which the failed-open test
    // relies on.
    FrameType = ftViewer;
    standinLog = folder + QStringLiteral("/argv.txt");
    qputenv("MAINTENANCE_STANDIN_LOG", standinLog.toUtf8());
    qunsetenv("MAINTENANCE_STANDIN_RESULT");
    qunsetenv("MAINTENANCE_STANDIN_LINE");
    // The resets come before the recorders are installed, since a later reset would remove them
    // again.
    nk::ResetDataToolCalls();
    nk::ResetMainFormCalls();
    nk::LifecycleLinks().MainWindow = &mainWindow;
    mainWindow.show();

    nk::DataToolCalls& data = nk::DataToolServices();
    // The closure keeps only the pointer to the name, so callers pass string literals, which live
    // as long as the program.
    auto record = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    // The index becomes part of the entry, so a call with 0 is recorded as "NotesClear(0)" and a
    // wrong index fails the comparison.
    auto recordIndex = [this](const char* name) {
      return [this, name](int index) { calls.push_back(std::string(name) + "(" + std::to_string(index) + ")"); };
    };
    data.AccountWrite = record("AccountWrite");
    data.CategoryWrite = record("CategoryWrite");
    data.DBFormatCheck = record("DBFormatCheck");
    data.TradeRemake = record("TradeRemake");
    data.ActualRemake = record("ActualRemake");
    data.ActualReorder = record("ActualReorder");
    data.BudgetReorder = record("BudgetReorder");
    data.NotesClear = recordIndex("NotesClear");
    data.NotesReorder = recordIndex("NotesReorder");
    data.NotesRemake = recordIndex("NotesRemake");
    nk::MainFormServices().ViewerMake = record("ViewerMake");
    nk::MainFormServices().FrameReshow = record("FrameReshow");
    nk::MainFormServices().BaseViewDisp = record("BaseViewDisp");
    nk::MainFormServices().DBConfigClose = [this](const QString& file) {
      calls.push_back("DBConfigClose " + file.toStdString());
    };
    // The file name is passed by reference: leaving it untouched plays a successful open, and a
    // test plays a failed one by clearing it.
    data.DBLoad = [this](QString& file) { calls.push_back("DBLoad " + file.toStdString()); };
  }
  void TearDown() override {
    nk::ResetDataToolCalls();
    nk::ResetMainFormCalls();
    nk::ResetLifecycleLinks();
    qunsetenv("MAINTENANCE_STANDIN_LOG");
    qunsetenv("MAINTENANCE_STANDIN_RESULT");
    qunsetenv("MAINTENANCE_STANDIN_LINE");
  }

  // Puts the stand-in where the dialog looks for the maintenance program.
  void InstallStandIn() {
    // QFile::copy does not overwrite, so this is called once per test; ProgramPath must already
    // point to the test's folder.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NK_MAINTENANCE_STANDIN), nk::MaintenanceProgram()));
    // The owner's execute bit is added to the permissions the copy already has, so that the file
    // can be started.
    QFile::setPermissions(nk::MaintenanceProgram(), QFile::permissions(nk::MaintenanceProgram()) | QFile::ExeOwner);
  }
  // The stand-in writes `line` as the result file's first line.
  void StandInAnswers(const QString& line) {
    qputenv("MAINTENANCE_STANDIN_RESULT", nk::MaintenanceResultFile().toUtf8());
    qputenv("MAINTENANCE_STANDIN_LINE", line.toUtf8());
  }
  QStringList StandInArguments() const {
    QFile file(standinLog);
    if (!file.open(QIODevice::ReadOnly)) return {QStringLiteral("<not run>")};
    return QString::fromUtf8(file.readAll()).split(QChar(u'\n'), Qt::SkipEmptyParts);
  }
};

TEST_F(MenteTest, RebuildRunsTheStepsInOrderAndCloses) {
  nktest::ScopedMessageResponder answers(mrOk);
  EXPECT_EQ(RunMente([](TMenteForm* form) { QTest::mouseClick(form->OkBtn, Qt::LeftButton); }), mrOk);
  // Comparing the whole list catches a missing, repeated or swapped step, and the window refresh
  // has to come after all the data steps.
  const std::vector<std::string> expected = {"AccountWrite",  "CategoryWrite", "DBFormatCheck", "TradeRemake",
                                             "ActualRemake",  "ActualReorder", "BudgetReorder", "NotesClear(0)",
                                             "NotesReorder(0)", "ViewerMake",  "FrameReshow"};
  EXPECT_EQ(calls, expected);
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(MenteTest, AFailingStepLeavesTheRestUndoneAndBothWindowsEnabled) {
  nktest::ScopedMessageResponder answers(mrOk);
  bool dialogEnabled = false;
  bool stillOpen = false;
  // This replaces the recorder, so the failing step leaves no entry and the last one recorded is
  // the step before it, TradeRemake.
  nk::DataToolServices().ActualRemake = [] { throw Exception(QStringLiteral("ACTUAL.BTF に書き込めません")); };
  EXPECT_EQ(RunMente([&](TMenteForm* form) {
              QTest::mouseClick(form->OkBtn, Qt::LeftButton);
              // The state is read inside the callback, while the dialog still exists; RunMente
              // cancels it right afterwards.
              dialogEnabled = form->isEnabled();
              stillOpen = Dialog() == form;
            }),
            mrCancel);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(dialogEnabled);
  EXPECT_TRUE(mainWindow.isEnabled());
  EXPECT_EQ(calls.back(), "TradeRemake");
  EXPECT_EQ(answers.Texts(), QStringList{"ACTUAL.BTF に書き込めません"});
}

TEST_F(MenteTest, RepairIsRefusedWhileTheDataSetHasUnsavedChanges) {
  // With the program in place, "<not run>" can only come from the refusal and not from a missing
  // file.
  InstallStandIn();
  DataChanged = true;
  nktest::ScopedMessageResponder answers(mrOk);
  EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDMentePopMenu); }), mrCancel);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].contains(QStringLiteral("保存"))) << answers.Texts()[0].toStdString();
  EXPECT_EQ(StandInArguments(), QStringList{"<not run>"});
  EXPECT_TRUE(calls.empty());
}

TEST_F(MenteTest, AMissingProgramIsReportedAndNothingIsOpened) {
  nktest::ScopedMessageResponder answers(mrOk);
  EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDMentePopMenu); }), mrCancel);
  ASSERT_EQ(answers.Texts().size(), 2) << "the warning, then the missing program";
  EXPECT_TRUE(answers.Texts()[1].contains(nk::MaintenanceProgram()));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(mainWindow.isEnabled());

  // Clearing the messages starts the count again: the repair showed two, while the check has no
  // warning first and shows only the missing program.
  nk::ClearShownMessages();
  EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDCheckPopMenu); }), mrCancel);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].contains(nk::MaintenanceProgram()));
}

TEST_F(MenteTest, RepairAnsweredCancelRunsNothing) {
  InstallStandIn();
  nktest::ScopedMessageResponder answers(mrCancel);
  EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDMentePopMenu); }), mrCancel);
  EXPECT_EQ(StandInArguments(), QStringList{"<not run>"});
}

TEST_F(MenteTest, RepairOpensTheReturnedFile) {
  InstallStandIn();
  const QString repaired = folder + QStringLiteral("/修復済み 家計簿.bts");
  StandInAnswers(repaired);
  const QString before = DataFileName;
  // The same repair runs in two modes; with 9 the command line gains "/S" after the data file.
  for (int mode : {0, 9}) {
    calls.clear();
    // The previous pass left the repaired file's name here, so the starting name is put back
    // before the next run.
    DataFileName = before;
    MaintenanceMode = mode;
    nktest::ScopedMessageResponder answers(mrOk);
    EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDMentePopMenu); }), mrOk);
    QStringList expectedArgs{QStringLiteral("/DATAFILE=") + before};
    if (mode == 9) expectedArgs << QStringLiteral("/S");
    EXPECT_EQ(StandInArguments(), expectedArgs);
    // The old data set is closed under its old name before the returned one is loaded, and the
    // view is drawn last.
    const std::vector<std::string> expected = {"DBConfigClose " + before.toStdString(), "DBLoad " + repaired.toStdString(),
                                               "BaseViewDisp"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(DataFileName, repaired);
    EXPECT_EQ(answers.Shown().at(0).type, mtWarning);
    EXPECT_TRUE(mainWindow.isEnabled());
  }
}

// The program runs but leaves no result: the dialog still ends with mrOk, and nothing is closed or
// loaded.
TEST_F(MenteTest, RepairWithoutAResultEndsTheDialog) {
  InstallStandIn();
  nktest::ScopedMessageResponder answers(mrOk);
  EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDMentePopMenu); }), mrOk);
  EXPECT_EQ(StandInArguments().size(), 1);
  EXPECT_TRUE(calls.empty());
}

TEST_F(MenteTest, AResultLeftByAProgramThatCrashedIsNotOpened) {
  InstallStandIn();
  StandInAnswers(folder + QStringLiteral("/half-written.bts"));
  qputenv("MAINTENANCE_STANDIN_CRASH", "1");
  nktest::ScopedMessageResponder answers(mrOk);
  EXPECT_EQ(RunMente([](TMenteForm* form) { ClickPopupItem(form, form->BDMentePopMenu); }), mrOk);
  qunsetenv("MAINTENANCE_STANDIN_CRASH");
  EXPECT_EQ(StandInArguments().size(), 1) << "it ran";
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(DataFileName, folder + QStringLiteral("/家計簿.bts"));
}

TEST_F(MenteTest, AFailedOpenShowsNoFrameAndKeepsTheDialogOpen) {
  InstallStandIn();
  StandInAnswers(folder + QStringLiteral("/壊れた.bts"));
  // An emptied name is how a failed load is reported. The old data set is closed by then, so the
  // program ends with no file and no frame, and no BaseViewDisp follows.
  nk::DataToolServices().DBLoad = [this](QString& file) {
    calls.push_back("DBLoad");
    file.clear();
  };
  nktest::ScopedMessageResponder answers(mrOk);
  bool stillOpen = false;
  EXPECT_EQ(RunMente([&](TMenteForm* form) {
              ClickPopupItem(form, form->BDMentePopMenu);
              stillOpen = Dialog() == form;
            }),
            mrCancel);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(FrameType, ftNone);
  EXPECT_TRUE(DataFileName.isEmpty());
  EXPECT_EQ(calls.back(), "DBLoad");
}

TEST_F(MenteTest, CheckRunsWithTheCheckSwitchAndKeepsTheDialog) {
  InstallStandIn();
  // A result is offered on purpose: the check has to ignore it, so an empty call list proves more
  // than it would without one.
  StandInAnswers(folder + QStringLiteral("/never-opened.bts"));
  nktest::ScopedMessageResponder answers(mrOk);
  bool stillOpen = false;
  EXPECT_EQ(RunMente([&](TMenteForm* form) {
              ClickPopupItem(form, form->BDCheckPopMenu);
              stillOpen = Dialog() == form && form->isEnabled();
            }),
            mrCancel);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(StandInArguments(), (QStringList{QStringLiteral("/DATAFILE=") + DataFileName, QStringLiteral("/CHECK")}));
  EXPECT_TRUE(calls.empty()) << "a check opens nothing";
  EXPECT_TRUE(answers.Texts().isEmpty());
}

// Three encodings of the same path have to decode to the same text, with the line end removed and
// a following line kept out of the first entry.
TEST(MaintenanceResult, FirstLineInEachEncoding) {
  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("maintenance-result"));
  const QString path = dir + QStringLiteral("/Maintenance.TXT");
  const QString name = QStringLiteral("/home/u/データ/家計簿.bts");
  // The two leading bytes are the little-endian mark, and the size is doubled because a UTF-16
  // unit takes two bytes. The line end needs its explicit length of 4, since its zero bytes would
  // otherwise cut it after the first character.
  const QByteArray utf16 = QByteArray("\xFF\xFE") +
                           QByteArray(reinterpret_cast<const char*>(name.utf16()), name.size() * 2) + QByteArray("\r\0\n\0", 4);
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"UTF-8", name.toUtf8() + "\r\nsecond\r\n"},
      {"UTF-16 with its mark", utf16},
      {"ANSI code page", QByteArray("/home/u/\x83\x66\x81\x5B\x83\x5E/\x89\xC6\x8C\x76\x95\xEB.bts\r\n")},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    const QStringList lines = nk::ReadMaintenanceResult(path);
    ASSERT_FALSE(lines.isEmpty()) << c.what;
    EXPECT_EQ(lines.first(), name) << c.what;
  }
  // A missing file gives an empty list, the same as having no result.
  EXPECT_TRUE(nk::ReadMaintenanceResult(dir + QStringLiteral("/missing.TXT")).isEmpty());
}

}  // namespace
