#pragma once
// A user's input for GUI tests: clicks, pointer moves and keys delivered the way the window
// system delivers them, to the top-level window under the point (or to the window that has the
// keys), so that Qt's own rules apply on the way: a window blocked by a modal loop gets nothing,
// an open pop-up sees the input first, a press outside it closes it. A slot called directly, or an
// event sent straight to a widget, would pass a test that a user could never pass.
#include <QPoint>
#include <QWidget>

#include <functional>
#include <vector>

class QDialog;

namespace nktest {

// How long a test waits for the window system to activate or expose a window: the default five
// seconds are not enough beside a full parallel run on a loaded machine.
constexpr int kWindowWaitMs = 60000;

// Left-button press and release at `pos` of `widget` (its centre when no point is given).
void UserClick(QWidget* widget, QPoint pos = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void UserPress(QWidget* widget, QPoint pos = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
void UserRelease(QWidget* widget, QPoint pos = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton);
// The pointer moves to `pos` of `widget` with no button held.
void UserMove(QWidget* widget, QPoint pos = QPoint(-1, -1));
// One turn of the mouse wheel by `notches` steps (positive away from the user, as scrolling up)
// with the pointer at `pos` of `widget`, delivered to its window as the window system does.
void UserWheel(QWidget* widget, int notches, QPoint pos = QPoint(-1, -1));
// A turn of `angleDelta` eighths of a degree (120 a notch), as a touchpad or a fine wheel sends a
// notch in parts and a fast turn sends several in one event.
void UserWheelAngle(QWidget* widget, int angleDelta, QPoint pos = QPoint(-1, -1));
// A key pressed and released in the window of `widget` (a pop-up's window while one is open).
// The key comes with the text X11 gives it: Delete U+007F, Backspace "\b", Enter and Return
// "\r", Esc "\x1b", Tab "\t", Ctrl with a letter its control character, a printable key its
// character (upper case with Shift); arrows, function keys and Shift+Tab none.
void UserKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key that types `text`, as X11 gives a key of a character with no key code of its own (a
// character outside the basic plane from a keyboard map or a character picker).
void UserKeyText(QWidget* widget, const QString& text);
// Keys typed faster than the program turns its event loop: each pressed and released, posted
// together to the window of `widget` (X11 gives the keys to the main window while a pop-up of it
// is open, and Qt hands them on to the pop-up) and handled one after another in one turn, with
// nothing the first key sets going (a paint, a queued call) in between, as a batch of keys that
// the window system has read at once.
void UserKeysInOneBatch(QWidget* widget, const std::vector<int>& keys);
// The text X11 gives with `key` under `modifiers`.
QString X11KeyText(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The open pop-up (a pick list, a calendar...), or null.
QWidget* OpenPopup();

// A step that opens a pop-up with a click and answers it from a handler posted before the click
// (the click returns only once the pop-up has closed): `answer` runs once `popup()` gives the
// open pop-up, from inside its loop, however late the loop starts; `open` is the click. While
// the answer is due, the steps of RunModal and RunOnModal wait, so that the next step never
// runs inside the pop-up before the answer has (on a loaded machine a step's timer and the
// answer come due together). The answer is dropped when `open` returns with no pop-up shown.
void AnswerPopup(const std::function<QWidget*()>& popup, const std::function<void(QWidget*)>& answer,
                 const std::function<void()>& open);

// Runs `steps` one after another from the event loop once `dialog` runs its modal loop, a few
// milliseconds apart (a step that opens a pop-up with a loop of its own is followed by the next
// step inside that loop; a step that opens another modal window, driven by a RunOnModal of its
// own, is followed by the next step once that window has closed; one that no steps drive is
// closed after a while and fails the test), then returns exec()'s result. A dialog still open after the last step
// is rejected (an open pop-up closed first), so a failing test never hangs.
int RunModal(QDialog* dialog, const std::vector<std::function<void()>>& steps);

// Runs `call`, which opens a modal window and returns once it has closed (a click on a menu
// item, a button, a library's entry). The window is the one QApplication::activeModalWidget()
// gives once it runs its loop (not the modal window open before the call); the steps run on it
// as RunModal runs them, each given the window. A window still open after the last step is
// closed (rejected when it is a dialog). True when a modal window opened and its last step ran
// (a last step may close it); false when none opened or it closed before that.
bool RunOnModal(const std::function<void()>& call, const std::vector<std::function<void(QWidget*)>>& steps);

// Runs `steps` on the shown, non-modal `window` as RunModal runs them on a dialog (a step that
// opens a pop-up with a loop of its own is followed inside that loop; one that merely handles
// events, as a key sent through QTest does, is never overtaken by the next), and returns once the
// last has run and an open pop-up is closed, or once the window has gone or hidden.
void RunSteps(QWidget* window, const std::vector<std::function<void()>>& steps);

}  // namespace nktest
