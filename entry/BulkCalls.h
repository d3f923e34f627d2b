#pragma once
// What the periodic bulk entry, the periodic budget entry and the budget copy need of windows
// outside this folder or not yet in the program: the register their lines go to, and the
// account wizard, category dialog and transfer dialog that the periodic entry's pick lists open.
// An empty dialog member counts as "not there": its command row is left out of the pick list.
// The main window fills the table; tests replace single members.
#include <QString>

#include <functional>

#include "platform/Currency.h"
#include "store/TypeDef.h"

class TActualFrame;

namespace nk {

struct BulkEntryCalls {
  // TMainForm.ActualFrame: the register whose grid receives the lines; null when none is open.
  std::function<TActualFrame*()> ActualFrame;
  // ExecuteAccount(caller, emAdd, index -1, empty row): mrOk with row the new account's list row.
  std::function<int(const QString& caller, TEditMode mode, int& index, QString& row)> ExecuteAccount;
  // ExecuteCategory(caller, emAdd, index of the section's new-category row, row template):
  // mrOk with row the new category's list row.
  std::function<int(const QString& caller, TEditMode mode, int& index, QString& row)> ExecuteCategory;
  // ExecuteMovingForLine(caller, account, other account, amounts, ...): mrOk with the two
  // accounts, the signed amount on the account side and the received amount.
  std::function<int(const QString& caller, const QString& accNo, const QString& catNo, Currency aValue,
                    Currency cValue, QString& actType, QString& accNoOut, QString& catNoOut, Currency& aValueOut,
                    Currency& cValueOut)>
      ExecuteMovingForLine;
};

BulkEntryCalls& BulkEntryServices();

}  // namespace nk
