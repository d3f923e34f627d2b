#pragma once
// The year-over-year graph's print layout: the period comparison layout (Prn07.h) with the two
// fiscal years as the legend; one key a page, the pages of the window.
#include "graphs/Prn05.h"

namespace nkgrf {

class TGraph08Form;

class TPrn08Form : public TPrn05Form {
 public:
  explicit TPrn08Form(TGraph08Form* Source);
};

namespace Prn08 {
void PrintGraph(bool Preview);
}  // namespace Prn08

}  // namespace nkgrf
