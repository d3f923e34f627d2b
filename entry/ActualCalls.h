#pragma once
// What the register needs of the main window, which entry/ cannot include: one table of calls
// the main window fills. Tests replace single members to watch the register.
#include <functional>

#include "store/TypeDef.h"

namespace nk {

struct ActualCalls {
  // TMainForm.FrameTypeChange: brings the register (ftActual) or a viewer (ftViewer with its
  // view) to the front.
  std::function<void(TFrameType frame, TViewType view)> FrameTypeChange;
  // After the register closed and its view is in front: rebuild the view (ViewReshowNeeded) or
  // refill its figures (ViewRecalcNeeded), whichever the register's stores asked for.
  std::function<void(TViewType view, bool reshow, bool recalc)> RefreshView;
};

ActualCalls& ActualServices();

}  // namespace nk
