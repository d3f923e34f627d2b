// Frame switching of the main window: the five view frames in FramePanel, FrameTypeChange with
// the enabling rules of the speed bar, the view commands and the steps that leave a view.
#include "shell/MainFormFrames.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QStackedWidget>

#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "data/Periods.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/FuncsScreen.h"

namespace nk {

// Works from the state alone, without touching a widget. SetSpeedBarEnabled combines the result
// with the commands that are wired and applies it to the window.
FrameControls FrameControlsFor(const FrameState& s) {
  FrameControls c;
  const bool viewer = s.frame == ftViewer;
  const bool actual = s.frame == ftActual;
  const bool baseView = viewer && s.view == vtBase;
  const bool baseOrBud = viewer && (s.view == vtBase || s.view == vtBud);
  // An import button of the register: a register of actual lines of that list type whose own
  // import button can be used.
  const auto importList = [&](int listType) {
    // The money viewer enables all three import buttons; the register enables only the one that
    // matches its list type. A ready register of actual lines with type 4 enables sbNetBank and
    // neither sbPalm nor sbAgurippa.
    return baseView || (actual && s.budgetMode == amActual && s.actualListType == listType && s.importBtnReady);
  };
  c.enabled[sbAccount] = baseView;
  c.enabled[sbCalendar] = viewer;
  // In the register, view still names the viewer it was opened from, so the button serves as the
  // way back to the budget viewer.
  c.enabled[sbBudView] = baseView || (actual && s.view == vtBud);
  c.enabled[sbInfo] = baseView;
  c.enabled[sbReport] = viewer || actual;
  c.enabled[sbBRate] = viewer && (s.view == vtBase || s.view == vtInv);
  c.enabled[sbFontSize] = baseOrBud || actual;
  c.enabled[sbSearch] = baseOrBud || (actual && s.actualListType == 1);
  c.enabled[sbCalcurator] = true;
  c.enabled[sbPalm] = importList(3);
  c.enabled[sbNetBank] = importList(4);
  c.enabled[sbAgurippa] = importList(5);

  // A viewer is judged by its view and the register by its budgetMode, as a register of budget
  // lines can be open whatever viewer lies behind it.
  const bool budget = (viewer && s.view == vtBud) || (actual && s.budgetMode == amBudget);
  c.searchHint = budget ? QStringLiteral("予算データを検索します") : QStringLiteral("アクチュアルデータを検索します");
  if (s.frame == ftNone) {
    c.openCaption = QStringLiteral("データを開く(&O)．．．");
    c.reopenCaption = QStringLiteral("データを開き直す(&R)");
  } else {
    c.openCaption = QStringLiteral("他のデータを開く(&O)．．．");
    c.reopenCaption = QStringLiteral("他のデータを開き直す(&R)");
  }
  return c;
}

// Monthly and weekly units become yearly for the budget viewer; other units pass unchanged.
int BudViewDispUnitFor(int dispUnit) {
  return dispUnit == duMonthly || dispUnit == duWeekly ? static_cast<int>(duYearly) : dispUnit;
}

// Gives the next scroll position, or nullopt when the register should not move. Downward, the bar
// needs room and a row must still lie below the view: with topRow 10 and 20 visible rows, 30 rows
// give no step but 31 do. Upward, the minimum is the only limit.
std::optional<int> RegisterWheelStep(const RegisterScrollState& s, bool down) {
  if (down) {
    if (s.position < s.maximum && s.topRow + s.visibleRows < s.rowCount) return s.position + 1;
    return std::nullopt;
  }
  if (s.position > s.minimum) return s.position - 1;
  return std::nullopt;
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

void TMainForm::BuildFrames() {
  // Makes an empty page, names it and adds it to the stack. InvViewFrame comes ready from its own
  // function, so it is named and added by hand below.
  const auto slot = [this](const char* name) {
    auto* frame = new QFrame(FramePanel);
    frame->setObjectName(QLatin1String(name));
    FramePanel->addWidget(frame);
    return frame;
  };
  BaseViewFrame = slot("BaseViewFrame");
  BudViewFrame = slot("BudViewFrame");
  InfoViewFrame = slot("InfoViewFrame");
  InvViewFrame = MakeInvViewFrame(FramePanel);
  InvViewFrame->setObjectName(QStringLiteral("InvViewFrame"));
  FramePanel->addWidget(InvViewFrame);
  BuildActualFrame();
  BuildBudView();
  BuildInfoView();
}

// ViewType changes only for a viewer. The register leaves it as it was, which is how
// BudViewMenuClick and the speed bar know where the register came from.
void TMainForm::FrameTypeChange(TFrameType FT, TViewType VT) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  ClearUndoInfo();
  FrameType = FT;
  if (FT == ftViewer) ViewType = VT;

  QWidget* front = nullptr;
  if (FT == ftActual) {
    front = ActualFrame;
  } else if (FT == ftViewer) {
    // Indexed by ViewType, so the order has to follow TViewType: base, budget, info, investment.
    QWidget* const viewers[] = {BaseViewFrame, BudViewFrame, InfoViewFrame, InvViewFrame};
    front = viewers[ViewType];
  }
  for (QWidget* frame : {BaseViewFrame, BudViewFrame, InfoViewFrame, InvViewFrame, ActualFrame})
    frame->setEnabled(frame == front);
  // With ftNone there is no front frame: the loop above has disabled all five and the empty page
  // is shown.
  FramePanel->setCurrentWidget(front != nullptr ? front : NoFramePage);
  // The viewers are activated after their page has come to the front and been enabled.
  if (FT == ftViewer && ViewType == vtInfo && calls.InfoViewFrameActivate) calls.InfoViewFrameActivate();
  if (FT == ftViewer && ViewType == vtInv && calls.InvViewFrameActivate) calls.InvViewFrameActivate();

  // Comes last because it reads the FrameType and ViewType set above.
  SetSpeedBarEnabled();
}

// Enabled = the state's table and a command wired to the control.
void TMainForm::SetSpeedBarEnabled() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  nk::FrameState state;
  state.frame = FrameType;
  state.view = ViewType;
  state.budgetMode = BudgetMode;
  state.actualListType = ActualListType;
  state.importBtnReady = FrameType == ftActual && calls.ActualImportBtnReady && calls.ActualImportBtnReady();
  const nk::FrameControls table = nk::FrameControlsFor(state);

  // The entries have to stand in the order of the nk::sb indices, since the loop below pairs them
  // by position. The third depends on the frame because its button closes the register there and
  // opens the budget viewer elsewhere. The last two buttons share one command.
  const bool wired[nk::sbControlCount] = {
      bool(calls.AccAddMenuClick),
      bool(calls.CalendarMenuClick),
      FrameType == ftActual ? bool(calls.ActualClosed) : bool(calls.BudViewFrameInit),
      bool(calls.InfoViewFrameInit),
      bool(calls.ReportBtnClick),
      bool(calls.BRateMenuClick),
      bool(calls.FontSizeComboSelected),
      bool(calls.SearchBtnClick),
      bool(calls.CalcuratorMenuClick),
      bool(calls.PalmMenuClick),
      bool(calls.DownLoadMenuClick),
      bool(calls.DownLoadMenuClick),
  };
  for (int i = 0; i < nk::sbControlCount; ++i) {
    // A control whose command is not set stays disabled whatever the table says, and its label
    // follows it.
    const bool on = table.enabled[i] && wired[i];
    controls_[i]->setEnabled(on);
    labels_[i]->setEnabled(on);
  }
  SearchBtn->setToolTip(table.searchHint);
  if (calls.SetActualSearchHint) calls.SetActualSearchHint(table.searchHint);
  OpenMenu->setText(table.openCaption);
  ReopenMenu->setText(table.reopenCaption);
}

// --- View commands -----------------------------------------------------------------------

void TMainForm::BaseViewMenuClick() {
  if (FrameType == ftNone) return;
  // The money viewer is reached by closing whatever is in front of it, so that view can react
  // before it goes.
  nk::MainFormServices().CloseActiveView();
}

void TMainForm::BudViewMenuClick() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftActual) {
    // The register opened from the budget viewer returns to it.
    if (calls.ActualClosed) calls.ActualClosed();
    return;
  }
  if (FrameType == ftNone || !calls.BudViewFrameInit) return;
  const int unit = nk::BudViewDispUnitFor(DispUnit);
  if (calls.BudViewSetDispUnit) calls.BudViewSetDispUnit(unit, GetDispUnitName(unit));
  // Set ahead of FrameTypeChange so that BudViewFrameInit already runs with the budget view as the
  // current one.
  ViewType = vtBud;
  calls.BudViewFrameInit();
  FrameTypeChange(ftViewer, vtBud);
}

void TMainForm::InfoMenuClick() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftNone || !calls.InfoViewFrameInit) return;
  // The viewer is prepared before it is shown; InvestMenuClick keeps the same order.
  calls.InfoViewFrameInit();
  FrameTypeChange(ftViewer, vtInfo);
}

void TMainForm::InvestMenuClick() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftNone || !calls.InvViewFrameInit) return;
  calls.InvViewFrameInit();
  FrameTypeChange(ftViewer, vtInv);
}

// --- Leaving the view --------------------------------------------------------------------

bool TMainForm::LeaveView() {
  // A register being filled pumps messages: the command is refused without a word.
  if (RegisterReading) return false;
  // Both running operations are checked before any window is closed, so a refusal here leaves the
  // screen as it was.
  if (LineCutRunning) {
    ShowInfoMessage(QStringLiteral("一括削除中に終了することはできません。"), ProgramTitle);
    return false;
  }
  nk::MainFormCalls& calls = nk::MainFormServices();
  // A diary window whose text could not be saved stays open, and so does the view.
  if (!calls.CloseDiaryWindows()) return false;
  // The active view can refuse as well. Callers have to stop on false before they touch the data
  // set.
  return calls.CloseActiveView();
}
