/*
 * Supplies the picture buttons, the window icon and the coloured labels. A button's icon comes
 * from the bitmap FileOf names or, when that image cannot be split in two, from DrawGlyph, which
 * paints the same picture twice in different inks. Either way the icon leaves with a normal and a
 * disabled pixmap. Nothing is cached, so a call loads or paints afresh, and the widgets made here
 * are Qt children of Parent, which deletes them.
 */
#include "print/ReportWindowParts.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "controls/CompoEsControls.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

const char* FileOf(ReportGlyph g) {
  switch (g) {
    case ReportGlyph::FirstPage: return "Btn_Preview4.Bmp";
    case ReportGlyph::PriorPage: return "Btn_Preview5.Bmp";
    case ReportGlyph::NextPage: return "Btn_Preview6.Bmp";
    case ReportGlyph::LastPage: return "Btn_Preview7.Bmp";
    case ReportGlyph::Layout: return "Btn_Layout.Bmp";
    case ReportGlyph::Preview: return "Btn_Preview1.Bmp";
    case ReportGlyph::Print: return "Btn_Preview9.Bmp";
  }
  return "";
}

// The picture drawn when its bitmap is missing, in Ink (navy, or grey for the disabled look).
QPixmap DrawGlyph(ReportGlyph g, const QColor& ink) {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  switch (g) {
    case ReportGlyph::FirstPage:
    case ReportGlyph::PriorPage:
    case ReportGlyph::NextPage:
    case ReportGlyph::LastPage: {
      // The backward glyphs have their tip at x 4 and base at x 11, the forward ones the tip at 12
      // and base at 5; NextPage is (5,3), (12,8), (5,13).
      const bool left = g == ReportGlyph::FirstPage || g == ReportGlyph::PriorPage;
      QPainterPath tri;
      tri.moveTo(left ? 11 : 5, 3);
      tri.lineTo(left ? 4 : 12, 8);
      tri.lineTo(left ? 11 : 5, 13);
      tri.closeSubpath();
      p.setPen(Qt::NoPen);
      p.setBrush(ink);
      p.drawPath(tri);
      // The bar touches the tip of the triangle: x 2 to 4 for FirstPage, 12 to 14 for LastPage.
      if (g == ReportGlyph::FirstPage) p.drawRect(2, 3, 2, 10);
      if (g == ReportGlyph::LastPage) p.drawRect(12, 3, 2, 10);
      break;
    }
    case ReportGlyph::Print:
      p.setPen(ink);
      p.setBrush(Qt::white);
      // Half-pixel edges put the one-pixel outline on pixel centres, so antialiasing does not
      // smear it over two pixels. The body goes first; the white sheets drawn after it cover its
      // outline.
      p.drawRect(QRectF(1.5, 6.5, 13, 6));
      p.drawRect(QRectF(4.5, 1.5, 7, 5));
      p.drawRect(QRectF(4.5, 9.5, 7, 5));
      break;
    case ReportGlyph::Preview:
    case ReportGlyph::Layout:
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(2.5, 1.5, 9, 13));
      // Without a brush the lens or stroke leaves the page outline below it visible.
      p.setBrush(Qt::NoBrush);
      if (g == ReportGlyph::Preview) {
        p.drawEllipse(QRectF(6.5, 6.5, 6, 6));
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(12, 12), QPointF(15, 15));
      } else {
        p.setPen(QPen(ink, 2));
        p.drawLine(QPointF(6, 12), QPointF(14, 4));
      }
      break;
  }
  return pm;
}

}  // namespace

QIcon ReportGlyphIcon(ReportGlyph Glyph) {
  QIcon icon;
  const QImage bmp = nk::LoadResourceBmp(QString::fromLatin1(FileOf(Glyph)));
  // A width under 2 would make each half zero pixels wide, so it counts as missing. An odd width
  // drops its last column: 33 gives two halves of 16.
  if (!bmp.isNull() && bmp.width() >= 2) {
    // Two pictures side by side: normal, then disabled.
    const int w = bmp.width() / 2;
    icon.addPixmap(QPixmap::fromImage(bmp.copy(0, 0, w, bmp.height())), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(bmp.copy(w, 0, w, bmp.height())), QIcon::Disabled);
    return icon;
  }
  icon.addPixmap(DrawGlyph(Glyph, QColor(0, 0, 128)), QIcon::Normal);
  icon.addPixmap(DrawGlyph(Glyph, QColor(160, 160, 160)), QIcon::Disabled);
  return icon;
}

QIcon ReportWindowIcon() {
  const QString path = nk::ResolveFileCase(ResourcePath + QStringLiteral("Icon_Nokaru.Ico"));
  return QIcon(path);
}

TSpeedButtonEs* MakeGlyphButton(QWidget* Parent, int X, ReportGlyph Glyph, const QString& Hint) {
  auto* b = new TSpeedButtonEs(Parent);
  b->setGeometry(X, 4, 25, 25);
  b->setIcon(ReportGlyphIcon(Glyph));
  b->setIconSize(QSize(16, 16));
  b->setAutoRaise(true);
  b->setToolTip(Hint);
  b->setFocusPolicy(Qt::NoFocus);
  return b;
}

QLabel* MakeColouredLabel(QWidget* Parent, const QFont& Font, const QColor& Colour) {
  auto* l = new QLabel(Parent);
  l->setFont(Font);
  // The palette is copied, changed in one role and set back, which leaves the label's other
  // colours as they were.
  QPalette pal = l->palette();
  pal.setColor(QPalette::WindowText, Colour);
  l->setPalette(pal);
  return l;
}

}  // namespace nk
