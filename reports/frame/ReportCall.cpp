#include "reports/frame/ReportCall.h"

#include "data/ReportRequest.h"

namespace nk::repo {

bool PeriodEndValuationOf(std::optional<ReportKind> Kind, int Order1, int Order3) {
  return (Kind == ReportKind::AccountTotals && Order3 == 1) ||
         (Kind == ReportKind::AccountDetail && Order1 == 1 && Order3 == 1);
}

ReportCall ReportCallOf(const nk::ReportRequest& Request, std::optional<ReportKind> Kind) {
  ReportCall call;
  static_cast<nk::RequestScope&>(call) = nk::RequestScopeOf(Request);
  call.CatLevel = Request.CatLevel();
  // Only the investment report reads its table; 256 and more wrap as the one-byte value did.
  call.InvType = static_cast<uint8_t>(Request.InvType());
  call.PeriodEndValuation = PeriodEndValuationOf(Kind, call.Order1, call.Order3);
  return call;
}

}  // namespace nk::repo
