/*
 * Cuts, joins and trims rows of text, and parses, rounds and formats numbers. Field reads go
 * through one view-based scanner that copies nothing, while the cutting routines consume their
 * input string, so that repeated calls walk a row from left to right. Parsing trims the text and
 * converts a short piece of it to ANSI bytes before scanning. Formatting first rounds by the
 * program-wide mode, the one state kept here, and then writes digits without regard to the locale.
 * The mode therefore has to be set before values are rounded or shown.
 */
#include "store/Funcs.h"

#include <cstring>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <string>

#include "controls/TStringListEs.h"
#include "platform/Cp932.h"
#include "platform/DrawGrid.h"
#include "platform/StrToInt.h"
#include "store/CommonIni.h"

namespace nk {

// Only the start is corrected, not the count: index 0 with count 2 on "abc" gives "ab". A count
// reaching past the end gives what is left.
QString CopyText(const QString& s, int index, int count) {
  if (index < 1) index = 1;
  if (count < 1 || index > s.size()) return QString();
  return s.mid(index - 1, count);
}

QString JoinFields(std::initializer_list<QString> fields, QChar sep) {
  QString out;
  // Starts at the number of separators, one fewer than the fields, so that the reserve covers the
  // whole row.
  qsizetype size = qsizetype(fields.size()) - 1;
  for (const QString& f : fields) size += f.size();
  out.reserve(size);
  bool first = true;
  for (const QString& f : fields) {
    // A flag rather than a test for empty out: with an empty first field, as in {"", "a"}, the
    // separator must still be written or "a" would become field 1.
    if (!first) out += sep;
    out += f;
    first = false;
  }
  return out;
}

QString JoinFields(const QStringList& fields, QChar sep) { return fields.join(sep); }

QString LeftWhole(const QString& Text, qsizetype Units) {
  if (Units <= 0) return {};
  if (Text.size() <= Units) return Text;
  qsizetype n = Units;
  // Reading at(n) is within bounds because the texts of Units characters or fewer have already
  // returned.
  if (Text.at(n - 1).isHighSurrogate() && Text.at(n).isLowSurrogate()) --n;
  return Text.left(n);
}

}  // namespace nk

namespace {

// Characters up to U+0020 (blanks and control characters) off both ends.
QStringView TrimControls(QStringView s) {
  qsizetype b = 0, e = s.size();
  while (b < e && s[b].unicode() <= 0x20) ++b;
  while (e > b && s[e - 1].unicode() <= 0x20) --e;
  return s.mid(b, e - b);
}

bool IsBlank(QChar c) { return c == u' ' || c == QChar(0x3000); }

// Steps over n - 1 separators and takes what lies up to the next one or the end. For "a;b", n = 2
// starts at 2 and gives "b"; n = 3 finds no second separator and gives an empty view. The view
// points into text, which must outlive it.
QStringView FieldViewOf(QStringView text, int n, QChar sep) {
  if (n < 1) return {};
  qsizetype start = 0;
  for (int i = 1; i < n; ++i) {
    const qsizetype p = text.indexOf(sep, start);
    if (p < 0) return {};
    start = p + 1;
  }
  const qsizetype end = text.indexOf(sep, start);
  return text.mid(start, end < 0 ? text.size() - start : end - start);
}

QString FieldOf(QStringView text, int n, QChar sep) { return FieldViewOf(text, n, sep).toString(); }

// The first 20 characters of the trimmed text in the ANSI code page: full-width digits and signs
// become double-byte codes there and so end a number.
QByteArray NumberBytes(const QString& text) { return nk::ToAnsi(TrimControls(text).left(20)); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Read by RoundValue alone; 1 is down, 2 is up, and every other value, the initial 0 included,
// rounds half away from zero.
int g_roundMode = 0;

constexpr long double kTolerance = 0.000000001L;

long double PowerOfTen(int n) {
  long double f = 1;
  for (int i = 0; i < n; ++i) f *= 10;
  return f;
}

// The first step of every rounding: to six decimals, ties to even. rint rounds as nearbyint does
// (in the current rounding mode) without saving and restoring the floating-point environment,
// which made nearbyint the slowest step of every rounding.
long double PreRound(long double x) { return std::rint(x * 1000000.0L + kTolerance) / 1000000.0L; }

enum class RoundKind { HalfUp, Down, Up };

// Rounds a whole number of millionths exactly; false when it or the step is out of range. Scaling
// the six-decimal value back by powers of ten leaves it a hair below a half (0.265 x 100 lies
// under 26.5), which rounded such halves down.
bool RoundMillionths(RoundKind kind, int digits, long double millionths, long double& r) {
  // The bounds keep the integer steps below from overflowing: -12 digits makes q 10^18, which
  // still fits 64 bits, and beyond 6 digits a count of millionths has no step to divide by. The
  // negated comparison also turns away NaN.
  if (digits > 6 || digits < -12 || !(millionths < 9.2e18L)) return false;
  const auto n = static_cast<uint64_t>(millionths);
  uint64_t q = 1;
  for (int i = digits; i < 6; ++i) q *= 10;
  uint64_t whole = n / q;
  const uint64_t rem = n % q;
  // A remainder of exactly half the step goes up. 0.265 at 2 digits: n = 265000, q = 10000, whole
  // = 26, rem = 5000, so whole becomes 27 and the result is 0.27.
  if (kind == RoundKind::HalfUp && rem >= q - rem) ++whole;
  if (kind == RoundKind::Up && rem > 0) ++whole;
  r = digits >= 0 ? static_cast<long double>(whole) / PowerOfTen(digits)
                  : static_cast<long double>(whole) * PowerOfTen(-digits);
  return true;
}

// Rounds the absolute value and puts the sign back, so every kind is symmetric about zero. The
// integer route is taken whenever RoundMillionths accepts the value; the floating-point route
// serves magnitudes from about 9.2e12 and digits outside -12 to 6. A small negative value can come
// back as -0, which still compares equal to 0.
long double RoundBy(RoundKind kind, int digits, long double x) {
  const long double m = std::rint(x * 1000000.0L + kTolerance);
  long double exact;
  if (RoundMillionths(kind, digits, std::fabs(m), exact)) return m < 0 ? -exact : exact;
  x = PreRound(x);
  const long double a = std::fabs(x);
  const long double f = PowerOfTen(digits < 0 ? -digits : digits);
  const long double y = digits >= 0 ? a * f : a / f;
  long double r;
  switch (kind) {
    case RoundKind::HalfUp:
      r = std::trunc(y + 0.5L);
      break;
    case RoundKind::Down:
      r = std::trunc(y + kTolerance);
      break;
    case RoundKind::Up: {
      const long double frac = y - std::trunc(y);
      r = std::trunc(y + kTolerance);
      // A fraction within the tolerance of 0 or 1 counts as a whole number. For y = 2.9999999999
      // the line above already gives 3, and adding 1 would make it 4; for y = 2.3 it gives 2 and
      // this makes it 3.
      if (frac > kTolerance && frac < 1 - kTolerance) r += 1;
      break;
    }
  }
  r = digits >= 0 ? r / f : r * f;
  return x < 0 ? -r : r;
}

// v with exactly `decimals` decimals, "." as the decimal point, "," between thousands when asked.
QString FormatFixed(long double v, int decimals, bool thousands) {
  // Large enough for the longest fixed notation of a long double, some 4900 digits before the
  // point, plus the 255 decimals a uint8_t count can ask for.
  char buf[6000];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return QString();
  QString text = QString::fromLatin1(buf, res.ptr - buf);
  if (!thousands) return text;
  const qsizetype digitsStart = text.startsWith(u'-') ? 1 : 0;
  qsizetype intEnd = text.indexOf(u'.');
  if (intEnd < 0) intEnd = text.size();
  // Works from the right so that an insertion does not shift the positions still to come:
  // 1234567.5 gets commas at 4 and then 1, giving 1,234,567.5. Stopping at digitsStart keeps
  // "-123456" from becoming "-,123,456".
  for (qsizetype p = intEnd - 3; p > digitsStart; p -= 3) text.insert(p, u',');
  return text;
}

}  // namespace

// Text and Field must be different strings, since Field is filled before Text is shortened. An
// empty Text afterwards does not tell whether a last empty field followed: "a;" and "a" both leave
// Field "a" and Text empty.
void CutField(QString& Text, const QString& Sep, QString& Field) {
  const qsizetype p = Sep.isEmpty() ? -1 : Text.indexOf(Sep);
  if (p < 0) {
    Field = Text;
    Text.clear();
    return;
  }
  Field = Text.left(p);
  Text.remove(0, p + Sep.size());
}

void CutSemicolonField(QString& Text, QString& Field) { CutField(Text, QStringLiteral(";"), Field); }

// A line of exactly MaxLen characters leaves its CR LF in Text, and the next call returns an empty
// line for it. With MaxLen of 0 or less nothing is removed, so a loop that runs until Text is
// empty needs a positive MaxLen.
void CutLine(QString& Text, int MaxLen, QString& Line) {
  const qsizetype p = Text.indexOf(QStringLiteral("\r\n"));
  if (p >= 0 && p < MaxLen) {
    Line = Text.left(p);
    Text.remove(0, p + 2);
    return;
  }
  const qsizetype n = MaxLen < 0 ? 0 : MaxLen;
  Line = Text.left(n);
  Text.remove(0, n);
}

QString JoinStrings(const QStringList& Values, const QString& Sep) { return Values.join(Sep); }

QString GetTabField(const QString& Text, int N) { return FieldOf(Text, N, nk::kTab); }

QStringView TabFieldView(QStringView Text, int N) { return FieldViewOf(Text, N, nk::kTab); }

QString GetSemicolonField(const QString& Text, int N) { return FieldOf(Text, N, u';'); }

// Copies the N - 1 fields before, adding empty ones where the row is too short: "a" with N = 3 and
// Value "x" becomes "a", an empty field and "x". An N below 1 acts as 1.
QString SetTabField(const QString& Text, int N, const QString& Value) {
  const QString tab(nk::kTab);
  QString rest = Text, field, result;
  for (int i = 1; i < N; ++i) {
    CutField(rest, tab, field);
    result += field;
    result += nk::kTab;
  }
  CutField(rest, tab, field);  // the old N-th field
  result += Value;
  // With nothing left after the old field no TAB is written, so replacing the last field adds no
  // empty one behind it.
  if (!rest.isEmpty()) {
    result += nk::kTab;
    result += rest;
  }
  return result;
}

// The two passes run once each, in this order: a control character that stands inside a full-width
// blank is kept.
QString TrimSpaces(const QString& Text) {
  QStringView s = TrimControls(Text);
  while (!s.isEmpty() && IsBlank(s.front())) s = s.mid(1);
  while (!s.isEmpty() && IsBlank(s.back())) s.chop(1);
  return s.toString();
}

QString TrimRightSpaces(const QString& Text) {
  QStringView s(Text);
  while (!s.isEmpty() && s.back().unicode() <= 0x20) s.chop(1);
  while (!s.isEmpty() && IsBlank(s.back())) s.chop(1);
  return s.toString();
}

void TrimDecimalZeros(QString& Text, int MinLen) {
  // Without this test the zeros of a whole number would go, turning "100" into "1".
  if (!Text.contains(u'.')) return;
  while (Text.size() > MinLen && Text.endsWith(u'0')) Text.chop(1);
  // Ignores MinLen: "2.00" with MinLen 2 shrinks to "2." and ends as "2".
  if (Text.endsWith(u'.')) Text.chop(1);
}

bool IsZeroText(const QString& Text) {
  if (Text.size() == 8) {
    // A code ("00000000" is the zero code): its units as two words.
    uint64_t w[2];
    // Eight UTF-16 units fill exactly two 64-bit words, and memcpy reads them without any demand
    // on alignment. The pattern repeats one unit, so byte order does not matter.
    std::memcpy(w, Text.constData(), sizeof w);
    constexpr uint64_t kZeros = 0x0030003000300030ull;
    return w[0] == kZeros && w[1] == kZeros;
  }
  for (QChar c : Text)
    if (c != u'0') return false;
  return true;
}

// Gives a digit for N from 0 to 9 only; larger values run on into the characters after "9".
QChar DigitChar(uint8_t N) { return QChar(static_cast<char16_t>(u'0' + N)); }

QString CommaTextToLines(const QString& Text) {
  QString out;
  for (const QString& item : nk::SplitCommaText(Text, /*blankSeparates=*/false)) {
    out += item;
    out += QStringLiteral("\r\n");
  }
  return out;
}

int FindLevelEnd(const QStringList& List, QChar Level, int Start) {
  const int count = static_cast<int>(List.size());
  for (int i = Start < 0 ? 0 : Start; i < count; ++i) {
    const QString& row = List.at(i);
    // A row too short to have a level counts as level 0 and so ends any subtree. Levels compare by
    // character code, which puts "A" after "9".
    const QChar level = row.size() >= 2 ? row[1] : QChar(0);
    if (level <= Level) return i;
  }
  return count;
}

int FindLevelEnd(const TStringListEs& List, QChar Level, int Start) { return FindLevelEnd(List.Lines(), Level, Start); }

int FindKeyLevelEnd(const TStringListEs& List, const QString& Key) {
  const int i = List.IndexOfKey(Key);
  if (i < 0) return -1;
  const QString& row = List[i];
  // Starts one row further on, because the row itself has a level equal to its own and would end
  // the search at once. With levels 1, 2, 3, 2 and the key at index 1, the result is 3.
  return FindLevelEnd(List, row.size() >= 2 ? row[1] : QChar(0), i + 1);
}

void MakeCellRect(int ACol, int ARow, TGridRect& Rect) { Rect = TGridRect{ACol, ARow, ACol, ARow}; }

int32_t ParseInt(const QString& Text) {
  const QByteArray s = NumberBytes(Text);
  QString number;
  for (char c : s) {
    if (IsDigit(c)) number += QLatin1Char(c);
    else if ((c == '+' || c == '-') && number.isEmpty()) number = QLatin1Char(c);
    else if (c == ' ' || c == ',') continue;
    else break;
  }
  return nk::StrToIntDef(number, 0);
}

// Collects mantissa and exponent as separate texts, converts the mantissa alone and then scales
// it: "1.5E3" gives 1.5 and 3, hence 1500. Blanks and commas are skipped in the mantissa but end
// the exponent.
long double ParseFloat(const QString& Text) {
  const QByteArray s = NumberBytes(Text);
  std::string mantissa, exponent;
  bool inExponent = false, hasExponent = false, hasPoint = false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (!inExponent) {
      if (IsDigit(c)) mantissa += c;
      else if (c == '.' && !hasPoint) { mantissa += c; hasPoint = true; }
      else if ((c == '+' || c == '-') && mantissa.empty()) mantissa = c;
      else if (c == 'E' || c == 'e') { inExponent = true; hasExponent = true; }
      else if (c == ' ' || c == '"' || c == ',') continue;
      else if (c == '\\' && i == 0) continue;
      else break;
    } else {
      if (IsDigit(c)) exponent += c;
      else if ((c == '+' || c == '-') && exponent.empty()) exponent = c;
      else break;
    }
  }
  if (mantissa.empty() || mantissa == "." || mantissa == "-" || mantissa == "+") return 0;
  const bool negative = mantissa[0] == '-';
  // The sign is stepped over and applied later, since from_chars does not accept a leading "+".
  const char* first = mantissa.data() + ((mantissa[0] == '-' || mantissa[0] == '+') ? 1 : 0);
  const char* last = mantissa.data() + mantissa.size();
  long double value = 0;
  auto res = std::from_chars(first, last, value, std::chars_format::fixed);
  if (res.ec != std::errc() || res.ptr != last) return 0;
  if (negative) value = -value;
  if (hasExponent) {
    const int e = nk::StrToIntDef(QString::fromLatin1(exponent.data(), exponent.size()), 0);
    // Step by step as the value has always been scaled; stop once it can no longer change.
    for (int i = 0; i < e && std::isfinite(value) && value != 0; ++i) value *= 10;
    for (int i = 0; i > e && value != 0; --i) value /= 10;
  }
  return value;
}

// "1,000,000,000,000,000" has 21 characters; cut to 20 with its commas it would lose a zero and
// read as a tenth of the amount.
long double ParseShownAmount(const QString& Text) {
  QString plain = Text;
  plain.remove(QLatin1Char(','));
  return ParseFloat(plain);
}

void SetRoundMode(int Mode) { g_roundMode = Mode; }

long double RoundValue(uint8_t MinDec, uint8_t MaxDec, long double X) {
  const int digits = MinDec > MaxDec ? MinDec : MaxDec;
  switch (g_roundMode) {
    case 1: return RoundDown(digits, X);
    case 2: return RoundUp(digits, X);
    default: return RoundHalfUp(digits, X);
  }
}

long double RoundHalfUp(int Digits, long double X) { return RoundBy(RoundKind::HalfUp, Digits, X); }
long double RoundDown(int Digits, long double X) { return RoundBy(RoundKind::Down, Digits, X); }
long double RoundUp(int Digits, long double X) { return RoundBy(RoundKind::Up, Digits, X); }

// Rounds before writing, so the mode and not to_chars decides the last digit, and a value such as
// 0.004 at 2 decimals rounded half up counts as zero. With MinDec 0 and MaxDec 2, 2.5 is written
// "2.50" and cut to "2.5", and 3 goes from "3.00" to "3". When MinDec is not below MaxDec, exactly
// MinDec decimals stay.
QString FormatValue(uint8_t MinDec, uint8_t MaxDec, const QString& FmtChar, long double X, const QString& MinusText) {
  const long double v = RoundValue(MinDec, MaxDec, X);
  if (v == 0) return QString();
  const bool thousands = FmtChar.compare(QStringLiteral("n"), Qt::CaseInsensitive) == 0;
  QString text;
  if (MinDec < MaxDec) {
    text = FormatFixed(v, MaxDec, thousands);
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
      while (text.endsWith(u'0') && text.size() - point - 1 > MinDec) text.chop(1);
      if (MinDec == 0 && text.endsWith(u'.')) text.chop(1);
    }
  } else {
    text = FormatFixed(v, MinDec, thousands);
  }
  if (!MinusText.isEmpty()) {
    const qsizetype minus = text.indexOf(u'-');
    if (minus >= 0) text.replace(minus, 1, MinusText);
  }
  return text;
}

QString FormatValueZero(const QString& ZeroText, uint8_t MinDec, uint8_t MaxDec, long double X, const QString& FmtChar,
                        const QString& MinusText) {
  // Tests the rounded value, the same test by which FormatValue returns an empty text, so that a
  // tiny X also gets the zero form.
  if (RoundValue(MinDec, MaxDec, X) != 0) return FormatValue(MinDec, MaxDec, FmtChar, X, MinusText);
  if (!ZeroText.isEmpty()) return ZeroText;
  if (MinDec > 0) return QStringLiteral("0.") + QString(MinDec, u'0');
  return QStringLiteral("0");
}

bool CreateUnicodeFile(const QString& FileName) {
  // QSaveFile writes to a temporary file and replaces FileName only in commit, so a failure before
  // that leaves an existing file as it was.
  QSaveFile f(FileName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write("\xFF\xFE", 2) != 2) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}
