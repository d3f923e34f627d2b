/*
 * Shows one line of text and, with auto-size on, fits the widget's width to it. SetCaption and
 * SetAutoSize refit at once, while a change to Alignment or DefaultWidth, being plain fields,
 * reaches the width only at the next refit. Mouse releases go out through OnMouseUp in widget
 * coordinates.
 */
#include "reports/frame/EditLabelEs.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TEditLabelEs::TEditLabelEs(QWidget* parent) : QWidget(parent) {}

void TEditLabelEs::SetCaption(const QString& caption) {
  caption_ = caption;
  FitWidth();
  update();
}

void TEditLabelEs::SetAutoSize(bool on) {
  autoSize_ = on;
  FitWidth();
}

void TEditLabelEs::FitWidth() {
  if (!autoSize_) return;
  const int w = caption_.isEmpty() ? DefaultWidth : QFontMetrics(font()).horizontalAdvance(caption_) + 1;
  QRect r = geometry();
  switch (Alignment) {
    // QRect's right edge is left + width - 1, hence the + 1. A label at left 10, width 100 has
    // right 109; for w = 40 the left becomes 70 and the right stays 109.
    case taRightJustify: r.setLeft(r.right() + 1 - w); break;
    case taCenter: r = QRect(r.center().x() - w / 2, r.top(), w, r.height()); break;
    case taLeftJustify: r.setWidth(w); break;
  }
  setGeometry(r);
}

void TEditLabelEs::paintEvent(QPaintEvent*) {
  if (caption_.isEmpty()) return;
  QPainter p(this);
  p.setFont(font());
  p.setPen(nk::ToQColor(FontColor));
  const Qt::Alignment h = Alignment == taRightJustify ? Qt::AlignRight
                          : Alignment == taCenter     ? Qt::AlignHCenter
                                                      : Qt::AlignLeft;
  p.drawText(rect(), static_cast<int>(h | Qt::AlignVCenter | Qt::TextSingleLine), caption_);
}

void TEditLabelEs::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (!OnMouseUp) return;
  const TMouseButton b = event->button() == Qt::RightButton   ? mbRight
                         : event->button() == Qt::MiddleButton ? mbMiddle
                                                               : mbLeft;
  const QPoint p = event->position().toPoint();
  OnMouseUp(this, b, nk::ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}
