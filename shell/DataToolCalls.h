#pragma once
// The data module's operations that the settings dialog and the data rebuild run, gathered in one
// replaceable table (the model is shell/MainFormCalls.h). ResetDataToolCalls() fills it with the
// program's own routines on DataForm; tests replace single members to record the order of the
// steps or to make one of them fail. The viewer table rebuild, the money viewer's refills and the
// in-use lock are in nk::MainFormServices().
#include <QString>

#include <functional>

class QWidget;

namespace nk {

struct DataToolCalls {
  // TDataForm.AccountWrite / CategoryWrite: the master list written back and read again.
  std::function<void()> AccountWrite;
  std::function<void()> CategoryWrite;
  // TDataForm.DBFormatCheck: the date part of every journal, budget, trade and diary key
  // rewritten in normal form.
  std::function<void()> DBFormatCheck;
  // TDataForm.TradeRemake: the trade table rebuilt by the current rounding.
  std::function<void()> TradeRemake;
  // TDataForm.ActualRemake: the derived journal lines (loans, trades) rebuilt.
  std::function<void()> ActualRemake;
  // TDataForm.ActualReorder / BudgetReorder: line orders renumbered per day / per month.
  std::function<void()> ActualReorder;
  std::function<void()> BudgetReorder;
  // TDataForm.NotesClear / NotesReorder / NotesRemake; index 0 every entry, 1 memos, 2 groups.
  std::function<void(int index)> NotesClear;
  std::function<void(int index)> NotesReorder;
  std::function<void(int index)> NotesRemake;
  // TDataForm.DBLoad: opens dataFile and shows it; empties dataFile when the open failed.
  std::function<void(QString& dataFile)> DBLoad;
  // The main window without a data set: its caption the bare ProgramTitle and no frame in front
  // (TMainForm.FrameTypeChange with ftNone).
  std::function<void()> ShowNoDataSet;
};

// The table the dialogs call through.
DataToolCalls& DataToolServices();
// Puts the program's own routines back into every member.
void ResetDataToolCalls();

}  // namespace nk

namespace nk {

// Disables the main window (LifecycleLinks().MainWindow) and dialog for the life of the object
// and enables both again however the block is left.
class MainAndDialogDisabled {
 public:
  explicit MainAndDialogDisabled(QWidget* dialog);
  ~MainAndDialogDisabled();
  MainAndDialogDisabled(const MainAndDialogDisabled&) = delete;
  MainAndDialogDisabled& operator=(const MainAndDialogDisabled&) = delete;

 private:
  QWidget* main_;
  QWidget* dialog_;
};

// Runs a button's handler; an error that escapes it is shown as the program shows errors, and
// the window stays where it was instead of the program ending in the middle of the click.
void RunGuarded(const std::function<void()>& handler);

}  // namespace nk
