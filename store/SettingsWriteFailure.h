#pragma once
// The one message the program gives when the data set's settings file (Nokaru.BTF in the work
// folder) cannot be written: the change stays in the program and is written with the next
// change of the same settings.
#include <QString>

namespace nk {

// Tells the user that [section] of the settings file could not be written; names the file.
void ShowSettingsWriteFailed(const QString& section);

}  // namespace nk
