#include "graphs/GrfGlobals.h"

namespace nkgrf {

int PrinterType = 0;

const std::array<TBrushStyle, 10> HatchStyles = {bsBDiagonal, bsFDiagonal, bsDiagCross, bsCross, bsHorizontal,
                                                 bsVertical,  bsClear,     bsSolid,     bsSolid, bsSolid};

QWidget* CallerWindow = nullptr;
TDataForm* GraphDataForm = nullptr;

}  // namespace nkgrf
