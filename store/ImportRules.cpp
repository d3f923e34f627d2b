#include "store/ImportRules.h"

#include <cfenv>
#include <cmath>
#include <optional>

#include <QRegularExpression>

#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk {

namespace {

// Ten-thousandths of the cell, halves to even; nullopt beyond the range of an amount.
std::optional<int64_t> ScaledAmount(const QString& Text) {
  const int mode = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const long double scaled = std::nearbyintl(ParseFloat(Text) * 10000.0L);
  std::fesetround(mode);
  if (!std::isfinite(scaled) || std::fabs(scaled) > 9.2e18L) return std::nullopt;
  return static_cast<int64_t>(scaled);
}

bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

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
  // Blanks and double quotes are passed over by the reader; the rest is one decimal number:
  // a yen mark first, a sign, digits grouped by commas in threes, one point, a final "円".
  QString t;
  for (QChar c : s)
    if (c != u' ' && c != u'"') t += c;
  if (t.endsWith(u'円')) t.chop(1);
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
  const TDateTime date = ParseDate(Text);
  if (date <= 0) return ImportDateFault::BadDate;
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
