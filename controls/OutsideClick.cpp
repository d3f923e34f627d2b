#include "controls/OutsideClick.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include "platform/HeldButtons.h"

namespace nk {

namespace {

// How often the window system is asked whether the button is still down while its release is
// awaited.
constexpr int kReleasePollMs = 10;

// One press passed on: watches the program's input until the press's release has reached the
// target window, then goes. A release may come before the press has been given again, reach
// the closed list's window, reach the target on its own, or reach no window of ours at all (a
// press and release that arrive together, the list's window gone before the release is read):
// then the window system's word that the button is up ends the press, and a release of it that
// still comes later belongs to the press already ended.
class OutsidePress : public QObject {
 public:
  OutsidePress(QWidget* target, const QMouseEvent& press, QWidget* closed)
      : QObject(qApp),
        FTarget(target->window()),
        FWindow(target->window()->windowHandle()),
        FClosed(closed),
        FGlobal(press.globalPosition()),
        FReleaseAt(press.globalPosition()),
        FButton(press.button()),
        FModifiers(press.modifiers()),
        FDevice(press.pointingDevice()) {
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { Replay(); }, Qt::QueuedConnection);
    FPoll.setInterval(kReleasePollMs);
    connect(&FPoll, &QTimer::timeout, this, [this] {
      if (!(HeldMouseButtons() & FButton)) Release();
    });
  }
  ~OutsidePress() override {
    if (FClosed) FClosed->deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!event->spontaneous() || !watched->isWindowType()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
      // A new press: the old one was let go meanwhile, unseen.
      if (FStage != Stage::Waiting) Finish();
      Release();
      return false;
    }
    if (type != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != FButton) return false;
    switch (FStage) {
      case Stage::Waiting:  // came first: it follows the press once that has been given again
        FReleaseAt = static_cast<QMouseEvent*>(event)->globalPosition();
        FReleasedEarly = true;
        return true;
      case Stage::Pressed:
        if (watched == FWindow) {  // reaches the pressed control on its own
          Finish();
          return false;
        }
        FReleaseAt = static_cast<QMouseEvent*>(event)->globalPosition();
        Finish();
        Release();  // went to another window (the closed list's): it belongs to the press
        return true;
      case Stage::Released:  // the press was ended on the window system's word: this is its release
        Finish();
        return true;
    }
    return false;
  }

 private:
  enum class Stage { Waiting, Pressed, Released };

  void Replay() {
    if (FStage != Stage::Waiting) return;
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
    FStage = Stage::Pressed;
    // The press may open a window with a loop of its own, in which this watcher may end.
    const QPointer<OutsidePress> self(this);
    QCoreApplication::sendEvent(FWindow, &press);
    if (!self || FStage != Stage::Pressed) return;
    if (FReleasedEarly) {
      Finish();
      Release();
      return;
    }
    if (!(HeldMouseButtons() & FButton)) {
      Release();
      return;
    }
    FPoll.start();
  }

  // Gives the target the press's release; the watcher may end meanwhile (the release's click may
  // open a window with a loop of its own): nothing follows the release here.
  void Release() {
    if (FStage != Stage::Pressed) return;
    FStage = Stage::Released;
    FPoll.stop();
    if (!FWindow) return;
    const QPointF local = FWindow->mapFromGlobal(FReleaseAt);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, FReleaseAt, FButton, Qt::NoButton, FModifiers,
                        FDevice);
    QCoreApplication::sendEvent(FWindow, &release);
  }

  void Finish() {
    if (FFinished) return;
    FFinished = true;
    FPoll.stop();
    qApp->removeEventFilter(this);
    deleteLater();
  }

  QPointer<QWidget> FTarget;   // the top-level widget under the pointer
  QPointer<QWindow> FWindow;   // its window, which gets the press and its release
  QPointer<QWidget> FClosed;   // the closed list, kept while its window may still get the release
  QPointF FGlobal;             // where the press was, on the screen
  QPointF FReleaseAt;          // where the release was, once seen
  Qt::MouseButton FButton;
  Qt::KeyboardModifiers FModifiers;
  const QPointingDevice* FDevice;
  QTimer FPoll;                // asks for the button state while the release is awaited
  Stage FStage = Stage::Waiting;
  bool FReleasedEarly = false;  // the release came before the press was given again
  bool FFinished = false;
};

}  // namespace

void PassOnOutsidePress(QWidget* target, const QMouseEvent& press, QWidget* closed) {
  if (target == nullptr || target->window()->windowHandle() == nullptr) {
    if (closed) closed->deleteLater();
    return;
  }
  new OutsidePress(target, press, closed);
}

}  // namespace nk
