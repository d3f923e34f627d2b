#pragma once
// Runs a piece of work with a window disabled, as the windows do around their longer steps, and
// gives the keys back afterwards: disabling a window takes the focus from the control that held
// it, so that control gets it again once the window is enabled (when it still can take it).
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace nk {

// Disables `widget` for its own lifetime (or until End), then gives the keys back as above. A
// frame inside a window gives back only keys that were inside it when the work began: a step
// that runs while the user works elsewhere (the main window closing the register) must not pull
// the keys back into the frame.
class DisabledScope {
 public:
  explicit DisabledScope(QWidget* widget) : widget_(widget), focused_(KeyHolder(widget)) { widget->setEnabled(false); }
  ~DisabledScope() { End(); }
  DisabledScope(const DisabledScope&) = delete;
  DisabledScope& operator=(const DisabledScope&) = delete;
  // Enables the widget again now; the destructor then does nothing.
  void End() {
    if (!widget_) return;
    QWidget* widget = widget_;
    widget_ = nullptr;
    widget->setEnabled(true);
    if (focused_ && focused_->isEnabled() && focused_->isVisible()) focused_->setFocus();
  }

 private:
  static QWidget* KeyHolder(QWidget* widget) {
    if (widget->isWindow()) return widget->focusWidget();
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == widget || widget->isAncestorOf(focus)) ? focus : nullptr;
  }
  QPointer<QWidget> widget_;
  QPointer<QWidget> focused_;
};

template <class Work>
void DisabledWhile(QWidget* window, Work&& work) {
  DisabledScope disabled(window);
  std::forward<Work>(work)();
}

}  // namespace nk
