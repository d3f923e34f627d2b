// Frame switching: the enabling rules over every frame state, FrameTypeChange on the window with
// stand-in frames, the view commands from the speed bar and the steps that leave a view.
#include <QAction>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "data/Periods.h"
#include "shell/MainFormFrames.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

// Enabled controls as a string over the controls 1..12 (account, calendar, budget, status,
// report, brand, font size, search, calculator, Palm, net bank, Agurippa).
QString EnabledText(const nk::FrameControls& c) {
  // One character for each entry, in the order of the array, so position n in the string is
  // control n: "000000001000" has only the ninth, the calculator, on. Comparing text lets a failed
  // case show the whole row at once.
  QString text;
  for (bool on : c.enabled) text += on ? QLatin1Char('1') : QLatin1Char('0');
  return text;
}

// The defaults describe actual lines, list type 0 and an import button that is not ready, so a
// case below spells out only the values that matter to it.
nk::FrameState FramesState(TFrameType frame, TViewType view, TActualMode mode = amActual, int listType = 0, bool ready = false) {
  nk::FrameState s;
  s.frame = frame;
  s.view = view;
  s.budgetMode = mode;
  s.actualListType = listType;
  s.importBtnReady = ready;
  return s;
}

// The rules are asked directly with a state value, so no window is built here. Whether a command
// is wired plays no part in this table; EnabledIsTheTableAndAWiredCommand covers that.
TEST(FrameControls, EnablingTableOverEveryState) {
  struct Case {
    const char* name;
    nk::FrameState state;
    const char* enabled;
    bool budgetHint;
  };
  // Reading a row: "000010101100" turns on controls 5, 7, 9 and 10, that is report, font size,
  // calculator and Palm. The Palm bit needs list type 3, actual lines and a ready button together;
  // the two rows after it drop one condition each and lose the bit. The budget hint follows the
  // view in a viewer but the budget mode in the register, so actual lines opened from the budget
  // viewer keep control 3 on and still get the actual hint.
  const Case cases[] = {
      {"no data set", FramesState(ftNone, vtBase), "000000001000", false},
      {"no data set, budget view kept", FramesState(ftNone, vtBud), "000000001000", false},
      {"money viewer", FramesState(ftViewer, vtBase), "111111111111", false},
      {"budget viewer", FramesState(ftViewer, vtBud), "010010111000", true},
      {"today's status", FramesState(ftViewer, vtInfo), "010010001000", false},
      {"investment analysis", FramesState(ftViewer, vtInv), "010011001000", false},
      {"register from money viewer", FramesState(ftActual, vtBase), "000010101000", false},
      {"register from budget viewer", FramesState(ftActual, vtBud, amBudget), "001010101000", true},
      {"register of actual lines from budget viewer", FramesState(ftActual, vtBud), "001010101000", false},
      {"search result", FramesState(ftActual, vtBase, amActual, 1), "000010111000", false},
      {"budget search result", FramesState(ftActual, vtBud, amBudget, 1), "001010111000", true},
      {"Palm import, button ready", FramesState(ftActual, vtBase, amActual, 3, true), "000010101100", false},
      {"Palm import, button not ready", FramesState(ftActual, vtBase, amActual, 3, false), "000010101000", false},
      {"Palm list of budget lines", FramesState(ftActual, vtBase, amBudget, 3, true), "000010101000", true},
      {"net-bank import", FramesState(ftActual, vtBase, amActual, 4, true), "000010101010", false},
      {"Agurippa import", FramesState(ftActual, vtBase, amActual, 5, true), "000010101001", false},
      {"periodic entries", FramesState(ftActual, vtBase, amActual, 2, true), "000010101000", false},
  };
  for (const Case& c : cases) {
    const nk::FrameControls controls = nk::FrameControlsFor(c.state);
    EXPECT_EQ(EnabledText(controls), QLatin1String(c.enabled)) << c.name;
    EXPECT_EQ(controls.searchHint,
              c.budgetHint ? QStringLiteral("予算データを検索します") : QStringLiteral("アクチュアルデータを検索します"))
        << c.name;
    // Both captions depend on the frame alone: a budget view kept without a data set still gets
    // the wording for no data.
    const bool none = c.state.frame == ftNone;
    EXPECT_EQ(controls.openCaption, none ? QStringLiteral("データを開く(&O)．．．") : QStringLiteral("他のデータを開く(&O)．．．")) << c.name;
    EXPECT_EQ(controls.reopenCaption, none ? QStringLiteral("データを開き直す(&R)") : QStringLiteral("他のデータを開き直す(&R)")) << c.name;
  }
}

TEST(FrameControls, BudgetViewerUnitFromTheMoneyViewer) {
  // Daily (a month by day) and weekly give the fiscal year by month; the others stay.
  const int expected[7] = {0, 3, 3, 3, 4, 5, 6};
  // Index 0 is only a filler so that the unit can index the array directly: units 1 and 2 are
  // raised to 3, while 3 to 6 come back unchanged.
  for (int unit = 1; unit <= 6; ++unit) EXPECT_EQ(nk::BudViewDispUnitFor(unit), expected[unit]) << unit;
}

TEST(FrameControls, OneWheelStepWithinTheScrollBarAndTheRows) {
  struct Case {
    nk::RegisterScrollState state;  // position, minimum, maximum, topRow, visibleRows, rowCount
    bool down;
    int expected;  // -1: no step
  };
  // Two limits stop a step down. With 30 rows and 10 visible, top row 19 shows rows up to 28, so
  // one more step is allowed; top row 20 already shows row 29 and blocks it, although the bar
  // stands at 5 of 10.
  const Case cases[] = {
      {{5, 0, 10, 5, 10, 30}, true, 6},
      {{10, 0, 10, 10, 10, 30}, true, -1},   // bar at its maximum
      {{5, 0, 10, 20, 10, 30}, true, -1},    // last row already visible
      {{5, 0, 10, 19, 10, 30}, true, 6},
      {{5, 0, 10, 5, 10, 30}, false, 4},
      {{0, 0, 10, 0, 10, 30}, false, -1},    // bar at its minimum
  };
  for (const Case& c : cases) {
    const auto step = nk::RegisterWheelStep(c.state, c.down);
    // An empty result is mapped to -1, which cannot be mistaken for a position because the minimum
    // is 0 in these cases.
    EXPECT_EQ(step.value_or(-1), c.expected) << c.state.position << " " << c.state.topRow << " " << c.down;
  }
}

// --- On the window -----------------------------------------------------------------------

class FrameSwitching : public nktest::MainWindowTest {};

TEST_F(FrameSwitching, FrontFrameEnabledFramesAndExtraSteps) {
  WireStandInFrames();
  TMainForm& f = MakeForm();
  struct Case {
    TFrameType frame;
    TViewType view;
    QWidget* front;
    const char* extra;
  };
  const Case cases[] = {
      {ftViewer, vtBase, f.BaseViewFrame, nullptr},
      {ftViewer, vtBud, f.BudViewFrame, nullptr},
      {ftViewer, vtInfo, f.InfoViewFrame, "InfoActivate"},
      {ftViewer, vtInv, f.InvViewFrame, "InvActivate"},
      {ftActual, vtBase, f.ActualFrame, nullptr},
      {ftNone, vtBase, f.NoFramePage, nullptr},
  };
  for (const Case& c : cases) {
    log.clear();
    // Starts each case from the budget view, so that a change to the register or to no frame, both
    // called with vtBase, visibly leaves ViewType alone.
    ViewType = vtBud;
    f.FrameTypeChange(c.frame, c.view);
    EXPECT_EQ(FrameType, c.frame);
    // The register keeps the viewer it came from.
    EXPECT_EQ(ViewType, c.frame == ftViewer ? c.view : vtBud);
    EXPECT_EQ(f.FramePanel->currentWidget(), c.front) << c.frame << c.view;
    // The empty page is not in this list, so in the ftNone case all five frames must be disabled.
    for (QWidget* frame : {f.BaseViewFrame, f.BudViewFrame, f.InfoViewFrame, f.InvViewFrame, f.ActualFrame})
      EXPECT_EQ(frame->isEnabled(), frame == c.front) << frame->objectName().toStdString();
    // The whole log is compared, so an activation step that runs for the wrong view fails as well
    // as a missing one.
    EXPECT_EQ(log, c.extra != nullptr ? QStringList{QLatin1String(c.extra)} : QStringList{});
  }
}

TEST_F(FrameSwitching, EnabledIsTheTableAndAWiredCommand) {
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftNone, vtBase);
  // Nothing wired but the program's own calculator.
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(f.SpeedBarControl(k)->isEnabled(), k == 9) << k;

  // The same frame change is repeated after the wiring, so the wiring is the only difference from
  // the loop above: with no data set the table still holds back all but the calculator.
  WireSpeedBarCommands();
  f.FrameTypeChange(ftNone, vtBase);
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(f.SpeedBarControl(k)->isEnabled(), k == 9) << k;  // only the calculator
    EXPECT_EQ(f.SpeedBarLabel(k)->isEnabled(), k == 9) << k;
  }
  EXPECT_EQ(f.OpenMenu->text(), QStringLiteral("データを開く(&O)．．．"));

  // The budget viewer and today's status are the program's own: the money viewer's whole row is on.
  f.FrameTypeChange(ftViewer, vtBase);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(f.SpeedBarControl(k)->isEnabled()) << k;
  WireStandInFrames();
  f.FrameTypeChange(ftViewer, vtBase);
  for (int k = 1; k <= 12; ++k) EXPECT_TRUE(f.SpeedBarControl(k)->isEnabled()) << k;
  EXPECT_EQ(f.ReopenMenu->text(), QStringLiteral("他のデータを開き直す(&R)"));

  BudgetMode = amBudget;
  f.FrameTypeChange(ftActual, vtBase);
  EXPECT_EQ(f.SearchBtn->toolTip(), QStringLiteral("予算データを検索します"));
  EXPECT_EQ(actualSearchHint, QStringLiteral("予算データを検索します"));
  BudgetMode = amActual;
  // List type 4 with a ready button and actual lines is the net-bank row of the table, so control
  // 11 comes on while Palm, control 10, stays off.
  ActualListType = 4;
  importReady = true;
  f.FrameTypeChange(ftActual, vtBase);
  EXPECT_TRUE(f.NetBankBtn->isEnabled());
  EXPECT_FALSE(f.PalmBtn->isEnabled());
  EXPECT_EQ(actualSearchHint, QStringLiteral("アクチュアルデータを検索します"));
}

TEST_F(FrameSwitching, BudgetButtonOpensTheBudgetViewerAndClosesTheRegisterItCameFrom) {
  WireStandInFrames();
  WireSpeedBarCommands();
  TMainForm& f = MakeForm();
  DispUnit = duMonthly;
  f.FrameTypeChange(ftViewer, vtBase);
  RunWindow([&] { QTest::mouseClick(f.BudViewBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  // The unit has to be set before the frame is initialised, and the log keeps that order. Monthly
  // is unit 3 and passes through unchanged.
  EXPECT_EQ(log, QStringList({QStringLiteral("BudUnit 3 ") + GetDispUnitName(3), "BudInit"}));
  EXPECT_EQ(FrameType, ftViewer);
  EXPECT_EQ(ViewType, vtBud);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.BudViewFrame);

  // A register opened from the budget viewer: the button only closes it.
  log.clear();
  // The vtBase given here is not taken over: a change to the register keeps ViewType at vtBud from
  // the click above. That is why the button is enabled and why it closes the register without
  // setting a unit or initialising the budget viewer again.
  f.FrameTypeChange(ftActual, vtBase);
  EXPECT_TRUE(f.BudViewBtn->isEnabled());
  RunWindow([&] { QTest::mouseClick(f.BudViewBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  EXPECT_EQ(log, QStringList({"ActualClosed"}));

  // The quarterly unit stays quarterly.
  log.clear();
  DispUnit = duQuarter;
  f.FrameTypeChange(ftViewer, vtBase);
  f.BudViewMenuClick();
  EXPECT_EQ(log, QStringList({QStringLiteral("BudUnit 4 ") + GetDispUnitName(4), "BudInit"}));
}

TEST_F(FrameSwitching, ViewCommandsInitTheirFrameFirst) {
  WireStandInFrames();
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  RunWindow([&] { QTest::mouseClick(f.InfoBtn, Qt::LeftButton, {}, QPoint(15, 15)); });
  // The command initialises the frame before the frame change activates it, so the activation
  // finds a frame that is already set up.
  EXPECT_EQ(log, QStringList({"InfoInit", "InfoActivate"}));
  EXPECT_EQ(ViewType, vtInfo);

  log.clear();
  f.BaseViewMenuClick();
  // Going back to the money viewer logs only the close of the status view; no activation step
  // follows, as the money viewer has none.
  EXPECT_EQ(log, QStringList({"InfoClose"}));

  log.clear();
  f.FrameTypeChange(ftViewer, vtBase);
  f.InvestMenuClick();
  EXPECT_EQ(log, QStringList({"InvInit", "InvActivate"}));
  EXPECT_EQ(ViewType, vtInv);
}

TEST_F(FrameSwitching, CommandsOfFramesNotWiredDoNothing) {
  nk::MainFormServices().InvViewFrameInit = nullptr;  // as every frame whose unit is not there
  TMainForm& f = MakeForm();
  f.FrameTypeChange(ftViewer, vtBase);
  // With no init function the command has to stop before the frame change; otherwise the
  // investment frame would come to the front without having been filled.
  f.InvestMenuClick();
  EXPECT_EQ(ViewType, vtBase);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.BaseViewFrame);
}

TEST_F(FrameSwitching, LeavingTheViewBeforeADataSetCommand) {
  WireStandInFrames();
  nk::MainFormServices().CloseDiaryWindows = [this] {
    Log(QStringLiteral("CloseDiaries"));
    // Answers that the diary windows did close, so the cases that reach this step go on to close
    // the view itself.
    return true;
  };
  TMainForm& f = MakeForm();
  struct Case {
    const char* name;
    TFrameType frame;
    TViewType view;
    bool reading, lineCut, registerCloses;
    bool goesOn;
    QStringList calls;
  };
  // The order matters: a running fill or bulk deletion refuses before anything is closed, hence
  // the empty call lists. After that the diaries close first, then the view. A register that stays
  // open makes the result false, but by then the diaries have been closed.
  const Case cases[] = {
      {"register being filled", ftActual, vtBase, true, false, true, false, {}},
      {"bulk deletion", ftActual, vtBase, false, true, true, false, {}},
      {"money viewer", ftViewer, vtBase, false, false, true, true, {"CloseDiaries"}},
      {"budget viewer", ftViewer, vtBud, false, false, true, true, {"CloseDiaries", "BudClose"}},
      {"today's status", ftViewer, vtInfo, false, false, true, true, {"CloseDiaries", "InfoClose"}},
      {"investment analysis", ftViewer, vtInv, false, false, true, true, {"CloseDiaries", "InvClose"}},
      {"register closes", ftActual, vtBud, false, false, true, true, {"CloseDiaries", "ActualClosed"}},
      {"register stays", ftActual, vtBud, false, false, false, false, {"CloseDiaries", "ActualClosed"}},
  };
  for (const Case& c : cases) {
    log.clear();
    // The globals are set directly instead of through FrameTypeChange, so no activation step gets
    // into the log and only the calls made by LeaveView are compared.
    FrameType = c.frame;
    ViewType = c.view;
    RegisterReading = c.reading;
    LineCutRunning = c.lineCut;
    registerCloses = c.registerCloses;
    // A new responder for each case keeps its texts apart. Only the bulk deletion explains its
    // refusal with a message; the register being filled refuses silently.
    nktest::ScopedMessageResponder answers;
    EXPECT_EQ(f.LeaveView(), c.goesOn) << c.name;
    EXPECT_EQ(log, c.calls) << c.name;
    EXPECT_EQ(answers.Texts(), c.lineCut ? QStringList{"一括削除中に終了することはできません。"} : QStringList{}) << c.name;
  }
}

}  // namespace

namespace {

// The program's own investment analysis frame: the view command brings it to the front, its close
// button goes back to the money viewer. (Its work tables need a data set: its filling is logged.)
TEST_F(FrameSwitching, InvestmentAnalysisOpensAndClosesItsFrame) {
  // Only the filling and the activation are replaced by log entries; the frame and its close
  // button are the real ones.
  nk::MainFormServices().InvViewFrameInit = [this] { Log(QStringLiteral("InvInit")); };
  nk::MainFormServices().InvViewFrameActivate = [this] { Log(QStringLiteral("InvActivate")); };
  TMainForm& f = MakeForm();
  TMainForm* const saved = MainForm;
  // The global main window has to be this one while the frame's own button is clicked, since the
  // test checks the switch back on f; the earlier value is restored at the end.
  MainForm = &f;
  f.FrameTypeChange(ftViewer, vtBase);
  f.InvestMenuClick();
  EXPECT_EQ(ViewType, vtInv);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.InvViewFrame);
  // The class is checked by its name, which proves that the real frame is in place without needing
  // its header; the button below is likewise found by its object name.
  EXPECT_TRUE(f.InvViewFrame->inherits("TInvViewFrame"));
  EXPECT_EQ(log, QStringList({"InvInit", "InvActivate"}));
  auto* close = f.InvViewFrame->findChild<QWidget*>(QStringLiteral("CloseBtn"));
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(ViewType, vtBase);
  EXPECT_EQ(f.FramePanel->currentWidget(), f.BaseViewFrame);
  MainForm = saved;
}

}  // namespace
