#pragma once
// The ledger reports' windows joining the report dispatcher (ReportUnits().windows, by window
// unit). Called once by the library's export before a request is run, and by tests that run
// requests in-process.

namespace nk::repo {

void RegisterLedgerReports();

}  // namespace nk::repo
