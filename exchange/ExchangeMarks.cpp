/*
 * Supplies the picture for a mark, from a bitmap when one loads and otherwise by painting it.
 * ExchangeMarkImage gets the file name from FileOf and tries that file; with an empty ResourcePath
 * or an unreadable file it falls through to Drawn, which paints the boxes and ticks itself and
 * hands the arrows to Arrow. Both ways end in an ARGB32 image, and nothing is cached, so each call
 * loads or paints again.
 */
#include "exchange/ExchangeMarks.h"

#include <QPainter>
#include <QPolygon>

#include "store/Common.h"
#include "store/TypeDef.h"

namespace {

const char* FileOf(nk::ExchangeMark which) {
  switch (which) {
    case nk::ExchangeMark::CheckHeader: return "Mark_SCheck.Bmp";
    case nk::ExchangeMark::ReadyRow: return "Mark_ActCheck1.Bmp";
    case nk::ExchangeMark::Excluded: return "Mark_Cancel.Bmp";
    case nk::ExchangeMark::AlreadyStored: return "Mark_Finish.Bmp";
    case nk::ExchangeMark::ArrowMove: return "Arrow_Move1.Bmp";
    case nk::ExchangeMark::ArrowRight: return "Arrow_Right.Bmp";
    case nk::ExchangeMark::ArrowLeft: return "Arrow_Left.Bmp";
  }
  return "";
}

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  // A QImage made from a size starts with undefined pixels, so it must be filled before anything
  // is painted on it.
  image.fill(Qt::transparent);
  return image;
}

QImage Arrow(int w, int h, bool left, const QColor& colour) {
  QImage image = Blank(w, h);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(colour.darker(140));
  p.setBrush(colour);
  // For 16 by 14, m is 7 and head is 8: the shaft runs from x 1 to 8 between y 5 and 9, and the
  // tip lies at (15, 7).
  const int m = h / 2, head = w / 2;
  QPolygon shape({QPoint(1, m - h / 5), QPoint(w - head, m - h / 5), QPoint(w - head, 1), QPoint(w - 1, m),
                  QPoint(w - head, h - 2), QPoint(w - head, m + h / 5), QPoint(1, m + h / 5)});
  // Mirrors each point within the width: at w = 16 the tip moves from x 15 to 0 and the tail from
  // 1 to 14.
  if (left)
    for (QPoint& pt : shape) pt.setX(w - 1 - pt.x());
  p.drawPolygon(shape);
  return image;
}

QImage Drawn(nk::ExchangeMark which) {
  switch (which) {
    case nk::ExchangeMark::CheckHeader: {
      QImage image = Blank(11, 11);
      QPainter p(&image);
      p.setPen(QPen(Qt::white, 1));
      // A one-pixel outline reaches x + width, so 0 and 10 cover all 11 pixels.
      p.drawRect(0, 0, 10, 10);
      p.setPen(QPen(Qt::white, 2));
      p.drawPolyline(QPolygon({QPoint(2, 5), QPoint(4, 8), QPoint(9, 2)}));
      return image;
    }
    case nk::ExchangeMark::ReadyRow: {  // a green tick in a white box
      QImage image = Blank(16, 16);
      QPainter p(&image);
      p.setBrush(Qt::white);
      p.setPen(QColor(96, 96, 96));
      p.drawRect(1, 1, 13, 13);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(QPen(QColor(0, 150, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
      return image;
    }
    case nk::ExchangeMark::Excluded: {  // a red cross in a grey box
      QImage image = Blank(16, 16);
      QPainter p(&image);
      p.setBrush(QColor(240, 240, 240));
      p.setPen(QColor(96, 96, 96));
      p.drawRect(1, 1, 13, 13);
      p.setPen(QPen(QColor(200, 0, 0), 2));
      p.drawLine(4, 4, 11, 11);
      p.drawLine(11, 4, 4, 11);
      return image;
    }
    case nk::ExchangeMark::AlreadyStored: {  // a blue tick on a grey disc
      QImage image = Blank(16, 16);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(224, 224, 224));
      p.setPen(QColor(128, 128, 128));
      p.drawEllipse(1, 1, 13, 13);
      p.setPen(QPen(QColor(0, 64, 192), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
      return image;
    }
    case nk::ExchangeMark::ArrowMove: return Arrow(20, 12, false, QColor(51, 102, 153));
    case nk::ExchangeMark::ArrowRight: return Arrow(16, 14, false, QColor(0, 128, 0));
    case nk::ExchangeMark::ArrowLeft: return Arrow(16, 14, true, QColor(0, 128, 0));
  }
  // Reached only by a value outside the enumeration, which gets a null image.
  return QImage();
}

}  // namespace

namespace nk {

QImage ExchangeMarkImage(ExchangeMark Which) {
  const QString name = QString::fromLatin1(FileOf(Which));
  if (!ResourcePath.isEmpty()) {
    QImage file(ResolveFileCase(ResourcePath + name));
    if (!file.isNull()) {
      // Converted first, since the bitmap's own format may have no alpha channel or may hold
      // palette indexes, and setPixel below needs to write a transparent colour.
      file = file.convertToFormat(QImage::Format_ARGB32);
      const QRgb key = file.pixel(0, file.height() - 1);
      for (int y = 0; y < file.height(); ++y)
        for (int x = 0; x < file.width(); ++x)
          if (file.pixel(x, y) == key) file.setPixel(x, y, qRgba(0, 0, 0, 0));
      return file;
    }
  }
  return Drawn(Which);
}

}  // namespace nk
