#include "viewers/GraphTip.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "platform/Fonts.h"

namespace nk {

GraphTipBox::GraphTipBox(QWidget* owner) : TScreenHint(owner, false) { setObjectName(QStringLiteral("AccGraphTip")); }

QFont GraphTipBox::Font() { return MakeFont(QStringLiteral("ＭＳ ゴシック"), kFontPoints); }

void GraphTipBox::ShowAt(const QPoint& Pointer, const QString& Text) {
  text_ = Text;
  QImage box(kWidth, kHeight, QImage::Format_RGB32);
  box.fill(Qt::white);
  {
    QPainter p(&box);
    p.setFont(Font());
    p.setPen(Qt::black);
    p.drawText(box.rect(), Qt::AlignCenter | Qt::TextSingleLine, Text);
  }
  const QScreen* screen = QGuiApplication::screenAt(Pointer);
  if (screen == nullptr && parentWidget() != nullptr) screen = parentWidget()->screen();
  const QRect area = screen != nullptr ? screen->geometry() : QRect(Pointer, QSize(kWidth, kHeight));
  ShowImage(GraphTipPlace(Pointer, area), box);
}

QPoint GraphTipPlace(const QPoint& Pointer, const QRect& Screen) {
  const int x = std::max(std::min(Pointer.x(), Screen.right() + 1 - GraphTipBox::kWidth), Screen.left());
  const int y = std::max(std::min(Pointer.y(), Screen.bottom() + 1 - GraphTipBox::kHeight), Screen.top());
  return QPoint(x, y);
}

}  // namespace nk
