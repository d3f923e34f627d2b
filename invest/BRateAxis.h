#pragma once
// The arithmetic of a price history's graphs, free of any window so the report library shares
// it with the investment analysis: the periods, the days that get a date label, and the value
// axis with its labels.
#include <QString>

#include <cstdint>
#include <vector>

#include "platform/DateTime.h"

// Period of a price history.
enum TBRateDateType : uint8_t { dtWeek, dtMonth, dt3Month, dt6Month, dtYear, dt2Year, dt3Year };

namespace nk {

// First day of the period that ends at Date: a week is 7 days; the month periods go back 1, 3, 6,
// 12, 24 or 36 months (same day, clamped to the month's end) and start the day after.
TDateTime BRatePeriodStart(TDateTime Date, TBRateDateType Type);
// Whether an inner day of the period gets a date label.
bool BRateTickDay(TDateTime Day, TBRateDateType Type);

// Value axis of a graph: Max and Min in, the rounded top, bottom and step out, for values shown
// with Decimals (0 .. 4) decimals. Equal ends open to 1.2 and 0.8 of the value; a top below
// 10^-Decimals becomes 10^-Decimals; otherwise the top is rounded up to a step of ten and the
// range to a whole number of about ten steps.
void CalcAxisScale(double& MaxValue, double& MinValue, double& Interval, int Decimals);
// The axis of a series of prices or rates by day: a value that is not a number becomes 0 and one
// beyond what an amount holds is taken at the largest whole figure it holds (nk::OutsideValue), so
// that every value lies on the axis; the axis' top is at least 0.
void SeriesAxis(std::vector<double>& Values, double& MaxValue, double& MinValue, double& Interval, int Decimals);
// The labels of that axis from the bottom up: value and text (Decimals .. 6 decimals).
struct AxisLabel {
  double Value = 0;
  QString Text;
};
std::vector<AxisLabel> AxisLabels(double MaxValue, double MinValue, double Interval, int Decimals);

}  // namespace nk
