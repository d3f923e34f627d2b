#include "shell/MainFormCalls.h"

#include <QProcess>

#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

// Until the period routines are in the program: the monthly rule of GetPeriodDate, the fiscal
// month beginning on StartDayOfMonth, the month before when the date lies earlier in its month.
TDateTime MonthStartOf(TDateTime date) {
  int year = 0, month = 0, day = 0;
  DecodeDate(date, year, month, day);
  TDateTime start = MonthDayDate(year, month, StartDayOfMonth, false);
  if (date < start) start = MonthDayDate(year, month - 1, StartDayOfMonth, false);
  return start;
}

MainFormCalls Defaults() {
  MainFormCalls calls;
  // Becomes ExecuteVerUpdate(Mode, UpdateFileName) of the update check: no check yet.
  calls.ExecuteVerUpdate = [](int, QString&) { return 0; };
  // Becomes ExecuteStart(StartType) of the start panel. Until then the program starts with no
  // data set open, as after "start without data" on the panel.
  calls.ExecuteStart = [](int) {
    DataFileName.clear();
    return 1;
  };
  // The data module's open, read, save and close operations: TDataForm.NKDataLoad, NKDataClear,
  // InitRead .. DBTableExistCheck, NKDataMonthSave, ViewerMake, DBConfigClose, DBConfirmSave.
  // Until the data module is in the program nothing can be opened, so nothing is ever changed
  // or left to save.
  calls.NKDataLoad = [](QString& dataFile) {
    dataFile.clear();
    return false;
  };
  calls.NKDataClear = [] {};
  calls.ReadOpenedDataSet = [] {};
  calls.FiscalMonthStart = &MonthStartOf;
  calls.NKDataMonthSave = [](TDateTime, const QString&) {};
  calls.ViewerMake = [] {};
  calls.DBConfigClose = [](const QString&) {};
  calls.DBConfirmSave = [](QString&) { return 0; };
  // Becomes ExecuteSchedule of the schedule dialog.
  calls.ExecuteSchedule = [] {};
  // Become the view frames' own calls (TBaseViewFrame.FrameInit; the close buttons and
  // TActualFrame.Closed; closing every TDiaryForm) once the frames are in the main window.
  calls.BaseViewFrameInit = [] {};
  calls.CloseDiaryWindows = [] {};
  calls.CloseActiveView = [] { return true; };
  calls.StartUpdater = [](const QString& updater, const QString& programFolder) {
    QProcess::startDetached(updater, {programFolder});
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
