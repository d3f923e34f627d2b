#include "reports/views/ViewReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/views/Report38.h"
#include "reports/views/Report39.h"

namespace nk::repo {

void RegisterViewReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order (and its file writer for nkbench --report).
  units.ShowReport["Report38"] = [] { ShowReport<TReport38Form>(); };
  units.ShowReport["Report39"] = [] { ShowReport<TReport39Form>(); };
}

}  // namespace nk::repo
