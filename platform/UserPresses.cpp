#include "platform/UserPresses.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace nk {
namespace {

quint64 g_presses = 0;

class PressWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* receiver, QEvent* event) override {
    Press press{event->type(), event, 0, 0, 0};
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key held down repeats its press many times a second: the user pressed once.
        if (key->isAutoRepeat()) return false;
        press.what = key->key();
        press.modifiers = key->modifiers().toInt();
        press.stamp = key->timestamp();
        break;
      }
      case QEvent::MouseButtonPress: {
        // The window system gives a press to the window, which hands it on to the widget under
        // the pointer (after the focus has moved) as an event of its own: the window's counts.
        if (event->spontaneous() && !receiver->isWindowType()) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        press.what = static_cast<int>(mouse->button());
        press.modifiers = mouse->modifiers().toInt();
        press.stamp = mouse->timestamp();
        break;
      }
      case QEvent::Close:
        // The close box (or the window manager's key for it) asks to close the window with no
        // press the program could see; the window gets the request, as it gets one from the
        // program's own close(), which Qt sends the same way and which asks the same of the user.
        if (!receiver->isWindowType()) return false;
        break;
      default: return false;
    }
    if (!SamePress(receiver, press)) ++g_presses;
    last_ = receiver;
    lastPress_ = press;
    return false;
  }

 private:
  struct Press {
    QEvent::Type type;
    const QEvent* event;
    int what;
    int modifiers;
    ulong stamp;
  };

  // Whether `press` is the last one on its way on: a key press after the shortcut check that
  // comes before it, handed from its window to the widget with the keys, or from a widget that
  // left it to one of that widget's parents.
  bool SamePress(QObject* receiver, const Press& press) const {
    const Press& last = lastPress_;
    if (!last_ || press.what != last.what || press.modifiers != last.modifiers || press.stamp != last.stamp) return false;
    if (press.type == QEvent::KeyPress && last.type == QEvent::ShortcutOverride) return true;
    if (press.type != last.type || !receiver->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(receiver);
    if (last_->isWindowType()) return static_cast<QObject*>(widget->window()->windowHandle()) == last_.data();
    return press.event == last.event && last_->isWidgetType() && widget->isAncestorOf(static_cast<QWidget*>(last_.data()));
  }

  QPointer<QObject> last_;
  Press lastPress_{QEvent::None, nullptr, 0, 0, 0};
};

}  // namespace

void WatchUserPresses() {
  static QPointer<PressWatch> watch;
  if (watch || !QCoreApplication::instance()) return;
  watch = new PressWatch(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watch);
}

quint64 UserPresses() { return g_presses; }

}  // namespace nk
