#include "reports/views/ViewReports.h"

#include "reports/frame/ReportDispatch.h"
#include "reports/views/Report30.h"
#include "reports/views/Report30File.h"
#include "reports/views/Report31.h"
#include "reports/views/Report34.h"
#include "reports/views/Report35.h"
#include "reports/views/Report38.h"
#include "reports/views/Report39.h"
#include "reports/views/Report41.h"
#include "reports/views/Report42.h"

namespace nk::repo {

void RegisterViewReports() {
  ReportUnitCalls& units = ReportUnits();
  // One line per report window unit, in unit order (and its file writer for nkbench --report).
  units.ShowReport["Report30"] = [] { ShowReport30(); };
  units.WriteReportFile["Report30"] = WriteReport30File;
  units.ShowReport["Report31"] = Report31::ShowReport;
  units.WriteReportFile["Report31"] = Report31::WriteReportFile;
  units.ShowReport["Report34"] = Report34::ShowReport;
  units.WriteReportFile["Report34"] = Report34::WriteReportFile;
  units.ShowReport["Report35"] = Report35::ShowReport;
  units.WriteReportFile["Report35"] = Report35::WriteReportFile;
  units.ShowReport["Report38"] = [] { ShowReport<TReport38Form>(); };
  units.ShowReport["Report39"] = [] { ShowReport<TReport39Form>(); };
  units.ShowReport["Report41"] = ShowReport41;
  units.WriteReportFile["Report41"] = WriteReport41File;
  units.ShowReport["Report42"] = ShowReport42;
  units.WriteReportFile["Report42"] = WriteReport42File;
}

}  // namespace nk::repo
