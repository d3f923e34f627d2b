#include "reports/frame/ReportLibrary.h"

#include "reports/frame/ReportRequestRead.h"

namespace nk::repo {

int RunReportExec(intptr_t Handle) { return ExecuteReportRequest(Handle); }

}  // namespace nk::repo
