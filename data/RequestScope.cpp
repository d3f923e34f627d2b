/*
 * Copies the shared fields out of a request through its accessors, so defaults and clamping happen
 * there: a request without ORDER1 arrives here with 0.
 */
#include "data/RequestScope.h"

#include "data/ReportRequest.h"

namespace nk {

RequestScope RequestScopeOf(const ReportRequest& Request) {
  RequestScope scope;
  scope.Date1 = Request.Date1();
  scope.Date2 = Request.Date2();
  scope.SDate1 = Request.SDate1();
  scope.SDate2 = Request.SDate2();
  scope.SelectGroup = Request.SelectGroup();
  scope.GroupList = Request.GroupList();
  scope.Order1 = Request.Order1();
  scope.Order2 = Request.Order2();
  scope.Order3 = Request.Order3();
  scope.Bounds = Request.Bounds();
  return scope;
}

}  // namespace nk
