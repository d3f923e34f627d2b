#include "store/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nk {
namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

bool SyncFolder(const QString& folder) {
  const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

AtomicFileWriter::AtomicFileWriter(QString target, Durability durability)
    : target_(std::move(target)), durability_(durability) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Fail(const QString& what) {
  error_ = what + QStringLiteral(": ") + ErrnoText();
  return false;
}

bool AtomicFileWriter::Open() {
  Discard();
  error_.clear();
  const QByteArray temp = Native(TempPath());
  // A leftover from a crashed run is only ever a partial copy: it goes first.
  if (::unlink(temp.constData()) != 0 && errno != ENOENT) return Fail(TempPath());
  fd_ = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  written_ = kicked_ = 0;
  if (fd_ < 0) return Fail(TempPath());
  return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (fd_ < 0) {
    error_ = QStringLiteral("not open");
    return false;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(TempPath());
    }
    p += n;
    size -= static_cast<std::size_t>(n);
    written_ += n;
  }
  // Start the write-back of each full megabyte now, so that the flush in Commit() waits for
  // the last piece only instead of the whole file.
  if (durability_ == Durability::Durable && written_ - kicked_ >= kWriteBehind) {
    ::sync_file_range(fd_, kicked_, written_ - kicked_, SYNC_FILE_RANGE_WRITE);
    kicked_ = written_;
  }
  return true;
}

bool AtomicFileWriter::Commit(FolderSync folderSync) {
  if (fd_ < 0) {
    error_ = QStringLiteral("not open");
    return false;
  }
  if (durability_ == Durability::Durable && ::fsync(fd_) != 0) {
    Fail(TempPath());
    Discard();
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail(TempPath());
    ::unlink(Native(TempPath()).constData());
    return false;
  }
  if (::rename(Native(TempPath()).constData(), Native(target_).constData()) != 0) {
    Fail(target_);
    ::unlink(Native(TempPath()).constData());
    return false;
  }
  if (durability_ == Durability::Durable && folderSync == FolderSync::Now) SyncFolder(QFileInfo(target_).absolutePath());
  return true;
}

void AtomicFileWriter::Discard() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(Native(TempPath()).constData());
}

bool RemoveStaleTemp(const QString& target) {
  const QByteArray temp = Native(AtomicFileWriter(target).TempPath());
  return ::unlink(temp.constData()) == 0 || errno == ENOENT;
}

bool CopyFileAtomically(const QString& source, const QString& target, QString* error) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return fail(source + QStringLiteral(": ") + in.errorString());
  AtomicFileWriter out(target);
  if (!out.Open()) return fail(out.ErrorString());
  QByteArray buffer(256 * 1024, Qt::Uninitialized);
  for (;;) {
    const qint64 n = in.read(buffer.data(), buffer.size());
    if (n < 0) return fail(source + QStringLiteral(": ") + in.errorString());
    if (n == 0) break;
    if (!out.Write(buffer.constData(), static_cast<std::size_t>(n))) return fail(out.ErrorString());
  }
  if (!out.Commit()) return fail(out.ErrorString());
  return true;
}

}  // namespace nk
