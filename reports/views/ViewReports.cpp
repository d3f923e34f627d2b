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
  // One line per report window unit, in unit order: its window and its report's file without
  // the window (nkbench --report); the investment graphs have no file.
  auto& windows = ReportUnits().windows;
  windows[ReportWindow::Report30] = {ShowReport30, WriteReport30File};
  windows[ReportWindow::Report31] = {Report31::ShowReport, Report31::WriteReportFile};
  windows[ReportWindow::Report34] = {Report34::ShowReport, Report34::WriteReportFile};
  windows[ReportWindow::Report35] = {Report35::ShowReport, Report35::WriteReportFile};
  windows[ReportWindow::Report38] = {[](const ReportCall& Request) { ShowReport<TReport38Form>(Request); }, {}};
  windows[ReportWindow::Report39] = {[](const ReportCall& Request) { ShowReport<TReport39Form>(Request); }, {}};
  windows[ReportWindow::Report41] = {ShowReport41, WriteReport41File};
  windows[ReportWindow::Report42] = {ShowReport42, WriteReport42File};
}

}  // namespace nk::repo
