#include "controls/OutsideClick.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include "platform/HeldButtons.h"

namespace nk {

namespace {

// How often the window system is asked whether the button is still down while its release is
// awaited.
constexpr int kReleasePollMs = 10;
// How long after the press a second press is still awaited as its double click's. The times of
// the two presses decide; this only bounds the wait, long enough for a program busy meanwhile to
// read the second press.
constexpr int kSecondPressWaitMs = 5000;

// One press passed on: watches the program's input until the press's release has reached the
// target window, then goes. A release may come before the press has been given again, reach
// the closed list's window, reach the target on its own, or reach no window of ours at all (a
// press and release that arrive together, the list's window gone before the release is read):
// then the window system's word that the button is up ends the press, and a release of it that
// still comes later belongs to the press already ended. The press was the list's, so Qt counts no
// double click from it: a second press on the target soon after is handed on as the double click
// it is, as Qt does with no list open.
class OutsidePress : public QObject {
 public:
  OutsidePress(QWidget* target, const QMouseEvent& press, QWidget* closed)
      : QObject(qApp),
        FTarget(target->window()),
        FWindow(target->window()->windowHandle()),
        FClosed(closed),
        FClosedWindow(closed ? closed->windowHandle() : nullptr),
        FGlobal(press.globalPosition()),
        FReleaseAt(press.globalPosition()),
        FButton(press.button()),
        FModifiers(press.modifiers()),
        FDevice(press.pointingDevice()),
        FPressTime(press.timestamp()) {
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(this, [this] { Replay(); }, Qt::QueuedConnection);
    FPoll.setInterval(kReleasePollMs);
    connect(&FPoll, &QTimer::timeout, this, [this] {
      if (!(HeldMouseButtons() & FButton)) ReleaseWhereThePointerIs();
    });
  }
  ~OutsidePress() override {
    if (FClosed) FClosed->deleteLater();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && FReplaying) PopupShown(watched);
    if (FHidePress && event->type() == QEvent::MouseButtonPress && !watched->isWindowType()) {
      FHidePress = false;
      return true;
    }
    if (!event->spontaneous() || !watched->isWindowType()) return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) return NextPress(watched, static_cast<QMouseEvent*>(event));
    if (type != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != FButton) return false;
    switch (FStage) {
      case Stage::Waiting:  // came first: it follows the press once that has been given again
        FReleaseAt = static_cast<QMouseEvent*>(event)->globalPosition();
        FReleasedEarly = true;
        return true;
      case Stage::Pressed:
        if (watched == FWindow) {  // reaches the pressed control on its own
          PressEnded();
          return false;
        }
        FReleaseAt = static_cast<QMouseEvent*>(event)->globalPosition();
        PressEnded();
        Release();  // went to another window (the closed list's): it belongs to the press
        return true;
      case Stage::Released:  // the press was ended on the window system's word: this is its release
        PressEnded();
        return true;
      case Stage::Ended:
        return false;
    }
    return false;
  }

 private:
  // Waiting: the press not given again yet; Pressed: given, its release awaited; Released: ended
  // on the window system's word, its own release still to come; Ended: only a second press awaited.
  enum class Stage { Waiting, Pressed, Released, Ended };

  // A new press (or Qt's double click): the press passed on is given first, and ended (its button
  // was let go meanwhile, unseen); a second press of the same button soon after, near it and on
  // its window, that Qt does not count as a double click is handed on as one.
  bool NextPress(QObject* watched, QMouseEvent* press) {
    // The double click Qt counted on the closed list's window: it has been handed on already.
    if (FSecond && press->type() == QEvent::MouseButtonDblClick && watched != FWindow) return true;
    if (FStage == Stage::Ended && FSecond) return ThirdPress(watched, press);
    const QPointer<OutsidePress> self(this);
    if (FStage == Stage::Waiting) Replay();
    if (!self) return false;
    if (FStage == Stage::Pressed) {
      FReleaseAt = press->globalPosition();
      Release();
    }
    if (!self) return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = press->globalPosition() - FGlobal;
    // While the program was busy the second press too may have gone to the closed list's window,
    // which held the pointer when it came: then Qt may count the double click itself, on the list.
    const bool qtCounted = press->flags() & Qt::MouseEventCreatedDoubleClick;
    const bool onTarget = watched == FWindow ? !qtCounted : FClosedWindow && watched == FClosedWindow;
    const bool second = FReplayed && !FSecond && press->type() == QEvent::MouseButtonPress &&
                        press->button() == FButton && onTarget &&
                        press->timestamp() >= FPressTime &&
                        press->timestamp() - FPressTime < static_cast<quint64>(hints->mouseDoubleClickInterval()) &&
                        qMax(qAbs(moved.x()), qAbs(moved.y())) <= hints->mouseDoubleClickDistance();
    if (!second || !FWindow) {
      Finish();
      return false;
    }
    // As Qt hands on a double click's second press: the window takes the press (the control
    // pressed gets the release), the control the double click alone.
    const QPointF local = FWindow->mapFromGlobal(press->globalPosition());
    QMouseEvent again(QEvent::MouseButtonPress, local, local, press->globalPosition(), press->button(),
                      press->buttons(), press->modifiers(), press->pointingDevice());
    again.setTimestamp(press->timestamp());
    QMouseEvent twice(QEvent::MouseButtonDblClick, local, local, press->globalPosition(), press->button(),
                      press->buttons(), press->modifiers(), press->pointingDevice());
    twice.setTimestamp(press->timestamp());
    const QPointer<QWindow> window = FWindow;
    FHidePress = true;
    QCoreApplication::sendEvent(window, &again);
    if (!self) return true;
    FHidePress = false;
    // Its release is followed as the first press's was: it may go to the closed list's window too.
    FSecond = true;
    FStage = Stage::Pressed;
    FReleaseAt = press->globalPosition();
    if (window) QCoreApplication::sendEvent(window, &twice);
    if (!self || FStage != Stage::Pressed) return true;
    if (!(HeldMouseButtons() & FButton)) ReleaseWhereThePointerIs();
    else FPoll.start();
    return true;
  }

  // Qt saw the double click's second press as a first one, so it counts the next press as a
  // double click: after a double click a press is a press (a field's triple click selects all).
  bool ThirdPress(QObject* watched, QMouseEvent* press) {
    const bool qtCounted = press->flags() & Qt::MouseEventCreatedDoubleClick;
    if (press->type() == QEvent::MouseButtonPress && qtCounted && watched == FWindow && press->button() == FButton) {
      QMouseEvent plain(QEvent::MouseButtonPress, press->position(), press->scenePosition(), press->globalPosition(),
                        press->button(), press->buttons(), press->modifiers(), press->pointingDevice());
      plain.setTimestamp(press->timestamp());
      FDropDoubleClick = true;
      const QPointer<QWindow> window = FWindow;
      QCoreApplication::sendEvent(window, &plain);
      return true;
    }
    const bool drop = FDropDoubleClick && press->type() == QEvent::MouseButtonDblClick && watched == FWindow;
    Finish();
    return drop;
  }

  // The press ends on the window system's word that the button is up: its release is handed on
  // where the pointer is now, where the button was let go (or near it).
  void ReleaseWhereThePointerIs() {
    if (FStage != Stage::Pressed) return;
    FReleaseAt = QCursor::pos();
    Release();
  }

  // The press has had its release: the closed list goes, a second press is still awaited.
  void PressEnded() {
    FStage = Stage::Ended;
    FPoll.stop();
    if (FSecond) {  // the double click's second press: only a third press is awaited
      QTimer::singleShot(kSecondPressWaitMs, this, [this] { Finish(); });
      return;
    }
    if (FClosed) FClosed->deleteLater();
    QTimer::singleShot(kSecondPressWaitMs, this, [this] { Finish(); });
  }

  void Replay() {
    if (FStage != Stage::Waiting) return;
    if (!FWindow || !FWindow->isVisible() || !FTarget) {
      Finish();
      return;
    }
    FReplayed = true;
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
    FReplaying = true;
    QCoreApplication::sendEvent(FWindow, &press);
    if (!self) return;
    FReplaying = false;
    if (FStage != Stage::Pressed) return;
    if (FReleasedEarly) {
      PressEnded();
      Release();
      return;
    }
    if (!(HeldMouseButtons() & FButton)) {
      ReleaseWhereThePointerIs();
      return;
    }
    FPoll.start();
  }

  // The press given again opened a pop-up (a menu on the right press, a combo box's list): with
  // no list open the press's release goes to it, which holds the mouse from then on. A release
  // already read (or one the window system says has happened) is handed to it; one still to come
  // reaches it on its own. A release the window system reported but the program has not read yet
  // is awaited and dropped.
  void PopupShown(QObject* watched) {
    auto* popup = qobject_cast<QWidget*>(watched);
    if (!popup || !popup->isWindow() || popup->windowType() != Qt::Popup || popup == FClosed) return;
    if (FStage != Stage::Pressed) return;
    FReplaying = false;
    if (FReleasedEarly || !(HeldMouseButtons() & FButton)) {
      const QPointF at = FReleasedEarly ? FReleaseAt : QCursor::pos();
      const QPointer<QWidget> target = popup;
      const Qt::MouseButton button = FButton;
      const Qt::KeyboardModifiers modifiers = FModifiers;
      const QPointingDevice* device = FDevice;
      // After the pop-up is shown, in its loop when it runs one.
      QMetaObject::invokeMethod(qApp, [target, at, button, modifiers, device] {
        if (!target || !target->isVisible() || !target->windowHandle()) return;
        const QPointF local = target->windowHandle()->mapFromGlobal(at);
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, at, button, Qt::NoButton, modifiers, device);
        QCoreApplication::sendEvent(target->windowHandle(), &release);
      }, Qt::QueuedConnection);
    }
    if (!FReleasedEarly && !(HeldMouseButtons() & FButton)) {
      // The release not read yet may still come, to the closed list's window, which Qt hands on
      // to the pop-up as a second release (a choice box's list closes on it): it is this press's.
      FStage = Stage::Released;
      FPoll.stop();
      return;
    }
    FStage = Stage::Ended;
    Finish();
  }

  // Gives the target the press's release; the watcher may end meanwhile (the release's click may
  // open a window with a loop of its own): nothing follows the release here.
  void Release() {
    if (FStage != Stage::Pressed && FStage != Stage::Ended) return;
    if (FStage == Stage::Pressed) FStage = Stage::Released;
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
  QPointer<QWindow> FClosedWindow;  // its window
  QPointF FGlobal;             // where the press was, on the screen
  QPointF FReleaseAt;          // where the release was, once seen
  Qt::MouseButton FButton;
  Qt::KeyboardModifiers FModifiers;
  const QPointingDevice* FDevice;
  quint64 FPressTime;          // the window system's time of the press
  QTimer FPoll;                // asks for the button state while the release is awaited
  Stage FStage = Stage::Waiting;
  bool FReleasedEarly = false;  // the release came before the press was given again
  bool FFinished = false;
  bool FReplayed = false;       // the press was given to the target
  bool FReplaying = false;      // the press is being given to the target
  bool FHidePress = false;      // a double click's second press is going to its window, not its control
  bool FSecond = false;         // the double click's second press has been handed on
  bool FDropDoubleClick = false;  // the third press went on as a press: Qt's double click goes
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
