// The engine's copy of the data file: records that straddle the blocks it copies the file in, or
// span several of them, read back as written, while the table is open (after edits, deletes
// and appends into blocks already copied) and from the file after it is closed.
#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "store/BTree2.h"
#include "store/BTree2Cache.h"
#include "tests/common/TestSupport.h"
#include "tests/store/BTree2Checker.h"

namespace {

class BTree2Cache : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    size_ = GetParam();
    // Enough records to fill several blocks of the copy, however large a record is.
    count_ = std::max(8, 3 * nk::kCacheBlock / size_ + 5);
    name_ = nktest::MakeScratchSubdir("cache" + QString::number(size_)) + "/Table";
    t_.SetTableName(name_);
    t_.SetRecordSize(size_);
    t_.CreateTable({1, 0, 8});
  }

  // Record `slot` in its `version`: an 8-digit key out of slot order, then bytes that differ
  // from record to record and from version to version.
  QByteArray Content(int slot, int version) const {
    QByteArray r(size_, '\0');
    for (int i = 8; i < size_; ++i) r[i] = char((slot * 31 + i * 7 + version * 101) & 0xFF);
    char key[9];
    std::snprintf(key, sizeof key, "%08d", slot * 7919 % 100003);
    std::memcpy(r.data(), key, 8);
    return r;
  }
  QByteArray Key(int slot) const { return Content(slot, 0).left(8); }
  QByteArray Current() const { return QByteArray(t_.RecordPointer(), size_); }

  // Every live record in slot order and in key order, read through the open table.
  void ExpectRecords(const char* when) {
    std::vector<int> live;
    for (const auto& [slot, version] : live_) live.push_back(slot);
    t_.SetKeyIndex(0);
    size_t i = 0;
    for (bool ok = t_.First(); ok; ok = t_.Next(), ++i) {
      ASSERT_LT(i, live.size()) << when;
      ASSERT_EQ(Current(), Content(live[i], live_[live[i]])) << when << ": slot " << live[i];
    }
    EXPECT_EQ(i, live.size()) << when;
    std::sort(live.begin(), live.end(), [this](int a, int b) { return Key(a) < Key(b); });
    t_.SetKeyIndex(1);
    i = 0;
    for (bool ok = t_.First(); ok; ok = t_.Next(), ++i) {
      ASSERT_LT(i, live.size()) << when;
      ASSERT_EQ(Current(), Content(live[i], live_[live[i]])) << when << ": key order, slot " << live[i];
    }
    EXPECT_EQ(i, live.size()) << when;
    EXPECT_EQ(t_.RecordCount(), int(live.size())) << when;
  }

  int size_ = 0;
  int count_ = 0;
  QString name_;
  TBTree t_;
  std::map<int, int> live_;  // slot -> version of the live records
};

TEST_P(BTree2Cache, RecordsReadBackAsWritten) {
  t_.Open(1);
  // The first record is read before the others are appended behind it, into the same block.
  t_.Append();
  std::memcpy(t_.RecordPointer(), Content(0, 0).constData(), size_t(size_));
  t_.Post();
  live_[0] = 0;
  ASSERT_TRUE(t_.First());
  for (int s = 1; s < count_; ++s) {
    t_.Append();
    std::memcpy(t_.RecordPointer(), Content(s, 0).constData(), size_t(size_));
    t_.Post();
    live_[s] = 0;
  }
  ExpectRecords("after appending");
  ASSERT_FALSE(HasFailure());

  // Edits and deletes land in blocks the scans above copied.
  for (int s = 0; s < count_; s += 3) {
    ASSERT_TRUE(t_.Find(Key(s)));
    t_.Edit();
    std::memcpy(t_.RecordPointer(), Content(s, 1).constData(), size_t(size_));
    t_.Post();
    live_[s] = 1;
  }
  for (int s = 1; s < count_; s += 5) {
    ASSERT_TRUE(t_.Find(Key(s)));
    t_.Delete();
    live_.erase(s);
  }
  ExpectRecords("after editing and deleting");
  ASSERT_FALSE(HasFailure());
  t_.Close();

  const QByteArray data = nktest::ReadAllBytes(name_ + ".BTF");
  ASSERT_EQ(data.size(), 228 + qsizetype(count_) * (size_ + 1));
  EXPECT_EQ(nktest::LE32(data, 4), int(live_.size()));
  for (int s = 0; s < count_; ++s) {
    const qsizetype at = 228 + qsizetype(s) * (size_ + 1);
    const auto it = live_.find(s);
    ASSERT_EQ(data.mid(at, size_), Content(s, it != live_.end() ? it->second : s % 3 == 0 ? 1 : 0)) << "slot " << s;
    EXPECT_EQ(uint8_t(data[at + size_]), it != live_.end() ? 0 : 255) << "slot " << s;
  }

  std::vector<nktest::IndexEntry> entries;
  ASSERT_TRUE(nktest::IndexChecker(name_, 1).Check(entries));
  std::vector<nktest::IndexEntry> want;
  for (const auto& [slot, version] : live_) want.push_back({Key(slot).toStdString(), slot});
  std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
  EXPECT_EQ(entries, want);

  t_.Open(1);
  ExpectRecords("after reopening");
  t_.Close();
}

// Blocks handed out at once are distinct and whole, past the memory kept for the cache too, and
// every block given back is handed out again without two holders sharing one.
TEST(CacheBlocks, DistinctWholeAndReused) {
  constexpr int kBlocks = 700;  // more than the kept memory holds
  std::vector<uint8_t*> blocks;
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < kBlocks; ++i) {
      blocks.push_back(nk::TakeCacheBlock());
      std::memset(blocks.back(), i & 0xFF, nk::kCacheBlock);
    }
    std::vector<uint8_t*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], nk::kCacheBlock) << round;
    for (int i = 0; i < kBlocks; ++i) {
      const uint8_t* b = blocks[size_t(i)];
      ASSERT_TRUE(b[0] == (i & 0xFF) && b[nk::kCacheBlock - 1] == (i & 0xFF)) << round << " " << i;
    }
    for (uint8_t* b : blocks) nk::GiveCacheBlock(b);
    blocks.clear();
  }
}

// 97 and 1000 bytes: slots straddle block edges; 70000: a slot spans two or three blocks.
INSTANTIATE_TEST_SUITE_P(RecordSizes, BTree2Cache, ::testing::Values(97, 1000, 70000),
                         [](const auto& info) { return "Size" + std::to_string(info.param); });

}  // namespace
