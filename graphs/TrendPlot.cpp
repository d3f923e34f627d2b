// The trend plot: its scale and layout, the lines' points and the bars, the hit test, and its
// drawing on the screen and on paper.
#include "graphs/TrendPlot.h"

#include <algorithm>
#include <cmath>

#include "graphs/GrfGlobals.h"
#include "print/Hatching.h"
#include "print/Printer.h"
#include "store/TypeDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nkgrf {

// The order matters: the range gives the label widths, these give Rect, and the tick step needs
// Rect's width.
void TTrendPlot::LayOut(int AreaWidth, int AreaHeight) {
  // Starting from 10000 and 0 keeps zero on the axis and the range from collapsing: amounts up to
  // 4000 still get 10000, while -3000 lowers Min to -3000.
  Max = Currency::FromInt(10000);
  Min = Currency();
  for (const TValueArray& period : Values)
    for (int i = 0; i < Graphs; ++i) {
      Max = std::max(Max, period[i]);
      Min = std::min(Min, period[i]);
    }
  Step = ValueAxisStep(Max, Min);
  // Both ends are measured, since a negative Min can read wider than Max.
  ValueTitleSize = std::max(PlotLabelWidth(ValueText(Max)), PlotLabelWidth(ValueText(Min))) + 6;
  const QString sample = PeriodType == ptDay     ? QStringLiteral("99/99/99")
                         : PeriodType == ptMonth ? QStringLiteral("99/99")
                                                 : QStringLiteral("9999");
  PeriodTitleSize = PlotLabelWidth(sample) + 6;
  // An area of 400 by 200 with 50 pixels for value labels gives a plot from (50, 16) to (376,
  // 184).
  Rect = TRect(ValueTitleSize, 16, AreaWidth - 24, AreaHeight - 16);
  PeriodInterval = PeriodTickStep(GraphType, PeriodType, Periods(), nk::YearOf(StartDate) * 12 + nk::MonthOf(StartDate),
                                  PeriodEnd, PeriodTitleSize, Width(), DDGroup, MMGroup);
}

int TTrendPlot::ValueY(Currency v) const {
  // The whole span takes the plot's height, so an offset of a quarter of it in a plot 168 high
  // lies 42 pixels above the bottom. An empty span is caught before the division.
  const double span = AxisOffset(Max, Min);
  if (span <= 0) return Rect.Bottom;
  return Rect.Bottom - RoundPixel(Height() / span * AxisOffset(v, Min));
}

TRect TTrendPlot::BarRect(int Period, int Graph) const {
  int width = 0, margin = 0, gap = 0;
  // GraphSize, not Graphs, sets the width, so a page with fewer graphs keeps the same bars.
  BarLayout(Width(), Periods(), GraphSize, width, margin, gap);
  const int left =
      Rect.Left + RoundPixel(static_cast<double>(Width()) / Periods() * Period) + margin + Graph * (width + gap);
  // Bars grow from the zero line; min and max keep Top above Bottom for negative amounts too.
  const int y0 = ValueY(Currency());
  const int yv = ValueY(Values[Period][Graph]);
  return TRect(left, std::min(y0, yv), left + width, std::max(y0, yv));
}

TPoint TTrendPlot::LinePoint(int Period, int Graph) const {
  // The points span the plot from edge to edge: 4 periods over 300 pixels stand at 0, 100, 200 and
  // 300. The max avoids dividing by zero for a single period.
  const int x = Rect.Left + RoundPixel(static_cast<double>(Width()) / std::max(1, Periods() - 1) * Period);
  return TPoint{x, ValueY(Values[Period][Graph])};
}

void TTrendPlot::HitTest(int X, int Y, int& Period, int& Graph) const {
  Period = -1;
  Graph = -1;
  const TRect& g = Rect;
  if (Width() <= 0 || Values.empty()) return;
  if (GraphType == gtBar) {
    if (X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
    // Truncating finds the slot holding X: 80 pixels into 300 with 12 periods is 3.2, slot 3.
    Period = static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / Width() * Periods()));
  } else {
    if (X < g.Left - 16 || X >= g.Right + 16 || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
    // A line's points stand on slot ends, so the nearest one is taken, and 16 pixels beyond either
    // edge still count. Results outside the periods are handled below.
    Period = RoundPixel(static_cast<double>(X - g.Left) / Width() * (Periods() - 1));
  }
  if (Period < 0) {
    Period = -1;
    return;
  }
  Period = std::min(Period, Periods() - 1);
  if (GraphType != gtBar) return;
  for (int i = 0; i < Graphs; ++i) {
    const TRect r = BarRect(Period, i);
    // Height is not tested, so pointing above or below a short bar still finds it.
    if (r.Left <= X && X <= r.Right) {
      Graph = i;
      return;
    }
  }
}

void TTrendPlot::Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) const {
  ClearPlot(C, PaintBox, Control);
  // Clearing comes first, so a plot without amounts leaves a blank area.
  if (Min >= Max || Values.empty()) return;
  const TRect& g = Rect;
  StartPlot(C, Min < Currency(), TRect(g.Left, ValueY(Currency()), g.Right, g.Bottom), Control);
  const bool line = GraphType == gtLine;
  {
    for (const Currency v : AxisGridValues(Min, Max, Step)) {
      const int y = ValueY(v);
      // The line graph's lowest label sits 4 pixels higher, away from the first period's label,
      // which is centred on the left edge just below the axis.
      const TRect label = line && v == Min ? TRect(0, y - 10, g.Left - 2, y + 4) : TRect(0, y - 6, g.Left - 2, y + 8);
      PageDrawAmount(C, ValueText(v), label, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
      DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
    }
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  QString text;
  const int periods = Periods();
  if (!line) {
    PageLine(C, clGray, 1, g.Left, g.Top, g.Left, g.Bottom, Control);
    DrawPeriodSlots(C, g, Width(), periods, PeriodType, StartDate, Control);
    for (int p = 0; p < periods; ++p)
      for (int i = 0; i < Graphs; ++i) DrawBar(C, p, i, Control, false);
    return;
  }
  // The x of the last label drawn. Period 0 is labelled unconditionally and replaces this before a
  // distance is measured.
  int lastX = -1000000;
  for (int i = 0; i < periods; ++i) {
    const int x = LinePoint(i, 0).X;
    // The last period's label is left out where it would stand over the first's (a plot narrower
    // than two labels): both would be unreadable.
    bool labelled = i == 0 || (i == periods - 1 && x >= lastX + PeriodTitleSize);
    // A middle label needs a full label width from the one before it and from the right edge,
    // where the last period's label stands.
    if (!labelled && i != periods - 1 && x >= lastX + PeriodTitleSize && x < g.Right - PeriodTitleSize) {
      switch (PeriodType) {
        case ptDay: {
          const TDateTime d = StartDate + i;
          // Bit n of each mask admits day or month n; both must agree.
          labelled = (DDGroup >> nk::DayOf(d) & 1u) && (MMGroup >> nk::MonthOf(d) & 1u);
          break;
        }
        // Counts months from January of the first year, so ticks keep to the calendar: from April
        // with a step of 3, April, July, October and January are labelled.
        case ptMonth: labelled = (i + nk::MonthOf(StartDate) - 1) % PeriodInterval == 0; break;
        default: labelled = (i + nk::YearOf(StartDate) - 1) % PeriodInterval == 0; break;
      }
    }
    if (!labelled) continue;
    lastX = x;
    if (i == 0) PageLine(C, clGray, 1, x, g.Bottom, x, g.Top, Control);
    else DottedPageLine(C, clGray, x, g.Bottom, x, g.Top, Control);
    PeriodLabelText(PeriodType, i, text, StartDate);
    PageDrawAmount(C, text, TRect(x - PeriodTitleSize / 2, g.Bottom + 2, x + PeriodTitleSize / 2, g.Bottom + 15),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, Control);
  }
  // Drawn last, so the lines lie over the grid.
  for (int i = 0; i < Graphs; ++i) DrawLine(C, i, Control);
}

void TTrendPlot::DrawLine(TCanvas& C, int Graph, const QWidget* Control) const {
  TColor colour = GraphColors[Graph % 8];
  int width = 2;
  // Monochrome paper tells the lines apart by grey and width.
  if (Control != nullptr && nk::PrinterType == 0) {
    // The page's five possible graphs each get a distinct pair: black and silver at width 2, the
    // same at 4, then grey at 4.
    static constexpr TColor kColours[8] = {clBlack, clSilver, clBlack, clSilver, clGray, clGray, clGray, clGray};
    static constexpr int kWidths[8] = {2, 2, 4, 4, 4, 4, 4, 4};
    colour = kColours[Graph % 8];
    width = kWidths[Graph % 8];
  }
  // Each segment joins a period to the one before, so a single period draws no line.
  for (int p = 1; p < Periods(); ++p) {
    const TPoint a = LinePoint(p - 1, Graph), b = LinePoint(p, Graph);
    PageLine(C, colour, width, a.X, a.Y, b.X, b.Y, Control);
  }
}

void TTrendPlot::DrawBar(TCanvas& C, int Period, int Graph, const QWidget* Control, bool Lighten) const {
  // Graph -1, as HitTest reports for none, draws nothing.
  if (GraphType == gtLine || Graph < 0 || Period < 0 || Period >= Periods()) return;
  C.Pen.Style = psSolid;
  C.Pen.Width = Control != nullptr ? ScreenToPrinterX(1) : 1;
  DrawGradientShape(C, gsVerticalBar, Rect, BarRect(Period, Graph), Graph, Control == nullptr && Lighten, Control);
}

}  // namespace nkgrf
