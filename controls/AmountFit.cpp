#include "controls/AmountFit.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

#include "platform/AmountFit.h"
#include "platform/Gdi.h"

namespace nk {

namespace {
// The viewers' mark is the most a room shows.
const int kMostMarks = static_cast<int>(AmountOverflowText().size());
}  // namespace

QString AmountTextInWidth(const QString& Text, const QFontMetrics& Metrics, int Width) {
  if (Metrics.horizontalAdvance(Text) <= Width) return Text;
  const int mark = std::max(1, Metrics.horizontalAdvance(QLatin1Char('#')));
  return QString(std::clamp(Width / mark, 1, kMostMarks), QLatin1Char('#'));
}

QString AmountTextInWidth(const QString& Text, TCanvas& Canvas, int Width) {
  if (Canvas.TextWidth(Text) <= Width) return Text;
  const int mark = std::max(1, Canvas.TextWidth(QStringLiteral("#")));
  return QString(std::clamp(Width / mark, 1, kMostMarks), QLatin1Char('#'));
}

QString TAmountLabel::ShownText() const { return AmountTextInWidth(text(), fontMetrics(), contentsRect().width()); }

void TAmountLabel::paintEvent(QPaintEvent* event) {
  const QString shown = ShownText();
  if (shown == text()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter p(this);
  drawFrame(&p);
  style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()), palette(), isEnabled(), shown,
                        foregroundRole());
}

}  // namespace nk
