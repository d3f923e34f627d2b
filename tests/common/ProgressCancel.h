#pragma once
// Clicks Cancel on the progress window as a user does, as soon as the window shows it: while the
// operation that opened it runs (its steps let events through), not after it has finished.
#include <QByteArray>
#include <QString>
#include <QTimer>

#include "controls/ProgBar.h"
#include "tests/common/UserInput.h"

namespace nktest {

class CancelOnProgress {
 public:
  CancelOnProgress() {
    nk::SetProgBarWindowless(false);  // fixtures of other windows may have left it on
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      TProgBarForm* window = nk::ProgBarWindow();
      if (clicked_ || window == nullptr || !window->isVisible() || !window->CancelBtn->isVisible()) return;
      clicked_ = true;
      timer_.stop();
      // A picture for a person to look at, when NK_GRAB_DIR names a folder.
      const QByteArray dir = qgetenv("NK_GRAB_DIR");
      if (!dir.isEmpty()) window->grab().save(QString::fromLocal8Bit(dir) + "/progress_cancel.png");
      UserClick(window->CancelBtn);
    });
    timer_.start();
  }
  // The window showed its Cancel button and it was clicked.
  bool Clicked() const { return clicked_; }

 private:
  QTimer timer_;
  bool clicked_ = false;
};

}  // namespace nktest
