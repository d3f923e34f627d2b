#pragma once
// What the register needs of the main window, which entry/ cannot include: one table of calls
// the main window fills. Tests replace single members to watch the register.
#include <functional>

#include "store/TypeDef.h"

class TFileGrid;

namespace nk {

struct ActualCalls {
  // TMainForm.FrameTypeChange: brings the register (ftActual) or a viewer (ftViewer with its
  // view) to the front.
  std::function<void(TFrameType frame, TViewType view)> FrameTypeChange;
  // After the register closed and its view is in front: rebuild the view (ViewReshowNeeded) or
  // refill its figures (ViewRecalcNeeded), whichever the register's stores asked for.
  std::function<void(TViewType view, bool reshow, bool recalc)> RefreshView;
  // The text-file import ExecuteActImport for actual or budget lines: its modal result (mrOk when
  // lines were appended to the register). Empty: the register's import button is disabled.
  std::function<int(TActualMode mode)> ExecuteActImport;
  // The line export ExecuteActExport for the register's grid: its modal result. Empty: the
  // register's export button is disabled.
  std::function<int(TFileGrid* grid, TActualMode mode)> ExecuteActExport;
};

ActualCalls& ActualServices();

}  // namespace nk
