#pragma once
// Registration of the viewer, status, investment-analysis and list report windows with the report
// library's dispatch (reports/frame/ReportDispatch.h).
namespace nk::repo {

// Adds each report unit of this folder to ReportUnits(): one line per unit.
void RegisterViewReports();

}  // namespace nk::repo
