#pragma once
// The pie graphs' print layout: the trend graphs' page (Prn01.h) with a legend of two-line rows
// 32 apart (a swatch, the name, then the share and the amount), the lines gathered under the
// "W" line in rows 28 apart without a swatch, the rest of a group too long for the band summed
// into one last row; the group's total above the pie; and a label with a leader line beside
// every sector.
#include "graphs/Prn01.h"

namespace nkgrf {

class TGraph06Form;

// Tops and middles (the second text line) of printed legend row I when Count rows carry a
// sector: rows of sectors Pitch apart, the rows after them Pitch - 4.
int LegendRowTop(int I, int Count, int Pitch);
int LegendRowMiddle(int I, int Count, int Pitch);

class TPrn06Form : public TPrn01Form {
 public:
  explicit TPrn06Form(TGraph06Form* Source);

  // Renders every page of the source window into Preview; false when a page could not be saved.
  bool PrevReport(TPreviewForm& Preview);

  TLabel* NameLabel1 = nullptr;  // the group's total

 private:
  void DrawLegend(TCanvas& Canvas, int Page);
  void DrawSectorLabels(TCanvas& Canvas);
  TGraph06Form* FSource;
};

namespace Prn06 {
void PrintGraph(bool Preview);
}  // namespace Prn06
namespace Prn10 {
void PrintGraph(bool Preview);
}  // namespace Prn10

}  // namespace nkgrf
