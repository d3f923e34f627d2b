#pragma once
// What the filling of the viewer matrices needs from the viewer windows, gathered in one
// replaceable table: the money viewer's balance-graph switch, its chosen graph and its number of
// graph points, the graph scale that the fill works out, and the refresh of the active viewer
// once the matrices are filled. ResetViewerCalls() fills it with defaults that stand for no
// viewer (no graph, nothing to refresh); the viewer windows put their own routines in when they
// are made, and tests replace single members.
#include <functional>

#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace nk {

struct ViewerCalls {
  // TBaseViewFrame.AccGraphMode: the balance-graph panel is shown.
  std::function<bool()> AccGraphMode;
  // TBaseViewFrame.AccGraphIndex: row of AccGraphList shown in the graph; -1 none.
  std::function<int()> AccGraphIndex;
  // TBaseViewFrame.AccGraphSize: number of graph points of the shown period.
  std::function<int()> AccGraphSize;
  // Takes TBaseViewFrame.AccGraphCarryMax, the graph's scale, after a fill with the graph on.
  std::function<void(Currency carryMax)> SetAccGraphCarryMax;
  // Refreshes the active viewer after a fill: the money viewer rebuilds its visible-row lists
  // and repaints (with the graph's scale labels), the budget viewer likewise.
  std::function<void()> RefreshActiveViewer;
  // Date of the last data of the open data set (TDataForm.GetActualLastDate): the latest of
  // today, the first data date, the last journal line, the last budget month and the accounts'
  // start dates.
  std::function<TDateTime()> LastDataDate;
};

// The table the matrix fill calls through.
ViewerCalls& ViewerServices();
// Puts the defaults back into every member.
void ResetViewerCalls();

}  // namespace nk
