#pragma once
// The part of a request that the report library and the graph library both read the same way:
// both periods, the memo-group label and list, the options and the window's bounds. One function
// fills it from the request as read from its file; the report library's call value
// (nk::repo::ReportCall) and the graph library's request (nkgrf::GraphRequest) are this scope
// with their own fields after it, so neither copies these keys on its own.
#include <QRect>
#include <QString>
#include <QStringList>

#include "data/RequestChecks.h"

namespace nk {

struct ReportRequest;

struct RequestScope {
  QString Date1;          // REPORTDATE1: period start "yyyy/mm/dd"
  QString Date2;          // REPORTDATE2: period end
  QString SDate1;         // REPORTSDATE1: second period start
  QString SDate2;         // REPORTSDATE2: second period end
  QString SelectGroup;    // SELECTGROUP: the memo-group label the windows show
  QStringList GroupList;  // GROUPLIST: memo-group codes the entries are filtered by; empty: every group
  int Order1 = 0;         // ORDER1..ORDER3: the options, by report or graph
  int Order2 = 0;
  int Order3 = 0;
  RequestBounds Bounds;   // Bounds: the window's place inside the caller's work area

  // The bounds as a rectangle (left, top, width, height).
  QRect BoundsRect() const { return QRect(Bounds.left, Bounds.top, Bounds.width, Bounds.height); }
};

// The scope of a request read from its file.
RequestScope RequestScopeOf(const ReportRequest& Request);

}  // namespace nk
