#pragma once
// The set-up switches of the main program's command line.
#include <QStringList>

namespace nk {

// True when the launcher's marker "/ORVIK" is arguments[1] and a later argument is a set-up
// switch (one that begins with "/ROOTPATH", or "/UNINSTALL"); arguments[0] is the program. A
// set-up run needs no application object: InitializeTypeDef then sets only the program folders.
bool HasSetupSwitch(const QStringList& arguments);

}  // namespace nk
