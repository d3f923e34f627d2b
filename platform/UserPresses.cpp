#include "platform/UserPresses.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace nk {
namespace {

quint64 g_presses = 0;

class PressWatch : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* receiver, QEvent* event) override {
    int what = 0;
    ulong stamp = 0;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        what = key->key();
        stamp = key->timestamp();
        break;
      }
      case QEvent::MouseButtonPress: {
        // The window system gives a press to the window, which hands it on to the widget under
        // the pointer (after the focus has moved) as an event of its own: the window's counts.
        if (event->spontaneous() && !receiver->isWindowType()) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        what = -static_cast<int>(mouse->button());
        stamp = mouse->timestamp();
        break;
      }
      default: return false;
    }
    if (!SamePress(receiver, event, what, stamp)) ++g_presses;
    last_ = receiver;
    lastEvent_ = event;
    lastType_ = event->type();
    lastWhat_ = what;
    lastStamp_ = stamp;
    return false;
  }

 private:
  // The event the last press came in, handed on from its window to a widget of it, or from a
  // widget that left it to one of that widget's parents.
  bool SamePress(QObject* receiver, QEvent* event, int what, ulong stamp) const {
    if (!last_ || event != lastEvent_ || event->type() != lastType_ || what != lastWhat_ || stamp != lastStamp_)
      return false;
    if (!receiver->isWidgetType()) return false;
    if (last_->isWindowType()) return true;
    return last_->isWidgetType() && static_cast<QWidget*>(receiver)->isAncestorOf(static_cast<QWidget*>(last_.data()));
  }

  QPointer<QObject> last_;
  const QEvent* lastEvent_ = nullptr;
  QEvent::Type lastType_ = QEvent::None;
  int lastWhat_ = 0;
  ulong lastStamp_ = 0;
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
