/*
 * Builds the one value a report call works with from a request that has been read: the shared
 * scope first, then the title with its kind, and last the valuation flag, which depends on both.
 */
#include "reports/frame/ReportCall.h"

#include "data/ReportRequest.h"
#include "platform/IniFile.h"

namespace nk::repo {

bool PeriodEndValuationOf(std::optional<ReportKind> Kind, int Order1, int Order3) {
  // Account totals ignore Order1; account details with Order1 = 0 and Order3 = 1 give false.
  return (Kind == ReportKind::AccountTotals && Order3 == 1) ||
         (Kind == ReportKind::AccountDetail && Order1 == 1 && Order3 == 1);
}

void ReportCall::SetTitle(const QString& ATitle) {
  Title = ATitle;
  Kind = KindOfTitle(Title);
}

const nk::MemIniFile& ReportCall::Sections() const {
  // Static, so the returned reference outlives the call.
  static const nk::MemIniFile none{QString()};
  return File ? *File : none;
}

ReportCall ReportCallOf(const nk::ReportRequest& Request) {
  ReportCall call;
  static_cast<nk::RequestScope&>(call) = nk::RequestScopeOf(Request);
  call.SetTitle(Request.reportName);
  call.File = Request.file;
  call.CatLevel = Request.CatLevel();
  // Only the investment report reads its table; 256 and more wrap as the one-byte value did.
  call.InvType = static_cast<uint8_t>(Request.InvType());
  call.PeriodEndValuation = PeriodEndValuationOf(call.Kind, call.Order1, call.Order3);
  return call;
}

}  // namespace nk::repo
