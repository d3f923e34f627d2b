// The 100 % composition plot: the periods' totals, the segments' geometry and hit test, the share
// texts, and its drawing on the screen and on paper.
#include "graphs/SharePlot.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

#include "print/Printer.h"
#include "store/Funcs.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace nkgrf {

namespace {

uint8_t ShareBaseDecimals() { return static_cast<uint8_t>(std::clamp<int>(BaseMTypeDecimals, 0, 6)); }

QString SharePercent(double v, uint8_t decimals) {
  return FormatValueZero(QString(), decimals, decimals, v, QStringLiteral("n"), QString());
}

}  // namespace

void TSharePlot::LayOut(int AreaWidth, int AreaHeight) {
  Max = Currency::FromInt(10000);
  Min = Currency();
  for (const TValueArray& period : Values)
    for (int i = 0; i < Series; ++i) {
      Max = std::max(Max, period[i]);
      Min = std::min(Min, period[i]);
    }
  // Exact: a total past what an amount holds still gives each segment its true share.
  Totals.assign(Values.size(), nk::WideSum{});
  for (std::size_t p = 0; p < Values.size(); ++p)
    for (int i = 0; i < Series; ++i)
      if (Values[p][i] > Currency()) Totals[p] += Values[p][i];
  ValueTitleSize = TextWidthIn(SharePercent(100, ShareBaseDecimals()) + u'%', kPlotFont, kPlotLabelPoints, 0) + 6;
  Rect = TRect(ValueTitleSize, 16, AreaWidth - 24, AreaHeight - 16);
}

TRect TSharePlot::BarRect(int Period, int Segment) const {
  int width = 0, margin = 0, gap = 0;
  BarLayout(Width(), Periods(), 1, width, margin, gap);
  TRect r;
  r.Left = RoundPixel(static_cast<double>(Width()) / Periods() * Period) + Rect.Left + margin;
  r.Right = r.Left + width;
  r.Top = r.Bottom = Rect.Bottom;
  const nk::WideSum total = Totals[Period];
  if (total.IsZero()) return r;
  // The positive values stack from the top down: both ends are exact sums, between 0 and the total.
  const TValueArray& v = Values[Period];
  const auto positive = [&](int i) { return v[i] > Currency() ? v[i] : Currency(); };
  nk::WideSum above = total;
  for (int i = 0; i < Segment; ++i) above -= positive(i);
  const nk::WideSum below = above - positive(Segment);
  const long double scale = Height() / total.ToExtended();
  r.Top = Rect.Bottom - RoundPixel(static_cast<double>(scale * above.ToExtended()));
  r.Bottom = Rect.Bottom - RoundPixel(static_cast<double>(scale * below.ToExtended()));
  return r;
}

void TSharePlot::HitTest(int X, int Y, int& Period, int& Segment) const {
  Period = -1;
  Segment = -1;
  const TRect& g = Rect;
  if (Width() <= 0 || Values.empty()) return;
  if (X < g.Left || X >= g.Right || Y < g.Top - 8 || Y >= g.Bottom + 16) return;
  Period = std::min(static_cast<int>(std::trunc(static_cast<double>(X - g.Left) / Width() * Periods())), Periods() - 1);
  for (int i = 0; i < Series; ++i) {
    const TRect r = BarRect(Period, i);
    if (r.Top <= Y && Y <= r.Bottom) {
      Segment = i;
      return;
    }
  }
}

QString TSharePlot::ShareText(int Period, int Segment) const {
  // The amount over the period's exact total.
  const Currency v = Values[Period][Segment];
  const nk::WideSum t = Totals[Period];
  if (t.IsZero() || v < Currency()) return NoShareText;
  return (SharePercent(v.ToExtended() / t.ToExtended() * 100, 1) + u'%').rightJustified(6);
}

void TSharePlot::Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control) const {
  ClearPlot(C, PaintBox, Control);
  if (Values.empty()) return;
  const TRect& g = Rect;
  C.Font.Assign(PaintBox->font());
  StartPlot(C, false, TRect(), Control);
  for (int v = 0; v <= 100; v += 10) {
    const int y = g.Bottom - RoundPixel(Height() / 100.0 * v);
    QString label = SharePercent(v, ShareBaseDecimals());
    if (v == 100) label += u'%';
    PageDrawAmount(C, label, TRect(0, y - 6, g.Left - 2, y + 8), DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                   Control);
    DottedPageLine(C, clSilver, g.Left, y, g.Right, y, Control);
  }
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Right, g.Bottom, Control);
  PageLine(C, clGray, 1, g.Left, g.Bottom, g.Left, g.Top, Control);
  const int periods = Periods();
  DrawPeriodSlots(C, g, Width(), periods, PeriodType, StartDate, Control);
  const auto slot = [&](int p) { return RoundPixel(static_cast<double>(Width()) / periods * p); };
  for (int p = 0; p < periods; ++p) {
    // Slots narrower than a pixel share their bar's pixels, and a bar with a total reaches from
    // the axis to the top: the next period's bar, drawn over this one, would hide it whole.
    if (p + 1 < periods && slot(p + 1) == slot(p) && !Totals[p + 1].IsZero()) continue;
    for (int i = 0; i < Series; ++i) DrawBar(C, p, i, Control, false);
  }
}

void TSharePlot::DrawBar(TCanvas& C, int Period, int Segment, const QWidget* Control, bool Lighten) const {
  if (Segment < 0 || Period < 0 || Period >= Periods() || Segment >= Series) return;
  C.Pen.Style = psSolid;
  C.Pen.Width = Control != nullptr ? ScreenToPrinterX(1) : 1;
  const TRect r = BarRect(Period, Segment);
  // A segment of no height draws nothing (its outline would mark the axis).
  if (r.Top == r.Bottom) return;
  DrawGradientShape(C, gsVerticalBar, Rect, r, Segment, Control == nullptr && Lighten, Control);
}

}  // namespace nkgrf
