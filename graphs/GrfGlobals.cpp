#include "graphs/GrfGlobals.h"

#include <algorithm>
#include <optional>


namespace nkgrf {

int PrinterType = 0;

bool GraphIs(std::initializer_list<Kind> Kinds) {
  const std::optional<Kind> current = nk::CurrentReportKind();
  return current && std::find(Kinds.begin(), Kinds.end(), *current) != Kinds.end();
}

const std::array<TBrushStyle, 10> HatchStyles = {bsBDiagonal, bsFDiagonal, bsDiagCross, bsCross, bsHorizontal,
                                                 bsVertical,  bsClear,     bsSolid,     bsSolid, bsSolid};

QWidget* CallerWindow = nullptr;
TDataForm* GraphDataForm = nullptr;

}  // namespace nkgrf
