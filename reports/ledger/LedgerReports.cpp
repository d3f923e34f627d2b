#include "reports/ledger/LedgerReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportPrint.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report02File.h"

namespace nk::repo {

void RegisterLedgerReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order, and one per file writer of the reports'
  // files without a window (nkbench --report).
  units.ShowReport["Report02"] = [] { ShowReport02(); };
  units.WriteReportFile["Report02"] = WriteReport02File;
  // Every report window prints and previews through the one print layout.
  RegisterReportPrinting();
}

}  // namespace nk::repo
