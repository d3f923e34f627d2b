/*
 * Turns the raw texts of a request into bounded numbers, a list without repeats, or a message
 * saying what is wrong, and keeps no state between calls. Numbers are read with a default and then
 * clamped. Period texts are checked for shape first, for a real calendar day second and for their
 * order last, because only texts that passed the first two steps can be compared as strings.
 */
#include "data/RequestChecks.h"

#include <QSet>

#include <algorithm>

#include "platform/DateTime.h"
#include "platform/StrToInt.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk {

RequestBounds ReadRequestBounds(const QString& Text) {
  const QStringList parts = Text.split(u',');
  // The index test covers a text with too few commas: "10,20" gives 10, 20, 640, 480. Clamping
  // comes afterwards, so a left of -40000 becomes -32767 and a width of -5 becomes 0.
  const auto part = [&parts](int i, int def) {
    return i < parts.size() ? StrToIntDef(QStringView(parts[i]).trimmed(), def) : def;
  };
  const auto place = [](int v) { return std::clamp(v, -kScreenCoordinateLimit, kScreenCoordinateLimit); };
  const auto size = [](int v) { return std::clamp(v, 0, kScreenCoordinateLimit); };
  RequestBounds b;
  b.left = place(part(0, 0));
  b.top = place(part(1, 0));
  b.width = size(part(2, 640));
  b.height = size(part(3, 480));
  return b;
}

void DropRepeatedKeys(QStringList& Keys) {
  QSet<QString> seen;
  seen.reserve(Keys.size());
  // The set is captured by reference, so copies of the predicate made during the removal still
  // share the codes seen.
  Keys.removeIf([&seen](const QString& line) {
    const QString code = GetTabField(line, 1);
    if (code.isEmpty()) return false;
    if (seen.contains(code)) return true;
    seen.insert(code);
    return false;
  });
}

bool IsRequestDateText(const QString& Text) {
  if (Text.size() != 10 || Text[4] != u'/' || Text[7] != u'/') return false;
  // The explicit range admits ASCII digits only, so the toInt calls below cannot fail on other
  // Unicode digits.
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (Text[i] < u'0' || Text[i] > u'9') return false;
  const int year = Text.left(4).toInt(), month = Text.mid(5, 2).toInt(), day = Text.mid(8, 2).toInt();
  return year >= 1 && IsValidDate(year, month, day);
}

QString PeriodEndText(TDateTime End) {
  if (End > EncodeDate(9999, 12, 31)) return QStringLiteral("9999/12/32");
  return KeyDateText(End);
}

namespace {

// The fault of one period: its texts and their names in the messages.
QString PeriodFault(const QString& first, const QString& last, const QString& firstName, const QString& lastName) {
  const auto fault = [](const QString& text, const QString& name) -> QString {
    if (text.isEmpty() || IsRequestDateText(text)) return {};
    return QStringLiteral("%1「%2」は正しい日付ではありません。").arg(name, text);
  };
  // The end is examined only when the start passes, so the message names one fault at a time.
  QString why = fault(first, firstName);
  if (why.isEmpty()) why = fault(last, lastName);
  // Both texts are "yyyy/mm/dd" here when given: as texts they order as the days do.
  if (why.isEmpty() && !first.isEmpty() && !last.isEmpty() && last < first)
    why = lastName + QStringLiteral("が") + firstName + QStringLiteral("より前になっています。");
  return why;
}

}  // namespace

QString RequestPeriodFault(const QString& Date1, const QString& Date2, const QString& SDate1, const QString& SDate2) {
  const QString why = PeriodFault(Date1, Date2, QStringLiteral("出力開始日"), QStringLiteral("出力終了日"));
  if (!why.isEmpty()) return why;
  return PeriodFault(SDate1, SDate2, QStringLiteral("比較開始日"), QStringLiteral("比較終了日"));
}

}  // namespace nk
