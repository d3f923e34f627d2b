#pragma once
// Checks at the end of the amount range: whether a sum of two amounts fits (CheckedAdd), a
// negation that stops at the end (SaturatedNeg), and whether an amount stands at an end.
// Running sums are nk::WideSum (platform/Currency.h), narrowed once.
#include <cstdint>
#include <type_traits>

#include "platform/Currency.h"
#include "platform/SumStops.h"

namespace nk {

// a + b into out; false, and out left as it was, when the sum leaves the range.
constexpr bool CheckedAdd(Currency a, Currency b, Currency& out) {
  int64_t r = 0;
  if (__builtin_add_overflow(a.raw, b.raw, &r)) return false;
  out.raw = r;
  return true;
}

// -a; the negative end of the range turns into the positive end, never staying negative.
constexpr Currency SaturatedNeg(Currency a) {
  if (a.raw != INT64_MIN) [[likely]] return Currency::FromRaw(-a.raw);
  if (!std::is_constant_evaluated()) NoteSumStopped();
  return Currency::FromRaw(INT64_MAX);
}

// The end of the range, where a stopped sum stands.
constexpr bool AtRangeEnd(Currency a) { return a.raw == INT64_MAX || a.raw == INT64_MIN; }

}  // namespace nk
