#pragma once
// What the master-data dialogs of this folder need of the money viewer, which entry/ cannot
// include: one table of calls the main window fills. An empty member does nothing (a dialog
// opened without the viewer, as in tests).
#include <functional>

namespace nk {

struct EntryCalls {
  // Clears the money viewer's selected cell (a row it pointed at was deleted).
  std::function<void()> ClearViewerSelection;
  // The height of the viewer's balance-graph panel (AccGraphHeight), and the room the viewer
  // leaves for it: its client height less its title panel, its account grid and one level-1 row.
  std::function<int()> AccGraphHeight;
  std::function<int()> AccGraphHeightRoom;
  // Takes a new panel height and lays the viewer out again.
  std::function<void(int height)> SetAccGraphHeight;
};

EntryCalls& EntryServices();

}  // namespace nk
