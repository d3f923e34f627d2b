#pragma once
// The loan graph's print layout: the bar graphs' page (Prn05.h) with the legend of the interest,
// the principal and the balance and the loan's date and amount beside it; one loan a page.
#include "graphs/Prn05.h"

namespace nkgrf {

class TGraph09Form;

class TPrn09Form : public TPrn05Form {
 public:
  explicit TPrn09Form(TGraph09Form* Source);

  TLabel* ColorLabel3 = nullptr;
  TLabel* NameLabel3 = nullptr;
  TLabel* NameLabel4 = nullptr;
  TLabel* NameLabel5 = nullptr;
  TLabel* NameLabel4S = nullptr;
  TLabel* NameLabel5S = nullptr;

 protected:
  void DrawLegend(TCanvas& Canvas) override;

 private:
  TGraph09Form* FLoan;
};

namespace Prn09 {
void PrintGraph(bool Preview);
}  // namespace Prn09

}  // namespace nkgrf
