#include "reports/views/ViewReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/views/Report31.h"

namespace nk::repo {

void RegisterViewReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order (and its file writer for nkbench --report).
  units.ShowReport["Report31"] = Report31::ShowReport;
}

}  // namespace nk::repo
