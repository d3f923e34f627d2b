// Pies given by two rays: the arc Qt draws, and what lands on the canvas.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>

#include "platform/GdiPie.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A point on the ray at phi degrees clockwise from 12 o'clock, on an ellipse of half axes a, b
// centred at (cx, cy), in screen coordinates.
TPoint Ray(double phiDeg, int cx, int cy, double a, double b) {
  const double phi = phiDeg * kPi / 180;
  return TPoint{cx + static_cast<int>(std::lround(std::sin(phi) * a)), cy - static_cast<int>(std::lround(std::cos(phi) * b))};
}

TEST(GdiPie, RaysClockwiseFromNoonMapToQtAnglesAsNinetyLessPhi) {
  const TRect box(18, 24, 18 + 364, 24 + 352);  // centre (200, 200), half axes 182 and 176
  struct Case {
    double from, to;       // clockwise from 12 o'clock, degrees
    double start, span;    // expected Qt arc (counter-clockwise from 3 o'clock)
  } cases[] = {
      {90, 0, 0, 90},       // the quarter from 12 to 3 o'clock, drawn from 3 o'clock up
      {180, 90, 270, 90},   // 3 to 6 o'clock
      {0, 270, 90, 90},     // 9 to 12 o'clock
      {216, 0, 234, 216},   // 60 % of a pie starting at noon
      {30, 10, 60, 20},
  };
  for (const Case& c : cases) {
    const nk::PieArc arc = nk::PieArcOf(box, Ray(c.from, 200, 200, 182, 176), Ray(c.to, 200, 200, 182, 176));
    EXPECT_NEAR(arc.StartDeg, c.start, 0.3) << c.from << " " << c.to;
    EXPECT_NEAR(arc.SpanDeg, c.span, 0.3) << c.from << " " << c.to;
  }
}

TEST(GdiPie, RaysOfOneDirectionAreTheWholeEllipse) {
  const TRect box(0, 0, 100, 80);
  // Point 0 of the portfolio lies twice as far out as the end of a full circle: same ray.
  EXPECT_EQ(nk::PieArcOf(box, TPoint{50, 40 - 80}, TPoint{50, 40 - 40}).SpanDeg, 360.0);
  EXPECT_TRUE(nk::PiePolygon(box, TPoint{50, 0}, TPoint{50, 10}).empty());
  EXPECT_FALSE(nk::PiePolygon(box, TPoint{100, 40}, TPoint{50, 0}).empty());
}

TEST(GdiPie, TheWedgeFillsOnlyItsQuarter) {
  QImage image(100, 100, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas c(&image);
    c.Pen.Style = psClear;
    c.Brush.Color = clRed;
    // From the 3 o'clock ray counter-clockwise to the 12 o'clock ray: the upper right quarter.
    nk::Pie(c, TRect(0, 0, 100, 100), TPoint{90, 50}, TPoint{50, 5});
  }
  EXPECT_EQ(image.pixelColor(70, 30), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(70, 70), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(30, 70), QColor(Qt::white));
  // Equal rays: the whole ellipse.
  {
    TCanvas c(&image);
    c.Pen.Style = psClear;
    c.Brush.Color = clBlue;
    nk::Pie(c, TRect(0, 0, 100, 100), TPoint{50, 0}, TPoint{50, 20});
  }
  EXPECT_EQ(image.pixelColor(30, 70), QColor(Qt::blue));
}

}  // namespace
