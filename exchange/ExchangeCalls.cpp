/*
 * Keeps one shared table of calls, created empty on first use.
 */
#include "exchange/ExchangeCalls.h"

namespace nk {

ExchangeCalls& ExchangeServices() {
  static ExchangeCalls calls;
  return calls;
}

void ResetExchangeCalls() { ExchangeServices() = ExchangeCalls(); }

}  // namespace nk
