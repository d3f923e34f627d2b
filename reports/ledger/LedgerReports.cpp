#include "reports/ledger/LedgerReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/frame/ReportPrint.h"
#include "reports/ledger/Report01.h"
#include "reports/ledger/Report01File.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report02File.h"
#include "reports/ledger/Report03.h"
#include "reports/ledger/Report03File.h"
#include "reports/ledger/Report04.h"
#include "reports/ledger/Report04File.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report05File.h"
#include "reports/ledger/Report07.h"
#include "reports/ledger/Report07File.h"
#include "reports/ledger/Report08.h"
#include "reports/ledger/Report08File.h"
#include "reports/ledger/Report09.h"
#include "reports/ledger/Report09File.h"
#include "reports/ledger/Report10.h"
#include "reports/ledger/Report10File.h"
#include "reports/ledger/Report24.h"
#include "reports/ledger/Report24File.h"
#include "reports/ledger/Report11.h"
#include "reports/ledger/Report11File.h"

namespace nk::repo {

void RegisterLedgerReports() {
  ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order, and one per file writer of the reports'
  // files without a window (nkbench --report).
  units.ShowReport["Report01"] = ShowReport01;
  units.WriteReportFile["Report01"] = WriteReport01File;
  units.ShowReport["Report02"] = [] { ShowReport02(); };
  units.WriteReportFile["Report02"] = WriteReport02File;
  units.ShowReport["Report03"] = ShowReport03;
  units.WriteReportFile["Report03"] = WriteReport03File;
  units.ShowReport["Report04"] = Report04::ShowReport;
  units.WriteReportFile["Report04"] = WriteReport04File;
  units.ShowReport["Report05"] = Report05::ShowReport;
  units.WriteReportFile["Report05"] = WriteReport05File;
  units.ShowReport["Report07"] = ShowReport07;
  units.WriteReportFile["Report07"] = WriteReport07File;
  units.ShowReport["Report08"] = Report08::ShowReport;
  units.WriteReportFile["Report08"] = WriteReport08File;
  units.ShowReport["Report09"] = ShowReport09;
  units.WriteReportFile["Report09"] = WriteReport09File;
  units.ShowReport["Report10"] = Report10::ShowReport;
  units.WriteReportFile["Report10"] = WriteReport10File;
  units.ShowReport["Report24"] = Report24::ShowReport;
  units.WriteReportFile["Report24"] = WriteReport24File;
  units.ShowReport["Report11"] = Report11::ShowReport;
  units.WriteReportFile["Report11"] = WriteReport11File;
  // Every report window prints and previews through the one print layout.
  RegisterReportPrinting();
}

}  // namespace nk::repo
