#pragma once
// The calls the main window's lifecycle makes into the data module and into windows of other
// units, gathered in one replaceable table. ResetMainFormCalls() fills it with the program's own
// routines; tests replace single members to watch or steer the lifecycle.
//
// The data module's operations go to DataForm. Some other units are not part of the program
// yet: their defaults do what lets the program run without them, and each says what it will
// call once its unit is there.
#include <QString>

#include <functional>

#include "platform/DateTime.h"

namespace nk {

struct MainFormCalls {
  // Update check in start-up mode (ExecuteVerUpdate, Mode 0): 1 when the user chose to update and
  // the updater was prepared; its path is then in updateFile.
  std::function<int(int mode, QString& updateFile)> ExecuteVerUpdate;
  // Start panel (ExecuteStart): 1 first run, 2 normal start. 1 when the program goes on (with or
  // without an open data set in DataFileName), anything else ends the start.
  std::function<int(int startType)> ExecuteStart;
  // TDataForm.NKDataLoad: opens the data set into the work folder; empties dataFile on failure.
  std::function<bool(QString& dataFile)> NKDataLoad;
  // TDataForm.NKDataClear: forgets the tables and deletes the work folder.
  std::function<void()> NKDataClear;
  // The data set read into memory, in this order: TDataForm.InitRead, BaseMTypeRead,
  // BaseBrandRead, AccountRead, CategoryRead, BaseAccGraphRead, DBTableExistCheck.
  std::function<void()> ReadOpenedDataSet;
  // GetPeriodDate(duMonthly, 0, date): the start of the fiscal month that holds date.
  std::function<TDateTime(TDateTime date)> FiscalMonthStart;
  // TDataForm.NKDataMonthSave: the monthly backup of the month starting at backupMonth.
  std::function<void(TDateTime backupMonth, const QString& dataFile)> NKDataMonthSave;
  // TDataForm.ViewerMake with its progress window: rebuilds the viewer table.
  std::function<void()> ViewerMake;
  // ExecuteSchedule: shows the coming lines of the schedule when there are any.
  std::function<void()> ExecuteSchedule;
  // TBaseViewFrame.FrameInit: the money viewer laid out for the open data set.
  std::function<void()> BaseViewFrameInit;
  // Closes every open diary window (TDiaryForm), each saving its text. False when a window
  // stayed open because its text could not be saved.
  std::function<bool()> CloseDiaryWindows;
  // Closes the view in front: the close button of the budget viewer, today's status or the
  // investment analysis, or the register's Closed. False when the register refuses to close.
  std::function<bool()> CloseActiveView;
  // TDataForm.DBConfigClose: closes this user's entry in the data set's in-use file.
  std::function<void(const QString& dataFile)> DBConfigClose;
  // TDataForm.DBConfirmSave: 0 nothing asked, 6 saved, 7 not saved, 2 cancelled or failed.
  std::function<int(QString& dataFile)> DBConfirmSave;
  // Starts the prepared updater, detached, with the program folder as its one argument.
  std::function<void(const QString& updater, const QString& programFolder)> StartUpdater;
};

// The table the main window calls through.
MainFormCalls& MainFormServices();
// Puts the program's own routines back into every member.
void ResetMainFormCalls();

}  // namespace nk
