#pragma once
// An amount read from outside text (a rows file, a request) as Currency.
#include <cmath>

#include "platform/Currency.h"

namespace nk {

// Nearest ten-thousandth as Currency::FromDouble; not a number gives 0, and a value beyond what a
// Currency holds is taken at ±9e14 (converting it would be undefined).
inline Currency OutsideAmount(long double v) {
  constexpr long double kLimit = 9.0e14L;
  if (!std::isfinite(v)) return Currency();
  return Currency::FromDouble(v < -kLimit ? -kLimit : v > kLimit ? kLimit : v);
}

}  // namespace nk
