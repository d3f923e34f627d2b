#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nk {
namespace {

QString WithFinalSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

}  // namespace

QString InstanceName(const QString& userFolder) {
  QString name = userFolder + QStringLiteral(" Nokaru6 with ORVIK");
  name.replace(QLatin1Char(':'), QStringLiteral("[COLON]"));
  name.replace(QLatin1Char('\\'), QStringLiteral("[BKSL]"));
  name.replace(QLatin1Char('/'), QStringLiteral("[BKSL]"));
  return name;
}

QString InstanceLockPath(const QString& userFolder) {
  return WithFinalSlash(userFolder) + QStringLiteral(".nokaru6-instance.lock");
}

bool InstanceRunning(const QString& lockPath) {
  const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  bool running = false;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
    running = errno == EWOULDBLOCK;
  } else {
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
  return running;
}

InstanceLock::~InstanceLock() { Release(); }

InstanceLock::Result InstanceLock::Acquire(const QString& lockPath) {
  Release();
  QDir().mkpath(QFileInfo(lockPath).absolutePath());
  const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? Result::AlreadyRunning : Result::Unavailable;
  }
  fd_ = fd;
  return Result::Acquired;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace nk
