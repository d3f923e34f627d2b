/*
 * Keeps one shared table of replaceable calls and fills it with defaults. The data-module entries
 * look at DataForm each time they run, so the table may be built before that module exists.
 */
#include "invest/InvestCalls.h"

#include "platform/MessageDlg.h"
#include "store/Data.h"

namespace nk {

namespace {

InvestCalls MakeDefaults() {
  InvestCalls c;
  // The data module's work tables; without a data module nothing is held.
  c.InvestTableMake = [](TDateTime investDate, const QString& brandKey) {
    if (DataForm != nullptr) DataForm->InvestTableMake(investDate, brandKey, false);
  };
  c.GetInvestCount = [](const QString& accNo, const QString& brand, const QString& iActNo) {
    return DataForm != nullptr ? DataForm->GetInvestCount(accNo, brand, iActNo) : 0.0;
  };
  c.GetInvestChargeCount = [](TDateTime tradeDate, const QString& accNo, const QString& brand, TTRType type,
                              const QString& iActNo, QStringList& chargeList) {
    if (DataForm != nullptr) return DataForm->GetInvestChargeCount(tradeDate, accNo, brand, type, iActNo, chargeList);
    // A list reused from an earlier call must not keep its old positions.
    chargeList.clear();
    return 0.0;
  };
  c.RateReshow = [] {};
  c.AccGridRepaint = [] {};
  c.BaseViewDisp = [] {};
  c.ExecuteAccountAdd = [](const QString&) { return static_cast<int>(mrCancel); };
  return c;
}

}  // namespace

InvestCalls& InvestServices() {
  static InvestCalls calls = MakeDefaults();
  return calls;
}

// Assigns into the same object, so references already obtained from InvestServices stay valid and
// see the defaults.
void ResetInvestCalls() { InvestServices() = MakeDefaults(); }

}  // namespace nk
