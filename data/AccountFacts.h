#pragma once
// The facts a pass over the journal asks about the same few accounts on every line (an
// account's currency, whether it counts in the cash flow), looked up once per code while an
// AccountFactsPass lives and then read from a small table keyed by the code itself. The lists
// they come from do not change during such a pass; outside one every call looks them up afresh.
#include <QString>

namespace nk {

class AccountFactsPass {
 public:
  AccountFactsPass();
  ~AccountFactsPass();
  AccountFactsPass(const AccountFactsPass&) = delete;
  AccountFactsPass& operator=(const AccountFactsPass&) = delete;

 private:
  bool owner_ = false;  // the outermost pass owns the table
};

// Whether a pass is open.
bool InAccountFactsPass();
// GetAccMType(Code), from the pass's table when one is open.
QString PassAccMType(const QString& Code);
// IsCashAcc(Code), from the pass's table when one is open.
bool PassIsCashAcc(const QString& Code);

}  // namespace nk
