/*
 * Collects keyed amounts in memory, adds up those with equal keys and writes them to a table file
 * in key order. BuildEntries holds two runs that are sorted and merged at the first lookup; keys
 * found in neither run then go to a hash table, and sums past the amount range are also kept exact
 * on the side. TableFileWriter streams rising keys straight to disk and holds back whatever
 * arrives after the order breaks. Finish must end the writing, since only it merges the held
 * entries and stores the record count.
 */
#include "viewers/ViewerEntries.h"

#include "platform/Exception.h"
#include "platform/WideSum.h"
#include "store/BTree2.h"
#include "store/BTree2Cache.h"

namespace nk::viewer {

// Shared by the sums here that stop at the end of the amount range; nothing in these routines
// resets it, so it covers all work since its owner last cleared it.
bool gSumSaturated = false;

// Short keys are padded with zero bytes and long ones cut to the key size. Each character is
// narrowed to one char, so characters that differ only in their upper byte would give the same
// key.
EntryKey ToEntryKey(const QString& key) {
  EntryKey k{};
  const qsizetype n = std::min<qsizetype>(key.size(), qsizetype(k.size()));
  for (qsizetype i = 0; i < n; ++i) k[std::size_t(i)] = char(key[i].unicode());
  return k;
}

// Compacts in place: out never passes it, so no unread entry is overwritten. Entries (A,5),
// (A,-5), (B,3) leave only (B,3), because a sum of zero is dropped.
void SortAndSum(std::vector<Entry>& entries) {
  if (!std::is_sorted(entries.begin(), entries.end(), EntryLess{})) std::sort(entries.begin(), entries.end(), EntryLess{});
  auto out = entries.begin();
  for (auto it = entries.begin(); it != entries.end();) {
    Entry sum = *it;
    WideSum wide(Currency::FromRaw(sum.second));  // exact; stopped at the range's end once, as stored
    for (++it; it != entries.end() && it->first == sum.first; ++it) wide += Currency::FromRaw(it->second);
    sum.second = wide.Within(gSumSaturated).raw;
    if (sum.second != 0) *out++ = sum;
  }
  entries.erase(out, entries.end());
}

// ---- EntryRun ----

EntryRun& EntryRun::operator=(EntryRun&& other) noexcept {
  // Without this test a self-move would give back its own blocks and then keep pointing at them.
  if (this != &other) {
    Clear();
    blocks_ = std::move(other.blocks_);
    size_ = other.size_;
    other.blocks_.clear();
    other.size_ = 0;
  }
  return *this;
}

void EntryRun::Clear() noexcept {
  for (uint8_t* block : blocks_) nk::GiveCacheBlock(block);
  blocks_.clear();
  size_ = 0;
}

void EntryRun::AddBlock() {
  blocks_.reserve(blocks_.size() + 1);  // room first, so that a failure loses no block
  blocks_.push_back(nk::TakeCacheBlock());
}

// ---- HashedEntries ----

void HashedEntries::Add(const EntryKey& key, int64_t value) {
  std::size_t i = Slot(key);
  if (slots_[i] == kFree) {
    // Keeps at least a quarter of the slots free, so that probing always meets a free one. With 8
    // slots the sixth entry still fits (24 > 24 fails) and the seventh doubles the table.
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
      Grow();
      // Growing has placed every key anew, so the slot found before no longer holds.
      i = Slot(key);
    }
    slots_[i] = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back(key, 0);
  }
  Entry& e = entries_[slots_[i]];
  // BuildEntries::Add hands over its sums exact, stopped at the range's end once, to fresh entries.
  e.second = SaturatedSum(e.second, value);
}

// Hands the entries over in the order their keys were first added, not sorted. The slots are freed
// because their indexes refer to entries that are gone; the table keeps its size for reuse.
EntryRun HashedEntries::Take() {
  EntryRun entries = std::move(entries_);
  entries_.Clear();
  slots_.assign(slots_.size(), kFree);
  return entries;
}

void HashedEntries::Grow() {
  slots_.assign(slots_.size() * 2, kFree);
  // The mask works only while the slot count is a power of two, which doubling preserves.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = 0; at < entries_.size(); ++at) {
    std::size_t i = Hash(entries_[at].first) & mask;
    while (slots_[i] != kFree) i = (i + 1) & mask;
    slots_[i] = static_cast<uint32_t>(at);
  }
}

// ---- BuildEntries ----

int64_t BuildEntries::Get(const EntryKey& key) {
  Seal();
  if (const Entry* e = FindSwept(key)) return e->second;
  const Entry* e = extra_.Find(key);
  return e ? e->second : 0;
}

// The side table comes first because the stored entry of such a key holds only the end of the
// range.
nk::WideSum BuildEntries::GetExact(const EntryKey& key) {
  const auto it = beyond_.find(key);
  return it != beyond_.end() ? it->second : nk::WideSum(Currency::FromRaw(Get(key)));
}

// Works from the exact sum, so an entry can come back into range: the largest amount plus 10 is
// stored as the largest amount, and adding -10 then gives that amount truly and removes the side
// entry.
void BuildEntries::Add(const EntryKey& key, int64_t value) {
  Seal();
  Entry* e = FindSwept(key);
  if (!e) e = extra_.Find(key);
  nk::WideSum exact(Currency::FromRaw(e ? e->second : 0));
  if (!beyond_.empty()) {
    if (const auto it = beyond_.find(key); it != beyond_.end()) exact = it->second;
  }
  exact += Currency::FromRaw(value);
  if (exact.Beyond()) beyond_[key] = exact;
  else if (!beyond_.empty()) beyond_.erase(key);
  // The entry as stored: the exact sum, stopped at the range's end once.
  const int64_t stored = exact.Within(gSumSaturated).raw;
  if (e) e->second = stored;
  else extra_.Add(key, stored);
}

void BuildEntries::Seal() {
  if (sealed_) return;
  sealed_ = true;
  for (EntryRun* run : {&days_, &others_}) {
    // A run marked as rising skips both sorting and merging, so the mark must mean strictly rising
    // keys, without duplicates.
    if (run == &days_ ? daysRise_ : othersRise_) continue;
    if (!std::is_sorted(run->begin(), run->end(), EntryLess{})) std::sort(run->begin(), run->end(), EntryLess{});
    // Entries before the first equal pair stay untouched. For keys A, B, B, C merging starts at
    // the first B and leaves three entries. Unlike SortAndSum, a zero sum stays.
    auto out = std::adjacent_find(run->begin(), run->end(), [](const Entry& a, const Entry& b) { return a.first == b.first; });
    if (out == run->end()) continue;
    // Equal keys summed exactly, each sum stopped at the range's end once, as stored.
    WideSum wide(Currency::FromRaw(out->second));
    for (auto it = out + 1; it != run->end(); ++it) {
      if (out->first == it->first) {
        wide += Currency::FromRaw(it->second);
        continue;
      }
      out->second = wide.Within(gSumSaturated).raw;
      *++out = *it;
      wide = WideSum(Currency::FromRaw(out->second));
    }
    out->second = wide.Within(gSumSaturated).raw;
    run->Shrink(std::size_t(out - run->begin()) + 1);
  }
}

// Needs sealed runs, since it searches by halves. The pointer leads into the run, which lets Add
// change the value in place.
Entry* BuildEntries::FindSwept(const EntryKey& key) {
  EntryRun& run = RunOf(key);
  if (run.empty() || KeyLess(run.back().first, key)) return nullptr;  // past the run (a carry, say)
  const auto it = std::lower_bound(run.begin(), run.end(), key,
                                   [](const Entry& e, const EntryKey& k) { return KeyLess(e.first, k); });
  return it != run.end() && it->first == key ? &*it : nullptr;
}

// ---- TableFileWriter ----

TableFileWriter::TableFileWriter(const QString& name) : name_(name) {
  try {
    file_.Open(name + QStringLiteral(".BTF"), false);
  } catch (const EInOutError&) {
    throw EOpenError(name + QStringLiteral(" Not Opened"));
  }
  int32_t head[2] = {0, 0};  // record size, record count
  bool sound = false;
  try {
    // Accepts only an empty table: matching record size, zero records and nothing after the
    // header. A read error counts as a structure error too.
    sound = file_.ReadAt(head, sizeof head, 0) == sizeof head && head[0] == int32_t(sizeof(TViewRec)) && head[1] == 0 &&
            file_.Size() == nk::bt::kHeaderSize;
  } catch (const EInOutError&) {
  }
  // Thrown before the block is taken, as a constructor that throws runs no destructor to give it
  // back.
  if (!sound) throw EStructureError(name + QStringLiteral(" Index File Structure Error"));
  // A cache block: memory closed tables gave back, where a buffer of its own would be fresh.
  piece_ = nk::TakeCacheBlock();
}

TableFileWriter::~TableFileWriter() { nk::GiveCacheBlock(piece_); }

void TableFileWriter::Fail() const { throw EOpenError(name_ + QStringLiteral(" Write Error")); }

template <typename Step>
void TableFileWriter::OrFail(Step step) {
  try {
    step();
  } catch (const EInOutError&) {
    Fail();
  }
}

void TableFileWriter::MergeAhead(std::vector<Entry> ahead) {
  SortAndSum(ahead);
  ahead_ = std::move(ahead);
  aheadAt_ = 0;
}

void TableFileWriter::AddAnyOrder(const EntryKey& key, int64_t value) {
  // An equal key also breaks the order. After A, C, B the first two are written, while B and
  // everything later wait for Finish, even a key above C.
  if (ordered_ && any_ && !KeyLess(last_, key)) ordered_ = false;
  if (!ordered_) {
    late_.emplace_back(key, value);
    return;
  }
  last_ = key;
  any_ = true;
  // The entries known ahead that come first, and the one of this key.
  for (; aheadAt_ < ahead_.size() && KeyLess(ahead_[aheadAt_].first, key); ++aheadAt_)
    Write(ahead_[aheadAt_].first, ahead_[aheadAt_].second);
  if (aheadAt_ < ahead_.size() && ahead_[aheadAt_].first == key) value = SaturatedSum(value, ahead_[aheadAt_++].second);
  // A zero value gets no record, though its key still counts for the order.
  if (value != 0) Write(key, value);
}

void TableFileWriter::WritePiece() {
  if (inPiece_ == 0) return;
  OrFail([&] { file_.WriteAt(piece_, inPiece_ * std::size_t(kSlot), nk::bt::kHeaderSize + written_ * kSlot); });
  written_ += int64_t(inPiece_);
  inPiece_ = 0;
}

int64_t TableFileWriter::Finish() {
  if (ordered_) {
    for (; aheadAt_ < ahead_.size(); ++aheadAt_) Write(ahead_[aheadAt_].first, ahead_[aheadAt_].second);
    WritePiece();
  } else {
    // The entries written, read back, with the rest: all of them in order, written again.
    WritePiece();
    std::vector<Entry> all;
    all.reserve(std::size_t(written_) + (ahead_.size() - aheadAt_) + late_.size());
    for (int64_t at = 0; at < written_;) {
      const int64_t n = std::min<int64_t>(int64_t(kPieceSlots), written_ - at);
      const std::size_t bytes = std::size_t(n * kSlot);
      std::size_t got = 0;
      OrFail([&] { got = file_.ReadAt(piece_, bytes, nk::bt::kHeaderSize + at * kSlot); });
      if (got != bytes) Fail();
      for (int64_t i = 0; i < n; ++i) {
        TViewRec rec;
        std::memcpy(&rec, piece_ + i * kSlot, sizeof rec);
        Entry e{};
        std::memcpy(e.first.data(), rec.VKey, e.first.size());
        e.second = rec.VValue.raw;
        all.push_back(e);
      }
      at += n;
    }
    // Only ahead entries not yet passed are added; the earlier ones are already in the records
    // read back.
    all.insert(all.end(), ahead_.begin() + std::ptrdiff_t(aheadAt_), ahead_.end());
    all.insert(all.end(), late_.begin(), late_.end());
    late_ = {};
    SortAndSum(all);
    written_ = 0;
    for (const Entry& e : all) Write(e.first, e.second);
    WritePiece();
    // Merging can leave fewer records than were first written, for instance when a late value
    // cancels one, so the old tail is cut off.
    OrFail([&] { file_.Truncate(nk::bt::kHeaderSize + written_ * kSlot); });
  }
  aheadAt_ = ahead_.size();
  if (written_ > INT32_MAX) Fail();
  const int32_t count = static_cast<int32_t>(written_);
  // Written last: until then the header still says zero records, so a failure midway leaves no
  // count for incomplete data.
  OrFail([&] { file_.WriteAt(&count, sizeof count, 4); });
  return written_;
}

}  // namespace nk::viewer
