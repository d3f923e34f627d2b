#include "controls/ScreenHint.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>

#include "platform/FrontWindow.h"

// Transparent to input, the window's input shape on X is empty, so that the pointer over the hint
// stays with the window beneath. Qt's X platform adds "stays on top" to every tool tip window; when
// the window's own flags lack it, the first show makes the native window anew, and Qt, taking the
// new one for transparent already, leaves it the whole input shape: the hint would take the pointer
// on every pixel it draws. With the flag given here the window is made once, and transparent.
TScreenHint::TScreenHint(QWidget* owner, bool SeeThrough)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput |
                         Qt::WindowDoesNotAcceptFocus),
      seeThrough_(SeeThrough) {
  setObjectName(QStringLiteral("ScreenHint"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // A window of its own is not hidden with its owner: the owner's hiding takes it down.
  if (owner != nullptr) owner->installEventFilter(this);
}

void TScreenHint::ShowImage(const QPoint& TopLeft, const QImage& Picture) {
  if (Picture.isNull()) {
    hide();
    return;
  }
  // The owner's window as it stands now (the owner may have been placed in another since).
  QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
  if (window != watched_) {
    if (watched_ && watched_ != parentWidget()) watched_->removeEventFilter(this);
    watched_ = window;
    if (watched_) watched_->installEventFilter(this);
  }
  // Only over the window in front: one behind another still gets the pointer's moves over the
  // part of it that shows.
  if (!nk::IsFrontWindow(window)) {
    hide();
    return;
  }
  if (Picture != picture_) {
    picture_ = Picture.convertToFormat(QImage::Format_RGB32);
    resize(picture_.size());
    if (seeThrough_) {
      const QBitmap bits = QBitmap::fromImage(picture_.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor));
      const QRegion shape(bits);
      // A picture without ink shows nothing (an empty mask would show the whole window).
      if (shape.isEmpty()) {
        picture_ = QImage();
        hide();
        return;
      }
      setMask(shape);
    }
    update();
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
  if (event->type() == QEvent::Hide && watched == parentWidget()) hide();
  if (watched == watched_ && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)) hide();
  return QWidget::eventFilter(watched, event);
}
