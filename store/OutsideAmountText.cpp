#include "store/OutsideAmountText.h"

#include <cstdint>

#include "platform/OutsideAmount.h"
#include "store/Funcs.h"

namespace nk {

namespace {

// Text as a plain figure in ten-thousandths into Raw; false for any other text.
bool ReadPlainFigure(QStringView Text, __int128& Raw) {
  const bool negative = Text.startsWith(u'-');
  if (negative) Text = Text.mid(1);
  const qsizetype point = Text.indexOf(u'.');
  const QStringView whole = point < 0 ? Text : Text.left(point);
  const QStringView decimals = point < 0 ? QStringView() : Text.mid(point + 1);
  if (decimals.size() > 4 || (point >= 0 && decimals.isEmpty())) return false;
  // The grouping commas are skipped, as ParseFloat skips them. Up to 20 whole digits: enough to
  // tell every figure past the range, never enough to overflow.
  __int128 raw = 0;
  int digits = 0;
  for (const QChar c : whole) {
    if (c == u',') continue;
    if (c < u'0' || c > u'9' || ++digits > 20) return false;
    raw = raw * 10 + (c.unicode() - u'0');
  }
  if (digits == 0) return false;
  for (int d = 0; d < 4; ++d) {
    const QChar c = d < decimals.size() ? decimals[d] : QChar(u'0');
    if (c < u'0' || c > u'9') return false;
    raw = raw * 10 + (c.unicode() - u'0');
  }
  Raw = negative ? -raw : raw;
  return true;
}

}  // namespace

Currency OutsideAmountText(const QString& Text) {
  __int128 raw = 0;
  if (!ReadPlainFigure(Text, raw)) return OutsideAmount(ParseFloat(Text));
  if (raw > INT64_MAX) return Currency::FromRaw(INT64_MAX);
  if (raw < INT64_MIN) return Currency::FromRaw(INT64_MIN);
  return Currency::FromRaw(static_cast<int64_t>(raw));
}

}  // namespace nk
