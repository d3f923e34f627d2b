#include "store/ImportRules.h"

#include <cfenv>
#include <cmath>
#include <optional>

#include <QRegularExpression>

#include "platform/Cp932.h"
#include "platform/StrToInt.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk {

namespace {

constexpr uint64_t kAmountLimit = 9200000000000000000ULL;  // what an amount holds, as 9.2e18 below

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A number written with an exponent, in ten-thousandths, taken from its decimal digits: the
// power of ten moves the decimal point, which a floating-point value scaled ten at a time would
// move only nearly. The text is walked as the number reader walks it (first 20 characters,
// blanks, double quotes and commas of the mantissa passed over); halves go to the even
// ten-thousandth, as every amount read. Nothing: the text has no exponent (the caller reads it
// as always); a value holding nullopt: beyond the range of an amount.
std::optional<std::optional<int64_t>> ExponentScaled(const QString& Text) {
  QStringView s(Text);
  while (!s.isEmpty() && s.front().unicode() <= 0x20) s = s.mid(1);
  while (!s.isEmpty() && s.back().unicode() <= 0x20) s.chop(1);
  const QByteArray b = ToAnsi(s.left(20));
  std::string digits, exponent;
  qint64 point = -1;  // digits before the point; -1 while there is none
  bool negative = false, signSeen = false, inExponent = false;
  for (qsizetype i = 0; i < b.size(); ++i) {
    const char c = b[i];
    if (!inExponent) {
      if (c >= '0' && c <= '9') digits += c;
      else if (c == '.' && point < 0) point = static_cast<qint64>(digits.size());
      else if ((c == '+' || c == '-') && digits.empty() && point < 0 && !signSeen) { negative = c == '-'; signSeen = true; }
      else if (c == 'E' || c == 'e') inExponent = true;
      else if (c == ' ' || c == '"' || c == ',') continue;
      else if (c == '\\' && i == 0) continue;
      else break;
    } else {
      if (c >= '0' && c <= '9') exponent += c;
      else if ((c == '+' || c == '-') && exponent.empty()) exponent = c;
      else break;
    }
  }
  if (!inExponent) return std::nullopt;
  if (digits.empty()) return std::optional<int64_t>(0);  // the reader's 0 for no mantissa
  // The exponent as the reader takes it: its Integer value, 0 when it is none.
  const qint64 e = StrToIntDef(QString::fromLatin1(exponent.data(), static_cast<qsizetype>(exponent.size())), 0);
  if (point < 0) point = static_cast<qint64>(digits.size());
  const size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return std::optional<int64_t>(0);
  digits.erase(0, lead);
  point -= static_cast<qint64>(lead);
  // The digits that make whole ten-thousandths; the rest decides the rounding.
  const qint64 whole = point + e + 4;
  if (whole > 19) return std::optional<int64_t>(std::nullopt);
  unsigned __int128 v = 0;
  for (qint64 k = 0; k < whole; ++k) v = v * 10 + (k < static_cast<qint64>(digits.size()) ? digits[k] - '0' : 0);
  if (whole >= 0 && whole < static_cast<qint64>(digits.size())) {
    const int next = digits[whole] - '0';
    const bool more = digits.find_first_not_of('0', whole + 1) != std::string::npos;
    if (next > 5 || (next == 5 && (more || (v & 1) != 0))) ++v;
  }
  if (v > kAmountLimit) return std::optional<int64_t>(std::nullopt);
  const int64_t raw = static_cast<int64_t>(v);
  return std::optional<int64_t>(negative ? -raw : raw);
}

// Ten-thousandths of the cell, halves to even; nullopt beyond the range of an amount.
std::optional<int64_t> ScaledAmount(const QString& Text) {
  if (const auto exact = ExponentScaled(Text)) return *exact;
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double scaled = std::nearbyintl(ParseFloat(Text) * 10000.0L);
  std::fesetround(mode);
  if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18L) return std::nullopt;
  return static_cast<int64_t>(scaled);
}

// Characters up to U+0020 off both ends, as the number reader trims.
QStringView TrimmedCell(const QString& Text) {
  QStringView s(Text);
  while (!s.isEmpty() && s.front().unicode() <= 0x20) s = s.mid(1);
  while (!s.isEmpty() && s.back().unicode() <= 0x20) s.chop(1);
  return s;
}

}  // namespace

QString ImportFieldText(const QString& Text, int Units, bool& Cut, bool* Stripped) {
  QString text = Text;
  // The edit field keeps no control character; a memo with a TAB or a line break would split
  // the line in a TAB-separated export.
  const qsizetype before = text.size();
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
  if (Stripped != nullptr && text.size() != before) *Stripped = true;
  if (text.size() <= Units) return text;
  Cut = true;
  return LeftWhole(text, Units);
}

Currency ImportAmount(const QString& Text) { return Currency::FromRaw(ScaledAmount(Text).value_or(0)); }

bool ImportAmountFits(const QString& Text) { return ScaledAmount(Text).has_value(); }

bool ImportAmountReadWhole(const QString& Text) {
  const QStringView s = TrimmedCell(Text);
  bool digits = false;
  for (QChar c : s)
    if (c.isDigit()) digits = true;
  if (!digits) return true;  // no amount written: 0, as the reader gives it
  // An exponent ("1.5e2" is 150): a sign and digits right after the letter (the reader ends the
  // exponent at anything else, a blank too), an Integer as the reader takes it, and nothing after
  // it but blanks, double quotes and a final "円".
  QStringView mantissa = s;
  qsizetype letter = -1;
  for (qsizetype k = 0; k < s.size() && letter < 0; ++k)
    if (s[k] == u'e' || s[k] == u'E') letter = k;
  if (letter >= 0) {
    QStringView power = s.mid(letter + 1);
    const auto chopQuotes = [&power] {
      while (!power.isEmpty() && (power.back() == u' ' || power.back() == u'"')) power.chop(1);
    };
    chopQuotes();
    if (power.endsWith(u'円')) power.chop(1);
    chopQuotes();
    qsizetype k = 0;
    if (k < power.size() && (power[k] == u'+' || power[k] == u'-')) ++k;
    if (k == power.size()) return false;
    for (; k < power.size(); ++k)
      if (!IsAsciiDigit(power[k])) return false;
    int32_t e = 0;
    if (!TryStrToInt(power, e)) return false;
    mantissa = s.left(letter);
  }
  // Blanks and double quotes are passed over by the reader; the rest is one decimal number:
  // a yen mark first, a sign, digits grouped by commas in threes, one point, a final "円" (after
  // the exponent when there is one).
  QString t;
  for (QChar c : mantissa)
    if (c != u' ' && c != u'"') t += c;
  if (letter < 0 && t.endsWith(u'円')) t.chop(1);
  qsizetype i = 0;
  if (i < t.size() && (t[i] == u'\\' || t[i] == QChar(0x00A5))) ++i;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
  const qsizetype intStart = i;
  int group = -1;  // digits since the last comma; -1 before any comma
  while (i < t.size() && (IsAsciiDigit(t[i]) || t[i] == u',')) {
    if (t[i] == u',') {
      if (i == intStart || (group >= 0 && group != 3)) return false;
      group = 0;
    } else if (group >= 0) {
      ++group;
    }
    ++i;
  }
  if (group >= 0 && group != 3) return false;
  const bool whole = i > intStart;
  bool fraction = false;
  if (i < t.size() && t[i] == u'.') {
    ++i;
    for (; i < t.size() && IsAsciiDigit(t[i]); ++i) fraction = true;
  }
  if (i != t.size() || (!whole && !fraction)) return false;
  // The reader takes the first 20 characters only: a number running past them is not read whole.
  qsizetype lastDigit = s.size() - 1;
  while (lastDigit >= 0 && !IsAsciiDigit(s[lastDigit])) --lastDigit;
  return lastDigit < 20;
}

bool ImportDateReadWhole(const QString& Text, bool Month, bool& YearBelow100) {
  YearBelow100 = false;
  QString t;
  for (QChar c : TrimmedCell(Text))
    if (c != u'"') t += c;
  // An era letter, up to three runs of digits apart by the date separators or blanks, and
  // nothing after them but a time of day after the third.
  static const QRegularExpression form(QStringLiteral(
      R"(^([MTSHmtsh]?) *([0-9]+)(?:[ /.,:;-]+([0-9]+)(?:[ /.,:;-]+([0-9]+)(?: +[0-9]{1,2}:[0-9]{2}(?::[0-9]{2})?)?)?)?$)"));
  const QRegularExpressionMatch m = form.match(t);
  if (!m.hasMatch()) return false;
  if (!m.captured(1).isEmpty()) return true;  // an era year
  // A year written with three or four digits is that year, never one of a two-digit century.
  const QString first = m.captured(2);
  const int runs = 1 + !m.captured(3).isEmpty() + !m.captured(4).isEmpty();
  QString year;
  if (runs == 1 && first.size() == (Month ? 6 : 8)) year = first.left(4);
  else if (runs == (Month ? 2 : 3)) year = first;
  YearBelow100 = year.size() >= 3 && year.toInt() < 100;
  return true;
}

TDateTime ImportFirstDay() { return EncodeDate(1980, 1, 1); }
TDateTime ImportNoDay() { return EncodeDate(2100, 1, 1); }

ImportDateFault ReadImportDate(const QString& Text, TDateTime& Date) {
  Date = 0;
  if (TrimSpaces(Text).isEmpty()) return ImportDateFault::NoDate;
  // A day on or before 1899/12/30 (0 and below) is a date too: it is told as early, not as none.
  TDateTime date = 0;
  if (!TryParseDate(Text, date)) return ImportDateFault::BadDate;
  bool yearBelow100 = false;
  if (!ImportDateReadWhole(Text, false, yearBelow100)) return ImportDateFault::Loose;
  if (date < ImportFirstDay() || yearBelow100) return ImportDateFault::Early;
  if (date >= ImportNoDay()) return ImportDateFault::Late;
  Date = date;
  return ImportDateFault::None;
}

QString LeftOutLinesMessage(const std::vector<std::pair<QString, int>>& Kinds) {
  int total = 0;
  for (const auto& kind : Kinds) total += kind.second;
  if (total == 0) return {};
  QString message = QStringLiteral("指定したファイルにはエラーデータがあります。");
  for (const auto& [text, n] : Kinds)
    if (n > 0) message += u'\r' + text + QString::number(n) + QStringLiteral("件");
  return message + QStringLiteral("\r\rこれらのデータは読み込まれませんでした。");
}

QString StartDateNote(int Rows) {
  if (Rows <= 0) return {};
  return QStringLiteral("アカウントの開始日より前の日付のデータがあります：%1件\r"
                        "これらのデータはチェックを外してあるため、取り込まれません。"
                        "取り込むときはチェックを付けてください。")
      .arg(Rows);
}

}  // namespace nk
