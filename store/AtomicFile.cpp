#include "store/AtomicFile.h"

#include <QDir>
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

constexpr int kMaxLinks = 40;  // as the system's own limit on a chain of links

// This user may write the existing file st describes: the system allows it, and the file is not
// one of the user's own with its owner write permission taken off.
bool MayWrite(const QByteArray& file, const struct stat& st) {
  if (::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) != 0) return false;
  return !(st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) == 0);
}

// Gives the new file fd what the replaced file st had: owner and group where this user may set
// them, then the permission bits (without those of a group that could not be kept).
void TakeOwnerAndMode(int fd, const struct stat& st) {
  mode_t mode = st.st_mode & 0777;
  struct stat made {};
  if (::fstat(fd, &made) == 0 && (made.st_uid != st.st_uid || made.st_gid != st.st_gid)) {
    if (::fchown(fd, st.st_uid, st.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0)
      mode &= ~mode_t(S_IRWXG);
  }
  (void)::fchmod(fd, mode);
}

// Narrows the permissions of the new file fd to those of model (the owner keeps read and write).
void NarrowToModel(int fd, const QString& model) {
  struct stat m {}, made {};
  if (model.isEmpty() || ::stat(Native(model).constData(), &m) != 0 || ::fstat(fd, &made) != 0) return;
  const mode_t mode = made.st_mode & 0777 & ((m.st_mode & 0777) | S_IRUSR | S_IWUSR);
  if (mode != (made.st_mode & 0777)) (void)::fchmod(fd, mode);
}

}  // namespace

QString FollowLinks(const QString& path) {
  QString p = path;
  for (int i = 0; i <= kMaxLinks; ++i) {
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t n = ::readlink(Native(p).constData(), buffer.data(), std::size_t(buffer.size()));
    if (n < 0) return p;  // no link (or nothing there): this is the file
    const QString to = QFile::decodeName(buffer.left(n));
    p = QDir::isAbsolutePath(to) ? to : QFileInfo(p).path() + QLatin1Char('/') + to;
  }
  return {};
}

bool MayReplaceFile(const QString& file) {
  const QString resolved = FollowLinks(file);
  if (resolved.isEmpty()) return false;
  struct stat st {};
  const QByteArray native = Native(resolved);
  if (::stat(native.constData(), &st) != 0) return true;  // nothing there to keep
  return MayWrite(native, st);
}

bool SyncFolder(const QString& folder) {
  const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

AtomicFileWriter::AtomicFileWriter(QString target, Durability durability, Links links)
    : target_(std::move(target)), durability_(durability), links_(links) {}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Fail(const QString& what) {
  error_ = what + QStringLiteral(": ") + ErrnoText();
  return false;
}

QString AtomicFileWriter::WrittenFile() const {
  if (!file_.isEmpty()) return file_;
  if (links_ == Links::Replace) return target_;
  const QString file = FollowLinks(target_);
  return file.isEmpty() ? target_ : file;  // a chain of links without end: Open() refuses it
}

bool AtomicFileWriter::Open() {
  Discard();
  error_.clear();
  readOnly_ = false;
  file_ = links_ == Links::Replace ? target_ : FollowLinks(target_);
  if (file_.isEmpty()) {
    errno = ELOOP;
    return Fail(target_);
  }
  struct stat old {};
  const QByteArray file = Native(file_);
  // A link that is to be replaced has nothing of its own to keep.
  const bool exists = links_ == Links::Replace
                          ? ::lstat(file.constData(), &old) == 0 && !S_ISLNK(old.st_mode)
                          : ::stat(file.constData(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    errno = EISDIR;
    return Fail(file_);
  }
  if (exists && !MayWrite(file, old)) {
    readOnly_ = true;
    errno = EACCES;
    return Fail(file_);
  }
  const QByteArray temp = Native(TempPath());
  // A leftover from a crashed run is only ever a partial copy: it goes first.
  if (::unlink(temp.constData()) != 0 && errno != ENOENT) return Fail(TempPath());
  // Private until it has the old file's permissions; a new file takes the umask's.
  fd_ = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, exists ? 0600 : 0666);
  written_ = kicked_ = 0;
  if (fd_ < 0) return Fail(TempPath());
  if (exists)
    TakeOwnerAndMode(fd_, old);
  else
    NarrowToModel(fd_, model_);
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
  if (::rename(Native(TempPath()).constData(), Native(file_).constData()) != 0) {
    Fail(file_);
    ::unlink(Native(TempPath()).constData());
    return false;
  }
  if (durability_ == Durability::Durable && folderSync == FolderSync::Now) SyncFolder(QFileInfo(file_).absolutePath());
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

bool CopyFileAtomically(const QString& source, const QString& target, QString* error, const QString& modeModel) {
  auto fail = [&](const QString& text) {
    if (error) *error = text;
    return false;
  };
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return fail(source + QStringLiteral(": ") + in.errorString());
  AtomicFileWriter out(target);
  out.SetModeModel(modeModel);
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
