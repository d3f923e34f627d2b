#pragma once
// Date routines of the Funcs unit: lenient reading of typed or imported dates (Western or
// Japanese era years), printing with an era letter, weekday names, clamping a day to its
// month, the Japanese national holidays with substitute and in-between holidays, the banks'
// year-end closing days, moving a date to a business day, and the lunisolar date with its
// rokuyo.
//
// Dates are TDateTime; 0 means "no date". The holiday lists are built when the program starts
// (static initialization of this unit) and only read afterwards.
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/DateTime.h"

// One holiday rule.
struct THolidayList {
  QString DName;         // name shown for the day
  uint8_t DKind = 0;     // 0 fixed day; 1..7 that weekday (1 Sunday) within the seven days
                         // starting at DDate; 8 equinox day computed from the year
  uint16_t DDate = 0;    // month * 100 + day
  uint16_t SYear = 0;    // first year the rule applies
  uint16_t EYear = 0;    // last year the rule applies; 9999 = no end
};

// National holidays and bank closing days, each sorted by DDate, then DKind.
extern std::vector<THolidayList> HolidayList;
extern int HolidayCount;
extern std::vector<THolidayList> BankHolidayList;
extern int BankHolidayCount;

// Reads a date leniently from Text by Fmt ("yyyy/mm/dd" (also for an empty or unknown Fmt),
// "yyyy/mm", "yyyy", "eee/mm/dd", "eee/mm", "eee"). Era letters M, T, S, H and R; two-digit
// Western years fall within 50 years after this year. 0 when the text is not a valid date.
TDateTime ParseDate(const QString& Text, const QString& Fmt = QString());
// As ParseDate, but tells a text that is no date (false) from 1899/12/30, whose value is 0 too,
// and gives the days before it (negative values) as they are.
bool TryParseDate(const QString& Text, TDateTime& Date, const QString& Fmt = QString());

// X formatted by Fmt (empty = "yyyy/mm/dd"); the first "eee" prints the era letter and the
// two-digit era year ("R03/05/03"). Empty for X = 0.
QString FormatDateText(const QString& Fmt, TDateTime X);
inline QString FormatDateText(TDateTime X) { return FormatDateText(QString(), X); }

// "Sun", "Mon", ... "Sat".
QString WeekDayName(TDateTime X);

// Day of a month, Month taken into 1..12 by moving whole years; a day past the month's end
// gives its last day, or with NextIfShort and Day 29 or 30 the first day of the next month.
// Day outside 1..31 gives 0.
TDateTime MonthDayDate(int Year, int Month, int Day, bool NextIfShort);

// Parses one comma row "name,kind,MMDD,first year,last year" (last year 0 = no end) into
// Row; a row without exactly five items leaves Row empty (it then matches no date).
void SetHolidayRow(THolidayList& Row, const QString& Text);
// Sorts the first Count rows by DDate, then DKind (rows with equal keys keep their order).
void SortHolidayList(std::vector<THolidayList>& List, int Count);
// Builds HolidayList and BankHolidayList from the built-in rules.
void BuildHolidayLists();

// Name of the first of the first Count rules of List that matches X; empty when none does.
QString FindHoliday(int Count, const std::vector<THolidayList>& List, TDateTime X);

// The national holiday name of X, "振替休日", "国民の休日", or empty.
QString GetHolidayName(TDateTime X);

// The nearest business day from X (no weekend, national holiday or bank closing day): Dir 0
// forward, 1 backward; any other Dir, and the date 0, return X.
TDateTime ShiftToBusinessDay(int Dir, TDateTime X);

// Lunisolar date ("6月1日", "閏6月1日") and rokuyo of X for the years 1960..2050; both empty
// outside them.
void GetLunarDate(QString& LunarText, QString& Rokuyo, TDateTime X);
QString GetRokuyo(TDateTime X);

namespace nk {

// The Japanese era of a date as the system's Japanese calendar counts it (明治 from 1868-01-01,
// 大正 1912-07-30, 昭和 1926-12-25, 平成 1989-01-08, 令和 2019-05-01).
struct JapaneseEra {
  QString name;      // "平成"; empty before 明治
  QChar letter;      // 'H'; a blank before 明治
  int year = 0;      // era year (1 = first year); the Western year before 明治
};
JapaneseEra EraOfDate(TDateTime X);

// The date at the head of a stored key, read straight from its bytes when they are in the
// layout the program writes: "yyyy/mm/dd" with a year from 1000, a month 1..12 and a day the
// month has. False for anything else (the caller then reads the text with ParseDate). Where this
// gives a date, ParseDate of the same ten characters gives the same date and DateToText writes
// the same ten characters back. Reads p[0..9] only.
bool ReadKeyDate(const char* p, TDateTime& Date);

// FormatDateText(X), the "yyyy/mm/dd" of keys, put together directly for the years 1000..9999
// (the general formatter otherwise). Empty for 0.
QString KeyDateText(TDateTime X);

// ReadKeyDate over a run of keys in which neighbours mostly share their date (a journal in key
// or record order): the last date read is kept with its ten bytes and given again while the
// bytes are the same.
class KeyDateReader {
 public:
  bool Read(const char* p, TDateTime& Date) {
    if (known_ && std::memcmp(p, last_, sizeof last_) == 0) {
      Date = date_;
      return true;
    }
    if (!ReadKeyDate(p, Date)) return false;
    std::memcpy(last_, p, sizeof last_);
    date_ = Date;
    known_ = true;
    return true;
  }

 private:
  char last_[10] = {};
  TDateTime date_ = 0;
  bool known_ = false;
};

}  // namespace nk
