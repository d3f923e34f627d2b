#pragma once
// A click that closes a pick list works where it landed. The press that closed the list went to
// the list (it holds the mouse while open); it is given again to the window under the pointer
// once the closing has settled, and the press's release is made to follow it there: on an X
// server the release may reach the closed list's window, or come before the press has been
// given again, or reach no window of ours at all, and a button, a scroll bar arrow or a check box would stay
// pressed (a scroll bar arrow repeating) without it. Qt counts no double click from a press the
// list took, so a second press there soon after is handed on as the double click it is.
#include <QMouseEvent>
#include <QWidget>

namespace nk {

// Hands `press` (the press outside a pick list that has just closed) on to `target`, the widget
// under the pointer, activating its window when another is active, and makes sure that exactly
// one release of the same button follows it there. `closed`, the list the press closed (or null),
// is freed once the press has ended: its window may still be sent the press's release, which
// would be lost with the window.
void PassOnOutsidePress(QWidget* target, const QMouseEvent& press, QWidget* closed = nullptr);

}  // namespace nk
