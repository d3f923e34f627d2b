#include "store/ViewerPictures.h"

#include <QPainter>
#include <QPolygon>

#include "store/TypeDef.h"

namespace {

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

// A note book, 16 x 18: lines written in it when full.
QImage DrawnDiaryMark(bool Full) {
  QImage image = Blank(16, 18);
  QPainter g(&image);
  g.setPen(QColor(96, 64, 32));
  g.setBrush(Full ? QColor(255, 244, 200) : QColor(250, 250, 250));
  g.drawRect(2, 1, 12, 15);
  g.fillRect(3, 2, 2, 14, Full ? QColor(200, 80, 40) : QColor(190, 190, 190));
  if (Full) {
    g.setPen(QColor(60, 60, 140));
    for (int y = 5; y <= 13; y += 3) g.drawLine(7, y, 12, y);
  }
  return image;
}

// A white triangle, 7 x 9, with a dark edge so that it reads on the blue title band and on a light
// panel alike: pointing right to open, left to close.
QImage DrawnTotalArrow(bool Open) {
  QImage image = Blank(7, 9);
  QPainter g(&image);
  g.setPen(QColor(64, 64, 96));
  g.setBrush(Qt::white);
  const QPolygon tri = Open ? QPolygon({QPoint(0, 0), QPoint(6, 4), QPoint(0, 8)}) : QPolygon({QPoint(6, 0), QPoint(0, 4), QPoint(6, 8)});
  g.drawPolygon(tri);
  return image;
}

// One dark triangle, 20 x 16, while the button scrolls the columns; two while it changes the period.
QImage DrawnDateButton(bool Next, bool Period) {
  QImage image = Blank(20, 16);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  const auto tri = [&](int x) {
    QPolygon poly;
    if (Next) poly << QPoint(x, 3) << QPoint(x, 13) << QPoint(x + 6, 8);
    else poly << QPoint(x + 6, 3) << QPoint(x + 6, 13) << QPoint(x, 8);
    p.drawPolygon(poly);
  };
  if (Period) {
    tri(4);
    tri(10);
  } else {
    tri(7);
  }
  return image;
}

// The drawings are made once: the viewers paint them in every title.
QImage DiaryMarkPicture(bool Full) {
  static const QImage drawn[2] = {DrawnDiaryMark(false), DrawnDiaryMark(true)};
  const QImage& loaded = DiaryMarkBmp[Full ? 1 : 0];
  return loaded.isNull() ? drawn[Full ? 1 : 0] : loaded;
}

QImage TotalArrowPicture(bool Open) {
  static const QImage drawn[2] = {DrawnTotalArrow(true), DrawnTotalArrow(false)};
  const std::size_t i = Open ? 0 : 1;
  return TotalArrowBmp[i].isNull() ? drawn[i] : TotalArrowBmp[i];
}

QImage SummaryButtonPicture(bool Collapsed) {
  const QImage& shipped = TotalArrowBmp[Collapsed ? 0 : 1];
  if (!shipped.isNull()) return shipped;
  // The money viewer's drawn close arrow points left, its open arrow right.
  static const QImage left = DrawnTotalArrow(false), right = DrawnTotalArrow(true);
  return Collapsed ? left : right;
}

QImage DateButtonPicture(bool Next, bool Period) {
  static const QImage drawn[4] = {DrawnDateButton(true, false), DrawnDateButton(true, true), DrawnDateButton(false, false),
                                  DrawnDateButton(false, true)};
  const std::size_t i = std::size_t((Next ? 0 : 2) + (Period ? 1 : 0));
  return DateButtonBmp[i].isNull() ? drawn[i] : DateButtonBmp[i];
}
