#pragma once
// An amount read from outside text (a rows file, a request) as Currency.
#include <cmath>

#include "platform/Currency.h"

namespace nk {

// A number read from outside (text, a table's Double) within what a Currency holds: not a number
// (nor infinite) gives 0, and a value beyond that is taken at ±9e14.
inline long double OutsideValue(long double v) {
  constexpr long double kLimit = 9.0e14L;
  if (!std::isfinite(v)) return 0;
  return v < -kLimit ? -kLimit : v > kLimit ? kLimit : v;
}

// Nearest ten-thousandth as Currency::FromDouble of OutsideValue (converting a value beyond what a
// Currency holds would be undefined).
inline Currency OutsideAmount(long double v) { return Currency::FromDouble(OutsideValue(v)); }

}  // namespace nk
