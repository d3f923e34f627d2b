/*
 * Keeps one shared table of calls, created empty on first use.
 */
#include "entry/ActualCalls.h"

namespace nk {

ActualCalls& ActualServices() {
  static ActualCalls calls;
  return calls;
}

}  // namespace nk
