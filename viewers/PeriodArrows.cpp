#include "viewers/PeriodArrows.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace nk {

QIcon PeriodArrowIcon(bool Left, bool Period) {
  QPixmap pm(20, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  const auto tri = [&](int x) {
    QPolygon poly;
    if (Left)
      poly << QPoint(x + 6, 3) << QPoint(x + 6, 13) << QPoint(x, 8);
    else
      poly << QPoint(x, 3) << QPoint(x, 13) << QPoint(x + 6, 8);
    p.drawPolygon(poly);
  };
  if (Period) {
    tri(4);
    tri(10);
  } else {
    tri(7);
  }
  return QIcon(pm);
}

}  // namespace nk
