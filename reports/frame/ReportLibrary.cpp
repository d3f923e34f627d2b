#include "reports/frame/ReportLibrary.h"

#include <exception>

#include "reports/frame/TypeDef.h"

namespace nk::repo {

int RunReportExec(intptr_t Handle) {
  try {
    StartReportLibrary();
    return SettingsChanged ? 1 : 0;
  } catch (...) {
    // Nothing may cross into the calling program.
    return SettingsChanged ? 1 : 0;
  }
}

}  // namespace nk::repo
