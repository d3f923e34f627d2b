#include "common/OtherUser.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nktest {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

bool Become() { return ::setgroups(0, nullptr) == 0 && ::setgid(kNoGroup) == 0 && ::setuid(kNobody) == 0; }

}  // namespace

bool CanRunAsOtherUser() { return ::geteuid() == 0; }

int RunAsOtherUser(const std::function<int()>& fn) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (!Become()) ::_exit(255);
    ::_exit(fn() & 0xFF);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}

void BecomeOtherUser() {
  if (!Become()) ::_exit(127);
}

SharedFolder::SharedFolder() {
  QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/nkshared-XXXXXX"));
  if (::mkdtemp(pattern.data()) == nullptr) return;
  ::chmod(pattern.constData(), 0777);
  path_ = QFile::decodeName(pattern);
}

SharedFolder::~SharedFolder() {
  if (!path_.isEmpty()) QDir(path_).removeRecursively();
}

QString SharedFolder::Sub(const QString& name) const {
  const QString sub = path_ + QLatin1Char('/') + name;
  QDir().mkpath(sub);
  ::chmod(QFile::encodeName(sub).constData(), 0777);
  return sub;
}

}  // namespace nktest
