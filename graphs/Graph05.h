#pragma once
// The budget-against-actual graph: for every category of the key list one row with two
// horizontal bars, the budget (series 0, the upper bar) and the actual amount (series 1) of the
// report period, against a value axis along the bottom that runs both ways from zero. The rows
// are shown a page at a time: on the screen one row for every 40 pixels of the paint box beyond
// the first 32, on paper 14; categories of different groups never share a page.
//
// The window is the graph window (GraphForm.h) without its options: the legend grid lists
// the categories, the legend labels above the plot name the two series, and the hover tip shows
// the category's budget, actual amount and their difference.
//
// The period comparison graph is this window with the amounts of two periods in place of budget
// and actual: series 0 the first period (REPORTDATE1 .. REPORTDATE2), series 1 the second
// (REPORTSDATE1 .. REPORTSDATE2); the legend and the tip name the periods, and the header shows
// the request's group filter instead of the period. The month-by-month year-over-year graph
// (Graph08.h) stands the bars upright.
//
// The window holds its plot (BarPlot.h, the Rows layout) and draws it on the screen and on paper.
#include "graphs/BarPlot.h"
#include "graphs/GraphForm.h"
#include "graphs/GrfGlobals.h"

#include <limits>

namespace nkgrf {

// Category rows of a screen page for a paint box this high: one for every 40 pixels beyond the
// first 32, at least one.
int BarRowsPerPage(int PaintBoxHeight);
// Category rows of a printed page.
constexpr int kPrintBarRows = 14;

class TGraph05Form : public TGraphForm {
  Q_OBJECT
 public:
  using TValueArray = TBarPlot::TValueArray;

  TGraph05Form(const GraphRequest& ARequest, const GraphWork& AWork, QWidget* parent = nullptr);

  PlotKind Plot() const override { return PlotKind::Bars; }
  // Loads the page's amounts and lays the plot out inside GraphArea's size.
  void MakePageData(const QWidget* GraphArea) override;
  // Draws the page onto PCanvas; Control null for the screen, else the print layout's paint box
  // through which everything maps onto the page.
  void DrawPaintBox(const QWidget* PaintBox, TCanvas& PCanvas, const QWidget* Control) override;

  // Category rows of a screen page for a paint box this high; of a printed page.
  int ScreenRows(int PaintBoxHeight) const { return BarRowsPerPage(PaintBoxHeight); }
  int PrintRows() const override { return kPrintBarRows; }

  // The page as the user sees it (tests, the print layout).
  const TBarPlot& Bars() const { return FBars; }
  const std::vector<TValueArray>& Values() const { return FBars.Values; }
  int ValueX(Currency v, int Reduce = 0) const { return FBars.ValueX(v, Reduce); }
  int RowY(int p) const { return FBars.RowY(p); }
  TRect BarRect(int Index, int Series, int Reduce = 0) const { return FBars.BarRect(Index, Series, Reduce); }
  void HitTest(int X, int Y, int& Index, int& Series) const override { FBars.HitTest(X, Y, Index, Series); }
  // The hover tip's heading and its three lines (caption, value text), as drawn.
  QString TipHeading() const;
  QString TipLine(int Line) const;

 protected:
  void FormShow() override { StartRowPages(ScreenRows(GraphPaintBox->height())); }
  void PlotAreaResized() override;
  int MaxGraphCount() const override { return std::numeric_limits<int>::max(); }
  // The series table's column (0 or 1) that holds the amount of a series: the budget graph's
  // actual amount (series 1) is column 0, its budget column 1; the comparison's first period
  // column 0.
  int ColumnOfSeries(int Series) const { return (Series == 0) == FPeriodCompare ? 0 : 1; }
  // The caption of the tip's line Line.
  QString TipCaption(int Line) const;
  void DrawHoverLine(TCanvas& Canvas) override { FBars.DrawHoverLine(Canvas, FPageImage, FHoverX, FHoverY); }
  void PrepareTip() override;
  void DrawTip(TCanvas& Canvas, int X, int Y) override;
  void DrawGraphBar(int Index, int Series, const QWidget* Control, TCanvas& Canvas, bool Lighten) override;

  TBarPlot FBars;
  bool FPeriodCompare = false;  // the period comparison graph
};

// The window while it is open.
extern TGraph05Form* Graph05Form;

}  // namespace nkgrf
