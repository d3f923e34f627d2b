// The import and export commands of the main window ("外部ファイルを取り込む", "予算データの読み込み",
// both export commands) and the calls that let the register's file buttons and the import
// window reach each other.
#include <QAction>
#include <QPointer>
#include <QToolButton>

#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "exchange/ActExport.h"
#include "exchange/ActImport.h"
#include "exchange/ExchangeCalls.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/TypeDef.h"
#include "viewers/ViewerRules.h"

void TMainForm::BuildExchangeCommands() {
  QPointer<TActualFrame> frame(qobject_cast<TActualFrame*>(ActualFrame));
  nk::ActualCalls& actual = nk::ActualServices();
  if (!actual.ExecuteActImport) actual.ExecuteActImport = [](TActualMode mode) { return ExecuteActImport(mode); };
  if (!actual.ExecuteActExport)
    actual.ExecuteActExport = [](TFileGrid* grid, TActualMode mode) { return ExecuteActExport(grid, mode); };
  nk::ExchangeCalls& exchange = nk::ExchangeServices();
  if (!exchange.RegisterGrid) exchange.RegisterGrid = [frame]() -> TFileGrid* { return frame ? frame->Grid : nullptr; };
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (!calls.ActualImportBtnReady)
    calls.ActualImportBtnReady = [frame] { return frame && !frame->ImportBtn->isHidden() && frame->ImportBtn->isEnabled(); };

  const auto hook = [this](const char* name, auto fn) {
    if (QAction* a = MenuItem(name)) connect(a, &QAction::triggered, this, fn);
  };
  hook("ActImportMenu", [this] { ImportCommand(amActual); });
  hook("BudImportMenu", [this] { ImportCommand(amBudget); });
  hook("ActExportMenu", [this] { ExportCommand(amActual); });
  hook("BudExportMenu", [this] { ExportCommand(amBudget); });
}

// While a viewer is shown the register opens as an empty import list and the import fills it;
// without an import the register closes again. While the register is shown the command is its
// import button, when it shows one.
void TMainForm::ImportCommand(TActualMode mode) {
  auto* frame = qobject_cast<TActualFrame*>(ActualFrame);
  if (frame == nullptr) return;
  if (FrameType == ftActual) {
    if (!frame->ImportBtn->isHidden()) frame->ImportBtnClick();
    return;
  }
  if (FrameType != ftViewer) return;
  ClearUndoInfo();
  BudgetMode = mode;
  ActualListType = 7;
  TObjRec objRec;
  SetAllObjRec(objRec);
  frame->FrameShow(objRec, QStringLiteral("外部のファイルを取り込む"), QString());
  if (nk::ActualServices().ExecuteActImport(mode) == mrOk)
    frame->ImportDone();
  else
    frame->CloseBtnClick();
}

// From a viewer every line of the journal (budget) is exported; from the register its lines,
// through its export button when it shows one.
void TMainForm::ExportCommand(TActualMode mode) {
  auto* frame = qobject_cast<TActualFrame*>(ActualFrame);
  if (FrameType == ftActual && frame != nullptr) {
    // A register without an export button (the budget copy's result) exports nothing.
    if (!frame->ExportBtn->isHidden()) frame->ExportBtnClick();
    return;
  }
  if (FrameType != ftViewer) return;
  ClearUndoInfo();
  nk::ActualServices().ExecuteActExport(nullptr, mode);
}
