#pragma once
// The 100 % composition plot of the composition-ratio trend graphs: for every period one bar
// that always reaches 100 %, stacked from the top with one segment per series of the page, each
// the series' share of the period's positive amounts; a grid line every 10 % with its label at
// the left, the periods along the bottom. Negative and zero amounts get no segment and no part
// of the total.
//
// The plot is a value: the window fills its amounts, lays it out inside a paint box (LayOut,
// which also totals each period), and draws it on any canvas, the screen's image or a printed
// page (Control being the print layout's paint box through which everything maps onto the page).
#include <QString>

#include <vector>

#include "graphs/GCommon.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

class TSharePlot {
 public:
  // Values of one period: the page's series. Sized to the page, so that a group of any size fits.
  using TValueArray = std::vector<Currency>;

  // The periods' amounts (one element a period), the series of the page, how the periods are
  // labelled, and the share text of a value that has none.
  std::vector<TValueArray> Values;
  // Each period's total of its positive values (its 100 %), which LayOut works out; exact, so
  // that a total past what an amount holds keeps every segment and share true.
  std::vector<nk::WideSum> Totals;
  int Series = 0;
  int PeriodType = ptDay;
  TDateTime StartDate = 0;
  QString NoShareText = QStringLiteral("  ---");

  // The layout LayOut chose.
  TRect Rect;              // the plot inside the paint box
  Currency Max, Min;       // the range of the amounts (at least 10000 .. 0)
  int ValueTitleSize = 0;  // width of a percentage label

  // Totals each period, finds the amounts' range and lays the plot out inside a paint box this
  // big.
  void LayOut(int Width, int Height);

  int Periods() const { return static_cast<int>(Values.size()); }
  int Width() const { return Rect.Width(); }
  int Height() const { return Rect.Height(); }
  // The total of the period's positive amounts, exact.
  nk::WideSum PeriodTotal(int Period) const { return Totals[Period]; }
  // The segment of a series in Period; of no height for a value of 0 or below, or a total of 0.
  TRect BarRect(int Period, int Series) const;
  // The period and segment under a point of the paint box; Period -1 for none, Series -1 for none.
  void HitTest(int X, int Y, int& Period, int& Series) const;
  // The share of a series in Period as the tip shows it ("  60.0%", or NoShareText): its amount
  // over the period's total.
  QString ShareText(int Period, int Series) const;

  // Draws the plot into PaintBox's area of C; Control null for the screen.
  void Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) const;
  // One segment; on the screen lightened when hovered.
  void DrawBar(TCanvas& C, int Period, int Series, const QWidget* Control, bool Lighten) const;
};

}  // namespace nkgrf
