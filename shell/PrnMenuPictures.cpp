/*
 * Paints the menu's icons, sample charts and small glyphs with QPainter, for use when no picture
 * can be loaded. PrnMenuPicture tries the resource first and turns to DrawnPrnMenuPicture, which
 * picks a drawing function by name. Each function paints a new image and returns it, so calls
 * depend on nothing but the shared colour table and may come in any order.
 */
#include "shell/PrnMenuPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "store/TypeDef.h"

namespace nk {

namespace {

const QColor kColors[] = {QColor(0x33, 0x66, 0xCC), QColor(0xE0, 0x60, 0x30), QColor(0x40, 0xA0, 0x40),
                          QColor(0xD0, 0xB0, 0x20), QColor(0x90, 0x50, 0xB0)};

QImage Blank(int w, int h, QColor fill = Qt::transparent) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(fill);
  return img;
}

QImage ReportIcon() {
  QImage img = Blank(20, 18);
  QPainter p(&img);
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.setBrush(Qt::white);
  p.drawRect(3, 0, 13, 17);
  p.setPen(QColor(0x33, 0x66, 0xCC));
  for (int y = 4; y <= 13; y += 3) p.drawLine(6, y, 13, y);
  return img;
}

QImage GraphIcon() {
  QImage img = Blank(20, 18);
  QPainter p(&img);
  p.setPen(QColor(0x60, 0x60, 0x60));
  p.drawLine(2, 16, 18, 16);
  p.drawLine(2, 1, 2, 16);
  // The bars are 3 wide at a pitch of 4 and stand on the axis at y = 16, so the one of height 14
  // starts at y = 2.
  const int heights[] = {6, 11, 8, 14};
  for (int i = 0; i < 4; ++i) p.fillRect(4 + i * 4, 16 - heights[i], 3, heights[i], kColors[i % 5]);
  return img;
}

// The sample charts of the graph entries, 96 x 64 on white with a frame.
QImage GraphSample(int kind) {
  QImage img = Blank(96, 64, Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0x80, 0x80, 0x80));
  p.drawRect(0, 0, 95, 63);
  const QRect area(10, 8, 78, 48);
  switch (kind) {
    case 1: {  // pie
      // Qt counts pie angles in sixteenths of a degree, counterclockwise. Starting at 90 degrees
      // with negative spans runs clockwise from the top, and the five spans add up to 360.
      int start = 90 * 16;
      const int spans[] = {130, 90, 70, 45, 25};
      for (int i = 0; i < 5; ++i) {
        p.setBrush(kColors[i]);
        p.drawPie(QRect(26, 6, 44, 52), start, -spans[i] * 16);
        start -= spans[i] * 16;
      }
      break;
    }
    case 2:    // bars by period
    case 7: {  // two bars side by side
      p.drawLine(area.bottomLeft(), area.bottomRight());
      const int h[] = {20, 32, 26, 40, 30, 36};
      for (int i = 0; i < 6; ++i) {
        // In kind 7 the bar is half as wide, and the second one fills the other half with the
        // height from two places further on, wrapping round: bar 4 is paired with h[0].
        p.fillRect(area.left() + 4 + i * 12, area.bottom() - h[i], kind == 7 ? 4 : 8, h[i], kColors[0]);
        if (kind == 7) p.fillRect(area.left() + 8 + i * 12, area.bottom() - h[(i + 2) % 6], 4, h[(i + 2) % 6], kColors[1]);
      }
      break;
    }
    case 3:    // lines by period
    case 4: {  // this year against last year
      p.drawLine(area.bottomLeft(), area.bottomRight());
      for (int s = 0; s < 2; ++s) {
        QPainterPath path;
        for (int i = 0; i < 7; ++i) {
          // The remainder keeps each point 10 to 39 pixels above the bottom, inside the 48 pixel
          // area, and the factor and offset from s keep the two lines apart in shape.
          const QPointF pt(area.left() + i * 12.5, area.bottom() - 10 - ((i * (s + 3) + s * 7) % 30));
          if (i == 0) path.moveTo(pt); else path.lineTo(pt);
        }
        p.setPen(QPen(kColors[s], 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
      }
      break;
    }
    case 5: {  // loan: falling balance and payments
      p.drawLine(area.bottomLeft(), area.bottomRight());
      for (int i = 0; i < 8; ++i) p.fillRect(area.left() + 2 + i * 9, area.bottom() - (44 - i * 5), 6, 44 - i * 5, kColors[2]);
      break;
    }
    case 6: {  // stacked shares by period
      for (int i = 0; i < 6; ++i) {
        int y = area.bottom();
        for (int k = 0; k < 3; ++k) {
          // Heights step through 10, 13, 16 and 19; for i = 1 the parts are 13, 19 and 13, each
          // set on top of the one before as y moves up.
          const int h = 10 + ((i + k * 2) % 4) * 3;
          p.fillRect(area.left() + 4 + i * 12, y - h, 9, h, kColors[k]);
          y -= h;
        }
      }
      break;
    }
    default:
      break;
  }
  return img;
}

QImage CalendarGlyph() {
  QImage img = Blank(16, 16);
  QPainter p(&img);
  p.setPen(QColor(0x40, 0x40, 0x40));
  p.setBrush(Qt::white);
  p.drawRect(1, 2, 13, 12);
  p.fillRect(2, 3, 12, 3, QColor(0xC0, 0x30, 0x30));
  for (int y = 8; y <= 12; y += 2)
    for (int x = 3; x <= 12; x += 3) p.fillRect(x, y, 2, 1, QColor(0x40, 0x40, 0x40));
  return img;
}

QImage ArrowGlyph() {
  QImage img = Blank(12, 12);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x33, 0x66, 0xCC));
  const QPointF tri[] = {{1, 3}, {11, 3}, {6, 10}};
  p.drawPolygon(tri, 3);
  return img;
}

}  // namespace

QImage DrawnPrnMenuPicture(const QString& name) {
  // Names are compared in lower case, so the spelling used by the caller does not matter.
  const QString n = name.toLower();
  if (n == u"btn_prnreport.bmp") return ReportIcon();
  if (n == u"btn_prngraph.bmp") return GraphIcon();
  if (n == u"btn_editcal.bmp") return CalendarGlyph();
  if (n == u"arrow_down.bmp") return ArrowGlyph();
  if (n.startsWith(u"image_graph") && n.endsWith(u".bmp")) {
    // The prefix has 11 characters and the ending 4, so "image_graph3.bmp" leaves "3". Text that
    // is no number gives 0, which the range test turns away, and the result is a null image.
    const int kind = n.mid(11, n.size() - 15).toInt();
    if (kind >= 1 && kind <= 7) return GraphSample(kind);
  }
  return {};
}

QImage PrnMenuPicture(const QString& name) {
  const QImage file = LoadResourceBmp(name);
  return file.isNull() ? DrawnPrnMenuPicture(name) : file;
}

}  // namespace nk
