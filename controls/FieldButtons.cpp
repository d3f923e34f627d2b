/*
 * Makes the pictures, buttons and labels that dialogs put around their input fields, and recolours
 * fields and panels as their state changes. Pictures are taken from the installation first, and a
 * null image leads to one drawn here with QPainter. A button gets its icon through FieldGlyphIcon,
 * which falls back to DrawnGlyph. The colour functions change a copy of the widget's palette and
 * set it back, so its other roles stay as they were.
 */
#include "controls/FieldButtons.h"

#include <QApplication>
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

QPixmap ResourceImage(const QString& name) {
  QImage image(ResolveFileCase(ResourcePath + name));
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

namespace {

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
      // An outline of width 8 covers 9 pixels, 1 to 9, so the red band is 9 wide to reach both
      // edges.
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

QPixmap TitleMark(int Side) {
  QPixmap image = ResourceImage(QStringLiteral("Mark_Title.Bmp"));
  // The installed bitmap is returned at its own size; Side counts only for the drawn mark.
  if (!image.isNull()) return image;
  // Drawn at 32 pixels and made smaller for a smaller place: one drawing at every size.
  if (Side != 32) return TitleMark(32).scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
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

QIcon FieldGlyphIcon(FieldGlyph glyph) {
  // The position in PopupButtonBmp: a further glyph would fall through to entry 2 here.
  const size_t index = glyph == FieldGlyph::Popup ? 0 : glyph == FieldGlyph::Calendar ? 1 : 2;
  const QImage& image = PopupButtonBmp[index];
  return image.isNull() ? QIcon(DrawnGlyph(glyph)) : QIcon(QPixmap::fromImage(image));
}

QToolButton* MakeFieldButton(QWidget* parent, FieldGlyph glyph) {
  auto* b = new QToolButton(parent);
  b->setAutoRaise(true);
  // A click leaves the keyboard focus where it was, in the field being edited.
  b->setFocusPolicy(Qt::NoFocus);
  b->resize(17, 21);
  b->setIcon(FieldGlyphIcon(glyph));
  b->setIconSize(QSize(11, 11));
  return b;
}

void SetFieldColor(QWidget* field, bool editable, TColor lockedColor) {
  QPalette pal = field->palette();
  const QColor c = ToQColor(editable ? clWindow : lockedColor);
  pal.setColor(QPalette::Base, c);
  pal.setColor(QPalette::Disabled, QPalette::Base, c);
  pal.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  field->setPalette(pal);
  field->setAutoFillBackground(true);
}

void LockPanel(QWidget* panel, bool locked) {
  panel->setEnabled(!locked);
  QPalette pal = panel->palette();
  const QPalette app = QApplication::palette(panel);
  // Only the Disabled colours are written. Locking copies the Active ones into them, and unlocking
  // takes the application's back, so the usual greying returns.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(QPalette::Disabled, role, locked ? pal.color(QPalette::Active, role) : app.color(QPalette::Disabled, role));
  panel->setPalette(pal);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w, int h) {
  auto* l = new QLabel(text, parent);
  // A negative width fits the text: a hint of 60 gives 64.
  if (w < 0) w = l->sizeHint().width() + 4;
  l->setGeometry(x, y, w, h);
  return l;
}

}  // namespace nk
