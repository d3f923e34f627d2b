#pragma once
// The entries of the viewer table while TDataForm::ViewerMake rebuilds it: keys as the table
// stores them, the sums of a rebuild, and the writer that fills the fresh table's data file in
// key order.
//
// The rebuild sums the journal day by day: its day entries come in key order already and go
// straight to the file, so the largest part of the table never sits in memory (fresh memory
// costs a page fault per page on first touch, on some virtual machines the dearest part of the
// rebuild). The period and carry entries, which later sums read back, are kept here until the
// day entries are written.
#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "platform/CurrencyChecked.h"
#include "platform/WideSum.h"
#include "store/BTree2Cache.h"
#include "store/NKTable.h"

namespace nk::viewer {

// A key as the table stores it: the characters of VKey, NUL-padded (keys are ASCII). Kept in
// place, so summing an entry allocates nothing but its slot.
using EntryKey = std::array<char, sizeof(TViewRec::VKey) - 1>;

// A key and its sum. Swapped whole: std::pair would swap the key character by character, which
// made sorting entries several times dearer.
struct Entry {
  EntryKey first{};
  int64_t second = 0;

  Entry() = default;
  Entry(const EntryKey& key, int64_t value) : first(key), second(value) {}
  friend void swap(Entry& a, Entry& b) noexcept {
    const Entry t = a;
    a = b;
    b = t;
  }
};

// The order of keys: their bytes compared unsigned, as the table's index orders them. Compared
// eight bytes at a time as big-endian numbers (the same order), the rest byte by byte.
[[gnu::always_inline]] inline bool KeyLess(const EntryKey& a, const EntryKey& b) {
  std::size_t at = 0;
  for (; at + 8 <= a.size(); at += 8) {
    uint64_t x, y;
    std::memcpy(&x, a.data() + at, 8);
    std::memcpy(&y, b.data() + at, 8);
    if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
  }
  for (; at < a.size(); ++at)
    if (a[at] != b[at]) return uint8_t(a[at]) < uint8_t(b[at]);
  return false;
}

struct EntryLess {
  bool operator()(const Entry& a, const Entry& b) const { return KeyLess(a.first, b.first); }
};

// A sum beyond the range of an amount stops at the range's end, never wrapping round to the
// other sign: the viewer then shows the largest amount it can. gSumSaturated records that a sum
// stopped, until the user is told.
extern bool gSumSaturated;

[[gnu::always_inline]] inline int64_t SaturatedSum(int64_t a, int64_t b) {
  return (Currency::FromRaw(a) + Currency::FromRaw(b)).Within(gSumSaturated).raw;
}

EntryKey ToEntryKey(const QString& key);

// ToEntryKey(head + tail), given head's key and length, and tail's key and length.
inline EntryKey JoinKey(EntryKey k, qsizetype headLength, const EntryKey& tail, qsizetype tailLength) {
  if (tailLength == 8 && headLength >= 0 && headLength <= qsizetype(k.size()) - 8) {  // a code after a date: the usual key
    std::memcpy(k.data() + headLength, tail.data(), 8);
    return k;
  }
  const qsizetype n = std::min<qsizetype>(tailLength, qsizetype(k.size()) - std::min<qsizetype>(headLength, qsizetype(k.size())));
  if (n > 0) std::memcpy(k.data() + headLength, tail.data(), std::size_t(n));
  return k;
}

// Puts entries in key order and sums the entries of equal keys into one; entries whose sum is
// 0 are dropped.
void SortAndSum(std::vector<Entry>& entries);

// Entries one after another in cache blocks: memory that closed tables gave back, so that a
// rebuild soon after the program starts fills it without the page fault per page that a
// vector's fresh memory costs. Read, searched and sorted by position like an array.
class EntryRun {
 public:
  static constexpr std::size_t kPerBlock = std::size_t(nk::kCacheBlock) / sizeof(Entry);

  EntryRun() = default;
  EntryRun(EntryRun&& other) noexcept : blocks_(std::move(other.blocks_)), size_(other.size_) { other.size_ = 0; }
  EntryRun& operator=(EntryRun&& other) noexcept;
  EntryRun(const EntryRun&) = delete;
  EntryRun& operator=(const EntryRun&) = delete;
  ~EntryRun() { Clear(); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Entry& operator[](std::size_t i) { return reinterpret_cast<Entry*>(blocks_[i / kPerBlock])[i % kPerBlock]; }
  const Entry& operator[](std::size_t i) const { return reinterpret_cast<const Entry*>(blocks_[i / kPerBlock])[i % kPerBlock]; }
  Entry& back() { return (*this)[size_ - 1]; }
  void emplace_back(const EntryKey& key, int64_t value) {
    if (size_ == blocks_.size() * kPerBlock) AddBlock();
    new (reinterpret_cast<Entry*>(blocks_[size_ / kPerBlock]) + size_ % kPerBlock) Entry(key, value);
    ++size_;
  }
  // Keeps the first n entries.
  void Shrink(std::size_t n) { size_ = std::min(n, size_); }
  // No entries; the blocks go back.
  void Clear() noexcept;

  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = Entry*;
    using reference = Entry&;

    Iterator() = default;
    Iterator(EntryRun* run, difference_type at) : run_(run), at_(at) {}
    Entry& operator*() const { return (*run_)[std::size_t(at_)]; }
    Entry* operator->() const { return &**this; }
    Entry& operator[](difference_type n) const { return (*run_)[std::size_t(at_ + n)]; }
    Iterator& operator++() { ++at_; return *this; }
    Iterator operator++(int) { const Iterator was = *this; ++at_; return was; }
    Iterator& operator--() { --at_; return *this; }
    Iterator operator--(int) { const Iterator was = *this; --at_; return was; }
    Iterator& operator+=(difference_type n) { at_ += n; return *this; }
    Iterator& operator-=(difference_type n) { at_ -= n; return *this; }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) { return a.at_ - b.at_; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

   private:
    EntryRun* run_ = nullptr;
    difference_type at_ = 0;
  };
  Iterator begin() { return {this, 0}; }
  Iterator end() { return {this, std::ptrdiff_t(size_)}; }

 private:
  void AddBlock();

  std::vector<uint8_t*> blocks_;  // cache blocks of kPerBlock entries each
  std::size_t size_ = 0;
};

// Sums by key in one dense array, found through an open-addressing table of their positions,
// so that summing an entry costs a probe and no allocation. An entry whose sum returns to 0
// stays with 0, which reads and writes out as no entry.
class HashedEntries {
 public:
  HashedEntries() : slots_(1u << 8, kFree) {}

  // The entry of key, or null.
  Entry* Find(const EntryKey& key) {
    const uint32_t at = slots_[Slot(key)];
    return at == kFree ? nullptr : &entries_[at];
  }
  void Add(const EntryKey& key, int64_t value);
  // The entries in no particular order. Ends the summing.
  EntryRun Take();

 private:
  static constexpr uint32_t kFree = UINT32_MAX;
  static std::size_t Hash(const EntryKey& k) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (char c : k) h = (h ^ uint8_t(c)) * 1099511628211ull;
    return std::size_t(h ^ (h >> 29));
  }
  // The slot holding key's position, or the free slot where it would go.
  std::size_t Slot(const EntryKey& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Hash(key) & mask;
    while (slots_[i] != kFree && entries_[slots_[i]].first != key) i = (i + 1) & mask;
    return i;
  }
  void Grow();

  EntryRun entries_;
  std::vector<uint32_t> slots_;  // a power of two, at most three quarters used
};

// The sums of the rebuild that stay in memory. The sweep over the journal gives nearly every
// entry, each key once and in key order within its kind: those are appended as they come (no
// search, and memory touched in order), each kind put in key order when the sweep ends (usually
// a check), and found after that by a binary search. The few sums made after the sweep (opening
// balances, carries) that name no swept key are hashed.
class BuildEntries {
 public:
  // The sum of an entry of the sweep beyond what an amount holds: its entry holds the range's
  // end, and the carries made from it read the true sum here. Before the entry is given.
  void NoteBeyond(const EntryKey& key, const nk::WideSum& exact) { beyond_[key] = exact; }
  // The exact sum of an entry: beyond the range where noted, else the entry's own.
  nk::WideSum GetExact(const EntryKey& key);

  // An entry of the sweep. Should a key come twice, its sums are added up when the sweep ends.
  void AddSwept(const EntryKey& key, int64_t value) {
    if (sealed_) {
      Add(key, value);
      return;
    }
    EntryRun& run = RunOf(key);
    // Whether the run still rises strictly: then Seal has nothing to sort or to sum.
    if (!run.empty() && !KeyLess(run.back().first, key)) (&run == &days_ ? daysRise_ : othersRise_) = false;
    run.emplace_back(key, value);
  }
  int64_t Get(const EntryKey& key);
  void Add(const EntryKey& key, int64_t value);
  // Calls fn(entry) for every entry with a sum other than 0, in key order. Ends the summing.
  template <typename Fn>
  void ForEachInOrder(Fn&& fn) {
    Seal();
    EntryRun extra = extra_.Take();
    std::sort(extra.begin(), extra.end(), EntryLess{});
    // No key is in two of the runs: the sweep's runs split by kind, and a later sum goes to
    // the hashed entries only under a key the sweep did not give. The two runs of the sweep
    // follow each other in key order (day entries, "0", before all others): merged with the
    // hashed entries as one.
    const auto pass = [&fn](const Entry& e) {
      if (e.second != 0) fn(e);
    };
    auto x = extra.begin();
    for (EntryRun* run : {&days_, &others_}) {
      for (const Entry& e : *run) {
        for (; x != extra.end() && EntryLess{}(*x, e); ++x) pass(*x);
        pass(e);
      }
    }
    for (; x != extra.end(); ++x) pass(*x);
    days_.Clear();
    others_.Clear();
  }

 private:
  EntryRun& RunOf(const EntryKey& key) { return key[0] == '0' ? days_ : others_; }
  // Puts each run of the sweep in key order, equal keys summed into one entry.
  void Seal();
  Entry* FindSwept(const EntryKey& key);

  bool sealed_ = false;
  bool daysRise_ = true, othersRise_ = true;  // each run's keys so far in strictly rising order
  EntryRun days_;        // day entries ("0") given here (the rebuild writes its own to the file)
  EntryRun others_;      // the sweep's other entries
  HashedEntries extra_;  // sums made after the sweep under keys it did not give
  struct KeyOrder {
    bool operator()(const EntryKey& a, const EntryKey& b) const { return KeyLess(a, b); }
  };
  std::map<EntryKey, nk::WideSum, KeyOrder> beyond_;  // the exact sums of entries beyond the range (few)
};

// Fills the data file of a fresh viewer table (created empty and closed) with its entries as
// record slots, in key order, each key once with its sum, no entry with a sum of 0; the index is
// built from the file afterwards. Entries given in rising key order are written as they come,
// through one small buffer; should one come out of order, the entries from there on are kept
// and, at the end, put in order with those written (read back) and written again, so that any
// order gives the same file.
class TableFileWriter {
 public:
  // Throws EOpenError when the file cannot be opened, EStructureError when it is not the empty
  // data file of a viewer table.
  explicit TableFileWriter(const QString& name);
  ~TableFileWriter();
  TableFileWriter(const TableFileWriter&) = delete;
  TableFileWriter& operator=(const TableFileWriter&) = delete;

  // Entries known before the others come (in any order): written among them in key order, sums
  // of equal keys added up. Only before the first Add.
  void MergeAhead(std::vector<Entry> ahead);
  // An entry; a value of 0 adds nothing.
  void Add(const EntryKey& key, int64_t value) {
    if (value == 0) return;
    if (ordered_ && aheadAt_ == ahead_.size() && (!any_ || KeyLess(last_, key))) {  // the usual case
      last_ = key;
      any_ = true;
      Write(key, value);
      return;
    }
    AddAnyOrder(key, value);
  }
  // Writes what is left and the record count. Returns the count of entries written.
  int64_t Finish();

 private:
  static constexpr std::size_t kSlot = sizeof(TViewRec) + 1;  // record bytes, then the live flag
  static constexpr std::size_t kPieceSlots = std::size_t(nk::kCacheBlock) / kSlot;

  void AddAnyOrder(const EntryKey& key, int64_t value);
  // The next slot: the record (key, its NUL and the filler zero, the sum), then the live flag 0.
  [[gnu::always_inline]] void Write(const EntryKey& key, int64_t value) {
    static_assert(offsetof(TViewRec, VValue) == sizeof(TViewRec) - sizeof(int64_t) && sizeof(TViewRec) == 32);
    uint8_t* slot = piece_ + inPiece_ * kSlot;
    std::memcpy(slot, key.data(), key.size());
    std::memset(slot + key.size(), 0, offsetof(TViewRec, VValue) - key.size());
    std::memcpy(slot + offsetof(TViewRec, VValue), &value, sizeof value);
    slot[sizeof(TViewRec)] = 0;
    if (++inPiece_ == kPieceSlots) WritePiece();
  }
  void WritePiece();
  [[noreturn]] void Fail() const;
  // Runs a step of file work; a failure of it is the writer's own failure.
  template <typename Step>
  void OrFail(Step step);

  QString name_;
  nk::BTFile file_;
  uint8_t* piece_ = nullptr;  // slots not yet written to the file
  std::size_t inPiece_ = 0;   // slots in piece_
  int64_t written_ = 0;       // slots already in the file
  std::vector<Entry> ahead_;  // MergeAhead's entries, in key order
  std::size_t aheadAt_ = 0;   // the first not yet written
  EntryKey last_{};           // the last key given in order
  bool any_ = false;          // whether last_ holds a key
  bool ordered_ = true;       // all keys so far came in rising order
  std::vector<Entry> late_;   // entries from the first out of order on
};

}  // namespace nk::viewer
