// What the price-history and portfolio panels give the report request. Until those panels
// expose their choices and rows this is the state of a panel with nothing chosen: no brand, the
// base currency as reference, no rows.
#include "invest/InvReport.h"
#include "invest/InvView.h"

namespace nk::inv {

InvReportPanelState InvReportPanels(const TInvViewFrame&) {
  InvReportPanelState s;
  s.BRateIndex = -1;
  s.BRateMType = BaseMTypeKey;
  return s;
}

}  // namespace nk::inv
