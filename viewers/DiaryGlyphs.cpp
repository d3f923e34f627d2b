#include "viewers/DiaryGlyphs.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

// Bitmaps of the program are transparent where a pixel has the bottom-left pixel's colour.
QPixmap LoadFromResource(const QString& fileName) {
  QImage image(ResolveFileCase(ResourcePath + fileName));
  if (image.isNull()) return {};
  image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (line[x] == key) line[x] = qRgba(0, 0, 0, 0);
  }
  return QPixmap::fromImage(image);
}

QPixmap Blank(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// One or two triangles pointing left or right.
QPixmap Arrows(bool left, int count) {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing, false);
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(0, 0, 128));
  const int width = 5, start = count == 1 ? 5 : 2;
  for (int i = 0; i < count; ++i) {
    const int x = start + i * (width + 1);
    QPolygon tri;
    if (left) tri << QPoint(x, 8) << QPoint(x + width, 3) << QPoint(x + width, 13);
    else tri << QPoint(x + width, 8) << QPoint(x, 3) << QPoint(x, 13);
    g.drawPolygon(tri);
  }
  return p;
}

QPixmap Calendar() {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.setPen(QColor(64, 64, 64));
  g.setBrush(Qt::white);
  g.drawRect(1, 2, 13, 12);
  g.fillRect(2, 3, 12, 3, QColor(200, 0, 0));
  g.setPen(QColor(96, 96, 96));
  for (int y = 8; y <= 12; y += 2)
    for (int x = 3; x <= 12; x += 3) g.drawPoint(x, y);
  return p;
}

// A note book: lines written in it when full.
QPixmap DiaryBook(bool full) {
  QPixmap p = Blank(16, 18);
  QPainter g(&p);
  g.setPen(QColor(96, 64, 32));
  g.setBrush(full ? QColor(255, 244, 200) : QColor(250, 250, 250));
  g.drawRect(2, 1, 12, 15);
  g.fillRect(3, 2, 2, 14, full ? QColor(200, 80, 40) : QColor(190, 190, 190));
  if (full) {
    g.setPen(QColor(60, 60, 140));
    for (int y = 5; y <= 13; y += 3) g.drawLine(7, y, 12, y);
  }
  return p;
}

QPixmap Report() {
  QPixmap p = Blank(20, 20);
  QPainter g(&p);
  g.setPen(QColor(64, 64, 64));
  g.setBrush(Qt::white);
  g.drawRect(4, 1, 11, 9);
  g.setBrush(QColor(192, 192, 192));
  g.drawRect(1, 9, 17, 7);
  g.fillRect(14, 11, 2, 2, QColor(0, 160, 0));
  return p;
}

QPixmap TitleMark() {
  QPixmap p = Blank(16, 16);
  QPainter g(&p);
  g.fillRect(3, 3, 10, 10, QColor(0, 0, 160));
  g.fillRect(6, 6, 4, 4, Qt::white);
  return p;
}

QPixmap Drawn(const QString& lower) {
  if (lower == QLatin1String("mark_prevyear.bmp")) return Arrows(true, 2);
  if (lower == QLatin1String("mark_prevmonth.bmp")) return Arrows(true, 1);
  if (lower == QLatin1String("mark_nextmonth.bmp")) return Arrows(false, 1);
  if (lower == QLatin1String("mark_nextyear.bmp")) return Arrows(false, 2);
  if (lower == QLatin1String("btn_editcal.bmp")) return Calendar();
  if (lower == QLatin1String("btn_diaryfull.bmp")) return DiaryBook(true);
  if (lower == QLatin1String("btn_diaryempty.bmp")) return DiaryBook(false);
  if (lower == QLatin1String("btn_report.bmp")) return Report();
  if (lower == QLatin1String("mark_title.bmp")) return TitleMark();
  return {};
}

}  // namespace

QPixmap DiaryGlyph(const QString& fileName) {
  QPixmap loaded = LoadFromResource(fileName);
  return loaded.isNull() ? Drawn(fileName.toLower()) : loaded;
}

}  // namespace nk
