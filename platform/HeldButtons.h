#pragma once
// The mouse buttons held down now, as the window system knows them. Qt's own record
// (QGuiApplication::mouseButtons) follows the button events that reached a window of the program:
// a release sent to a window already gone (a pick list closed by the press) or to another
// program's window never reaches it, and there the button stays down until the next press. What
// waits for a button to come up asks here.
#include <Qt>

namespace nk {

// The buttons held now. On an X server the server is asked; elsewhere (the offscreen platform)
// every event reaches the program and its own record is the state.
Qt::MouseButtons HeldMouseButtons();

}  // namespace nk
