// Moving over records in runs (TBTree::NextRun, nk::TableRun) against moving record by record:
// the same records in the same order, the cursor left where the single moves leave it, over
// slots that lie in and out of order, deleted slots between them and slots across the ends of
// the engine's read blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "store/BTree2.h"
#include "store/BTree2Cache.h"
#include "store/BTree2Run.h"
#include "tests/common/TestSupport.h"

namespace {

constexpr int kRecordSize = 96;  // 97-byte slots: runs of slots straddle the 64 KiB read blocks

class BTree2RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name_ = nktest::MakeScratchSubdir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Table";
    t_.SetTableName(name_);
    t_.SetRecordSize(kRecordSize);
    t_.CreateTable({1, 0, 12});
  }

  // Record i: key "kkkkkkkk" + its number (i < 10000), the rest of its bytes drawn from its number, so a
  // record copied from a wrong place or shifted by a byte shows.
  static std::string Record(int key, int i) {
    std::string r(kRecordSize, '\0');
    char k[16];
    std::snprintf(k, sizeof k, "%08d%04d", key % 100000000, i % 10000);
    std::memcpy(r.data(), k, 12);
    for (int b = 13; b < kRecordSize; ++b) r[size_t(b)] = char((i * 31 + b * 7) % 251 + 1);
    return r;
  }

  // Appends Count records; keys mostly ascend with the slots (as a journal appended in date
  // order), every Shuffle-th goes back, and every Gap-th record is deleted again.
  void Fill(int Count, int Shuffle, int Gap) {
    t_.Open(1);
    std::vector<std::string> deleted;
    for (int i = 0; i < Count; ++i) {
      const int key = Shuffle > 0 && i % Shuffle == 0 ? i / 2 : i;
      const std::string r = Record(key, i);
      t_.Append();
      std::memcpy(t_.RecordPointer(), r.data(), kRecordSize);
      t_.Post();
      if (Gap > 0 && i % Gap == Gap - 1) deleted.push_back(r.substr(0, 12));
    }
    for (const std::string& key : deleted) {
      ASSERT_TRUE(t_.Find(QByteArray(key.data(), 12)));
      t_.Delete();
    }
    t_.Close();
  }

  // Every record from the cursor on with Next, the cursor's record first.
  std::vector<std::string> ByNext() {
    std::vector<std::string> out;
    if (t_.Eof()) return out;
    do out.emplace_back(t_.RecordPointer(), kRecordSize);
    while (t_.Next());
    return out;
  }

  // The same with NextRun in runs of PerRun, checking the cursor after each run.
  std::vector<std::string> ByRuns(int PerRun) {
    std::vector<std::string> out;
    if (t_.Eof()) return out;
    out.emplace_back(t_.RecordPointer(), kRecordSize);
    std::vector<char> buf(size_t(PerRun) * kRecordSize);
    for (;;) {
      const int n = t_.NextRun(buf.data(), PerRun);
      for (int i = 0; i < n; ++i) out.emplace_back(buf.data() + size_t(i) * kRecordSize, kRecordSize);
      if (n > 0) {
        EXPECT_EQ(std::string(t_.RecordPointer(), kRecordSize), out.back()) << "the cursor ends on the run's last";
      }
      if (n < PerRun) {
        EXPECT_TRUE(t_.Eof());
        EXPECT_FALSE(t_.Next());
        return out;
      }
      EXPECT_FALSE(t_.Eof());
    }
  }

  QString name_;
  TBTree t_;
};

TEST_F(BTree2RunTest, RunsGiveTheRecordsOfSingleMoves) {
  struct Case {
    const char* what;
    int count, shuffle, gap;
  };
  const Case cases[] = {
      {"slots in key order, across many read blocks", 3000, 0, 0},
      {"keys out of slot order now and then", 3000, 13, 0},
      {"deleted slots between the live ones", 3000, 0, 7},
      {"both, and a table shorter than a run", 150, 5, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Fill(c.count, c.shuffle, c.gap);
    t_.Open(1);
    const std::vector<std::string> want = ByNext();
    ASSERT_FALSE(want.empty());
    ASSERT_GT(int64_t(c.count) * (kRecordSize + 1), c.count > 1000 ? 2 * nk::kCacheBlock : 0);
    for (int perRun : {1, 7, 256, 5000}) {
      SCOPED_TRACE(perRun);
      ASSERT_TRUE(t_.First());
      EXPECT_EQ(ByRuns(perRun), want);
    }
    // From a record found in the middle, and a run mixed with single moves.
    const std::string middle = want[want.size() / 2];
    ASSERT_TRUE(t_.Find(QByteArray(middle.data(), 12)));
    std::vector<std::string> rest(want.begin() + std::ptrdiff_t(want.size() / 2), want.end());
    std::vector<char> buf(10 * kRecordSize);
    ASSERT_EQ(t_.NextRun(buf.data(), 10), std::min<int>(10, int(rest.size()) - 1));
    ASSERT_TRUE(t_.Next());
    EXPECT_EQ(std::string(t_.RecordPointer(), kRecordSize), rest.at(11));
    ASSERT_TRUE(t_.Prior());
    EXPECT_EQ(std::string(t_.RecordPointer(), kRecordSize), rest.at(10));
    t_.Close();
  }
}

TEST_F(BTree2RunTest, SlotOrderAndAnEmptyTable) {
  t_.Open(0);
  std::vector<char> buf(4 * kRecordSize);
  EXPECT_EQ(t_.NextRun(buf.data(), 4), 0);
  EXPECT_TRUE(t_.Eof());
  t_.Close();
  Fill(40, 3, 4);
  t_.Open(0);
  const std::vector<std::string> want = ByNext();
  EXPECT_EQ(want.size(), 30u);
  ASSERT_TRUE(t_.First());
  EXPECT_EQ(ByRuns(8), want);
  t_.Close();
}

TEST_F(BTree2RunTest, TableRunWalksFromTheCursorAndPadsShortRecords) {
  Fill(700, 9, 5);
  t_.Open(1);
  const std::vector<std::string> want = ByNext();
  for (size_t width : {size_t(kRecordSize), size_t(kRecordSize + 8)}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(t_.First());
    std::vector<std::string> got;
    for (nk::TableRun run(t_, width, 64); run.Record(); run.Next()) {
      got.emplace_back(run.Record(), kRecordSize);
      for (size_t b = kRecordSize; b < width; ++b) EXPECT_EQ(run.Record()[b], '\0');
    }
    EXPECT_EQ(got, want);
  }
  // A cursor past the end gives nothing.
  t_.Last();
  t_.Next();
  ASSERT_TRUE(t_.Eof());
  nk::TableRun none(t_, kRecordSize);
  EXPECT_EQ(none.Record(), nullptr);
  t_.Close();
}

}  // namespace
