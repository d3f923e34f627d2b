#include "viewers/ViewerCalls.h"

#include "store/Data.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

ViewerCalls Defaults() {
  ViewerCalls calls;
  // Become the money viewer's fields once TBaseViewFrame is in the main window.
  calls.AccGraphMode = [] { return false; };
  calls.AccGraphIndex = [] { return -1; };
  calls.AccGraphSize = [] { return 0; };
  calls.SetAccGraphCarryMax = [](Currency) {};
  calls.RefreshActiveViewer = [] {};
  calls.LastDataDate = [] { return DataForm != nullptr ? DataForm->GetActualLastDate() : SystemStartDate; };
  return calls;
}

}  // namespace

ViewerCalls& ViewerServices() {
  static ViewerCalls calls = Defaults();
  return calls;
}

void ResetViewerCalls() { ViewerServices() = Defaults(); }

}  // namespace nk
