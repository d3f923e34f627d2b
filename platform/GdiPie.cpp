#include "platform/GdiPie.h"

#include <algorithm>
#include <cmath>

namespace nk {

namespace {

constexpr double kDegree = 3.14159265358979323846 / 180.0;

}  // namespace

PieRadii FitPieRadii(int Width, int Height, int RadiusX, int RadiusY, int Margin) {
  if (Width / 2 >= RadiusX && Height / 2 >= RadiusY) return PieRadii{RadiusX, RadiusY};
  // A disc cut at the box's edges would misstate the shares: the whole pie, smaller.
  const double scale = std::max(0.0, std::min(static_cast<double>(Width / 2 - Margin) / RadiusX,
                                              static_cast<double>(Height / 2 - Margin) / RadiusY));
  return PieRadii{static_cast<int>(RadiusX * scale), static_cast<int>(RadiusY * scale)};
}

PieArc PieArcOf(const TRect& Box, TPoint Start, TPoint End) {
  const double cx = (Box.Left + Box.Right) / 2.0, cy = (Box.Top + Box.Bottom) / 2.0;
  const double a = std::max(1, Box.Width()) / 2.0, b = std::max(1, Box.Height()) / 2.0;
  // The ellipse's parameter where the ray meets it, y turned upward.
  const auto angle = [&](TPoint p) {
    double deg = std::atan2((cy - p.Y) * a, (p.X - cx) * b) / kDegree;
    if (deg < 0) deg += 360.0;
    return deg;
  };
  PieArc arc;
  arc.StartDeg = angle(Start);
  double span = angle(End) - arc.StartDeg;
  if (span < 0) span += 360.0;
  arc.SpanDeg = span < 1e-9 ? 360.0 : span;
  return arc;
}

std::vector<TPoint> PiePolygon(const TRect& Box, TPoint Start, TPoint End) {
  const PieArc arc = PieArcOf(Box, Start, End);
  std::vector<TPoint> out;
  if (arc.SpanDeg >= 360.0) return out;
  const double cx = (Box.Left + Box.Right) / 2.0, cy = (Box.Top + Box.Bottom) / 2.0;
  const double a = Box.Width() / 2.0, b = Box.Height() / 2.0;
  out.push_back(TPoint{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))});
  const int steps = std::max(1, static_cast<int>(std::ceil(arc.SpanDeg)));
  for (int k = 0; k <= steps; ++k) {
    const double t = (arc.StartDeg + arc.SpanDeg * k / steps) * kDegree;
    const TPoint p{static_cast<int>(std::lround(cx + a * std::cos(t))), static_cast<int>(std::lround(cy - b * std::sin(t)))};
    if (!(p == out.back())) out.push_back(p);
  }
  return out;
}

void Pie(TCanvas& Canvas, const TRect& Box, TPoint Start, TPoint End) {
  if (Box.IsEmpty()) return;
  const std::vector<TPoint> polygon = PiePolygon(Box, Start, End);
  if (polygon.empty()) {
    Canvas.Ellipse(Box.Left, Box.Top, Box.Right, Box.Bottom);
    return;
  }
  Canvas.Polygon(polygon);
}

}  // namespace nk
