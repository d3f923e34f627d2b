#pragma once
// The month-by-month year-over-year graph: one key a page, twelve fiscal month slots from left
// to right, each with two upright bars, the month's amount in the previous fiscal year (series 0)
// and in the fiscal year of the request (series 1), against a value axis at the left. "累積"
// shows running totals from the first month of the fiscal year, so the last slot holds the
// year's totals. It is the budget-against-actual graph (Graph05.h) turned by a quarter: the
// window holds the same bar plot (BarPlot.h) in its Slots layout, the same legend and tip.
#include "graphs/BarPlot.h"
#include "graphs/GraphForm.h"

namespace nkgrf {

class TGraph08Form : public TGraphForm {
  Q_OBJECT
 public:
  using TValueArray = TBarPlot::TValueArray;

  TGraph08Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);

  PlotKind Plot() const override { return PlotKind::Bars; }
  void MakePageData(const QWidget* GraphArea) override;
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;
  QString PageTypeText() const override;

  // The page as the user sees it (tests, the print layout).
  const std::vector<TValueArray>& Values() const { return FBars.Values; }
  TRect BarRect(int Index, int Series) const { return FBars.BarRect(Index, Series); }
  void HitTest(int X, int Y, int& Index, int& Series) const override { FBars.HitTest(X, Y, Index, Series); }
  // y of an amount; x of the left edge of month slot q.
  int ValueY(Currency v) const { return FBars.ValueY(v); }
  int SlotX(int q) const { return FBars.SlotX(q); }
  // "4月": the calendar month of slot q's first day.
  QString MonthText(int q) const;
  // The hover tip's heading and its three lines (caption, value text), as drawn.
  QString TipHeading() const;
  QString TipLine(int Line) const;

 protected:
  void FormShow() override { StartRowPages(1); }
  QString TipCaption(int Line) const;
  void PrepareTip() override { PrepareSeriesTip(QStringLiteral("   9999年度"), false); }
  // Near the top the tip is cut at the paint box's edge rather than dropped below the pointer.
  void DrawTip(TCanvas& Canvas, int X, int Y) override;
  void DrawGraphBar(int Index, int Series, const QWidget* Control, TCanvas& Canvas, bool Lighten) override;

  TBarPlot FBars;
};

// The window while it is open.
extern TGraph08Form* Graph08Form;

}  // namespace nkgrf
