// Marks of the loan window. The installation's bitmap is used when it is there; otherwise the
// mark is drawn here, in the size and colours the window lays it out for.
#include <QPainter>
#include <QPainterPath>

#include "invest/Loan.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace {

const char* FileOf(int which) {
  switch (which) {
    case 0:
      return "Mark_SCheck.Bmp";
    case 3:
      return "Mark_QCheck.Bmp";
    case 9:
      return "Mark_NCheck.Bmp";
    case 11:
      return "Mark_Number1.Bmp";
    case 12:
      return "Mark_Number2.Bmp";
    case 13:
      return "Mark_Number3.Bmp";
    case 20:
      return "Mark_LoanNext.Bmp";
    case 30:
      return "Btn_EditCal.Bmp";
    case 31:
      return "Btn_Popup.Bmp";
    case 32:
      return "Btn_EditCalc.Bmp";
    default:
      return "";
  }
}

QImage Blank(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

QImage Drawn(int which) {
  switch (which) {
    case 0: {  // header of the check column: a ticked box, white on the header colour
      QImage image = Blank(11, 11);
      QPainter p(&image);
      p.setPen(QPen(Qt::white, 1));
      p.drawRect(0, 0, 10, 10);
      p.setPen(QPen(Qt::white, 2));
      p.drawPolyline(QPolygon({QPoint(2, 5), QPoint(4, 8), QPoint(9, 2)}));
      return image;
    }
    case 3: {  // a row whose account cannot take it: a yellow question mark
      QImage image = Blank(16, 16);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(255, 204, 0));
      p.setPen(QColor(160, 120, 0));
      p.drawEllipse(QRectF(1, 1, 14, 14));
      QFont f = p.font();
      f.setPixelSize(12);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::black);
      p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
      return image;
    }
    case 9: {  // a row not registered: a grey box with a cross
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
    case 11:
    case 12:
    case 13: {  // step numbers: white digits in blue circles
      QImage image = Blank(20, 20);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(51, 102, 153));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(1, 1, 18, 18));
      QFont f = p.font();
      f.setPixelSize(13);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString::number(which - 10));
      return image;
    }
    case 20: {  // the pointer to the page's button
      QImage image = Blank(24, 20);
      QPainter p(&image);
      p.setRenderHint(QPainter::Antialiasing);
      p.setBrush(QColor(204, 51, 0));
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygon(
          {QPoint(1, 6), QPoint(12, 6), QPoint(12, 1), QPoint(23, 10), QPoint(12, 19), QPoint(12, 14), QPoint(1, 14)}));
      return image;
    }
    case 30: {  // calendar button
      QImage image = Blank(14, 14);
      QPainter p(&image);
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(0, 2, 13, 11);
      p.fillRect(QRect(1, 3, 12, 3), QColor(204, 0, 0));
      for (int y = 7; y < 13; y += 3)
        for (int x = 2; x < 12; x += 3) p.fillRect(QRect(x, y, 2, 2), Qt::black);
      return image;
    }
    case 31: {  // pick-list button: a small down triangle
      QImage image = Blank(9, 5);
      QPainter p(&image);
      p.setBrush(Qt::black);
      p.setPen(Qt::NoPen);
      p.drawPolygon(QPolygon({QPoint(0, 0), QPoint(9, 0), QPoint(4, 5)}));
      return image;
    }
    case 32: {  // calculator button
      QImage image = Blank(12, 14);
      QPainter p(&image);
      p.setPen(Qt::black);
      p.setBrush(QColor(224, 224, 224));
      p.drawRect(0, 0, 11, 13);
      p.fillRect(QRect(2, 2, 8, 3), QColor(64, 128, 64));
      for (int y = 7; y < 13; y += 3)
        for (int x = 2; x < 11; x += 3) p.fillRect(QRect(x, y, 2, 2), Qt::black);
      return image;
    }
    default:
      return QImage();
  }
}

}  // namespace

namespace nk {

QImage LoanMark(int Which) {
  const QString name = QString::fromLatin1(FileOf(Which));
  if (!name.isEmpty() && !ResourcePath.isEmpty()) {
    QImage file(ResolveFileCase(ResourcePath + name));
    if (!file.isNull()) {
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
