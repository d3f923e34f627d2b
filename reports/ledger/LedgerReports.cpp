#include "reports/ledger/LedgerReports.h"

#include "reports/frame/ReportDispatch.h"

namespace nk::repo {

void RegisterLedgerReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order:
  //   units.ShowReport["Report02"] = Report02::ShowReport;
}

}  // namespace nk::repo
