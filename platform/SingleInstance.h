#pragma once
// One running main program per user folder. The program's named mutex becomes an exclusive
// advisory lock (flock) on a lock file; the kernel drops the lock when the holder ends, however
// it ends, so a crashed run never blocks the next start.
//
// The mutex name is the user folder followed by " Nokaru6 with ORVIK", with every ":" written
// "[COLON]" and every path separator ("\" or "/") written "[BKSL]".
//
// The lock file lies in the user folder itself, beside the Temp/ folder that holds the work
// folder (Temp/TempDB/) it guards: <user folder>.nokaru6-instance.lock. Every copy that works on
// that work folder meets the same file whatever its environment (a login with or without a
// runtime folder, another computer sharing the home folder) and however it spells the folder's
// path. It is not in Temp/: closing a data set removes Temp/ whole, and a lock file removed under
// its holder would let the next start lock a new one. The launcher and the main program both
// derive the path this way, so both must be given the same user folder.
#include <QString>

namespace nk {

// The mutex name of a user folder (see above).
QString InstanceName(const QString& userFolder);
// The lock file of a user folder.
QString InstanceLockPath(const QString& userFolder);

// True when a process holds the lock of that file. Only looks: a missing file means nobody runs,
// and the file is never created.
bool InstanceRunning(const QString& lockPath);

// The lock a running main program holds. The descriptor is closed on exec, so a program started
// from the main program (the updater) does not inherit the lock.
class InstanceLock {
 public:
  enum class Result {
    Acquired,        // this process now holds the lock
    AlreadyRunning,  // another process holds it
    Unavailable,     // the file could not be made or locked
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Creates the folder and the file when missing and takes the lock without waiting.
  Result Acquire(const QString& lockPath);
  // Gives the lock up (the file stays; removing it could let two starts lock two files).
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace nk
