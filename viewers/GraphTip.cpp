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

// One pixel off the pointer: where a window system cannot let the pointer through a window (an X
// server without input shapes), the pointer's own pixel outside the box still stays with the graph.
QPoint GraphTipPlace(const QPoint& Pointer, const QRect& Screen) {
  const auto side = [](int at, int size, int first, int last) {
    if (at + 1 + size <= last + 1) return std::max(at + 1, first);
    return std::max(at - size, first);  // no room after the pointer: before it
  };
  return QPoint(side(Pointer.x(), GraphTipBox::kWidth, Screen.left(), Screen.right()),
                side(Pointer.y(), GraphTipBox::kHeight, Screen.top(), Screen.bottom()));
}

}  // namespace nk
