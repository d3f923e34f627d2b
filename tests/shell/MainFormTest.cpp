// The main window's life: creation from the per-user settings, showing an opened data set with
// the monthly backup, the close query's outcomes, and the placement it stores.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <QStatusBar>
#include <QTest>

#include <stdexcept>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/CompoEsControls.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/ScreenPlace.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

TDateTime MainFormDate(int y, int m, int d) { return nk::EncodeDate(y, m, d); }

// A field that does not read as a whole number takes the default of its own position, and the
// others keep their value. In the last case "10 " has a trailing space and "6.5e2" is not plain
// digits, so left and width come from the defaults (100 and 1200) while 20 and 480 stand. A fifth
// field is ignored.
TEST(FormBounds, EachFieldFallsBackOnItsOwn) {
  const QRect defaults(100, 50, 1200, 800);
  struct Case {
    const char* text;
    QRect expected;
  };
  const Case cases[] = {
      {"10,20,640,480", QRect(10, 20, 640, 480)},
      {"10,20,abc", QRect(10, 20, 1200, 800)},    // third not a number, fourth missing
      {"", defaults},
      {",,640,480", QRect(100, 50, 640, 480)},
      {"-8,-8,640,480", QRect(-8, -8, 640, 480)}, // a window partly off the left and top edges
      {"10,20,640,480,99", QRect(10, 20, 640, 480)},
      {"10 ,20,6.5e2,480", QRect(100, 20, 1200, 480)},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::ParseFormBounds(QString::fromUtf8(c.text), defaults), c.expected) << c.text;
  // The text has the field order the parser reads, left, top, width, height, so a stored placement
  // comes back as it was written.
  EXPECT_EQ(nk::FormBoundsText(QRect(-8, 5, 640, 480)), QStringLiteral("-8,5,640,480"));
}

// The figures fit a margin of a sixth of the work area, rounded down, and a size of four such
// sixths: 1040 / 6 gives 173, and 4 * 173 gives 692, not the 693 that two thirds of 1040 would
// give. The second area does not start at 0,0, so its own left and top must be added to the
// margins (1280 / 6 = 213, 994 / 6 = 165).
TEST(FormBounds, DefaultIsTwoThirdsCentredOnTheWorkArea) {
  EXPECT_EQ(nk::DefaultFormBounds(QRect(0, 0, 1920, 1040)), QRect(320, 173, 1280, 692));
  EXPECT_EQ(nk::DefaultFormBounds(QRect(1920, 30, 1280, 994)), QRect(1920 + 213, 30 + 165, 852, 660));
}

// Every call the main window makes through its call table, in order.
class MainFormLifecycle : public ::testing::Test {
 protected:
  // Puts the program's global state and the call table into a known condition, since both outlive
  // a single test. Each test gets its own user folder through the counter, so no settings file of
  // an earlier test is found and a test that writes none starts as a first run.
  void SetUp() override {
    nk::ResetMainFormCalls();
    // The trailing slash is part of the value: the paths below and in the helpers are built by
    // plain concatenation.
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("user-%1").arg(++counter_)) + QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    QDir().mkpath(TempDBPath);
    // This folder is handed to the updater, so it turns up in the expected "Updater" entries.
    ProgramPath = QStringLiteral("/opt/nokaru/");
    nk::SetProgramArguments({QStringLiteral("NK6"), QStringLiteral("/ORVIK")});
    DataFileName.clear();
    DataUserName = QStringLiteral("山田");
    FirstRun = false;
    TerminateAtStart = false;
    RegisterReading = false;
    LineCutRunning = false;
    FrameType = ftNone;
    MainFormBounds.clear();
    StartDayOfMonth = 1;
    // Fixes the current month for the backup cases, so they do not depend on the day the tests
    // run: 2026/11/30 lies before it, 2026/12/01 does not.
    CurMonthStart = MainFormDate(2026, 12, 1);

    // A reference to the table itself, so the assignments below replace the calls the form will
    // make. The replacements hold a pointer to this fixture.
    nk::MainFormCalls& calls = nk::MainFormServices();
    // The comma operator logs first and then yields the answer. The answer fields are read at the
    // moment of the call, so a test can change them after this set-up and still steer the form.
    calls.ExecuteVerUpdate = [this](int mode, QString&) { return Log(QStringLiteral("VerUpdate %1").arg(mode)), updateAnswer; };
    calls.ExecuteStart = [this](int type) { return Log(QStringLiteral("Start %1").arg(type)), startAnswer; };
    // Logs the bare file name, which keeps the expected entries free of the scratch folder's path.
    calls.NKDataLoad = [this](QString& file) { return Log(QStringLiteral("Load ") + QFileInfo(file).fileName()), true; };
    calls.NKDataClear = [this] { Log(QStringLiteral("Clear")); };
    calls.ReadOpenedDataSet = [this] { return Log(QStringLiteral("Read")), tablesPass; };
    calls.NKDataMonthSave = [this](TDateTime month, const QString&) { Log(QStringLiteral("MonthSave ") + nk::DateToText(month)); };
    calls.ViewerMake = [this] { Log(QStringLiteral("ViewerMake")); };
    calls.ExecuteSchedule = [this] { Log(QStringLiteral("Schedule")); };
    calls.BaseViewFrameInit = [this] { Log(QStringLiteral("FrameInit")); };
    calls.CloseDiaryWindows = [this] {
      Log(QStringLiteral("CloseDiaries"));
      return diariesClose;
    };
    calls.CloseActiveView = [this] { return Log(QStringLiteral("CloseView")), viewCloses; };
    calls.DBConfigClose = [this](const QString&) { Log(QStringLiteral("ConfigClose")); };
    // The answers in use are 0 for nothing to save, 2 for cancelled, 6 for saved and 7 for
    // declined; the table in CloseQueryOutcomes shows what the form does with each.
    calls.DBConfirmSave = [this](QString&) { return Log(QStringLiteral("ConfirmSave")), saveAnswer; };
    calls.StartUpdater = [this](const QString& updater, const QString& folder) {
      return Log(QStringLiteral("Updater ") + updater + ' ' + folder), updaterStarts;
    };
  }
  // The replaced calls point into this fixture object, which is destroyed after the test, while
  // the table lives on. Without the reset a later caller would reach a dead object.
  void TearDown() override { nk::ResetMainFormCalls(); }

  void Log(const QString& entry) { log << entry; }
  QString IniFile() const { return UserPath + QStringLiteral("Nokaru6.ini"); }
  void WriteIni(const QByteArray& text) { nktest::WriteAllBytes(IniFile(), text); }
  // Makes a file that merely exists under the name. The replaced load call does not read it, so
  // the content does not matter, but the form does tell a present file from a missing one.
  QString DataSet(const QString& name) {
    const QString path = UserPath + name;
    nktest::WriteAllBytes(path, "packed");
    return path;
  }
  QString ReadForm(const QString& key) { return nk::MemIniFile(IniFile()).ReadString(QStringLiteral("FORM"), key, QStringLiteral("<none>")); }

  // The calls in the order they were made; tests compare the whole list, so an extra or a missing
  // call fails as well as a wrong order.
  QStringList log;
  int updateAnswer = 0;
  // 1 lets the start go on; 2 is the cancelled panel, which ends it.
  int startAnswer = 1;
  int saveAnswer = 0;
  bool viewCloses = true;
  bool diariesClose = true;
  bool tablesPass = true;
  bool updaterStarts = true;
  // Static because the test framework builds a new fixture object for each test; a plain member
  // would give them all the same folder.
  static int counter_;
};
int MainFormLifecycle::counter_ = 0;

// With no settings file the form takes this for a first run: it asks for start panel 1, not 2, and
// falls back on the maximized state. A normal placement is still worked out, so there is one to
// restore to.
TEST_F(MainFormLifecycle, FirstRunShowsFirstRunPanelMaximized) {
  TMainForm form;
  form.FormCreate(&form);
  EXPECT_TRUE(FirstRun);
  EXPECT_EQ(log, QStringList({"VerUpdate 0", "Start 1"}));
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(TerminateAtStart);
  EXPECT_FALSE(MainFormBounds.isEmpty());
}

// Runs the cancelled panel twice, as a first run (panel 1) and with a settings file that asks for
// the panel (panel 2). Both must clear the work copy and set TerminateAtStart.
TEST_F(MainFormLifecycle, CancelledStartPanelEndsTheStart) {
  startAnswer = 2;
  {
    TMainForm form;
    form.FormCreate(&form);
    EXPECT_EQ(log, QStringList({"VerUpdate 0", "Start 1", "Clear"}));
    EXPECT_TRUE(TerminateAtStart);
  }
  log.clear();
  // Put back by hand, so that finding it true below proves the second start set it.
  TerminateAtStart = false;
  WriteIni("[FORM]\r\nStartPanel=0\r\n");
  TMainForm form;
  form.FormCreate(&form);
  EXPECT_EQ(log, QStringList({"VerUpdate 0", "Start 2", "Clear"}));
  EXPECT_TRUE(TerminateAtStart);
}

// StartPanel=0 brings up the panel although a last data set is known; StartPanel=1 loads that data
// set straight away. If its file is gone, neither happens: the name is emptied and the program
// starts without a data set, which does not count as a cancelled start.
TEST_F(MainFormLifecycle, StartPanelSettingChoosesPanelOrLastDataSet) {
  const QString dataSet = DataSet(QStringLiteral("Household.bts"));
  struct Case {
    QByteArray ini;
    QStringList expected;
    bool dataSetKept;
  };
  const Case cases[] = {
      {"[FORM]\r\nStartPanel=0\r\n[SYSTEM]\r\nDataFile=" + dataSet.toUtf8() + "\r\n", {"VerUpdate 0", "Start 2"}, true},
      {"[FORM]\r\nStartPanel=1\r\n[SYSTEM]\r\nDataFile=" + dataSet.toUtf8() + "\r\n", {"VerUpdate 0", "Load Household.bts"}, true},
      {"[FORM]\r\nStartPanel=1\r\n[SYSTEM]\r\nDataFile=" + UserPath.toUtf8() + "Gone.bts\r\n", {"VerUpdate 0"}, false},
  };
  for (const Case& c : cases) {
    log.clear();
    // The name is global and would otherwise carry over from the case before, hiding whether this
    // start filled it.
    DataFileName.clear();
    WriteIni(c.ini);
    TMainForm form;
    form.FormCreate(&form);
    EXPECT_EQ(log, c.expected) << c.ini.toStdString();
    EXPECT_EQ(DataFileName.isEmpty(), !c.dataSetKept) << c.ini.toStdString();
    EXPECT_FALSE(TerminateAtStart);
  }
}

// The settings ask for the panel, yet the path given as an argument wins: the data set is loaded
// and no "Start" entry appears.
TEST_F(MainFormLifecycle, DataSetOnCommandLineOpensWithoutPanel) {
  const QString dataSet = DataSet(QStringLiteral("Given.bts"));
  nk::SetProgramArguments({QStringLiteral("NK6"), QStringLiteral("/ORVIK"), dataSet});
  WriteIni("[FORM]\r\nStartPanel=0\r\n");
  TMainForm form;
  form.FormCreate(&form);
  EXPECT_EQ(log, QStringList({"VerUpdate 0", "Load Given.bts"}));
}

// No data file is named in these settings, so StartPanel=1 leaves just the placement to look at. A
// missing FormState counts as maximized.
TEST_F(MainFormLifecycle, PlacementAndStateRestoredFromSettings) {
  struct Case {
    QByteArray form;
    Qt::WindowStates state;
    QString bounds;  // empty: left and top restored, size from the default placement
  };
  const Case cases[] = {
      {"FormBounds=30,40,700,500\r\nFormState=Normal\r\n", Qt::WindowNoState, "30,40,700,500"},
      {"FormBounds=30,40,700,500\r\nFormState=Min\r\n", Qt::WindowMinimized, "30,40,700,500"},
      {"FormBounds=30,40,700,500\r\n", Qt::WindowMaximized, "30,40,700,500"},
      {"FormBounds=30,40,wide\r\nFormState=Normal\r\n", Qt::WindowNoState, ""},
  };
  for (const Case& c : cases) {
    WriteIni("[FORM]\r\n" + c.form + "StartPanel=1\r\n");
    TMainForm form;
    form.FormCreate(&form);
    // The window is not shown here, so this is the state the form asked for, with no window
    // manager having a say.
    EXPECT_EQ(form.windowState(), c.state) << c.form.toStdString();
    if (!c.bounds.isEmpty()) {
      EXPECT_EQ(MainFormBounds, c.bounds);
      EXPECT_EQ(form.geometry(), QRect(30, 40, 700, 500));
    } else {
      EXPECT_TRUE(MainFormBounds.startsWith(QStringLiteral("30,40,"))) << MainFormBounds.toStdString();
      // Rules out that an unreadable width and the missing height were taken as 0 instead of
      // coming from the default placement.
      EXPECT_NE(MainFormBounds, QStringLiteral("30,40,0,0"));
    }
  }
}

// A stored placement no screen can hold, one without a size, and one of a screen that is gone:
// the window maps on the screen at a usable size, and that placement is what it stores.
TEST_F(MainFormLifecycle, StoredBoundsOffTheScreensOpenAUsableWindowOnIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect defaults = nk::DefaultFormBounds(screen);
  struct Case {
    QByteArray bounds;
    QRect placed;
  };
  // A size larger than the screen, or none at all, gives up the stored place altogether for the
  // default one. A size that is too small is raised to the usable minimum, and its far-off place
  // is brought to the work area's corner. In the last case the width of 5000 alone is enough to
  // fall back.
  const Case cases[] = {
      {"0,0,20000,20000", defaults},
      {"0,0,0,0", defaults},
      {"-100000,-100000,40,40", QRect(screen.topLeft(), nk::kUsableWindowMinimum)},
      {"100,-50,5000,400", defaults},
  };
  for (const Case& c : cases) {
    WriteIni("[FORM]\r\nFormBounds=" + c.bounds + "\r\nFormState=Normal\r\nStartPanel=1\r\n");
    TMainForm form;
    form.FormCreate(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form)) << c.bounds.toStdString();
    EXPECT_EQ(form.size(), c.placed.size()) << c.bounds.toStdString();
    // Checks the outer rectangle with title bar and borders, since a window can have its content
    // on the screen and its title bar out of reach.
    EXPECT_TRUE(screen.contains(form.frameGeometry())) << c.bounds.toStdString();
    // A window put in the work area's corner stands inside it with its frame.
    const QMargins frame = form.windowHandle()->frameMargins();
    // Placements are stored as the content's rectangle, without the frame. For a window in the
    // corner the content therefore starts further in: with a left border of 4 and a title bar of
    // 24, a work area at 0,0 gives 4,24.
    const QRect placed = c.placed.topLeft() == screen.topLeft() ? c.placed.translated(frame.left(), frame.top()) : c.placed;
    EXPECT_EQ(MainFormBounds, nk::FormBoundsText(placed)) << c.bounds.toStdString();
  }
}

// On an X server with a window manager, where the frame is the window manager's: the place a close
// writes is the one the window came up at, open after open; a window the user moves partly off the
// screen, or restores from maximised or minimised, stays where the user or the stored place puts it.
TEST_F(MainFormLifecycle, OnTheXServerTheStoredPlaceStaysTheUsersPlace) {
  // Elsewhere the check is handed over by the test's full name, and nothing below runs in this
  // process. The name in the string has to follow if the test is renamed.
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("MainFormLifecycle.OnTheXServerTheStoredPlaceStaysTheUsersPlace"));
    return;
  }
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  // The window manager adds its frame some time after the window is mapped. Until then both
  // rectangles are equal, and a place read too early would lack the frame's offset.
  const auto framed = [](TMainForm& form) {
    return QTest::qWaitFor([&] { return form.isVisible() && form.frameGeometry() != form.geometry(); },
                           nktest::kWindowWaitMs);
  };
  const auto closeWindow = [](TMainForm& form) {
    FrameType = ftViewer;  // as with a data set open, which writes the placement
    form.close();
  };
  // Open and close five times: every close writes the place it was opened at (a place whose
  // title bar was above the screen once comes down under it, then stays).
  const struct {
    const char* bounds;
    const char* state;
  } cycles[] = {{"100,80,700,500", "Normal"}, {"100,80,700,500", "Max"}, {"0,0,700,500", "Normal"},
                {"300,200,640,480", "Min"}};
  // The settings are written once per cycle, before the rounds, so each later round opens from
  // what the round before stored. An error of one frame height per open would add up and show in
  // the second round.
  for (const auto& c : cycles) {
    SCOPED_TRACE(testing::Message() << c.bounds << " " << c.state);
    WriteIni(QByteArray("[FORM]\r\nFormBounds=") + c.bounds + "\r\nFormState=" + c.state + "\r\nStartPanel=1\r\n");
    QString first;
    for (int round = 0; round < 5; ++round) {
      TMainForm form;
      form.FormCreate(&form);
      form.show();
      // A minimised window is not asked for a frame; it is enough that it has a native window and
      // counts as visible.
      if (QByteArray(c.state) != "Min") ASSERT_TRUE(framed(form)) << round;
      else ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowHandle() != nullptr && form.isVisible(); }, nktest::kWindowWaitMs));
      nktest::XDoTool({QStringLiteral("getwindowgeometry"), QString::number(form.winId())});  // the server has answered
      closeWindow(form);
      const QString stored = ReadForm(QStringLiteral("FormBounds"));
      EXPECT_EQ(ReadForm(QStringLiteral("FormState")).toStdString(), c.state) << round;
      // The first close gives the reference for the four that follow. It need not equal the
      // starting text, because a title bar above the screen is allowed to be brought down once.
      if (round == 0) first = stored;
      else EXPECT_EQ(stored.toStdString(), first.toStdString()) << round;
      // The place at 0,0 is left out here for that one correction; the others must be stored
      // unchanged from the first round on.
      if (round == 0 && QByteArray(c.bounds) != "0,0,700,500") EXPECT_EQ(stored.toStdString(), c.bounds);
    }
  }

  // Moves the user makes with the window manager: each stays, and is what the close writes.
  const auto moveTo = [](TMainForm& form, const QPoint& at) {
    // Waits until the window has left 100,80, the place every state is restored to first. It does
    // not insist on the exact target, so callers read the place reached from the form.
    nktest::XDoTool({QStringLiteral("windowmove"), QStringLiteral("--sync"), QString::number(form.winId()),
                     QString::number(at.x()), QString::number(at.y())});
    return QTest::qWaitFor([&] { return form.geometry().topLeft() != QPoint(100, 80); }, nktest::kWindowWaitMs);
  };
  const auto staysAt = [](TMainForm& form, const QPoint& at) {
    // Nothing moves it afterwards while the server answers and the loop turns.
    nktest::XDoTool({QStringLiteral("getwindowgeometry"), QString::number(form.winId())});
    // The wait is for a movement that should not come, so success means running into the full 1.5
    // seconds.
    return !QTest::qWaitFor([&] { return form.geometry().topLeft() != at; }, 1500);
  };
  // The window reaches its normal state in three ways: opened so, restored from maximised, or
  // restored from minimised. From there on all three go through the same steps.
  for (const char* state : {"Normal", "Max", "Min"}) {
    SCOPED_TRACE(state);
    WriteIni(QByteArray("[FORM]\r\nFormBounds=100,80,700,500\r\nFormState=") + state + "\r\nStartPanel=1\r\n");
    TMainForm form;
    form.FormCreate(&form);
    form.show();
    if (QByteArray(state) == "Max") {
      // The maximised flag can be set before the window has its new size, so the frame's width is
      // checked too.
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized() && form.frameGeometry().width() == work.width(); },
                                  nktest::kWindowWaitMs));
    } else if (QByteArray(state) == "Min") {
      ASSERT_TRUE(QTest::qWaitFor([&] { return form.windowHandle() != nullptr && form.isVisible(); }, nktest::kWindowWaitMs));
    }
    if (QByteArray(state) == "Max") {
      // Restored by a double click on the title bar, as the window manager does it: aimed once the
      // server has the window where the program takes it to be.
      ASSERT_TRUE(nktest::WaitForPlaceOnServer(&form)) << "the maximised window is not in place on the X server";
      const QRect f = form.frameGeometry();
      // Aims at the middle of the title bar's height: with the frame's top at 0 and the content's
      // top at 24, the click goes to y = 12.
      const QPoint title(f.center().x(), f.top() + (form.geometry().top() - f.top()) / 2);
      nktest::XDoTool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y())});
      nktest::XDoTool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("1")});
    } else if (QByteArray(state) == "Min") {
      form.setWindowState(Qt::WindowNoState);  // restored from the task bar
      form.activateWindow();
    }
    // Whatever the state at opening, the stored normal rectangle must be in force before the move.
    // moveTo relies on this, as it recognises a move by the window leaving 100,80.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isMaximized() && !form.isMinimized() && form.geometry() == QRect(100, 80, 700, 500) &&
                                              form.frameGeometry() != form.geometry(); },
                                nktest::kWindowWaitMs))
        << form.geometry().x() << "," << form.geometry().y() << " " << form.width() << "x" << form.height() << (form.isMaximized() ? " maximised" : "");
    // Dragged partly past the screen's left and bottom edges, on purpose.
    const QPoint off(work.left() - 300, work.bottom() - 200);
    // With the work area's left at 0, a 700 wide window at -300 still shows 400 columns, and about
    // 200 of its 500 rows stay above the bottom edge. Enough remains in view that the program has
    // to take this for a place the user chose.
    ASSERT_TRUE(moveTo(form, off));
    // The place actually reached is the yardstick from here on, through minimising, restoring and
    // the stored text.
    const QPoint at = form.geometry().topLeft();
    EXPECT_TRUE(staysAt(form, at)) << form.x() << "," << form.y();
    // Minimised and restored, it comes back there.
    form.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMinimized(); }, nktest::kWindowWaitMs));
    form.setWindowState(Qt::WindowNoState);
    form.activateWindow();
    // Waits for activation as well, so that the restore is finished before the place is watched.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isMinimized() && form.isActiveWindow(); }, nktest::kWindowWaitMs));
    EXPECT_TRUE(staysAt(form, at)) << form.x() << "," << form.y();
    closeWindow(form);
    EXPECT_EQ(ReadForm(QStringLiteral("FormBounds")), nk::FormBoundsText(QRect(at, QSize(700, 500))));
    EXPECT_EQ(ReadForm(QStringLiteral("FormState")), QStringLiteral("Normal"));
  }
}

// A prepared updater cuts the start short: it is launched with the program folder, the work copy
// is cleared, and neither a panel nor a data set load follows. No settings file is left behind
// either.
TEST_F(MainFormLifecycle, PreparedUpdaterEndsStartAndRunsOnce) {
  updateAnswer = 1;
  const QString updater = DataSet(QStringLiteral("NKUpdate"));
  // This replacement does not log, which is why no "VerUpdate" entry is expected. It hands the
  // updater's path back through the reference parameter.
  nk::MainFormServices().ExecuteVerUpdate = [&](int, QString& file) {
    file = updater;
    return 1;
  };
  TMainForm form;
  form.FormCreate(&form);
  EXPECT_EQ(log, QStringList({"Updater " + updater + " /opt/nokaru/", "Clear"}));
  EXPECT_TRUE(TerminateAtStart);
  EXPECT_FALSE(QFileInfo::exists(IniFile()));
}

// An updater that cannot start is told, at start and at close; the start then goes on with the
// work copy kept.
TEST_F(MainFormLifecycle, UpdaterThatCannotStartIsToldAndTheProgramGoesOn) {
  updaterStarts = false;
  const QString updater = DataSet(QStringLiteral("NKUpdate"));
  nk::MainFormServices().ExecuteVerUpdate = [&](int, QString& file) {
    file = updater;
    return 1;
  };
  const QString told = QStringLiteral("アップデートプログラムを起動できませんでした。\rアップデートは行われません。\r\r") + updater;
  {
    // Has to exist before the form is created, because it answers the message that appears during
    // FormCreate.
    nktest::ScopedMessageResponder answers;
    TMainForm form;
    form.FormCreate(&form);
    EXPECT_EQ(answers.Texts(), QStringList{told});
    EXPECT_FALSE(TerminateAtStart);
    EXPECT_FALSE(log.contains(QStringLiteral("Clear"))) << log.join(u'|').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Start 1"))) << log.join(u'|').toStdString();
    // The name is dropped after the failed launch, so a later close does not try the same updater
    // again.
    EXPECT_TRUE(form.UpdateFileName.isEmpty());
  }
  log.clear();
  FrameType = ftViewer;
  nktest::ScopedMessageResponder answers;
  TMainForm form;
  // Set directly, without FormCreate, to take the close path alone. One attempt and one message
  // are expected there.
  form.UpdateFileName = updater;
  bool canClose = true;
  form.FormCloseQuery(&form, canClose);
  EXPECT_EQ(log.filter(QStringLiteral("Updater")).size(), 1);
  EXPECT_EQ(answers.Texts(), QStringList{told});
}

TEST_F(MainFormLifecycle, ShowWithoutDataSetHidesFrames) {
  TMainForm form;
  form.setWindowTitle(QStringLiteral("old"));
  // Starts from the opposite values, an old caption and a viewer frame, so that the checks below
  // prove FormShow changed them.
  FrameType = ftViewer;
  form.FormShow(&form);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("ノカル６"));
  EXPECT_EQ(FrameType, ftNone);
  EXPECT_TRUE(log.isEmpty());
}

// The month saved is the one the access date lies in: 2026/11/30 gives 2026/11/01. With no file or
// no access date, 1980/01/01 stands in and a backup is due. An access date in the current month
// skips both the backup and ViewerMake, while a viewer table already rebuilt by the open skips
// ViewerMake alone.
TEST_F(MainFormLifecycle, ShowReadsDataSetAndMakesDueMonthlyBackup) {
  DataFileName = DataSet(QStringLiteral("Home.bts"));
  struct Case {
    QByteArray settings;  // TempDBPath + "Nokaru.BTF"; empty: no file
    bool viewerMadeByOpen;  // the open's table check rebuilt the viewer table
    QStringList expected;
  };
  const Case cases[] = {
      {"", false, {"Read", "MonthSave 1980/01/01", "ViewerMake", "Schedule", "FrameInit"}},
      {"[SYSTEM]\r\nUserName=x\r\n", false, {"Read", "MonthSave 1980/01/01", "ViewerMake", "Schedule", "FrameInit"}},
      {"[SYSTEM]\r\nAccessDate=2026/11/30\r\n", false, {"Read", "MonthSave 2026/11/01", "ViewerMake", "Schedule", "FrameInit"}},
      {"[SYSTEM]\r\nAccessDate=2026/11/30\r\n", true, {"Read", "MonthSave 2026/11/01", "Schedule", "FrameInit"}},
      {"[SYSTEM]\r\nAccessDate=2026/12/01\r\n", false, {"Read", "Schedule", "FrameInit"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // Captures the case by reference, which holds because the call is replaced again in each
    // round.
    nk::MainFormServices().ViewerMadeByOpen = [&c] { return c.viewerMadeByOpen; };
    // Removed first, so that each case sees its own settings or none.
    QFile::remove(TempDBPath + QStringLiteral("Nokaru.BTF"));
    if (!c.settings.isEmpty()) nktest::WriteAllBytes(TempDBPath + QStringLiteral("Nokaru.BTF"), c.settings);
    TMainForm form;
    form.FormShow(&form);
    EXPECT_EQ(log, c.expected) << c.settings.toStdString();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ノカル６：山田 - ") + DataFileName);
    EXPECT_EQ(FrameType, ftViewer);
    EXPECT_EQ(ViewType, vtBase);
  }
}

// A refusal by the table check must undo the opening: the data set's name is emptied and the frame
// hidden, leaving the window as if nothing had been opened.
TEST_F(MainFormLifecycle, DataSetRefusedByTheTableCheckShowsNoDataSet) {
  DataFileName = DataSet(QStringLiteral("Damaged.bts"));
  tablesPass = false;
  TMainForm form;
  FrameType = ftViewer;
  form.FormShow(&form);
  EXPECT_EQ(log, QStringList({"Read"}));  // no monthly backup, schedule or viewer
  EXPECT_EQ(form.windowTitle(), QStringLiteral("ノカル６"));
  EXPECT_EQ(FrameType, ftNone);
  EXPECT_TRUE(DataFileName.isEmpty());
}

TEST_F(MainFormLifecycle, FiscalMonthDecidesTheMonthlyBackup) {
  const QString settings = TempDBPath + QStringLiteral("Nokaru.BTF");
  nktest::WriteAllBytes(settings, "[SYSTEM]\r\nAccessDate=2026/12/10\r\n");
  // Fiscal months now run from the 25th to the 24th. A result of 0.0 means no backup is due;
  // otherwise the result is the start of the month to save.
  StartDayOfMonth = 25;
  // Today's fiscal month began on 2026/11/25; 2026/12/10 lies in it.
  EXPECT_EQ(nk::MonthlyBackupDue(settings, MainFormDate(2026, 11, 25)), 0.0);
  // Once the fiscal month of 2026/12/25 has begun, that of the access date is due.
  EXPECT_EQ(nk::MonthlyBackupDue(settings, MainFormDate(2026, 12, 25)), MainFormDate(2026, 11, 25));
  // A date that does not parse is date 0; a missing one is 1980/01/01.
  nktest::WriteAllBytes(settings, "[SYSTEM]\r\nAccessDate=2026/13/45\r\n");
  // The text is there but is no date, so it counts as date 0, and the expected value is taken from
  // the same service the program uses.
  EXPECT_EQ(nk::MonthlyBackupDue(settings, MainFormDate(2026, 12, 25)), nk::MainFormServices().FiscalMonthStart(0));
  nktest::WriteAllBytes(settings, "[SYSTEM]\r\n");
  // 1980/01/01 lies in the fiscal month that began on 1979/12/25.
  EXPECT_EQ(nk::MonthlyBackupDue(settings, MainFormDate(2026, 12, 25)), MainFormDate(1979, 12, 25));
}

// The error leaves FormShow unhandled, but a window left disabled by it could not be used or
// closed, so enabling has to happen on the way out too.
TEST_F(MainFormLifecycle, WindowEnabledAgainWhenMonthlyBackupFails) {
  DataFileName = DataSet(QStringLiteral("Home.bts"));
  nk::MainFormServices().NKDataMonthSave = [](TDateTime, const QString&) { throw std::runtime_error("disk full"); };
  TMainForm form;
  EXPECT_THROW(form.FormShow(&form), std::runtime_error);
  EXPECT_TRUE(form.isEnabled());
}

TEST_F(MainFormLifecycle, CloseQueryOutcomes) {
  struct Case {
    const char* name;
    TFrameType frame;
    bool registerReading, lineCut, viewCloses, firstRun;
    int saveAnswer;
    bool canClose;
    QStringList calls;
    bool placementWritten, iniRemains;
  };
  // The rows follow the order of the checks. A filling register or a running bulk delete refuses
  // before any call; then come the diaries, the view and the save question, each able to stop the
  // rest. Without a data set those three are skipped. The placement is written even when the save
  // is cancelled. Declining on a first run leaves no trace: no ConfigClose, and the settings file
  // is removed. A first run with nothing to save keeps it.
  const Case cases[] = {
      {"no data set", ftNone, false, false, true, false, 0, true, {"ConfigClose", "Clear"}, false, true},
      {"register filling", ftActual, true, false, true, false, 0, false, {}, false, true},
      {"bulk delete", ftViewer, false, true, true, false, 0, false, {}, false, true},
      {"register refuses", ftActual, false, false, false, false, 0, false, {"CloseDiaries", "CloseView"}, false, true},
      {"save cancelled", ftViewer, false, false, true, false, 2, false, {"CloseDiaries", "CloseView", "ConfirmSave"}, true, true},
      {"saved", ftViewer, false, false, true, false, 6, true, {"CloseDiaries", "CloseView", "ConfirmSave", "ConfigClose", "Clear"}, true, true},
      {"nothing to save", ftViewer, false, false, true, true, 0, true, {"CloseDiaries", "CloseView", "ConfirmSave", "ConfigClose", "Clear"}, true, true},
      {"declined", ftViewer, false, false, true, false, 7, true, {"CloseDiaries", "CloseView", "ConfirmSave", "ConfigClose", "Clear"}, true, true},
      {"declined first run", ftViewer, false, false, true, true, 7, true, {"CloseDiaries", "CloseView", "ConfirmSave", "Clear"}, false, false},
  };
  for (const Case& c : cases) {
    log.clear();
    // Written anew for each case, without a FORM section, so a placement found afterwards comes
    // from this close, and a missing file was removed by it.
    WriteIni("[SYSTEM]\r\nDataFile1=x\r\n");
    FrameType = c.frame;
    RegisterReading = c.registerReading;
    LineCutRunning = c.lineCut;
    viewCloses = c.viewCloses;
    FirstRun = c.firstRun;
    saveAnswer = c.saveAnswer;
    nktest::ScopedMessageResponder answers;
    TMainForm form;
    form.setGeometry(40, 50, 640, 480);
    bool canClose = true;
    form.FormCloseQuery(&form, canClose);
    EXPECT_EQ(canClose, c.canClose) << c.name;
    EXPECT_EQ(log, c.calls) << c.name;
    EXPECT_EQ(QFileInfo::exists(IniFile()), c.iniRemains) << c.name;
    if (c.iniRemains) EXPECT_EQ(ReadForm(QStringLiteral("FormBounds")) == QStringLiteral("40,50,640,480"), c.placementWritten) << c.name;
    // The bulk delete is the one refusal that is explained to the user; a register still filling
    // refuses without a message.
    EXPECT_EQ(answers.Texts(), c.lineCut ? QStringList{"一括削除中に終了することはできません。"} : QStringList{}) << c.name;
    EXPECT_TRUE(form.isEnabled()) << c.name;
  }
}

// A diary window whose text could not be saved stays open: the close stops before the view and
// the data set are touched.
TEST_F(MainFormLifecycle, DiaryWindowThatStaysOpenStopsTheClose) {
  FrameType = ftViewer;
  diariesClose = false;
  TMainForm form;
  bool canClose = true;
  form.FormCloseQuery(&form, canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(log, QStringList({"CloseDiaries"}));
}

// The state and the rectangle are stored separately: a window closed maximized writes "Max"
// together with the rectangle it had before.
TEST_F(MainFormLifecycle, ClosingKeepsTheLastNormalPlacement) {
  FrameType = ftViewer;
  struct Case {
    Qt::WindowState state;
    const char* stored;
  };
  const Case cases[] = {{Qt::WindowMaximized, "Max"}, {Qt::WindowMinimized, "Min"}, {Qt::WindowNoState, "Normal"}};
  for (const Case& c : cases) {
    TMainForm form;
    form.setGeometry(40, 50, 640, 480);
    // Called by hand because the window is not shown in this test. It is the step that records the
    // normal placement, so it has to run before the state changes.
    form.FormResize(&form);
    EXPECT_EQ(MainFormBounds, QStringLiteral("40,50,640,480"));
    form.setWindowState(c.state);
    form.FormResize(&form);  // a maximized or minimized window leaves the normal placement alone
    bool canClose = true;
    form.FormCloseQuery(&form, canClose);
    EXPECT_EQ(ReadForm(QStringLiteral("FormState")), QString::fromLatin1(c.stored));
    EXPECT_EQ(ReadForm(QStringLiteral("FormBounds")), QStringLiteral("40,50,640,480")) << c.stored;
  }
}

TEST_F(MainFormLifecycle, ErrorDuringCloseKeepsWindowAndDataSetOpen) {
  TMainForm form;
  // Shown before FrameType is set: FormShow without a data set puts FrameType back to ftNone, and
  // the close would then skip the save question.
  form.show();
  FrameType = ftViewer;  // as if a data set were open
  // The return type is spelled out because the body just throws; deduced as void, it would not fit
  // a call that returns int.
  nk::MainFormServices().DBConfirmSave = [](QString&) -> int { throw EInOutError(QStringLiteral("書き込めません"), 28); };
  nktest::ScopedMessageResponder answers;
  // The error must not escape from close(). It is shown to the user with its own text, and the
  // close counts as refused, so the work copy is not cleared and nothing unsaved is lost.
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(answers.Texts(), QStringList{"書き込めません"});
  EXPECT_FALSE(log.contains(QStringLiteral("Clear")));
}

TEST_F(MainFormLifecycle, UpdaterStartsOnceAtClose) {
  FrameType = ftViewer;
  TMainForm form;
  form.UpdateFileName = DataSet(QStringLiteral("NKUpdate"));
  bool canClose = true;
  form.FormCloseQuery(&form, canClose);
  EXPECT_EQ(log.filter(QStringLiteral("Updater")).size(), 1);
  log.clear();
  // A path with no file behind it is passed over without a launch attempt.
  form.UpdateFileName = UserPath + QStringLiteral("Missing");
  form.FormCloseQuery(&form, canClose);
  EXPECT_TRUE(log.filter(QStringLiteral("Updater")).isEmpty());
}

// Closes the same window twice, first cancelled at the save question and then saved. FormClosed
// must come for the accepted close alone, hence a count of 1 after both.
TEST_F(MainFormLifecycle, RefusedCloseEventKeepsWindowOpen) {
  saveAnswer = 2;
  TMainForm form;
  int closed = 0;
  QObject::connect(&form, &TMainForm::FormClosed, [&] { ++closed; });
  form.show();
  FrameType = ftViewer;  // as if a data set were open
  EXPECT_FALSE(form.close());
  EXPECT_TRUE(form.isVisible());
  saveAnswer = 6;
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(closed, 1);
}

// The empty main window: menu bar with the ten top menus, the white speed bar, the caption. With
// NK_SCREENSHOT set, the picture is also written there for a look.
TEST_F(MainFormLifecycle, EmptyWindowDrawsMenusAndSpeedBar) {
  TMainForm form;
  form.setGeometry(0, 0, 800, 500);
  form.show();
  ASSERT_EQ(form.MainMenu->actions().size(), 10);
  EXPECT_EQ(form.MainMenu->actions().first()->text(), QStringLiteral("ﾌｧｲﾙ(&F)"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("ノカル６"));
  // Rendered by the widget itself into an image, so nothing lying over the window on the screen
  // can get into the picture.
  const QImage shot = form.grab().toImage();
  // Translated into the form's coordinates, since the panel's position in the picture depends on
  // what stands above it.
  const QPoint inBar = form.BtnPanel->mapTo(&form, QPoint(10, 10));
  EXPECT_EQ(QColor(shot.pixel(inBar)), QColor(Qt::white));
  EXPECT_EQ(form.BtnPanel->height(), 52);
  EXPECT_FALSE(form.StatusBar1->isVisible());
  const QString target = qEnvironmentVariable("NK_SCREENSHOT");
  if (!target.isEmpty()) shot.save(target);
}

}  // namespace
