#pragma once
// TDateTime: days since 1899-12-30 as a double, the fraction being the time of day.
// 0 means "no date" throughout the program.
#include <QString>

using TDateTime = double;

namespace nk {

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool IsValidDate(int year, int month, int day);

// EncodeDate of an invalid date returns 0; TryEncodeDate reports it.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime date, int& hour, int& minute, int& second, int& msec);
int YearOf(TDateTime date);
int MonthOf(TDateTime date);
int DayOf(TDateTime date);

// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(TDateTime date);

// Whole-day part (time dropped), and today's date / the current moment in local time.
TDateTime DateOf(TDateTime date);
TDateTime Today();
TDateTime Now();

// Adds months, clamping the day to the length of the target month; the time is kept.
TDateTime IncMonth(TDateTime date, int months);
TDateTime IncYear(TDateTime date, int years);
TDateTime StartOfTheMonth(TDateTime date);
TDateTime EndOfTheMonth(TDateTime date);

// "yyyy/mm/dd", the form dates take in keys, records and files.
QString DateToText(TDateTime date);
// "yyyy/mm/dd hh:nn:ss".
QString DateTimeToText(TDateTime date);
// Strict "yyyy/mm/dd" (optionally followed by " hh:nn:ss"); 0 when the text is not one.
TDateTime TextToDate(QStringView text);

// The days the program holds: FirstHeldDay (1980/01/01) up to, not including, NoHeldDay
// (2100/01/01). A date field, a cell or a button that steps a day keeps within them.
TDateTime FirstHeldDay();
TDateTime NoHeldDay();
bool IsHeldDay(TDateTime date);
// What a stored date text ("yyyy/mm/dd") is: a held day, none (empty, or a day no calendar has,
// which a date field empties when it is left), or a day before or after the held ones.
enum class HeldDateFault { None, NoDate, Early, Late };
HeldDateFault HeldDateTextFault(QStringView text);

// Delphi-style FormatDateTime for the tokens the program uses:
// yyyy yy m mm d dd h hh n nn s ss z zzz, "..."/'...' literals; other characters are copied.
QString FormatDateTime(QStringView format, TDateTime date);

}  // namespace nk
