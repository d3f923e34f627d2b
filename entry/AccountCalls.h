#pragma once
// What the account wizard needs of windows outside this folder (the rate window of invest/, the
// money viewer of viewers/), gathered in one table the main window fills. Tests replace single
// members to watch or steer the wizard.
#include <QString>

#include <functional>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

namespace nk {

struct AccountCalls {
  // ExecuteRate(calledForm, rateType, key, date): the rate window; mrOk when the user confirmed.
  // Default (no rate window wired): mrCancel, so a missing rate stops the storing.
  std::function<int(const QString& calledForm, TRateType rateType, const QString& key, TDateTime date)> ExecuteRate;
  // TBaseViewFrame.FrameReshow of the main window's money viewer. Default: nothing.
  std::function<void()> ViewerReshow;
};

AccountCalls& AccountServices();
// Puts the defaults back into every member.
void ResetAccountCalls();

}  // namespace nk
