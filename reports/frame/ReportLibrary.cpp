/*
 * Both entry points register the data module's calls before handing the request on, so neither
 * relies on an earlier call.
 */
#include "reports/frame/ReportLibrary.h"

#include "reports/frame/RData.h"
#include "reports/frame/ReportRequestRead.h"

namespace nk::repo {

int RunReportExec(intptr_t Handle) {
  RegisterDataModuleCalls();
  return ExecuteReportRequest(Handle);
}

bool RunReportFileExec(const QString& OutPath, QString& Error) {
  RegisterDataModuleCalls();
  return ExecuteReportFileRequest(OutPath, Error);
}

}  // namespace nk::repo
