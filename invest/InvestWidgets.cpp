#include "invest/InvestWidgets.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QToolButton>

#include "platform/Color.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

QPixmap ResourceImage(const QString& name) {
  QImage image(ResolveFileCase(ResourcePath + name));
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QPixmap DrawnGlyph(FieldGlyph glyph) {
  QPixmap pm(11, 11);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(Qt::black);
  p.setBrush(Qt::black);
  switch (glyph) {
    case FieldGlyph::Popup:
      p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(9, 3), QPoint(5, 7)}));
      break;
    case FieldGlyph::Calendar:
      p.setBrush(Qt::white);
      p.drawRect(1, 1, 8, 8);
      p.fillRect(1, 1, 9, 3, QColor(160, 0, 0));
      p.drawPoint(4, 6);
      p.drawPoint(6, 6);
      break;
    case FieldGlyph::Calculator:
      p.setBrush(QColor(230, 230, 230));
      p.drawRect(1, 0, 8, 10);
      p.fillRect(3, 2, 5, 2, Qt::black);
      for (int y : {6, 8})
        for (int x : {3, 5, 7}) p.drawPoint(x, y);
      break;
  }
  return pm;
}

}  // namespace

QPixmap InvestTitleMark() {
  QPixmap image = ResourceImage(QStringLiteral("Mark_Title.Bmp"));
  if (!image.isNull()) return image;
  QPixmap mark(32, 32);
  mark.fill(Qt::transparent);
  QPainter p(&mark);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 64, 128), 2));
  p.setBrush(QColor(64, 128, 200));
  p.drawEllipse(QRectF(3, 3, 26, 26));
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9, 21), QPointF(14, 15));
  p.drawLine(QPointF(14, 15), QPointF(18, 18));
  p.drawLine(QPointF(18, 18), QPointF(24, 10));
  return mark;
}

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

QIcon FieldGlyphIcon(FieldGlyph glyph) {
  const size_t index = glyph == FieldGlyph::Popup ? 0 : glyph == FieldGlyph::Calendar ? 1 : 2;
  const QImage& image = PopupButtonBmp[index];
  return image.isNull() ? QIcon(DrawnGlyph(glyph)) : QIcon(QPixmap::fromImage(image));
}

QToolButton* MakeFieldButton(QWidget* parent, FieldGlyph glyph) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->resize(17, 21);
  b->setIcon(FieldGlyphIcon(glyph));
  b->setIconSize(QSize(11, 11));
  return b;
}

void SetFieldColor(QWidget* field, bool editable) {
  QPalette pal = field->palette();
  const QColor c = ToQColor(editable ? clWindow : clBtnFace);
  pal.setColor(QPalette::Base, c);
  pal.setColor(QPalette::Disabled, QPalette::Base, c);
  pal.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  field->setPalette(pal);
  field->setAutoFillBackground(true);
}

QLabel* MakeHeaderBand(QWidget* dialog) {
  auto* header = new QWidget(dialog);
  header->setGeometry(0, 0, dialog->width(), kInvestHeaderHeight);
  header->setAutoFillBackground(true);
  QPalette hp = header->palette();
  hp.setColor(QPalette::Window, QColor(51, 102, 153));
  header->setPalette(hp);
  auto* mark = new QLabel(header);
  mark->setPixmap(InvestTitleMark());
  mark->setGeometry(8, 6, 32, 32);
  auto* caption = new QLabel(header);
  caption->setGeometry(48, 6, dialog->width() - 56, 32);
  QFont hf = caption->font();
  hf.setPixelSize(16);
  hf.setBold(true);
  caption->setFont(hf);
  QPalette lp = caption->palette();
  lp.setColor(QPalette::WindowText, Qt::white);
  caption->setPalette(lp);
  return caption;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  if (w < 0) w = l->sizeHint().width() + 4;
  l->setGeometry(x, y, w, h);
  return l;
}

}  // namespace nk
