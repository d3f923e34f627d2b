#include "invest/BRateAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/OutsideAmount.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace {

// Ceiling of x / step in whole steps, forgiving the last bits of a division that should be exact.
double StepsUp(double x, double step) { return std::ceil(x / step - 1e-9); }

}  // namespace

namespace nk {

TDateTime BRatePeriodStart(TDateTime Date, TBRateDateType Type) {
  static constexpr int kMonths[] = {0, 1, 3, 6, 12, 24, 36};
  if (Type == dtWeek) return Date - 6;
  const int months = Type <= dt3Year ? kMonths[Type] : 3;
  return IncMonth(Date, -months) + 1;
}

bool BRateTickDay(TDateTime Day, TBRateDateType Type) {
  int y = 0, m = 0, d = 0;
  DecodeDate(Day, y, m, d);
  switch (Type) {
    case dtWeek: return true;
    case dtMonth: return d == 1 || d == 6 || d == 11 || d == 16 || d == 21 || d == 26;
    case dt3Month: return d == 1 || d == 11 || d == 21;
    case dt6Month: return d == 1 || d == 16;
    case dtYear: return d == 1 && m % 2 == 1;
    case dt2Year: return d == 1 && (m - 1) % 3 == 0;
    case dt3Year: return d == 1 && (m == 1 || m == 7);
  }
  return false;
}

void CalcAxisScale(double& MaxValue, double& MinValue, double& Interval, int Decimals) {
  if (!std::isfinite(MaxValue) || !std::isfinite(MinValue) || MinValue > MaxValue) {
    MaxValue = 1, MinValue = -1, Interval = 1;
    return;
  }
  if (MaxValue == MinValue) {
    MaxValue = 1.2 * MaxValue;
    MinValue = MinValue - (MaxValue - MinValue);
    if (MinValue > MaxValue) std::swap(MinValue, MaxValue);  // a negative value opens downward
  }
  // The base step is a tenth of the smallest digit; amounts keep four decimals, so 0.0001 is the
  // finest step there is (10^-5 would round to nothing and the search below would never end).
  const int d = std::clamp(Decimals, 0, 4);
  const double u = std::max(0.0001, std::round(std::pow(10.0, -(d + 1)) * 10000) / 10000);
  // g: the unit of the top and of the step; the step is a whole number of units, about a tenth
  // of the range however far the bottom lies below a small top.
  double g = u;
  if (10 * u >= MaxValue) {
    MaxValue = 10 * u;
  } else {
    while (100 * g < MaxValue) g *= 10;
    MaxValue = StepsUp(MaxValue, g) * g;
  }
  const double step = std::max(g, StepsUp((MaxValue - MinValue) / 10, g) * g);
  Interval = step;
  MinValue = MaxValue - step * StepsUp(MaxValue - MinValue, step);
}

void SeriesAxis(std::vector<double>& Values, double& MaxValue, double& MinValue, double& Interval, int Decimals) {
  MaxValue = 0, MinValue = 1e10;
  for (double& v : Values) {
    v = static_cast<double>(OutsideValue(v));
    MaxValue = std::max(MaxValue, v);
    MinValue = std::min(MinValue, v);
  }
  CalcAxisScale(MaxValue, MinValue, Interval, Decimals);
}

std::vector<AxisLabel> AxisLabels(double MaxValue, double MinValue, double Interval, int Decimals) {
  std::vector<AxisLabel> out;
  if (!(Interval > 0) || !(MaxValue >= MinValue)) return out;
  const int steps = static_cast<int>(std::min(1000.0, std::round((MaxValue - MinValue) / Interval)));
  const uint8_t dec = static_cast<uint8_t>(std::clamp(Decimals, 0, 6));
  for (int k = 0; k <= steps; ++k) {
    const double v = MinValue + Interval * k;
    out.push_back({v, FormatValueZero(QString(), dec, 6, v, QStringLiteral("n"), QString())});
  }
  return out;
}

}  // namespace nk
