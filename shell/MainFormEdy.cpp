// The Edy command of the main window ("電子マネー：Edyからのデータ取り込み"): from the money viewer the
// register opens as an empty Edy list, the Edy window fills it, and without a store the register
// closes again. Also the transfer dialog for the Edy window's account lines.
#include <QAction>

#include "entry/Actual.h"
#include "entry/ActualCalls.h"
#include "entry/Moving.h"
#include "exchange/EdyLoad.h"
#include "exchange/ExchangeCalls.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/TypeDef.h"
#include "viewers/ViewerRules.h"

void TMainForm::BuildEdyCommand() {
  nk::ExchangeCalls& exchange = nk::ExchangeServices();
  if (!exchange.ExecuteMovingForLine)
    exchange.ExecuteMovingForLine = [](const QString& tag, const QString& accNo, const QString& catNo, Currency aValue,
                                       Currency cValue, QString& actType, QString& accNo2, QString& catNo2,
                                       Currency& amount, Currency& amount2) {
      return ExecuteMovingForLine(tag, accNo, catNo, aValue, cValue, actType, accNo2, catNo2, amount, amount2);
    };
  if (QAction* a = MenuItem("EdyMenu")) connect(a, &QAction::triggered, this, [this] { EdyCommand(); });
}

// Only from a viewer; in the register the command does nothing.
void TMainForm::EdyCommand() {
  auto* frame = qobject_cast<TActualFrame*>(ActualFrame);
  if (frame == nullptr || FrameType != ftViewer) return;
  ClearUndoInfo();
  BudgetMode = amActual;
  ActualListType = 6;
  TObjRec objRec;
  SetAllObjRec(objRec);
  frame->FrameShow(objRec, QStringLiteral("電子マネー：Edyからのデータ取り込み"), QString());
  if (ExecuteEdyLoad() == mrOk)
    frame->ImportDone();
  else
    frame->CloseBtnClick();
}
