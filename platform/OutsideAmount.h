#pragma once
// An amount read from outside text (a rows file, a request) as Currency.
#include <cmath>
#include <cstdint>

#include "platform/Currency.h"

namespace nk {

// The largest whole figures a Currency holds on either side.
inline constexpr long double kOutsideHighest = static_cast<long double>(INT64_MAX / Currency::kScale);
inline constexpr long double kOutsideLowest = static_cast<long double>(INT64_MIN / Currency::kScale);

// A number read from outside (text, a table's Double) within what a Currency holds: not a number
// (nor infinite) gives 0, and a value beyond that is taken at the largest whole figure on its side
// (922,337,203,685,477), which a figure shows whole with any number of decimals.
inline long double OutsideValue(long double v) {
  if (!std::isfinite(v)) return 0;
  return v < kOutsideLowest ? kOutsideLowest : v > kOutsideHighest ? kOutsideHighest : v;
}

// Nearest ten-thousandth as Currency::FromDouble: not a number (nor infinite) gives 0, a value
// beyond what a Currency holds the end of the range on its side, to its last ten-thousandth.
inline Currency OutsideAmount(long double v) { return std::isfinite(v) ? Currency::FromDouble(v) : Currency(); }

}  // namespace nk
