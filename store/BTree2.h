#pragma once
// The table engine: one TBTree object handles one table, a data file of fixed-size record slots
// and up to nine B+-tree index files over byte ranges of the record.
//
// Data file "<TableName>.BTF" (all integers 32-bit signed little-endian):
//   offset  size  field
//   0       4     RecordSize    bytes of one record, without its flag byte
//   4       4     RecordCount   live records
//   8       4     IndexCount    indexes in use, 0..9
//   12      216   IndexInfo     nine descriptors of 24 bytes; descriptor n (1..9) at 12 + (n-1)*24
//   228     ...   slots         slot s at 228 + s*(RecordSize+1): RecordSize data bytes, then a
//                                flag byte (0 live, 255 deleted; any other value is damage);
//                                a partial slot at the end is ignored
// Index descriptor (24 bytes):
//   0 KeyPos   first key byte in the record     12 FirstNo   leftmost leaf, -1 when empty
//   4 KeyLen   key bytes, 0..80                 16 LastNo    rightmost leaf, -1 when empty
//   8 RootNo   root node, -1 when empty         20 HalfCount (233 div (KeyLen+4)) div 2 - 1
// Index file "<TableName>.BT<n>": 256-byte nodes, node k at k*256; nodes are only ever appended.
//   0   1   NodeType  '2' leaf, '1' inner, '0' free
//   1   3   filler, 0
//   4   4   ParentNo  parent node, -1 for the root and free nodes
//   8   4   NextNo    leaf: next leaf or -1; inner and free: 0
//   12  4   PriorNo   leaf: previous leaf or -1; inner and free: 0
//   16  4   Count     leaf: entries; inner: keys (Count+1 child pointers); free: -1
//   20  233 entries   entry i at 20 + i*(KeyLen+4): 4-byte pointer, then KeyLen key bytes
//   253 3   filler
// Leaf pointers are slot numbers, inner pointers node numbers.
//
// Invariants of every index at rest (H = HalfCount):
//   - leaf entries ascend by key; equal keys stay in insertion order;
//   - inner key i is the largest key in the subtree of child i;
//   - every node but the root holds H..2H-1 entries (leaf) or H..2H keys (inner);
//   - ParentNo names the node pointing to a node; the leaf chain runs through every leaf in order;
//   - freed nodes are zero but for NodeType '0', ParentNo -1 and Count -1, and are never reused.
// Keys compare as unsigned bytes over at most KeyLen bytes, ending at the first NUL.
//
// I/O: slots are read through a private copy of the data file and written straight to it, each append
// and delete followed by the new RecordCount, so the data file agrees with itself at any moment.
// Index nodes are cached while the table is open and written back when it closes, together with
// the index descriptors of the header: after a crash the index files and descriptors are those of
// the last close, and rebuilding the indexes from the data file brings them up to date.
#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "platform/Exception.h"
#include "store/BTree2Cache.h"

enum TDataState { dsInactive, dsBrowse, dsEdit, dsAppend };

// Misuse of the engine's properties (empty table name, index count or number out of range).
class EPropertyError : public Exception {
 public:
  using Exception::Exception;
};
// The table is open when it must be closed, or the other way round, or in the wrong state.
class EOpenError : public Exception {
 public:
  using Exception::Exception;
};
// The data file does not exist.
class EExistError : public Exception {
 public:
  using Exception::Exception;
};
// A table file contradicts itself.
class EStructureError : public Exception {
 public:
  using Exception::Exception;
};

namespace nk::bt {
constexpr int kHeaderSize = 228;     // TTableInfo
constexpr int kIndexInfoSize = 24;   // TIndexInfo
constexpr int kMaxIndexes = 9;
constexpr int kNodeSize = 256;       // TNode
constexpr int kNodeHeader = 20;      // bytes before the entries
constexpr int kEntryArea = 233;      // NodeBuf
constexpr int kMaxKeyLen = 80;
constexpr int kKeyBufSize = 81;      // key bytes and a NUL
constexpr int kMaxRecordSize = 1 << 20;  // larger record sizes mark a damaged header
constexpr uint8_t kLeaf = '2', kInner = '1', kFree = '0';
constexpr uint8_t kLive = 0, kDeleted = 255;
// A slot's flag byte is one of the two; any other value is a damaged slot, which the engine
// refuses to read as a record (it would become data by the next write).
constexpr bool IsSlotFlag(uint8_t flag) { return flag == kLive || flag == kDeleted; }

inline int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
inline void PutI32(uint8_t* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  p[0] = uint8_t(u);
  p[1] = uint8_t(u >> 8);
  p[2] = uint8_t(u >> 16);
  p[3] = uint8_t(u >> 24);
}
// HalfCount of a key length: (233 div (KeyLen + 4)) div 2 - 1.
constexpr int HalfCountOf(int keyLen) { return (kEntryArea / (keyLen + 4)) / 2 - 1; }
// The comparison rule of every key: unsigned bytes, at most len of them, ending at a NUL (the
// sign of strncmp). Inline and eight bytes at a time, as the tree compares keys on every step;
// it reads no byte at or after a + len or b + len.
inline int CompareKeys(const uint8_t* a, const uint8_t* b, int len) {
  static_assert(std::endian::native == std::endian::little, "the word compare reads bytes from the low end");
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  int i = 0;
  for (; i + 8 <= len; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    const uint64_t zero = (x - kOnes) & ~x & kHighs;  // its lowest set bit marks x's first NUL
    const uint64_t diff = x ^ y;
    if (zero == 0 && diff == 0) continue;
    // Bytes are in memory order from the low end (little-endian).
    const int z = zero ? __builtin_ctzll(zero) / 8 : 8;
    const int d = diff ? __builtin_ctzll(diff) / 8 : 8;
    if (z < d) return 0;  // both end at the same NUL before any difference
    return int(a[i + d]) - int(b[i + d]);
  }
  for (; i < len; ++i) {
    const int d = int(a[i]) - int(b[i]);
    if (d != 0 || a[i] == 0) return d;
  }
  return 0;
}
}  // namespace nk::bt

struct TIndexInfo {
  int32_t KeyPos = 0;     // first byte of the key inside the record
  int32_t KeyLen = 0;     // key length in bytes, 0..80
  int32_t RootNo = 0;     // root node, -1 when the index is empty
  int32_t FirstNo = 0;    // leftmost leaf, -1 when empty
  int32_t LastNo = 0;     // rightmost leaf, -1 when empty
  int32_t HalfCount = 0;  // minimum fill H of a node other than the root
};

struct TTableInfo {
  int32_t RecordSize = 0;   // bytes of one record without its flag byte
  int32_t RecordCount = 0;  // live records
  int32_t IndexCount = 0;   // indexes in use, 0..9
  std::array<TIndexInfo, nk::bt::kMaxIndexes> IndexInfo{};  // index n at IndexInfo[n - 1]

  void Decode(const uint8_t* bytes);  // from the 228 header bytes
  void Encode(uint8_t* bytes) const;  // into 228 bytes
};

// One 256-byte node with its header fields read and written in place.
struct TNode {
  uint8_t Bytes[nk::bt::kNodeSize];

  static uint8_t NodeType(const uint8_t* n) { return n[0]; }
  static int32_t ParentNo(const uint8_t* n) { return nk::bt::GetI32(n + 4); }
  static int32_t NextNo(const uint8_t* n) { return nk::bt::GetI32(n + 8); }
  static int32_t PriorNo(const uint8_t* n) { return nk::bt::GetI32(n + 12); }
  static int32_t Count(const uint8_t* n) { return nk::bt::GetI32(n + 16); }
  static void SetNodeType(uint8_t* n, uint8_t t) { n[0] = t; }
  static void SetParentNo(uint8_t* n, int32_t v) { nk::bt::PutI32(n + 4, v); }
  static void SetNextNo(uint8_t* n, int32_t v) { nk::bt::PutI32(n + 8, v); }
  static void SetPriorNo(uint8_t* n, int32_t v) { nk::bt::PutI32(n + 12, v); }
  static void SetCount(uint8_t* n, int32_t v) { nk::bt::PutI32(n + 16, v); }
};

class TBTree : public QObject {
 public:
  explicit TBTree(QObject* AOwner = nullptr);
  ~TBTree() override;  // closes the table when it is open

  // ---- properties ----
  const QString& TableName() const { return FTableName; }
  void SetTableName(const QString& value) { FTableName = value; }
  int RecordSize() const { return TableInfo.RecordSize; }
  void SetRecordSize(int value) { TableInfo.RecordSize = value; }
  int IndexCount() const { return TableInfo.IndexCount; }
  void SetIndexCount(int value);  // 0..9; other values are ignored
  int KeyIndex() const { return FKeyIndex; }
  void SetKeyIndex(int value);    // a different value forgets the cursor's leaf
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  int KeyPosition(int index) const;  // 0 unless index is 1..9
  int KeyLength(int index) const;
  TDataState DataState() const { return FDataState; }
  bool Eof() const { return FEOF; }
  bool Bof() const { return FBOF; }
  int RecordCount() const;   // EOpenError when closed
  int DeleteCount() const;   // slots holding deleted records; EOpenError when closed
  char* RecordPointer() const;  // the current-record buffer; EOpenError when closed
  bool Active() const { return FActive; }
  void SetActive(bool value);
  // A number given to each opening, never given twice in the process: what a caller learnt
  // about the records holds at most while the number stays the same (between two openings the
  // files may be replaced, with the same inode and record count).
  uint64_t OpenGeneration() const { return FOpenGeneration; }

  // ---- file-level operations (the table must be closed) ----
  // PKey: index count, then KeyPos and KeyLen of index 1, of index 2, ...
  void CreateTable(std::span<const int> PKey);
  void CreateTable(std::initializer_list<int> PKey) { CreateTable(std::span<const int>(PKey.begin(), PKey.size())); }
  void CreateIndex(std::span<const int> PKey, bool IsPack);
  void CreateIndex(std::initializer_list<int> PKey, bool IsPack) {
    CreateIndex(std::span<const int>(PKey.begin(), PKey.size()), IsPack);
  }
  void DeleteTable();
  void DeleteIndex();
  void EmptyTable();
  void PackTable();
  // Deletes every record whose bytes KeyPos.., read as text up to a NUL, equal Key.
  int Erase(const QByteArray& Key, int KeyPos, int KeyLen);

  // ---- cursor and records ----
  // Opens the table ordered by index Index (a negative Index keeps KeyIndex) and moves to the
  // first record. The buffer returned stays valid until Close.
  char* Open(int Index);
  // Posts a pending edit or append (cancels it when the stack unwinds from an exception),
  // writes the header back and closes the files.
  void Close();
  void Edit();
  void Append();
  void Post();
  // Appends Count records of RecordSize bytes, one after another at Records, as Append, a copy
  // into the buffer and Post would for each in turn (same slots, keys and count; the cursor ends
  // on the last one), but their slots reach the file in runs of many records at a time, each
  // run followed by the new record count. The table must be browsing.
  void AppendRecords(const char* Records, int Count);
  void Cancel();
  void Delete();
  bool First();
  bool Last();
  bool Next();
  bool Prior();
  bool Find(const QByteArray& Key);
  bool Find(const QString& Key);  // the text in the ANSI code page
  bool Find(const char* Key) { return Find(QByteArray(Key)); }
  // Moves on over up to Max records, as Max calls of Next would, and copies each record's
  // RecordSize bytes to Records, one after another (room for Max records). Slots that follow one
  // another in the data file are read together, one read per run of them, instead of one per
  // record. The cursor ends on the last record copied (the record buffer holds it); fewer than
  // Max records are copied only at the end, which leaves Eof set as the Next that found nothing
  // does. Returns the records copied (BTree2Run.cpp).
  int NextRun(char* Records, int Max);

 private:
  // ---- checks, in the engine's message texts ----
  void CheckTableName() const;
  void CheckClosed() const;      // Already Opened
  void CheckOpened() const;      // Not Opened
  void CheckExists() const;      // Not Found
  void CheckWritable() const;    // Is ReadOnly
  void CheckBrowse() const;      // Not Browse
  void CheckEditing() const;     // Not Edit,Append
  void CheckIndexCount(int count) const;
  [[noreturn]] void RaiseStructure() const;
  [[noreturn]] void RaiseDataStructure() const;

  QString DataFileName() const;
  QString IndexFileName(int n) const;
  std::vector<int> StoreKeyLayout(std::span<const int> PKey);
  void ValidateHeader(int64_t dataFileSize) const;
  void ReadHeaderFromFile();
  void WriteHeader(nk::BTFile& file) const;
  void CreateFiles();
  void RebuildIndexes();
  void CloseFiles() noexcept;
  void FlushIndexes();

  // ---- slots ----
  int64_t SlotOffset(int32_t slot) const { return nk::bt::kHeaderSize + int64_t(slot) * FileRecSize; }
  void ReadSlot(int32_t slot, char* buf);   // zero-fills buf first; EStructureError past the end
  void ReadCurrent(int32_t slot);           // into DataBuf; sets CurRecNo
  void NoRecord();                          // CurRecNo -1, no cursor leaf
  int32_t NextLiveSlot(int32_t from);       // first live slot >= from, -1 when none
  int32_t PriorLiveSlot(int32_t from);      // last live slot <= from, -1 when none
  bool IndexOrder() const { return FKeyIndex >= 1 && FKeyIndex <= TableInfo.IndexCount; }
  void RecordKey(int index, const char* record, uint8_t* key) const;
  void CountMove(bool found, int direction);
  bool StepForward();
  bool StepBackward();
  void PostAppend();
  void PostEdit();
  void PlaceCursor(int index, const uint8_t* key, int32_t slot);
  void WriteRecordCount();

  // ---- index maintenance (BTree2Index.cpp) ----
  enum TSearchMode { smFind, smInsert };
  // A node's bytes, its number checked against the file's node count.
  const uint8_t* ReadNode(int index, int32_t no) {
    if (no < 0 || no >= FNodes[index - 1].NodeCount()) RaiseStructure();
    return FNodes[index - 1].Read(no);
  }
  uint8_t* ModifyNode(int index, int32_t no);
  int32_t AppendNode(int index);
  void FreeNode(int index, int32_t no);
  void ResetIndexInfo(TIndexInfo& info) const;
  void CopyKeyBytes(uint8_t* dest, const void* src) const;  // dest: 81 bytes
  int EntrySize() const { return FKeyLen + 4; }
  int32_t GetEntryPointer(const uint8_t* node, int i) const { return nk::bt::GetI32(node + nk::bt::kNodeHeader + i * EntrySize()); }
  void SetEntryPointer(uint8_t* node, int i, int32_t value) const;
  void GetEntryKey(const uint8_t* node, int i, uint8_t* key) const;
  void SetEntryKey(uint8_t* node, int i, const uint8_t* key) const;
  const uint8_t* EntryKey(const uint8_t* node, int i) const { return node + nk::bt::kNodeHeader + i * EntrySize() + 4; }
  void CopyEntryPointer(const uint8_t* src, int i, uint8_t* dest, int j) const;
  void CopyEntryKey(const uint8_t* src, int i, uint8_t* dest, int j) const;
  void CopyEntry(const uint8_t* src, int i, uint8_t* dest, int j) const;
  void MoveEntries(uint8_t* node, int from, int to, int count) const;
  int FindChildEntry(const uint8_t* node, int32_t child) const;
  // A node's count, checked against what a node of its type holds at rest: a leaf at most 2H-1
  // entries, an inner node at most 2H keys. Anything else is damage, and trusting its count
  // would run past the node's bytes.
  int32_t CheckedCount(int index, int32_t no, const uint8_t* node) const {
    const int32_t count = TNode::Count(node);
    const uint8_t type = TNode::NodeType(node);
    const int32_t limit = type == nk::bt::kLeaf ? 2 * FHalf - 1 : type == nk::bt::kInner ? 2 * FHalf : -1;
    if (limit < 0 || count < 0 || count > limit) RaiseStructure();
    return count;
  }
  // Sets the key geometry of the index the next routines work on.
  void UseIndex(int index) {
    const int keyLen = TableInfo.IndexInfo[index - 1].KeyLen;
    if (keyLen == FKeyLen && FCapacity != 0) return;
    FKeyLen = keyLen;
    FHalf = nk::bt::HalfCountOf(keyLen);
    FCapacity = nk::bt::kEntryArea / (keyLen + 4);
  }

  bool SearchKey(int index, TSearchMode mode, int32_t& nodeNo, const uint8_t* key, int& pos);
  void InsertKey(int index, const uint8_t* key, int32_t slot);
  void RemoveKey(int index, const uint8_t* key, int32_t slot);
  bool LocateEntry(int index, const uint8_t* key, int32_t slot, int32_t& nodeNo, int& pos);
  bool EntryAt(int index, int32_t leafNo, int pos, const uint8_t* key, int32_t slot);  // holds key and slot?
  void InsertLeafEntry(int index, int32_t leafNo, int pos, const uint8_t* key, int32_t slot);
  void InsertInnerEntry(int index, int32_t leftNo, int32_t rightNo, const uint8_t* separator);
  void RemoveLeafEntry(int index, int32_t leafNo, int pos);
  void RemoveInnerEntry(int index, int32_t nodeNo, int keyPos, int ptrPos);
  void RebalanceInner(int index, int32_t nodeNo);
  void RemoveEmptyLeaf(int index, int32_t leafNo);
  void WriteMaxUp(int index, int32_t childNo, const uint8_t* key);
  int32_t SplitLeaf(int index, int32_t leafNo);
  int32_t SplitInner(int index, int32_t nodeNo, uint8_t* separator);
  void MergeLeaves(int index, int32_t leftNo, int32_t rightNo);
  void MergeInner(int index, int32_t leftNo, int32_t rightNo, const uint8_t* separator);

  // ---- bulk build of the index files (BTree2Bulk.cpp) ----
  // Reads the first slotTotal slots of the open data file and writes every index file (created
  // empty) afresh from the live records; sets RecordCount (the header's count on entry) and the
  // index descriptors.
  void BuildIndexes(int64_t slotTotal);
  // Writes index file `index` from the keys of the live records in slot order (the key of slot
  // liveSlots[i], KeyLen bytes, at keys + i * stride, or at keys + liveSlots[i] * stride when
  // keysBySlot) and sets the index's descriptor.
  void BuildIndex(int index, const uint8_t* keys, size_t stride, bool keysBySlot, std::span<const int32_t> liveSlots);

  // ---- fields ----
  QString FTableName;           // full path of the table without extension
  int FKeyIndex = 0;            // index ordering the cursor: 0 slot order, 1..9 that index
  bool FReadOnly = false;       // open read-only and refuse changes
  bool FActive = false;         // the table is open
  uint64_t FOpenGeneration = 0; // see OpenGeneration
  TDataState FDataState = dsInactive;
  bool FBOF = false;            // cursor at or before the start
  bool FEOF = false;            // cursor at or after the end
  int FileRecSize = 0;          // RecordSize + 1
  int32_t CurNodeNo = -1;       // leaf the cursor stands in, -1 none
  TNode CurNode{};              // copy of that leaf where a search placed the cursor (moves read
                                // the leaf from the node cache, which is never stale)
  int CurNodePos = 0;           // entry of the cursor in CurNode
  int32_t CurRecNo = -1;        // slot of the current record, -1 none
  TTableInfo TableInfo;         // the header, read at open and written at close
  std::vector<char> DataBuf;    // the current record, FileRecSize bytes
  std::vector<char> TempBuf;    // old contents of a record while it is posted or deleted
  nk::BTFile BTFile;            // the data file
  std::array<nk::BTFile, nk::bt::kMaxIndexes> BTNFile;  // index files 1..9

  bool FOpenReadOnly = false;   // the mode the files were opened in (ReadOnly may change later)
  int32_t FSlotCount = 0;       // whole slots in the data file
  int32_t FMoveRun = 0;         // consecutive moves found by Next (> 0) or Prior (< 0)
  std::vector<int32_t> FRunSlots;  // slots of the records NextRun moves over, in order
  std::vector<char> FRunBuf;       // their slots as read, flag bytes included
  nk::DataFileView FSlots;      // reads and writes of the data file's slots
  std::array<nk::NodeCache, nk::bt::kMaxIndexes> FNodes;  // cached nodes of each index file
  // Key geometry of the index the tree routines work on (set by UseIndex).
  int FKeyLen = 0;
  int FHalf = 0;
  int FCapacity = 0;            // entries a node has room for
};
