#pragma once
// File access of the table engine: one open file with positioned reads and writes, the node
// cache of an index file and the read copy of a data file.
//
// The caches live while a table is open and are dropped at close, so no file contents outlive the
// object that owns the files. Index nodes are written back when the table is flushed or closed
// (an index is derived data, rebuilt from the data file when a data set is opened); data-file
// writes go straight to the file, so the data file never lags behind what a caller posted.
//
// Both caches hold file bytes in the process's own memory, in blocks of kCacheBlock bytes read
// with pread, rather than in a mapping of the file: every page of a new mapping, and every page of
// newly allocated memory, costs a fault on first touch, which on some systems (virtual machines
// in particular) is dearer than copying the page. The blocks a closed table gives back are kept
// (up to a bound) for the next table that opens, so a program that opens and closes its tables
// many times touches the same memory again and again.
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace nk {

// A file descriptor with positioned I/O. Every failure raises EInOutError naming the file.
class BTFile {
 public:
  BTFile() = default;
  BTFile(const BTFile&) = delete;
  BTFile& operator=(const BTFile&) = delete;
  ~BTFile();

  // Opens an existing file (read-only or read/write).
  void Open(const QString& path, bool readOnly);
  // Creates the file, or empties an existing one, for reading and writing.
  void Create(const QString& path);
  void Close() noexcept;
  bool IsOpen() const { return fd_ >= 0; }
  int Handle() const { return fd_; }
  const QString& Path() const { return path_; }

  int64_t Size() const;
  // Reads up to n bytes at off; returns the count read (less only at the end of the file).
  size_t ReadAt(void* buf, size_t n, int64_t off) const;
  void WriteAt(const void* buf, size_t n, int64_t off);
  void Truncate(int64_t size);
  void Sync();

 private:
  [[noreturn]] void Fail(const char* what, int err) const;
  int fd_ = -1;
  QString path_;
};

constexpr int kCacheBlock = 64 * 1024;

// A block of kCacheBlock bytes, from the blocks closed tables gave back when there is one, else
// from a region of memory kept for the cache while it lasts.
// Contents undefined. Raises std::bad_alloc when memory is exhausted.
uint8_t* TakeCacheBlock();
// Gives a block back (nullptr is ignored).
void GiveCacheBlock(uint8_t* block) noexcept;

// Room for runs of whole records of recSize bytes read from a data file: a cache block when a
// record fits in one (memory given back by closed tables, so reading a small table touches no
// fresh page), else room for a single record. Contents undefined.
class RunBuffer {
 public:
  explicit RunBuffer(int recSize);
  RunBuffer(const RunBuffer&) = delete;
  RunBuffer& operator=(const RunBuffer&) = delete;
  ~RunBuffer() { GiveCacheBlock(block_); }
  char* data() const { return bytes_; }
  int64_t RecordCount() const { return records_; }  // whole records the buffer holds

 private:
  uint8_t* block_ = nullptr;
  std::unique_ptr<char[]> big_;
  char* bytes_ = nullptr;
  int64_t records_ = 0;
};

// The nodes of one index file, read from the file in runs of kChunkNodes nodes the first time one
// of them is needed and kept in memory until the table closes. A node that changes is marked,
// and Flush() writes the changed nodes back. New nodes live in memory from the start.
// Pointers from Read(), Modify() and Append() stay valid until Detach().
class NodeCache {
 public:
  static constexpr int kNodeSize = 256;
  static constexpr int kChunkNodes = kCacheBlock / kNodeSize;

  NodeCache() = default;
  NodeCache(const NodeCache&) = delete;
  NodeCache& operator=(const NodeCache&) = delete;
  ~NodeCache() { Detach(); }

  // Takes the file and counts its whole nodes (a partial node at the end does not count).
  void Attach(BTFile* file);
  void Detach() noexcept;
  int32_t NodeCount() const { return count_; }

  // The node's bytes; the caller has checked 0 <= no < NodeCount().
  const uint8_t* Read(int32_t no) {
    const size_t c = static_cast<size_t>(no) / kChunkNodes;
    const uint8_t* bytes = c < chunks_.size() ? chunks_[c].bytes : nullptr;
    if (!bytes) bytes = Load(no).bytes;
    return bytes + (no % kChunkNodes) * kNodeSize;
  }
  // The node's bytes for changing; the node is written back by Flush().
  uint8_t* Modify(int32_t no);
  // Appends a zero-filled node at the end and returns its number.
  int32_t Append();
  // Writes every changed node to the file.
  void Flush();

 private:
  struct Chunk {
    uint8_t* bytes = nullptr;  // a cache block, nullptr until the run is read
    int lo = kChunkNodes;      // first and last node of the run changed since the last flush
    int hi = -1;               // (lo > hi: none)
  };
  Chunk& Load(int32_t no);

  BTFile* file_ = nullptr;
  int32_t count_ = 0;
  int32_t fileCount_ = 0;  // whole nodes in the file itself (the rest exist only in memory)
  std::vector<Chunk> chunks_;
  std::vector<uint32_t> dirtyChunks_;  // chunks with changed nodes
};

// Reads of a data file through a copy of the blocks read so far, so that a scan makes neither a
// system call per record nor a page fault per page. Writes go to the file at once and into the
// blocks already copied. The table's object owns its files while the table is open: nothing else
// writes the file behind the copy.
class DataFileView {
 public:
  DataFileView() = default;
  DataFileView(const DataFileView&) = delete;
  DataFileView& operator=(const DataFileView&) = delete;
  ~DataFileView() { Detach(); }

  // Writes that fall inside the first headerBytes bytes of the file (its header, which the file
  // always holds while the table is open) go through a mapping of them.
  void Attach(BTFile* file, int64_t headerBytes);
  void Detach() noexcept;
  // Reads n bytes at off; bytes past the end of the file read as zero.
  void Read(void* buf, size_t n, int64_t off) {
    const size_t b = static_cast<size_t>(off / kCacheBlock);
    const int64_t in = off % kCacheBlock;
    if (b < blocks_.size() && blocks_[b] && in + static_cast<int64_t>(n) <= kCacheBlock)
      std::memcpy(buf, blocks_[b] + in, n);
    else
      ReadSpread(buf, n, off);
  }
  void Write(const void* buf, size_t n, int64_t off);

 private:
  uint8_t* Block(size_t b);  // block b, read from the file when not yet copied
  bool WriteToHead(const void* buf, size_t n, int64_t off);
  void ReadSpread(void* buf, size_t n, int64_t off);
  void Drop(size_t b) noexcept;

  BTFile* file_ = nullptr;
  std::vector<uint8_t*> blocks_;  // block b holds file bytes b*kCacheBlock..; nullptr: not copied
  // The file's first page, mapped writable when the first write falls into the header, so that
  // the counts kept there are changed by a store instead of a system call (the page is the
  // system's own cached page of the file, as a write would change it). Only header bytes the file
  // held when the view was attached are written through it, so they lie inside the file.
  uint8_t* head_ = nullptr;
  int64_t headUsable_ = 0;  // bytes at the start of the file written through head_
  bool headTried_ = false;
};

}  // namespace nk
