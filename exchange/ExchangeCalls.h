#pragma once
// What the import and export windows need of windows in other folders (the register, the
// account wizard, the category and transfer dialogs), which exchange/ cannot include: one table
// of calls that the main window fills. An empty member is not wired: its command does nothing
// (a pick-list command for it is not offered). Tests replace single members.
#include <QString>

#include <functional>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TFileGrid;

namespace nk {

struct ExchangeCalls {
  // The grid of the register the main window shows (TActualFrame.Grid); null when none.
  std::function<TFileGrid*()> RegisterGrid;
  // The account wizard ExecuteAccount(tag, emAdd, -1, row): mrOk with row = the new account's
  // list row (its code in characters 3 to 10).
  std::function<int(const QString& tag, QString& row)> ExecuteAccountAdd;
  // The category dialog ExecuteCategory(tag, emAdd, index, row) at CategoryList's new-category
  // row index with the row template: mrOk with row = the new category's list row.
  std::function<int(const QString& tag, int index, QString& row)> ExecuteCategoryAdd;
  // The transfer dialog for an imported line ExecuteMovingForImport: mrOk with accNo2 for the
  // line's account column, catNo2 the other account and amount the line's signed amount.
  std::function<int(const QString& tag, TDateTime date, const QString& accNo, const QString& catNo, Currency inAmount,
                    Currency outAmount, QString& accNo2, QString& catNo2, Currency& amount, Currency& amount2)>
      ExecuteMovingForImport;
  // The address of the e-statement service's download page (its path "/download/nokaru/"), a
  // setting of the installation; empty: the statement window's link is disabled.
  std::function<QString()> AgurippaPageAddress;
  // The transfer dialog for a line of the Edy window's account grid ExecuteMovingForLine(tag,
  // account, other account, signed amount, counter amount, var actType): 1 OK with catNo2 the
  // other account, amount the line's signed amount and amount2 the counter amount; 7 the line's
  // transfer was deleted; else cancelled.
  std::function<int(const QString& tag, const QString& accNo, const QString& catNo, Currency aValue, Currency cValue,
                    QString& actType, QString& accNo2, QString& catNo2, Currency& amount, Currency& amount2)>
      ExecuteMovingForLine;
};

ExchangeCalls& ExchangeServices();
// Empties every member (nothing wired).
void ResetExchangeCalls();

}  // namespace nk
