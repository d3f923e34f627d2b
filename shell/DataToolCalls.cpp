/*
 * Fills a table of callable data operations with routines that run on DataForm and MainForm, and
 * offers two helpers for the dialogs that use it. Callers fetch the one shared table through
 * DataToolServices and call its members, so a replaced member takes effect at the next call. The
 * helpers keep windows disabled during a block and turn an escaping exception into a message.
 */
#include "shell/DataToolCalls.h"

#include <QWidget>

#include "platform/ErrorText.h"
#include "platform/Exception.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "store/DataLifecycle.h"
#include "store/Data.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

// Runs op on DataForm; without a data module (a window made in a test) there is nothing to do.
template <typename Op>
void OnDataForm(Op op) {
  // DataForm is looked up at each call, not when the table is filled, so the table may be built
  // before the data module exists.
  if (DataForm != nullptr) op(*DataForm);
}

DataToolCalls Defaults() {
  DataToolCalls calls;
  calls.AccountWrite = [] { OnDataForm([](TDataForm& d) { d.AccountWrite(); }); };
  calls.CategoryWrite = [] { OnDataForm([](TDataForm& d) { d.CategoryWrite(); }); };
  calls.DBFormatCheck = [] { OnDataForm([](TDataForm& d) { d.DBFormatCheck(); }); };
  calls.TradeRemake = [] { OnDataForm([](TDataForm& d) { d.TradeRemake(); }); };
  calls.ActualRemake = [] { OnDataForm([](TDataForm& d) { d.ActualRemake(); }); };
  calls.ActualReorder = [] { OnDataForm([](TDataForm& d) { d.ActualReorder(); }); };
  calls.BudgetReorder = [] { OnDataForm([](TDataForm& d) { d.BudgetReorder(); }); };
  calls.NotesClear = [](int index) { OnDataForm([index](TDataForm& d) { d.NotesClear(index); }); };
  calls.NotesReorder = [](int index) { OnDataForm([index](TDataForm& d) { d.NotesReorder(index); }); };
  calls.NotesRemake = [](int index) { OnDataForm([index](TDataForm& d) { d.NotesRemake(index); }); };
  calls.DBLoad = [](QString& dataFile) {
    if (DataForm != nullptr) {
      DataForm->DBLoad(dataFile);
    } else {
      // An emptied name is how DBLoad reports a failed open, so callers see the same result
      // without a data module.
      dataFile.clear();
    }
  };
  calls.ShowNoDataSet = [] {
    if (MainForm != nullptr) {
      MainForm->setWindowTitle(ProgramTitle);
      MainForm->FrameTypeChange(ftNone, ViewType);
    } else {
      FrameType = ftNone;
    }
  };
  return calls;
}

}  // namespace

DataToolCalls& DataToolServices() {
  static DataToolCalls calls = Defaults();
  return calls;
}

// Assigns into the existing table, so references already taken from DataToolServices stay valid.
void ResetDataToolCalls() { DataToolServices() = Defaults(); }

}  // namespace nk

namespace nk {

// Either pointer may be null and is then skipped; a widget that is given must outlive this object,
// because the destructor uses it again.
MainAndDialogDisabled::MainAndDialogDisabled(QWidget* dialog) : main_(LifecycleLinks().MainWindow), dialog_(dialog) {
  if (main_ != nullptr) main_->setEnabled(false);
  if (dialog_ != nullptr) dialog_->setEnabled(false);
}

MainAndDialogDisabled::~MainAndDialogDisabled() {
  if (dialog_ != nullptr) dialog_->setEnabled(true);
  if (main_ != nullptr) main_->setEnabled(true);
}

// An empty handler ends up here too, since calling it throws std::bad_function_call. Exceptions
// not derived from std::exception pass through.
void RunGuarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    ShowMessage(nk::ErrorBoxText(error));
  }
}

}  // namespace nk
