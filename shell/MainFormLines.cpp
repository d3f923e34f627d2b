// The Edit menu's register-line items: each calls the register's command of the same meaning
// (the item's data carries the check mark, 0 for "all"), enabled by the register's line rules.
// Also the register's calls into the trade dialog and the loan window of the invest folder.
#include <QAction>
#include <QMenu>
#include <QPointer>

#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/ActualLineRules.h"
#include "invest/Loan.h"
#include "invest/Trading.h"
#include "shell/MainForm.h"
#include "shell/MainFormEditMenu.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"

namespace {

TActualFrame* Register(QWidget* frame) { return qobject_cast<TActualFrame*>(frame); }

// The data set's settings carry the register's click mark: opening a set gives the register the
// stored mark, saving stores the one the user picked last. Without the register (it is gone) the
// links fall back to what they did before.
void LinkCurCheckNo(QWidget* actualFrame) {
  nk::DataLifecycleLinks& links = nk::LifecycleLinks();
  const QPointer<TActualFrame> frame(Register(actualFrame));
  links.SetCurCheckNo = [frame, previous = links.SetCurCheckNo](int n) {
    if (frame) frame->CurCheckNo = n;
    else if (previous) previous(n);
  };
  links.CurCheckNo = [frame, previous = links.CurCheckNo] { return frame ? frame->CurCheckNo : previous ? previous() : 1; };
}

}  // namespace

void TMainForm::WireRegisterLines() {
  nk::ActualCalls& calls = nk::ActualServices();
  if (!calls.ExecuteTrading) calls.ExecuteTrading = [](const QString& number, TTradeData& trade) { return ExecuteTrading(number, trade); };
  if (!calls.ExecuteLoan)
    calls.ExecuteLoan = [](const QString& tag, TEditMode mode, QString& acc, TFileGrid*& grid, QString& info, Currency value,
                           TDateTime date) { return ExecuteLoan(tag, mode, acc, grid, info, value, date); };
  if (!calls.ReleaseLoan) calls.ReleaseLoan = [] { ReleaseLoan(); };
  LinkCurCheckNo(ActualFrame);
  if (EditItems == nullptr) return;
  TEditMenuItems& m = *EditItems;
  auto on = [this](QAction* a, void (TActualFrame::*slot)()) {
    connect(a, &QAction::triggered, this, [this, slot] {
      if (TActualFrame* f = Register(ActualFrame); f != nullptr && FrameType == ftActual) (f->*slot)();
    });
  };
  auto onTag = [this](QMenu* menu, void (TActualFrame::*slot)(int)) {
    for (QAction* a : menu->actions()) {
      // Items without a mark number (なし beside the marks 1 to 5) have a command of their own.
      if (!a->data().isValid()) continue;
      connect(a, &QAction::triggered, this, [this, a, slot] {
        if (TActualFrame* f = Register(ActualFrame); f != nullptr && FrameType == ftActual) (f->*slot)(a->data().toInt());
      });
    }
  };
  on(m.LineCutMenu, &TActualFrame::LineCutPopMenuClick);
  on(m.LineCopyMenu, &TActualFrame::LineCopyPopMenuClick);
  on(m.LinePasteMenu, &TActualFrame::LinePastePopMenuClick);
  on(m.LineUpMenu, &TActualFrame::LineUpPopMenuClick);
  on(m.LineDownMenu, &TActualFrame::LineDownPopMenuClick);
  on(m.AllLineCatRepMenu, &TActualFrame::AllLineCatRepPopMenuClick);
  on(m.AllLineCutMenu, &TActualFrame::AllLineCutPopMenuClick);
  on(m.TodayCopyMenu, &TActualFrame::TodayCopyPopMenuClick);
  on(m.CheckOffMenu, &TActualFrame::CheckOffPopMenuClick);
  onTag(m.CheckLineCatRepMenu, &TActualFrame::CheckLineCatRepPopMenuClick);
  onTag(m.CheckLineCutMenu, &TActualFrame::CheckLineCutPopMenuClick);
  onTag(m.CheckOnMenu, &TActualFrame::CheckOnPopMenuClick);
  onTag(m.AllLineCheckOnMenu, &TActualFrame::AllLineCheckOnPopMenuClick);
  onTag(m.AllLineCheckOffMenu, &TActualFrame::AllLineCheckOffPopMenuClick);
}

void TMainForm::EnableRegisterLines() {
  TActualFrame* f = Register(ActualFrame);
  if (f == nullptr || EditItems == nullptr || FrameType != ftActual) return;
  TEditMenuItems& m = *EditItems;
  const nk::RegisterLineEnabling e =
      nk::RegisterLineItemsFor(*f->Grid, f->Grid->Row(), BudgetMode == amBudget, f->ActLineModified);
  m.LineCutMenu->setEnabled(e.cut);
  m.LineCopyMenu->setEnabled(e.copy);
  m.LinePasteMenu->setEnabled(e.paste);
  m.LineUpMenu->setEnabled(e.up);
  m.LineDownMenu->setEnabled(e.down);
  m.LineMoveMenu->menuAction()->setEnabled(e.move);
  m.CheckOnMenu->menuAction()->setEnabled(e.checkOn);
  m.CheckOffMenu->setEnabled(e.checkOff);
  m.AllLineCheckOnMenu->menuAction()->setEnabled(e.allCheckOn);
  m.AllLineCheckOffMenu->menuAction()->setEnabled(e.allCheckOff);
  m.AllLineCatRepMenu->setEnabled(e.allCatRep);
  m.CheckLineCatRepMenu->menuAction()->setEnabled(e.checkCatRep);
  m.AllLineCutMenu->setEnabled(e.allCut);
  m.CheckLineCutMenu->menuAction()->setEnabled(e.checkCut);
  m.TodayCopyMenu->setEnabled(e.todayCopy);
}

bool TMainForm::UndoRegisterEdit() {
  TActualFrame* f = Register(ActualFrame);
  if (f == nullptr || FrameType != ftActual) return false;
  QString name, text;
  Integer col = 0, row = 0;
  GetUndoInfo(name, text, col, row);
  if (name != u"ActGridEditChange") return false;
  f->UndoGridEdit(text, col, row);
  ClearUndoInfo();
  return true;
}
