#pragma once
// The glyphs of the viewers' period buttons: one arrow while the button scrolls the period
// columns, two while it moves to another period.
#include <QIcon>

namespace nk {

QIcon PeriodArrowIcon(bool Left, bool Period);

}  // namespace nk
