// The budget viewer in the main window: the frame in its slot of FramePanel, the main window's
// calls into it, and its way back to the money viewer.
#include <QVBoxLayout>

#include "data/Periods.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "viewers/BudView.h"

namespace {

// A new colour scheme reaches the budget viewer as it reaches the speed bar.
void ApplySchemeToBudView() {
  if (MainForm != nullptr && MainForm->BudView != nullptr) MainForm->BudView->FrameSetColor();
}

}  // namespace

void TMainForm::BuildBudView() {
  auto* layout = new QVBoxLayout(BudViewFrame);
  layout->setContentsMargins(0, 0, 0, 0);
  BudView = new TBudViewFrame(BudViewFrame);
  layout->addWidget(BudView);
  nk::AddColorSchemeHook(&ApplySchemeToBudView);
  // Back to the money viewer: its FrameInit, the frame switch, its matrices refilled.
  nk::BudViewServices().ReturnToViewer = [this] {
    nk::MainFormCalls& calls = nk::MainFormServices();
    ViewType = vtBase;
    if (calls.BaseViewFrameInit) calls.BaseViewFrameInit();
    FrameTypeChange(ftViewer, vtBase);
    if (calls.BaseViewDisp) calls.BaseViewDisp();
  };
  // A cell's lines in the register: budget lines for a budget column, else the journal's.
  nk::BudViewServices().OpenRegister = [](const TObjRec& cell, bool budget) {
    nk::MainFormCalls& calls = nk::MainFormServices();
    if (!calls.OpenRegister) return;
    BudgetMode = budget ? amBudget : amActual;
    ActualListType = 0;
    calls.OpenRegister(cell, QString(), QString());
  };
}

namespace nk {

void FillBudViewCalls(MainFormCalls& calls) {
  const auto frame = []() -> TBudViewFrame* { return MainForm != nullptr ? MainForm->BudView : nullptr; };
  calls.BudViewSetDispUnit = [frame](int unit, const QString&) {
    if (TBudViewFrame* f = frame()) f->SetDispUnit(unit);
  };
  calls.BudViewFrameInit = [frame] {
    if (TBudViewFrame* f = frame()) f->FrameInit();
  };
  calls.BudViewCloseClick = [frame] {
    if (TBudViewFrame* f = frame()) f->CloseBtnClick();
  };
  calls.BudViewFrameReshow = [frame] {
    if (TBudViewFrame* f = frame()) f->FrameReshow();
  };
  calls.BudViewGridKeyPress = [frame](QChar key) {
    if (TBudViewFrame* f = frame()) f->GridKeyPress(key);
  };
  calls.BudViewDispUnitSelected = [frame](int index) {
    if (TBudViewFrame* f = frame()) f->DispUnitComboSelected(index);
  };
  calls.BudViewDispUnit = [frame] {
    TBudViewFrame* f = frame();
    return f != nullptr ? static_cast<int>(f->DispUnit) : 0;
  };
  calls.BudViewDispUnitChange = [frame] {
    if (TBudViewFrame* f = frame()) f->DispUnitChange();
  };
}

}  // namespace nk
