#pragma once
// The request of one call of the report library as one value: the [REPORT] keys of
// "Temp/Report.BTF" that the library's data steps, windows and file writers read (through the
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
#include "data/RequestChecks.h"

namespace nk {
struct ReportRequest;
}

namespace nk::repo {

struct ReportCall {
  QString Date1;                    // REPORTDATE1: period start "yyyy/mm/dd"
  QString Date2;                    // REPORTDATE2: period end
  QString SDate1;                   // REPORTSDATE1: second period start
  QString SDate2;                   // REPORTSDATE2: second period end
  QString SelectGroup;              // SELECTGROUP: group label text of the report windows
  QStringList GroupList;            // GROUPLIST: memo group codes the entries are filtered by
  int CatLevel = 3;                 // CATLEVEL: deepest category level shown
  int Order1 = 0;                   // ORDER1..ORDER3: report options, by report
  int Order2 = 0;
  int Order3 = 0;
  uint8_t InvType = 0;              // InvType: table of the investment report (0..4)
  nk::RequestBounds Bounds;         // Bounds: window position inside the caller's work area
  bool PeriodEndValuation = false;  // holdings valued at Date2, not at each line's date
};

// Holdings are valued at the period end in the account totals with ORDER3 = 1 and in the
// account details with ORDER1 and ORDER3 = 1.
bool PeriodEndValuationOf(std::optional<ReportKind> Kind, int Order1, int Order3);
// The call's value of a request read from its file, for a request of Kind.
ReportCall ReportCallOf(const nk::ReportRequest& Request, std::optional<ReportKind> Kind);

}  // namespace nk::repo
