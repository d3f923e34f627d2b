#include "store/DataLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "store/AtomicFile.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

const QString kComputer = QStringLiteral("COMPUTER");
const QString kUserName = QStringLiteral("USERNAME");
const QString kStartTime = QStringLiteral("StartTime");
const QString kEndTime = QStringLiteral("EndTime");
const QString kUpdateTime = QStringLiteral("UpdateTime");
const QString kProcessId = QStringLiteral("ProcessID");
const QString kAbnormalEnd = QStringLiteral("Abnormal End");
constexpr int kStaleDays = 3;

QString SectionOf(const LockOwner& me) { return me.computer + QLatin1Char(':') + me.user; }

bool SameSection(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The in-use file serves this data-set file at all.
bool Usable(const QString& F) {
  if (F.isEmpty()) return false;
  return IsWritableFolder(QFileInfo(F).absolutePath());
}

bool IsBackupFile(const QString& F) { return QFileInfo(F).suffix().compare(QLatin1String("btk"), Qt::CaseInsensitive) == 0; }

// The mode of a new in-use file: every user who opens the data set writes his entry into it, so
// it may be written by whoever may write the data set's folder (the folder's group and other
// write bits) and read by whoever may read it. The umask is not applied: with the usual 022 a
// second user of a shared folder could not record that he has the data set open.
mode_t InUseFileMode(const QString& folder) {
  struct stat st {};
  if (::stat(QFile::encodeName(folder).constData(), &st) != 0) return 0600;
  return mode_t(0600 | (st.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)));
}

// Makes the in-use file hold only the UTF-16 byte-order mark when it does not exist yet, with
// the mode of InUseFileMode. A file of this user's that an earlier run made narrower than the
// folder gets the missing permissions. False when it could not be made.
bool EnsureUnicodeFile(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  const mode_t mode = InUseFileMode(QFileInfo(path).absolutePath());
  struct stat st {};
  if (::stat(name.constData(), &st) == 0) {
    if (st.st_uid == ::geteuid() && (st.st_mode & mode) != mode) ::chmod(name.constData(), (st.st_mode & 07777) | mode);
    return true;
  }
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST;
  const bool made = ::write(fd, "\xFF\xFE", 2) == 2 && ::fchmod(fd, mode) == 0;
  ::close(fd);
  if (!made) ::unlink(name.constData());
  return made;
}

// The in-use files whose last write failed: a failure is said once, until a write succeeds again.
QStringList& FailingInUseFiles() {
  static QStringList files;
  return files;
}

// Writes ini back to the in-use file of F; a failure is said to the user (the others who open the
// data set would not see this entry), once until a write of that file succeeds again.
void WriteInUseFile(MemIniFile& ini, bool made, const QString& F, const QString& path) {
  if (made && ini.UpdateFile()) {
    FailingInUseFiles().removeAll(path);
    return;
  }
  if (FailingInUseFiles().contains(path)) return;
  FailingInUseFiles() << path;
  MessageDlg(F + QStringLiteral("\r\r") + QStringLiteral("使用中の記録ファイルに書き込めませんでした。") +
                 QStringLiteral("\r") + path + QStringLiteral("\r\r") +
                 QStringLiteral("ほかのユーザーには、このデータを開いていることや保存したことが伝わりません。\r"
                                "（ファイルのアクセス許可を確認してください）"),
             mtWarning, mbOK);
}

bool IsActive(const MemIniFile& ini, const QString& section) {
  return !ini.ReadString(section, kStartTime, {}).isEmpty() && ini.ReadString(section, kEndTime, {}).isEmpty();
}

QString Details(const MemIniFile& ini, const QString& section, const QString& timeLabel, const QString& time) {
  return QStringLiteral("  コンピュータ = ") + ini.ReadString(section, kComputer, {}) + QStringLiteral("\r") +
         QStringLiteral("  ユーザアカウント = ") + ini.ReadString(section, kUserName, {}) + QStringLiteral("\r") +
         timeLabel + time;
}

bool AnsweredYes(const QString& text) { return MessageDlg(text, mtWarning, mbYesNo) == mrYes; }

// The name of the program a process runs ("/proc/<pid>/comm"); empty when it cannot be read.
QByteArray ProgramOf(const QByteArray& pid) {
  QFile f(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(pid)));
  return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// What the program of an entry does, as far as this computer can see.
enum class Holder {
  Unknown,  // another computer, or no process recorded
  Running,  // its process runs this program here
  Ended,    // its process is gone (or a number since reused by another program)
};

Holder HolderOf(const MemIniFile& ini, const QString& section, const LockOwner& me) {
  if (ini.ReadString(section, kComputer, {}).compare(me.computer, Qt::CaseInsensitive) != 0) return Holder::Unknown;
  bool ok = false;
  const qint64 pid = ini.ReadString(section, kProcessId, {}).toLongLong(&ok);
  if (!ok || pid <= 0 || pid > INT32_MAX) return Holder::Unknown;
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return Holder::Ended;
  // A number is reused once its process is gone: only this program counts as the holder.
  const QByteArray program = ProgramOf(QByteArray::number(pid));
  const QByteArray mine = ProgramOf(QByteArrayLiteral("self"));
  return program.isEmpty() || mine.isEmpty() || program == mine ? Holder::Running : Holder::Ended;
}

// An active entry that another program holds: another computer's or user's, or this user's
// when a second copy of the program here still runs it.
bool HeldByOther(const MemIniFile& ini, const QString& section, const LockOwner& me) {
  if (!IsActive(ini, section)) return false;
  if (!SameSection(section, SectionOf(me))) return true;
  return HolderOf(ini, section, me) == Holder::Running &&
         ini.ReadString(section, kProcessId, {}) != QString::number(me.process);
}

// The process id of this entry: written when known, else a stale one removed.
void WriteProcess(MemIniFile& ini, const LockOwner& me) {
  if (me.process > 0) ini.WriteString(SectionOf(me), kProcessId, QString::number(me.process));
  else ini.DeleteKey(SectionOf(me), kProcessId);
}

}  // namespace

LockOwner CurrentLockOwner() { return {ComputerName, LoginUserName, QCoreApplication::applicationPid()}; }

QString LockFileName(const QString& dataFile) {
  const QFileInfo fi(dataFile);
  return QDir(fi.path()).filePath(fi.completeBaseName() + QStringLiteral("_Config.ini"));
}

bool IsWritableFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir()) return false;
  // Permissions alone do not tell: a read-only medium or an immutable folder refuses even the
  // administrator, so try what the lock needs, creating a file.
  const QByteArray probe =
      QFile::encodeName(QDir(folder).filePath(QStringLiteral(".nk-write-test-%1").arg(::getpid())));
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno == EEXIST;
  ::close(fd);
  ::unlink(probe.constData());
  return true;
}

TDateTime FileTimeOf(const QString& path) {
  const QFileInfo fi(path);
  if (!fi.exists()) return 0;
  const QDateTime t = fi.lastModified();
  const qint64 days = t.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay();
  return double(days) + double(t.time().msecsSinceStartOfDay()) / 86400000.0;
}

LockFileSnapshot TakeLockFileSnapshot(const QString& dataFile) {
  LockFileSnapshot snapshot;
  snapshot.path = LockFileName(dataFile);
  QFile file(snapshot.path);
  snapshot.existed = file.exists();
  if (snapshot.existed && file.open(QIODevice::ReadOnly)) snapshot.bytes = file.readAll();
  return snapshot;
}

void RestoreLockFile(const LockFileSnapshot& snapshot) {
  if (snapshot.path.isEmpty()) return;
  if (!snapshot.existed) {
    QFile::remove(snapshot.path);
    return;
  }
  QFile current(snapshot.path);
  if (current.open(QIODevice::ReadOnly) && current.readAll() == snapshot.bytes) return;
  current.close();
  AtomicFileWriter out(snapshot.path);
  if (out.Open() && out.Write(snapshot.bytes.constData(), size_t(snapshot.bytes.size())) && out.Commit()) return;
  out.Discard();
}

bool ActiveElsewhere(const QString& F, const LockOwner& me) {
  if (!Usable(F)) return false;
  const QString path = LockFileName(F);
  if (!QFileInfo::exists(path)) return false;
  const MemIniFile ini(path);
  for (const QString& section : ini.ReadSections())
    if (HeldByOther(ini, section, me)) return true;
  return false;
}

bool DBConfigOpen(const QString& F, const LockOwner& me) {
  if (!Usable(F) || IsBackupFile(F)) return true;
  const QString path = LockFileName(F);
  const bool made = EnsureUnicodeFile(path);
  MemIniFile ini(path);
  const QString mine = SectionOf(me);
  const TDateTime staleBefore = Today() - kStaleDays;
  for (const QString& section : ini.ReadSections()) {
    if (!HeldByOther(ini, section, me)) continue;
    const QString start = ini.ReadString(section, kStartTime, {});
    const TDateTime started = TextToDate(start);
    // An unreadable start time is an entry nobody can vouch for: stale, like a very old one.
    const bool stale = started == 0 || started < staleBefore;
    QString text = F + QStringLiteral("\r\r") + QStringLiteral("このデータは") +
                   Details(ini, section, QStringLiteral("  起動日時 = "), start);
    if (stale) text += QStringLiteral("\r") + QStringLiteral("  （起動してから３日以上経過しています。）");
    // On this computer a holder that runs no longer was ended without closing (a crash, a kill).
    if (HolderOf(ini, section, me) == Holder::Ended)
      text += QStringLiteral("\r") + QStringLiteral("  （このデータを開いていたプログラムは終了しているようです。）");
    text += QStringLiteral("\r\r") + QStringLiteral("で処理中です。起動してもいいですか？");
    if (!AnsweredYes(text)) return false;
    ini.WriteString(section, kEndTime, kAbnormalEnd);
  }
  ini.WriteString(mine, kComputer, me.computer);
  ini.WriteString(mine, kUserName, me.user);
  ini.WriteString(mine, kStartTime, DateTimeToText(Now()));
  ini.WriteString(mine, kUpdateTime, {});
  ini.WriteString(mine, kEndTime, {});
  WriteProcess(ini, me);
  WriteInUseFile(ini, made, F, path);
  return true;
}

void DBConfigClose(const QString& PName, const LockOwner& me) {
  if (!Usable(PName) || IsBackupFile(PName)) return;
  if (QFileInfo(PName).fileName().startsWith(QStringLiteral("新しいデータ"))) return;
  // Only an entry an open or a save registered is closed: a save that failed before its file
  // was written leaves no in-use file beside the name it was given.
  const QString path = LockFileName(PName);
  if (!QFileInfo::exists(path)) return;
  MemIniFile ini(path);
  if (!ini.SectionExists(SectionOf(me))) return;
  // A second copy of the program that took the entry over keeps it open.
  if (HeldByOther(ini, SectionOf(me), me)) return;
  ini.WriteString(SectionOf(me), kEndTime, DateTimeToText(Now()));
  WriteInUseFile(ini, true, PName, path);
}

void DBConfigUpdate(const QString& F, TDateTime dataFileTime, const LockOwner& me) {
  if (!Usable(F) || IsBackupFile(F)) return;
  const QString path = LockFileName(F);
  const bool made = EnsureUnicodeFile(path);
  MemIniFile ini(path);
  const QString mine = SectionOf(me);
  ini.WriteString(mine, kComputer, me.computer);
  ini.WriteString(mine, kUserName, me.user);
  if (ini.ReadString(mine, kStartTime, {}).isEmpty() || !ini.ReadString(mine, kEndTime, {}).isEmpty())
    ini.WriteString(mine, kStartTime, DateTimeToText(Now()));
  ini.WriteString(mine, kUpdateTime, DateTimeToText(dataFileTime));
  ini.WriteString(mine, kEndTime, {});
  WriteProcess(ini, me);
  WriteInUseFile(ini, made, F, path);
}

DataFileIdentity TakeDataFileIdentity(const QString& path) {
  DataFileIdentity id;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return id;
  struct stat st {};
  if (::fstat(file.handle(), &st) != 0) return id;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  if (!hash.addData(&file)) return id;
  const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
  id.path = path;
  id.size = qint64(st.st_size);
  id.modified = ns(st.st_mtim);
  id.changed = ns(st.st_ctim);
  id.device = quint64(st.st_dev);
  id.inode = quint64(st.st_ino);
  id.checksum = hash.result();
  return id;
}

bool CheckConcurrentUpdate(const QString& F, TDateTime dataFileTime, const DataFileIdentity& known) {
  if (!Usable(F) || IsBackupFile(F)) return false;
  if (dataFileTime <= 0 || !QFileInfo::exists(F)) return false;
  const TDateTime fileTime = FileTimeOf(F);
  // A file time alone misses a replacement that kept or went back in time (a copy with its
  // times, a restore): the file's contents since the open or the last save tell. The data is
  // the file's bytes: a chmod, a touch or the same bytes put back under the name lose nothing
  // when saved over, so they ask nothing.
  bool changed = fileTime > dataFileTime;
  bool timeKept = false;  // the very time of the open or the last save, to the nanosecond
  if (known.path == F) {
    const DataFileIdentity now = TakeDataFileIdentity(F);
    changed = now.path.isEmpty() || now.size != known.size || now.checksum != known.checksum;
    timeKept = !now.path.isEmpty() && now.modified == known.modified;
  }
  if (!changed) return false;
  const QString ft = DateTimeToText(fileTime);
  // Contents changed under the time of the open or the last save: a question that the time
  // changed would be untrue, and a time kept by the changer names no saver.
  const bool sameTime = timeKept || ft == DateTimeToText(dataFileTime);
  // Without the in-use file the question is asked all the same (it only names the saver): a
  // removed or unwritable in-use file must not let a changed file be saved over unasked.
  const QString path = LockFileName(F);
  QString details;
  if (!timeKept && QFileInfo::exists(path)) {
    const MemIniFile ini(path);
    for (const QString& section : ini.ReadSections()) {
      if (ini.ReadString(section, kUpdateTime, {}) != ft) continue;
      details = QStringLiteral("\r\r") + Details(ini, section, QStringLiteral("  更新日時 = "), ft);
      break;
    }
  }
  QString text;
  if (!details.isEmpty())
    text = F + QStringLiteral("\r\r") + QStringLiteral("このデータは他の「") + QStringLiteral("ノカル６") +
           QStringLiteral("」で変更されています。") + details;
  else if (sameTime)
    text = F + QStringLiteral("\r\r") + QStringLiteral("このデータの内容が、更新日時 [") + ft +
           QStringLiteral("] のまま変更されています。");
  else
    text = F + QStringLiteral("\r\r") + QStringLiteral("このデータの更新日時が [") + ft +
           QStringLiteral("] に変更されています。");
  text += QStringLiteral("\r\r") + QStringLiteral("データを上書き保存してもいいですか？");
  return !AnsweredYes(text);
}

bool CheckTargetInUse(const QString& F, const LockOwner& me) {
  if (!Usable(F)) return false;
  const QString path = LockFileName(F);
  if (!QFileInfo::exists(path)) return false;
  const MemIniFile ini(path);
  QString details;
  for (const QString& section : ini.ReadSections()) {
    if (!HeldByOther(ini, section, me)) continue;
    details += QStringLiteral("\r\r") +
               Details(ini, section, QStringLiteral("  起動日時 = "), ini.ReadString(section, kStartTime, {}));
  }
  if (details.isEmpty()) return false;
  return !AnsweredYes(F + QStringLiteral("\r\r") + QStringLiteral("このデータは") + details + QStringLiteral("\r\r") +
                      QStringLiteral("で処理中です。") + QStringLiteral("\r\r") +
                      QStringLiteral("上書き保存してもいいですか？"));
}

}  // namespace nk
