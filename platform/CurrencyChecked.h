#pragma once
// Sums of amounts that may leave the range of Currency: amounts read from outside files, whose
// totals the program has not yet kept within range. The plain operators of Currency assume
// amounts that stay within it.
#include <cstdint>

#include "platform/Currency.h"

namespace nk {

// a + b into out; false, and out left as it was, when the sum leaves the range.
constexpr bool CheckedAdd(Currency a, Currency b, Currency& out) {
  int64_t r = 0;
  if (__builtin_add_overflow(a.raw, b.raw, &r)) return false;
  out.raw = r;
  return true;
}

}  // namespace nk
