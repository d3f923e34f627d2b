#pragma once
// Pies the way the program's windows give them: a wedge of the ellipse in a bounding box between
// two rays from its centre, each ray named by a point it passes through. The wedge runs
// counter-clockwise (as seen on screen) from the first ray to the second; two rays of the same
// direction give the whole ellipse. Drawn on a TCanvas with its pen and brush.
#include "platform/Gdi.h"

namespace nk {

// The arc of such a pie in Qt's terms: start angle and span in degrees, counter-clockwise from
// 3 o'clock, in the ellipse's own (parametric) angles, so that the arc ends exactly on each ray.
// A ray clockwise from 12 o'clock by phi lies at 90 - phi. Rays of one direction span 360.
struct PieArc {
  double StartDeg = 0;
  double SpanDeg = 360;
};
PieArc PieArcOf(const TRect& Box, TPoint Start, TPoint End);

// Whether a wedge whose rounded rays met (its arc then spans 360) is the whole ellipse: a wedge
// of more than half of the total is all of the pie that shows (the others are thinner than a
// pixel); a thinner one shows nothing.
inline bool MetRaysAreTheWholePie(long double Fraction) { return Fraction > 0.5L; }

// The outline of the wedge as a polygon: the centre, then points along the arc no more than a
// degree apart; empty for the whole ellipse.
std::vector<TPoint> PiePolygon(const TRect& Box, TPoint Start, TPoint End);

// The half axes of a pie's ellipse of RadiusX by RadiusY in a paint box Width by Height with its
// centre in the box's middle: the full ellipse wherever it fits; in a box too narrow or too low
// a smaller one of the same proportions, Margin pixels clear of the box's edges (room for a
// sector pulled out), never below 0.
struct PieRadii {
  int X = 0;
  int Y = 0;
};
PieRadii FitPieRadii(int Width, int Height, int RadiusX, int RadiusY, int Margin);

// Fills the wedge with the canvas's brush and outlines it with its pen.
void Pie(TCanvas& Canvas, const TRect& Box, TPoint Start, TPoint End);

}  // namespace nk
