#pragma once
// The rules the periodic bulk entry, the periodic budget entry, the budget copy and the
// automatic budget share, as pure functions: the date series of a periodic line (interval rule,
// day of month, holiday rule), the month series of periodic budget lines, the row of a register
// grid where appended lines begin, the sign of an entered amount, the fiscal year a budget is
// made for and the rounding of an averaged budget.
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TFileGrid;

namespace nk {

// The interval rules of the periodic bulk entry, in the order of its radio buttons.
enum class FixInterval { EveryNDays, Monthly, EveryOtherMonth, Yearly };

// The holiday rules: 0 "翌日" (next business day), 1 "前日" (previous business day), 2 "当日".
constexpr int kRestNextDay = 0, kRestPrevDay = 1, kRestSameDay = 2;

// A date series as the dialog's fields give it.
struct FixSeriesParams {
  TDateTime start = 0;                       // the start date S
  int count = 0;                             // occurrences C
  FixInterval interval = FixInterval::Monthly;
  int days = 1;                              // N, every-N-days rule only
  int dayOfMonth = 1;                        // d, 1..31 (31 = "末 日"), monthly rules only
  int restType = kRestSameDay;               // holiday rule
};

// Occurrence k (1-based) before the holiday rule. The first occurrence keeps the start date
// unless asLater is set, which applies the formula of the later occurrences to k = 1 too (the
// last-date check does so).
TDateTime FixRawDate(const FixSeriesParams& p, int k, bool asLater = false);
// Every occurrence, each moved by the holiday rule on its own.
std::vector<TDateTime> FixDates(const FixSeriesParams& p);
// The date the last-date check tests: occurrence C by the later occurrences' formula, moved.
TDateTime FixLastDate(const FixSeriesParams& p);

// The day list of the monthly rules ("１日" .. "３０日", "末 日"); day d is item d - 1.
QStringList FixDayList();
// The day-list index (0..30) a start date suggests: its day, or "末 日" on a month's last day.
int FixDayIndexOf(TDateTime date);

// Month labels "yyyy/mm" of count occurrences from start, step months apart (IncMonth).
QStringList MonthSeries(TDateTime start, int count, int step);
// Months between occurrences of the budget interval rules (0 monthly, 1 every other, 2 yearly).
int IntervalStepMonths(int index);

// Where lines are appended to a register grid (two rows a line, row 0 the title): row 1 for an
// empty grid, over a trailing empty line (no key, no amount, no category but the default the
// register copies from the line above), else after the last line.
int RegisterInsertRow(TFileGrid* grid);

// The signed amount of the periodic bulk entry: value x 10000 rounded, negative when the other
// side is an account ("1", "2": money paid out) or an expense category ("7").
Currency FixSignedAmount(long double value, const QString& catNo);
// The signed amount of a budget line: negative unless the category is an income one ("6").
Currency BudgetSignedAmount(long double value, const QString& catNo);
// The amount-column header of a preview: "入金額"/"収入金額" (income), "出金額"/"支出金額"
// (expense) or "金 額", by the first character of the category code.
QString FixAmountHeader(const QString& catNo, bool budget);

// The fiscal year an automatic budget is made for, from the year typed.
struct BudgetYear {
  TDateTime anchor = 0;  // D: the fiscal year's nominal start day in that calendar year
  QString firstMonth;    // M1: label of its first month
  QString nextMonth;     // M2: label of the following fiscal year's first month
  QString lastMonth;     // label of its twelfth month
  bool fits = true;      // it and the year after it begin within the calendar (up to 9999/12)
};
BudgetYear BudgetTargetYear(int year);

// An averaged budget amount (Currency) rounded for the budget: mode1 the unit (0 yen, 1 tens,
// 2 hundreds, 3 thousands), mode2 the direction (0 half away from zero, 1 toward, 2 away).
Currency BudMakeRound(Currency value, int mode1, int mode2);

// The month labels of a copy: the source's last month and the destination's last month,
// length months long from each start.
QString LastMonthOf(TDateTime start, int length);

}  // namespace nk
