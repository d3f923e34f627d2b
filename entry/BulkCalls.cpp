/*
 * Keeps the one shared table of calls, created on first use.
 */
#include "entry/BulkCalls.h"

namespace nk {

BulkEntryCalls& BulkEntryServices() {
  static BulkEntryCalls calls;
  return calls;
}

}  // namespace nk
