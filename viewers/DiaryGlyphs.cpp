/*
 * Turns a bitmap name into a small pixmap for buttons and headings. DiaryGlyph, the one function
 * visible outside, first hands over the pictures shared with other windows, then tries a bitmap
 * file, and last falls back to a painter drawing chosen by the lower-case name. Nothing is cached
 * here, so the file or drawing is made anew at each call.
 */
#include "viewers/DiaryGlyphs.h"

#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "controls/FieldButtons.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "store/ViewerPictures.h"

namespace nk {
namespace {

// Bitmaps of the program are transparent where a pixel has the bottom-left pixel's colour.
QPixmap LoadFromResource(const QString& fileName) {
  QImage image(ResolveFileCase(ResourcePath + fileName));
  // The empty pixmap returned for an absent or unreadable file is what makes DiaryGlyph fall back
  // to the drawn picture.
  if (image.isNull()) return {};
  // One 32-bit value per pixel lets the loop walk a scan line as QRgb and gives the cleared pixels
  // an alpha channel.
  image = image.convertToFormat(QImage::Format_ARGB32);
  // Taken before the loop, which clears this very pixel: the rest of the bottom row would no
  // longer match it.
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
  // A single triangle spans x 5 to 10, about the middle of 16; a pair spans 2 to 7 and 8 to 13.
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

QPixmap Drawn(const QString& lower) {
  if (lower == QLatin1String("mark_prevyear.bmp")) return Arrows(true, 2);
  if (lower == QLatin1String("mark_prevmonth.bmp")) return Arrows(true, 1);
  if (lower == QLatin1String("mark_nextmonth.bmp")) return Arrows(false, 1);
  if (lower == QLatin1String("mark_nextyear.bmp")) return Arrows(false, 2);
  if (lower == QLatin1String("btn_editcal.bmp")) return Calendar();
  if (lower == QLatin1String("btn_report.bmp")) return Report();
  return {};
}

}  // namespace

QPixmap DiaryGlyph(const QString& fileName) {
  // The diary marks stand in the viewer's date header too: both take them from one place.
  const QString lower = fileName.toLower();
  // These names return before the lookup, so neither LoadFromResource nor Drawn needs a case for
  // them.
  if (lower == QLatin1String("btn_diaryfull.bmp") || lower == QLatin1String("btn_diaryempty.bmp"))
    return QPixmap::fromImage(DiaryMarkPicture(lower == QLatin1String("btn_diaryfull.bmp")));
  if (lower == QLatin1String("mark_title.bmp")) return TitleMark(16);
  QPixmap loaded = LoadFromResource(fileName);
  return loaded.isNull() ? Drawn(fileName.toLower()) : loaded;
}

}  // namespace nk
