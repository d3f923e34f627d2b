#include "store/BTree2Cache.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// ---- cache blocks ----

namespace {
// Up to this many blocks given back are kept for reuse; the rest go back to the system.
constexpr size_t kKeptBlocks = 512;  // 32 MiB

// The first kKeptBlocks blocks are carved out of one reserved region that asks for huge pages:
// a process's first touch of fresh memory costs a page fault per 4 KiB page otherwise, which on
// some virtual machines is the dearest part of reading a table. The region is reserved address
// space only until its blocks are used, and its blocks, once used, stay with the process.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kRegionBytes = kKeptBlocks * kCacheBlock;

struct BlockRegion {
  uint8_t* base = nullptr;  // aligned to kHugePage; nullptr when it could not be reserved
  size_t handedOut = 0;     // blocks taken from it so far
  bool tried = false;

  bool Holds(const uint8_t* block) const { return base && block >= base && block < base + kRegionBytes; }
  uint8_t* Next() {
    if (!tried) {
      tried = true;
      void* p = ::mmap(nullptr, kRegionBytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p != MAP_FAILED) {
        const auto at = (reinterpret_cast<uintptr_t>(p) + kHugePage - 1) & ~(uintptr_t(kHugePage) - 1);
        base = reinterpret_cast<uint8_t*>(at);
        ::madvise(base, kRegionBytes, MADV_HUGEPAGE);  // a hint: without it the region still works
      }
    }
    if (!base || handedOut >= kKeptBlocks) return nullptr;
    return base + kCacheBlock * handedOut++;
  }
};

// Never destroyed, so tables closed by static destructors can still give their blocks back.
std::mutex& PoolMutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}
std::vector<uint8_t*>& Pool() {
  static auto* pool = [] {
    auto* p = new std::vector<uint8_t*>;
    p->reserve(2 * kKeptBlocks);  // region blocks given back always find room
    return p;
  }();
  return *pool;
}
BlockRegion& Region() {
  static auto* region = new BlockRegion;
  return *region;
}
}  // namespace

uint8_t* TakeCacheBlock() {
  {
    std::lock_guard<std::mutex> lock(PoolMutex());
    std::vector<uint8_t*>& pool = Pool();
    if (!pool.empty()) {
      uint8_t* block = pool.back();
      pool.pop_back();
      return block;
    }
    if (uint8_t* block = Region().Next()) return block;
  }
  void* block = std::malloc(kCacheBlock);
  if (!block) throw std::bad_alloc();
  return static_cast<uint8_t*>(block);
}

void GiveCacheBlock(uint8_t* block) noexcept {
  if (!block) return;
  {
    std::lock_guard<std::mutex> lock(PoolMutex());
    std::vector<uint8_t*>& pool = Pool();
    // The region is the memory kept; other blocks are kept only when it could not be reserved.
    const bool fromRegion = Region().Holds(block);
    if (fromRegion || (!Region().base && pool.size() < kKeptBlocks)) {
      try {
        pool.push_back(block);
        return;
      } catch (...) {
        // No room to keep it: a block of the region is lost, any other goes back to the system.
        if (fromRegion) return;
      }
    }
  }
  std::free(block);
}

// ---- RunBuffer ----

RunBuffer::RunBuffer(int recSize) {
  if (recSize <= kCacheBlock) {
    block_ = TakeCacheBlock();
    bytes_ = reinterpret_cast<char*>(block_);
    records_ = kCacheBlock / recSize;
  } else {
    big_.reset(new char[static_cast<size_t>(recSize)]);
    bytes_ = big_.get();
    records_ = 1;
  }
}

// ---- NodeCache ----

void NodeCache::Attach(BTFile* file) {
  Detach();
  file_ = file;
  count_ = static_cast<int32_t>(std::min<int64_t>(file->Size() / kNodeSize, INT32_MAX - kChunkNodes));
  fileCount_ = count_;
}

void NodeCache::Detach() noexcept {
  for (Chunk& chunk : chunks_) GiveCacheBlock(chunk.bytes);
  file_ = nullptr;
  count_ = 0;
  fileCount_ = 0;
  chunks_.clear();
  chunks_.shrink_to_fit();
  dirtyChunks_.clear();
}

NodeCache::Chunk& NodeCache::Load(int32_t no) {
  const size_t c = static_cast<size_t>(no) / kChunkNodes;
  if (c >= chunks_.size()) chunks_.resize(c + 1);
  Chunk& chunk = chunks_[c];
  if (!chunk.bytes) {
    uint8_t* bytes = TakeCacheBlock();
    // Only whole nodes that exist in the file are read; the rest of the run is zero.
    const int64_t first = static_cast<int64_t>(c) * kChunkNodes;
    const int64_t present = std::clamp<int64_t>(fileCount_ - first, 0, kChunkNodes);
    size_t got = 0;
    try {
      if (present > 0) got = file_->ReadAt(bytes, static_cast<size_t>(present) * kNodeSize, first * kNodeSize);
    } catch (...) {
      GiveCacheBlock(bytes);
      throw;
    }
    std::memset(bytes + got, 0, kCacheBlock - got);
    chunk.bytes = bytes;
  }
  return chunk;
}

uint8_t* NodeCache::Modify(int32_t no) {
  Chunk& chunk = Load(no);
  const int i = no % kChunkNodes;
  if (chunk.lo > chunk.hi) dirtyChunks_.push_back(static_cast<uint32_t>(no / kChunkNodes));
  chunk.lo = std::min(chunk.lo, i);
  chunk.hi = std::max(chunk.hi, i);
  return chunk.bytes + i * kNodeSize;
}

int32_t NodeCache::Append() {
  const int32_t no = count_;
  if (no >= INT32_MAX - kChunkNodes) throw EInOutError(file_->Path() + QStringLiteral(": index file full"), EFBIG);
  uint8_t* p = Modify(no);
  ++count_;
  std::memset(p, 0, kNodeSize);
  return no;
}

void NodeCache::Flush() {
  // Each chunk writes the run from its first to its last changed node in one call; nodes in
  // between are unchanged copies of the file's own bytes.
  std::sort(dirtyChunks_.begin(), dirtyChunks_.end());
  for (uint32_t c : dirtyChunks_) {
    Chunk& chunk = chunks_[c];
    const int64_t first = static_cast<int64_t>(c) * kChunkNodes;
    file_->WriteAt(chunk.bytes + chunk.lo * kNodeSize, static_cast<size_t>(chunk.hi - chunk.lo + 1) * kNodeSize,
                   (first + chunk.lo) * kNodeSize);
    fileCount_ = std::max<int32_t>(fileCount_, static_cast<int32_t>(first + chunk.hi + 1));
    chunk.lo = kChunkNodes;
    chunk.hi = -1;
  }
  dirtyChunks_.clear();
}

// ---- DataFileView ----

namespace {
constexpr int64_t kHeadBytes = 4096;  // the mapped head of a data file: one page
}  // namespace

void DataFileView::Attach(BTFile* file, int64_t headerBytes) {
  Detach();
  file_ = file;
  headUsable_ = std::clamp<int64_t>(std::min(headerBytes, file->Size()), 0, kHeadBytes);
}

void DataFileView::Detach() noexcept {
  if (head_) ::munmap(head_, kHeadBytes);
  head_ = nullptr;
  headUsable_ = 0;
  headTried_ = false;
  for (uint8_t* block : blocks_) GiveCacheBlock(block);
  blocks_.clear();
  blocks_.shrink_to_fit();
  file_ = nullptr;
}

void DataFileView::Drop(size_t b) noexcept {
  if (b >= blocks_.size()) return;
  GiveCacheBlock(blocks_[b]);
  blocks_[b] = nullptr;
}

uint8_t* DataFileView::Block(size_t b) {
  if (b >= blocks_.size()) blocks_.resize(b + 1, nullptr);
  if (!blocks_[b]) {
    uint8_t* bytes = TakeCacheBlock();
    size_t got = 0;
    try {
      got = file_->ReadAt(bytes, kCacheBlock, static_cast<int64_t>(b) * kCacheBlock);
    } catch (...) {
      GiveCacheBlock(bytes);
      throw;
    }
    std::memset(bytes + got, 0, kCacheBlock - got);  // past the end of the file
    blocks_[b] = bytes;
  }
  return blocks_[b];
}

// A read of many records at once (a pass fetching a run of them) takes the blocks it finds
// copied from the copy and the others straight from the file, without copying them: a pass
// reads each record once, and a copy of a long file it makes only costs fresh memory.
void DataFileView::ReadSpread(void* buf, size_t n, int64_t off) {
  constexpr size_t kPassingRead = 8 * 1024;  // bytes from which a read is a pass's
  const bool passing = n >= kPassingRead;
  auto* out = static_cast<uint8_t*>(buf);
  while (n > 0) {
    const size_t b = static_cast<size_t>(off / kCacheBlock);
    const int64_t in = off % kCacheBlock;
    const size_t part = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), kCacheBlock - in));
    if (passing && (b >= blocks_.size() || !blocks_[b])) {
      const size_t got = file_->ReadAt(out, part, off);
      std::memset(out + got, 0, part - got);  // past the end of the file
    } else {
      std::memcpy(out, Block(b) + in, part);
    }
    out += part;
    off += static_cast<int64_t>(part);
    n -= part;
  }
}

bool DataFileView::WriteToHead(const void* buf, size_t n, int64_t off) {
  if (off < 0 || off + static_cast<int64_t>(n) > headUsable_) return false;
  if (!head_) {
    if (headTried_) return false;
    headTried_ = true;
    void* p = ::mmap(nullptr, kHeadBytes, PROT_READ | PROT_WRITE, MAP_SHARED, file_->Handle(), 0);
    if (p == MAP_FAILED) return false;  // a read-only file, say: the write goes the usual way
    head_ = static_cast<uint8_t*>(p);
  }
  std::memcpy(head_ + off, buf, n);
  return true;
}

// The blocks already copied take the new bytes (also past the old end of the file, which they
// held as zero); the others read them from the file when needed. Should the write fail part-way,
// the blocks it touched are dropped, so that reads show what the file holds.
void DataFileView::Write(const void* buf, size_t n, int64_t off) {
  if (n == 0) return;
  const size_t b0 = static_cast<size_t>(off / kCacheBlock);
  const size_t b1 = static_cast<size_t>((off + static_cast<int64_t>(n) - 1) / kCacheBlock);
  if (!WriteToHead(buf, n, off)) {
    try {
      file_->WriteAt(buf, n, off);
    } catch (...) {
      for (size_t b = b0; b <= b1; ++b) Drop(b);
      throw;
    }
  }
  const auto* in = static_cast<const uint8_t*>(buf);
  for (size_t b = b0; b <= b1 && b < blocks_.size(); ++b) {
    if (!blocks_[b]) continue;
    const int64_t start = static_cast<int64_t>(b) * kCacheBlock;
    const int64_t from = std::max(off, start);
    const int64_t to = std::min(off + static_cast<int64_t>(n), start + kCacheBlock);
    std::memcpy(blocks_[b] + (from - start), in + (from - off), static_cast<size_t>(to - from));
  }
}

}  // namespace nk
