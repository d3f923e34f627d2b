/*
 * Turns calendar dates, times and text into day numbers and back. The calendar work rests on two
 * inverse helpers that count days from 1970-01-01, with one fixed offset shifting them to day 0 of
 * this count. Encoding checks the date first and yields 0 when it is invalid, and the text parser
 * passes that 0 on. Decoding splits a value at its floor, so date and time agree before day 0 too.
 */
#include "platform/DateTime.h"

#include <QDateTime>
#include <cmath>

namespace nk {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day comes last.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The 153/5 term gives the days before each month counted from March: 0 for March, 31 for April,
  // 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, working from the 400-year era down to year, month and day.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days so that 365 divides evenly; the last day of an era, 146096, becomes
  // 145999 and stays in year 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long yy = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Fixed at compile time, so that dates other units compute while the program starts never see it
// still unset.
constexpr long long kEpochOffset = DaysFromCivil(1899, 12, 30);
static_assert(kEpochOffset == -25569, "day 0 is 1899/12/30, 25,569 days before 1970/01/01");

// Rounds down rather than towards zero, so -0.25 lies in day -1.
long long DayNumber(TDateTime date) { return static_cast<long long>(std::floor(date)); }

QString Pad(int v, int width) { return QString::number(v).rightJustified(width, QChar('0')); }

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInAMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Must come before the table is indexed with month - 1.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInAMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (!IsValidDate(year, month, day)) return false;
  // 1980/01/01 is 3652 days after 1970/01/01, so it becomes 3652 + 25569 = 29221.
  result = static_cast<TDateTime>(DaysFromCivil(year, month, day) - kEpochOffset);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime r = 0;
  // A failed call leaves r untouched, which is where the 0 comes from.
  TryEncodeDate(year, month, day, r);
  return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
  // Nothing is range-checked here: 18:00 gives 0.75, and hour 24 gives a whole day.
  return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
  CivilFromDays(DayNumber(date) + kEpochOffset, year, month, day);
}

void DecodeTime(TDateTime date, int& hour, int& minute, int& second, int& msec) {
  // The time counts upwards from the floor, so -0.25 is 18:00 of day -1.
  double frac = std::fabs(date - std::floor(date));
  long long ms = std::llround(frac * 86400000.0);
  // Rounding can reach a full day; it is held at 23:59:59.999, as the date is decoded separately
  // and cannot carry.
  if (ms >= 86400000) ms = 86399999;
  hour = static_cast<int>(ms / 3600000);
  minute = static_cast<int>(ms / 60000 % 60);
  second = static_cast<int>(ms / 1000 % 60);
  msec = static_cast<int>(ms % 1000);
}

int YearOf(TDateTime date) { int y, m, d; DecodeDate(date, y, m, d); return y; }
int MonthOf(TDateTime date) { int y, m, d; DecodeDate(date, y, m, d); return m; }
int DayOf(TDateTime date) { int y, m, d; DecodeDate(date, y, m, d); return d; }

int DayOfWeek(TDateTime date) {
  // 1899-12-30 was a Saturday (7).
  long long n = DayNumber(date);
  // The second modulo keeps negative days in range: day 0 gives 6 (Saturday), day -8 gives 5
  // (Friday).
  long long w = ((n + 6) % 7 + 7) % 7;  // 0 = Sunday
  return static_cast<int>(w) + 1;
}

TDateTime DateOf(TDateTime date) { return std::floor(date); }

TDateTime Today() {
  QDate d = QDate::currentDate();
  return EncodeDate(d.year(), d.month(), d.day());
}

TDateTime Now() {
  QDateTime now = QDateTime::currentDateTime();
  QTime t = now.time();
  return Today() + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

TDateTime IncMonth(TDateTime date, int months) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  // Months are counted in one number: 2024/01/31 plus 1 month is 24289, which splits into 2024 and
  // February, and the day drops to 29.
  long long total = static_cast<long long>(y) * 12 + (m - 1) + months;
  int ny = static_cast<int>(total / 12);
  int nm = static_cast<int>(total % 12) + 1;
  int nd = std::min(d, DaysInAMonth(ny, nm));
  return EncodeDate(ny, nm, nd) + (date - std::floor(date));
}

TDateTime IncYear(TDateTime date, int years) { return IncMonth(date, years * 12); }

TDateTime StartOfTheMonth(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime date) {
  int y, m, d;
  DecodeDate(date, y, m, d);
  // This is midnight at the start of the last day, so later moments of that day compare greater.
  return EncodeDate(y, m, DaysInAMonth(y, m));
}

QString DateToText(TDateTime date) { return FormatDateTime(u"yyyy/mm/dd", date); }

QString DateTimeToText(TDateTime date) { return FormatDateTime(u"yyyy/mm/dd hh:nn:ss", date); }

TDateTime TextToDate(QStringView text) {
  auto digits = [&](qsizetype from, qsizetype n, int& out) {
    out = 0;
    for (qsizetype i = from; i < from + n; ++i) {
      // isDigit also accepts digits of other scripts, so the test against '9' keeps to ASCII.
      if (i >= text.size() || !text[i].isDigit() || text[i].unicode() > '9') return false;
      out = out * 10 + (text[i].unicode() - '0');
    }
    return true;
  };
  int y, m, d;
  // The length is tested first because positions 4 and 7 are read next.
  if (text.size() < 10 || text[4] != '/' || text[7] != '/') return 0;
  if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return 0;
  TDateTime result;
  if (!TryEncodeDate(y, m, d, result)) return 0;
  if (text.size() == 10) return result;
  int hh, nn, ss;
  if (text.size() == 19 && text[10] == ' ' && text[13] == ':' && text[16] == ':' && digits(11, 2, hh) &&
      digits(14, 2, nn) && digits(17, 2, ss) && hh < 24 && nn < 60 && ss < 60)
    return result + EncodeTime(hh, nn, ss);
  return 0;
}

TDateTime FirstHeldDay() { return EncodeDate(1980, 1, 1); }
TDateTime NoHeldDay() { return EncodeDate(2100, 1, 1); }
bool IsHeldDay(TDateTime date) { return date >= FirstHeldDay() && date < NoHeldDay(); }

HeldDateFault HeldDateTextFault(QStringView text) {
  // A text with a time is refused here, though TextToDate takes it.
  if (text.size() != 10) return HeldDateFault::NoDate;
  const TDateTime date = TextToDate(text);
  // Tested before the range, or 0 would count as Early.
  if (date == 0) return HeldDateFault::NoDate;
  if (date < FirstHeldDay()) return HeldDateFault::Early;
  if (date >= NoHeldDay()) return HeldDateFault::Late;
  return HeldDateFault::None;
}

QString FormatDateTime(QStringView format, TDateTime date) {
  int y, m, d, hh, nn, ss, ms;
  DecodeDate(date, y, m, d);
  DecodeTime(date, hh, nn, ss, ms);
  QString out;
  qsizetype i = 0;
  auto run = [&](QChar c) {
    qsizetype n = 0;
    while (i + n < format.size() && format[i + n].toLower() == c) ++n;
    return n;
  };
  while (i < format.size()) {
    QChar c = format[i].toLower();
    if (c == '"' || c == '\'') {
      qsizetype end = format.indexOf(format[i], i + 1);
      // An unclosed literal runs to the end of the format.
      if (end < 0) end = format.size();
      out += format.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    qsizetype n = run(c);
    if (c == 'y') {
      out += n <= 2 ? Pad(y % 100, 2) : Pad(y, 4);
    } else if (c == 'm') {
      out += n >= 2 ? Pad(m, 2) : QString::number(m);
      // Takes two letters at most; the rest starts a new token, so "mmm" in March gives "033".
      n = std::min<qsizetype>(n, 2);
    } else if (c == 'd') {
      out += n >= 2 ? Pad(d, 2) : QString::number(d);
      n = std::min<qsizetype>(n, 2);
    } else if (c == 'h') {
      out += n >= 2 ? Pad(hh, 2) : QString::number(hh);
      n = std::min<qsizetype>(n, 2);
    } else if (c == 'n') {
      out += n >= 2 ? Pad(nn, 2) : QString::number(nn);
      n = std::min<qsizetype>(n, 2);
    } else if (c == 's') {
      out += n >= 2 ? Pad(ss, 2) : QString::number(ss);
      n = std::min<qsizetype>(n, 2);
    } else if (c == 'z') {
      out += n >= 3 ? Pad(ms, 3) : QString::number(ms);
      n = std::min<qsizetype>(n, 3);
    } else {
      out += format[i];
      n = 1;
    }
    i += n;
  }
  return out;
}

}  // namespace nk
