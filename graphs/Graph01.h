#pragma once
// The account and category trend graph window: the graph window (GraphForm.h) with a trend plot
// (TrendPlot.h), one line or one bar a period for each key row of the page; the hover tip lists
// each key's value of the period under the pointer.
#include "graphs/GraphForm.h"
#include "graphs/TrendPlot.h"

namespace nkgrf {

class TGraph01Form : public TGraphForm {
  Q_OBJECT
 public:
  TGraph01Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);

  PlotKind Plot() const override { return PlotKind::Trend; }
  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  void HitTest(int X, int Y, int& Period, int& Graph) const override { FTrend.HitTest(X, Y, Period, Graph); }
  // The page's plot as drawn, its values (one element a period), a bar, a line graph's point.
  const TTrendPlot& Trend() const { return FTrend; }
  const std::vector<TValueArray>& Values() const { return FTrend.Values; }
  int ValueY(Currency v) const { return FTrend.ValueY(v); }
  TRect BarRect(int Period, int Graph) const { return FTrend.BarRect(Period, Graph); }
  TPoint LinePoint(int Period, int Graph) const { return FTrend.LinePoint(Period, Graph); }
  QStringList TipText() const override { return PeriodTipLines(TipColumns()); }

 protected:
  void PrepareTip() override;
  // The tip's columns: each key's value in the period under the pointer.
  PeriodTipColumns TipColumns() const;
  void DrawTip(TCanvas& Canvas, int X, int Y) override { DrawPeriodTip(Canvas, X, Y, TipColumns()); }
  void DrawGraphBar(int Period, int Graph, const QWidget* Control, TCanvas& Canvas, bool Lighten) override {
    FTrend.DrawBar(Canvas, Period, Graph, Control, Lighten);
  }

  TTrendPlot FTrend;
};

// The window while it is open (read by the print layout).
extern TGraph01Form* Graph01Form;

}  // namespace nkgrf
