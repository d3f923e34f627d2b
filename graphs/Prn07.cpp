/*
 * Reuses the bar graph print layout with the group filter instead of the period.
 */
#include "graphs/Prn07.h"

#include "graphs/Graph07.h"
#include "graphs/GrfHeadless.h"
#include "graphs/GrfPreview.h"

namespace nkgrf {

TPrn07Form::TPrn07Form(TGraph07Form* Source) : TPrn05Form(Source) {
  UseGroupLabel();
  // The first name spans 56 to 217, clear of the swatch at 248.
  PlaceLegend(161, 248, 288);
}

namespace {

const bool kRegistered = [] {
  SetHeadlessGraph(kCompare, HeadlessBars<TGraph07Form, TPrn07Form>());
  return true;
}();

}  // namespace

namespace Prn07 {
void PrintGraph(bool Preview) { PrintBarGraph<TPrn07Form>(Graph07Form, Preview); }
}  // namespace Prn07

}  // namespace nkgrf
