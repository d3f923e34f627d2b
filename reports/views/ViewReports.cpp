#include "reports/views/ViewReports.h"

#include "reports/frame/ReportDispatch.h"

namespace nk::repo {

void RegisterViewReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order (and its file writer for nkbench --report).
}

}  // namespace nk::repo
