#include "store/FuncsDate.h"

#include <QStringList>

#include <algorithm>

#include "platform/Cp932.h"
#include "store/LunisolarTable.h"

std::vector<THolidayList> HolidayList;
int HolidayCount = 0;
std::vector<THolidayList> BankHolidayList;
int BankHolidayCount = 0;

namespace {

// --- Eras ------------------------------------------------------------------------------------

struct EraRow {
  const char16_t* name;
  char letter;
  int baseYear;  // era year 1 = baseYear + 1
  int startYear, startMonth, startDay;
};

// The system's Japanese calendar, oldest first.
constexpr EraRow kEras[] = {
    {u"明治", 'M', 1867, 1868, 1, 1},  {u"大正", 'T', 1911, 1912, 7, 30},
    {u"昭和", 'S', 1925, 1926, 12, 25}, {u"平成", 'H', 1988, 1989, 1, 8},
    {u"令和", 'R', 2018, 2019, 5, 1},
};

// Base year of an era letter typed in a date, or -1. R (令和) is read too, so that every date
// FormatDateText prints can be read back.
int EraBaseOfLetter(unsigned char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
  for (const EraRow& era : kEras)
    if (era.letter == c) return era.baseYear;
  return -1;
}

// --- Lenient text helpers (the rules the rest of Funcs uses for typed text) ------------------

// Full-width blanks are trimmed too: a date typed after a full-width space left by the input
// method would otherwise read as no date.
bool IsTrimmed(QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x3000; }

QString TrimText(const QString& text) {
  qsizetype b = 0, e = text.size();
  while (b < e && IsTrimmed(text[b])) ++b;
  while (e > b && IsTrimmed(text[e - 1])) --e;
  return text.mid(b, e - b);
}

// Decimal digits of a holiday row item; anything else is skipped over.
int RowNumber(const QString& item) {
  int v = 0;
  for (QChar c : item)
    if (c >= u'0' && c <= u'9' && v < 100000) v = v * 10 + (c.unicode() - u'0');
  return v;
}

// --- ParseDate --------------------------------------------------------------------------------

enum class DateFmt { YMD, YM, Y, EraYMD, EraYM, EraY };

DateFmt FmtOf(const QString& fmt) {
  if (fmt == u"yyyy/mm") return DateFmt::YM;
  if (fmt == u"yyyy") return DateFmt::Y;
  if (fmt == u"eee/mm/dd") return DateFmt::EraYMD;
  if (fmt == u"eee/mm") return DateFmt::EraYM;
  if (fmt == u"eee") return DateFmt::EraY;
  return DateFmt::YMD;  // "yyyy/mm/dd", empty, or anything else
}

bool IsEraFmt(DateFmt f) { return f == DateFmt::EraYMD || f == DateFmt::EraYM || f == DateFmt::EraY; }

// Result of scanning the typed text.
struct DateScan {
  int counter = 0;             // field counter; 1 = all digits in one run
  long long field[4] = {};     // field[1..3]
  int length = 0;              // characters scanned
  int eraBase = -1;            // base year of the era letter read, -1 for none
};

// Field values beyond any valid date are held at this value, so that long runs of digits
// cannot overflow and still give an invalid date.
constexpr long long kFieldCap = 99999999999LL;

bool IsFieldSeparator(unsigned char c) {
  return c == '/' || c == '.' || c == ',' || c == '-' || c == ':' || c == ';';
}

DateScan ScanDateText(const QString& text) {
  DateScan s;
  const QByteArray bytes = nk::ToAnsi(QStringView(TrimText(text)).left(20));
  unsigned char prev = ' ';
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' || c == '\n') {
      s.length = static_cast<int>(i + 1);
      continue;
    }
    if (c >= '0' && c <= '9') {
      if (s.counter >= 4) break;
      if (s.counter == 0) s.counter = 1;
      long long& f = s.field[s.counter];
      f = std::min(f * 10 + (c - '0'), kFieldCap);
    } else if (IsFieldSeparator(c)) {
      ++s.counter;
    } else if (c == ' ') {
      if (prev != ' ' && !IsFieldSeparator(prev)) ++s.counter;
    } else if (EraBaseOfLetter(c) >= 0) {
      if (s.counter == 0) {
        s.eraBase = EraBaseOfLetter(c);
        s.counter = 1;
      }
    } else if (c != '"') {
      break;
    }
    prev = c;
    s.length = static_cast<int>(i + 1);
  }
  return s;
}

// Year, month and day as the scanned fields give them by the format.
struct DateFields {
  long long year = 0, month = 1, day = 1;
  bool yearIsThisYear = false;  // the text held no year
};

bool ReadFields(const DateScan& s, DateFmt fmt, DateFields& out) {
  const bool era = s.eraBase >= 0;
  const int L = s.length;
  const long long v = s.field[1];
  switch (fmt) {
    case DateFmt::YMD:
    case DateFmt::EraYMD:
      if (s.counter == 1) {  // all digits in one run: yyyymmdd, mmdd, ...
        if (fmt == DateFmt::EraYMD && (era ? (L < 6 || L > 7) : (L < 3 || L > 8))) return false;
        out.year = v / 10000;
        out.month = v / 100 % 100;
        out.day = v % 100;
        out.yearIsThisYear = fmt == DateFmt::YMD ? L == 4 : L <= 4;
      } else if (s.counter == 2) {
        out.yearIsThisYear = true;
        out.month = s.field[1];
        out.day = s.field[2];
      } else {
        out.year = s.field[1];
        out.month = s.field[2];
        out.day = s.field[3];
      }
      return true;
    case DateFmt::YM:
    case DateFmt::EraYM:
      if (s.counter == 1) {  // yyyymm, mm, ...
        if (fmt == DateFmt::EraYM && (era ? (L < 4 || L > 5) : (L < 1 || L > 6))) return false;
        out.year = v / 100;
        out.month = v % 100;
        out.yearIsThisYear = L <= 2;
      } else {
        out.year = s.field[1];
        out.month = s.field[2];
      }
      return true;
    case DateFmt::Y:
    case DateFmt::EraY:
      out.year = s.field[1];
      return true;
  }
  return false;
}

// The Western year of the typed year: two-digit years within 50 years after this year, era
// years by the letter or, without one, by the hundreds digit (0 and 4 Heisei, 1 Meiji,
// 2 Taisho, 3 Showa). False for a year no era gives.
bool ResolveYear(const DateScan& s, DateFmt fmt, DateFields& f) {
  // The clock is read only for a year left open or cut to two digits: stored keys carry four
  // digits, and reading the date (and the time zone) per key dominated the scans over them.
  const auto thisYear = [] { return nk::YearOf(nk::Today()); };
  if (f.yearIsThisYear) {
    // The year was not typed: it is this Western year whatever era letter stood before the
    // month (adding it to an era's base year would give a date centuries ahead).
    f.year = thisYear();
  } else if (!IsEraFmt(fmt)) {
    if (f.year < 100) f.year += 2000 + f.year <= thisYear() + 50 ? 2000 : 1900;
  } else if (s.eraBase >= 0) {
    if (f.year == 0) return false;
    f.year += s.eraBase;
  } else if (f.year < 1000) {
    static const int kBaseByHundreds[5] = {1988, 1867, 1911, 1925, 1988};
    const long long hundreds = f.year / 100;
    const long long eraYear = f.year % 100;
    if (hundreds > 4 || eraYear == 0) return false;
    f.year = kBaseByHundreds[hundreds] + eraYear;
  }
  return true;
}

}  // namespace

bool TryParseDate(const QString& Text, TDateTime& Date, const QString& Fmt) {
  Date = 0;
  const DateScan s = ScanDateText(Text);
  if (s.counter == 0) return false;  // no digit and no era letter: nothing was typed

  DateFmt fmt = FmtOf(Fmt);
  if (s.eraBase >= 0 && !IsEraFmt(fmt))
    fmt = fmt == DateFmt::YM ? DateFmt::EraYM : fmt == DateFmt::Y ? DateFmt::EraY : DateFmt::EraYMD;

  DateFields f;
  if (!ReadFields(s, fmt, f) || !ResolveYear(s, fmt, f)) return false;
  if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.year < 1 || f.year > 9999) return false;
  TDateTime result = 0;
  if (!nk::TryEncodeDate(static_cast<int>(f.year), static_cast<int>(f.month), static_cast<int>(f.day), result))
    return false;
  Date = result;
  return true;
}

TDateTime ParseDate(const QString& Text, const QString& Fmt) {
  TDateTime result = 0;
  return TryParseDate(Text, result, Fmt) ? result : 0;
}

namespace nk {

JapaneseEra EraOfDate(TDateTime X) {
  JapaneseEra result;
  int y, m, d;
  DecodeDate(X, y, m, d);
  result.letter = u' ';
  result.year = y;
  const int key = y * 10000 + m * 100 + d;
  for (const EraRow& era : kEras) {
    if (key < era.startYear * 10000 + era.startMonth * 100 + era.startDay) break;
    result.name = QString::fromUtf16(era.name);
    result.letter = QChar(era.letter);
    result.year = y - era.baseYear;
  }
  return result;
}

bool ReadKeyDate(const char* p, TDateTime& Date) {
  const auto digit = [p](int i) { return static_cast<unsigned>(static_cast<unsigned char>(p[i]) - '0'); };
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (digit(i) > 9) return false;
  if (p[4] != '/' || p[7] != '/') return false;
  const int year = int(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
  const int month = int(digit(5) * 10 + digit(6));
  const int day = int(digit(8) * 10 + digit(9));
  if (year < 1000 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month)) return false;
  Date = EncodeDate(year, month, day);
  return true;
}

QString KeyDateText(TDateTime X) {
  if (X == 0) return QString();
  int year = 0, month = 0, day = 0;
  DecodeDate(X, year, month, day);
  if (year < 1000 || year > 9999) return FormatDateText(X);
  const char16_t text[10] = {char16_t(u'0' + year / 1000),      char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10),   char16_t(u'0' + year % 10),
                             u'/',                              char16_t(u'0' + month / 10),
                             char16_t(u'0' + month % 10),       u'/',
                             char16_t(u'0' + day / 10),         char16_t(u'0' + day % 10)};
  return QString(reinterpret_cast<const QChar*>(text), 10);
}

}  // namespace nk

QString FormatDateText(const QString& Fmt, TDateTime X) {
  if (X == 0) return QString();
  const QString fmt = Fmt.isEmpty() ? QStringLiteral("yyyy/mm/dd") : Fmt;
  const qsizetype pos = fmt.indexOf(u"eee");
  if (pos < 0) return nk::FormatDateTime(fmt, X);
  // "eee" stands for the era's letter and its two-digit year; the rest is ordinary tokens. A "gg"
  // beside it keeps its era name: the letter never lands on another token's text.
  const nk::JapaneseEra era = nk::EraOfDate(X);
  return nk::FormatDateTime(QStringView(fmt).left(pos), X) + era.letter +
         QString::number(era.year).rightJustified(2, u'0') +
         nk::FormatDateTime(QStringView(fmt).mid(pos + 3), X);
}

QString WeekDayName(TDateTime X) {
  static const char* const kNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return QString::fromLatin1(kNames[nk::DayOfWeek(X) - 1]);
}

TDateTime MonthDayDate(int Year, int Month, int Day, bool NextIfShort) {
  if (Day < 1 || Day > 31) return 0;
  const int monthIndex = Month - 1;
  const int yearShift = monthIndex >= 0 ? monthIndex / 12 : -((11 - monthIndex) / 12);
  const int year = Year + yearShift;
  const int month = monthIndex - yearShift * 12 + 1;
  const int length = nk::DaysInAMonth(year, month);
  if (length == 0) return 0;
  if (Day <= length) return nk::EncodeDate(year, month, Day);
  if (NextIfShort && (Day == 29 || Day == 30)) return nk::EncodeDate(year, month, length) + 1;
  return nk::EncodeDate(year, month, length);
}

// --- Holidays --------------------------------------------------------------------------------

namespace {

// National holidays as the law has defined them since 1948. Besides the rows of the original
// table: the Sports Day from 2022 is the second Monday of October (the Monday in 8..14), and
// the two 2019 days of the enthronement, which also make 2019-04-30 and 2019-05-02 holidays
// in between.
const char* const kHolidayRows[] = {
    "元旦,0,0101,1949,0",
    "成人の日,2,0108,2000,0",
    "成人の日,0,0115,1949,1999",
    "建国記念の日,0,0211,1967,0",
    "大喪の礼,0,0224,1989,1989",
    "春分の日,8,0321,1949,0",
    "皇太子御成婚,0,0410,1959,1959",
    "天皇誕生日,0,0429,1949,1988",
    "みどりの日,0,0429,1989,2006",
    "天皇誕生日,0,1223,1989,2018",
    "天皇誕生日,0,0223,2020,0",
    "昭和の日,0,0429,2007,0",
    "天皇の即位の日,0,0501,2019,2019",
    "憲法記念日,0,0503,1949,0",
    "みどりの日,0,0504,2007,0",
    "こどもの日,0,0505,1949,0",
    "皇太子御成婚,0,0609,1993,1993",
    "海の日,0,0720,1996,2002",
    "海の日,2,0715,2003,2019",
    "海の日,0,0723,2020,2020",
    "海の日,0,0722,2021,2021",
    "海の日,2,0715,2022,0",
    "山の日,0,0811,2016,2019",
    "山の日,0,0810,2020,2020",
    "山の日,0,0808,2021,2021",
    "山の日,0,0811,2022,0",
    "敬老の日,0,0915,1966,2002",
    "敬老の日,2,0915,2003,0",
    "秋分の日,8,0923,1948,0",
    "体育の日,0,1010,1966,1999",
    "体育の日,2,1008,2000,2019",
    "スポーツの日,0,0724,2020,2020",
    "スポーツの日,0,0723,2021,2021",
    "スポーツの日,2,1008,2022,0",
    "即位礼正殿の儀,0,1022,2019,2019",
    "文化の日,0,1103,1948,0",
    "即位礼正殿の儀,0,1112,1990,1990",
    "勤労感謝の日,0,1123,1948,0",
};

const char* const kBankHolidayRows[] = {
    "年始休業,0,0101,1900,0",
    "年始休業,0,0102,1900,0",
    "年始休業,0,0103,1900,0",
    "年末休業,0,1231,1900,0",
};

// Day of the vernal (March) or autumnal (September) equinox in Japan; 0 for other months.
int EquinoxDay(int year, int month) {
  const int y = year % 4;
  if (month == 3) {
    switch (y) {
      case 0: return year <= 1959 ? 21 : year <= 2091 ? 20 : 19;
      case 1: return year <= 1992 ? 21 : 20;
      case 2: return year <= 2025 ? 21 : 20;
      default: return year <= 2058 ? 21 : 20;
    }
  }
  if (month == 9) {
    switch (y) {
      case 0: return year <= 2011 ? 23 : 22;
      case 1: return year <= 2044 ? 23 : 22;
      case 2: return year <= 1949 ? 24 : year <= 2077 ? 23 : 22;
      default: return year <= 1982 ? 24 : 23;
    }
  }
  return 0;
}

template <size_t N>
void BuildList(std::vector<THolidayList>& list, int& count, const char* const (&rows)[N]) {
  list.assign(N, THolidayList{});
  for (size_t i = 0; i < N; ++i) SetHolidayRow(list[i], QString::fromUtf8(rows[i]));
  count = static_cast<int>(N);
  SortHolidayList(list, count);
}

bool IsNationalHoliday(TDateTime X) { return !FindHoliday(HolidayCount, HolidayList, X).isEmpty(); }

// The unit's initialization: the lists exist before any code of the program asks for them.
const bool kHolidayListsBuilt = (BuildHolidayLists(), true);

}  // namespace

void SetHolidayRow(THolidayList& Row, const QString& Text) {
  const QStringList items = Text.split(u',');
  if (items.size() != 5) return;
  Row.DName = items[0];
  Row.DKind = static_cast<uint8_t>(RowNumber(items[1]));
  Row.DDate = static_cast<uint16_t>(RowNumber(items[2]));
  Row.SYear = static_cast<uint16_t>(RowNumber(items[3]));
  const int last = RowNumber(items[4]);
  Row.EYear = static_cast<uint16_t>(last == 0 ? 9999 : last);
}

void SortHolidayList(std::vector<THolidayList>& List, int Count) {
  const auto end = List.begin() + std::clamp<qsizetype>(Count, 0, static_cast<qsizetype>(List.size()));
  std::stable_sort(List.begin(), end, [](const THolidayList& a, const THolidayList& b) {
    return a.DDate != b.DDate ? a.DDate < b.DDate : a.DKind < b.DKind;
  });
}

void BuildHolidayLists() {
  BuildList(HolidayList, HolidayCount, kHolidayRows);
  BuildList(BankHolidayList, BankHolidayCount, kBankHolidayRows);
}

QString FindHoliday(int Count, const std::vector<THolidayList>& List, TDateTime X) {
  int year, month, day;
  nk::DecodeDate(X, year, month, day);
  const int n = std::clamp<int>(Count, 0, static_cast<int>(List.size()));
  for (int i = 0; i < n; ++i) {
    const THolidayList& row = List[i];
    const int rowMonth = row.DDate / 100;
    const int rowDay = row.DDate % 100;
    if (rowMonth > month) break;
    if (rowMonth < month || year < row.SYear || year > row.EYear) continue;
    bool match = false;
    if (row.DKind == 0)
      match = day == rowDay;
    else if (row.DKind <= 7)
      match = day >= rowDay && day <= rowDay + 6 && nk::DayOfWeek(X) == row.DKind;
    else if (row.DKind == 8)
      match = day == EquinoxDay(year, rowMonth);
    if (match) return row.DName;
  }
  return QString();
}

QString GetHolidayName(TDateTime X) {
  X = nk::DateOf(X);
  QString name = FindHoliday(HolidayCount, HolidayList, X);
  if (!name.isEmpty()) return name;

  const int weekday = nk::DayOfWeek(X);
  const int year = nk::YearOf(X);
  // Substitute holiday: the Monday after a Sunday holiday, and from 2007 also the first
  // weekday after a run of holidays that began on a Sunday.
  if (weekday == 2 && X >= nk::EncodeDate(1973, 4, 12) && IsNationalHoliday(X - 1))
    return QStringLiteral("振替休日");
  if (year >= 2007 && weekday >= 3 && weekday <= 5) {
    bool allHolidays = true;
    for (int back = 1; back < weekday && allHolidays; ++back) allHolidays = IsNationalHoliday(X - back);
    if (allHolidays) return QStringLiteral("振替休日");
  }
  if (year >= 1986 && weekday != 1 && IsNationalHoliday(X - 1) && IsNationalHoliday(X + 1))
    return QStringLiteral("国民の休日");
  return QString();
}

TDateTime ShiftToBusinessDay(int Dir, TDateTime X) {
  // The date 0 means no date: it stays no date instead of turning into a day of early 1900.
  if ((Dir != 0 && Dir != 1) || X == 0) return X;
  const int step = Dir == 0 ? 1 : -1;
  // A week never holds more than a few closed days; the bound only guards the loop.
  for (int i = 0; i < 366; ++i, X += step) {
    const int weekday = nk::DayOfWeek(X);
    if (weekday != 1 && weekday != 7 && GetHolidayName(X).isEmpty() &&
        FindHoliday(BankHolidayCount, BankHolidayList, X).isEmpty())
      return X;
  }
  return X;
}

// --- Lunisolar calendar -----------------------------------------------------------------------

namespace {

struct LunarDay {
  int month = 0;      // month number 1..12
  int day = 0;        // day of the month from 1
  bool leap = false;  // a leap month (repeats the number of the month before)
};

std::vector<int> SplitNumbers(const char* text) {
  std::vector<int> items;
  for (const QString& item : QString::fromLatin1(text).split(u';')) items.push_back(item.toInt());
  return items;
}

// Codes of a year's row without the closing 999999.
std::vector<int> RowCodes(int year) {
  std::vector<int> codes = SplitNumbers(nk::kLunisolarTable[year - nk::kLunisolarFirstYear].codes);
  if (!codes.empty()) codes.pop_back();
  return codes;
}

bool FindLunarDay(TDateTime X, LunarDay& out) {
  X = nk::DateOf(X);
  const int year = nk::YearOf(X);
  if (year < nk::kLunisolarFirstYear || year > nk::kLunisolarLastYear) return false;
  const std::vector<int> starts = SplitNumbers(nk::kLunisolarTable[year - nk::kLunisolarFirstYear].starts);
  const std::vector<int> codes = RowCodes(year);
  const size_t months = starts.size() - 1;  // the last item is 9999
  if (starts.size() < 2 || codes.size() != months) return false;

  // The month holding X is the last one that starts on or before it; the first item starts in
  // the year before when its MMDD is larger than the next one's.
  int found = -1;
  TDateTime start = 0;
  for (size_t i = 0; i < months; ++i) {
    const int startYear = i == 0 && starts[0] > starts[1] ? year - 1 : year;
    const TDateTime s = nk::EncodeDate(startYear, starts[i] / 100, starts[i] % 100);
    if (s == 0 || s > X) break;
    found = static_cast<int>(i);
    start = s;
  }
  if (found < 0) return false;

  out.month = codes[found] % 100;
  out.day = static_cast<int>(X - start) + 1;
  if (found > 0) {
    out.leap = codes[found] == codes[found - 1];
  } else if (year > nk::kLunisolarFirstYear) {
    // Usually this year's first month is also the previous year's last one, so the month
    // before it is the previous year's last but one; a month that starts on January 1 is not
    // in the previous year's row, and the month before it is that row's last.
    const std::vector<int> previous = RowCodes(year - 1);
    const bool startsOnNewYear = starts[0] == 101;
    const size_t back = startsOnNewYear ? 1 : 2;
    out.leap = previous.size() >= back && previous[previous.size() - back] == codes[0];
  }
  return true;
}

QString RokuyoName(const LunarDay& d) {
  static const char16_t* const kNames[] = {u"先勝", u"友引", u"先負", u"仏滅", u"大安", u"赤口"};
  return QString::fromUtf16(kNames[(d.month + d.day - 2) % 6]);
}

}  // namespace

void GetLunarDate(QString& LunarText, QString& Rokuyo, TDateTime X) {
  LunarText.clear();
  Rokuyo.clear();
  LunarDay d;
  if (!FindLunarDay(X, d)) return;
  LunarText = (d.leap ? QStringLiteral("閏") : QString()) + QString::number(d.month) + u'月' +
              QString::number(d.day) + u'日';
  Rokuyo = RokuyoName(d);
}

QString GetRokuyo(TDateTime X) {
  LunarDay d;
  return FindLunarDay(X, d) ? RokuyoName(d) : QString();
}
