#pragma once
// The pie of the ranked pie graphs: the sectors of a page's lines, the first from 12 o'clock
// clockwise, each its share of the group's total, on an ellipse of kPieRadiusX by kPieRadiusY in
// the middle of the paint box (smaller, in the same proportion, where the box is too small for it). A line of no positive amount has no sector; a sector of 0.1 % or
// less is left undrawn. On the screen a hovered sector stands out along its middle radius over
// its shadow.
//
// The plot is a value: the window fills its amounts and total, lays it out inside a paint box
// (LayOut), and draws it on any canvas, the screen's image or a printed page (Control being the
// print layout's paint box through which everything maps onto the page).
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/Currency.h"
#include "platform/Gdi.h"

class QWidget;

namespace nkgrf {

// Radii of the pie's ellipse, how far a hovered sector stands out, and the hit circle.
constexpr int kPieRadiusX = 182;
constexpr int kPieRadiusY = 176;
constexpr int kPullOut = 16;
constexpr int kHitRadius2 = 32032;  // DX² + DY² beyond this: no sector (radius about 179)

// The angle of a point seen from the pie's centre (DY downward), clockwise from 12 o'clock, in
// 0 .. 2π.
double PointAngle(int DX, int DY);

// A pie's share: V over the group total T, both exact (T may pass what an amount holds), as a
// fraction; 0 for a total of 0.
double PieRatio(const nk::WideSum& V, const nk::WideSum& T);
// A pie's amount as its labels show it, with Decimals places; past what an amount holds "#" marks,
// never another figure.
QString PieAmountText(const nk::WideSum& V, uint8_t Decimals);

class TPiePlot {
 public:
  // The sectors' amounts, one a line of the page, and the total they are shares of (exact: the
  // total and the gathered rest may pass what an amount holds).
  std::vector<nk::WideSum> Values;
  nk::WideSum Total;

  // Lays the sectors out around the middle of a paint box this big.
  void LayOut(int Width, int Height);

  int Count() const { return static_cast<int>(Values.size()); }
  TPoint Center() const { return FCenter; }
  // The ellipse's radii as laid out: kPieRadiusX and kPieRadiusY, or less in a small box.
  int RadiusX() const { return FRadiusX; }
  int RadiusY() const { return FRadiusY; }
  const TRect& Rect() const { return FRect; }
  // Where each sector's rays meet the rim, from the centre (Y upward): element i + 1 where sector
  // i ends; X below -999 for a line without a sector.
  const std::vector<TPoint>& Positions() const { return FPositions; }
  // The direction of a sector's middle radius (sin and cos of its angle from 12 o'clock).
  double MiddleX(int Sector) const { return FMiddleX[Sector]; }
  double MiddleY(int Sector) const { return FMiddleY[Sector]; }
  bool Drawn(int Sector) const { return FDrawn[Sector]; }
  // The two ray points of a sector, moved by (DX, -DY): Left, Top where it ends, Right, Bottom
  // where it begins (the pie rule runs counter-clockwise from the first).
  TRect SectorRect(int Sector, int DX, int DY) const;
  // The sector under a point DX, DY from the centre; -1 for none; Hovered right at the centre.
  int HitTest(int DX, int DY, int Hovered) const;

  // Draws every sector, the first last over its neighbours' edges; Control null for the screen,
  // where sector Hovered stands out.
  void Draw(TCanvas& C, const QWidget* PaintBox, const QWidget* Control, int Hovered) const;
  // One sector; on the screen it first erases what the sector drew when it stood out (or draws
  // its shadow when it stands out now, PulledOut).
  void DrawSector(TCanvas& C, int Sector, const QWidget* Control, bool PulledOut) const;

 private:
  TPoint FCenter;
  TRect FRect;
  int FRadiusX = kPieRadiusX, FRadiusY = kPieRadiusY;
  std::vector<TPoint> FPositions;
  std::vector<double> FMiddleX, FMiddleY;
  std::vector<bool> FDrawn;
};

}  // namespace nkgrf
