#pragma once
// The request of one call of the report library as one value: the [REPORT] keys of
// "Temp/Report.BTF" that the library's data steps, windows and file writers read (the scope both
// libraries share, data/RequestScope.h, and the report library's own keys after it, through the
// typed getters of nk::ReportRequest), and the valuation rule the library derives from them.
// PrepareRequest makes it once per call; RunReportWindow and RunReportFile hand it to the data
// step, the window (TReportForm keeps a copy) and the file writer. Nothing of it is global.
//
// The title (ReportName) stays the program's global of data/ReportRequest.h. The request's key
// lines, which the data step rewrites, are the call's working value beside this one
// (reports/frame/ReportWork.h).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "data/ReportKind.h"
#include "data/RequestScope.h"

namespace nk {
struct ReportRequest;
}

namespace nk::repo {

// The scope (periods, SELECTGROUP, GROUPLIST, ORDER1..ORDER3, Bounds), then the report library's
// own keys.
struct ReportCall : nk::RequestScope {
  int CatLevel = 3;                 // CATLEVEL: deepest category level shown
  uint8_t InvType = 0;              // InvType: table of the investment report (0..4)
  bool PeriodEndValuation = false;  // holdings valued at Date2, not at each line's date
};

// Holdings are valued at the period end in the account totals with ORDER3 = 1 and in the
// account details with ORDER1 and ORDER3 = 1.
bool PeriodEndValuationOf(std::optional<ReportKind> Kind, int Order1, int Order3);
// The call's value of a request read from its file, for a request of Kind.
ReportCall ReportCallOf(const nk::ReportRequest& Request, std::optional<ReportKind> Kind);

}  // namespace nk::repo
