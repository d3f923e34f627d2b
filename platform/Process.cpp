#include "platform/Process.h"

#include <QProcess>

namespace nk {

ProcessResult RunProgramAndWait(const QString& program, const QStringList& arguments) {
  ProcessResult result;
  if (program.isEmpty()) return result;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  // Output goes straight to our own streams: nothing piles up in a pipe nobody reads, which
  // would stall a chatty child for ever.
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.setInputChannelMode(QProcess::ManagedInputChannel);
  process.start(QIODevice::ReadWrite);
  if (!process.waitForStarted(-1)) return result;
  result.started = true;
  process.closeWriteChannel();
  process.waitForFinished(-1);
  if (process.exitStatus() == QProcess::NormalExit) result.exitCode = process.exitCode();
  return result;
}

}  // namespace nk
