#pragma once
// The program's own control set in one include: the control family (panels, grids and paint
// boxes with enter and leave events, buttons, labels, check and radio controls, the help button,
// the overlay image), the owner-drawn combo, the grid cell records, the keyed string list, and
// the pop-up calculator and calendars.
#include "controls/CompoEsCell.h"
#include "controls/CompoEsCombo.h"
#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"

#if __has_include("controls/CompoEsCalc.h")
#include "controls/CompoEsCalc.h"
#endif
#if __has_include("controls/CompoEsCal.h")
#include "controls/CompoEsCal.h"
#endif
