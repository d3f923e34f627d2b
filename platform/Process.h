#pragma once
// Running an outside program and waiting for it to end.
//
// The program is started directly with an argument list (QProcess), never through a shell, so
// a file name handed over as an argument cannot turn into a command. The child inherits the
// environment, the working folder and the standard output and error streams of this process;
// its standard input is closed.
#include <QString>
#include <QStringList>

namespace nk {

struct ProcessResult {
  bool started = false;  // false: the program could not be started (missing, not executable)
  int exitCode = -1;     // the child's exit code; -1 when it did not end normally
};

// Starts program with arguments and blocks the calling thread, without a time-out, until the
// child has ended. Pumps no window messages: a caller on the window thread disables its window
// first.
ProcessResult RunProgramAndWait(const QString& program, const QStringList& arguments);

}  // namespace nk
