#include "viewers/GraphTip.h"

#include <QPainter>

#include <algorithm>

#include "platform/Fonts.h"

namespace nk {

GraphTipBox::GraphTipBox(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("AccGraphTip"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFont(MakeFont(QStringLiteral("ＭＳ ゴシック"), kFontPoints));
  resize(kWidth, kHeight);
  hide();
}

void GraphTipBox::ShowAt(const QPoint& At, const QString& Text) {
  const QWidget* p = parentWidget();
  const int x = std::clamp(At.x(), 0, std::max(0, p->width() - kWidth));
  const int y = std::clamp(At.y(), 0, std::max(0, p->height() - kHeight));
  if (Text != text_) {
    text_ = Text;
    update();
  }
  move(x, y);
  raise();
  show();
}

void GraphTipBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

}  // namespace nk
