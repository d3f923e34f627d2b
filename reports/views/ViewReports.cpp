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

namespace {

// The viewer, status, investment and list reports have no data step: their windows and files
// make their lines themselves, so the call's key lists are not handed on.
template <class Show>
ReportWindowCalls ViewUnit(Show show, bool (*writeFile)(const ReportCall&, const QString&, QString&)) {
  ReportWindowCalls calls;
  calls.show = [show](const ReportCall& Request, const ReportWork&) { show(Request); };
  if (writeFile != nullptr)
    calls.writeFile = [writeFile](const ReportCall& Request, const ReportWork&, const QString& OutPath,
                                  QString& Error) { return writeFile(Request, OutPath, Error); };
  return calls;
}

}  // namespace

void RegisterViewReports() {
  // One line per report window unit, in unit order: its window and its report's file without
  // the window (nkbench --report); the investment graphs have no file.
  auto& windows = ReportUnits().windows;
  windows[ReportWindow::Report30] = ViewUnit(ShowReport30, WriteReport30File);
  windows[ReportWindow::Report31] = ViewUnit(Report31::ShowReport, Report31::WriteReportFile);
  windows[ReportWindow::Report34] = ViewUnit(Report34::ShowReport, Report34::WriteReportFile);
  windows[ReportWindow::Report35] = ViewUnit(Report35::ShowReport, Report35::WriteReportFile);
  windows[ReportWindow::Report38] =
      ViewUnit([](const ReportCall& Request) { ShowReport<TReport38Form>(Request); }, nullptr);
  windows[ReportWindow::Report39] =
      ViewUnit([](const ReportCall& Request) { ShowReport<TReport39Form>(Request); }, nullptr);
  windows[ReportWindow::Report41] = ViewUnit(ShowReport41, WriteReport41File);
  windows[ReportWindow::Report42] = ViewUnit(ShowReport42, WriteReport42File);
}

}  // namespace nk::repo
