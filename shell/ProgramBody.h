#pragma once
// The program body of NK6: the gate on the launcher's marker argument, the set-up switch
// "/ROOTPATH", the single-instance guard, the long-lived forms and the message loop.
//
// Command line (argv form, [0] the program):
//   [1]  exactly "/ORVIK", or the program ends at once without a window or a message
//   "/ROOTPATH<folder>"  stores <folder> as the root of the per-user data and ends
//   "/UNINSTALL"         ends without doing anything
//   "/NODATA", "/S", "/s", a data-set path: read by the main window (LoadDataFileList)
#include <QString>
#include <QStringList>

namespace nk {

// "/ROOTPATH" arguments from [2] on, in order: each folder, given a final "/", becomes RootPath,
// [SYSTEM] RootPath of ResourcePath + "SYSTEM.BTF" (with the final "/") and the registry value
// RootPath (without it). Write failures are ignored.
void ApplySetupSwitches(const QStringList& arguments);

// The text of the box a second start shows.
QString AlreadyRunningText();

// The text of the box a start shows when the single-instance lock file cannot be made or locked.
QString LockUnavailableText(const QString& lockPath);

// Runs the program; always 0. argv is taken as given, never through Qt's option parsing.
int RunProgramBody(int argc, char** argv);

}  // namespace nk
