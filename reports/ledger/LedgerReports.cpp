#include "reports/ledger/LedgerReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/ledger/Report02File.h"
#include "reports/ledger/Report04.h"
#include "reports/ledger/Report04File.h"
#include "reports/ledger/Report10.h"
#include "reports/ledger/Report10File.h"

namespace nk::repo {

void RegisterLedgerReports() {
  [[maybe_unused]] ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order:
  //   units.ShowReport["Report02"] = Report02::ShowReport;
  // and, for the reports' files without a window (nkbench --report), their writers:
  units.ShowReport["Report04"] = Report04::ShowReport;
  units.ShowReport["Report10"] = Report10::ShowReport;
  units.WriteReportFile["Report02"] = WriteReport02File;
  units.WriteReportFile["Report04"] = WriteReport04File;
  units.WriteReportFile["Report10"] = WriteReport10File;
}

}  // namespace nk::repo
