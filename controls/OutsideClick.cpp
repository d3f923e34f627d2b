#include "controls/OutsideClick.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace nk {

namespace {

// How often the button state is read while a release is awaited that the window system may
// have delivered to no window of ours.
constexpr int kReleasePollMs = 10;

// One press passed on: watches the program's input until the press's release has reached the
// target window, then goes.
class OutsidePress : public QObject {
 public:
  OutsidePress(QWidget* target, const QMouseEvent& press)
      : QObject(qApp),
        FTarget(target->window()),
        FWindow(target->window()->windowHandle()),
        FGlobal(press.globalPosition()),
        FReleaseAt(press.globalPosition()),
        FButton(press.button()),
        FModifiers(press.modifiers()),
        FDevice(press.pointingDevice()) {
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { Replay(); }, Qt::QueuedConnection);
    FPoll.setInterval(kReleasePollMs);
    connect(&FPoll, &QTimer::timeout, this, [this] {
      if (!(QGuiApplication::mouseButtons() & FButton)) ReleaseAndFinish();
    });
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (FDone || !event->spontaneous() || !watched->isWindowType()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonPress) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
      // A new press: the old one was let go meanwhile, unseen.
      if (FPressSent) ReleaseAndFinish();
      return false;
    }
    if (mouse->button() != FButton) return false;
    FReleaseAt = mouse->globalPosition();
    if (!FPressSent) {  // came first: it follows the press once that has been given again
      FReleased = true;
      return true;
    }
    if (watched == FWindow) {  // reaches the pressed control on its own
      Finish();
      return false;
    }
    ReleaseAndFinish();  // went to another window (the closed list's): it belongs to the press
    return true;
  }

 private:
  void Replay() {
    if (FDone) return;
    if (!FWindow || !FWindow->isVisible() || !FTarget) {
      Finish();
      return;
    }
    // As a click on another window does: that window comes to the front and gets the keys.
    if (!FTarget->isActiveWindow()) {
      FTarget->activateWindow();
      FTarget->raise();
    }
    const QPointF local = FWindow->mapFromGlobal(FGlobal);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, FGlobal, FButton, FButton, FModifiers, FDevice);
    QCoreApplication::sendEvent(FWindow, &press);
    FPressSent = true;
    if (FReleased || !(QGuiApplication::mouseButtons() & FButton)) {
      ReleaseAndFinish();
      return;
    }
    FPoll.start();
  }

  void ReleaseAndFinish() {
    if (FDone) return;
    Finish();
    if (!FWindow) return;
    const QPointF local = FWindow->mapFromGlobal(FReleaseAt);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, FReleaseAt, FButton, Qt::NoButton, FModifiers,
                        FDevice);
    QCoreApplication::sendEvent(FWindow, &release);
  }

  void Finish() {
    FDone = true;
    FPoll.stop();
    qApp->removeEventFilter(this);
    deleteLater();
  }

  QPointer<QWidget> FTarget;   // the top-level widget under the pointer
  QPointer<QWindow> FWindow;   // its window, which gets the press and its release
  QPointF FGlobal;             // where the press was, on the screen
  QPointF FReleaseAt;          // where the release was, once seen
  Qt::MouseButton FButton;
  Qt::KeyboardModifiers FModifiers;
  const QPointingDevice* FDevice;
  QTimer FPoll;                // reads the button state while the release is awaited
  bool FPressSent = false;     // the press has been given again
  bool FReleased = false;      // the release came before that
  bool FDone = false;
};

}  // namespace

void PassOnOutsidePress(QWidget* target, const QMouseEvent& press) {
  if (target == nullptr || target->window()->windowHandle() == nullptr) return;
  new OutsidePress(target, press);
}

}  // namespace nk
