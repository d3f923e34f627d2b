#include "platform/EnterKey.h"

#include <QKeyEvent>
#include <QPushButton>

namespace nk {

namespace {

// One filter for every such button: a key press of Enter on the button clicks it. Qt's own rule
// gives Enter to a button only when it is a dialog's (auto-)default; outside a dialog never.
class EnterPresses : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* button = qobject_cast<QPushButton*>(watched);
    if (button == nullptr || !button->isEnabled() || !button->isVisible()) return false;
    button->click();
    return true;
  }
};

EnterPresses& Filter() {
  static auto* filter = new EnterPresses;  // lives as long as the program
  return *filter;
}

}  // namespace

void PressOnEnter(QPushButton* button) {
  // Not an automatic default: a dialog would otherwise make the first such button its default
  // and press it on Enter in any field.
  button->setAutoDefault(false);
  button->installEventFilter(&Filter());
}

}  // namespace nk
