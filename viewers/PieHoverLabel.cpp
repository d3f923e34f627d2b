#include "viewers/PieHoverLabel.h"

#include <QImage>
#include <QPainter>

#include "platform/Fonts.h"

namespace nk {

PieHoverLabel::PieHoverLabel(QWidget* owner) : TScreenHint(owner) { setObjectName(QStringLiteral("PieHoverLabel")); }

void PieHoverLabel::ShowAt(const QPoint& Pointer, const QString& Name, const QString& Amount) {
  name_ = Name;
  amount_ = Amount;
  // "ＭＳ ゴシック" 9 points bold on white: the letters' own pixels, their smoothed edges with them,
  // make the label's shape. Unsmoothed, a font without a bold face of its own is thickened into
  // solid blocks (療, 病, the dotted zeros), which nobody can read.
  QImage label(kWidth, kHeight, QImage::Format_RGB32);
  label.fill(Qt::white);
  {
    QPainter p(&label);
    QFont f = MakeFont(QStringLiteral("ＭＳ ゴシック"), 9, fsBold);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, kWidth, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Name);
    p.drawText(QRect(0, kLineHeight, kWidth, kHeight - kLineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Amount);
  }
  ShowImage(QPoint(Pointer.x() + 2, Pointer.y() - kHeight - 2), label);
}

}  // namespace nk
