#include "shell/MainFormCalls.h"
#include "shell/MainFormAccount.h"

#include <QProcess>

#include "data/Periods.h"
#include "entry/Schedule.h"
#include "shell/MainForm.h"
#include "shell/StartForm.h"
#include "shell/VerUpdate.h"
#include "store/Data.h"
#include "store/OpenedDataSet.h"
#include "store/TypeDef.h"
#include "viewers/Diary.h"
#include "viewers/InfoView.h"

namespace nk {
namespace {

// The view in front is left: the budget viewer, today's status and the investment analysis by a
// click on their close button, the register by its Closed (false when it stays open).
bool CloseFrontView() {
  MainFormCalls& calls = MainFormServices();
  if (FrameType == ftActual) return calls.ActualClosed ? calls.ActualClosed() : true;
  if (FrameType != ftViewer) return true;
  const std::function<void()>* close = nullptr;
  switch (ViewType) {
    case vtBud: close = &calls.BudViewCloseClick; break;
    case vtInfo: close = &calls.InfoViewCloseClick; break;
    case vtInv: close = &calls.InvViewCloseClick; break;
    case vtBase: break;
  }
  if (close != nullptr && *close) (*close)();
  return true;
}

MainFormCalls Defaults() {
  MainFormCalls calls;
  calls.ExecuteVerUpdate = [](int mode, QString& updateFile) { return ::ExecuteVerUpdate(mode, updateFile); };
  calls.ExecuteVerUpdateMenu = [](QString& updateFile) { return ::ExecuteVerUpdate(1, updateFile); };
  calls.ExecuteStart = [](int startType) { return ::ExecuteStart(startType); };
  // The data module's operations. The program body makes DataForm before the main window; a
  // window made without it (a test) opens nothing and has nothing to save.
  calls.NKDataLoad = [](QString& dataFile) {
    if (DataForm != nullptr) return DataForm->NKDataLoad(dataFile);
    dataFile.clear();
    return false;
  };
  calls.NKDataClear = [] {
    if (DataForm != nullptr) DataForm->NKDataClear();
  };
  // The lists of the data set just unpacked, then its table check: a list read that raises on a
  // damaged data set refuses it like a failed check (store/OpenedDataSet.h).
  calls.ReadOpenedDataSet = [] {
    if (DataForm == nullptr) return true;
    return nk::ReadOpenedDataSet(*DataForm, [] {
      DataForm->InitRead();
      DataForm->BaseMTypeRead();
      DataForm->BaseBrandRead();
      DataForm->AccountRead();
      DataForm->CategoryRead();
      DataForm->BaseAccGraphRead();
    });
  };
  calls.FiscalMonthStart = [](TDateTime date) { return GetPeriodDate(duMonthly, 0, date); };
  calls.NKDataMonthSave = [](TDateTime backupMonth, const QString& dataFile) {
    if (DataForm != nullptr) DataForm->NKDataMonthSave(backupMonth, dataFile);
  };
  calls.ViewerMake = [] {
    if (DataForm != nullptr) DataForm->ViewerMake(true);
  };
  calls.ViewerMadeByOpen = [] { return DataForm != nullptr && DataForm->ViewerMadeByOpen; };
  calls.DBConfigClose = [](const QString& dataFile) {
    if (DataForm != nullptr) DataForm->DBConfigClose(dataFile);
  };
  calls.DBConfirmSave = [](QString& dataFile) { return DataForm != nullptr ? DataForm->DBConfirmSave(dataFile) : 0; };
  // The coming payments, shown when something is due (its result is not needed).
  calls.ExecuteSchedule = [] { ::ExecuteSchedule(); };
  // The money viewer's own (shell/MainFormBaseView.cpp).
  FillBaseViewCalls(calls);
  calls.CloseDiaryWindows = [] { return nk::CloseDiaryWindows(); };
  calls.CloseActiveView = [] { return CloseFrontView(); };
  // The desk calculator below the speed bar's button (the View menu's item does the same).
  calls.CalcuratorMenuClick = [] {
    if (MainForm != nullptr) MainForm->CalcuratorMenuClick();
  };
  // The jump-to-date calendar (the View menu's item does the same).
  // Today's status (shell/MainFormInfoView.cpp).
  calls.InfoViewFrameInit = [] {
    if (MainForm != nullptr && MainForm->InfoView != nullptr) MainForm->InfoView->FrameInit();
  };
  calls.InfoViewFrameActivate = [] {
    if (MainForm != nullptr && MainForm->InfoView != nullptr) MainForm->InfoView->FrameActivate();
  };
  calls.InfoViewCloseClick = [] {
    if (MainForm != nullptr && MainForm->InfoView != nullptr) MainForm->InfoView->CloseBtnClick();
  };
  calls.CalendarMenuClick = [] {
    if (MainForm != nullptr) MainForm->CalendarMenuClick();
  };
  WireInvViewCalls(calls);
  FillBudViewCalls(calls);
  WireAccountCalls(calls);
  FillPrnMenuCalls(calls);
  // The font size of the speed bar's combo (the View menu's font items do the same).
  calls.FontSizeComboSelected = [](int index) {
    if (MainForm != nullptr) MainForm->FontSizeComboSelected(index);
  };
  calls.StartUpdater = [](const QString& updater, const QString& programFolder) {
    return QProcess::startDetached(updater, {programFolder});
  };
  return calls;
}

}  // namespace

MainFormCalls& MainFormServices() {
  static MainFormCalls calls = Defaults();
  return calls;
}

void ResetMainFormCalls() { MainFormServices() = Defaults(); }

}  // namespace nk
