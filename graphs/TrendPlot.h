#pragma once
// The trend plot of the account and category trend graphs: for every period of the page one
// point (line graph) or one bar (bar graph) of each graph of the page, against a value axis at
// the left that runs both ways from zero and the periods along the bottom. The line graph labels
// the periods that the tick rule picks (the first and the last always); the bar graph labels
// every period under its slot.
//
// The plot is a value: the window fills its amounts and period facts, lays it out inside a paint
// box (LayOut), and draws it on any canvas, the screen's image or a printed page (Control being
// the print layout's paint box through which everything maps onto the page).
#include <QString>

#include <array>
#include <functional>
#include <vector>

#include "graphs/GCommon.h"
#include "graphs/PeriodAxis.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

class TTrendPlot : public TPeriodAxis {
 public:
  // Values of one period: element i for graph i of the page.
  using TValueArray = std::array<Currency, 5>;

  // The periods' amounts (one element a period), the graphs of the page and the most a page
  // holds (which sets the bars' widths).
  std::vector<TValueArray> Values;
  int Graphs = 1;
  int GraphSize = 1;
  // gtLine or gtBar (the periods and the layout's period labels: the period axis).
  int GraphType = gtLine;
  // How an amount reads on the axis.
  std::function<QString(Currency)> ValueText;

  // The value axis LayOut chose (beside the period axis): its ends, the step of its grid lines
  // and the width of a value label.
  Currency Max, Min, Step;
  int ValueTitleSize = 0;

  // Scales the value axis to the amounts and lays the plot out inside a paint box this big.
  void LayOut(int Width, int Height);

  int Periods() const { return static_cast<int>(Values.size()); }
  int ValueY(Currency v) const;
  // The bar of graph Graph in Period (bar graph); the point of a line graph's period.
  TRect BarRect(int Period, int Graph) const;
  TPoint LinePoint(int Period, int Graph) const;
  // Period and (bar graph) graph under a point of the paint box; Period -1 for none, Graph -1
  // for none.
  void HitTest(int X, int Y, int& Period, int& Graph) const;

  // Draws the plot into PaintBox's area of C; Control null for the screen.
  void Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) const;
  // One bar of the bar graph; on the screen lightened when hovered.
  void DrawBar(TCanvas& C, int Period, int Graph, const QWidget* Control, bool Lighten) const;

 private:
  void DrawLine(TCanvas& C, int Graph, const QWidget* Control) const;
};

}  // namespace nkgrf
