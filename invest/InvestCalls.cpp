#include "invest/InvestCalls.h"

#include "platform/MessageDlg.h"

namespace nk {

namespace {

InvestCalls MakeDefaults() {
  InvestCalls c;
  c.InvestTableMake = [](TDateTime, const QString&) {};
  c.GetInvestCount = [](const QString&, const QString&, const QString&) { return 0.0; };
  c.GetInvestChargeCount = [](TDateTime, const QString&, const QString&, TTRType, const QString&,
                              QStringList& chargeList) {
    chargeList.clear();
    return 0.0;
  };
  c.RateReshow = [] {};
  c.BaseViewDisp = [] {};
  c.ExecuteAccountAdd = [](const QString&) { return static_cast<int>(mrCancel); };
  return c;
}

}  // namespace

InvestCalls& InvestServices() {
  static InvestCalls calls = MakeDefaults();
  return calls;
}

void ResetInvestCalls() { InvestServices() = MakeDefaults(); }

}  // namespace nk
