#include "store/BTree2Cache.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
  file_ = file;
  count_ = static_cast<int32_t>(std::min<int64_t>(file->Size() / kNodeSize, INT32_MAX - kChunkNodes));
  chunks_.clear();
  dirtyChunks_.clear();
  chunksLoaded_ = 0;
}

void NodeCache::Detach() noexcept {
  file_ = nullptr;
  count_ = 0;
  chunks_.clear();
  chunks_.shrink_to_fit();
  dirtyChunks_.clear();
  chunksLoaded_ = 0;
}

NodeCache::Chunk& NodeCache::Load(int32_t no) {
  const size_t c = static_cast<size_t>(no) / kChunkNodes;
  if (c >= chunks_.size()) chunks_.resize(c + 1);
  if (!chunks_[c]) {
    auto chunk = std::make_unique<Chunk>();
    std::memset(chunk->bytes, 0, sizeof chunk->bytes);
    // Only whole nodes that exist are read; the rest of the run stays zero.
    const int64_t first = static_cast<int64_t>(c) * kChunkNodes;
    const int64_t present = std::clamp<int64_t>(count_ - first, 0, kChunkNodes);
    if (present > 0) file_->ReadAt(chunk->bytes, static_cast<size_t>(present) * kNodeSize, first * kNodeSize);
    chunks_[c] = std::move(chunk);
    ++chunksLoaded_;
  }
  return *chunks_[c];
}

const uint8_t* NodeCache::Read(int32_t no) {
  return Load(no).bytes + (no % kChunkNodes) * kNodeSize;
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

void NodeCache::Reset() {
  BTFile* file = file_;
  Detach();
  Attach(file);
}

// ---- BlockCache ----

void BlockCache::Attach(BTFile* file) {
  file_ = file;
  blocks_.clear();
  loaded_ = 0;
}

void BlockCache::Detach() noexcept {
  file_ = nullptr;
  blocks_.clear();
  blocks_.shrink_to_fit();
  loaded_ = 0;
}

BlockCache::Block& BlockCache::Load(size_t no) {
  if (no >= blocks_.size()) blocks_.resize(no + 1);
  if (!blocks_[no]) {
    if (loaded_ >= kMaxBlocks) {
      for (auto& b : blocks_) b.reset();
      loaded_ = 0;
    }
    auto block = std::make_unique<Block>();
    block->valid = static_cast<uint32_t>(file_->ReadAt(block->bytes, kBlockSize, static_cast<int64_t>(no) * kBlockSize));
    std::memset(block->bytes + block->valid, 0, kBlockSize - block->valid);
    blocks_[no] = std::move(block);
    ++loaded_;
  }
  return *blocks_[no];
}

void BlockCache::Read(void* buf, size_t n, int64_t off) {
  auto* out = static_cast<uint8_t*>(buf);
  while (n > 0) {
    const size_t no = static_cast<size_t>(off / kBlockSize);
    const size_t at = static_cast<size_t>(off % kBlockSize);
    const size_t take = std::min(n, static_cast<size_t>(kBlockSize) - at);
    const Block& b = Load(no);
    std::memcpy(out, b.bytes + at, take);  // bytes past the file's end are zero in the block
    out += take;
    off += static_cast<int64_t>(take);
    n -= take;
  }
}

void BlockCache::Write(const void* buf, size_t n, int64_t off) {
  file_->WriteAt(buf, n, off);
  const auto* in = static_cast<const uint8_t*>(buf);
  while (n > 0) {
    const size_t no = static_cast<size_t>(off / kBlockSize);
    const size_t at = static_cast<size_t>(off % kBlockSize);
    const size_t take = std::min(n, static_cast<size_t>(kBlockSize) - at);
    if (no < blocks_.size() && blocks_[no]) {
      Block& b = *blocks_[no];
      std::memcpy(b.bytes + at, in, take);
      b.valid = static_cast<uint32_t>(std::max<size_t>(b.valid, at + take));
    }
    in += take;
    off += static_cast<int64_t>(take);
    n -= take;
  }
}

}  // namespace nk
