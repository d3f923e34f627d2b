// What the price-history and portfolio panels give the report request.
#include "invest/BRateView.h"
#include "invest/InvReport.h"
#include "invest/InvView.h"
#include "invest/PFolioView.h"

namespace nk::inv {

// Both panels are read whichever analysis is shown; InvReportKeys and InvReportRows then pick what
// belongs to it.
InvReportPanelState InvReportPanels(const TInvViewFrame& Frame) {
  InvReportPanelState s;
  const BRateReport rate = BRateReportOf(Frame);
  s.BRateIndex = rate.Index;
  s.BRateBrand = rate.Brand;
  // Without a chosen reference currency the base currency's key goes in its place.
  s.BRateMType = rate.MType.isEmpty() ? BaseMTypeKey : rate.MType;
  s.BrandName = rate.BrandName;
  s.MTypeName = rate.MTypeName;
  s.BRateRows = rate.Rows;
  const PFolioReport folio = PFolioReportOf(Frame);
  s.PFolioOrder = folio.Order;
  s.PFolioRows = folio.Rows;
  return s;
}

}  // namespace nk::inv
