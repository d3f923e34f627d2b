#pragma once
// The period comparison graph's print layout: the budget-against-actual layout (Prn05.h) with the
// group filter in the period's place and the two periods as the legend.
#include "graphs/Prn05.h"

namespace nkgrf {

class TGraph07Form;

class TPrn07Form : public TPrn05Form {
 public:
  explicit TPrn07Form(TGraph07Form* Source);
};

namespace Prn07 {
void PrintGraph(bool Preview);
}  // namespace Prn07

}  // namespace nkgrf
