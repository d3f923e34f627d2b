#pragma once
// The period axis a dated plot (the trend and loan plots) lays out along its bottom: which
// periods it shows, where the plot sits inside the paint box, how wide a period label is and
// which periods get one (every PeriodInterval-th; on a line graph the day and month tick rule).
// The plots hold it as their base; the graph window takes the laid-out axis for its tip and
// hover line (TGraphForm::TakePeriodAxis).
#include "graphs/GCommon.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"

namespace nkgrf {

struct TPeriodAxis {
  // ptDay, ptMonth or ptYear; the first period's start and the request's last day (the tick rule
  // reads it).
  int PeriodType = ptDay;
  TDateTime StartDate = 0;
  TDateTime PeriodEnd = 0;

  // The layout the plot chose.
  TRect Rect;                 // the plot inside the paint box
  int PeriodTitleSize = 0;    // width of a period label
  int PeriodInterval = 1;     // the labelled periods: every PeriodInterval-th month or year
  DayTickSet DDGroup = kAllDays;
  MonthTickSet MMGroup = kAllMonths;

  int Width() const { return Rect.Width(); }
  int Height() const { return Rect.Height(); }
};

}  // namespace nkgrf
