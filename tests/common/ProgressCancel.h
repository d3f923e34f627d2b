#pragma once
// Clicks Cancel on the progress window as a user does, as soon as the window shows it: while the
// operation that opened it runs (its steps let events through), not after it has finished.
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
