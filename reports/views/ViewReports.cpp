#include "reports/views/ViewReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/views/Report34.h"
#include "reports/views/Report35.h"

namespace nk::repo {

void RegisterViewReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order (and its file writer for nkbench --report).
  units.ShowReport["Report34"] = Report34::ShowReport;
  units.WriteReportFile["Report34"] = Report34::WriteReportFile;
  units.ShowReport["Report35"] = Report35::ShowReport;
  units.WriteReportFile["Report35"] = Report35::WriteReportFile;
}

}  // namespace nk::repo
