/*
 * Defines the running call's shared pointers, both null between calls.
 */
#include "graphs/GrfGlobals.h"

namespace nkgrf {

QWidget* CallerWindow = nullptr;
TDataForm* GraphDataForm = nullptr;

}  // namespace nkgrf
