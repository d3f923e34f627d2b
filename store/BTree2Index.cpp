// Index maintenance of TBTree: search, insertion with splits, removal with borrowing and
// merging, and the node-entry routines. The layout and invariants are described in BTree2.h.
//
// Nodes are changed in place in the index's node cache (ModifyNode marks them for writing).
// Every node reached through a pointer read from the file is checked before use: its number
// against the file's node count, its type, and its count against what a node can hold at rest,
// so that a damaged index file raises EStructureError instead of reading or writing outside a
// node.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "store/BTree2.h"

using namespace nk::bt;

namespace {
// Deeper than any tree a 2^24-node file can hold; a longer path means a loop in the file.
constexpr int kMaxDepth = 64;
}  // namespace

uint8_t* TBTree::ModifyNode(int index, int32_t no) {
  if (no < 0 || no >= FNodes[index - 1].NodeCount()) RaiseStructure();
  return FNodes[index - 1].Modify(no);
}

int32_t TBTree::AppendNode(int index) { return FNodes[index - 1].Append(); }

void TBTree::FreeNode(int index, int32_t no) {
  uint8_t* n = ModifyNode(index, no);
  std::memset(n, 0, kNodeSize);
  TNode::SetNodeType(n, kFree);
  TNode::SetParentNo(n, -1);
  TNode::SetCount(n, -1);
}

void TBTree::ResetIndexInfo(TIndexInfo& info) const {
  info.RootNo = -1;
  info.FirstNo = -1;
  info.LastNo = -1;
  info.HalfCount = HalfCountOf(info.KeyLen);
}

void TBTree::CopyKeyBytes(uint8_t* dest, const void* src) const {
  std::memset(dest, 0, kKeyBufSize);
  std::memcpy(dest, src, static_cast<size_t>(FKeyLen));
}

void TBTree::SetEntryPointer(uint8_t* node, int i, int32_t value) const {
  PutI32(node + kNodeHeader + i * EntrySize(), value);
}

void TBTree::GetEntryKey(const uint8_t* node, int i, uint8_t* key) const { CopyKeyBytes(key, EntryKey(node, i)); }

void TBTree::SetEntryKey(uint8_t* node, int i, const uint8_t* key) const {
  std::memcpy(node + kNodeHeader + i * EntrySize() + 4, key, static_cast<size_t>(FKeyLen));
}

void TBTree::CopyEntryPointer(const uint8_t* src, int i, uint8_t* dest, int j) const {
  SetEntryPointer(dest, j, GetEntryPointer(src, i));
}

void TBTree::CopyEntryKey(const uint8_t* src, int i, uint8_t* dest, int j) const {
  std::memmove(dest + kNodeHeader + j * EntrySize() + 4, src + kNodeHeader + i * EntrySize() + 4,
               static_cast<size_t>(FKeyLen));
}

void TBTree::CopyEntry(const uint8_t* src, int i, uint8_t* dest, int j) const {
  std::memmove(dest + kNodeHeader + j * EntrySize(), src + kNodeHeader + i * EntrySize(),
               static_cast<size_t>(EntrySize()));
}

// Moves `count` whole entries of one node from position `from` to position `to`.
void TBTree::MoveEntries(uint8_t* node, int from, int to, int count) const {
  if (count <= 0) return;
  assert(std::max(from, to) + count <= FCapacity);
  std::memmove(node + kNodeHeader + to * EntrySize(), node + kNodeHeader + from * EntrySize(),
               static_cast<size_t>(count) * EntrySize());
}

int TBTree::FindChildEntry(const uint8_t* node, int32_t child) const {
  const int32_t count = TNode::Count(node);
  for (int i = 0; i <= count && i < FCapacity; ++i)
    if (GetEntryPointer(node, i) == child) return i;
  return -1;
}

// Descends from nodeNo to a leaf. Find mode stops at the first entry not lower than the key;
// insert mode at the position after every entry equal to it. Returns True when the entry at
// the position equals the key.
bool TBTree::SearchKey(int index, TSearchMode mode, int32_t& nodeNo, const uint8_t* key, int& pos) {
  pos = 0;
  if (nodeNo == -1) return false;
  const int32_t stepLimit = FNodes[index - 1].NodeCount() + kMaxDepth;
  for (int32_t step = 0;; ++step) {
    if (step > stepLimit) RaiseStructure();
    const uint8_t* n = ReadNode(index, nodeNo);
    const int32_t count = CheckedCount(index, nodeNo, n);
    int p = 0;
    int last = 1;  // comparison of the last key scanned with the search key
    for (; p < count; ++p) {
      last = CompareKeys(EntryKey(n, p), key, FKeyLen);
      if (mode == smInsert ? last > 0 : last >= 0) break;
    }
    if (TNode::NodeType(n) == kInner) {
      if (step >= kMaxDepth) RaiseStructure();
      nodeNo = GetEntryPointer(n, p);
      continue;
    }
    if (mode == smInsert && p == count && count > 0 && last == 0 && TNode::NextNo(n) != -1) {
      nodeNo = TNode::NextNo(n);
      continue;
    }
    pos = p;
    return p < count && CompareKeys(EntryKey(n, p), key, FKeyLen) == 0;
  }
}

void TBTree::InsertKey(int index, const uint8_t* key, int32_t slot) {
  UseIndex(index);
  int32_t leaf = TableInfo.IndexInfo[index - 1].RootNo;
  int pos = 0;
  SearchKey(index, smInsert, leaf, key, pos);
  InsertLeafEntry(index, leaf, pos, key, slot);
}

void TBTree::RemoveKey(int index, const uint8_t* key, int32_t slot) {
  int32_t leaf = -1;
  int pos = 0;
  if (!LocateEntry(index, key, slot, leaf, pos)) RaiseStructure();
  RemoveLeafEntry(index, leaf, pos);
}

// The entry holding both key and slot: found by walking forward over the equal keys.
bool TBTree::LocateEntry(int index, const uint8_t* key, int32_t slot, int32_t& nodeNo, int& pos) {
  UseIndex(index);
  nodeNo = TableInfo.IndexInfo[index - 1].RootNo;
  if (nodeNo == -1) return false;
  SearchKey(index, smFind, nodeNo, key, pos);
  const int32_t crossLimit = FNodes[index - 1].NodeCount();
  int32_t crossed = 0;
  const uint8_t* n = ReadNode(index, nodeNo);
  for (;;) {
    const int32_t count = CheckedCount(index, nodeNo, n);
    if (pos >= count) {
      const int32_t next = TNode::NextNo(n);
      if (next == -1) return false;
      const uint8_t* nn = ReadNode(index, next);
      if (TNode::PriorNo(nn) != nodeNo || ++crossed > crossLimit) RaiseStructure();
      nodeNo = next;
      n = nn;
      pos = 0;
      continue;
    }
    // When the leaf's last key is still the key, every entry from pos on has it (keys ascend),
    // and only the pointers need looking at: long runs of equal keys cost no comparisons.
    if (CompareKeys(EntryKey(n, count - 1), key, FKeyLen) == 0) {
      for (; pos < count; ++pos)
        if (GetEntryPointer(n, pos) == slot) return true;
      continue;
    }
    if (CompareKeys(EntryKey(n, pos), key, FKeyLen) != 0) return false;
    if (GetEntryPointer(n, pos) == slot) return true;
    ++pos;
  }
}

bool TBTree::EntryAt(int index, int32_t leafNo, int pos, const uint8_t* key, int32_t slot) {
  UseIndex(index);
  const uint8_t* n = ReadNode(index, leafNo);
  if (TNode::NodeType(n) != kLeaf || pos < 0 || pos >= CheckedCount(index, leafNo, n)) return false;
  return GetEntryPointer(n, pos) == slot && CompareKeys(EntryKey(n, pos), key, FKeyLen) == 0;
}

void TBTree::InsertLeafEntry(int index, int32_t leafNo, int pos, const uint8_t* key, int32_t slot) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  if (info.RootNo == -1) {
    leafNo = AppendNode(index);
    uint8_t* n = ModifyNode(index, leafNo);
    TNode::SetNodeType(n, kLeaf);
    TNode::SetParentNo(n, -1);
    TNode::SetNextNo(n, -1);
    TNode::SetPriorNo(n, -1);
    TNode::SetCount(n, 0);
    pos = 0;
    info.RootNo = info.FirstNo = info.LastNo = leafNo;
  }
  uint8_t* n = ModifyNode(index, leafNo);
  const int32_t count = TNode::Count(n);
  MoveEntries(n, pos, pos + 1, count - pos);
  SetEntryPointer(n, pos, slot);
  SetEntryKey(n, pos, key);
  TNode::SetCount(n, count + 1);
  if (count + 1 >= 2 * FHalf) {
    const int32_t right = SplitLeaf(index, leafNo);
    uint8_t separator[kKeyBufSize];
    GetEntryKey(n, FHalf - 1, separator);
    InsertInnerEntry(index, leafNo, right, separator);
  }
}

// Moves the upper entries of a full leaf into a new leaf after it; returns the new leaf.
int32_t TBTree::SplitLeaf(int index, int32_t leafNo) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  const int32_t newNo = AppendNode(index);
  uint8_t* l = ModifyNode(index, leafNo);
  uint8_t* r = ModifyNode(index, newNo);
  const int32_t next = TNode::NextNo(l);
  if (next != -1)
    TNode::SetPriorNo(ModifyNode(index, next), newNo);
  else
    info.LastNo = newNo;
  const int32_t count = TNode::Count(l);
  TNode::SetNodeType(r, kLeaf);
  TNode::SetCount(r, count - FHalf);
  TNode::SetParentNo(r, TNode::ParentNo(l));
  TNode::SetNextNo(r, next);
  TNode::SetPriorNo(r, leafNo);
  for (int i = FHalf; i < count; ++i) CopyEntry(l, i, r, i - FHalf);
  TNode::SetCount(l, FHalf);
  TNode::SetNextNo(l, newNo);
  return newNo;
}

// Puts separator and the new right child after leftNo in leftNo's parent, growing a new root
// when leftNo was the root, and splits the parent when it overflows.
void TBTree::InsertInnerEntry(int index, int32_t leftNo, int32_t rightNo, const uint8_t* separator) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  int32_t parentNo = TNode::ParentNo(ReadNode(index, leftNo));
  if (parentNo == -1) {
    parentNo = AppendNode(index);
    uint8_t* p = ModifyNode(index, parentNo);
    TNode::SetNodeType(p, kInner);
    TNode::SetCount(p, 0);
    TNode::SetParentNo(p, -1);
    SetEntryPointer(p, 0, leftNo);
    TNode::SetParentNo(ModifyNode(index, leftNo), parentNo);
    TNode::SetParentNo(ModifyNode(index, rightNo), parentNo);
    info.RootNo = parentNo;
  }
  uint8_t* p = ModifyNode(index, parentNo);
  const int32_t count = CheckedCount(index, parentNo, p);
  if (TNode::NodeType(p) != kInner) RaiseStructure();
  const int j = FindChildEntry(p, leftNo);
  if (j < 0) RaiseStructure();
  // Pointers after j and keys from j on move one place right.
  MoveEntries(p, j + 1, j + 2, count - j);
  CopyEntryKey(p, j, p, j + 1);
  SetEntryPointer(p, j + 1, rightNo);
  SetEntryKey(p, j, separator);
  TNode::SetCount(p, count + 1);
  if (count + 1 > 2 * FHalf) {
    uint8_t up[kKeyBufSize];
    const int32_t newNo = SplitInner(index, parentNo, up);
    InsertInnerEntry(index, parentNo, newNo, up);
  }
}

// Moves keys H+1.. and pointers H+1.. of an overfull inner node into a new node; key H goes up.
int32_t TBTree::SplitInner(int index, int32_t nodeNo, uint8_t* separator) {
  const int32_t newNo = AppendNode(index);
  uint8_t* p = ModifyNode(index, nodeNo);
  uint8_t* q = ModifyNode(index, newNo);
  const int32_t count = TNode::Count(p);
  for (int i = FHalf + 1; i <= count; ++i) TNode::SetParentNo(ModifyNode(index, GetEntryPointer(p, i)), newNo);
  TNode::SetNodeType(q, kInner);
  TNode::SetCount(q, count - FHalf - 1);
  TNode::SetParentNo(q, TNode::ParentNo(p));
  TNode::SetNextNo(q, 0);
  TNode::SetPriorNo(q, 0);
  for (int i = FHalf + 1; i <= count; ++i) CopyEntry(p, i, q, i - FHalf - 1);
  GetEntryKey(p, FHalf, separator);
  TNode::SetCount(p, FHalf);
  return newNo;
}

// Writes a child's new largest key into the first ancestor whose path does not run through
// its last pointer (above that, the key is not stored).
void TBTree::WriteMaxUp(int index, int32_t childNo, const uint8_t* key) {
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    const int32_t parentNo = TNode::ParentNo(ReadNode(index, childNo));
    if (parentNo == -1) return;
    const uint8_t* p = ReadNode(index, parentNo);
    CheckedCount(index, parentNo, p);
    const int j = FindChildEntry(p, childNo);
    if (j < 0) RaiseStructure();
    if (j < TNode::Count(p)) {
      SetEntryKey(ModifyNode(index, parentNo), j, key);
      return;
    }
    childNo = parentNo;
  }
  RaiseStructure();
}

void TBTree::RemoveLeafEntry(int index, int32_t leafNo, int pos) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  uint8_t* l = ModifyNode(index, leafNo);
  const int32_t count = TNode::Count(l) - 1;
  MoveEntries(l, pos + 1, pos, count - pos);
  TNode::SetCount(l, count);
  if (info.RootNo == leafNo) {
    if (count == 0) info.RootNo = info.FirstNo = info.LastNo = -1;
    return;
  }
  if (pos == count && count > 0) {
    uint8_t key[kKeyBufSize];
    GetEntryKey(l, count - 1, key);
    WriteMaxUp(index, leafNo, key);
  }
  if (count >= FHalf) return;
  if (count == 0) {
    RemoveEmptyLeaf(index, leafNo);
    return;
  }

  const int32_t parentNo = TNode::ParentNo(l);
  const uint8_t* p = ReadNode(index, parentNo);
  const int32_t pc = CheckedCount(index, parentNo, p);
  if (TNode::NodeType(p) != kInner) RaiseStructure();
  const int j = FindChildEntry(p, leafNo);
  if (j < 0) RaiseStructure();

  auto sibling = [&](int k) -> uint8_t* {
    const int32_t no = GetEntryPointer(p, k);
    const uint8_t* s = ReadNode(index, no);
    CheckedCount(index, no, s);
    if (TNode::NodeType(s) != kLeaf) RaiseStructure();
    return ModifyNode(index, no);
  };
  if (j > 0) {
    uint8_t* s = sibling(j - 1);
    const int32_t sc = TNode::Count(s);
    if (sc > FHalf) {  // borrow the left sibling's last entry
      MoveEntries(l, 0, 1, count);
      CopyEntry(s, sc - 1, l, 0);
      TNode::SetCount(l, count + 1);
      SetEntryKey(ModifyNode(index, parentNo), j - 1, EntryKey(s, sc - 2));
      TNode::SetCount(s, sc - 1);
      return;
    }
  }
  if (j < pc) {
    uint8_t* s = sibling(j + 1);
    const int32_t sc = TNode::Count(s);
    if (sc > FHalf) {  // borrow the right sibling's first entry
      CopyEntry(s, 0, l, count);
      TNode::SetCount(l, count + 1);
      SetEntryKey(ModifyNode(index, parentNo), j, EntryKey(l, count));
      MoveEntries(s, 1, 0, sc - 1);
      TNode::SetCount(s, sc - 1);
      return;
    }
  }
  if (j > 0) {
    MergeLeaves(index, GetEntryPointer(p, j - 1), leafNo);
    RemoveInnerEntry(index, parentNo, j - 1, j);
    return;
  }
  if (pc < 1) RaiseStructure();
  const int32_t rightNo = GetEntryPointer(p, 1);
  sibling(1);
  MergeLeaves(index, leafNo, rightNo);
  RemoveInnerEntry(index, parentNo, 0, 1);
}

// A leaf other than the root lost its last entry (only possible when H is 1). It has no key left
// to write up the tree, so it leaves the tree instead: it is unlinked from the leaf chain and
// freed, and its pointer goes from the parent together with its own separator. When it was the
// parent's last child, the parent's largest key is now the previous child's separator, which is
// written up the tree first; then the parent is rebalanced like any inner node that lost a key.
// Merged into a neighbour like any other short leaf, it would leave its separator, a key no longer
// in the index, as that neighbour's bound: separators would then overstate their subtrees' keys.
void TBTree::RemoveEmptyLeaf(int index, int32_t leafNo) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  const uint8_t* l = ReadNode(index, leafNo);
  const int32_t parentNo = TNode::ParentNo(l);
  const uint8_t* p = ReadNode(index, parentNo);
  const int32_t pc = CheckedCount(index, parentNo, p);
  if (TNode::NodeType(p) != kInner || pc < 1) RaiseStructure();
  const int j = FindChildEntry(p, leafNo);
  if (j < 0) RaiseStructure();

  const int32_t prior = TNode::PriorNo(l);
  const int32_t next = TNode::NextNo(l);
  if (prior != -1)
    TNode::SetNextNo(ModifyNode(index, prior), next);
  else
    info.FirstNo = next;
  if (next != -1)
    TNode::SetPriorNo(ModifyNode(index, next), prior);
  else
    info.LastNo = prior;
  FreeNode(index, leafNo);

  if (j < pc) {
    RemoveInnerEntry(index, parentNo, j, j);
    return;
  }
  uint8_t newMax[kKeyBufSize];
  GetEntryKey(p, j - 1, newMax);
  WriteMaxUp(index, parentNo, newMax);
  RemoveInnerEntry(index, parentNo, j - 1, j);
}

void TBTree::MergeLeaves(int index, int32_t leftNo, int32_t rightNo) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  uint8_t* a = ModifyNode(index, leftNo);
  const uint8_t* b = ReadNode(index, rightNo);
  const int32_t next = TNode::NextNo(b);
  if (next != -1)
    TNode::SetPriorNo(ModifyNode(index, next), leftNo);
  else
    info.LastNo = leftNo;
  const int32_t ac = TNode::Count(a);
  const int32_t bc = TNode::Count(b);
  if (ac + bc > FCapacity) RaiseStructure();
  for (int i = 0; i < bc; ++i) CopyEntry(b, i, a, ac + i);
  TNode::SetCount(a, ac + bc);
  TNode::SetNextNo(a, next);
  FreeNode(index, rightNo);
}

// Removes key keyPos and pointer ptrPos from an inner node, then collapses an empty root or
// rebalances a node left with fewer than H keys. The tree's own merges remove key c with
// pointer c+1; an emptied leaf leaves with its own pointer and separator (key j, pointer j).
void TBTree::RemoveInnerEntry(int index, int32_t nodeNo, int keyPos, int ptrPos) {
  TIndexInfo& info = TableInfo.IndexInfo[index - 1];
  uint8_t* n = ModifyNode(index, nodeNo);
  const int32_t count = TNode::Count(n);
  for (int i = keyPos; i < count - 1; ++i) CopyEntryKey(n, i + 1, n, i);
  for (int i = ptrPos; i < count; ++i) CopyEntryPointer(n, i + 1, n, i);
  TNode::SetCount(n, count - 1);
  if (info.RootNo == nodeNo) {
    if (count - 1 == 0) {
      const int32_t child = GetEntryPointer(n, 0);
      TNode::SetParentNo(ModifyNode(index, child), -1);
      info.RootNo = child;
      FreeNode(index, nodeNo);
    }
    return;
  }
  if (count - 1 >= FHalf) return;
  RebalanceInner(index, nodeNo);
}

void TBTree::RebalanceInner(int index, int32_t nodeNo) {
  uint8_t* n = ModifyNode(index, nodeNo);
  const int32_t count = TNode::Count(n);
  const int32_t parentNo = TNode::ParentNo(n);
  const uint8_t* p = ReadNode(index, parentNo);
  const int32_t pc = CheckedCount(index, parentNo, p);
  if (TNode::NodeType(p) != kInner) RaiseStructure();
  const int j = FindChildEntry(p, nodeNo);
  if (j < 0) RaiseStructure();

  auto sibling = [&](int k) -> uint8_t* {
    const int32_t no = GetEntryPointer(p, k);
    const uint8_t* s = ReadNode(index, no);
    CheckedCount(index, no, s);
    if (TNode::NodeType(s) != kInner) RaiseStructure();
    return ModifyNode(index, no);
  };
  if (j > 0) {
    uint8_t* s = sibling(j - 1);
    const int32_t sc = TNode::Count(s);
    if (sc > FHalf) {  // the left sibling's last child moves over
      MoveEntries(n, 0, 1, count + 1);
      CopyEntryKey(p, j - 1, n, 0);
      CopyEntryPointer(s, sc, n, 0);
      TNode::SetCount(n, count + 1);
      CopyEntryKey(s, sc - 1, ModifyNode(index, parentNo), j - 1);
      TNode::SetCount(s, sc - 1);
      TNode::SetParentNo(ModifyNode(index, GetEntryPointer(n, 0)), nodeNo);
      return;
    }
  }
  if (j < pc) {
    uint8_t* s = sibling(j + 1);
    const int32_t sc = TNode::Count(s);
    if (sc > FHalf) {  // the right sibling's first child moves over
      CopyEntryKey(p, j, n, count);
      CopyEntryPointer(s, 0, n, count + 1);
      TNode::SetCount(n, count + 1);
      CopyEntryKey(s, 0, ModifyNode(index, parentNo), j);
      MoveEntries(s, 1, 0, sc);
      TNode::SetCount(s, sc - 1);
      TNode::SetParentNo(ModifyNode(index, GetEntryPointer(n, count + 1)), nodeNo);
      return;
    }
  }
  uint8_t separator[kKeyBufSize];
  if (j > 0) {
    GetEntryKey(p, j - 1, separator);
    MergeInner(index, GetEntryPointer(p, j - 1), nodeNo, separator);
    RemoveInnerEntry(index, parentNo, j - 1, j);
    return;
  }
  if (pc < 1) RaiseStructure();
  sibling(1);
  GetEntryKey(p, 0, separator);
  MergeInner(index, nodeNo, GetEntryPointer(p, 1), separator);
  RemoveInnerEntry(index, parentNo, 0, 1);
}

void TBTree::MergeInner(int index, int32_t leftNo, int32_t rightNo, const uint8_t* separator) {
  uint8_t* a = ModifyNode(index, leftNo);
  const uint8_t* b = ReadNode(index, rightNo);
  const int32_t ac = TNode::Count(a);
  const int32_t bc = TNode::Count(b);
  if (ac + bc + 2 > FCapacity) RaiseStructure();
  for (int i = 0; i <= bc; ++i) TNode::SetParentNo(ModifyNode(index, GetEntryPointer(b, i)), leftNo);
  SetEntryKey(a, ac, separator);
  for (int i = 0; i <= bc; ++i) CopyEntry(b, i, a, ac + 1 + i);
  TNode::SetCount(a, ac + bc + 1);
  FreeNode(index, rightNo);
}
