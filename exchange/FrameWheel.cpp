/*
 * Turns wheel movement into whole row steps by calling the grid's own wheel handlers, and leaves
 * the event untouched when the frame may not scroll.
 */
#include "exchange/FrameWheel.h"

#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

#include "controls/EditGrid.h"
#include "controls/FileGrid.h"

namespace nk {

bool WheelScrollsFocusedFrame(QWidget* Window, TEditGridFrame* Frame, QWheelEvent* Event, int& Pending) {
  QWidget* focus = Window->focusWidget();
  const bool held =
      focus == nullptr || focus == Window || focus == Frame || focus == Frame->Grid || focus == Frame->Edit;
  if (!Frame->isEnabled() || !held) return false;
  Pending += Event->angleDelta().y();
  // Division truncates towards zero, so the remainder keeps its sign: with 120 units a step, three
  // turns of 50 give one step and leave 30, and -150 gives -1 and leaves -30.
  const int steps = Pending / QWheelEvent::DefaultDeltasPerStep;
  Pending -= steps * QWheelEvent::DefaultDeltasPerStep;
  // The grid's own wheel step (down for a turn towards the user), with its limits.
  TFileGrid* grid = Frame->Grid;
  for (int i = 0; i < std::abs(steps); ++i) {
    bool handled = false;
    const auto& step = steps < 0 ? grid->OnMouseWheelDown : grid->OnMouseWheelUp;
    if (step) step(grid, TShiftState(), 0, 0, handled);
  }
  Event->accept();
  return true;
}

}  // namespace nk
