// The report and graph menu's request: the check of the option page and the hand-off of the
// choices to the report or graph library.
#include <QLabel>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ShutGrid.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "platform/ErrorText.h"
#include "shell/MainFormCalls.h"
#include "shell/PrnMenu.h"
#include "store/Data.h"
#include "store/CommonIni.h"
#include "store/FuncsScreen.h"

namespace {

bool Shown(const QWidget* w) { return !w->isHidden(); }

}  // namespace

nk::PrnChoices TPrnMenuForm::Choices() const {
  nk::PrnChoices c;
  c.name = ReportName;
  c.date1 = DateEdit1->isHidden() ? QString() : DateEdit1->text().trimmed();
  // A hidden end date still holds the period's end (the one-date entry's), and the request
  // writes it as it stands.
  c.date2 = DateEdit2->text().trimmed();
  c.sdate1 = SDateEdit1->isHidden() ? QString() : SDateEdit1->text().trimmed();
  c.sdate2 = SDateEdit2->isHidden() ? QString() : SDateEdit2->text().trimmed();
  c.accShown = Shown(AccFrame);
  if (!AccRows.isEmpty()) {
    c.accRows = AccRows;
    c.accStates = AccFrame->SelectList;
  }
  c.catShown = Shown(CatFrame);
  if (c.catShown) {
    c.catRows = CatRows;
    c.catStates = CatFrame->SelectList;
  }
  c.groupShown = Shown(GroupFrame);
  if (!GroupList.isEmpty()) {
    c.groupRows = GroupList;
    c.groupStates = GroupFrame->SelectList;
  }
  c.catLevel = CatLevelGroup->ItemIndex();
  c.o1Shown = Shown(Order1Group);
  c.o2Shown = Shown(Order2Group);
  c.order1 = c.o1Shown ? Order1Group->ItemIndex() : 0;
  c.order2 = c.o2Shown ? Order2Group->ItemIndex() : 0;
  c.order3 = Order3Group->ItemIndex();
  c.o3Usable = Shown(Order3Group) && Order3Group->isEnabled();
  return c;
}

bool TPrnMenuForm::CheckOptions(QWidget*& FocusControl) {
  const nk::PrnCheckResult r = nk::CheckPrnChoices(Choices());
  if (r.message.isEmpty()) return false;
  ShowInfoMessage(r.message, ProgramTitle);
  switch (r.focus) {
    case nk::PrnFocus::DateEdit1: FocusControl = DateEdit1; break;
    case nk::PrnFocus::DateEdit2: FocusControl = DateEdit2; break;
    case nk::PrnFocus::SDateEdit1: FocusControl = SDateEdit1; break;
    case nk::PrnFocus::SDateEdit2: FocusControl = SDateEdit2; break;
    case nk::PrnFocus::AccFrame: FocusControl = AccFrame->Grid; break;
    case nk::PrnFocus::CatFrame: FocusControl = CatFrame->Grid; break;
    case nk::PrnFocus::GroupFrame: FocusControl = GroupFrame->Grid; break;
    case nk::PrnFocus::None: FocusControl = nullptr; break;
  }
  return true;
}

void TPrnMenuForm::RunReport() {
  QWidget* focus = nullptr;
  setEnabled(false);
  if (CheckOptions(focus)) {
    setEnabled(true);
    if (focus != nullptr) focus->setFocus();
    return;
  }
  setEnabled(true);
  const nk::PrnChoices c = Choices();
  if (nk::CurrentReportKind() == nk::ReportKind::Diary) {
    const auto& close = nk::MainFormServices().CloseDiaryWindows;
    if (close) close();
  }
  nk::ReportRequest r = nk::PrnReportRequest(c, this);
  r.library = nk::PrnGraphMode() ? nk::ReportLibrary::Graph : nk::ReportLibrary::Report;
  r.window = this;
  // The brand reports read the trades: their pending position moves are settled first, before
  // the lists and the request are written, so the request holds what the settlement left.
  if ((nk::CurrentReportKind() == nk::ReportKind::BrandTrades || nk::CurrentReportKind() == nk::ReportKind::BrandGains) &&
      DataForm != nullptr) {
    try {
      DataForm->TradeMoveDecCheck();
    } catch (const std::exception& e) {
      ShowInfoMessage(nk::ErrorBoxText(e), ProgramTitle);
      return;
    }
  }
  nk::ExecuteReportRequest(r);
}
