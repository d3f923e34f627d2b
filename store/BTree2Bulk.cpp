// Bulk build of the index files: the keys of the live records are gathered in one pass over the
// data file and sorted once per index, and each tree is written level by level from the leaves
// up, instead of inserting the keys one at a time.
//
// The result is the tree the routines of BTree2Index.cpp keep (invariants in BTree2.h): entries
// ascend by key, equal keys in slot order (the order inserting the records slot by slot gives
// them), each separator is the largest key of its child's subtree, every node but the root lies
// within its HalfCount bounds. Nodes are numbered level by level from the leaves up, so the leaf
// chain runs 0, 1, 2, ... and the root is the last node.
//
// A node is filled to one entry short of what it holds at rest, but never below its minimum, so
// that the first insert into any node after a rebuild needs no split.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include <sys/mman.h>

#include "store/BTree2.h"

using namespace nk::bt;

namespace {

// Nodes for `items` items when a node other than the root holds lo..hi of them and is meant to
// hold `target` (lo <= target <= hi, hi >= 2*lo - 1): one node, the root, when they fit in it;
// else as many as target asks for, or fewer when that would leave a node under lo. Spread evenly
// (GroupSize), every node then holds lo..hi items.
int64_t NodesFor(int64_t items, int64_t lo, int64_t hi, int64_t target) {
  if (items <= hi) return 1;
  int64_t nodes = (items + target - 1) / target;
  if (nodes * lo > items) nodes = items / lo;
  return nodes;
}

// Items of group g when `items` items are spread evenly over `groups` groups, larger groups first.
int64_t GroupSize(int64_t items, int64_t groups, int64_t g) { return items / groups + (g < items % groups ? 1 : 0); }

// A key's first sixteen bytes as two big-endian numbers, the bytes after its first NUL cleared,
// so that the pair compares as the keys' first sixteen bytes do (CompareKeys's order).
struct SortItem {
  uint64_t high;  // bytes 0..7
  uint64_t low;   // bytes 8..15
  uint32_t row;   // the key's place in the keys given, which is slot order
};

// Eight key bytes as read from memory (the first in the low byte), cut at their first NUL, as a
// big-endian number. keep: false once a NUL came before them (then they count as zeros).
inline uint64_t WordUpToNul(const uint8_t* bytes, bool& keep) {
  if (!keep) return 0;
  uint64_t w;
  std::memcpy(&w, bytes, 8);
  // A flag in each byte that is zero; flags above the lowest can be wrong, the lowest is not.
  const uint64_t zeros = (w - 0x0101010101010101ull) & ~w & 0x8080808080808080ull;
  if (zeros) {
    const int first = __builtin_ctzll(zeros) / 8;
    w &= first ? ~uint64_t(0) >> (64 - 8 * first) : 0;
    keep = false;
  }
  return __builtin_bswap64(w);
}

inline SortItem ItemOf(const uint8_t* key, int keyLen, uint32_t row) {
  uint8_t bytes[16] = {};  // a key shorter than 16 bytes counts as padded with NULs
  const uint8_t* from = key;
  if (keyLen < 16) {
    std::memcpy(bytes, key, size_t(keyLen));
    from = bytes;
  }
  bool keep = true;
  SortItem item{0, 0, row};
  item.high = WordUpToNul(from, keep);
  item.low = WordUpToNul(from + 8, keep);
  return item;
}

// Nodes appended one after another to a new index file, written in runs of a cache block.
class NodeWriter {
 public:
  explicit NodeWriter(nk::BTFile& file) : file_(file), buf_(nk::TakeCacheBlock()) {}
  NodeWriter(const NodeWriter&) = delete;
  NodeWriter& operator=(const NodeWriter&) = delete;
  ~NodeWriter() { nk::GiveCacheBlock(buf_); }

  // The next node's bytes, zeroed.
  uint8_t* Next() {
    if (used_ == kRunNodes) Flush();
    uint8_t* n = buf_ + size_t(used_) * kNodeSize;
    ++used_;
    std::memset(n, 0, kNodeSize);
    return n;
  }
  void Flush() {
    if (used_ == 0) return;
    file_.WriteAt(buf_, size_t(used_) * kNodeSize, written_ * kNodeSize);
    written_ += used_;
    used_ = 0;
  }

 private:
  static constexpr int kRunNodes = nk::kCacheBlock / kNodeSize;
  nk::BTFile& file_;
  uint8_t* buf_;
  int used_ = 0;
  int64_t written_ = 0;  // nodes already in the file
};

// Memory a rebuild works in, kept for the next rebuild on the same thread: fresh memory costs a
// page fault per page on first touch, which for the few megabytes of a large table is dearer
// than the sorting. When the buffers together hold more than kKeptBytes, they go back to the
// system after use.
class Scratch {
 public:
  static constexpr size_t kKeptBytes = size_t(16) << 20;

  // Room for n values of T in buffer `which`, valid until its next Reserve. The first `keep`
  // values stay as they were; the rest are undefined.
  template <typename T>
  static T* Reserve(int which, size_t n, size_t keep) {
    Buffer& b = Buffers()[size_t(which)];
    const size_t bytes = std::max<size_t>(n * sizeof(T), 1);
    if (b.size < bytes) {
      std::unique_ptr<uint8_t[]> bigger(new uint8_t[bytes]);
      if (keep > 0) std::memcpy(bigger.get(), b.bytes.get(), keep * sizeof(T));
      b.bytes = std::move(bigger);
      b.size = bytes;
    }
    return reinterpret_cast<T*>(b.bytes.get());
  }
  // Gives the buffers back when they are too large to keep.
  static void Trim() noexcept {
    size_t total = 0;
    for (const Buffer& b : Buffers()) total += b.size;
    if (total <= kKeptBytes) return;
    for (Buffer& b : Buffers()) {
      b.bytes.reset();
      b.size = 0;
    }
  }

 private:
  struct Buffer {
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
  };
  static std::array<Buffer, 3>& Buffers() {
    thread_local std::array<Buffer, 3> buffers;
    return buffers;
  }
};

// The data file mapped for reading while the indexes are built from it: its pages are already
// in the system's file cache, so the mapping costs no fresh memory, where a copy of every key
// would (a page fault per page of new memory, dear on virtual machines). Its pages are mapped all at
// once when it is made, not by a fault at each first touch. Empty when the system
// cannot map the file; the keys are then copied.
class MappedData {
 public:
  MappedData(int fd, int64_t size) {
    if (fd < 0 || size <= 0 || uint64_t(size) > SIZE_MAX) return;
    void* p = ::mmap(nullptr, size_t(size), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (p == MAP_FAILED) return;
    bytes_ = static_cast<const uint8_t*>(p);
    size_ = size_t(size);
  }
  MappedData(const MappedData&) = delete;
  MappedData& operator=(const MappedData&) = delete;
  ~MappedData() {
    if (bytes_) ::munmap(const_cast<uint8_t*>(bytes_), size_);
  }
  const uint8_t* Bytes() const { return bytes_; }

 private:
  const uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
};

}  // namespace

void TBTree::BuildIndexes(int64_t slotTotal) {
  struct TrimAtEnd {
    ~TrimAtEnd() { Scratch::Trim(); }
  } trim;
  size_t room = size_t(std::clamp<int64_t>(TableInfo.RecordCount, 0, slotTotal));
  int32_t* liveSlots = Scratch::Reserve<int32_t>(1, room, 0);
  size_t live = 0;
  // Room for one more live slot; true when it had to grow.
  auto grow = [&] {
    if (live == room) {  // live < slotTotal here, so the room grows
      room = size_t(std::min<int64_t>(slotTotal, std::max<int64_t>(int64_t(room) * 2, 1024)));
      liveSlots = Scratch::Reserve<int32_t>(1, room, live);
      return true;
    }
    return false;
  };

  // Keys read in place from the mapped file: the live slots are all that is gathered.
  const MappedData map(slotTotal > 0 ? BTFile.Handle() : -1, SlotOffset(0) + slotTotal * FileRecSize);
  if (const uint8_t* first = map.Bytes() ? map.Bytes() + SlotOffset(0) : nullptr) {
    for (int64_t s = 0; s < slotTotal; ++s) {
      const uint8_t flag = first[(s + 1) * FileRecSize - 1];
      if (!IsSlotFlag(flag)) RaiseDataStructure();
      if (flag == kDeleted) continue;
      grow();
      liveSlots[live++] = int32_t(s);
    }
    TableInfo.RecordCount = int32_t(live);
    for (int x = 1; x <= TableInfo.IndexCount; ++x)
      BuildIndex(x, first + TableInfo.IndexInfo[size_t(x - 1)].KeyPos, size_t(FileRecSize), true,
                 std::span<const int32_t>(liveSlots, live));
    return;
  }

  // Each live record's keys side by side, those of index 1 first; the room grows as records are
  // found, from the live-record count the header gives (which a damaged header may get wrong).
  std::array<size_t, kMaxIndexes> keyAt{};
  size_t stride = 0;
  for (int x = 0; x < TableInfo.IndexCount; ++x) {
    keyAt[size_t(x)] = stride;
    stride += size_t(TableInfo.IndexInfo[size_t(x)].KeyLen);
  }
  uint8_t* keys = Scratch::Reserve<uint8_t>(0, room * stride, 0);
  const nk::RunBuffer run(FileRecSize);
  const int64_t perRun = run.RecordCount();
  for (int64_t s = 0; s < slotTotal; s += perRun) {
    const int64_t n = std::min(perRun, slotTotal - s);
    if (BTFile.ReadAt(run.data(), size_t(n * FileRecSize), SlotOffset(0) + s * FileRecSize) != size_t(n * FileRecSize))
      RaiseDataStructure();
    for (int64_t i = 0; i < n; ++i) {
      const char* record = run.data() + i * FileRecSize;
      const uint8_t flag = static_cast<uint8_t>(record[FileRecSize - 1]);
      if (!IsSlotFlag(flag)) RaiseDataStructure();
      if (flag == kDeleted) continue;
      if (grow()) keys = Scratch::Reserve<uint8_t>(0, room * stride, live * stride);
      uint8_t* to = keys + live * stride;
      for (int x = 0; x < TableInfo.IndexCount; ++x) {
        const TIndexInfo& info = TableInfo.IndexInfo[size_t(x)];
        std::memcpy(to + keyAt[size_t(x)], record + info.KeyPos, size_t(info.KeyLen));
      }
      liveSlots[live++] = int32_t(s + i);
    }
  }
  TableInfo.RecordCount = int32_t(live);
  for (int x = 1; x <= TableInfo.IndexCount; ++x)
    BuildIndex(x, keys + keyAt[size_t(x - 1)], stride, false, std::span<const int32_t>(liveSlots, live));
}

void TBTree::BuildIndex(int index, const uint8_t* keys, size_t stride, bool keysBySlot,
                        std::span<const int32_t> liveSlots) {
  UseIndex(index);
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  ResetIndexInfo(info);
  const int64_t count = static_cast<int64_t>(liveSlots.size());
  if (count == 0) return;
  const int keyLen = FKeyLen;
  const uint8_t* key0 = keys;
  const int32_t* slotOf = liveSlots.data();
  auto keyOf = [&](uint32_t row) { return key0 + size_t(keysBySlot ? uint32_t(slotOf[row]) : row) * stride; };

  // Key order, equal keys by row (= slot). Keys that ascend with their slots already (a table
  // written in key order) need no sorting, nor the memory for it: a first pass compares each
  // key's sort item with the one before, and stops at the first out of order.
  const int tail = std::max(0, keyLen - 16);
  auto less = [&](const SortItem& a, const SortItem& b) {
    if (a.high != b.high) return a.high < b.high;
    if (a.low != b.low) return a.low < b.low;
    // Equal sixteen bytes with a last byte that is not NUL hold no NUL: the keys go on past them.
    if (tail > 0 && (a.low & 0xFF) != 0) {
      const uint8_t* x = keyOf(a.row) + 16;
      const uint8_t* y = keyOf(b.row) + 16;
      for (int i = 0; i < tail; ++i) {
        if (x[i] != y[i]) return x[i] < y[i];
        if (x[i] == 0) break;
      }
    }
    return a.row < b.row;
  };
  bool inOrder = true;
  SortItem previous = ItemOf(keyOf(0), keyLen, 0);
  for (int64_t r = 1; r < count && inOrder; ++r) {
    const SortItem item = ItemOf(keyOf(uint32_t(r)), keyLen, uint32_t(r));
    inOrder = less(previous, item);
    previous = item;
  }
  SortItem* order = nullptr;
  if (!inOrder) {
    order = Scratch::Reserve<SortItem>(2, size_t(count), 0);
    for (int64_t r = 0; r < count; ++r) order[r] = ItemOf(keyOf(uint32_t(r)), keyLen, uint32_t(r));
    std::sort(order, order + count, less);
  }
  auto rowAt = [&](int64_t i) { return order ? order[i].row : uint32_t(i); };

  // Nodes per level, leaves first. A leaf holds H..2H-1 entries, an inner node H+1..2H+1 children.
  const int64_t h = FHalf;
  std::vector<int64_t> levels{NodesFor(count, h, 2 * h - 1, std::max(h, 2 * h - 2))};
  while (levels.back() > 1) levels.push_back(NodesFor(levels.back(), h + 1, 2 * h + 1, std::max(h + 1, 2 * h)));
  int64_t total = 0;
  for (int64_t n : levels) total += n;
  if (total > INT32_MAX - nk::NodeCache::kChunkNodes)
    throw EInOutError(IndexFileName(index) + QStringLiteral(": index file full"), EFBIG);

  NodeWriter out(BTNFile[index - 1]);
  std::vector<uint32_t> maxRow;   // row of the largest key under each node of the level below
  std::vector<uint32_t> nextMax;  // the same for the level being written
  int64_t first = 0;              // number of the level's first node
  for (size_t k = 0; k < levels.size(); ++k) {
    const int64_t nodes = levels[k];
    const int64_t children = k == 0 ? count : levels[k - 1];
    const int64_t below = first - children;  // number of the level below's first node (inner levels)
    const int64_t above = first + nodes;
    const int64_t parents = k + 1 < levels.size() ? levels[k + 1] : 0;
    nextMax.assign(static_cast<size_t>(nodes), 0);
    int64_t parent = 0, leftInParent = parents ? GroupSize(nodes, parents, 0) : 0;
    int64_t at = 0;  // first child (entry or node of the level below) of node j
    for (int64_t j = 0; j < nodes; ++j) {
      if (parents && leftInParent == 0) leftInParent = GroupSize(nodes, parents, ++parent);
      --leftInParent;
      const int64_t n = GroupSize(children, nodes, j);
      uint8_t* node = out.Next();
      TNode::SetParentNo(node, parents ? int32_t(above + parent) : -1);
      if (k == 0) {
        TNode::SetNodeType(node, kLeaf);
        TNode::SetNextNo(node, j + 1 < nodes ? int32_t(j + 1) : -1);
        TNode::SetPriorNo(node, j > 0 ? int32_t(j - 1) : -1);
        TNode::SetCount(node, int32_t(n));
        for (int64_t i = 0; i < n; ++i) {
          const uint32_t row = rowAt(at + i);
          SetEntryPointer(node, int(i), liveSlots[row]);
          SetEntryKey(node, int(i), keyOf(row));
        }
        nextMax[size_t(j)] = rowAt(at + n - 1);
      } else {
        TNode::SetNodeType(node, kInner);
        TNode::SetCount(node, int32_t(n - 1));
        for (int64_t i = 0; i < n; ++i) {
          SetEntryPointer(node, int(i), int32_t(below + at + i));
          if (i < n - 1) SetEntryKey(node, int(i), keyOf(maxRow[size_t(at + i)]));
        }
        nextMax[size_t(j)] = maxRow[size_t(at + n - 1)];
      }
      at += n;
    }
    maxRow.swap(nextMax);
    first = above;
  }
  out.Flush();
  info.RootNo = int32_t(total - 1);
  info.FirstNo = 0;
  info.LastNo = int32_t(levels[0] - 1);
}
