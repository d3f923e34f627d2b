#include "viewers/ClickTail.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>

namespace nk {
namespace {

class DoubleClickTail : public QObject {
 public:
  explicit DoubleClickTail(const QPoint& global) : at_(global) {
    qApp->installEventFilter(this);
    QTimer::singleShot(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this, [this] {
      if (!pressed_) Finish();
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease) return false;
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() != Qt::LeftButton) return false;
    if (!pressed_) {
      const int near = QGuiApplication::styleHints()->startDragDistance();
      if (t != QEvent::MouseButtonPress || (me->globalPosition().toPoint() - at_).manhattanLength() > near) {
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
  bool pressed_ = false;
};

}  // namespace

void DropDoubleClickTail(const QPoint& Global) { new DoubleClickTail(Global); }

}  // namespace nk
