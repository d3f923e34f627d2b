#include "invest/InvestWidgets.h"

#include <QFont>
#include <QPainter>

namespace nk {

QPixmap InvestTitleMark() { return TitleMark(); }

QPixmap InvestInfoMark() {
  QPixmap image = ResourceImage(QStringLiteral("Mark_Information.Bmp"));
  if (!image.isNull()) return image;
  QPixmap mark(32, 32);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 0, 160), 1));
  p.setBrush(QColor(40, 80, 220));
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(20);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("i"));
  return mark;
}

}  // namespace nk
