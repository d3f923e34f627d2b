/*
 * Finds the accounting month, year or week that holds a date. The month and year look-ups build a
 * candidate start with MonthDayDate, then step back while it lies after the date. That call's last
 * argument selects the month-start rule: false for labels, true for period starts.
 */
#include "data/Periods.h"

#include "store/FuncsDate.h"

namespace {

bool StartsInCurrentMonth() { return MonthOfStartDay == QLatin1String("Current"); }

}  // namespace

QString GetDispUnitName(int Unit) {
  switch (Unit) {
    case 1: return QStringLiteral("　日　　別　");
    case 2: return QStringLiteral("　週　　間　");
    case 3: return QStringLiteral("　月　　間　");
    case 4: return QStringLiteral("　四 半 期　");
    case 5: return QStringLiteral("　半　　期　");
    case 6: return QStringLiteral("　年　　間　");
    default: return QString();
  }
}

QString GetYearName(TDateTime Date) {
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(Date, y, m, d);
  // Begins a year ahead because month 0 falls in the previous December: with start month 1, day 25
  // and MonthOfStartDay not "Current", 2024/12/28 matches 2024/12/25 at yy = 2025.
  int yy = y + 1;
  int month = StartMonthOfYear;
  if (!StartsInCurrentMonth()) --month;  // month 0 is December of the year before
  TDateTime start = MonthDayDate(yy, month, StartDayOfMonth, false);
  // A start day outside 1..31 gives no date; stop rather than walk back for ever.
  while (start != 0 && Date < start) start = MonthDayDate(--yy, month, StartDayOfMonth, false);
  if (!StartsInCurrentMonth()) start = nk::IncMonth(start, 1);
  return FormatDateText(QStringLiteral("yyyy"), start);
}

QString GetMonthName(TDateTime Date) {
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(Date, y, m, d);
  TDateTime start = MonthDayDate(y, m, StartDayOfMonth, false);
  if (Date < start) start = MonthDayDate(y, m - 1, StartDayOfMonth, false);
  if (!StartsInCurrentMonth()) start = nk::IncMonth(start, 1);
  return FormatDateText(QStringLiteral("yyyy/mm"), start);
}

QString PeriodEndMonthText(TDateTime End) {
  const QString label = End <= nk::EncodeDate(9999, 12, 31) ? GetMonthName(End) : QString();
  // A date within 9999 can still get an eight-character label when GetMonthName adds a month,
  // hence the length test.
  return label.size() == 7 ? label : QStringLiteral("9999/13");
}

TDateTime GetPeriodDate(TDispUnit Unit, int N, TDateTime Date) {
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(Date, y, m, d);
  switch (Unit) {
    case duDaily:
      return Date + N;
    case duMonthly: {
      TDateTime s = MonthDayDate(y, m, StartDayOfMonth, true);
      // The decrement stays in m because N counts from this month, not from s, which may have
      // slipped into the next one.
      if (s > Date) s = MonthDayDate(y, --m, StartDayOfMonth, true);
      return N == 0 ? s : MonthDayDate(y, m + N, StartDayOfMonth, true);
    }
    case duWeekly:
      // Adding 7 keeps the remainder from going negative: weekday 1 with week start 2 goes back 6
      // days.
      return Date - ((nk::DayOfWeek(Date) - StartDayOfWeek + 7) % 7) + 7 * N;
    case duYearly: {
      ++y;
      m = StartMonthOfYear;
      if (!StartsInCurrentMonth()) --m;
      TDateTime s = MonthDayDate(y, m, StartDayOfMonth, true);
      while (s != 0 && s > Date) s = MonthDayDate(--y, m, StartDayOfMonth, true);
      return N == 0 ? s : MonthDayDate(y + N, m, StartDayOfMonth, true);
    }
    default:
      return SystemStartDate;
  }
}
