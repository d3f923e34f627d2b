#include "UserInput.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace nktest {
namespace {

enum class Mouse { Click, Press, Release, Move };

// The top-level window that holds `widget`, and `pos` of the widget in that window's coordinates.
QWindow* WindowAt(QWidget* widget, QPoint& pos) {
  if (pos == QPoint(-1, -1)) pos = widget->rect().center();
  QWidget* top = widget->window();
  pos = top->mapFromGlobal(widget->mapToGlobal(pos));
  return top->windowHandle();
}

void Deliver(Mouse action, QWidget* widget, QPoint pos, Qt::MouseButton button) {
  QWindow* window = WindowAt(widget, pos);
  if (!window) return;
  switch (action) {
    case Mouse::Click: QTest::mouseClick(window, button, Qt::NoModifier, pos); break;
    case Mouse::Press: QTest::mousePress(window, button, Qt::NoModifier, pos); break;
    case Mouse::Release: QTest::mouseRelease(window, button, Qt::NoModifier, pos); break;
    case Mouse::Move: QTest::mouseMove(window, pos); break;
  }
}

}  // namespace

void UserClick(QWidget* widget, QPoint pos, Qt::MouseButton button) { Deliver(Mouse::Click, widget, pos, button); }
void UserPress(QWidget* widget, QPoint pos, Qt::MouseButton button) { Deliver(Mouse::Press, widget, pos, button); }
void UserRelease(QWidget* widget, QPoint pos, Qt::MouseButton button) { Deliver(Mouse::Release, widget, pos, button); }
void UserMove(QWidget* widget, QPoint pos) { Deliver(Mouse::Move, widget, pos, Qt::NoButton); }

void UserKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  QTest::keyClick(window, static_cast<Qt::Key>(key), modifiers);
}

QWidget* OpenPopup() { return QApplication::activePopupWidget(); }

int RunModal(QDialog* dialog, const std::vector<std::function<void()>>& steps) {
  // The next step is due before this one runs: a step that opens a pop-up with its own loop
  // returns only when that pop-up has closed, and the next step must act inside that loop.
  constexpr int kStepMs = 30;
  struct Running {
    int level;        // event-loop level the step started on
    QWidget* popup;   // the pop-up open when it started
  };
  struct State {
    size_t next = 0;
    std::vector<Running> running;  // the steps under way, innermost last
  };
  auto state = std::make_shared<State>();
  auto tick = std::make_shared<std::function<void()>>();
  QPointer<QDialog> guard(dialog);
  const auto later = [guard](const std::shared_ptr<std::function<void()>>& t) {
    QTimer::singleShot(kStepMs, guard, [t] {
      if (*t) (*t)();
    });
  };
  *tick = [guard, &steps, state, tick, later] {
    if (!guard) return;
    const int level = QThread::currentThread()->loopLevel();
    if (!state->running.empty()) {
      // Only a pop-up that the step opened, waiting in its own loop, lets the next step in; a
      // step that handles events or waits a few milliseconds (an animation) is not overtaken.
      const Running& step = state->running.back();
      QWidget* popup = QApplication::activePopupWidget();
      if (level <= step.level || popup == nullptr || popup == step.popup) {
        later(tick);
        return;
      }
    }
    if (state->next >= steps.size()) {
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (guard->isVisible()) guard->reject();
      return;
    }
    const size_t i = state->next++;
    later(tick);
    state->running.push_back({level, QApplication::activePopupWidget()});
    steps[i]();
    state->running.pop_back();
  };
  later(tick);
  const int result = dialog->exec();
  *tick = nullptr;  // breaks the cycle
  return result;
}

}  // namespace nktest
