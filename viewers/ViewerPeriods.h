#pragma once
// The viewers' period columns: how many a display unit has at a date, their boundary dates,
// the number of points of the balance graph, and which column or graph point a date or a
// budget month falls into.
//
// Column p (1..ColSize) covers the dates from DateL[p - 1] up to, not including, DateL[p].
// Fiscal months are counted by stepping GetPeriodDate(duMonthly, n, start), never by calendar
// month: with a start day of 29 to 31 a fiscal month may begin on the 1st of the next calendar
// month or on the last day of a short one.
#include <QString>

#include <span>
#include <vector>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

// The first day no line may carry (the registers refuse dates from 2100/01/01 on): the viewers
// never move to a period that begins on or after it, keep the view date before it, and open no
// register on a period there.
TDateTime ViewEndDate();
// ViewDate held within SystemStartDate and the day before ViewEndDate.
TDateTime ViewDateInRange(TDateTime ViewDate);

// The left columns the period buttons scroll between, for periods of Group grid columns each
// from grid column 2 and MaxLeft the window's last left column: from the view holding the first
// held day (1980/01/01) to the view whose last whole period holds the last (2099/12/31). The
// periods before and after these only fill out a fiscal year: no view shows them alone.
struct HeldLeftCols {
  int First = 2;
  int Last = 2;
};
HeldLeftCols HeldLeftColRange(std::span<const TDateTime> Dates, int ColSize, int MaxLeft, int Group);

// Number of period columns of Unit at Date: the days of the fiscal month (duMonthly), 7, 12, or
// for the three long units the fiscal years from the one holding SystemStartDate to one past the
// one holding the last data date (at least 2, at most up to the one holding the day before
// ViewEndDate) as quarters, half-years or years; 1 otherwise.
int GetColSize(TDispUnit Unit, TDateTime Date);

// The column dates of Unit for the view date ViewDate: Dates[0 .. ColSize] (and the rest of a
// long unit's last year where Dates has room). Day units start at the fiscal month or week of
// ViewDate, duYearly at its fiscal year, the long units at the fiscal year of SystemStartDate.
void FillColDates(TDispUnit Unit, TDateTime ViewDate, int ColSize, std::span<TDateTime> Dates);

// The first day of the fiscal month N months after the fiscal month that holds Start.
TDateTime FiscalMonthAfter(TDateTime Start, int N);
// The number of whole fiscal months from the fiscal month that holds Start to the one that holds
// Date (negative when Date lies in an earlier month).
int FiscalMonthsBetween(TDateTime Start, TDateTime Date);

// Number of balance-graph points: days from Dates[0] to Dates[ColSize] for duMonthly, duWeekly
// and duYearly, else ColSize x 3, 6 or 12 months.
int GraphPointCount(TDispUnit Unit, int ColSize, std::span<const TDateTime> Dates);

// The columns of one fill of the viewer matrices.
class TViewColumns {
 public:
  // DateL holds at least ColSize + 1 dates; GraphSize is the number of graph points.
  TViewColumns(TDispUnit Unit, int ColSize, std::span<const TDateTime> DateL, int GraphSize);

  int ColSize() const { return colSize_; }
  TDateTime Date(int c) const { return dates_[std::size_t(c)]; }
  // ColOfDate: the first column c from 1 to ColSize with D before DateL[c]; ColSize when none.
  int ColOfDate(TDateTime D) const;
  // ColOfMonth: the first column c from 1 to ColSize whose month label ("yyyy/mm",
  // GetMonthName(DateL[c])) is greater than Label; ColSize when none.
  int ColOfMonth(const QString& Label) const;
  // GraphColOfDate: the graph point whose day (day units) or fiscal month (long units) holds D,
  // counted from 1 at DateL[0]; 0 before DateL[0], GraphSize + 1 after the last point.
  int GraphColOfDate(TDateTime D) const;
  // The date whose rate converts graph point i: the day i (day units), the first day of month
  // i (long units); point 0 takes the day before DateL[0].
  TDateTime GraphRateDate(int i) const;

 private:
  int colSize_;
  bool dayPoints_;
  std::vector<TDateTime> dates_;        // DateL[0 .. ColSize]
  std::vector<QString> monthLabels_;    // GetMonthName(DateL[c]), c = 1 .. ColSize, at c - 1
  std::vector<TDateTime> graphBounds_;  // first day of point i at i - 1, i = 1 .. GraphSize + 1
};
