// The Currency and Investment menus' day's rates, rate import and rate export commands, and the
// redraws the rate and price dialogs ask for after storing.
#include "invest/InvView.h"
#include "invest/InvestCalls.h"
#include "invest/Rate.h"
#include "invest/RateExport.h"
#include "invest/RateImport.h"
#include "invest/RateUpdate.h"
#include "data/CatalogueAccess.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormMenus.h"
#include "store/FuncsScreen.h"
#include "viewers/BaseView.h"

namespace {

// While the investment analysis is the view in front: shown again, then told the rates changed.
void InvViewRateChanged() {
  if (MainForm == nullptr || FrameType != ftViewer || ViewType != vtInv) return;
  auto* frame = qobject_cast<TInvViewFrame*>(MainForm->InvViewFrame);
  if (frame == nullptr) return;
  frame->FrameReshow();
  if (frame->OnRateChanged) frame->OnRateChanged(frame);
}

// The key a command opens on: the preselected currency or brand; empty after telling the user
// there is none.
QString PreselectedKey(TRateType type) {
  QString key;
  if (type == rtMType)
    key = nk::PreselectedMType(MainForm != nullptr ? MainForm->SelectedAccountMType() : QString());
  else
    GetDefaultBrand(true, key);
  if (key.isEmpty())
    ShowInfoMessage(type == rtMType ? QStringLiteral("登録されている通貨はありません。")
                                    : QStringLiteral("登録されている銘柄はありません。"),
                    ProgramTitle);
  return key;
}

}  // namespace

namespace nk {

void WireRateCalls() {
  InvestCalls& calls = InvestServices();
  calls.RateReshow = [] {
    if (MainFormServices().BaseViewFrameReshow) MainFormServices().BaseViewFrameReshow();
    InvViewRateChanged();
  };
  calls.BaseViewDisp = [] {
    if (MainFormServices().BaseViewDisp) MainFormServices().BaseViewDisp();
  };
  calls.AccGridRepaint = [] {
    if (MainForm != nullptr && MainForm->BaseView != nullptr) MainForm->BaseView->AccGrid->InvalidateGrid();
  };
}

}  // namespace nk

void TMainForm::RateUpdateMenuClick(TRateType type) {
  if (PreselectedKey(type).isEmpty()) return;
  if (ExecuteRateUpdate(QStringLiteral("Viewer"), type) != mrOk) return;
  if (nk::MainFormServices().BaseViewDisp) nk::MainFormServices().BaseViewDisp();
  InvViewRateChanged();
}

void TMainForm::RateImportMenuClick(TRateType type) {
  if (PreselectedKey(type).isEmpty()) return;
  QString key;
  if (ExecuteRateImport(QStringLiteral("Viewer"), type, key) != mrOk) return;
  ExecuteRate(type == rtMType ? QStringLiteral("MRateImport") : QStringLiteral("BRateImport"), type, key, 0);
}

void TMainForm::RateExportMenuClick(TRateType type) {
  const QString key = PreselectedKey(type);
  if (!key.isEmpty()) ExecuteRateExport(QStringLiteral("Viewer"), type, key);
}
