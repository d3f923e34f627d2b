#pragma once
// The request of one call of the report library as one value: the report's title (REPORTNAME)
// and the kind it names, the [REPORT] keys of "Temp/Report.BTF" that the library's data steps,
// windows and file writers read (the scope both libraries share, data/RequestScope.h, and the
// report library's own keys after it, through the typed getters of nk::ReportRequest), and the
// valuation rule the library derives from them, and the file's other sections as read (the view
// windows' keys and list sections). PrepareRequest makes it once per call;
// RunReportWindow and RunReportFile hand it to the data step, the window (TReportForm keeps a
// copy) and the file writer. Nothing of it is global.
//
// The request's key lines, which the data step rewrites, are the call's working value beside
// this one (reports/frame/ReportWork.h).
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

#include "data/ReportKind.h"
#include "data/RequestScope.h"

namespace nk {
class MemIniFile;
struct ReportRequest;
}

namespace nk::repo {

// The scope (periods, SELECTGROUP, GROUPLIST, ORDER1..ORDER3, Bounds), then the report library's
// own keys.
struct ReportCall : nk::RequestScope {
  QString Title;                    // REPORTNAME: the captions, the layout's default title, file names
  std::optional<ReportKind> Kind;   // the kind Title names; none for a title no kind has
  int CatLevel = 3;                 // CATLEVEL: deepest category level shown
  uint8_t InvType = 0;              // InvType: table of the investment report (0..4)
  bool PeriodEndValuation = false;  // holdings valued at Date2, not at each line's date
  // The request file as read (nk::ReportRequest::file): the keys and list sections only the view
  // windows read ([INVEST], [BRATE], [PFOLIO], [BUDGET], their [REPORT] keys). Null: none.
  std::shared_ptr<const nk::MemIniFile> File;

  // The request file's sections; an empty file when the call has none.
  const nk::MemIniFile& Sections() const;

  // Sets the title and the kind it names.
  void SetTitle(const QString& ATitle);
};

// Holdings are valued at the period end in the account totals with ORDER3 = 1 and in the
// account details with ORDER1 and ORDER3 = 1.
bool PeriodEndValuationOf(std::optional<ReportKind> Kind, int Order1, int Order3);
// The call's value of a request read from its file; its kind is the one its title names.
ReportCall ReportCallOf(const nk::ReportRequest& Request);

}  // namespace nk::repo
