#pragma once
// The marks of the investment dialogs' headers; the field buttons, field colours and labels they
// share with the other dialogs live in controls/FieldButtons.h.
#include <QPixmap>

#include "controls/FieldButtons.h"

namespace nk {

// The title mark of the headers (TitleMark).
QPixmap InvestTitleMark();
// ResourcePath + "Mark_Information.Bmp", or an information mark drawn here.
QPixmap InvestInfoMark();

}  // namespace nk
