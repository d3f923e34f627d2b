#pragma once
// File access of the table engine: one open file with positioned reads and writes, the node
// cache of an index file and the block cache of a data file.
//
// The caches live while a table is open and are dropped at close, so nothing outlives the
// object that owns the files. Index nodes are written back when the table is flushed or
// closed (an index is derived data, rebuilt from the data file when a data set is opened);
// data-file writes go straight to the file and only update cached blocks, so the data file
// never lags behind what a caller posted.
#include <QString>

#include <cstdint>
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

// The nodes of one index file, read in runs of kChunkNodes and kept until the table closes.
// Pointers handed out stay valid until Reset() or destruction.
class NodeCache {
 public:
  static constexpr int kNodeSize = 256;
  static constexpr int kChunkNodes = 32;

  // Takes the file and counts its whole nodes (a partial node at the end does not count).
  void Attach(BTFile* file);
  void Detach() noexcept;
  int32_t NodeCount() const { return count_; }

  // The node's bytes; the caller has checked 0 <= no < NodeCount().
  const uint8_t* Read(int32_t no);
  // The node's bytes for changing; the node is written back by Flush().
  uint8_t* Modify(int32_t no);
  // Appends a zero-filled node at the end and returns its number.
  int32_t Append();
  // Writes every changed node to the file.
  void Flush();
  // Forgets every node after the file was emptied.
  void Reset();
  // Bytes held in memory.
  size_t MemoryBytes() const { return chunksLoaded_ * sizeof(Chunk); }

 private:
  struct Chunk {
    uint8_t bytes[kChunkNodes * kNodeSize];
    uint32_t dirty = 0;  // bit i: node i of the chunk changed since the last flush
  };
  Chunk& Load(int32_t no);

  BTFile* file_ = nullptr;
  int32_t count_ = 0;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<uint32_t> dirtyChunks_;  // chunk numbers with a non-zero dirty mask
  size_t chunksLoaded_ = 0;
};

// Read cache of a data file in blocks; writes go to the file at once and into any cached block.
class BlockCache {
 public:
  static constexpr int kBlockSize = 64 * 1024;
  static constexpr size_t kMaxBlocks = 512;  // 32 MiB; beyond that the cache starts over

  void Attach(BTFile* file);
  void Detach() noexcept;
  // Reads n bytes at off; bytes past the end of the file read as zero.
  void Read(void* buf, size_t n, int64_t off);
  void Write(const void* buf, size_t n, int64_t off);
  size_t MemoryBytes() const { return loaded_ * sizeof(Block); }

 private:
  struct Block {
    uint8_t bytes[kBlockSize];
    uint32_t valid = 0;  // bytes of the block present in the file
  };
  Block& Load(size_t no);

  BTFile* file_ = nullptr;
  std::vector<std::unique_ptr<Block>> blocks_;
  size_t loaded_ = 0;
};

}  // namespace nk
