/*
 * Hands the scheme's colours to three control modules through free functions, needing no control
 * instance.
 */
#include "controls/ControlColors.h"

#include "controls/EditGrid.h"
#include "controls/LPopList.h"
#include "controls/ShutGrid.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {

void ApplySchemeToControls() {
  SetShutGridColor(kSchemeMovedCellColor, kSchemeGridColor, SchemeColors.CheckButtonColor, kSchemeSelectedRowColor);
  SetEditGridColor(SchemeColors.ButtonFaceLight, SchemeColors.ButtonFaceLighter);
  // The second colour stays white whatever the scheme.
  SetLPopListColor(SchemeColors.CheckButtonColor, clWhite);
}

}  // namespace nk
