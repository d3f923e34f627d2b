#include "viewers/ClickTail.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace nk {
namespace {

class DoubleClickTail : public QObject {
 public:
  DoubleClickTail(const QPoint& global, quint64 pressTime) : at_(global), pressTime_(pressTime) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton) return false;
    if (!pressed_) {
      const int near = QGuiApplication::styleHints()->startDragDistance();
      // The window system's rule for a double click: the time stamps' difference (unsigned, so
      // a stamp before the first press is no double click).
      const quint64 interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
      if (t != QEvent::MouseButtonPress || (me->globalPosition().toPoint() - at_).manhattanLength() > near ||
          me->timestamp() - pressTime_ >= interval) {
        Finish();  // another click: nothing of it is dropped
        return false;
      }
      pressed_ = true;
    }
    if (t == QEvent::MouseButtonRelease) Finish();
    return true;
  }

 private:
  void Finish() {
    qApp->removeEventFilter(this);
    deleteLater();
  }

  QPoint at_;
  quint64 pressTime_;
  bool pressed_ = false;
};

}  // namespace

void DropDoubleClickTail(const QPoint& Global, quint64 PressTime) { new DoubleClickTail(Global, PressTime); }

}  // namespace nk
