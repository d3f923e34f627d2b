#pragma once
// What the register needs of the main window and of the dialogs of other folders, which entry/
// cannot include: one table of calls the main window fills. Tests replace single members to
// watch the register. An empty member is not wired: its command does nothing (or its pick-list
// row is left out).
#include <QString>

#include <functional>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

class TFileGrid;

namespace nk {

struct ActualCalls {
  // TMainForm.FrameTypeChange: brings the register (ftActual) or a viewer (ftViewer with its
  // view) to the front.
  std::function<void(TFrameType frame, TViewType view)> FrameTypeChange;
  // After the register closed and its view is in front: rebuild the view (ViewReshowNeeded) or
  // refill its figures (ViewRecalcNeeded), whichever the register's stores asked for.
  std::function<void(TViewType view, bool reshow, bool recalc)> RefreshView;
  // The text-file import ExecuteActImport for actual or budget lines: its modal result (mrOk when
  // lines were appended to the register). Empty: the register's import button is disabled.
  std::function<int(TActualMode mode)> ExecuteActImport;
  // The handheld and statement import ExecuteDownLoad for register types 3 to 5 (it reads
  // ActualListType): mrOk when lines were appended. Empty: the import button is disabled there.
  std::function<int()> ExecuteDownLoad;
  // The line export ExecuteActExport for the register's grid: its modal result. Empty: the
  // register's export button is disabled.
  std::function<int(TFileGrid* grid, TActualMode mode)> ExecuteActExport;
  // The account wizard in add mode (ExecuteAccount with the caller tag, emAdd, index -1 and an
  // empty row): its modal result; on mrOk `row` holds the new account's list row.
  std::function<int(const QString& calledForm, QString& row)> ExecuteAccountAdd;
  // The category dialog in add mode (ExecuteCategory with the caller tag, emAdd, the index of the
  // section's new-category row and the template row): its modal result; on mrOk `row` holds the
  // new category's list row.
  std::function<int(const QString& calledForm, int index, QString& row)> ExecuteCategoryAdd;
  // The currency-rate notice ExecuteRateMsg: true when the user ticked "do not show again".
  std::function<bool()> ExecuteRateMsg;
  // The trade dialog (ExecuteTrading): mrOk with the new values in `trade`, mrNo for its delete
  // button, mrCancel otherwise.
  std::function<int(const QString& iActNo, TTradeData& trade)> ExecuteTrading;
  // The loan window (ExecuteLoan) and the release of the kept window (ReleaseLoan).
  std::function<int(const QString& calledForm, TEditMode mode, QString& accData, TFileGrid*& loanGrid,
                    QString& loanData, Currency value, TDateTime date)>
      ExecuteLoan;
  std::function<void()> ReleaseLoan;
};

ActualCalls& ActualServices();

}  // namespace nk
