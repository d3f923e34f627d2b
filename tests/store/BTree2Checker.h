#pragma once
// A structural checker of a closed table's index files. It reads the bytes itself (not through
// the engine) and checks every invariant the engine promises: key order, separators equal to
// the largest key of their subtree, parent pointers, the leaf chain both ways and its ends,
// counts within the HalfCount bounds, one depth for all leaves, freed nodes zeroed, and leaf
// pointers inside the data file.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/common/TestSupport.h"

namespace nktest {

inline int32_t LE32(const QByteArray& b, qsizetype at) {
  const auto* p = reinterpret_cast<const uint8_t*>(b.constData() + at);
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

struct IndexEntry {
  std::string key;  // the key bytes up to the first NUL (at most KeyLen)
  int32_t slot;
  bool operator==(const IndexEntry&) const = default;
  friend void PrintTo(const IndexEntry& e, std::ostream* os) {
    *os << "{";
    for (unsigned char c : e.key) *os << (c >= 0x20 && c < 0x7F ? std::string(1, char(c)) : "\\x" + std::to_string(int(c)));
    *os << ", slot " << e.slot << "}";
  }
};

class IndexChecker {
 public:
  IndexChecker(const QString& tableName, int index) : index_(index) {
    data_ = ReadAllBytes(tableName + ".BTF");
    file_ = ReadAllBytes(tableName + ".BT" + QString::number(index));
  }

  // Checks the index; on success `entries` holds its entries in leaf-chain order.
  ::testing::AssertionResult Check(std::vector<IndexEntry>& entries) {
    entries.clear();
    if (data_.size() < 228) return Fail("data file shorter than its header");
    const int recordSize = LE32(data_, 0);
    const qsizetype d = 12 + (index_ - 1) * 24;
    keyPos_ = LE32(data_, d);
    keyLen_ = LE32(data_, d + 4);
    const int32_t root = LE32(data_, d + 8), first = LE32(data_, d + 12), last = LE32(data_, d + 16);
    half_ = LE32(data_, d + 20);
    if (half_ != (233 / (keyLen_ + 4)) / 2 - 1) return Fail("HalfCount differs from the formula");
    slots_ = (data_.size() - 228) / (recordSize + 1);
    nodes_ = static_cast<int32_t>(file_.size() / 256);
    reached_.assign(static_cast<size_t>(nodes_), false);

    if (root == -1) {
      if (first != -1 || last != -1) return Fail("empty index with leaf ends");
    } else {
      int leafDepth = -1;
      std::string max;
      auto r = Walk(root, -1, 0, leafDepth, max);
      if (!r) return r;
      // The leaf chain must list the leaves of the tree walk, in order, both ways.
      if (first != leaves_.front() || last != leaves_.back()) return Fail("FirstNo/LastNo are not the chain's ends");
      int32_t prev = -1;
      for (size_t i = 0; i < leaves_.size(); ++i) {
        const qsizetype at = qsizetype(leaves_[i]) * 256;
        if (LE32(file_, at + 12) != prev) return Fail("PriorNo breaks the chain at node " + std::to_string(leaves_[i]));
        const int32_t next = i + 1 < leaves_.size() ? leaves_[i + 1] : -1;
        if (LE32(file_, at + 8) != next) return Fail("NextNo breaks the chain at node " + std::to_string(leaves_[i]));
        prev = leaves_[i];
      }
    }
    // Nodes outside the tree are freed nodes, or the root leaf that an emptied index left behind.
    for (int32_t k = 0; k < nodes_; ++k) {
      if (reached_[size_t(k)]) continue;
      const qsizetype at = qsizetype(k) * 256;
      const char type = file_[at];
      if (type == '2' && LE32(file_, at + 16) == 0) continue;
      if (type != '0' || LE32(file_, at + 4) != -1 || LE32(file_, at + 16) != -1)
        return Fail("unreachable node " + std::to_string(k) + " is not free");
      for (int b = 0; b < 256; ++b)
        if (b != 0 && (b < 4 || b >= 8) && (b < 16 || b >= 20) && file_[at + b] != 0)
          return Fail("freed node " + std::to_string(k) + " is not zeroed");
    }
    entries = std::move(chain_);
    return ::testing::AssertionSuccess();
  }

 private:
  ::testing::AssertionResult Fail(const std::string& what) const {
    return ::testing::AssertionFailure() << "index " << index_ << ": " << what;
  }
  std::string KeyAt(qsizetype node, int i) const {
    const char* p = file_.constData() + node * 256 + 20 + i * (keyLen_ + 4) + 4;
    return std::string(p, ::strnlen(p, size_t(keyLen_)));
  }
  int32_t PtrAt(qsizetype node, int i) const { return LE32(file_, node * 256 + 20 + i * (keyLen_ + 4)); }

  // Checks the subtree under `no` and returns its largest key in `max`.
  ::testing::AssertionResult Walk(int32_t no, int32_t parent, int depth, int& leafDepth, std::string& max) {
    if (no < 0 || no >= nodes_) return Fail("pointer to node " + std::to_string(no) + " outside the file");
    if (reached_[size_t(no)]) return Fail("node " + std::to_string(no) + " reached twice");
    reached_[size_t(no)] = true;
    const qsizetype at = qsizetype(no) * 256;
    const char type = file_[at];
    const int32_t count = LE32(file_, at + 16);
    if (LE32(file_, at + 4) != parent) return Fail("ParentNo of node " + std::to_string(no) + " is wrong");
    const bool isRoot = parent == -1;
    if (type == '2') {
      const int lo = isRoot ? 1 : half_;
      if (count < lo || count > 2 * half_ - 1)
        return Fail("leaf " + std::to_string(no) + " holds " + std::to_string(count) + " entries");
      if (leafDepth == -1) leafDepth = depth;
      if (leafDepth != depth) return Fail("leaves at different depths");
      for (int i = 0; i < count; ++i) {
        IndexEntry e{KeyAt(no, i), PtrAt(no, i)};
        if (e.slot < 0 || e.slot >= slots_) return Fail("leaf entry points past the data file");
        if (!chain_.empty() && e.key < chain_.back().key) return Fail("keys out of order in leaf " + std::to_string(no));
        chain_.push_back(e);
      }
      leaves_.push_back(no);
      max = KeyAt(no, count - 1);
      return ::testing::AssertionSuccess();
    }
    if (type != '1') return Fail("node " + std::to_string(no) + " of type " + std::to_string(int(type)) + " in the tree");
    if (LE32(file_, at + 8) != 0 || LE32(file_, at + 12) != 0) return Fail("inner node with chain pointers");
    if (count < (isRoot ? 1 : half_) || count > 2 * half_)
      return Fail("inner node " + std::to_string(no) + " holds " + std::to_string(count) + " keys");
    for (int i = 0; i <= count; ++i) {
      std::string childMax;
      auto r = Walk(PtrAt(no, i), no, depth + 1, leafDepth, childMax);
      if (!r) return r;
      if (i < count && KeyAt(no, i) != childMax)
        return Fail("separator " + std::to_string(i) + " of node " + std::to_string(no) + " is not its subtree's largest key");
      if (i == count) max = childMax;
    }
    return ::testing::AssertionSuccess();
  }

  int index_;
  QByteArray data_, file_;
  int keyPos_ = 0, keyLen_ = 0, half_ = 0;
  qsizetype slots_ = 0;
  int32_t nodes_ = 0;
  std::vector<bool> reached_;
  std::vector<int32_t> leaves_;
  std::vector<IndexEntry> chain_;
};

}  // namespace nktest
