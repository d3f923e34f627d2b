#include "store/BTree2Cache.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exception.h"

namespace nk {

// ---- BTFile ----

BTFile::~BTFile() { Close(); }

void BTFile::Fail(const char* what, int err) const {
  QString reason = err ? QString::fromLocal8Bit(std::strerror(err)) : QStringLiteral("file too short");
  throw EInOutError(QStringLiteral("%1 %2: %3").arg(QString::fromLatin1(what), path_, reason), err);
}

void BTFile::Open(const QString& path, bool readOnly) {
  Close();
  path_ = path;
  const QByteArray name = QFile::encodeName(path);
  int fd;
  do fd = ::open(name.constData(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("Cannot open", errno);
  fd_ = fd;
}

void BTFile::Create(const QString& path) {
  Close();
  path_ = path;
  const QByteArray name = QFile::encodeName(path);
  int fd;
  do fd = ::open(name.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("Cannot create", errno);
  fd_ = fd;
}

void BTFile::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t BTFile::Size() const {
  struct stat st;
  if (::fstat(fd_, &st) != 0) Fail("Cannot read the size of", errno);
  return st.st_size;
}

size_t BTFile::ReadAt(void* buf, size_t n, int64_t off) const {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd_, static_cast<char*>(buf) + done, n - done, off + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read", errno);
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

void BTFile::WriteAt(const void* buf, size_t n, int64_t off) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::pwrite(fd_, static_cast<const char*>(buf) + done, n - done, off + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write", errno);
    }
    done += static_cast<size_t>(r);
  }
}

void BTFile::Truncate(int64_t size) {
  int r;
  do r = ::ftruncate(fd_, size);
  while (r != 0 && errno == EINTR);
  if (r != 0) Fail("Cannot resize", errno);
}

void BTFile::Sync() {
  if (::fsync(fd_) != 0) Fail("Cannot flush", errno);
}

// ---- NodeCache ----

void NodeCache::Attach(BTFile* file) {
  Detach();
  file_ = file;
  count_ = static_cast<int32_t>(std::min<int64_t>(file->Size() / kNodeSize, INT32_MAX - kChunkNodes));
  if (count_ > 0) {
    mapBytes_ = static_cast<size_t>(count_) * kNodeSize;
    void* p = ::mmap(nullptr, mapBytes_, PROT_READ, MAP_SHARED, file->Handle(), 0);
    if (p != MAP_FAILED) {
      map_ = static_cast<const uint8_t*>(p);
      mapped_ = count_;
    }
  }
}

void NodeCache::Detach() noexcept {
  if (map_) ::munmap(const_cast<uint8_t*>(map_), mapBytes_);
  map_ = nullptr;
  mapped_ = 0;
  mapBytes_ = 0;
  file_ = nullptr;
  count_ = 0;
  chunks_.clear();
  chunks_.shrink_to_fit();
  dirtyChunks_.clear();
}

NodeCache::Chunk& NodeCache::Load(int32_t no) {
  const size_t c = static_cast<size_t>(no) / kChunkNodes;
  if (c >= chunks_.size()) chunks_.resize(c + 1);
  if (!chunks_[c]) {
    std::unique_ptr<Chunk> chunk(new Chunk);  // not value-initialised: the bytes are filled below
    chunk->dirty = 0;
    // Only whole nodes that exist in the file are read; the rest of the run is zero.
    const int64_t first = static_cast<int64_t>(c) * kChunkNodes;
    size_t got = 0;
    if (map_) {
      const int64_t present = std::clamp<int64_t>(mapped_ - first, 0, kChunkNodes);
      got = static_cast<size_t>(present) * kNodeSize;
      std::memcpy(chunk->bytes, map_ + first * kNodeSize, got);
    } else {
      const int64_t present = std::clamp<int64_t>(count_ - first, 0, kChunkNodes);
      if (present > 0) got = file_->ReadAt(chunk->bytes, static_cast<size_t>(present) * kNodeSize, first * kNodeSize);
    }
    std::memset(chunk->bytes + got, 0, sizeof chunk->bytes - got);
    chunks_[c] = std::move(chunk);
  }
  return *chunks_[c];
}

uint8_t* NodeCache::Modify(int32_t no) {
  Chunk& chunk = Load(no);
  if (chunk.dirty == 0) dirtyChunks_.push_back(static_cast<uint32_t>(no / kChunkNodes));
  chunk.dirty |= 1u << (no % kChunkNodes);
  return chunk.bytes + (no % kChunkNodes) * kNodeSize;
}

int32_t NodeCache::Append() {
  const int32_t no = count_;
  if (no >= INT32_MAX - kChunkNodes) throw EInOutError(file_->Path() + QStringLiteral(": index file full"), EFBIG);
  ++count_;
  uint8_t* p = Modify(no);
  std::memset(p, 0, kNodeSize);
  return no;
}

void NodeCache::Flush() {
  // Each chunk writes the run from its first to its last changed node in one call; nodes in
  // between are unchanged copies of the file's own bytes.
  std::sort(dirtyChunks_.begin(), dirtyChunks_.end());
  for (uint32_t c : dirtyChunks_) {
    Chunk& chunk = *chunks_[c];
    const int lo = __builtin_ctz(chunk.dirty);
    const int hi = 31 - __builtin_clz(chunk.dirty);
    file_->WriteAt(chunk.bytes + lo * kNodeSize, static_cast<size_t>(hi - lo + 1) * kNodeSize,
                   (static_cast<int64_t>(c) * kChunkNodes + lo) * kNodeSize);
    chunk.dirty = 0;
  }
  dirtyChunks_.clear();
}

// ---- DataFileView ----

void DataFileView::Attach(BTFile* file) {
  Detach();
  file_ = file;
  size_ = file->Size();
  Map();
}

void DataFileView::Map() {
  if (map_) ::munmap(const_cast<uint8_t*>(map_), static_cast<size_t>(mapLen_));
  map_ = nullptr;
  mapLen_ = 0;
  if (size_ <= 0) return;
  void* p = ::mmap(nullptr, static_cast<size_t>(size_), PROT_READ, MAP_SHARED, file_->Handle(), 0);
  if (p == MAP_FAILED) return;  // reads fall back to pread
  map_ = static_cast<const uint8_t*>(p);
  mapLen_ = size_;
}

void DataFileView::Detach() noexcept {
  if (map_) ::munmap(const_cast<uint8_t*>(map_), static_cast<size_t>(mapLen_));
  map_ = nullptr;
  mapLen_ = 0;
  size_ = 0;
  file_ = nullptr;
}

void DataFileView::ReadOutside(void* buf, size_t n, int64_t off) {
  const int64_t end = off + static_cast<int64_t>(n);
  if (size_ - mapLen_ >= kRemapGrowth) Map();
  if (end <= mapLen_) {
    std::memcpy(buf, map_ + off, n);
    return;
  }
  const size_t got = file_->ReadAt(buf, n, off);
  std::memset(static_cast<uint8_t*>(buf) + got, 0, n - got);
}

void DataFileView::Write(const void* buf, size_t n, int64_t off) {
  file_->WriteAt(buf, n, off);
  size_ = std::max(size_, off + static_cast<int64_t>(n));
}

}  // namespace nk
