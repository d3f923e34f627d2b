#pragma once
// Sums of amounts that may leave the range of Currency, where the caller needs to know: whether a
// sum fits (CheckedAdd), or whether it stopped (SaturatedAdd's flag). They stop by the same rule
// as the plain operators of Currency. Each stop is noted into the thread's open SumStopRecord.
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

// a + b, or, when the sum leaves the range, the end of the range on the side it left (never
// wrapping round to the other sign); Stopped is then set and otherwise left as it was.
constexpr Currency SaturatedAdd(Currency a, Currency b, bool& Stopped) {
  Currency sum;
  if (CheckedAdd(a, b, sum)) [[likely]] return sum;
  Stopped = true;
  if (!std::is_constant_evaluated()) NoteSumStopped();
  return Currency::FromRaw(b.raw > 0 ? INT64_MAX : INT64_MIN);
}

// a + b and a - b, stopping at the end of the range on the side they left, never wrapping round.
constexpr Currency SaturatedAdd(Currency a, Currency b) {
  bool stopped = false;
  return SaturatedAdd(a, b, stopped);
}
constexpr Currency SaturatedSub(Currency a, Currency b) {
  int64_t r = 0;
  if (!__builtin_sub_overflow(a.raw, b.raw, &r)) [[likely]] return Currency::FromRaw(r);
  if (!std::is_constant_evaluated()) NoteSumStopped();
  return Currency::FromRaw(b.raw < 0 ? INT64_MAX : INT64_MIN);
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
