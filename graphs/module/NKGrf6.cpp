// The graph library's one export. The host loads "libNKGrf6.so" by its absolute path and calls
// GraphExec with its window's id; nothing the library raises crosses back.
#include <cstdint>

#include "graphs/GraphWindows.h"
#include "graphs/GrfExec.h"

extern "C" __attribute__((visibility("default"))) int GraphExec(intptr_t Handle) noexcept {
  try {
    nkgrf::RegisterGraphWindows();
    return nkgrf::RunGraphExec(Handle);
  } catch (...) {
    return 0;
  }
}
