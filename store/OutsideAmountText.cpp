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
  // The grouping commas are skipped, as ParseFloat skips them. Past 30 digits after the leading
  // zeros (far beyond every sum of amounts a list holds) the figure is taken as 10^30 on its
  // side: still past the range, and never enough to overflow, whatever its length.
  constexpr int kMostDigits = 30;
  __int128 raw = 0;
  int digits = 0, significant = 0;
  for (const QChar c : whole) {
    if (c == u',') continue;
    if (c < u'0' || c > u'9') return false;
    ++digits;
    if (significant == 0 && c == u'0') continue;
    if (++significant <= kMostDigits) raw = raw * 10 + (c.unicode() - u'0');
  }
  if (digits == 0) return false;
  for (int d = 0; d < 4; ++d) {
    const QChar c = d < decimals.size() ? decimals[d] : QChar(u'0');
    if (c < u'0' || c > u'9') return false;
    if (significant <= kMostDigits) raw = raw * 10 + (c.unicode() - u'0');
  }
  if (significant > kMostDigits) {
    raw = 1;
    for (int d = 0; d < kMostDigits + 4; ++d) raw *= 10;
  }
  Raw = negative ? -raw : raw;
  return true;
}

}  // namespace

Currency OutsideAmountText(const QString& Text) {
  const WideSum sum = OutsideWideText(Text);
  // Taken at the end, without a stop noted: the text itself stood past the range.
  if (sum.raw > INT64_MAX) return Currency::FromRaw(INT64_MAX);
  if (sum.raw < INT64_MIN) return Currency::FromRaw(INT64_MIN);
  return Currency::FromRaw(static_cast<int64_t>(sum.raw));
}

WideSum OutsideWideText(const QString& Text) {
  __int128 raw = 0;
  if (!ReadPlainFigure(Text, raw)) return OutsideAmount(ParseFloat(Text));
  return WideSum::FromRaw(raw);
}

QString WideFigureText(const WideSum& Sum) {
  const bool negative = Sum.raw < 0;
  unsigned __int128 mag = negative ? -static_cast<unsigned __int128>(Sum.raw) : static_cast<unsigned __int128>(Sum.raw);
  QString decimals;
  unsigned frac = static_cast<unsigned>(mag % Currency::kScale);
  mag /= Currency::kScale;
  if (frac != 0) {
    decimals = QStringLiteral("%1").arg(frac, 4, 10, QChar(u'0'));
    while (decimals.endsWith(u'0')) decimals.chop(1);
    decimals.prepend(u'.');
  }
  QString whole;
  do {
    whole.prepend(QChar(u'0' + static_cast<int>(mag % 10)));
    mag /= 10;
  } while (mag != 0);
  return (negative ? QStringLiteral("-") : QString()) + whole + decimals;
}

}  // namespace nk
