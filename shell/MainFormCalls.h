#pragma once
// The calls the main window's lifecycle makes into the data module and into windows of other
// units, gathered in one replaceable table. ResetMainFormCalls() fills it with the program's own
// routines; tests replace single members to watch or steer the lifecycle.
//
// The data module's operations go to DataForm. Some other units are not part of the program
// yet: their defaults do what lets the program run without them, and each says what it will
// call once its unit is there.
#include <QChar>
#include <QString>

#include <functional>

#include "platform/DateTime.h"
#include "shell/PrnMenuRules.h"
#include "store/TypeDef.h"

namespace nk {

// What the mouse wheel needs of the register: its scroll bar and its grid.
struct RegisterScrollState {
  int position = 0;      // scroll bar position
  int minimum = 0;       // scroll bar minimum
  int maximum = 0;       // scroll bar maximum
  int topRow = 0;        // first visible row of the grid
  int visibleRows = 0;   // fully visible rows of the grid
  int rowCount = 0;      // rows of the grid
};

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
  // False when the table check refused the data set: it is closed then and DataFileName empty.
  std::function<bool()> ReadOpenedDataSet;
  // GetPeriodDate(duMonthly, 0, date): the start of the fiscal month that holds date.
  std::function<TDateTime(TDateTime date)> FiscalMonthStart;
  // TDataForm.NKDataMonthSave: the monthly backup of the month starting at backupMonth.
  std::function<void(TDateTime backupMonth, const QString& dataFile)> NKDataMonthSave;
  // TDataForm.ViewerMake with its progress window: rebuilds the viewer table.
  std::function<void()> ViewerMake;
  // TDataForm.ViewerMadeByOpen: true when the open's table check rebuilt the viewer table.
  std::function<bool()> ViewerMadeByOpen;
  // TDataForm.BaseViewDisp for the account and category lists, the column dates, ColSize and
  // DispUnit: refills the money viewer's matrices from the viewer table and repaints it.
  std::function<void()> BaseViewDisp;
  // TBaseViewFrame.FrameReshow: refills the money viewer.
  std::function<void()> FrameReshow;
  // ExecuteSchedule: shows the coming lines of the schedule when there are any.
  std::function<void()> ExecuteSchedule;
  // TBaseViewFrame.FrameInit: the money viewer laid out for the open data set.
  std::function<void()> BaseViewFrameInit;
  // The money viewer follows a ViewDate set by the calendar (columns, values, left column).
  std::function<void()> BaseViewDateJump;
  // The money viewer's total-mode item (0..4) toggled, and its rokuyo line switched.
  std::function<void(int item)> BaseViewTotalModeClick;
  std::function<void()> BaseViewRokuyoClick;
  // Closes every open diary window (TDiaryForm), each saving its text. False when a window
  // stayed open because its text could not be saved.
  std::function<bool()> CloseDiaryWindows;
  // Closes the view in front: the close button of the budget viewer, today's status or the
  // investment analysis, or the register's Closed. False when the register refuses to close.
  // By default made of the frame members below.
  std::function<bool()> CloseActiveView;
  // TDataForm.DBConfigClose: closes this user's entry in the data set's in-use file.
  std::function<void(const QString& dataFile)> DBConfigClose;
  // TDataForm.DBConfirmSave: 0 nothing asked, 6 saved, 7 not saved, 2 cancelled or failed.
  std::function<int(QString& dataFile)> DBConfirmSave;
  // Starts the prepared updater, detached, with the program folder as its one argument; false
  // when it could not be started.
  std::function<bool(const QString& updater, const QString& programFolder)> StartUpdater;

  // --- The view frames. Each member stays empty until the unit of its frame fills it; an empty
  // member counts as "not wired": the command or button that needs it is disabled and does
  // nothing (see WiredFrameCalls below).
  // TBudViewFrame: takes the display unit (1..6, as DispUnit) and shows caption in its combo.
  std::function<void(int unit, const QString& caption)> BudViewSetDispUnit;
  // TBudViewFrame.FrameInit, TInfoViewFrame.FrameInit, TInvViewFrame.FrameInit.
  std::function<void()> BudViewFrameInit;
  std::function<void()> InfoViewFrameInit;
  std::function<void()> InvViewFrameInit;
  // TInfoViewFrame.FrameActivate, TInvViewFrame.FrameActivate: run when the frame comes to the front.
  std::function<void()> InfoViewFrameActivate;
  std::function<void()> InvViewFrameActivate;
  // A click on the close button of the budget viewer, today's status or the investment analysis
  // (each returns to the money viewer).
  std::function<void()> BudViewCloseClick;
  std::function<void()> InfoViewCloseClick;
  std::function<void()> InvViewCloseClick;
  // TActualFrame.Closed: closes the register; false when it stays open (a pending edit).
  std::function<bool()> ActualClosed;
  // TActualFrame.FrameShow: opens the register on a viewer cell or pop-up list line (BudgetMode
  // and ActualListType set by the caller); selectKey is "row;line key" or empty.
  std::function<void(const TObjRec& objRec, const QString& title, const QString& selectKey)> OpenRegister;
  // FrameReshow of the money viewer, the budget viewer and the register (the client height changed).
  std::function<void()> BaseViewFrameReshow;
  std::function<void()> BudViewFrameReshow;
  std::function<void()> ActualFrameReshow;
  // The display unit chosen in the money viewer's combo (index 0..5 = units 1..6) and in the
  // budget viewer's (index 0..3 = units 3..6); the budget viewer's unit (1..6).
  std::function<void(int index)> BaseViewDispUnitSelected;
  std::function<void(int index)> BudViewDispUnitSelected;
  std::function<int()> BudViewDispUnit;
  // TBudViewFrame.DispUnitChange: the budget viewer laid out again (its columns changed).
  std::function<void()> BudViewDispUnitChange;
  // The list the investment analysis shows (InvType 0..4), and its column-width reset.
  std::function<int()> InvViewInvType;
  std::function<void()> InvViewColWidthReset;
  // The investment analysis on a new evaluation date (the calendar's jump), shown again.
  std::function<void(TDateTime date)> InvViewDateJump;
  // The register's column-width reset.
  std::function<void()> ActualColWidthReset;
  // The register after a new font size: its cell edit ended, its grid focused, its column widths
  // stored and laid out again in the new character width, and shown again.
  std::function<void()> ActualFontSizeChange;
  // The register's running cell edit ended, its panel hidden and its grid focused.
  std::function<void()> ActualEndCellEdit;
  // TBudViewFrame.GridKeyPress with the key character (Esc while no grid has the focus).
  std::function<void(QChar key)> BudViewGridKeyPress;
  // Tab in the money viewer: the focus jumps to the other side (account <-> category) of the
  // current selection; nothing moves without a selection.
  std::function<void()> BaseViewSideJump;
  // GridNextCell of the investment analysis and of the register with the direction key:
  // Qt::Key_Return forward (Tab), Qt::Key_Backspace backward (Shift+Tab) - the codes 13 and 8.
  std::function<void(int key)> InvViewGridNextCell;
  // The Edit menu's Undo while the investment analysis is shown: undoes the forecast's last
  // cell edit; false when the undo buffer holds no edit of the analysis.
  std::function<bool()> InvViewUndoEdit;
  std::function<void(int key)> ActualGridNextCell;
  // The register's scroll bar and grid, for the mouse wheel; SetActualScrollPos moves the bar.
  std::function<RegisterScrollState()> ActualScrollState;
  std::function<void(int position)> SetActualScrollPos;
  // True when the register's ImportBtn is visible and enabled.
  std::function<bool()> ActualImportBtnReady;
  // The hint of the register's own SearchBtn.
  std::function<void(const QString& hint)> SetActualSearchHint;

  // --- Commands of the speed bar and its labels (empty: not wired, the button is disabled).
  std::function<void()> AccAddMenuClick;      // new account
  std::function<void()> CalendarMenuClick;    // jump-to-date calendar
  std::function<void()> ReportBtnClick;       // report menu dialog for the view shown
  std::function<void()> BRateMenuClick;       // brand list
  std::function<void(int index)> FontSizeComboSelected;  // font size chosen in the combo
  std::function<void()> SearchBtnClick;       // search of actual or budget lines
  std::function<void()> SearchMenuClick;      // actual-data search (the label under SearchBtn)
  std::function<void()> CalcuratorMenuClick;  // desk calculator (ExecuteCalc)
  std::function<void()> PalmMenuClick;        // handheld import
  std::function<void(int listType)> DownLoadMenuClick;  // statement (4) or Agurippa (5) import

  // --- Menu commands (empty: not wired, the item is disabled).
  // The report menu dialog (ExecutePrnMenu) opened on reportName (empty: on none); 4 when the
  // user chose a view report there, reportName then holding its caption.
  std::function<int(QString& reportName)> ExecutePrnMenu;
  // What the money or budget viewer shows (unit, column dates, selection), for the period the
  // report menu opens on; empty, or present false: the rule for the other views.
  std::function<PrnViewerState()> ViewerPeriodState;
  // TBaseViewFrame.ReportOut: the money viewer's report "マネービュアー　報告書".
  std::function<void()> BaseViewReportOut;
  // TBudViewFrame.ReportOut: the budget viewer's report "予算ビュアー　報告書".
  std::function<void()> BudViewReportOut;
  // TInfoViewFrame.ReportBtnClick: today's status report "今日の状況　報告書".
  std::function<void()> InfoViewReportOut;
  // TInvViewFrame.ReportBtnClick: the investment analysis' report "投資の分析　報告書".
  std::function<void()> InvViewReportOut;
  // TActualFrame.ReportBtnClick: the register's report ("アクチュアルデータ　報告書" or
  // "予算データ　報告書").
  std::function<void()> ActualReportOut;
  // The update check from the Help menu (ExecuteVerUpdate, Mode 1): 1 when an updater was
  // prepared, its path then in updateFile.
  std::function<int(QString& updateFile)> ExecuteVerUpdateMenu;
};

// The report menu's members: ExecutePrnMenu, ReportBtnClick, ViewerPeriodState
// (shell/MainFormPrnMenu.cpp).
void FillPrnMenuCalls(MainFormCalls& calls);
// Fills the investment analysis's members (shell/MainFormInvest.cpp).
void WireInvViewCalls(MainFormCalls& calls);
// Puts the budget viewer's routines into the members of its frame (shell/MainFormBudView.cpp).
void FillBudViewCalls(MainFormCalls& calls);

// The table the main window calls through.
MainFormCalls& MainFormServices();
// Puts the program's own routines back into every member.
void ResetMainFormCalls();
// The money viewer's members of the table (FrameInit, BaseViewDisp, FrameReshow, date jump).
void FillBaseViewCalls(MainFormCalls& calls);
// Fills the money viewer's own calls table (register, Edit-menu commands, widths).
void WireBaseViewCalls();

}  // namespace nk
