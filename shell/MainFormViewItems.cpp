// The View menu's commands that act on the view in front: the display unit of the money or
// budget viewer, the budget viewer's columns, the column widths of the investment analysis or
// the register, and the money viewer's balance graph.
#include <QAction>

#include "data/MasterListLinks.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"

void TMainForm::DispUnitMenuClick(int Item) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType != ftViewer) return;
  ClearUndoInfo();
  // The item's place in the viewer's own unit combo: the budget viewer has no day or week units.
  if (ViewType == vtBase && calls.BaseViewDispUnitSelected) calls.BaseViewDispUnitSelected(Item);
  if (ViewType == vtBud && Item >= 2 && calls.BudViewDispUnitSelected) calls.BudViewDispUnitSelected(Item - 2);
}

void TMainForm::BudActModeMenuClick(int Mode) {
  if (FrameType != ftViewer || ViewType != vtBud || Mode < 0 || Mode > 5 || Mode == BudActMode) return;
  BudActMode = Mode;
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("SYSTEM"), QStringLiteral("BudActMode"), Mode);
  DataChanged = true;
  if (const auto& change = nk::MainFormServices().BudViewDispUnitChange) change();
}

void TMainForm::ColWidthResetMenuClick() {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftViewer && ViewType == vtInv && calls.InvViewColWidthReset) calls.InvViewColWidthReset();
  if (FrameType == ftActual && calls.ActualColWidthReset) calls.ActualColWidthReset();
}

void TMainForm::AccGraphDispMenuClick() {
  if (FrameType != ftViewer || ViewType != vtBase || BaseView == nullptr) return;
  TBaseViewFrame& view = *BaseView;
  bool mode = !view.AccGraphMode;
  // Switched on without a chosen graph: the first one, when there is one.
  if (mode && view.AccGraphIndex < 0 && !AccGraphList.isEmpty()) {
    view.AccGraphIndex = 0;
    // Stored with the mode, so that the next open shows the graph that is shown now.
    IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphIndex"), 0);
  }
  if (view.AccGraphIndex < 0) mode = false;
  view.AccGraphMode = mode;
  nk::CurrentAccGraphSettings().Mode = mode;
  nk::CurrentAccGraphSettings().Index = view.AccGraphIndex;
  IniWriteInteger(nk::WorkSettingsFile(), QStringLiteral("ACCGRAPH"), QStringLiteral("AccGraphMode"), mode ? 1 : 0);
  DataChanged = true;
  view.ShowAccGraphCaption();
  view.FrameResize();
  if (const auto& disp = nk::MainFormServices().BaseViewDisp) disp();
}
