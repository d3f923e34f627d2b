// The account wizard, the category dialog and the transfer dialog live in entry/; the register,
// the bulk-entry dialogs, the imports and the trade dialog reach them through their calls tables,
// filled here once.
#include "entry/Account.h"
#include "entry/ActualCalls.h"
#include "entry/BulkCalls.h"
#include "entry/Category.h"
#include "entry/Moving.h"
#include "exchange/ExchangeCalls.h"
#include "invest/InvestCalls.h"
#include "shell/DialogLinks.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

// Each entry is a plain assignment, so running this twice leaves the same result. It has to run
// before any of these dialogs calls through its table.
void WireDialogLinks() {
  // Adding an account starts from no selection: index is -1 and row is emptied, so the caller
  // never sees old text in row. The index that comes back is dropped.
  const auto accountAdd = [](const QString& tag, QString& row) {
    int index = -1;
    row.clear();
    return ExecuteAccount(tag, emAdd, index, row);
  };
  ActualServices().ExecuteAccountAdd = accountAdd;
  ExchangeServices().ExecuteAccountAdd = accountAdd;
  // This table's entry has no row parameter, so the shared lambda fills a local one that is thrown
  // away; the caller learns just the return value.
  InvestServices().ExecuteAccountAdd = [accountAdd](const QString& tag) {
    QString row;
    return accountAdd(tag, row);
  };
  // Unlike the add-only entries, mode, index and row are the caller's own, and index and row go
  // through by reference.
  BulkEntryServices().ExecuteAccount = [](const QString& caller, TEditMode mode, int& index, QString& row) {
    return ExecuteAccount(caller, mode, index, row);
  };
  BulkEntryServices().ExecuteCategory = [](const QString& caller, TEditMode mode, int& index, QString& row) {
    return ExecuteCategory(caller, mode, index, row);
  };
  // index is taken by value here, so the caller's own index stays as it was whatever the dialog
  // does with it.
  const auto categoryAdd = [](const QString& tag, int index, QString& row) {
    return ExecuteCategory(tag, emAdd, index, row);
  };
  ExchangeServices().ExecuteCategoryAdd = categoryAdd;
  ActualServices().ExecuteCategoryAdd = categoryAdd;
  BulkEntryServices().ExecuteMovingForLine = [](const QString& caller, const QString& accNo, const QString& catNo,
                                                Currency aValue, Currency cValue, QString& actType, QString& accNoOut,
                                                QString& catNoOut, Currency& aValueOut, Currency& cValueOut) {
    return ExecuteMovingForLine(caller, accNo, catNo, aValue, cValue, actType, accNoOut, catNoOut, aValueOut, cValueOut);
  };
  // The import hands over a date value while the dialog call takes text, hence the FormatDateText
  // step; the other arguments pass through unchanged.
  ExchangeServices().ExecuteMovingForImport = [](const QString& tag, TDateTime date, const QString& accNo,
                                                 const QString& catNo, Currency inAmount, Currency outAmount,
                                                 QString& accNo2, QString& catNo2, Currency& amount, Currency& amount2) {
    return ExecuteMovingForImport(tag, FormatDateText(date), accNo, catNo, inAmount, outAmount, accNo2, catNo2, amount,
                                  amount2);
  };
}

}  // namespace nk
