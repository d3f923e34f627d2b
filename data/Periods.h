#pragma once
// Accounting periods: the captions of the viewers' display units, the labels of the accounting
// year and month that hold a date, and the first day of the day, week, month or year that holds
// a date, by the data set's StartMonthOfYear, StartDayOfMonth, StartDayOfWeek and
// MonthOfStartDay.
//
// Two month-start rules live side by side on purpose: GetPeriodDate lets a start day of 29 or
// 30 that a month lacks fall on the 1st of the next month, while the labels take the month's
// last day instead. So with start day 30 the last day of February is labelled February although
// its period (by GetPeriodDate) began on January 30.
#include <QString>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

// Caption of display-unit number 1..6 (daily, weekly, monthly, quarter, half year, year); empty
// for any other value. Not a TDispUnit: the two numberings differ.
QString GetDispUnitName(int Unit);
// "yyyy" label of the accounting year that holds Date.
QString GetYearName(TDateTime Date);
// "yyyy/mm" label of the accounting month that holds Date.
QString GetMonthName(TDateTime Date);
// The month label of End, the first day after a period, for comparing budget months against the
// period's end: a month past the year 9999 (the day after a period to 9999/12/31) gives a text
// after every month label, where its five-digit year would sort before them all.
QString PeriodEndMonthText(TDateTime End);
// First day of the period of kind Unit that holds Date, moved by N periods. Quarter, half year
// and whole-year units give SystemStartDate: callers step months by 3 or 6 instead.
TDateTime GetPeriodDate(TDispUnit Unit, int N, TDateTime Date);
