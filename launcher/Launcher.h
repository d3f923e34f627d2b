#pragma once
// The launcher: finds the per-user folder the way the main program does, refuses a second copy,
// checks write rights before a set-up or an update, and starts the main program "NK6" from its
// own folder with "/ORVIK" followed by its own arguments. It never waits for the main program.
//
// The main program is given an argument list, never a command line, so an argument holding
// quotes or blanks arrives as one argument, unchanged, and cannot add switches of its own.
#include <QString>
#include <QStringList>

#include <functional>

namespace nk {

// Texts of the launcher's two boxes (two sentences joined by one carriage return).
QString LauncherAlreadyRunningText();
QString LauncherNoWriteRightsText();

// The user name of this process as the main program derives it ("Default" when empty).
QString LauncherUserName();
// The root of the per-user data, always with a final "/": the registry value RootPath (stored
// with or without the final separator), else [SYSTEM] RootPath of resourceBase +
// "Resource/SYSTEM.BTF", else the main program's fallback root. Neither checked nor created.
QString LauncherRoot(const QString& resourceBase);
// root + "ノカル６/" + userName + "/"; the environment variable NK_USER_PATH replaces it, as it
// replaces the main program's per-user folder.
QString LauncherUserFolder(const QString& root, const QString& userName);

// True when the update marker resourceBase + "Update/NKUpdate.dat" exists, or when an argument
// begins with "/ROOTPATH" or equals "/UNINSTALL" (both with regard to case).
bool WriteTestNeeded(const QString& resourceBase, const QStringList& arguments);
// Copies "Resource/System.BTF" (any case) to "Resource/xxx.BTF" and deletes the copy again; an
// installation without a settings file is tested by creating the empty file instead. False when
// the folder cannot be written.
bool WriteTestPasses(const QString& resourceBase);

// The arguments the main program receives: "/ORVIK", each of the launcher's own arguments
// unchanged, then "/NODATA" when Shift is held.
QStringList MainProgramArguments(const QStringList& arguments, bool shiftHeld);

// One run of the launcher.
struct LauncherSetup {
  QString executable;     // the launcher's own file: the caption of its boxes
  QString programFolder;  // folder of the launcher itself, final "/": the main program is started from here
  QString resourceBase;   // folder holding "Resource/" and "Update/", final "/"
  QString userName;
  QStringList arguments;  // the launcher's own arguments, without the program name
  bool shiftHeld = false;
};

enum class LaunchOutcome {
  Started,         // the main program was handed to the system
  AlreadyRunning,  // a main program runs for this user folder: first box shown
  NoWriteRights,   // the write test failed: second box shown
  StartFailed,     // the main program could not be started (reported on standard error only)
};

// Starts a program detached with an argument list; false when it could not be started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

// Steps 3 to 7 of a launcher run; boxes go through the message module, captioned with the
// launcher's file path.
LaunchOutcome RunLauncher(const LauncherSetup& setup, const ProgramStarter& start);

// The launcher's program body: derives the setup from this process and its own arguments
// (argv without the program name, as given) and runs it. Needs a QApplication. Always 0.
int LauncherMain(const QStringList& arguments);

}  // namespace nk
