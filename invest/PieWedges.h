#pragma once
// The wedges of a portfolio pie, free of any window so the report library shares them with the
// investment analysis' portfolio panel.
//
// Portfolio row (TAB-separated): key, name, quantity, investment, market value, valuation profit.
// Index n links wedge n, legend row n and list row count - n - 1: the list comes in ascending
// order, so n = 0 is the largest entry, at twelve o'clock.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/Currency.h"
#include "platform/CurrencyChecked.h"
#include "platform/Gdi.h"

namespace nk {

// Half axes of the pie's ellipse (pixels) in a box with room for it (FitPieRadii gives them for
// a smaller box).
inline constexpr int kPieRadiusX = 182;
inline constexpr int kPieRadiusY = 176;

// The ordering value of a portfolio row, whole (a holding's value past what an amount holds is
// written with all its digits).
nk::WideSum PFolioValue(const QString& Row, int Order);
// A portfolio figure (an amount field's text) as shown: grouped with Dec decimals, or "#" marks
// when it lies past what an amount holds or stopped at its end (its true value lost).
// (Most decimals, when given, the most shown; else Dec.)
QString PFolioFigureText(const QString& Text, int Dec);
QString PFolioFigureText(const nk::WideSum& Value, int Dec, int Most = -1);

// The wedges of a portfolio list (see the index rule above). Angles are clockwise from 12
// o'clock in radians; points are relative to the centre with y counted upward.
struct PieWedges {
  nk::WideSum TotalValue;             // sum of the positive ordering values, exact
  std::vector<nk::WideSum> Value;     // ordering value of entry n, whole
  std::vector<double> CenterListX;    // sine of the middle angle of wedge n (0 without wedge)
  std::vector<double> CenterListY;    // cosine of it
  std::vector<TPoint> PositionList;   // point 0 straight up, then the end of each wedge
  std::vector<bool> PieGraph;         // wedge n is drawn (positive and at least 0.1 %)
  std::vector<double> StartAngle, EndAngle;  // the angle range of wedge n (positive entries)
  int RadiusX = kPieRadiusX, RadiusY = kPieRadiusY;  // the ellipse the points lie on
  int Count() const { return static_cast<int>(Value.size()); }
  // Share of entry n in percent, negative when it has none (no total, or not positive).
  double Share(int n) const;
};
PieWedges MakePieWedges(const QStringList& PFolioList, int Order, int RadiusX = kPieRadiusX,
                        int RadiusY = kPieRadiusY);
// The wedge under a pointer at (Dx, Dy) from the centre (screen coordinates, y downward):
// outside the reach of the wedges' ellipse -1, within 3 pixels of the centre Current, else the first
// positive entry whose angle range holds the pointer's angle, -1 when none does.
int PieIndexAt(const PieWedges& Wedges, int Dx, int Dy, int Current);

}  // namespace nk
