/*
 * Works out the viewers' columns as a row of boundary dates and finds the column or graph point of
 * a date. GetColSize gives the number of columns for a unit; FillColDates then writes the start of
 * each and, in one further element, the end of the last; the graph and scroll functions and
 * TViewColumns read those dates. A column runs from its own date up to, but not including, the
 * next. Fiscal months are stepped through GetPeriodDate, so late start days are handled in one
 * place.
 */
#include "viewers/ViewerPeriods.h"

#include <algorithm>
#include <cmath>

#include "data/Periods.h"
#include "store/FuncsDate.h"
#include "viewers/ViewerCalls.h"

namespace {

int YearOf(TDateTime d) {
  int y = 0, m = 0, day = 0;
  nk::DecodeDate(d, y, m, day);
  return y;
}

// Units whose graph has a point for each day. duYearly belongs here although its columns are
// months; the others count graph points in months, by MonthsPerColumn.
bool DayUnit(TDispUnit Unit) { return Unit == duMonthly || Unit == duWeekly || Unit == duYearly; }

int MonthsPerColumn(TDispUnit Unit) {
  switch (Unit) {
    case duQuarter: return 3;
    case duHalfYear: return 6;
    case duAllYear: return 12;
    default: return 0;
  }
}

}  // namespace

TDateTime ViewEndDate() { return nk::EncodeDate(2100, 1, 1); }

TDateTime ViewDateInRange(TDateTime ViewDate) {
  // The end date is exclusive, so the last date given is December 31, 2099.
  if (ViewDate >= ViewEndDate()) ViewDate = ViewEndDate() - 1;
  return ViewDate < SystemStartDate ? SystemStartDate : ViewDate;
}

// Example: 12 periods, MaxLeft 8 and Group 1 show 12 - 6 = 6 periods whole. If the last held day
// lies in period 9 (from 0), Last is 2 + (10 - 6) = 6, which puts period 9 at the right edge. A
// held limit outside the dates leaves its end of the range at 2 or max.
HeldLeftCols HeldLeftColRange(std::span<const TDateTime> Dates, int ColSize, int MaxLeft, int Group) {
  Group = std::max(Group, 1);
  const int max = std::max(2, MaxLeft);
  const int shown = ColSize - (max - 2) / Group;  // the periods the window shows whole
  const auto periodHolding = [&](TDateTime Day) {
    for (int k = 0; k < ColSize && std::size_t(k + 1) < Dates.size(); ++k)
      if (Dates[std::size_t(k)] <= Day && Day < Dates[std::size_t(k + 1)]) return k;
    return -1;
  };
  HeldLeftCols r{2, max};
  if (const int k = periodHolding(nk::FirstHeldDay()); k >= 0 && !Dates.empty() && Dates[0] < nk::FirstHeldDay())
    r.First = std::min(2 + k * Group, max);
  // First was cut to max above, as std::clamp needs its lower bound no higher than its upper.
  if (const int k = periodHolding(nk::NoHeldDay() - 1); k >= 0) r.Last = std::clamp(2 + (k + 1 - shown) * Group, r.First, max);
  return r;
}

int GetColSize(TDispUnit Unit, TDateTime Date) {
  switch (Unit) {
    case duMonthly:
      return static_cast<int>(std::lround(GetPeriodDate(duMonthly, 1, Date) - GetPeriodDate(duMonthly, 0, Date)));
    case duWeekly:
      return 7;
    case duYearly:
      return 12;
    case duQuarter:
    case duHalfYear:
    case duAllYear: {
      const TDateTime last = nk::ViewerServices().LastDataDate();
      const int first = YearOf(GetPeriodDate(duYearly, 0, SystemStartDate));
      // One year more than the data reaches: with fiscal years from January, a first year of 2015
      // and last data in 2023 make 10 years, so 40 quarters, 20 half years or 10 years.
      int years = YearOf(GetPeriodDate(duYearly, 0, last)) - first + 2;
      // Up to the fiscal year that holds the last day held (121 years at most from 1979's), never
      // one past it: the next button stops there.
      const int held = std::max(1, YearOf(GetPeriodDate(duYearly, 0, ViewEndDate() - 1)) - first + 1);
      // The upper limit is applied last, so it wins over the minimum of 2 when only one year can
      // be held.
      years = std::min(std::max(years, 2), held);
      return years * 12 / MonthsPerColumn(Unit);
    }
    default:
      return 1;
  }
}

void FillColDates(TDispUnit Unit, TDateTime ViewDate, int ColSize, std::span<TDateTime> Dates) {
  if (Dates.empty()) return;
  // Index ColSize is the end of the last column, so Dates needs ColSize + 1 elements; a shorter
  // span is filled as far as it goes.
  const int last = std::min<int>(ColSize, int(Dates.size()) - 1);
  switch (Unit) {
    case duMonthly:
    case duWeekly:
      Dates[0] = GetPeriodDate(Unit, 0, ViewDate);
      for (int k = 1; k <= last; ++k) Dates[std::size_t(k)] = Dates[0] + k;
      return;
    case duYearly: {
      // Stepped by fiscal month from the year's start: with a start day of 29 or 30 a year whose
      // first fiscal month begins on March 1 (February being short) still has that month first,
      // where counting calendar months from March would lose it.
      const TDateTime start = GetPeriodDate(duYearly, 0, ViewDate);
      for (int k = 0; k <= last; ++k) Dates[std::size_t(k)] = FiscalMonthAfter(start, k);
      return;
    }
    case duQuarter:
    case duHalfYear:
    case duAllYear: {
      // Whole fiscal years from the one that holds SystemStartDate, whatever ViewDate is.
      const int y0 = GetYearName(SystemStartDate).toInt();
      // The month handed to MonthDayDate may lie outside 1 to 12: from a = 10, quarters ask for
      // 10, 13, 16 and 19, all under the same year.
      const int a = StartMonthOfYear - (MonthOfStartDay == QLatin1String("Current") ? 0 : 1);
      const int step = MonthsPerColumn(Unit), perYear = 12 / step;
      // One year more than the columns fill, for the closing boundary: 40 quarters need Dates[40],
      // the first date of c = 10. The check on k drops what does not fit.
      for (int c = 0; c <= ColSize / perYear; ++c)
        for (int i = 0; i < perYear; ++i) {
          const std::size_t k = std::size_t(c * perYear + i);
          if (k < Dates.size()) Dates[k] = MonthDayDate(y0 + c, a + step * i, StartDayOfMonth, true);
        }
      return;
    }
    default:
      Dates[0] = ViewDate;
      if (last >= 1) Dates[1] = ViewDate + 1;
      return;
  }
}

TDateTime FiscalMonthAfter(TDateTime Start, int N) { return GetPeriodDate(duMonthly, N, Start); }

// Example with start day 25: from January 25 to March 10 the calendar gives 2, but that month
// starts on March 25, so the first loop steps back to 1. A Date before Start gives a negative
// count.
int FiscalMonthsBetween(TDateTime Start, TDateTime Date) {
  const TDateTime s0 = GetPeriodDate(duMonthly, 0, Start);
  int y0 = 0, m0 = 0, d0 = 0, y = 0, m = 0, d = 0;
  nk::DecodeDate(s0, y0, m0, d0);
  nk::DecodeDate(Date, y, m, d);
  // The calendar count is off by at most one where a start day rolls into the next month.
  int n = (y - y0) * 12 + m - m0;
  while (FiscalMonthAfter(s0, n) > Date) --n;
  while (FiscalMonthAfter(s0, n + 1) <= Date) ++n;
  return n;
}

int GraphPointCount(TDispUnit Unit, int ColSize, std::span<const TDateTime> Dates) {
  if (DayUnit(Unit)) {
    if (ColSize < 0 || std::size_t(ColSize) >= Dates.size()) return 0;
    return static_cast<int>(std::lround(Dates[std::size_t(ColSize)] - Dates[0]));
  }
  return ColSize * MonthsPerColumn(Unit);
}

TViewColumns::TViewColumns(TDispUnit Unit, int ColSize, std::span<const TDateTime> DateL, int GraphSize)
    : colSize_(std::max(0, std::min<int>(ColSize, int(DateL.size()) - 1))), dayPoints_(DayUnit(Unit)) {
  dates_.assign(DateL.begin(), DateL.begin() + colSize_ + 1);
  monthLabels_.reserve(std::size_t(colSize_));
  // Entry c - 1 holds the label of column c's end, not of its start; ColOfMonth relies on this.
  for (int c = 1; c <= colSize_; ++c) monthLabels_.push_back(GetMonthName(dates_[std::size_t(c)]));
  if (GraphSize > 0) {
    graphBounds_.reserve(std::size_t(GraphSize) + 1);
    for (int k = 0; k <= GraphSize; ++k)
      graphBounds_.push_back(dayPoints_ ? dates_[0] + k : FiscalMonthAfter(dates_[0], k));
  }
}

// Columns count from 1. With boundaries January 1, February 1 and March 1, both February 1 and
// February 10 give 2; a date before the first gives 1, one past the end the last column.
int TViewColumns::ColOfDate(TDateTime D) const {
  const auto first = dates_.begin() + 1, end = dates_.end();
  const auto it = std::upper_bound(first, end, D);
  return it == end ? colSize_ : int(it - dates_.begin());
}

// The binary search needs the labels to rise as strings in the order of their dates.
int TViewColumns::ColOfMonth(const QString& Label) const {
  const auto it = std::upper_bound(monthLabels_.begin(), monthLabels_.end(), Label);
  return it == monthLabels_.end() ? colSize_ : int(it - monthLabels_.begin()) + 1;
}

// Points count from 1, with 0 for a date before the graph; a date at or past the last boundary
// gives GraphSize + 1.
int TViewColumns::GraphColOfDate(TDateTime D) const {
  if (graphBounds_.empty() || D < graphBounds_[0]) return 0;
  return int(std::upper_bound(graphBounds_.begin(), graphBounds_.end(), D) - graphBounds_.begin());
}

// The first date of point i, the reverse of GraphColOfDate; point 0 is the day before the graph.
// Points past the stored boundaries are worked out by the constructor's rule, so this also answers
// when GraphSize was 0.
TDateTime TViewColumns::GraphRateDate(int i) const {
  if (i <= 0) return dates_[0] - 1;
  if (std::size_t(i) <= graphBounds_.size()) return graphBounds_[std::size_t(i) - 1];
  return dayPoints_ ? dates_[0] + i - 1 : FiscalMonthAfter(dates_[0], i - 1);
}
