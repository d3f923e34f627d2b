#include "reports/ledger/LedgerReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportPrint.h"

namespace nk::repo {

void RegisterLedgerReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order:
  //   units.ShowReport["Report02"] = Report02::ShowReport;
  // Every report window prints and previews through the one print layout.
  RegisterReportPrinting();
}

}  // namespace nk::repo
