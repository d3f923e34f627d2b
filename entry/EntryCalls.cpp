/*
 * Keeps the one shared call table, built empty on first use.
 */
#include "entry/EntryCalls.h"

namespace nk {

EntryCalls& EntryServices() {
  static EntryCalls calls;
  return calls;
}

}  // namespace nk
