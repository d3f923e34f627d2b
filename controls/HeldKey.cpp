#include "controls/HeldKey.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

namespace nk {

namespace {

class RepeatDropper : public QObject {
 public:
  explicit RepeatDropper(int key) : QObject(QCoreApplication::instance()), FKey(key) {
    QCoreApplication::instance()->installEventFilter(this);
  }

  void Watch(int key) {
    FKey = key;
    FReleased = false;
  }
  bool Done() const { return FDone; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (FDone || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == FKey) {
      if (key->isAutoRepeat()) return true;
      if (event->type() == QEvent::KeyRelease) {
        FReleasedAt = key->timestamp();
        FReleased = true;
        return false;
      }
      // A repeat the toolkit did not recognise under load comes as a release and a press of the
      // same moment; a press of a later moment is the user's own, and ends the hold. (The press
      // that closed the pop-up passes by once more on its way up: no release has come yet.)
      if (!FReleased) return false;
      if (key->timestamp() - FReleasedAt <= 1) return true;
      Stop();
      return false;
    }
    if (event->type() == QEvent::KeyPress) Stop();  // another key: the hold is over
    return false;
  }

 private:
  void Stop() {
    FDone = true;
    QCoreApplication::instance()->removeEventFilter(this);
    deleteLater();
  }

  int FKey;
  bool FDone = false;
  bool FReleased = false;
  quint64 FReleasedAt = 0;
};

QPointer<RepeatDropper> Dropper;

}  // namespace

void DropRepeatsOf(int key) {
  if (Dropper && !Dropper->Done()) Dropper->Watch(key);
  else Dropper = new RepeatDropper(key);
}

}  // namespace nk
