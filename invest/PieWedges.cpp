/*
 * Turns portfolio rows into pie geometry and finds the wedge under a pointer. MakePieWedges reads
 * each ordering value through PFolioValue and lays out the angles from exact running sums; Share
 * and PieIndexAt only read that result. Entries that are not positive keep their index but get no
 * angle range.
 */
#include "invest/PieWedges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/AmountFit.h"
#include "store/OutsideAmountText.h"
#include "store/Funcs.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// An amount field, whole: a figure past what an amount holds keeps its digits.
nk::WideSum Amount(const QString& row, int field) { return nk::OutsideWideText(GetTabField(row, field)); }

}  // namespace

namespace nk {

nk::WideSum PFolioValue(const QString& Row, int Order) { return Amount(Row, Order == 1 ? 5 : 4); }

QString PFolioFigureText(const nk::WideSum& Value, int Dec, int Most) {
  if (Value.Beyond() || AtRangeEnd(Value.Within())) return AmountOverflowText();
  // Clamped before narrowing: a Dec of -1 would wrap to 255 in a uint8_t.
  const auto d = static_cast<uint8_t>(std::clamp(Dec, 0, 6));
  const auto m = Most < 0 ? d : static_cast<uint8_t>(std::clamp(Most, 0, 6));
  return FormatValueZero(QString(), d, m, Value.ToExtended(), QStringLiteral("n"), QString());
}

QString PFolioFigureText(const QString& Text, int Dec) { return PFolioFigureText(OutsideWideText(Text), Dec); }

double PieWedges::Share(int n) const {
  if (n < 0 || n >= Count() || TotalValue.IsZero() || Value[n].raw <= 0) return -1;
  return static_cast<double>(Value[n].ToExtended() / TotalValue.ToExtended() * 100);
}

PieWedges MakePieWedges(const QStringList& PFolioList, int Order, int RadiusX, int RadiusY) {
  PieWedges w;
  w.RadiusX = RadiusX;
  w.RadiusY = RadiusY;
  const int count = static_cast<int>(PFolioList.size());
  for (int n = 0; n < count; ++n) {
    const nk::WideSum v = PFolioValue(PFolioList[count - n - 1], Order);
    if (v.raw > 0) w.TotalValue += v;  // exact: a total past what an amount holds keeps every share true
    w.Value.push_back(v);
  }
  w.CenterListX.assign(count, 0);
  w.CenterListY.assign(count, 0);
  // One point more than entries, so point 0 exists even for an empty list; entries skipped below
  // keep the far-off placeholder.
  w.PositionList.assign(count + 1, TPoint{-1000, -1000});
  w.PositionList[0] = TPoint{0, 2 * RadiusY};
  w.PieGraph.assign(count, false);
  w.StartAngle.assign(count, 0);
  w.EndAngle.assign(count, 0);
  const long double total = w.TotalValue.ToExtended();
  nk::WideSum c;  // the exact sum of the wedges so far: the angles are ratios of exact sums
  for (int n = 0; n < count; ++n) {
    if (w.TotalValue.IsZero() || w.Value[n].raw <= 0) continue;
    const long double v = w.Value[n].ToExtended();
    w.StartAngle[n] = static_cast<double>(c.ToExtended() / total) * kTwoPi;
    c += w.Value[n];
    const long double at = c.ToExtended();
    // Values 60, 30, 10: for wedge 1 the sum is 90, so its middle lies at (90 - 15) / 100 of a
    // turn, nine o'clock.
    const double middle = static_cast<double>((at - v / 2) / total) * kTwoPi;
    const double end = static_cast<double>(at / total) * kTwoPi;
    w.EndAngle[n] = end;
    w.CenterListX[n] = std::sin(middle);
    w.CenterListY[n] = std::cos(middle);
    w.PositionList[n + 1] = TPoint{static_cast<int>(std::lround(std::sin(end) * RadiusX)),
                                   static_cast<int>(std::lround(std::cos(end) * RadiusY))};
    w.PieGraph[n] = v / total >= 0.001L;
  }
  return w;
}

int PieIndexAt(const PieWedges& Wedges, int Dx, int Dy, int Current) {
  const int d2 = Dx * Dx + Dy * Dy;
  // The limit is a circle of the ellipse's area: 182 * 176 = 32032, so 178 pixels along an axis
  // are inside and 179 outside.
  if (d2 > Wedges.RadiusX * Wedges.RadiusY) return -1;
  if (d2 <= 9) return Current;
  // Swapped arguments measure clockwise from twelve: (10, 0) gives a quarter turn, (-10, 0) minus
  // a quarter, which becomes three quarters.
  double angle = std::atan2(static_cast<double>(Dx), static_cast<double>(-Dy));
  if (angle < 0) angle += kTwoPi;
  for (int n = 0; n < Wedges.Count(); ++n) {
    if (Wedges.Value[n].raw <= 0 || Wedges.TotalValue.IsZero()) continue;
    if (angle >= Wedges.StartAngle[n] && angle <= Wedges.EndAngle[n]) return n;
  }
  return -1;
}

}  // namespace nk
