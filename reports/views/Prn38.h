#pragma once
// The print layout of the price-history report: the header and graph bands of the graph
// reports with the five notes and the currency's name, the legend as a list of eight lines
// (caption left, value right) and the two graphs drawn by the window's DrawPaintBox.
#include "reports/views/GraphReportPrn.h"

class TPaintBox;

namespace nk::repo {

class TReport38Form;

class TPrn38Form : public TGraphPrnForm {
 public:
  explicit TPrn38Form(TReport38Form& Window);

  TPaintBox* GraphPaintBox1 = nullptr;
  TPaintBox* GraphPaintBox2 = nullptr;
  std::vector<TLabel*> NoteLabels;
  TLabel* MTypeNameLabel = nullptr;
  // Templates of the legend: NameLabel and ValueLabel are line 1, NameLabel2 gives the step.
  TLabel* NameLabel = nullptr;
  TLabel* NameLabel2 = nullptr;
  TLabel* ValueLabel = nullptr;

 protected:
  void CopyGraphLayout() override;
  void DrawBody(TCanvas& Canvas) override;

 private:
  TReport38Form& FReport;
};

}  // namespace nk::repo
