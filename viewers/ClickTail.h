#pragma once
// The rest of a double click whose first click opened another window in the same place (the
// register over the money viewer): the second press, its double-click event and its release
// belong to that first click and are dropped, so they do not land on whatever now stands under
// the pointer (and take the focus from the editor the new window gave it).
#include <QPoint>

namespace nk {

// Drops the next left press near Global (within the drag distance) that comes within the
// double-click interval, with its double-click event and its release.
void DropDoubleClickTail(const QPoint& Global);

}  // namespace nk
