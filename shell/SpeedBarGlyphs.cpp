/*
 * Supplies the speed bar's pictures, from bitmap files where they can be loaded and otherwise
 * painted with QPainter. SpeedBarGlyph returns a double image for a button, SpeedBarIcon a single
 * one, and DummyIcon the empty slot; each tries its file first and falls back to DrawnImage.
 * DrawnImage paints one picture on a transparent square, and Greyed derives the disabled half from
 * it. Nothing is cached, so each call loads or draws again.
 */
#include "shell/SpeedBarGlyphs.h"

#include <QPainter>
#include <QPainterPath>

#include "store/TypeDef.h"

namespace nk {
namespace {

// Entry k - 1 belongs to control k, in the same order as the speed bar's control table.
const char* const kGlyphFiles[12] = {
    "Btn_Account.Bmp", "Btn_Calendar.Bmp",    "Btn_Budget.Bmp", "Btn_Info.Bmp",
    "Btn_Report.Bmp",  "Btn_Brand.Bmp",       "Mark_FontSize.Bmp", "Btn_Search.Bmp",
    "Btn_Calcurator.Bmp", "Btn_Palm.Bmp",     "Btn_NetBank.Bmp", "Btn_Agurippa.Bmp",
};

const QColor kOutline(60, 60, 60);

// One drawn picture per control, on a 24 x 24 transparent image.
void DrawPicture(QPainter& p, int k) {
  // The pen and hinting set here are the start for each case. The painter is used for one picture
  // only, so the cases need not restore what they change.
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(kOutline, 1));
  switch (k) {
    case 1: {  // a bankbook with a coin
      p.setBrush(QColor(70, 120, 200));
      p.drawRoundedRect(QRectF(3.5, 4.5, 15, 17), 2, 2);
      p.setPen(QPen(Qt::white, 1));
      p.drawLine(QPointF(6, 9), QPointF(16, 9));
      p.drawLine(QPointF(6, 12), QPointF(14, 12));
      p.setPen(QPen(kOutline, 1));
      // Drawn after the book so that the coin covers its lower right corner.
      p.setBrush(QColor(240, 200, 40));
      p.drawEllipse(QRectF(13.5, 13.5, 9, 9));
      break;
    }
    case 2: {  // a calendar sheet
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 4.5, 17, 16));
      p.setBrush(QColor(210, 40, 40));
      p.drawRect(QRectF(3.5, 4.5, 17, 4));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(90, 90, 90));
      // Four columns and three rows of day marks; the last starts at 17.5, 17.1 and ends inside
      // the sheet.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) p.drawRect(QRectF(5.5 + c * 4, 10.5 + r * 3.3, 2, 2));
      break;
    }
    case 3: {  // a pie of the budget
      p.setBrush(QColor(80, 170, 80));
      p.drawEllipse(QRectF(2.5, 3.5, 18, 18));
      p.setBrush(QColor(240, 180, 40));
      // Qt counts pie angles in sixteenths of a degree, so 90 * 16 is a quarter turn. The
      // rectangle is shifted 2 right and 2 up, which pulls the slice out of the disc.
      p.drawPie(QRectF(4.5, 1.5, 18, 18), 0, 90 * 16);
      break;
    }
    case 4: {  // the sun of today's status
      p.setBrush(QColor(250, 170, 30));
      p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
      p.setPen(QPen(QColor(230, 120, 20), 2));
      // Eight rays, 45 degrees apart, each drawn upwards from the centre (12, 12). save and
      // restore keep the turns from adding up.
      for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(12, 12);
        p.rotate(45.0 * i);
        p.drawLine(QPointF(0, -7.5), QPointF(0, -10.5));
        p.restore();
      }
      break;
    }
    case 5: {  // a printed page
      p.setBrush(Qt::white);
      QPainterPath page;
      page.moveTo(5.5, 2.5);
      page.lineTo(15.5, 2.5);
      page.lineTo(19.5, 6.5);
      page.lineTo(19.5, 21.5);
      page.lineTo(5.5, 21.5);
      page.closeSubpath();
      p.drawPath(page);
      p.setPen(QPen(QColor(70, 120, 200), 1));
      // Text lines at 8, 11, 14 and 17.
      for (int y = 8; y <= 18; y += 3) p.drawLine(QPointF(8, y), QPointF(17, y));
      break;
    }
    case 6: {  // a price chart of a brand
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 3.5, 19, 17));
      p.setPen(QPen(QColor(210, 40, 40), 2));
      const QPointF line[] = {{4, 17}, {8, 12}, {12, 14}, {16, 8}, {20, 6}};
      p.drawPolyline(line, 5);
      break;
    }
    case 7: {  // the font-size mark: a large and a small letter
      QFont font(QStringLiteral("IPAPGothic"));
      font.setPixelSize(18);
      font.setBold(true);
      p.setFont(font);
      p.setPen(QColor(40, 40, 40));
      p.drawText(QRectF(0, 2, 15, 20), Qt::AlignCenter, QStringLiteral("A"));
      font.setPixelSize(11);
      p.setFont(font);
      p.setPen(QColor(70, 120, 200));
      p.drawText(QRectF(13, 9, 11, 13), Qt::AlignCenter, QStringLiteral("a"));
      break;
    }
    case 8: {  // a magnifier
      // The handle comes first so that the lens covers its rounded end.
      p.setPen(QPen(QColor(110, 80, 40), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(14, 14), QPointF(20.5, 20.5));
      p.setPen(QPen(kOutline, 1.5));
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(QRectF(3, 3, 12, 12));
      break;
    }
    case 9: {  // a desk calculator
      p.setBrush(QColor(90, 90, 100));
      p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 2, 2);
      p.setBrush(QColor(200, 230, 190));
      p.drawRect(QRectF(6.5, 4.5, 11, 4));
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      // Nine keys, 3.6 apart; the last ends at 16.6, 20.1, inside the case.
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) p.drawRect(QRectF(7 + c * 3.6, 10.5 + r * 3.6, 2.4, 2.4));
      break;
    }
    case 10: {  // a handheld
      p.setBrush(QColor(150, 150, 160));
      p.drawRoundedRect(QRectF(6.5, 1.5, 11, 21), 2, 2);
      p.setBrush(QColor(200, 230, 190));
      p.drawRect(QRectF(8.5, 3.5, 7, 10));
      p.setBrush(QColor(70, 70, 80));
      p.drawEllipse(QRectF(10.5, 16.5, 3, 3));
      break;
    }
    case 11: {  // a globe over a statement
      p.setBrush(QColor(90, 160, 230));
      p.drawEllipse(QRectF(2.5, 2.5, 16, 16));
      // Without a brush the inner ellipse is only a line; a filled one would cover the globe.
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::white, 1));
      p.drawEllipse(QRectF(6.5, 2.5, 8, 16));
      p.drawLine(QPointF(3, 10.5), QPointF(18, 10.5));
      p.setPen(QPen(kOutline, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(12.5, 13.5, 9, 8));
      p.setPen(QPen(QColor(210, 40, 40), 1));
      p.drawLine(QPointF(14, 16.5), QPointF(20, 16.5));
      p.drawLine(QPointF(14, 19), QPointF(19, 19));
      break;
    }
    case 12: {  // a card with its statement
      p.setBrush(QColor(230, 120, 40));
      p.drawRoundedRect(QRectF(2.5, 5.5, 19, 13), 2, 2);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(60, 60, 60));
      p.drawRect(QRectF(3, 8, 18, 3));
      p.setBrush(QColor(250, 230, 120));
      p.drawRect(QRectF(5, 13, 5, 3));
      break;
    }
    // Reached with any number outside 1..12; DummyIcon passes 0 for it.
    default: {  // the placeholder of an empty slot: a dashed square
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
      p.drawRect(QRectF(3.5, 3.5, 17, 17));
      break;
    }
  }
}

QImage DrawnImage(int k) {
  QImage image(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so it must be cleared before painting.
  image.fill(Qt::transparent);
  QPainter p(&image);
  DrawPicture(p, k);
  return image;
}

// The disabled look: the picture in light grey.
QImage Greyed(const QImage& normal) {
  // Works on plain ARGB, where colour and alpha are independent. In the premultiplied format a
  // colour value may not exceed its alpha, which the new greys could break at soft edges.
  QImage grey = normal.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // Maps 0..255 to 128..255: black becomes 128, the outline's 60 becomes 158, and white stays
      // 255. Alpha is kept, so transparent parts remain transparent.
      const int v = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(v, v, v, qAlpha(line[x]));
    }
  }
  return grey;
}

}  // namespace

QString SpeedBarGlyphFile(int k) {
  // Guards the table access; a number outside 1..12 gives an empty name.
  if (k < 1 || k > 12) return {};
  return QString::fromLatin1(kGlyphFiles[k - 1]);
}

QImage SpeedBarGlyph(int k) {
  QImage file = LoadResourceBmp(SpeedBarGlyphFile(k));
  // A file must be at least 2 pixels wide, or halving it would leave an empty picture. Its size is
  // otherwise taken as it is, so callers must use the image's own width and height.
  if (!file.isNull() && file.width() >= 2) return file;
  const QImage normal = DrawnImage(k);
  QImage both(kGlyphSize * 2, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
  both.fill(Qt::transparent);
  QPainter p(&both);
  p.drawImage(0, 0, normal);
  // The right half starts at kGlyphSize, giving a 48 x 24 image split in the middle like a glyph
  // file.
  p.drawImage(kGlyphSize, 0, Greyed(normal));
  return both;
}

QImage SpeedBarIcon(int k) {
  // The font-size file holds a single picture, so taking the left half would cut it in two.
  if (k == 7) {
    QImage mark = LoadResourceBmp(SpeedBarGlyphFile(k));
    return mark.isNull() ? DrawnImage(k) : mark;
  }
  const QImage glyph = SpeedBarGlyph(k);
  // Integer halving, the same split that LoadSpeedBarGlyphs uses for the normal picture.
  return glyph.copy(0, 0, glyph.width() / 2, glyph.height());
}

QImage DummyIcon() {
  QImage file = LoadResourceBmp(QStringLiteral("Btn_Dummy.Bmp"));
  // 0 is no control number, so DrawPicture falls to its default case, the dashed square.
  return file.isNull() ? DrawnImage(0) : file;
}

}  // namespace nk
