/*
 * Holds the wizard's single call table, filled with defaults on first use; a reset overwrites it
 * in place, so references already handed out stay valid.
 */
#include "entry/AccountCalls.h"

#include "platform/MessageDlg.h"

namespace nk {

namespace {

void FillDefaults(AccountCalls& c) {
  c.ExecuteRate = [](const QString&, TRateType, const QString&, TDateTime) { return static_cast<int>(mrCancel); };
  c.ViewerReshow = [] {};
  c.ExecuteBrandAdd = [](const QString&, QString& key) {
    key.clear();
    return static_cast<int>(mrCancel);
  };
  // An empty std::function throws when called, so test these three before calling.
  c.CalcPayValue = nullptr;
  c.GetFirstPayDate = nullptr;
  c.GetBonusCount = nullptr;
}

}  // namespace

AccountCalls& AccountServices() {
  static AccountCalls calls = [] {
    AccountCalls c;
    FillDefaults(c);
    return c;
  }();
  return calls;
}

void ResetAccountCalls() { FillDefaults(AccountServices()); }

}  // namespace nk
