#pragma once
// The in-use file beside a data-set file: who has the data set open, and when it was last saved
// from where. Advisory only: it warns and lets the user decide; it never locks anything.
//
// File: the data-set file's folder + its base name + "_Config.ini", an INI text in UTF-16 LE
// (created holding only the byte-order mark, so the INI object keeps writing UTF-16). One
// section per computer and user, "<computer>:<user>" (compared without regard to case):
//
//   COMPUTER    computer name
//   USERNAME    user name
//   StartTime   opened here, "yyyy/mm/dd hh:nn:ss"
//   EndTime     closed here; empty while open; "Abnormal End" when another user overrode it
//   UpdateTime  the data-set file's time after the last save from here; empty after opening
//   ProcessID   the process that registered the entry (absent in files of other editions)
//
// An entry is active while StartTime is set and EndTime is empty. On the computer that wrote it,
// the entry's process tells more: when it runs no longer, the program was ended without closing
// (the question says so); when a second copy of the program, for the same user, still runs it,
// the entry is that copy's (the question is asked although the section is this user's). Nothing here is done for an
// empty name or a data set in a folder where this user cannot write (a CD-ROM, a read-only
// share); the operations that serve the open data set also skip backups (".btk"), and the close
// skips data sets not named yet ("新しいデータ..."). A read failure is ignored; a
// write that fails is said to the user once (until a write of that file succeeds again), as
// the others would not see this entry. A new in-use file may be written by whoever may write the
// data set's folder.
//
// These are the data module's lock operations; it passes the program-wide identity and
// DataFileTime (TypeDef).
#include <QByteArray>
#include <QString>

#include "platform/DateTime.h"

namespace nk {

// Who registers: the computer name and the login user name.
struct LockOwner {
  QString computer;
  QString user;
  qint64 process = 0;  // this program's process id; 0 records none
};

// The program-wide ComputerName and LoginUserName.
LockOwner CurrentLockOwner();

// The in-use file of a data-set file.
QString LockFileName(const QString& dataFile);

// True when a file could be created in folder (it exists and neither permissions nor a
// read-only medium forbid it).
bool IsWritableFolder(const QString& folder);

// Modification time of a file as TDateTime (local time, milliseconds kept); 0 when missing.
TDateTime FileTimeOf(const QString& path);

// The in-use file of a data-set file as it is at one moment, to be put back by an open that
// is refused after it registered.
struct LockFileSnapshot {
  QString path;       // the in-use file
  bool existed = false;
  QByteArray bytes;   // its contents when it existed
};
LockFileSnapshot TakeLockFileSnapshot(const QString& dataFile);
// Puts the file back: removed when it did not exist, else rewritten (atomically) with its bytes.
void RestoreLockFile(const LockFileSnapshot& snapshot);

// True when F's in-use file has an entry still open of another computer or user.
bool ActiveElsewhere(const QString& F, const LockOwner& me);

// Registers the opening of F; false when the user declines to open a data set that is active
// elsewhere (nothing is written then). An entry whose StartTime cannot be read counts as stale.
bool DBConfigOpen(const QString& F, const LockOwner& me);

// Marks this entry closed (EndTime := now). Without an entry of this computer and user (no
// in-use file, or none of its sections) nothing is written.
void DBConfigClose(const QString& PName, const LockOwner& me);

// Refreshes this entry after a save; dataFileTime is the saved file's time.
void DBConfigUpdate(const QString& F, TDateTime dataFileTime, const LockOwner& me);

// What tells one state of a data-set file from another: taken when the data set is opened and
// after each save, so that a file another program put in its place is noticed whatever its
// modification time (a copy that keeps the old time, a restore of an older file).
struct DataFileIdentity {
  QString path;          // the file described; empty: nothing taken
  qint64 size = -1;      // bytes
  qint64 modified = 0;   // modification time, nanoseconds since 1970
  qint64 changed = 0;    // status-change time, nanoseconds since 1970 (no program can set it back)
  quint64 device = 0;    // file system
  quint64 inode = 0;     // file on it (a rename over the file gives another)
  QByteArray checksum;   // SHA-256 of the contents
  bool operator==(const DataFileIdentity&) const = default;
};
// The identity of path as it is now; path empty when it cannot be read.
DataFileIdentity TakeDataFileIdentity(const QString& path);

// Before an overwrite save: true (cancel) when F changed since it was opened or saved here and
// the user does not want to overwrite it. Changed means: other contents than known (size and
// checksum, when known describes F; a chmod or a touch is no change), else a file time later
// than dataFileTime. Contents changed under the same time are asked about in words of their own. Nothing is asked before the data set
// was opened or saved here (dataFileTime 0) or when F is gone.
bool CheckConcurrentUpdate(const QString& F, TDateTime dataFileTime, const DataFileIdentity& known = {});

// Before saving under a new name: true (cancel) when F is active elsewhere and the user does
// not want to overwrite it.
bool CheckTargetInUse(const QString& F, const LockOwner& me);

}  // namespace nk
