#include "data/AccInfo.h"

#include <QFile>
#include <QHash>

#include <sys/stat.h>

#include "platform/IniFile.h"
#include "store/CommonIni.h"
#include "store/Funcs.h"

namespace {

const QString kSection = QStringLiteral("ACCINFO");

QString SettingsFileName() { return TempDBPath + QStringLiteral("Nokaru.BTF"); }

// What identifies one state of the file: a rewrite (always by rename) changes the inode, an
// in-place change the size or the time.
struct FileStamp {
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};

  bool operator==(const FileStamp& o) const {
    return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

FileStamp StampOf(const QString& fileName) {
  FileStamp s;
  struct stat st {};
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = st.st_size;
  s.mtime = st.st_mtim;
  return s;
}

struct AccInfoCache {
  bool valid = false;
  QString fileName;
  FileStamp stamp;
  QHash<QString, QString> entries;  // upper-case account code -> TAB row
};

AccInfoCache& CacheAccInfo() {
  static AccInfoCache cache;
  return cache;
}

void Load(AccInfoCache& cache, const QString& fileName, const FileStamp& stamp) {
  cache.entries.clear();
  cache.fileName = fileName;
  cache.stamp = stamp;
  cache.valid = true;
  if (!stamp.exists) return;
  const nk::MemIniFile ini(fileName);
  for (const QString& key : ini.ReadSection(kSection)) {
    const QString code = key.toUpper();
    if (!cache.entries.contains(code)) cache.entries.insert(code, CommaToTabText(ini.ReadString(kSection, key, QString())));
  }
}

}  // namespace

void GetAccInfo(const QString& AccNo, QString& Info) {
  Info.clear();
  if (AccNo.isEmpty()) return;
  AccInfoCache& cache = CacheAccInfo();
  const QString fileName = SettingsFileName();
  const FileStamp stamp = StampOf(fileName);
  if (!cache.valid || cache.fileName != fileName || !(cache.stamp == stamp)) Load(cache, fileName, stamp);
  Info = cache.entries.value(AccNo.toUpper());
}

QString GetAccInfo(const QString& AccNo) {
  QString info;
  GetAccInfo(AccNo, info);
  return info;
}

namespace nk {

std::vector<AccInfoHolding> AccInfoHoldings(const QString& info) {
  std::vector<AccInfoHolding> holdings;
  const QStringList fields = info.split(kTab);
  const qsizetype available = (fields.size() - 1) / kAccInfoHoldingFields;
  const int count = ParseInt(fields.value(0));
  if (count <= 0) return holdings;
  const qsizetype n = std::min<qsizetype>(count, available);
  holdings.reserve(n);
  for (qsizetype i = 0; i < n; ++i) {
    const qsizetype b = 1 + i * kAccInfoHoldingFields;
    AccInfoHolding h;
    h.No = fields[b];
    h.Brand = fields[b + 1];
    h.Date = fields[b + 2];
    h.TRType = CodeToTRType(fields[b + 3]);
    h.Quantity = ParseFloat(fields[b + 4]);
    h.Price = fields[b + 5];
    h.Amount = fields[b + 6];
    h.Fees = fields[b + 7];
    holdings.push_back(h);
  }
  return holdings;
}

bool WriteAccInfo(const QString& AccNo, const QString& Info) {
  MemIniFile ini(SettingsFileName());
  InvalidateAccInfoCache();
  if (ini.LoadFailed()) return false;
  ini.WriteString(kSection, AccNo, TabToCommaText(Info));
  return ini.UpdateFile();
}

bool DeleteAccInfo(const QString& AccNo) {
  MemIniFile ini(SettingsFileName());
  InvalidateAccInfoCache();
  if (ini.LoadFailed()) return false;
  ini.DeleteKey(kSection, AccNo);
  return ini.UpdateFile();
}

void InvalidateAccInfoCache() { CacheAccInfo().valid = false; }

}  // namespace nk
