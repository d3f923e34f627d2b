#include "reports/views/ViewReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/views/Report30.h"
#include "reports/views/Report30File.h"

namespace nk::repo {

void RegisterViewReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order (and its file writer for nkbench --report).
  units.ShowReport[QStringLiteral("Report30")] = [] { ShowReport30(); };
  units.WriteReportFile[QStringLiteral("Report30")] = WriteReport30File;
}

}  // namespace nk::repo
