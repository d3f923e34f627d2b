/*
 * Printing starts as black-and-white (0); the table's last three brushes are all solid, so series
 * 7, 8 and 9 look alike.
 */
#include "print/Hatching.h"

namespace nk {

int PrinterType = 0;

const std::array<TBrushStyle, kHatchStyleCount> HatchStyles = {bsBDiagonal, bsFDiagonal, bsDiagCross, bsCross, bsHorizontal,
                                                               bsVertical,  bsClear,     bsSolid,     bsSolid, bsSolid};

}  // namespace nk
