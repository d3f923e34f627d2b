#pragma once
// The composition-ratio trend graphs' print layout: the trend graphs' page (Prn01.h), one page a
// group, its legend every account or category of the group with its series fill.
#include "graphs/Prn01.h"

namespace nkgrf {

class TGraph02Form;

class TPrn02Form : public TPrn01Form {
 public:
  explicit TPrn02Form(TGraph02Form* Source);

  // Renders every page of the source window into Preview; false when a page could not be saved.
  bool PrevReport(TPreviewForm& Preview);

 private:
  void DrawLegend(TCanvas& Canvas);
  TGraph02Form* FSource;
};

namespace Prn02 {
void PrintGraph(bool Preview);
}  // namespace Prn02
namespace Prn04 {
void PrintGraph(bool Preview);
}  // namespace Prn04

}  // namespace nkgrf
