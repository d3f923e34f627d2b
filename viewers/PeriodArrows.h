#pragma once
// The glyphs of the viewers' period buttons: "Btn_PrevDate.Bmp" / "Btn_NextDate.Bmp" while the
// button scrolls the period columns, the "S" pictures while it moves to another period.
#include <QIcon>

namespace nk {

QIcon PeriodArrowIcon(bool Left, bool Period);

}  // namespace nk
