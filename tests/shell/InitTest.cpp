/*
 * Drives the settings dialog by mouse and keyboard while it runs modally, and checks what OK
 * leaves behind: the result code, the global settings, the keys of the SYSTEM section and the
 * rebuilds asked for. RunInit queues a test's act and then enters the dialog, so the act runs
 * inside the modal loop. The fixture gives each test its own folder, settings file and global
 * values, and puts recorders in place of the rebuild services, so that their calls can be compared
 * by name and order. The recorders refer to the fixture and have to be removed before it goes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "common/TextPrinters.h"
#include "common/UserInput.h"
#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/FileGrid.h"
#include "controls/PopList.h"
#include "platform/IniFile.h"
#include "shell/DataToolCalls.h"
#include "shell/Init.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

const QString kSystem = QStringLiteral("SYSTEM");

// The seventeen keys OK writes, in their order.
const QStringList kWrittenKeys = {"UserName",     "StartMonthOfYear", "StartDayOfMonth", "StartDayOfWeek", "MonthOfStartDay",
                                  "ViewLineMode", "NotesOrder",       "ClassOrder",      "SchedulePeriod", "MinusCheck",
                                  "ColorPattern", "ShutBtnColor",     "BackupCount",     "PrinterType",    "TaxRate",
                                  "TaxMode",      "DecimalMode"};

// Null when no modal widget is up or when it is of another type, so it serves both to find the
// dialog and to ask whether it is still open.
TInitForm* Dialog() { return qobject_cast<TInitForm*>(QApplication::activeModalWidget()); }

// Runs ExecuteInit with `act` delivered once its modal loop runs; a dialog act leaves open is
// cancelled.
int RunInit(const std::function<void(TInitForm*)>& act) {
  QTimer::singleShot(0, [act] {
    TInitForm* form = Dialog();
    ASSERT_NE(form, nullptr);
    act(form);
    // OK may have closed the dialog already. If it refused, the dialog is still the modal one and
    // this click ends the loop; the result is then mrCancel, which an OK without changes also
    // gives.
    if (Dialog() == form) QTest::mouseClick(form->CancelBtn, Qt::LeftButton);
  });
  return ExecuteInit();
}

void ShowInitPage(TInitForm* form, int index) {
  QTabBar* bar = form->PageControl1->tabBar();
  // Goes through the tab itself, so the page change brings its focus handling with it.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

void ClickChoice(TRadioGroupEs* group, int index) {
  QRadioButton* button = group->Buttons(index);
  // A radio button reacts only over its mark and caption, not over its whole width, so the click
  // goes near the left edge rather than to the centre.
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Opens a pick field's list with its button and chooses line `index` with the arrow keys and
// Enter, as the user would.
void Pick(QToolButton* button, int index) {
  QTest::mouseClick(button, Qt::LeftButton);
  TPopListForm* list = nullptr;
  // The list is a top-level window of its own. One from an earlier pick may still exist while it
  // closes, hence the test for visible and not closing.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && p->isVisible() && !p->IsClosing()) list = p;
  ASSERT_NE(list, nullptr) << "the pick list opens";
  // The list opens on the field's present choice, so the steps are counted from there: from row 7
  // to row 0 takes seven Up keys, and at the wanted row Enter alone is sent. At most one of the
  // two loops runs.
  const int start = list->CurrentRow;
  for (int i = start; i < index; ++i) QTest::keyClick(list->Grid, Qt::Key_Down);
  for (int i = start; i > index; --i) QTest::keyClick(list->Grid, Qt::Key_Up);
  QTest::keyClick(list->Grid, Qt::Key_Return);
  // Lets the pick reach its field and the list go away before the caller reads the field or opens
  // another list.
  QApplication::processEvents();
}

// Japanese text arrives as the input method commits it.
void TypeByInputMethod(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

void ClickOk(TInitForm* form) { QTest::mouseClick(form->OkBtn, Qt::LeftButton); }

// The calls list holds the recorded services in the order they ran, and mainWindow stands for the
// program's window, so that its enabled state can be watched. Settings live in two places here:
// some in globals, others in the file, and SetUp prepares both.
struct InitTest : ::testing::Test {
  std::vector<std::string> calls;
  QString settingsFile;
  QWidget mainWindow;

  void SetUp() override {
    // The folder is named after the running test, so tests do not share files. The settings file
    // is asked for only after the paths point into this folder.
    const QString folder = nktest::MakeScratchSubdir(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    UserPath = folder + QStringLiteral("/");
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    ProgramTitle = QStringLiteral("ノカル６");
    settingsFile = nk::WorkSettingsFile();
    // UserName and the start-of-year, tax and order settings are left out on purpose: the dialog
    // takes those from the globals set below, and a test can see them being added to the file.
    WriteSettingsFile({{"DataVersion", "6.2"}, {"SchedulePeriod", "5"}, {"MinusCheck", "0"}, {"ColorPattern", "1"},
                       {"ShutBtnColor", "0"}, {"BackupCount", "7"}, {"PrinterType", "0"}});
    DataUserName = QStringLiteral("山田 花子");
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    StartDayOfWeek = 2;
    MonthOfStartDay = QStringLiteral("Current");
    ViewLineMode = 3;
    NotesOrder = 0;
    ClassOrder = 0;
    TaxRate = 8;
    TaxMode = 2;
    DecimalMode = 0;
    DataChanged = false;
    // Earlier replacements are dropped first, so that just the recorders installed below are in
    // force.
    nk::ResetDataToolCalls();
    nk::ResetMainFormCalls();
    nk::LifecycleLinks().MainWindow = &mainWindow;
    auto record = [this](const char* name) { return [this, name] { calls.emplace_back(name); }; };
    auto recordIndex = [this](const char* name) {
      // Services that take an index are recorded with it, so NotesRemake called with 2 appears as
      // "NotesRemake(2)".
      return [this, name](int index) { calls.push_back(std::string(name) + "(" + std::to_string(index) + ")"); };
    };
    nk::DataToolCalls& data = nk::DataToolServices();
    data.NotesRemake = recordIndex("NotesRemake");
    data.NotesReorder = recordIndex("NotesReorder");
    data.TradeRemake = record("TradeRemake");
    data.ActualRemake = record("ActualRemake");
    nk::MainFormServices().ViewerMake = [this] {
      calls.emplace_back("ViewerMake");
      // The state is checked at the moment of the call, since the window is enabled again by the
      // time the dialog returns.
      EXPECT_FALSE(mainWindow.isEnabled()) << "the main window is disabled while the viewer table is rebuilt";
    };
    nk::MainFormServices().BaseViewDisp = record("BaseViewDisp");
  }
  void TearDown() override {
    // The recorders hold this fixture and the link points to its window; both end with the test,
    // so nothing may go on referring to them.
    nk::ResetDataToolCalls();
    nk::ResetMainFormCalls();
    nk::ResetLifecycleLinks();
  }

  void WriteSettingsFile(const std::vector<std::pair<const char*, const char*>>& keys) {
    // Starting from no file makes the keys stand in exactly the order given, which the tests on
    // key order depend on.
    QFile::remove(settingsFile);
    nk::MemIniFile ini(settingsFile);
    for (const auto& [key, value] : keys) ini.WriteString(kSystem, QLatin1String(key), QString::fromUtf8(value));
    ASSERT_TRUE(ini.UpdateFile());
  }
  // Reads the file anew each time. A key that is absent gives "<missing>", which cannot be
  // confused with an empty value.
  QString Stored(const char* key) const {
    return nk::MemIniFile(settingsFile).ReadString(kSystem, QLatin1String(key), QStringLiteral("<missing>"));
  }
  // The start panel is kept in the user's ini file under FORM, apart from the settings file; -1
  // means it was not written.
  int StartPanel() const {
    return IniReadInteger(nk::UserIniFileName(), QStringLiteral("FORM"), QStringLiteral("StartPanel"), -1);
  }
};

// The start panel does not count as a changed setting: OK stores it in its own file, yet the
// result is mrCancel, nothing is rebuilt and the settings file stays the same byte for byte. The
// panel turning from -1 to 1 shows that OK did run.
TEST_F(InitTest, NoChangeEndsWithTwoAndWritesOnlyTheStartPanel) {
  const QByteArray before = nktest::ReadAllBytes(settingsFile);
  EXPECT_EQ(StartPanel(), -1);
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 1);
              ClickChoice(form->StartPanelGroup, 1);
              ClickOk(form);
            }),
            mrCancel);
  EXPECT_EQ(StartPanel(), 1);
  EXPECT_EQ(nktest::ReadAllBytes(settingsFile), before);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(DataChanged);
}

TEST_F(InitTest, ShowsTheStoredValues) {
  // Both counts lie outside their ranges, and the dialog is expected to show 7 for each instead of
  // the stored number.
  WriteSettingsFile({{"SchedulePeriod", "12"}, {"BackupCount", "20"}, {"ColorPattern", "2"}});
  StartMonthOfYear = 1;
  // Day 31 stands for the end of the month and is shown as such, not as a number.
  StartDayOfMonth = 31;
  StartDayOfWeek = 1;
  MonthOfStartDay = QStringLiteral("Next");
  // The two boxes make up one number: 1 for horizontal lines and 2 for vertical ones. So 2 leaves
  // the horizontal box clear and the vertical one checked, and the fixture's 3 checks both.
  ViewLineMode = 2;
  RunInit([](TInitForm* form) {
    EXPECT_EQ(form->UserNameEdit->text(), "山田 花子");
    EXPECT_EQ(form->UserNameEdit, form->focusWidget());
    EXPECT_EQ(form->StartMonthOfYearEdit->text(), "１月");
    EXPECT_EQ(form->StartDayOfMonthEdit->text(), "末 日");
    EXPECT_EQ(form->StartDayOfWeekEdit->text(), "日曜日");
    EXPECT_TRUE(form->MonthOfStartDayGroup->isVisible());
    EXPECT_EQ(form->MonthOfStartDayGroup->ItemIndex(), 1);
    EXPECT_TRUE(form->MonthOfStartDayGroup->Items()[0].endsWith("月分として表示"));
    EXPECT_FALSE(form->ViewHLineCheckBox->isChecked());
    EXPECT_TRUE(form->ViewVLineCheckBox->isChecked());
    EXPECT_EQ(form->SchedulePeriodEdit->text(), "７日後まで") << "12 is out of range";
    EXPECT_EQ(form->BackupCountEdit->text(), " 7個") << "20 is out of range";
    EXPECT_EQ(form->ColorPatternGroup->ItemIndex(), 2);
    EXPECT_EQ(form->TaxRateEdit->text(), "8");
    EXPECT_EQ(form->TaxModeGroup->ItemIndex(), 2);
    EXPECT_TRUE(form->BackupPathEdit->text().endsWith("Backup/"));
    ShowInitPage(form, 3);
    EXPECT_EQ(form->BackupCountEdit, form->focusWidget()) << "a page puts the focus on its first field";
  });
}

TEST_F(InitTest, GroupOrderAloneRebuildsTheGroupListsAndWritesEveryKeyInOrder) {
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 1);
              ClickChoice(form->GroupOrderGroup, 1);
              ClickOk(form);
            }),
            mrOk);
  // Index 2 stands for the group lists. They are remade before they are reordered, and the view is
  // redrawn last, once its data is ready.
  EXPECT_EQ(calls, (std::vector<std::string>{"NotesRemake(2)", "NotesReorder(2)", "BaseViewDisp"}));
  EXPECT_EQ(ClassOrder, 1);
  EXPECT_EQ(NotesOrder, 0);
  EXPECT_TRUE(DataChanged);
  const QStringList keys = nk::MemIniFile(settingsFile).ReadSection(kSystem);
  QStringList written = keys;
  written.removeAll(QStringLiteral("DataVersion"));
  // The keys the file already held keep their places; the rest follow in the order written.
  for (const QString& key : kWrittenKeys) EXPECT_TRUE(keys.contains(key)) << key.toStdString();
  // The fixture's file holds seven keys, DataVersion and six settings, at indexes 0 to 6, so the
  // first added key lands at 7.
  EXPECT_EQ(keys.indexOf("UserName"), 7) << "new keys are appended in order after the six the file held";
  EXPECT_EQ(Stored("ClassOrder"), "1");
  // Values that did not change are written too: one change is enough for OK to store every
  // setting, including those that were only in the globals.
  EXPECT_EQ(Stored("UserName"), "山田 花子");
  EXPECT_EQ(Stored("MonthOfStartDay"), "Current");
  EXPECT_EQ(Stored("SchedulePeriod"), "5");
  EXPECT_EQ(Stored("TaxRate"), "8");
}

TEST_F(InitTest, EveryKeyIsWrittenInItsOrderIntoAnEmptySection) {
  // With no other settings in the file, no key has an old place to keep, so the section shows the
  // pure writing order.
  WriteSettingsFile({{"DataVersion", "6.2"}});
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 1);
              ClickChoice(form->NotesOrderGroup, 1);
              ClickChoice(form->GroupOrderGroup, 1);
              ClickOk(form);
            }),
            mrOk);
  // Both orders were changed, yet a single remake and reorder with index 0 is expected, with none
  // for index 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"NotesRemake(0)", "NotesReorder(0)", "BaseViewDisp"}));
  EXPECT_EQ(nk::MemIniFile(settingsFile).ReadSection(kSystem), QStringList{"DataVersion"} + kWrittenKeys);
}

TEST_F(InitTest, RoundingRecomputesLinesBeforeTheViewerTableAndTheWeekdayOnlyRebuildsIt) {
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 4);
              ClickChoice(form->DecimalModeGroup, 1);
              ClickOk(form);
            }),
            mrOk);
  // A new rounding mode alters the amounts in the lines, so trades and actuals are recomputed
  // before the viewer table is built from them.
  EXPECT_EQ(calls, (std::vector<std::string>{"TradeRemake", "ActualRemake", "ViewerMake", "BaseViewDisp"}));
  EXPECT_EQ(DecimalMode, 1);
  EXPECT_EQ(Stored("DecimalMode"), "1");
  EXPECT_TRUE(mainWindow.isEnabled());

  // The list keeps growing over both runs; without this the second check would also see the first
  // run's calls.
  calls.clear();
  EXPECT_EQ(RunInit([](TInitForm* form) {
              // The weekday starts at 2, shown on the list's second row, so this pick sends Enter
              // alone and changes nothing. The next goes up one row to Sunday, stored as 1: the
              // value is the row plus one.
              Pick(form->StartDayOfWeekBtn, 1);  // 月曜日 -> the list's second line
              Pick(form->StartDayOfWeekBtn, 0);  // 日曜日
              EXPECT_EQ(form->StartDayOfWeekEdit->text(), "日曜日");
              ClickOk(form);
            }),
            mrOk);
  EXPECT_EQ(calls, (std::vector<std::string>{"ViewerMake", "BaseViewDisp"}));
  EXPECT_EQ(StartDayOfWeek, 1);
  EXPECT_EQ(Stored("StartDayOfWeek"), "1");
  EXPECT_TRUE(mainWindow.isEnabled());
}

TEST_F(InitTest, DownOpensAPickFieldsListAndTheOtherArrowsDoNothing) {
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 1);
              form->SchedulePeriodEdit->setFocus();
              // Up, Left and Right have to leave the choice alone; the text is checked before Down
              // opens the list.
              for (Qt::Key key : {Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) QTest::keyClick(form->SchedulePeriodEdit, key);
              EXPECT_EQ(form->SchedulePeriodEdit->text(), "５日後まで");
              QTest::keyClick(form->SchedulePeriodEdit, Qt::Key_Down);
              TPopListForm* list = nullptr;
              for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = qobject_cast<TPopListForm*>(w); p != nullptr && p->isVisible()) list = p;
              ASSERT_NE(list, nullptr);
              // Here the row equals the number of days, so 5 days sits on row 5 and one Up gives
              // 4.
              EXPECT_EQ(list->CurrentRow, 5) << "the field's choice is selected";
              QTest::keyClick(list->Grid, Qt::Key_Up);
              QTest::keyClick(list->Grid, Qt::Key_Return);
              QApplication::processEvents();
              EXPECT_EQ(form->SchedulePeriodEdit->text(), "４日後まで");
              ClickOk(form);
            }),
            mrOk);
  EXPECT_EQ(Stored("SchedulePeriod"), "4");
  // The schedule period affects only what is shown, so no table is rebuilt.
  EXPECT_EQ(calls, std::vector<std::string>{"BaseViewDisp"});
}

TEST_F(InitTest, NegativeTaxRateIsStoredAsZero) {
  TCalcEs calculator;
  // Given the old rate first, so that the 0 at the end can only come from the dialog.
  calculator.SetTaxRate(8);
  TCalcEs* const kept = CalcPopup;
  CalcPopup = &calculator;
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 4);
              form->TaxRateEdit->setFocus();
              form->TaxRateEdit->selectAll();
              QTest::keyClicks(form->TaxRateEdit, "-3");
              // The field accepts the minus sign while typing; the rate is brought up to 0 only
              // when OK takes it over.
              EXPECT_EQ(form->TaxRateEdit->text(), "-3");
              ClickOk(form);
            }),
            mrOk);
  // The calculator is local to this test, so the global goes back to its former value before the
  // test ends.
  CalcPopup = kept;
  EXPECT_EQ(TaxRate, 0);
  EXPECT_EQ(Stored("TaxRate"), "0");
  EXPECT_EQ(calculator.TaxRate(), 0) << "the fields' calculator takes the new rate";
}

TEST_F(InitTest, BackupCountWarningsAnsweredNoKeepThePreviousCount) {
  nktest::ScopedMessageResponder answers(mrNo);
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 3);
              Pick(form->BackupCountBtn, 0);
              EXPECT_EQ(form->BackupCountEdit->text(), " 7個");
              // The refused pick has put 7 back, so this one starts from row 7 again and leads to
              // the second warning, the one for a single backup.
              Pick(form->BackupCountBtn, 1);
              EXPECT_EQ(form->BackupCountEdit->text(), " 7個");
              ClickOk(form);
            }),
            mrCancel);
  // Stops the test if a warning is missing, as the lines below index into the list.
  ASSERT_EQ(answers.Texts().size(), 2);
  EXPECT_TRUE(answers.Texts()[0].startsWith("バックアップファイルの数を「なし」にすると"));
  EXPECT_TRUE(answers.Texts()[1].startsWith("バックアップファイルの数を「１個」にすると"));
  EXPECT_EQ(answers.Shown()[0].type, mtWarning);
  EXPECT_EQ(Stored("BackupCount"), "7");

  // From here on the questions are answered Yes, and the same pick now goes through.
  nktest::ScopedMessageResponder yes(mrYes);
  EXPECT_EQ(RunInit([](TInitForm* form) {
              ShowInitPage(form, 3);
              Pick(form->BackupCountBtn, 0);
              EXPECT_EQ(form->BackupCountEdit->text(), " なし");
              ClickOk(form);
            }),
            mrOk);
  EXPECT_EQ(Stored("BackupCount"), "0");
}

TEST_F(InitTest, FirstDayOneHidesTheMonthDisplayAndWritesCurrent) {
  // A first day other than 1 is needed for the month display to be visible at the start.
  StartDayOfMonth = 25;
  MonthOfStartDay = QStringLiteral("Next");
  EXPECT_EQ(RunInit([](TInitForm* form) {
              EXPECT_TRUE(form->MonthOfStartDayGroup->isVisible());
              Pick(form->StartDayOfMonthBtn, 0);
              EXPECT_EQ(form->StartDayOfMonthEdit->text(), "１日");
              EXPECT_FALSE(form->MonthOfStartDayGroup->isVisible());
              ClickOk(form);
            }),
            mrOk);
  EXPECT_EQ(calls, (std::vector<std::string>{"ViewerMake", "BaseViewDisp"}));
  EXPECT_EQ(Stored("StartDayOfMonth"), "1");
  // With the first day at 1 the choice has no meaning, so the earlier "Next" is not kept: file and
  // global both go back to "Current".
  EXPECT_EQ(Stored("MonthOfStartDay"), "Current");
  EXPECT_EQ(MonthOfStartDay, "Current");
}

// Leaving the day field refills the month display's captions; when the user leaves it by
// clicking one of those buttons, the click still lands on a living button and takes effect.
TEST_F(InitTest, AClickOnTheMonthDisplayRightAfterPickingTheDayTakesEffect) {
  for (int choice : {1, 0}) {
    SCOPED_TRACE(choice);
    // Starts from the opposite choice, so the click has to change something: for choice 1 the
    // display begins at "Current", index 0, and has to end at "Next".
    MonthOfStartDay = choice == 1 ? QStringLiteral("Current") : QStringLiteral("Next");
    StartDayOfMonth = 1;
    bool alive = false;
    int index = -1;
    EXPECT_EQ(RunInit([&](TInitForm* form) {
                form->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(form, nktest::kWindowWaitMs));
                // Rows count from 0, so row 24 is day 25. The pick makes the month display appear,
                // as the first day was 1 until now.
                Pick(form->StartDayOfMonthBtn, 24);
                EXPECT_EQ(form->StartDayOfMonthEdit->text(), "２５日");
                ASSERT_TRUE(form->MonthOfStartDayGroup->isVisible());
                // The field keeps the focus after its pick (the offscreen platform may hand it
                // back only once the list's window is gone).
                QTest::qWait(50);
                form->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(form, nktest::kWindowWaitMs));
                if (!form->StartDayOfMonthEdit->hasFocus()) form->StartDayOfMonthEdit->setFocus();
                // The case under test exists only if the day field has the focus when the button
                // is pressed, since leaving the field is what refills the captions.
                ASSERT_TRUE(form->StartDayOfMonthEdit->hasFocus());
                // The pointer turns null if the button is destroyed, so it can tell whether
                // refilling the captions replaced the button under the mouse.
                QPointer<QRadioButton> button = form->MonthOfStartDayGroup->Buttons(choice);
                ASSERT_NE(button, nullptr);
                nktest::UserClick(button, QPoint(6, button->height() / 2));
                QApplication::processEvents();
                alive = !button.isNull();
                index = form->MonthOfStartDayGroup->ItemIndex();
                EXPECT_TRUE(form->MonthOfStartDayGroup->Items()[0].endsWith("月分として表示"));
                // Saves a picture of the dialog when the variable names a folder; the checks do
                // not depend on it.
                if (const QString dir = qEnvironmentVariable("NK_SHOT_DIR"); !dir.isEmpty())
                  form->grab().save(QStringLiteral("%1/init_start_day_25_%2.png").arg(dir).arg(choice));
                ClickOk(form);
              }),
              mrOk);
    EXPECT_TRUE(alive) << "the clicked button outlives its click";
    EXPECT_EQ(index, choice);
    EXPECT_EQ(Stored("StartDayOfMonth"), "25");
    EXPECT_EQ(Stored("MonthOfStartDay"), choice == 1 ? "Next" : "Current");
  }
}

TEST_F(InitTest, AnEmptyUserNameKeepsTheDialogOpen) {
  nktest::ScopedMessageResponder answers(mrOk);
  bool stillOpen = false;
  EXPECT_EQ(RunInit([&](TInitForm* form) {
              form->UserNameEdit->setFocus();
              form->UserNameEdit->selectAll();
              // Three blanks count as an empty name.
              QTest::keyClicks(form->UserNameEdit, "   ");
              ClickOk(form);
              // Has to be read inside the act, because RunInit cancels the open dialog right
              // afterwards; the mrCancel comes from that click.
              stillOpen = Dialog() == form;
            }),
            mrCancel);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(answers.Texts(), QStringList{"利用者名を入力してください。"});
  EXPECT_EQ(StartPanel(), -1) << "nothing is written";
  EXPECT_EQ(DataUserName, "山田 花子");
}

// The hook is a plain function without a test object to write to, so its counter stands outside
// the fixture.
int recolours = 0;
void CountRecolour() { ++recolours; }

TEST_F(InitTest, UserNameKeepsItsSpacesAndLabelsToggleTheirBoxes) {
  recolours = 0;
  nk::AddColorSchemeHook(CountRecolour);
  EXPECT_EQ(RunInit([](TInitForm* form) {
              form->UserNameEdit->setFocus();
              form->UserNameEdit->selectAll();
              // The committed text replaces the selected old name and carries a blank at each end,
              // which the checks on the global and on the file tell apart.
              TypeByInputMethod(form->UserNameEdit, QStringLiteral(" 鈴木 "));
              ShowInitPage(form, 1);
              // Clicking the caption has to work like clicking the box: the horizontal lines go
              // off and the mode falls from 3 to 2.
              QTest::mouseClick(form->ViewHLineLabel, Qt::LeftButton);
              EXPECT_FALSE(form->ViewHLineCheckBox->isChecked());
              ShowInitPage(form, 2);
              ClickChoice(form->MinusCheckGroup, 1);
              ClickChoice(form->ColorPatternGroup, 0);
              ClickOk(form);
            }),
            mrOk);
  // Two settings on the colour page change, the minus sign check and the pattern, but the hook
  // runs a single time for both.
  EXPECT_EQ(recolours, 1) << "the new colours are applied once";
  EXPECT_EQ(DataUserName, " 鈴木 ");
  EXPECT_EQ(ViewLineMode, 2);
  EXPECT_EQ(MinusColor, TColor(0));
  // A settings file gives its values back without blanks at their ends.
  EXPECT_EQ(Stored("UserName"), "鈴木");
  EXPECT_EQ(Stored("ViewLineMode"), "2");
  EXPECT_EQ(Stored("MinusCheck"), "1");
  EXPECT_EQ(Stored("ColorPattern"), "0");
  // The hook list is not part of the fixture, so the function would otherwise stay registered for
  // later tests.
  nk::RemoveColorSchemeHook(CountRecolour);
}

}  // namespace
