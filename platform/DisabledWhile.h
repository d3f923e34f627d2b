#pragma once
// Runs a piece of work with a window disabled, as the windows do around their longer steps, and
// gives the keys back afterwards: disabling a window takes the focus from the control that held
// it, so that control gets it again once the window is enabled (when it still can take it).
#include <QPointer>
#include <QWidget>

#include <utility>

namespace nk {

template <class Work>
void DisabledWhile(QWidget* window, Work&& work) {
  const QPointer<QWidget> focused = window->focusWidget();
  window->setEnabled(false);
  struct Enable {
    QWidget* window;
    const QPointer<QWidget>& focused;
    ~Enable() {
      window->setEnabled(true);
      if (focused && focused->isEnabled() && focused->isVisible()) focused->setFocus();
    }
  } enable{window, focused};
  std::forward<Work>(work)();
}

}  // namespace nk
