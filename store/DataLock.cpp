#include "store/DataLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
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

// Makes the in-use file hold only the UTF-16 byte-order mark when it does not exist yet.
void EnsureUnicodeFile(const QString& path) {
  if (QFileInfo::exists(path)) return;
  QFile f(path);
  if (f.open(QIODevice::NewOnly)) f.write("\xFF\xFE", 2);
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

}  // namespace

LockOwner CurrentLockOwner() { return {ComputerName, LoginUserName}; }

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
  const QString mine = SectionOf(me);
  for (const QString& section : ini.ReadSections())
    if (!SameSection(section, mine) && IsActive(ini, section)) return true;
  return false;
}

bool DBConfigOpen(const QString& F, const LockOwner& me) {
  if (!Usable(F) || IsBackupFile(F)) return true;
  const QString path = LockFileName(F);
  EnsureUnicodeFile(path);
  MemIniFile ini(path);
  const QString mine = SectionOf(me);
  const TDateTime staleBefore = Today() - kStaleDays;
  for (const QString& section : ini.ReadSections()) {
    if (SameSection(section, mine) || !IsActive(ini, section)) continue;
    const QString start = ini.ReadString(section, kStartTime, {});
    const TDateTime started = TextToDate(start);
    // An unreadable start time is an entry nobody can vouch for: stale, like a very old one.
    const bool stale = started == 0 || started < staleBefore;
    QString text = F + QStringLiteral("\r\r") + QStringLiteral("このデータは") +
                   Details(ini, section, QStringLiteral("  起動日時 = "), start);
    if (stale) text += QStringLiteral("\r") + QStringLiteral("  （起動してから３日以上経過しています。）");
    text += QStringLiteral("\r\r") + QStringLiteral("で処理中です。起動してもいいですか？");
    if (!AnsweredYes(text)) return false;
    ini.WriteString(section, kEndTime, kAbnormalEnd);
  }
  ini.WriteString(mine, kComputer, me.computer);
  ini.WriteString(mine, kUserName, me.user);
  ini.WriteString(mine, kStartTime, DateTimeToText(Now()));
  ini.WriteString(mine, kUpdateTime, {});
  ini.WriteString(mine, kEndTime, {});
  ini.UpdateFile();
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
  ini.WriteString(SectionOf(me), kEndTime, DateTimeToText(Now()));
  ini.UpdateFile();
}

void DBConfigUpdate(const QString& F, TDateTime dataFileTime, const LockOwner& me) {
  if (!Usable(F) || IsBackupFile(F)) return;
  const QString path = LockFileName(F);
  EnsureUnicodeFile(path);
  MemIniFile ini(path);
  const QString mine = SectionOf(me);
  ini.WriteString(mine, kComputer, me.computer);
  ini.WriteString(mine, kUserName, me.user);
  if (ini.ReadString(mine, kStartTime, {}).isEmpty() || !ini.ReadString(mine, kEndTime, {}).isEmpty())
    ini.WriteString(mine, kStartTime, DateTimeToText(Now()));
  ini.WriteString(mine, kUpdateTime, DateTimeToText(dataFileTime));
  ini.WriteString(mine, kEndTime, {});
  ini.UpdateFile();
}

bool CheckConcurrentUpdate(const QString& F, TDateTime dataFileTime) {
  if (!Usable(F) || IsBackupFile(F)) return false;
  if (dataFileTime <= 0 || !QFileInfo::exists(F)) return false;
  const TDateTime fileTime = FileTimeOf(F);
  const QString path = LockFileName(F);
  if (fileTime <= dataFileTime || !QFileInfo::exists(path)) return false;
  const MemIniFile ini(path);
  const QString ft = DateTimeToText(fileTime);
  QString details;
  for (const QString& section : ini.ReadSections()) {
    if (ini.ReadString(section, kUpdateTime, {}) != ft) continue;
    details = QStringLiteral("\r\r") + Details(ini, section, QStringLiteral("  更新日時 = "), ft);
    break;
  }
  QString text;
  if (!details.isEmpty())
    text = F + QStringLiteral("\r\r") + QStringLiteral("このデータは他の「") + QStringLiteral("ノカル６") +
           QStringLiteral("」で変更されています。") + details;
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
  const QString mine = SectionOf(me);
  QString details;
  for (const QString& section : ini.ReadSections()) {
    if (SameSection(section, mine) || !IsActive(ini, section)) continue;
    details += QStringLiteral("\r\r") +
               Details(ini, section, QStringLiteral("  起動日時 = "), ini.ReadString(section, kStartTime, {}));
  }
  if (details.isEmpty()) return false;
  return !AnsweredYes(F + QStringLiteral("\r\r") + QStringLiteral("このデータは") + details + QStringLiteral("\r\r") +
                      QStringLiteral("で処理中です。") + QStringLiteral("\r\r") +
                      QStringLiteral("上書き保存してもいいですか？"));
}

}  // namespace nk
