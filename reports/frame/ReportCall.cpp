#include "reports/frame/ReportCall.h"

#include "data/ReportRequest.h"

namespace nk::repo {

bool PeriodEndValuationOf(std::optional<ReportKind> Kind, int Order1, int Order3) {
  return (Kind == ReportKind::AccountTotals && Order3 == 1) ||
         (Kind == ReportKind::AccountDetail && Order1 == 1 && Order3 == 1);
}

ReportCall ReportCallOf(const nk::ReportRequest& Request, std::optional<ReportKind> Kind) {
  ReportCall call;
  call.Date1 = Request.Date1();
  call.Date2 = Request.Date2();
  call.SDate1 = Request.SDate1();
  call.SDate2 = Request.SDate2();
  call.SelectGroup = Request.SelectGroup();
  call.GroupList = Request.GroupList();
  call.CatLevel = Request.CatLevel();
  call.Order1 = Request.Order1();
  call.Order2 = Request.Order2();
  call.Order3 = Request.Order3();
  // Only the investment report reads its table; 256 and more wrap as the one-byte value did.
  call.InvType = static_cast<uint8_t>(Request.InvType());
  call.Bounds = Request.Bounds();
  call.PeriodEndValuation = PeriodEndValuationOf(Kind, call.Order1, call.Order3);
  return call;
}

}  // namespace nk::repo
