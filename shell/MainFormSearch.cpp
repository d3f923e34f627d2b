// The main window's searches of journal lines (Option menu, the speed bar's search button and its
// label) and of budget lines (Budget menu, the speed bar's button over budgets). From a viewer
// each opens the register as an empty search-result list over the whole data set, which the
// search dialog fills; on OK the register shows the found lines from the first, otherwise it
// closes and the dialog is released. While that list is shown, the command searches again from
// the criteria as they were left (the register's own search button, which searches budgets in a
// budget search-result list).
#include <QAction>

#include "entry/Actual.h"
#include "entry/BudSearch.h"
#include "entry/Search.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "platform/MessageDlg.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"
#include "viewers/ViewerRules.h"

void TMainForm::WireSearch() {
  if (QAction* a = MenuItem("SearchMenu")) connect(a, &QAction::triggered, this, [this] { SearchMenuClick(); });
  if (QAction* a = MenuItem("BudSearchMenu")) connect(a, &QAction::triggered, this, [this] { BudSearchMenuClick(); });
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (!calls.SearchMenuClick) calls.SearchMenuClick = [this] { SearchMenuClick(); };
  if (!calls.SearchBtnClick) calls.SearchBtnClick = [this] { SearchBtnClick(); };
}

void TMainForm::SearchBtnClick() {
  // In the budget viewer and over budget lines the button belongs to the budget search.
  const bool budget = (FrameType == ftViewer && ViewType == vtBud) || (FrameType == ftActual && BudgetMode != amActual);
  if (budget) BudSearchMenuClick();
  else if (!(FrameType == ftViewer && ViewType != vtBase)) SearchMenuClick();
}

void TMainForm::SearchMenuClick() {
  ClearUndoInfo();
  auto* frame = qobject_cast<TActualFrame*>(ActualFrame);
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (frame == nullptr) return;
  if (FrameType == ftActual) {
    // The register's search button, when it shows one (a search-result list of either kind),
    // searches again; the line being edited is stored first.
    if (!frame->SearchBtn->isHidden()) frame->SearchBtnClick();
    return;
  }
  if (FrameType != ftViewer || (ViewType != vtBase && ViewType != vtBud) || !calls.OpenRegister) return;
  BudgetMode = amActual;
  ActualListType = 1;
  TObjRec rec;
  SetAllObjRec(rec);
  calls.OpenRegister(rec, QStringLiteral("検索・書き出し"), QString());
  if (ExecuteSearch() == mrOk) {
    frame->SearchFilled();
    frame->FrameReshow();
    frame->GridTopRowSet(1, -1);  // the last line, as every register list opening
    return;
  }
  ReleaseSearch();
  if (calls.ActualClosed) calls.ActualClosed();
}

void TMainForm::BudSearchMenuClick() {
  ClearUndoInfo();
  auto* frame = qobject_cast<TActualFrame*>(ActualFrame);
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (frame == nullptr) return;
  if (FrameType == ftActual) {
    // As the actual-data search: the register's search button when it shows one.
    if (!frame->SearchBtn->isHidden()) frame->SearchBtnClick();
    return;
  }
  if (FrameType != ftViewer || ViewType != vtBud || !calls.OpenRegister) return;
  BudgetMode = amBudget;
  ActualListType = 1;
  TObjRec rec;
  SetAllObjRec(rec);
  calls.OpenRegister(rec, QStringLiteral("予算検索"), QString());
  if (ExecuteBudSearch() == mrOk) {
    frame->SearchFilled();
    frame->FrameReshow();
    frame->GridTopRowSet(1, -1);  // the last line, as every register list opening
    return;
  }
  ReleaseBudSearch();
  if (calls.ActualClosed) calls.ActualClosed();
}
