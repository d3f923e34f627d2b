// Key and wheel routing of the main window. The form sees every key and wheel event of its own
// window before the control that has the focus (or lies under the mouse): Esc leaves the view in
// front, Tab moves between the sides of the money viewer or the cells of a grid, and the wheel
// steps the register's scroll bar one line at a time.
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWheelEvent>

#include "controls/CompoEsControls.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/MainFormFrames.h"

namespace {

// An event passes from the receiving control up to the window as long as nobody takes it, and
// the application's filter sees it at each step. The first step routes it; the later steps of
// the same event are recognised by the event and the widget it climbed from.
struct Delivery {
  const QEvent* event = nullptr;
  QEvent::Type type = QEvent::None;
  QPointer<QWidget> receiver;  // cleared when that widget is gone
};
Delivery gLastKey;
Delivery gLastWheel;
Delivery gLastOverride;

bool LaterStepOf(Delivery& last, const QEvent* event, QObject* watched) {
  auto* widget = static_cast<QWidget*>(watched);
  const bool later = last.event == event && last.type == event->type() && !last.receiver.isNull() &&
                     last.receiver != widget && widget->isAncestorOf(last.receiver);
  last.event = event;
  last.type = event->type();
  last.receiver = widget;
  return later;
}

bool IsTab(int key) { return key == Qt::Key_Tab || key == Qt::Key_Backtab; }

template <typename F, typename... A>
void CallIfWired(const F& f, A... args) {
  if (f) f(args...);
}

}  // namespace

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::ShortcutOverride) return RouteShortcutOverride(watched, static_cast<QKeyEvent*>(event));
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel) return false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != this && !isAncestorOf(widget)) return false;
  if (type == QEvent::Wheel) {
    if (LaterStepOf(gLastWheel, event, watched)) return false;
    return RouteWheel(static_cast<QWheelEvent*>(event));
  }
  if (LaterStepOf(gLastKey, event, watched)) return false;
  return RouteKey(static_cast<QKeyEvent*>(event));
}

// A menu item's state is set when its menu opens; its shortcut asks the same rules first (the
// frame shown, the data set open may have changed since any menu was opened).
// Ctrl+Z, X, C and V go to the Edit menu's items wherever the menu would offer them, the focused
// edit included (the items use its own undo, cut, copy and paste): the edit is not let to take
// the key first. The event climbs from the focused control up to the window; the menu's rules
// are asked once per key.
bool TMainForm::RouteShortcutOverride(QObject* watched, QKeyEvent* event) {
  static bool lastAnswer = false;
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget != this && !isAncestorOf(widget)) return false;
  if (!LaterStepOf(gLastOverride, event, watched)) {
    MenuShortcutRules(event);
    lastAnswer = EditShortcutOverride(event);
  }
  if (!lastAnswer) return false;
  event->ignore();
  return true;
}

bool TMainForm::RouteKey(QKeyEvent* event) {
  int key = event->key();
  const unsigned shift = nk::ShiftStateOf(event->modifiers());
  if (event->type() == QEvent::KeyPress) {
    FormKeyDown(key, shift);
    if (key == 0) return true;
    // Tab moves on its release (FormKeyUp); the press must not move the focus first where the
    // release moves it.
    const bool tabMoves = FrameType == ftActual || (FrameType == ftViewer && (ViewType == vtBase || ViewType == vtInv));
    return IsTab(key) && (shift & ssAlt) == 0 && tabMoves;
  }
  FormKeyUp(key, shift);
  return key == 0;
}

void TMainForm::FormKeyDown(int& Key, unsigned /*Shift*/) {
  // A register being filled or a bulk deletion pumps messages: no key may start anything.
  if (RegisterReading || LineCutRunning) {
    Key = 0;
    return;
  }
  if (Key != Qt::Key_Escape) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftActual) {
    Key = 0;
    if (calls.ActualClosed) calls.ActualClosed();
    return;
  }
  if (FrameType != ftViewer) return;
  switch (ViewType) {
    case vtBud:
      // A grid of the budget viewer handles Esc itself.
      if (qobject_cast<TGridEs*>(QApplication::focusWidget()) != nullptr) return;
      Key = 0;
      CallIfWired(calls.BudViewGridKeyPress, QChar(0x1B));
      return;
    case vtInfo:
      Key = 0;
      CallIfWired(calls.InfoViewCloseClick);
      return;
    case vtInv:
      Key = 0;
      CallIfWired(calls.InvViewCloseClick);
      return;
    case vtBase:
      return;
  }
}

void TMainForm::FormKeyUp(int& Key, unsigned Shift) {
  // The release of a key pressed while a register is filled must not move its editor either.
  if (RegisterReading || LineCutRunning) {
    Key = 0;
    return;
  }
  if (!IsTab(Key) || (Shift & ssAlt) != 0) return;
  const int direction = (Shift & ssShift) != 0 || Key == Qt::Key_Backtab ? Qt::Key_Backspace : Qt::Key_Return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftActual) {
    CallIfWired(calls.ActualGridNextCell, direction);
  } else if (FrameType == ftViewer && ViewType == vtBase) {
    CallIfWired(calls.BaseViewSideJump);
  } else if (FrameType == ftViewer && ViewType == vtInv) {
    CallIfWired(calls.InvViewGridNextCell, direction);
  }
  Key = 0;
}

bool TMainForm::RouteWheel(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  if (delta == 0) return false;
  bool handled = false;
  const unsigned shift = nk::ShiftStateOf(event->modifiers(), event->buttons());
  if (delta < 0) {
    FormMouseWheelDown(shift, handled);
  } else {
    FormMouseWheelUp(shift, handled);
  }
  return handled;
}

// One event, one step, however far the wheel turned.
void TMainForm::FormMouseWheelDown(unsigned /*Shift*/, bool& Handled) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType != ftActual || !calls.ActualScrollState || !calls.SetActualScrollPos) return;
  if (const auto position = nk::RegisterWheelStep(calls.ActualScrollState(), true)) calls.SetActualScrollPos(*position);
  Handled = true;
}

void TMainForm::FormMouseWheelUp(unsigned /*Shift*/, bool& Handled) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType != ftActual || !calls.ActualScrollState || !calls.SetActualScrollPos) return;
  if (const auto position = nk::RegisterWheelStep(calls.ActualScrollState(), false)) calls.SetActualScrollPos(*position);
  Handled = true;
}
