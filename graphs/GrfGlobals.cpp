#include "graphs/GrfGlobals.h"

#include <algorithm>
#include <optional>


namespace nkgrf {

QString ReportDate1;
QString ReportDate2;
QString ReportSDate1;
QString ReportSDate2;
int Order1 = 0;
int Order3 = 0;
QRect ReportBounds(0, 0, 640, 480);
QString SelectGroup;
int ReportYear = 0;
bool EndRateMode = false;
int PrinterType = 0;

bool GraphIs(std::initializer_list<Kind> Kinds) {
  const std::optional<Kind> current = nk::CurrentReportKind();
  return current && std::find(Kinds.begin(), Kinds.end(), *current) != Kinds.end();
}

QStringList KeyList;
QStringList GroupList;

const std::array<TBrushStyle, 10> HatchStyles = {bsBDiagonal, bsFDiagonal, bsDiagCross, bsCross, bsHorizontal,
                                                 bsVertical,  bsClear,     bsSolid,     bsSolid, bsSolid};

QWidget* CallerWindow = nullptr;
TDataForm* GraphDataForm = nullptr;

}  // namespace nkgrf
