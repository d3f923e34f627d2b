#pragma once
// Which copy of the program the work folder's tables belong to. Opening or making a data set
// writes a fresh stamp into the work folder and this copy keeps it; a save packs the work folder
// only while the stamp there is still the one this copy wrote. Another copy that opened a data
// set in the same work folder (one not guarded by the single-instance lock: an older edition,
// another computer sharing the folder) recreated the folder, so its stamp is another or none.
#include <QString>

namespace nk {

// The stamp file of a work folder.
QString WorkFolderStampFile(const QString& workFolder);

// Writes a new stamp into workFolder and keeps it as this copy's; false when it could not be
// written (no save of this work folder is allowed then).
bool StampWorkFolder(const QString& workFolder);

// True when workFolder holds the stamp this copy wrote last.
bool WorkFolderIsOurs(const QString& workFolder);

// Why a save refuses when the work folder no longer holds this copy's tables: the data set and
// the work folder named; the caller adds what was not done.
QString ForeignWorkFolderText(const QString& dataFile, const QString& workFolder);

}  // namespace nk
