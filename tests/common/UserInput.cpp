#include "UserInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <memory>
#include <utility>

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

// A right click as the X11 window system delivers it: the press, with the context-menu event Qt
// makes of it, then the release. When the press opened something that waits in an event loop of
// its own (a pop-up shown from the context menu), the release reaches it inside that loop, as the
// user's finger comes up while it is open; otherwise it follows the press at once.
void RightClick(QWindow* window, QPoint pos) {
  QCursor::setPos(window->mapToGlobal(pos));  // the pointer stands where it clicks
  auto released = std::make_shared<bool>(false);
  const QPointer<QWindow> target(window);
  const auto release = [target, pos, released] {
    if (*released) return;
    *released = true;
    if (target) QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, pos);
  };
  QTimer::singleShot(0, release);  // runs only inside a loop that the press started
  QTest::mousePress(window, Qt::RightButton, Qt::NoModifier, pos);
  release();
}

void Deliver(Mouse action, QWidget* widget, QPoint pos, Qt::MouseButton button) {
  QWindow* window = WindowAt(widget, pos);
  if (!window) return;
  switch (action) {
    case Mouse::Click:
      if (button == Qt::RightButton) RightClick(window, pos);
      else QTest::mouseClick(window, button, Qt::NoModifier, pos);
      break;
    case Mouse::Press:
      if (button == Qt::RightButton) QCursor::setPos(window->mapToGlobal(pos));  // for a menu at the pointer
      QTest::mousePress(window, button, Qt::NoModifier, pos);
      break;
    case Mouse::Release: QTest::mouseRelease(window, button, Qt::NoModifier, pos); break;
    case Mouse::Move: QTest::mouseMove(window, pos); break;
  }
}

}  // namespace

void UserClick(QWidget* widget, QPoint pos, Qt::MouseButton button) { Deliver(Mouse::Click, widget, pos, button); }
void UserPress(QWidget* widget, QPoint pos, Qt::MouseButton button) { Deliver(Mouse::Press, widget, pos, button); }
void UserRelease(QWidget* widget, QPoint pos, Qt::MouseButton button) { Deliver(Mouse::Release, widget, pos, button); }
void UserMove(QWidget* widget, QPoint pos) { Deliver(Mouse::Move, widget, pos, Qt::NoButton); }

void UserWheel(QWidget* widget, int notches, QPoint pos) {
  UserWheelAngle(widget, notches * QWheelEvent::DefaultDeltasPerStep, pos);
}

void UserWheelAngle(QWidget* widget, int angleDelta, QPoint pos) {
  QWindow* window = WindowAt(widget, pos);
  if (!window) return;
  const QPointF global = window->mapToGlobal(pos.toPointF());
  QWheelEvent event(pos.toPointF(), global, QPoint(), QPoint(0, angleDelta),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // Delivered as the window system's own event, as X11 gives it: a widget that ignores the
  // wheel passes it on to its parent (Qt propagates only such wheel events, and sendEvent would
  // mark it as the program's own).
  QSpontaneKeyEvent::setSpontaneous(&event);
  QCoreApplication::instance()->notify(window, &event);
}

QString X11KeyText(int key, Qt::KeyboardModifiers modifiers) {
  switch (key) {
    case Qt::Key_Delete: return QString(QChar(0x7f));
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    case Qt::Key_Tab: return QStringLiteral("\t");
    default: break;
  }
  if (key < 0x20 || key >= 0x01000000) return QString();  // arrows, function keys, Shift+Tab...
  const QChar c(static_cast<char16_t>(key));
  if (c.isLetter() && key < 0x80 && (modifiers & Qt::ControlModifier))
    return QString(QChar(static_cast<char16_t>(c.toUpper().unicode() - 'A' + 1)));  // Ctrl+C: "\x03"
  if (!c.isPrint()) return QString();
  return (modifiers & Qt::ShiftModifier) ? QString(c.toUpper()) : QString(c.toLower());
}

void UserKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  QTest::sendKeyEvent(QTest::Click, window, static_cast<Qt::Key>(key), X11KeyText(key, modifiers), modifiers);
}

void UserKeyText(QWidget* widget, const QString& text) {
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, text, Qt::NoModifier);
}

void UserKeysInOneBatch(QWidget* widget, const std::vector<int>& keys) {
  QWindow* window = widget->window()->windowHandle();
  if (!window) return;
  for (const int key : keys)
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      auto* event = new QKeyEvent(type, key, Qt::NoModifier, X11KeyText(key));
      QSpontaneKeyEvent::setSpontaneous(event);  // the window system's own, as X11 delivers it
      QCoreApplication::postEvent(window, event);
    }
}

QWidget* OpenPopup() { return QApplication::activePopupWidget(); }

namespace {

// The answers of AnswerPopup under way: one is due from before its pop-up opens until its click
// has returned, the pop-up's loop left.
struct PopupAnswer {
  bool answered = false;  // the answer has acted on the pop-up
  bool opened = false;    // the click has returned
  int waited = 0;         // steps' turns passed since the answer acted
  std::function<QWidget*()> popup;
  std::function<void(QWidget*)> answer;
};
QList<std::shared_ptr<PopupAnswer>>& PopupAnswers() {
  static QList<std::shared_ptr<PopupAnswer>> answers;
  return answers;
}

// Whether a pop-up answer holds the steps back: one not given yet, or one given whose pop-up's
// loop has not returned yet (the pop-up closes as that loop ends, and a step run in between would
// see the window as it was before the answer). An answer that left its pop-up open holds them a
// few turns only, and the next step then acts inside the pop-up.
bool AnswerHoldsTheSteps() {
  constexpr int kTurnsAfterAnswer = 20;
  for (const auto& a : PopupAnswers()) {
    if (!a->answered) return true;
    if (!a->opened && a->waited++ < kTurnsAfterAnswer) return true;
  }
  return false;
}

}  // namespace

void AnswerPopup(const std::function<QWidget*()>& popup, const std::function<void(QWidget*)>& answer,
                 const std::function<void()>& open) {
  auto state = std::make_shared<PopupAnswer>();
  state->popup = popup;
  state->answer = answer;
  PopupAnswers().append(state);
  auto look = std::make_shared<std::function<void()>>();
  *look = [state, weak = std::weak_ptr<std::function<void()>>(look)] {
    if (state->answered || state->opened) return;
    if (QWidget* shown = state->popup()) {
      state->answered = true;
      state->answer(shown);
      return;
    }
    // Posted events handled before the pop-up's loop started: look again from the next round.
    if (auto again = weak.lock()) QTimer::singleShot(0, [again] { (*again)(); });
  };
  QTimer::singleShot(0, [look] { (*look)(); });
  open();
  state->opened = true;
  PopupAnswers().removeAll(state);
}

namespace {

constexpr int kStepMs = 30;
// How long steps wait for a modal window that a step opened and no steps drive before they
// close it and fail the test (a test that would otherwise wait for ever).
constexpr int kUndrivenModalMs = 20000;

// The windows steps are driving now.
QList<QPointer<QWidget>>& DrivenWindows() {
  static QList<QPointer<QWidget>> windows;
  return windows;
}
bool IsDriven(QWidget* window) {
  for (const QPointer<QWidget>& w : DrivenWindows())
    if (w == window) return true;
  return false;
}

struct Running {
  int level;        // event-loop level the step started on
  QWidget* popup;   // the pop-up open when it started
};

struct Driven {
  QPointer<QWidget> window;
  QPointer<QWidget> undriven;  // a modal window of a step that no steps drive, since `waited`
  int waited = 0;
  std::vector<std::function<void()>> steps;
  std::function<void(QWidget*)> finish;  // after the last step
  size_t next = 0;
  std::vector<Running> running;  // the steps under way, innermost last
};

void Tick(const std::shared_ptr<Driven>& d);

// The timer holds the state; once the window is gone or hidden nothing is scheduled again and
// the state goes with the last timer.
void Later(const std::shared_ptr<Driven>& d) {
  if (!d->window) return;
  QTimer::singleShot(kStepMs, d->window, [d] { Tick(d); });
}

void Tick(const std::shared_ptr<Driven>& d) {
  if (!d->window || !d->window->isVisible()) return;
  const int level = QThread::currentThread()->loopLevel();
  if (!d->running.empty() && AnswerHoldsTheSteps()) {
    Later(d);  // a step's own answer to its pop-up comes first
    return;
  }
  if (!d->running.empty()) {
    // Only a pop-up that the step opened, waiting in its own loop, lets the next step in; a
    // step that handles events or waits a few milliseconds (an animation) is not overtaken.
    // A pop-up of another modal window that the step opened (a dialog with steps of its own)
    // is that window's matter: these steps wait until it has closed.
    const Running& step = d->running.back();
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* modal = QApplication::activeModalWidget();
    const bool otherModal = modal != nullptr && modal != d->window;
    if (otherModal && !IsDriven(modal)) {
      if (d->undriven != modal) d->undriven = modal, d->waited = 0;
      d->waited += kStepMs;
      if (d->waited >= kUndrivenModalMs) {
        ADD_FAILURE() << "a step opened the modal window \"" << modal->windowTitle().toStdString() << "\" ("
                      << modal->metaObject()->className() << ") and no steps drive it: closed";
        while (QWidget* open = QApplication::activePopupWidget()) open->close();
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        d->waited = 0;
      }
    }
    if (level <= step.level || popup == nullptr || popup == step.popup || otherModal) {
      Later(d);
      return;
    }
  }
  if (d->next >= d->steps.size()) {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    DrivenWindows().removeAll(d->window);
    if (d->finish) d->finish(d->window);
    return;
  }
  // The next step is due before this one runs: a step that opens a pop-up with its own loop
  // returns only when that pop-up has closed, and the next step must act inside that loop.
  const size_t i = d->next++;
  Later(d);
  d->running.push_back({level, QApplication::activePopupWidget()});
  d->steps[i]();
  d->running.pop_back();
}

void CloseWindow(QWidget* window) {
  if (window == nullptr || !window->isVisible()) return;
  if (auto* dialog = qobject_cast<QDialog*>(window))
    dialog->reject();
  else
    window->close();
}

// Runs `steps` from the event loop on `window` once it shows, a few milliseconds apart, then
// `finish`.
void DriveSteps(QWidget* window, std::vector<std::function<void()>> steps, std::function<void(QWidget*)> finish) {
  auto d = std::make_shared<Driven>();
  d->window = window;
  DrivenWindows().removeAll(nullptr);
  DrivenWindows().append(window);
  d->steps = std::move(steps);
  d->finish = std::move(finish);
  Later(d);
}

}  // namespace

int RunModal(QDialog* dialog, const std::vector<std::function<void()>>& steps) {
  DriveSteps(dialog, steps, CloseWindow);
  return dialog->exec();
}

bool RunOnModal(const std::function<void()>& call, const std::vector<std::function<void(QWidget*)>>& steps) {
  constexpr int kLookMs = 20;
  QWidget* const before = QApplication::activeModalWidget();
  auto allRan = std::make_shared<bool>(false);
  QTimer look;
  look.setInterval(kLookMs);
  QObject::connect(&look, &QTimer::timeout, [&look, before, allRan, &steps] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == before || !modal->isVisible()) return;
    look.stop();
    std::vector<std::function<void()>> bound;
    for (size_t i = 0; i < steps.size(); ++i)
      bound.push_back([step = steps[i], modal, allRan, last = i + 1 == steps.size()] {
        if (last) *allRan = true;
        step(modal);
      });
    DriveSteps(modal, std::move(bound), [allRan](QWidget* window) {
      *allRan = true;
      CloseWindow(window);
    });
  });
  look.start();
  call();
  look.stop();
  return *allRan;
}

void RunSteps(QWidget* window, const std::vector<std::function<void()>>& steps) {
  if (window == nullptr || !window->isVisible()) {
    ADD_FAILURE() << "the window to run steps on is not shown";
    return;
  }
  QEventLoop loop;
  struct Run {
    QEventLoop* loop;
    bool done = false;
  };
  auto run = std::make_shared<Run>(Run{&loop});
  DriveSteps(window, steps, [run](QWidget*) {
    run->done = true;
    if (run->loop) run->loop->quit();
  });
  // The steps stop once the window has gone or hidden; the loop does not wait for them then.
  const QPointer<QWidget> shown(window);
  QTimer look;
  look.setInterval(kStepMs);
  QObject::connect(&look, &QTimer::timeout, &loop, [&loop, shown] {
    if (!shown || !shown->isVisible()) loop.quit();
  });
  look.start();
  loop.exec();
  run->loop = nullptr;  // steps left over after the window went away have no loop to end
  if (!run->done) ADD_FAILURE() << "the window went away before its steps had run";
}

}  // namespace nktest
