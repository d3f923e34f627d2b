#pragma once
// The request of one graph call as the library works on it: made once from the request file
// (PrepareGraphRequest of graphs/GrfExec.h, through the readers of graphs/GrfRequest.h), then
// handed to the data module, to the graph window (which keeps a copy its plot and print layout
// read) and to its preview. The periods, the memo-group label and list, the options and the
// bounds are the request's scope shared with the report library (data/RequestScope.h); the
// graph's name stays the program-wide ReportName (data/ReportRequest.h); the key lines, which
// the data module rewrites, are the call's work (graphs/GraphWork.h).
#include <QRect>

#include "data/RequestScope.h"

namespace nkgrf {

// Where a graph window and its preview open when the request gives no bounds.
inline constexpr QRect kDefaultGraphBounds(0, 0, 640, 480);

// The scope's period (Date1, Date2) is the graph's; the month-by-month year-over-year graph
// widens it to the fiscal year before Year's and Year's own. SDate1, SDate2: the period
// comparison's second period. Order1, Order3: the graph's options as the host's menu set them.
struct GraphRequest : nk::RequestScope {
  int Year = 0;              // year of REPORTDATE1 (month-by-month year-over-year graph only)
  bool EndRateMode = false;  // value every foreign amount at the rates of Date2
};

}  // namespace nkgrf
