#pragma once
// What the account wizard needs of windows outside this folder (the rate window, the brand
// dialog and the loan arithmetic of invest/, the money viewer of viewers/; the loan window is
// the register's, entry/ActualCalls.h), gathered in one table the main window fills. Tests replace single
// members to watch or steer the wizard.
#include <QString>

#include <functional>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

namespace nk {

struct AccountCalls {
  // ExecuteRate(calledForm, rateType, key, date): the rate window; mrOk when the user confirmed.
  // Default (no rate window wired): mrCancel, so a missing rate stops the storing.
  std::function<int(const QString& calledForm, TRateType rateType, const QString& key, TDateTime date)> ExecuteRate;
  // TBaseViewFrame.FrameReshow of the main window's money viewer. Default: nothing.
  std::function<void()> ViewerReshow;
  // The brand dialog's "new brand" for the holdings grid (AddBrandFromDialog): mrOk with the new
  // brand appended to BrandList and its key in `key`. Default: mrCancel.
  std::function<int(const QString& calledForm, QString& key)> ExecuteBrandAdd;
  // The loan arithmetic of the loan window (invest/LoanCalc.h): the installment, the first
  // payment date and the number of bonus dates. Empty: the payments are not computed.
  std::function<Currency(int payCount, int loanType, int unitType, Currency loanValue, double payRate, int decimals)>
      CalcPayValue;
  std::function<TDateTime(int payDay, int firstType, TDateTime loanDate)> GetFirstPayDate;
  std::function<int(int payCount, int payDay, int bonusMonth, TDateTime firstDate)> GetBonusCount;
};

AccountCalls& AccountServices();
// Puts the defaults back into every member.
void ResetAccountCalls();

}  // namespace nk
