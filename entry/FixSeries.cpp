#include "entry/FixSeries.h"

#include <cmath>

#include <algorithm>

#include "controls/FileGrid.h"
#include "data/CataloguePickLists.h"
#include "data/Periods.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

TDateTime FixRawDate(const FixSeriesParams& p, int k, bool asLater) {
  if (k <= 1 && !asLater) return p.start;
  int y = 0, m = 0, d = 0;
  DecodeDate(p.start, y, m, d);
  switch (p.interval) {
    case FixInterval::EveryNDays:
      return p.start + static_cast<double>(k - 1) * p.days;
    case FixInterval::Monthly:
      return MonthDayDate(y, m + k - 1, p.dayOfMonth, false);
    case FixInterval::EveryOtherMonth:
      return MonthDayDate(y, m + 2 * (k - 1), p.dayOfMonth, false);
    case FixInterval::Yearly:
      return MonthDayDate(y + k - 1, m, d, false);
  }
  return p.start;
}

std::vector<TDateTime> FixDates(const FixSeriesParams& p) {
  std::vector<TDateTime> dates;
  for (int k = 1; k <= p.count; ++k) dates.push_back(ShiftToBusinessDay(p.restType, FixRawDate(p, k)));
  return dates;
}

TDateTime FixLastDate(const FixSeriesParams& p) {
  return ShiftToBusinessDay(p.restType, FixRawDate(p, p.count, true));
}

QStringList FixDayList() {
  QStringList days;
  MakeFixedPickList(days, 2, QChar());
  return days;
}

int FixDayIndexOf(TDateTime date) {
  if (date == 0) return 0;
  if (MonthOf(date + 1) != MonthOf(date)) return 30;
  return DayOf(date) - 1;
}

QStringList MonthSeries(TDateTime start, int count, int step) {
  QStringList months;
  for (int k = 0; k < count; ++k) months << FormatDateTime(u"yyyy/mm", IncMonth(start, k * step));
  return months;
}

int IntervalStepMonths(int index) { return index == 1 ? 2 : index == 2 ? 12 : 1; }

int RegisterInsertRow(TFileGrid* grid) {
  const int n = grid->RowCount();
  if (n < 3) return 1;
  // The register's empty line holds the zero key and, with no category, the zero code. One with
  // an amount typed is a line the user has begun: never written over.
  const int last = n - 2;
  const bool begun = ParseFloat(GetSemicolonField(grid->Cells(4, last), 1)) != 0;
  // The register gives its empty line the category of the line above as a default; that line is
  // still empty: kept for its category, it would stand between the lines of two series.
  const QString category = grid->Cells(2, last);
  const bool noCategory = IsZeroText(category) || (last >= 3 && category == grid->Cells(2, last - 2));
  if (IsZeroText(grid->Cells(0, last)) && noCategory && !begun) return last;
  return n;
}

Currency FixSignedAmount(long double value, const QString& catNo) {
  const Currency amount = Currency::FromDouble(value);
  const QChar c = catNo.isEmpty() ? QChar() : catNo.at(0);
  return c == u'1' || c == u'2' || c == u'7' ? -amount : amount;
}

Currency BudgetSignedAmount(long double value, const QString& catNo) {
  const Currency amount = Currency::FromDouble(value);
  return catNo.startsWith(u'6') ? amount : -amount;
}

QString FixAmountHeader(const QString& catNo, bool budget) {
  if (catNo.startsWith(u'6')) return budget ? QStringLiteral("収入金額") : QStringLiteral("入金額");
  if (catNo.startsWith(u'7')) return budget ? QStringLiteral("支出金額") : QStringLiteral("出金額");
  return QStringLiteral("金 額");
}

BudgetYear BudgetTargetYear(int year) {
  BudgetYear y;
  y.anchor = MonthDayDate(year, StartMonthOfYear, StartDayOfMonth, true);
  const TDateTime first = GetPeriodDate(duYearly, 0, y.anchor);
  y.firstMonth = FormatDateTime(u"yyyy/mm", first);
  y.nextMonth = FormatDateTime(u"yyyy/mm", GetPeriodDate(duYearly, 1, y.anchor));
  y.lastMonth = FormatDateTime(u"yyyy/mm", IncMonth(first, 11));
  // The calendar ends with 9999/12: a fiscal year whose months, or the start of the year after
  // it, lie past that has no dates (the date routines give 0) and no month a budget key can hold.
  y.fits = year >= 1 && year <= 9999 && first > 0 && GetPeriodDate(duYearly, 1, y.anchor) > 0;
  return y;
}

Currency BudMakeRound(Currency value, int mode1, int mode2) {
  const int digits = -std::clamp(mode1, 0, 3);
  const long double v = value.ToExtended();
  const long double r = mode2 == 1 ? RoundDown(digits, v) : mode2 == 2 ? RoundUp(digits, v) : RoundHalfUp(digits, v);
  return Currency::FromDouble(r);
}

QString LastMonthOf(TDateTime start, int length) {
  return FormatDateTime(u"yyyy/mm/dd", IncMonth(start, length - 1));
}

}  // namespace nk
