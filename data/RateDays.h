#pragma once
// The days on which a currency rate or a brand price takes effect. A rate or price look-up gives
// the row in force on a day (the latest on or before it; before the first row, the first), so a
// value that follows rates and prices can change only on these days: a walk over a period that
// revalues balances day by day need visit no other day for its revaluation.
#include <vector>

#include "platform/DateTime.h"

class TMRateTable;
class TBRateTable;

namespace nk {

// Every date of the rate and price tables, ascending and each once. False when a row's date is
// no day "yyyy/mm/dd" (a damaged table): the caller then walks every day as before. A table that
// is open is read where it is (its look-ups position it afresh); a closed one is opened for the
// read and closed again.
bool ReadRateDays(TMRateTable& Rates, TBRateTable& Prices, std::vector<TDateTime>& Days);

}  // namespace nk
