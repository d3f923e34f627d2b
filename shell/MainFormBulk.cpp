// The main window's bulk-entry commands: the periodic entry (Option menu), and the periodic
// budget entry, budget copy and automatic budget (Budget menu). From a viewer the bulk entries
// and the copy first open an empty register of their kind, which receives the lines; on OK the
// register is laid out again at its first line, otherwise it closes. While that register is
// shown, the periodic entries append to it.
#include <QAction>

#include "entry/Actual.h"
#include "entry/BudCopy.h"
#include "entry/BudFixa.h"
#include "entry/BudMake.h"
#include "entry/BulkCalls.h"
#include "entry/Fixation.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "platform/MessageDlg.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/ViewerRules.h"

namespace {

// Runs a dialog that writes into the register: opens the register (type listType, title) from
// a viewer first; afterwards shows the lines, or closes a register opened for nothing.
void RunWithRegister(TActualFrame* frame, TActualMode mode, int listType, const QString& title, int (*execute)()) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  const bool again = FrameType == ftActual;
  if (!again) {
    if (FrameType != ftViewer || frame == nullptr || !calls.OpenRegister) return;
    BudgetMode = mode;
    ActualListType = listType;
    TObjRec rec;
    SetAllObjRec(rec);
    calls.OpenRegister(rec, title, QString());
  } else if (BudgetMode != mode || ActualListType != listType || frame == nullptr) {
    return;
  }
  if (execute() == mrOk) {
    // Also when run again over the register it was opened for: the appended lines need their
    // carries and the grown list its layout and scroll range.
    frame->GridCarryCalc(-1);
    frame->FrameReshow();
    frame->GridTopRowSet(1, -1);  // the last line, as every register list opening
  } else if (!again && calls.ActualClosed) {
    calls.ActualClosed();
  }
}

}  // namespace

void TMainForm::WireBulkEntry() {
  nk::BulkEntryServices().ActualFrame = [this] { return qobject_cast<TActualFrame*>(ActualFrame); };
  const auto wire = [this](const char* name, void (TMainForm::*slot)()) {
    if (QAction* a = MenuItem(name)) connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
  };
  wire("FixationMenu", &TMainForm::FixationMenuClick);
  wire("BudFixaMenu", &TMainForm::BudFixaMenuClick);
  wire("BudCopyMenu", &TMainForm::BudCopyMenuClick);
  wire("BudMakeMenu", &TMainForm::BudMakeMenuClick);
}

void TMainForm::FixationMenuClick() {
  ClearUndoInfo();
  if (FrameType == ftViewer && ViewType != vtBase && ViewType != vtBud) return;
  RunWithRegister(qobject_cast<TActualFrame*>(ActualFrame), amActual, 2, QStringLiteral("一括入力（結果）"),
                  &ExecuteFixation);
}

void TMainForm::BudFixaMenuClick() {
  ClearUndoInfo();
  if (FrameType == ftViewer && ViewType != vtBud) return;
  RunWithRegister(qobject_cast<TActualFrame*>(ActualFrame), amBudget, 2, QStringLiteral("予算一括入力（結果）"),
                  &ExecuteBudFixa);
}

void TMainForm::BudCopyMenuClick() {
  ClearUndoInfo();
  if (FrameType != ftViewer || ViewType != vtBud) return;
  RunWithRegister(qobject_cast<TActualFrame*>(ActualFrame), amBudget, 8, QStringLiteral("予算コピー"), &ExecuteBudCopy);
}

void TMainForm::BudMakeMenuClick() {
  ClearUndoInfo();
  if (FrameType != ftViewer || ViewType != vtBud) return;
  if (ExecuteBudMake() != mrOk) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.BudViewFrameReshow) calls.BudViewFrameReshow();
}
