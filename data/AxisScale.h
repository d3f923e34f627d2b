#pragma once
// The rounded end and the grid step of a money axis, shared by the graphs' value axes and the
// loan window's balance graph. Worked in 128 bits: an end rounded past the largest amount would
// wrap round to the other sign in 64.
#include <cstdint>

#include "platform/Currency.h"

namespace nk {

struct AxisRounding {
  __int128 End = 0;   // the end rounded up (ten-thousandths); may lie past the amount range
  int64_t Step = 0;   // the distance between grid lines (ten-thousandths)
};

// Largest (ten-thousandths, not negative) rounded up: the base step h0 is 1000 units of the
// currency's smallest digit (1000 whole units without decimals, 10.00 with two); up to ten base
// steps the end is ten of them and the step one; beyond, h grows tenfold until Largest lies
// within ten of it, the end is Largest rounded up to a whole number of h, and the step is h when
// the end exceeds five h, h / 2 when it exceeds two, else h / 5.
AxisRounding RoundAxisEnd(unsigned __int128 Largest, int Decimals);

// Value as an amount, stopped at the end of the range on its side.
Currency AmountWithinRange(__int128 Value);

}  // namespace nk
