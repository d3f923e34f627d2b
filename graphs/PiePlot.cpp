// The pie: its sectors' layout and hit test, and its drawing on the screen and on paper.
#include "graphs/PiePlot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphs/GCommon.h"
#include "platform/AmountFit.h"
#include "platform/GdiPie.h"
#include "print/Hatching.h"
#include "print/Printer.h"
#include "store/Funcs.h"

namespace nkgrf {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

TRect Inflated(const TRect& r, int d) { return TRect(r.Left - d, r.Top - d, r.Right + d, r.Bottom + d); }
TRect Moved(const TRect& r, int dx, int dy) { return TRect(r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy); }

}  // namespace

double PieRatio(const nk::WideSum& V, const nk::WideSum& T) {
  return T.raw == 0 ? 0 : static_cast<double>(V.ToExtended() / T.ToExtended());
}

QString PieAmountText(const nk::WideSum& V, uint8_t Decimals) {
  if (V.Beyond()) return nk::AmountOverflowText();
  return FormatValueZero(QString(), Decimals, Decimals, V.Within().ToExtended(), QStringLiteral("n"), QString());
}

double PointAngle(int DX, int DY) {
  if (DY == 0) return DX <= 0 ? 3 * std::numbers::pi / 2 : std::numbers::pi / 2;
  const double a = -std::atan(static_cast<double>(DX) / DY);
  if (DY > 0) return a + std::numbers::pi;
  if (DX < 0) return a + kTwoPi;
  return a;
}

void TPiePlot::LayOut(int Width, int Height) {
  const std::size_t n = Values.size();
  const int count = Count();
  FMiddleX.assign(n, 0);
  FMiddleY.assign(n, 0);
  FDrawn.assign(n, false);
  FCenter = TPoint{Width / 2, Height / 2};
  // A box narrower or lower than the ellipse (a narrow window) gets a smaller pie of the same
  // proportions, with room left for a sector pulled out.
  const nk::PieRadii radii = nk::FitPieRadii(Width, Height, kPieRadiusX, kPieRadiusY, kPullOut + 2);
  FRadiusX = radii.X;
  FRadiusY = radii.Y;
  FPositions.assign(n + 1, TPoint{0, FRadiusY});
  const nk::WideSum t = Total;
  nk::WideSum s;  // the exact sum of the sectors so far: every ray is a ratio of exact sums
  for (int i = 0; i < count; ++i) {
    const nk::WideSum v = Values[i];
    if (t.raw == 0 || v.raw <= 0) {
      FPositions[i + 1] = TPoint{-1000, -1000};
      continue;
    }
    s += v;
    const double m = static_cast<double>((s.ToExtended() - v.ToExtended() / 2) / t.ToExtended()) * kTwoPi;
    FMiddleX[i] = std::sin(m);
    FMiddleY[i] = std::cos(m);
    if (i < count - 1) {
      const double e = PieRatio(s, t) * kTwoPi;
      FPositions[i + 1] = TPoint{RoundPixel(std::sin(e) * FRadiusX), RoundPixel(std::cos(e) * FRadiusY)};
    } else {
      // One pixel left of the top: the last sector closes the pie, a single one as a whole disc.
      FPositions[i + 1] = TPoint{-1, FRadiusY};
    }
    FDrawn[i] = PieRatio(v, t) > 0.001;
  }
  FRect = TRect(FCenter.X - FRadiusX, FCenter.Y - FRadiusY, FCenter.X + FRadiusX, FCenter.Y + FRadiusY);
}

TRect TPiePlot::SectorRect(int Sector, int DX, int DY) const {
  const TPoint a = FPositions[Sector + 1], b = FPositions[Sector];
  return TRect(FCenter.X + a.X + DX, FCenter.Y - a.Y - DY, FCenter.X + b.X + DX, FCenter.Y - b.Y - DY);
}

int TPiePlot::HitTest(int DX, int DY, int Hovered) const {
  const int r2 = DX * DX + DY * DY;
  // The hit circle shrinks with a pie made smaller for its box.
  const long long hit = FRadiusX == kPieRadiusX ? kHitRadius2 : 1LL * kHitRadius2 * FRadiusX * FRadiusX / (kPieRadiusX * kPieRadiusX);
  if (r2 > hit) return -1;
  if (r2 <= 9) return Hovered;
  const double a = PointAngle(DX, DY);
  nk::WideSum s;
  double p = 0;
  for (int i = 0; i < Count(); ++i) {
    const nk::WideSum v = Values[i];
    if (Total.raw == 0 || v.raw <= 0) continue;
    s += v;
    const double e = PieRatio(s, Total) * kTwoPi;
    if (p <= a && a <= e) return i;
    p = e;
  }
  return -1;
}

void TPiePlot::Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control, int Hovered) const {
  ClearPlot(C, PaintBox, Control);
  for (int i = Count() - 1; i >= 0; --i) DrawSector(C, i, Control, i == Hovered);
}

void TPiePlot::DrawSector(TCanvas& C, int Sector, const QWidget* Control, bool PulledOut) const {
  if (Sector < 0 || Sector >= Count() || !FDrawn[Sector]) return;
  const TRect rays = SectorRect(Sector, 0, 0);
  // Rays that coincide are the whole ellipse to the pie rule.
  if (nk::PieArcOf(FRect, TPoint{rays.Left, rays.Top}, TPoint{rays.Right, rays.Bottom}).SpanDeg >= 360.0 &&
      !nk::MetRaysAreTheWholePie(Total.ToExtended() > 0 ? Values[Sector].ToExtended() / Total.ToExtended() : 0))
    return;
  if (Control != nullptr) {
    C.Pen.Style = psSolid;
    C.Pen.Width = ScreenToPrinterX(1);
    DrawGradientShape(C, gsPie, FRect, rays, PieSectorSeries(Sector, Count(), nk::PrinterType == 0), false, Control);
    return;
  }
  C.Pen.Style = psSolid;
  C.Pen.Width = 1;
  C.Brush.Style = bsSolid;
  int dx = 0, dy = 0;
  if (PulledOut) {
    C.Pen.Color = cl3DDkShadow;
    C.Brush.Color = cl3DDkShadow;
    nk::Pie(C, FRect, TPoint{rays.Left, rays.Top}, TPoint{rays.Right, rays.Bottom});
    dx = RoundPixel(FMiddleX[Sector] * kPullOut);
    dy = RoundPixel(FMiddleY[Sector] * kPullOut);
  } else {
    // Erases the wedge and what stood beyond its rim (the sector pulled out before).
    C.Pen.Color = clWhite;
    C.Brush.Color = clWhite;
    nk::Pie(C, Inflated(FRect, kPullOut + 2), TPoint{rays.Left, rays.Top}, TPoint{rays.Right, rays.Bottom});
  }
  DrawGradientShape(C, gsPie, Moved(FRect, dx, -dy), SectorRect(Sector, dx, dy), PieSectorSeries(Sector, Count(), false),
                    false, nullptr);
}

}  // namespace nkgrf
