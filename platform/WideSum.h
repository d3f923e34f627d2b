#pragma once
// A sum of many amounts worked in 128 bits and stopped at the end of the range only once, when
// it is read: a sum that passes the end on the way and comes back inside is exact, where a sum
// stopped at every step would take later terms off the stopped value.
#include <cstdint>

#include "platform/Currency.h"
#include "platform/SumStops.h"

namespace nk {

struct WideSum {
  __int128 raw = 0;

  WideSum() = default;
  WideSum(Currency a) : raw(a.raw) {}  // NOLINT: an amount is a sum of one term
  WideSum& operator+=(Currency a) { raw += a.raw; return *this; }
  WideSum& operator-=(Currency a) { raw -= a.raw; return *this; }
  WideSum& operator+=(const WideSum& s) { raw += s.raw; return *this; }
  WideSum& operator-=(const WideSum& s) { raw -= s.raw; return *this; }
  friend WideSum operator+(WideSum a, const WideSum& b) { return a += b; }
  friend WideSum operator-(WideSum a, const WideSum& b) { return a -= b; }
  WideSum operator-() const { WideSum s; s.raw = -raw; return s; }

  bool Beyond() const { return raw > INT64_MAX || raw < INT64_MIN; }
  // The sum in whole units, for ratios of sums (a percentage of a total).
  long double ToExtended() const { return static_cast<long double>(raw) / Currency::kScale; }
  // The sum as an amount, stopped at the end of the range on its side; Stopped is set when it
  // was (and the stop noted into the thread's open SumStopRecord), and otherwise left as it was.
  Currency Within(bool& Stopped) const {
    if (!Beyond()) [[likely]] return Currency::FromRaw(static_cast<int64_t>(raw));
    Stopped = true;
    NoteSumStopped();
    return Currency::FromRaw(raw > 0 ? INT64_MAX : INT64_MIN);
  }
  Currency Within() const {
    bool stopped = false;
    return Within(stopped);
  }
};

}  // namespace nk
