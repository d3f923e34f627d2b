#pragma once
// The pie graphs' print layout: the trend graphs' page (Prn01.h) with a legend of two-line rows
// 32 apart (a swatch, the name, then the share and the amount), the lines gathered under the
// "W" line in rows 28 apart without a swatch, the rest of a group too long for the band summed
// into one last row; the group's total above the pie; and a label with a leader line beside
// every sector.
#include <vector>

#include "graphs/Prn01.h"

namespace nkgrf {

class TGraph06Form;

// Tops and middles (the second text line) of printed legend row I when Count rows carry a
// sector: rows of sectors Pitch apart, the rows after them Pitch - 4.
int LegendRowTop(int I, int Count, int Pitch);
int LegendRowMiddle(int I, int Count, int Pitch);

// A sector's printed label: its two texts, the rim point its leader line starts from and its
// box, in the coordinates of the page's pie paint box.
struct TPieLabel {
  QString Name, Share;
  TPoint Rim;
  TRect Box;
};
constexpr int kPieLabelGap = 2;  // least room between two labels

// The labels of the page Form has made (MakePageData), each box first beyond the rim along its
// sector's middle radius, then moved apart (SpreadPieLabels) inside Bounds.
std::vector<TPieLabel> PieLabels(const TGraph06Form& Form, const TRect& Bounds);
// Moves label boxes apart so that none covers another: the boxes of each side of the pie
// (RightSide) keep their order from the top and are pushed down, then up to stay inside Bounds
// where they can, at least Gap apart; a right box that still meets a left one moves right.
void SpreadPieLabels(std::vector<TRect>& Boxes, const std::vector<bool>& RightSide, const TRect& Bounds, int Gap);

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
