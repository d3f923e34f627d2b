#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace nk {

TColor BackgroundColorOf(const QWidget* widget) {
  if (!widget) return clBtnFace;
  return FromQColor(widget->palette().color(widget->backgroundRole()));
}

}  // namespace nk

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  resize(105, 105);
}

TColor TPaintBox::Color() const {
  return FParentColor ? nk::BackgroundColorOf(parentWidget()) : FColor;
}

void TPaintBox::SetColor(TColor value) {
  FColor = value;
  FParentColor = false;
  update();
}

void TPaintBox::SetParentColor(bool value) {
  FParentColor = value;
  update();
}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

void TPaintBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TPaintBox::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TPaintBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TPaintBox::Click() {
  if (OnClick) OnClick(this);
}

void TPaintBox::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TPaintBox::paintEvent(QPaintEvent*) {
  TCanvas canvas(this);
  canvas.Font.Assign(font());
  canvas.Brush.Color = Color();
  FCanvas = &canvas;
  Paint();
  FCanvas = nullptr;
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) FPressed = true;
  MouseDown(nk::MouseButtonOf(event->button()), nk::ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  MouseMove(nk::ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

// A click is a left press and release both inside, reported before the mouse-up event.
void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const bool click = event->button() == Qt::LeftButton && FPressed && rect().contains(p);
  if (event->button() == Qt::LeftButton) FPressed = false;
  if (click) Click();
  MouseUp(nk::MouseButtonOf(event->button()), nk::ShiftStateOf(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  DblClick();
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) FPressed = true;
  MouseDown(nk::MouseButtonOf(event->button()),
            nk::ShiftStateOf(event->modifiers(), event->buttons()) | ssDouble, p.x(), p.y());
}

void TPaintBox::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  MouseEnter();
}

void TPaintBox::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  MouseLeave();
}
