#pragma once
// Parts of a test run as another user. The administrator passes every permission check, so what
// a user may not do is tried as "nobody": in a forked child for plain file work, or in a started
// program through QProcess's child modifier.
#include <QString>

#include <functional>

namespace nktest {

// True when this process may take another user's identity (it runs as the administrator).
bool CanRunAsOtherUser();

// Runs fn in a forked child as nobody; fn's result (0..255) is the child's exit status. -1 when
// the child could not be made, could not become nobody or did not end normally. Only plain file
// work belongs in fn: no window, no event loop, no test assertion.
int RunAsOtherUser(const std::function<int()>& fn);

// For QProcess::setChildProcessModifier: the started program runs as nobody (the child ends with
// status 127 when it cannot become nobody).
void BecomeOtherUser();

// A fresh folder in the system's temporary folder that every user may enter and write (mode
// 0777, without the sticky bit), removed with its contents when the object goes.
class SharedFolder {
 public:
  SharedFolder();
  ~SharedFolder();
  SharedFolder(const SharedFolder&) = delete;
  SharedFolder& operator=(const SharedFolder&) = delete;
  const QString& Path() const { return path_; }
  // A sub-folder open to every user as well.
  QString Sub(const QString& name) const;

 private:
  QString path_;
};

}  // namespace nktest
