#pragma once
// The wheel of the import windows: a turn over the window's parts that do not scroll by
// themselves (labels, buttons, the check column) scrolls the window's grid one row a step while
// that grid, its frame, its field or the window holds the focus. A turn over a grid scrolls that
// grid: X11 gives the wheel to the window under the pointer, not to the focused one.
class QWheelEvent;
class QWidget;
class TEditGridFrame;

namespace nk {

// True when the turn scrolled Frame's grid (Event accepted); false when Frame is disabled or the
// focus is elsewhere. Pending keeps what is not yet a whole step between turns.
bool WheelScrollsFocusedFrame(QWidget* Window, TEditGridFrame* Frame, QWheelEvent* Event, int& Pending);

}  // namespace nk
