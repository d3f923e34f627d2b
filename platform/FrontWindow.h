#pragma once
// Whether a window of ours is the one in front, the one the user works in: what a hint laid over
// the screen asks before it shows, so that it never stands over another program's window or over
// another window of ours.
class QWidget;

namespace nk {

// True while `window` (a top-level window) is the active window. On the offscreen platform no
// other program can stand in front and no window manager hands the activation back once a window
// or pop-up of ours closes, so there a window also counts as in front while no window of ours is
// active. Another window of ours active, or (on a window system) another program in front: false.
bool IsFrontWindow(const QWidget* window);

}  // namespace nk
