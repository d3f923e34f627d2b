#pragma once
// Strict integer text, as the settings files and fixed-width codes store numbers.
//
// Accepted: optional leading blanks, an optional sign, then either decimal digits or a hex
// number written "$1F", "0x1F" or "x1F"; nothing may follow. Anything else, and any value
// outside the 32-bit range (hex up to FFFFFFFF, which wraps to a negative number), fails.
#include <QStringView>

#include <cstdint>

namespace nk {

bool TryStrToInt(QStringView text, int32_t& value);
int32_t StrToIntDef(QStringView text, int32_t defaultValue);

}  // namespace nk
