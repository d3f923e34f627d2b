#include "graphs/GrfGlobals.h"

#include <Qt>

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

QStringList KeyList;
QStringList GroupList;

const std::array<int, 10> HatchStyles = {Qt::BDiagPattern, Qt::FDiagPattern, Qt::DiagCrossPattern, Qt::CrossPattern,
                                         Qt::HorPattern,   Qt::VerPattern,   Qt::NoBrush,          Qt::SolidPattern,
                                         Qt::SolidPattern, Qt::SolidPattern};

QWidget* CallerWindow = nullptr;

}  // namespace nkgrf
