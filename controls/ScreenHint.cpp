#include "controls/ScreenHint.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>

TScreenHint::TScreenHint(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus) {
  setObjectName(QStringLiteral("ScreenHint"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void TScreenHint::ShowImage(const QPoint& TopLeft, const QImage& Picture) {
  if (Picture.isNull()) {
    hide();
    return;
  }
  if (Picture != picture_) {
    picture_ = Picture.convertToFormat(QImage::Format_RGB32);
    resize(picture_.size());
    const QBitmap bits = QBitmap::fromImage(picture_.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor));
    const QRegion shape(bits);
    // A picture without ink shows nothing (an empty mask would show the whole window).
    if (shape.isEmpty()) {
      hide();
      return;
    }
    setMask(shape);
    update();
  }
  // The owner's window as it stands now (the owner may have been placed in another since).
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  if (window != watched_) {
    if (watched_) watched_->removeEventFilter(this);
    watched_ = window;
    if (watched_) watched_->installEventFilter(this);
  }
  move(TopLeft);
  show();
  raise();
}

void TScreenHint::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

bool TScreenHint::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)) hide();
  return QWidget::eventFilter(watched, event);
}
