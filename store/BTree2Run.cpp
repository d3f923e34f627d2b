// Moving over records in runs: the index's leaves are walked for a run's slots first, then the
// slots are read, one read for each stretch of slots that follow one another in the data file
// (a journal appended in date order and read by date is one such stretch almost throughout).
#include "store/BTree2Run.h"

#include <algorithm>
#include <cstring>

using namespace nk::bt;

int TBTree::NextRun(char* Records, int Max) {
  CheckOpened();
  CheckBrowse();
  if (Max <= 0) return 0;
  const auto recordSize = static_cast<size_t>(TableInfo.RecordSize);
  if (!IndexOrder()) {
    // Slot order is rare in passes; it goes record by record.
    int n = 0;
    for (; n < Max && Next(); ++n) std::memcpy(Records + size_t(n) * recordSize, DataBuf.data(), recordSize);
    return n;
  }
  if (FEOF) {
    NoRecord();
    return 0;
  }
  // The slots of the run, from the leaf entry after the cursor's on (the first entry when there
  // is no cursor), with the checks of a single move.
  UseIndex(FKeyIndex);
  FRunSlots.clear();
  int32_t leaf = CurNodeNo;
  int pos = CurNodePos + 1;
  if (leaf == -1) {
    leaf = TableInfo.IndexInfo[FKeyIndex - 1].FirstNo;
    pos = 0;
  }
  int32_t lastLeaf = -1;
  int lastPos = 0;
  const auto max = static_cast<size_t>(Max);
  const int32_t limit = FNodes[FKeyIndex - 1].NodeCount();
  for (int32_t crossed = 0; leaf != -1; ++crossed) {
    const uint8_t* n = ReadNode(FKeyIndex, leaf);
    if (TNode::NodeType(n) != kLeaf || crossed > limit) RaiseStructure();
    const int count = CheckedCount(FKeyIndex, leaf, n);
    const size_t before = FRunSlots.size();
    for (; pos < count && FRunSlots.size() < max; ++pos) FRunSlots.push_back(GetEntryPointer(n, pos));
    if (FRunSlots.size() > before) {
      lastLeaf = leaf;
      lastPos = pos - 1;
    }
    if (FRunSlots.size() == max) break;
    const int32_t next = TNode::NextNo(n);
    if (next != -1 && TNode::PriorNo(ReadNode(FKeyIndex, next)) != leaf) RaiseStructure();
    leaf = next;
    pos = 0;
  }
  const size_t found = FRunSlots.size();
  // As many moves one way as CountMove allows: more than there are slots is a circle.
  if (found > 0) {
    const int64_t run = int64_t(std::max(FMoveRun, 0)) + int64_t(found);
    if (run > FSlotCount) RaiseStructure();
    FMoveRun = static_cast<int32_t>(run);
  }

  // The slots, a stretch of consecutive slot numbers at a time.
  const auto slotSize = static_cast<size_t>(FileRecSize);
  FRunBuf.resize(found * slotSize);
  for (size_t i = 0; i < found;) {
    size_t j = i + 1;
    while (j < found && FRunSlots[j - 1] < INT32_MAX && FRunSlots[j] == FRunSlots[j - 1] + 1) ++j;
    if (FRunSlots[i] < 0 || FRunSlots[j - 1] >= FSlotCount) RaiseStructure();
    FSlots.Read(FRunBuf.data() + i * slotSize, (j - i) * slotSize, SlotOffset(FRunSlots[i]));
    i = j;
  }
  for (size_t i = 0; i < found; ++i) {
    const char* slot = FRunBuf.data() + i * slotSize;
    if (!IsSlotFlag(static_cast<uint8_t>(slot[slotSize - 1]))) RaiseDataStructure();
    std::memcpy(Records + i * recordSize, slot, recordSize);
  }

  if (found > 0) {
    std::memcpy(DataBuf.data(), FRunBuf.data() + (found - 1) * slotSize, slotSize);
    CurRecNo = FRunSlots[found - 1];
    CurNodeNo = lastLeaf;
    CurNodePos = lastPos;
    FEOF = FBOF = false;
  }
  if (found < max) {
    // The move that found nothing: past the end, as Next leaves it.
    NoRecord();
    FEOF = true;
    FBOF = false;
  }
  return static_cast<int>(found);
}

namespace nk {

TableRun::TableRun(TBTree& Table, size_t Width, int PerRun)
    : table_(Table),
      recordSize_(static_cast<size_t>(std::max(Table.RecordSize(), 0))),
      stride_(std::max(recordSize_, Width)),
      perRun_(std::max(PerRun, 1)) {
  read_.resize(size_t(perRun_) * recordSize_);
  if (stride_ != recordSize_) records_.assign(size_t(perRun_) * stride_, 0);
  if (Table.Eof()) {
    ended_ = true;
    return;
  }
  std::memcpy(read_.data(), Table.RecordPointer(), recordSize_);
  Take(1);
}

void TableRun::Take(int Count) {
  count_ = Count;
  at_ = 0;
  if (stride_ == recordSize_) {
    records_.swap(read_);
    read_.resize(size_t(perRun_) * recordSize_);
    return;
  }
  for (int i = 0; i < Count; ++i) {
    char* out = records_.data() + size_t(i) * stride_;
    std::memcpy(out, read_.data() + size_t(i) * recordSize_, recordSize_);
    std::memset(out + recordSize_, 0, stride_ - recordSize_);
  }
}

void TableRun::Next() {
  if (at_ < count_) ++at_;
  if (at_ < count_ || ended_) return;
  const int n = table_.NextRun(read_.data(), perRun_);
  ended_ = n < perRun_;
  Take(n);
}

}  // namespace nk
