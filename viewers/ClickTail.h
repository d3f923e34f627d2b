#pragma once
// The rest of a double click whose first click opened another window in the same place (the
// register over the money viewer): the second press, its double-click event and its release
// belong to that first click and are dropped, so they do not land on whatever now stands under
// the pointer (and take the focus from the editor the new window gave it).
#include <QPoint>
#include <QtGlobal>

namespace nk {

// Drops the next left press near Global (within the drag distance) that comes within the
// double-click interval of PressTime (the window system's time stamp of the first click's
// press), with its double-click event and its release. The interval is judged by the events'
// own time stamps, as the window system judges a double click, never by when the program gets
// round to them: a busy program still drops the rest of the double click, and a press long
// after is the user's. Any other press ends the watch and goes on as it came.
void DropDoubleClickTail(const QPoint& Global, quint64 PressTime);

}  // namespace nk
