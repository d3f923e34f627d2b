#pragma once
// File access of the table engine: one open file with positioned reads and writes, the node
// cache of an index file and the read view of a data file.
//
// The caches and views live while a table is open and are dropped at close, so nothing outlives the
// object that owns the files. Index nodes are written back when the table is flushed or
// closed (an index is derived data, rebuilt from the data file when a data set is opened);
// data-file writes go straight to the file, so the data file never lags behind what a caller
// posted.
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

// The nodes of one index file. Nodes are read through a read-only shared mapping of the file;
// a node that changes is copied, with its run of kChunkNodes neighbours, into private memory,
// where it stays until the table closes and from where Flush() writes it back. New nodes live in
// private memory from the start. A pointer from Read() stays valid until that node is next
// changed through Modify(); pointers from Modify() and Append() stay valid until Detach().
class NodeCache {
 public:
  static constexpr int kNodeSize = 256;
  static constexpr int kChunkNodes = 32;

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
    if (c < chunks_.size() && chunks_[c]) return chunks_[c]->bytes + (no % kChunkNodes) * kNodeSize;
    if (no < mapped_) return map_ + static_cast<size_t>(no) * kNodeSize;
    return Load(no).bytes + (no % kChunkNodes) * kNodeSize;
  }
  // The node's bytes for changing; the node is written back by Flush().
  uint8_t* Modify(int32_t no);
  // Appends a zero-filled node at the end and returns its number.
  int32_t Append();
  // Writes every changed node to the file.
  void Flush();

 private:
  struct Chunk {
    uint8_t bytes[kChunkNodes * kNodeSize];
    uint32_t dirty = 0;  // bit i: node i of the chunk changed since the last flush
  };
  Chunk& Load(int32_t no);

  BTFile* file_ = nullptr;
  int32_t count_ = 0;
  const uint8_t* map_ = nullptr;
  int32_t mapped_ = 0;  // nodes readable through map_
  size_t mapBytes_ = 0;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> dirtyChunks_;  // chunk numbers with a non-zero dirty mask
};

// Reads of a data file through a read-only shared mapping of it, so that a scan neither copies
// the file into private memory nor makes a system call per record. Writes go to the file at once
// (the mapping shows them, as both use the system's page cache). Bytes appended after the
// mapping was made are read with pread until enough of them have gathered to map again.
// The table's object owns its files while the table is open: no other writer shortens the file
// under the mapping.
class DataFileView {
 public:
  DataFileView() = default;
  DataFileView(const DataFileView&) = delete;
  DataFileView& operator=(const DataFileView&) = delete;
  ~DataFileView() { Detach(); }

  void Attach(BTFile* file);
  void Detach() noexcept;
  // Reads n bytes at off; bytes past the end of the file read as zero.
  void Read(void* buf, size_t n, int64_t off) {
    if (off + static_cast<int64_t>(n) <= mapLen_)
      std::memcpy(buf, map_ + off, n);
    else
      ReadOutside(buf, n, off);
  }
  void Write(const void* buf, size_t n, int64_t off);

 private:
  void Map();
  void ReadOutside(void* buf, size_t n, int64_t off);

  static constexpr int64_t kRemapGrowth = 1 << 20;  // unmapped bytes that make a new mapping worth it
  BTFile* file_ = nullptr;
  const uint8_t* map_ = nullptr;
  int64_t mapLen_ = 0;
  int64_t size_ = 0;  // bytes in the file, as far as this object wrote or saw them
};

}  // namespace nk
