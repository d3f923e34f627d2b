#pragma once
// The print layout of the portfolio report: the header and graph bands of the graph reports
// with the note, the legend as a list (swatch, name, share and amount per line; lines that no
// longer fit the band summed up in one "    他N件" line) and the pie drawn by the window.
#include "reports/views/GraphReportPrn.h"

class TPaintBox;

namespace nk::repo {

class TReport39Form;

class TPrn39Form : public TGraphPrnForm {
 public:
  explicit TPrn39Form(TReport39Form& Window);

  TPaintBox* GraphPaintBox = nullptr;
  TLabel* PFolioLabel = nullptr;
  // Templates of the legend: ColorLabel and NameLabel are line 1, ColorLabel2 gives the step.
  TLabel* ColorLabel = nullptr;
  TLabel* ColorLabel2 = nullptr;
  TLabel* NameLabel = nullptr;

 protected:
  void CopyGraphLayout() override;
  void DrawBody(TCanvas& Canvas) override;

 private:
  TReport39Form& FReport;
};

}  // namespace nk::repo
