#pragma once
// The amount of an outside text (a rows file the program hands a report, a request), read to the
// last ten-thousandth at both ends of the range.
#include <QString>

#include "platform/Currency.h"

namespace nk {

// A plain figure (an optional "-", digits with or without grouping commas, and an optional "."
// with one to four decimals, as the program writes amounts) is read digit by digit: through a
// floating-point number a figure of 19 digits comes back a few ten-thousandths off, and
// ParseFloat reads only the first 20 characters of a grouped one (or of one led by zeros). Beyond
// the range it is taken at the end of the range on its side. Any other text is read as
// ParseFloat reads it, through OutsideAmount.
Currency OutsideAmountText(const QString& Text);

// The same reading kept whole: a plain figure past the range (as WideFigureText writes a sum
// past it) is its exact sum, one of more than 30 digits after its leading zeros 10^30 on its side
// (past the range, whatever its length); any other text is OutsideAmountText's amount.
WideSum OutsideWideText(const QString& Text);

// A sum as a plain figure: "-" for a negative one, the whole digits without grouping, and the
// decimals it has (none, or "." and one to four); past the range too. Ordinary figures read back
// exactly through OutsideWideText and OutsideAmountText.
QString WideFigureText(const WideSum& Sum);

}  // namespace nk
