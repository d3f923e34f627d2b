/*
 * Reuses the bar graph print layout with the group filter and a narrower legend.
 */
#include "graphs/Prn08.h"

#include "graphs/Graph08.h"
#include "graphs/GrfHeadless.h"
#include "graphs/GrfPreview.h"

namespace nkgrf {

TPrn08Form::TPrn08Form(TGraph08Form* Source) : TPrn05Form(Source) {
  UseGroupLabel();
  // The first name ends at 113, before the swatch at 128.
  PlaceLegend(57, 128, 168);
}

namespace {

const bool kRegistered = [] {
  SetHeadlessGraph(kYearOverYear, HeadlessBars<TGraph08Form, TPrn08Form>());
  return true;
}();

}  // namespace

namespace Prn08 {
void PrintGraph(bool Preview) { PrintBarGraph<TPrn08Form>(Graph08Form, Preview); }
}  // namespace Prn08

}  // namespace nkgrf
