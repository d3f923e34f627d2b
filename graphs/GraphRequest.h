#pragma once
// The request of one graph call as the library works on it: made once from the request file
// (PrepareGraphRequest of graphs/GrfExec.h, through the readers of graphs/GrfRequest.h), then
// handed to the data module, to the graph window (which keeps a copy its plot and print layout
// read) and to its preview. The periods, the memo-group label and list, the options and the
// bounds are the request's scope shared with the report library (data/RequestScope.h). The
// graph is named by its kind, which decides the data step, the paging and the window; its title
// (the request's REPORTNAME) is what the window and the messages show. The key lines, which the
// data module rewrites, are the call's work (graphs/GraphWork.h).
#include <QRect>
#include <QString>

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "data/ReportKind.h"
#include "data/RequestScope.h"

namespace nkgrf {

// The ten graphs are told apart by their kind (data/ReportKind.h); a request whose title no kind
// has names none.
using Kind = nk::ReportKind;
using GraphKind = std::optional<Kind>;
// Whether Of is one of the kinds given.
inline bool GraphIs(const GraphKind& Of, std::initializer_list<Kind> Kinds) {
  return Of && std::find(Kinds.begin(), Kinds.end(), *Of) != Kinds.end();
}

// Where a graph window and its preview open when the request gives no bounds.
inline constexpr QRect kDefaultGraphBounds(0, 0, 640, 480);

// The scope's period (Date1, Date2) is the graph's; the month-by-month year-over-year graph
// widens it to the fiscal year before Year's and Year's own. SDate1, SDate2: the period
// comparison's second period. Order1, Order3: the graph's options as the host's menu set them.
struct GraphRequest : nk::RequestScope {
  int Year = 0;              // year of REPORTDATE1 (month-by-month year-over-year graph only)
  bool EndRateMode = false;  // value every foreign amount at the rates of Date2
  QString Title;             // REPORTNAME: the window's title, the name in messages
  std::optional<nk::ReportKind> Kind;  // the kind Title names; none for a title no kind has

  // Whether the request names one of the kinds given.
  bool Is(std::initializer_list<nk::ReportKind> Kinds) const { return GraphIs(Kind, Kinds); }
};

}  // namespace nkgrf
