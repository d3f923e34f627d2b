#pragma once
// The account and category trend graph window: the graph window (GraphForm.h) with a trend plot,
// one line or one bar a period for each key row of the page, against a value axis at the left
// and the periods along the bottom; the hover tip lists each key's value of the period under
// the pointer.
#include "graphs/GraphForm.h"

namespace nkgrf {

class TGraph01Form : public TGraphForm {
  Q_OBJECT
 public:
  explicit TGraph01Form(const GraphRequest& ARequest, QWidget* parent = nullptr);

  PlotKind Plot() const override { return PlotKind::Trend; }
  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void HitTest(int X, int Y, int& Period, int& Graph) const override;
  // The point of a line graph's period for graph Graph of the page.
  TPoint LinePoint(int Period, int Graph) const;
  QStringList TipText() const override { return PeriodTipLines(TipColumns()); }

 protected:
  void PrepareTip() override;
  // The tip's columns: each key's value in the period under the pointer.
  PeriodTipColumns TipColumns() const;
  void DrawTip(TCanvas& Canvas, int X, int Y) override { DrawPeriodTip(Canvas, X, Y, TipColumns()); }
  void DrawGraphBar(int Period, int Graph, const QWidget* Control, TCanvas& Canvas, bool Lighten) override;
  void DrawGraphLine(int Graph, TCanvas& Canvas, const QWidget* Control);
};

// The window while it is open (read by the print layout).
extern TGraph01Form* Graph01Form;

}  // namespace nkgrf
