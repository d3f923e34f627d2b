#pragma once
// Presses Escape on the packer's progress window as soon as it shows, as a user stopping a save:
// the key goes through the window system, so a window another modal window blocks never gets it.
#include <QApplication>
#include <QTimer>

#include "store/BackupForm.h"
#include "tests/common/UserInput.h"

namespace nktest {

class EscapeOnPackProgress {
 public:
  EscapeOnPackProgress() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* form = qobject_cast<TBackupForm*>(w);
        if (pressed_ || form == nullptr || !form->isVisible()) continue;
        pressed_ = true;
        timer_.stop();
        UserKey(form, Qt::Key_Escape);
      }
    });
    timer_.start(0);
  }
  // The progress window showed and Escape was pressed on it.
  bool Pressed() const { return pressed_; }

 private:
  QTimer timer_;
  bool pressed_ = false;
};

}  // namespace nktest
