#include "data/AxisScale.h"

#include <algorithm>

namespace nk {

AxisRounding RoundAxisEnd(unsigned __int128 Largest, int Decimals) {
  int64_t h0 = Currency::FromInt(1000).raw;
  for (int i = std::clamp(Decimals, 0, 3); i > 0; --i) h0 /= 10;
  AxisRounding r;
  if (Largest <= static_cast<unsigned __int128>(10 * h0)) {
    r.End = 10 * h0;
    r.Step = h0;
    return r;
  }
  __int128 h = h0;
  do h *= 10;
  while (Largest > static_cast<unsigned __int128>(10 * h));
  const __int128 steps = (static_cast<__int128>(Largest) + h - 1) / h;
  r.End = steps * h;
  r.Step = static_cast<int64_t>(steps > 5 ? h : steps > 2 ? h / 2 : h / 5);
  return r;
}

Currency AmountWithinRange(__int128 Value) {
  if (Value > INT64_MAX) return Currency::FromRaw(INT64_MAX);
  if (Value < INT64_MIN) return Currency::FromRaw(INT64_MIN);
  return Currency::FromRaw(static_cast<int64_t>(Value));
}

}  // namespace nk
