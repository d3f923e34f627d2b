// The investment analysis in the main window: its frame in the client area, the calls the
// main window makes into it and its way back to the money viewer.
#include "invest/BrandSet.h"
#include "invest/InvView.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormMenus.h"
#include "viewers/BaseView.h"

namespace {

TInvViewFrame* InvFrame() {
  return MainForm != nullptr ? qobject_cast<TInvViewFrame*>(MainForm->InvViewFrame) : nullptr;
}

}  // namespace

namespace nk {

void WireInvViewCalls(MainFormCalls& calls) {
  WireRateCalls();
  calls.BRateMenuClick = [] { ExecuteBrandSet(); };  // the speed bar's brand button
  calls.InvViewFrameInit = [] {
    if (TInvViewFrame* frame = InvFrame()) frame->FrameInit();
  };
  calls.InvViewFrameActivate = [] {
    if (TInvViewFrame* frame = InvFrame()) frame->FrameActivate();
  };
  calls.InvViewCloseClick = [] {
    if (TInvViewFrame* frame = InvFrame()) frame->CloseBtnClick();
  };
  // Tab and Shift+Tab move the forecast's editor; Undo restores its last cell.
  calls.InvViewGridNextCell = [](int key) {
    if (TInvViewFrame* frame = InvFrame()) frame->GridNextCell(key);
  };
  calls.InvViewUndoEdit = [] {
    TInvViewFrame* frame = InvFrame();
    return frame != nullptr && frame->UndoGridEdit();
  };
  calls.InvViewDateJump = [](TDateTime date) {
    TInvViewFrame* frame = InvFrame();
    if (frame == nullptr) return;
    frame->InvestDate = date;
    frame->FrameReshow();
  };
  calls.InvViewReportOut = [] {
    if (TInvViewFrame* frame = InvFrame()) frame->ReportBtnClick();
  };
  calls.InvViewInvType = [] {
    TInvViewFrame* frame = InvFrame();
    return frame != nullptr ? static_cast<int>(frame->InvType) : 0;
  };
  calls.InvViewColWidthReset = [] {
    if (TInvViewFrame* frame = InvFrame()) frame->InvLenPopMenuClick();
  };
  // The close button: back to the money viewer, shown again with the focus.
  InvViewServices().ReturnToViewer = [] {
    if (MainForm == nullptr) return;
    MainForm->FrameTypeChange(ftViewer, vtBase);
    if (MainFormServices().BaseViewFrameReshow) MainFormServices().BaseViewFrameReshow();
    if (MainForm->BaseView != nullptr) MainForm->BaseView->FocusSelectedGrid();
  };
}

}  // namespace nk

QWidget* TMainForm::MakeInvViewFrame(QWidget* parent) { return new TInvViewFrame(parent); }
