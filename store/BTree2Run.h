#pragma once
// A pass over an open table's records in its order, fetched in runs (TBTree::NextRun) rather
// than record by record: a read of a long journal moves the cursor once per run and reads the
// slots of a run together.
#include <cstddef>
#include <vector>

#include "store/BTree2.h"

namespace nk {

class TableRun {
 public:
  // Starts at the cursor's record (nothing when the cursor stands at the end) and goes on in the
  // table's order. Each record is given in Width bytes at least: a record shorter than that
  // (a damaged table) is followed by zeros. The cursor runs up to a run ahead of Record().
  TableRun(TBTree& Table, size_t Width, int PerRun = 256);
  TableRun(const TableRun&) = delete;
  TableRun& operator=(const TableRun&) = delete;

  // The current record's bytes, valid until Next; nullptr past the last record.
  const char* Record() const { return at_ < count_ ? records_.data() + size_t(at_) * stride_ : nullptr; }
  void Next();

 private:
  void Take(int Count);  // the Count records in read_ become the current run

  TBTree& table_;
  size_t recordSize_;          // the table's record size
  size_t stride_;              // bytes per record in records_ (recordSize_ or more)
  int perRun_;                 // records fetched at a time
  int count_ = 0;              // records of the current run
  int at_ = 0;                 // the current record's place in the run
  bool ended_ = false;         // the table has no record after the run
  std::vector<char> read_;     // the run as NextRun copies it (recordSize_ apart)
  std::vector<char> records_;  // the run, stride_ apart (read_ itself when they agree)
};

}  // namespace nk
