#pragma once
// How series are filled on a printed page: in their own colours, or, for a black-and-white
// printer (the data set's setting [SYSTEM] PrinterType 0), in grey with a hatch per series. Both
// libraries read the setting with every request; each module has its own copy.
#include <array>

#include "platform/Gdi.h"

namespace nk {

// [SYSTEM] PrinterType of the running request: 0 a black-and-white printer (hatched series),
// else colour.
extern int PrinterType;

// Brushes of the series on a black-and-white printer, by series number mod 10.
constexpr int kHatchStyleCount = 10;
extern const std::array<TBrushStyle, kHatchStyleCount> HatchStyles;

}  // namespace nk
