// The report library's one export. Everything else in the module is hidden: the module links
// the engine's static libraries with their symbols excluded from export, so its program-wide
// state is its own and never binds to the calling program's.
#include <cstdint>

#include "reports/frame/ReportLibrary.h"
#include "reports/ledger/LedgerReports.h"
#include "reports/views/ViewReports.h"

extern "C" __attribute__((visibility("default"))) int ReportExec(intptr_t Handle) {
  nk::repo::RegisterLedgerReports();
  nk::repo::RegisterViewReports();
  return nk::repo::RunReportExec(Handle);
}
