#include "viewers/PieHoverLabel.h"

#include <QBitmap>
#include <QImage>
#include <QPainter>

#include "platform/Fonts.h"

namespace nk {

PieHoverLabel::PieHoverLabel(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("PieHoverLabel"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  resize(kWidth, kHeight);
}

// "ＭＳ ゴシック" 9 points bold, as the label bitmap of the original, without smoothing: the
// window's shape is cut from the same pixels the text is drawn with.
QFont PieHoverLabel::LabelFont() const {
  QFont f = MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold);
  f.setPixelSize(12);
  f.setStyleStrategy(QFont::NoAntialias);
  return f;
}

void PieHoverLabel::DrawLines(QPainter& p) const {
  p.setFont(LabelFont());
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, kWidth, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name_);
  p.drawText(QRect(0, kLineHeight, kWidth, kHeight - kLineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, amount_);
}

void PieHoverLabel::ShowAt(const QPoint& Pointer, const QString& Name, const QString& Amount) {
  if (Name != name_ || Amount != amount_ || mask().isEmpty()) {
    name_ = Name;
    amount_ = Amount;
    // The window keeps only the text's own pixels: the white of the bitmap adds nothing.
    QImage shape(kWidth, kHeight, QImage::Format_RGB32);
    shape.fill(Qt::white);
    {
      QPainter p(&shape);
      DrawLines(p);
    }
    QBitmap bits = QBitmap::fromImage(shape.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor));
    setMask(bits.isNull() ? QRegion(0, 0, 1, 1) : QRegion(bits));
    update();
  }
  move(Pointer.x() + 2, Pointer.y() - kHeight - 2);
  show();
  raise();
}

void PieHoverLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  DrawLines(p);
}

}  // namespace nk
