// Randomised model test of the table engine: appends, key edits and deletes through both
// indexes and slot order, with many equal keys, checked after every step against a multimap
// model and by the structural checker of the index files; also on indexes rebuilt from the
// data file.
#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/BTree2.h"
#include "tests/common/TestSupport.h"
#include "tests/store/BTree2Checker.h"

namespace {

class BTree2Model : public ::testing::TestWithParam<int> {
 protected:
  struct Rec {
    QByteArray field[2];  // the key fields as stored, garbage after the NUL included
    bool live = true;
  };

  void SetUp() override {
    keyLen_ = GetParam();
    recordSize_ = 2 * keyLen_ + 8;
    name_ = nktest::MakeScratchSubdir("model" + QString::number(keyLen_)) + "/Model";
    table_.SetTableName(name_);
    table_.SetRecordSize(recordSize_);
    table_.CreateTable({2, 0, keyLen_, keyLen_, keyLen_});
  }

  static std::string KeyOf(const QByteArray& field) { return std::string(field.constData(), ::strnlen(field.constData(), size_t(field.size()))); }

  // A key field: short keys from a three-letter alphabet (so equal keys are common, 0x7F and 0x81
  // both appear), sometimes full length; after a NUL the field holds garbage that must not count.
  QByteArray MakeField() {
    static const char alphabet[] = {'A', '\x7F', '\x81'};
    const int choices[] = {1, 2, std::max(1, keyLen_ / 2), keyLen_};
    const int len = choices[rng_() % 4];
    QByteArray f(keyLen_, '\0');
    for (int i = 0; i < len; ++i) f[i] = alphabet[rng_() % 3];
    for (int i = len + 1; i < keyLen_; ++i) f[i] = char(rng_() % 256);
    return f;
  }

  int32_t IdOf(const char* buf) const {
    int32_t id;
    std::memcpy(&id, buf + 2 * keyLen_, 4);
    return id;
  }

  void ModelInsert(int n, int32_t id) { model_[n].emplace(KeyOf(recs_[size_t(id)].field[n]), id); }
  void ModelErase(int n, int32_t id) {
    auto [lo, hi] = model_[n].equal_range(KeyOf(recs_[size_t(id)].field[n]));
    for (auto it = lo; it != hi; ++it)
      if (it->second == id) {
        model_[n].erase(it);
        return;
      }
    FAIL() << "model lost record " << id;
  }

  // Record ids in the order of index `order` (0: slot order).
  std::vector<int32_t> ModelOrder(int order) const {
    std::vector<int32_t> ids;
    if (order == 0) {
      for (size_t i = 0; i < recs_.size(); ++i)
        if (recs_[i].live) ids.push_back(int32_t(i));
    } else {
      for (const auto& [key, id] : model_[order - 1]) ids.push_back(id);
    }
    return ids;
  }

  int32_t PickLive() {
    std::vector<int32_t> live = ModelOrder(0);
    return live[rng_() % live.size()];
  }

  // Moves the cursor onto record id in the current order.
  void Position(int order, int32_t id) {
    if (order == 0) {
      ASSERT_TRUE(table_.First());
    } else {
      const std::string key = KeyOf(recs_[size_t(id)].field[order - 1]);
      ASSERT_TRUE(table_.Find(QByteArray(key.data(), qsizetype(key.size())))) << "Find missed a stored key";
    }
    while (IdOf(table_.RecordPointer()) != id) ASSERT_TRUE(table_.Next()) << "record " << id << " not reached";
  }

  void DoAppend() {
    const int32_t id = int32_t(recs_.size());
    Rec r{{MakeField(), MakeField()}};
    recs_.push_back(r);
    table_.Append();
    char* buf = table_.RecordPointer();
    std::memcpy(buf, r.field[0].constData(), size_t(keyLen_));
    std::memcpy(buf + keyLen_, r.field[1].constData(), size_t(keyLen_));
    std::memcpy(buf + 2 * keyLen_, &id, 4);
    table_.Post();
    ModelInsert(0, id);
    ModelInsert(1, id);
    EXPECT_EQ(IdOf(table_.RecordPointer()), id) << "cursor not on the appended record";
    EXPECT_FALSE(table_.Eof());
  }

  void DoEdit(int order) {
    const int32_t id = PickLive();
    Position(order, id);
    if (HasFatalFailure()) return;
    table_.Edit();
    Rec& r = recs_[size_t(id)];
    const int which = int(rng_() % 4);  // neither, first, second or both keys change
    char* buf = table_.RecordPointer();
    for (int n = 0; n < 2; ++n) {
      if (!(which & (1 << n))) continue;
      // An index entry moves only when its key compares different; an equal key keeps its place.
      const QByteArray field = MakeField();
      const bool moves = KeyOf(field) != KeyOf(r.field[n]);
      if (moves) ModelErase(n, id);
      r.field[n] = field;
      std::memcpy(buf + n * keyLen_, r.field[n].constData(), size_t(keyLen_));
      if (moves) ModelInsert(n, id);
    }
    table_.Post();
    EXPECT_EQ(IdOf(table_.RecordPointer()), id) << "cursor left the edited record";
    EXPECT_EQ(table_.DataState(), dsBrowse);
  }

  void DoDelete(int order) {
    const int32_t id = PickLive();
    Position(order, id);
    if (HasFatalFailure()) return;
    const std::vector<int32_t> before = ModelOrder(order);
    const auto at = std::find(before.begin(), before.end(), id);
    const int32_t expectNext = at + 1 == before.end() ? -1 : *(at + 1);
    table_.Delete();
    recs_[size_t(id)].live = false;
    ModelErase(0, id);
    ModelErase(1, id);
    if (expectNext < 0) {
      EXPECT_TRUE(table_.Eof());
    } else {
      EXPECT_FALSE(table_.Eof());
      EXPECT_EQ(IdOf(table_.RecordPointer()), expectNext) << "cursor after Delete";
    }
  }

  // One round of work: the table opened in a random order, one to six appends, edits or deletes
  // (appendPercent of them appends; always an append when the table is empty), closed again.
  void Step(int appendPercent) {
    const int order = int(rng_() % 3);
    table_.Open(order);
    const int batch = rng_() % 4 == 0 ? 1 + int(rng_() % 6) : 1;
    for (int b = 0; b < batch; ++b) {
      const bool empty = ModelOrder(0).empty();
      const int roll = int(rng_() % 100);
      if (empty || roll < appendPercent)
        DoAppend();
      else if (roll < appendPercent + (100 - appendPercent) / 2)
        DoEdit(order);
      else
        DoDelete(order);
      if (HasFatalFailure() || HasFailure()) break;
    }
    table_.Close();
  }

  // The model as rebuilding the indexes orders it: equal keys in slot order.
  void ModelInSlotOrder() {
    for (auto& m : model_) m.clear();
    for (int32_t id : ModelOrder(0)) {
      ModelInsert(0, id);
      ModelInsert(1, id);
    }
  }

  void CheckFiles() {
    for (int n = 1; n <= 2; ++n) {
      std::vector<nktest::IndexEntry> got;
      ASSERT_TRUE(nktest::IndexChecker(name_, n).Check(got));
      std::vector<nktest::IndexEntry> want;
      for (const auto& [key, id] : model_[n - 1]) want.push_back({key, id});
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "index " << n << " entry " << i;
    }
  }

  void CheckScans() {
    for (int order = 0; order <= 2; ++order) {
      table_.Open(order);
      const std::vector<int32_t> want = ModelOrder(order);
      std::vector<int32_t> forward, backward;
      for (bool ok = table_.First(); ok; ok = table_.Next()) forward.push_back(IdOf(table_.RecordPointer()));
      for (bool ok = table_.Last(); ok; ok = table_.Prior()) backward.push_back(IdOf(table_.RecordPointer()));
      std::reverse(backward.begin(), backward.end());
      EXPECT_EQ(forward, want) << "forward scan in order " << order;
      EXPECT_EQ(backward, want) << "backward scan in order " << order;
      EXPECT_EQ(table_.RecordCount(), int(want.size()));
      EXPECT_EQ(table_.DeleteCount(), int(recs_.size() - want.size()));
      table_.Close();
    }
  }

  int keyLen_ = 0;
  int recordSize_ = 0;
  QString name_;
  TBTree table_;
  std::mt19937 rng_{12345};
  std::vector<Rec> recs_;
  std::multimap<std::string, int32_t> model_[2];  // key -> record id (= slot; nothing is packed)
};

TEST_P(BTree2Model, RandomOperationsKeepTheTreeAndTheModelEqual) {
  rng_.seed(uint32_t(1000 + keyLen_));
  constexpr int kSteps = 3000;
  for (int step = 0; step < kSteps; ++step) {
    // Grow, shrink to empty, then grow again with mixed work.
    const bool growing = step < kSteps * 45 / 100 || step >= kSteps * 80 / 100;
    Step(growing ? 60 : 15);
    ASSERT_FALSE(HasFailure()) << "at step " << step;
    CheckFiles();
    ASSERT_FALSE(HasFailure()) << "at step " << step;
    if (step % 97 == 0 || (!growing && ModelOrder(0).empty())) {
      CheckScans();
      ASSERT_FALSE(HasFailure()) << "at step " << step;
    }
  }
  CheckScans();
}

// The indexes rebuilt from the data file in bulk (tightly packed nodes, equal keys in slot order
// although edits had moved some behind their equals), then worked on: deletes that merge and
// borrow between packed nodes, and appends and edits that split them.
TEST_P(BTree2Model, RandomOperationsAfterARebuildKeepTheTreeAndTheModelEqual) {
  rng_.seed(uint32_t(2000 + keyLen_));
  for (int step = 0; step < 400; ++step) {
    Step(80);
    ASSERT_FALSE(HasFailure()) << "at step " << step;
  }
  table_.CreateIndex({2, 0, keyLen_, keyLen_, keyLen_}, false);
  ModelInSlotOrder();
  CheckFiles();
  CheckScans();
  ASSERT_FALSE(HasFailure()) << "after the rebuild";
  constexpr int kSteps = 1500;
  for (int step = 0; step < kSteps; ++step) {
    Step(step < kSteps * 60 / 100 ? 15 : 60);
    ASSERT_FALSE(HasFailure()) << "at step " << step;
    CheckFiles();
    ASSERT_FALSE(HasFailure()) << "at step " << step;
    if (step % 97 == 0) {
      CheckScans();
      ASSERT_FALSE(HasFailure()) << "at step " << step;
    }
  }
  CheckScans();
}

INSTANTIATE_TEST_SUITE_P(KeyLengths, BTree2Model, ::testing::Values(8, 14, 19, 37),
                         [](const auto& info) { return "KeyLen" + std::to_string(info.param); });

}  // namespace
