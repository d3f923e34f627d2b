// Damaged table files: the engine reports them as such and never reads or writes outside a node
// or record (run under the sanitizer build to see the latter), and never loops for ever.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/BTree2.h"
#include "tests/common/TestSupport.h"
#include "tests/store/BTree2Checker.h"

namespace {

void PutLE32(QByteArray& b, qsizetype at, int32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(uint32_t(v) >> (8 * i));
}

// A table of 48-byte records with an 8-byte and a 37-byte key (HalfCount 8 and 1).
class BTree2Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = nktest::MakeScratchSubdir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    name_ = dir_ + "/Table";
    TBTree t;
    t.SetTableName(name_);
    t.SetRecordSize(48);
    t.CreateTable({2, 0, 8, 8, 37});
    t.Open(1);
    std::mt19937 rng(5);
    for (int i = 0; i < 400; ++i) {
      t.Append();
      std::snprintf(t.RecordPointer(), 48, "%07u%c%u", unsigned(rng() % 300), 0, unsigned(rng() % 50));
      t.Post();
    }
    t.Close();
    for (const char* ext : {".BTF", ".BT1", ".BT2"}) good_.push_back(nktest::ReadAllBytes(name_ + ext));
  }

  void Restore() {
    const char* exts[] = {".BTF", ".BT1", ".BT2"};
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(nktest::WriteAllBytes(name_ + exts[i], good_[size_t(i)]));
  }

  // The message of the engine's exception from action, or "" when none.
  static QString Failure(const std::function<void()>& action) {
    try {
      action();
    } catch (const EStructureError& e) {
      return e.Message();
    }
    return {};
  }

  QString dir_, name_;
  std::vector<QByteArray> good_;
};

TEST_F(BTree2Damage, DamagedHeaderIsReportedAtOpenAndPack) {
  struct Case {
    const char* what;
    std::function<void(QByteArray&)> damage;
  };
  const std::vector<Case> cases = {
      {"shorter than the header", [](QByteArray& d) { d.truncate(200); }},
      {"negative record size", [](QByteArray& d) { PutLE32(d, 0, -1); }},
      {"huge record size", [](QByteArray& d) { PutLE32(d, 0, 0x40000000); }},
      {"ten indexes", [](QByteArray& d) { PutLE32(d, 8, 10); }},
      {"negative index count", [](QByteArray& d) { PutLE32(d, 8, -2); }},
      {"key past the record", [](QByteArray& d) { PutLE32(d, 12, 45); }},
      {"key of 81 bytes", [](QByteArray& d) { PutLE32(d, 12 + 24 + 4, 81); }},
      {"negative key length", [](QByteArray& d) { PutLE32(d, 12 + 4, -8); }},
  };
  for (const Case& c : cases) {
    Restore();
    QByteArray data = good_[0];
    c.damage(data);
    ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BTF", data));
    TBTree t;
    t.SetTableName(name_);
    EXPECT_EQ(Failure([&] { t.Open(1); }), name_ + " Data File Structure Error") << c.what;
    EXPECT_FALSE(t.Active()) << c.what;
    EXPECT_EQ(Failure([&] { t.PackTable(); }), name_ + " Data File Structure Error") << c.what;
    EXPECT_EQ(nktest::ReadAllBytes(name_ + ".BTF"), data) << c.what << ": the damaged file was changed";
  }
}

// A slot flag other than 0 (live) and 255 (deleted) is a damaged slot: reading it as a record
// would index it and the next write would store it as data. Every reader of slots refuses it,
// and the rebuilds refuse it before they write anything.
TEST_F(BTree2Damage, OddSlotFlagIsDamageNotARecord) {
  const qsizetype flagAt = 228 + 7 * 49 + 48;  // slot 7
  for (const char flag : {'\x01', '\x80', '\xFE'}) {
    Restore();
    QByteArray data = good_[0];
    data[flagAt] = flag;
    ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BTF", data));
    const QString damaged = name_ + " Data File Structure Error";
    TBTree t;
    t.SetTableName(name_);
    for (int order : {0, 1}) {  // slot order, and index order reaching slot 7 through its entry
      EXPECT_EQ(Failure([&] {
                  t.Open(order);
                  for (int moves = 0; moves < 1000 && t.Next();) ++moves;
                }),
                damaged)
          << int(flag) << " order " << order;
      t.SetActive(false);
    }
    EXPECT_EQ(Failure([&] { t.PackTable(); }), damaged);
    EXPECT_EQ(nktest::ReadAllBytes(name_ + ".BTF"), data) << "packing wrote over a damaged file";
    EXPECT_EQ(Failure([&] { t.CreateIndex({2, 0, 8, 8, 37}, false); }), damaged);
    EXPECT_EQ(nktest::ReadAllBytes(name_ + ".BTF").mid(228), data.mid(228)) << "a record was changed";
  }
}

TEST_F(BTree2Damage, IndexEndsOutsideTheFileAreReportedAtOpen) {
  const std::vector<std::pair<qsizetype, int32_t>> cases = {
      {12 + 8, 100000},  // RootNo past the last node
      {12 + 12, -1},     // FirstNo empty while RootNo is not
      {12 + 24 + 16, -7},
  };
  for (const auto& [offset, value] : cases) {
    Restore();
    QByteArray data = good_[0];
    PutLE32(data, offset, value);
    ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BTF", data));
    TBTree t;
    t.SetTableName(name_);
    EXPECT_EQ(Failure([&] { t.Open(0); }), name_ + " Index File Structure Error") << "offset " << offset;
  }
}

TEST_F(BTree2Damage, LeafChainInACircleEndsTheScan) {
  // Two leaves pointing at each other both ways: every link check passes, the chain never ends.
  QByteArray idx = good_[1];
  const int32_t first = nktest::LE32(good_[0], 12 + 12);
  const int32_t second = nktest::LE32(idx, first * 256 + 8);
  PutLE32(idx, qsizetype(second) * 256 + 8, first);
  PutLE32(idx, qsizetype(first) * 256 + 12, second);
  ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BT1", idx));
  TBTree t;
  t.SetTableName(name_);
  t.Open(1);
  EXPECT_EQ(Failure([&] {
              for (int moves = 0; moves < 100000 && t.Next();) ++moves;
            }),
            name_ + " Index File Structure Error");
  t.Close();
  // Rebuilding the indexes from the data file repairs it.
  t.CreateIndex({2, 0, 8, 8, 37}, false);
  t.Open(1);
  int rows = 0;
  for (bool ok = t.First(); ok; ok = t.Next()) ++rows;
  EXPECT_EQ(rows, 400);
  t.Close();
}

// Random bytes written over the index files: every operation either works or raises
// EStructureError; nothing crashes, and the data file keeps every record.
TEST_F(BTree2Damage, RandomIndexDamageIsReportedNotFollowed) {
  std::mt19937 rng(99);
  int reported = 0;
  for (int round = 0; round < 150; ++round) {
    Restore();
    for (int f = 1; f <= 2; ++f) {
      QByteArray idx = good_[size_t(f)];
      const int hits = 1 + int(rng() % 12);
      for (int h = 0; h < hits; ++h) {
        const qsizetype node = qsizetype(rng() % uint32_t(idx.size() / 256)) * 256;
        // Mostly node headers and pointers, where damage misleads the most.
        const qsizetype at = node + (rng() % 2 ? qsizetype(rng() % 20) : qsizetype(rng() % 256));
        idx[at] = char(rng() % 4 == 0 ? 0xFF : rng() % 256);
      }
      ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BT" + QString::number(f), idx));
    }
    TBTree t;
    t.SetTableName(name_);
    const QString failure = Failure([&] {
      for (int order : {1, 2}) {
        t.Open(order);
        for (int moves = 0; moves < 2000 && t.Next();) ++moves;
        for (int moves = 0; moves < 2000 && t.Prior();) ++moves;
        for (unsigned k = 0; k < 40; ++k) {
          char key[16];
          std::snprintf(key, sizeof key, "%07u", unsigned(rng() % 300));
          if (order == 1 && t.Find(key)) {
            if (k % 3 == 0) {
              t.Delete();
            } else {
              t.Edit();
              std::snprintf(t.RecordPointer(), 9, "%07u", unsigned(rng() % 300));
              t.Post();
            }
          }
          t.Append();
          std::snprintf(t.RecordPointer(), 9, "%07u", unsigned(rng() % 300));
          t.Post();
        }
        t.Close();
      }
    });
    if (!failure.isEmpty()) {
      ++reported;
      EXPECT_EQ(failure, name_ + " Index File Structure Error");
    }
    t.SetActive(false);
    // The data file is intact: its records can always be re-indexed.
    TBTree r;
    r.SetTableName(name_);
    r.CreateIndex({2, 0, 8, 8, 37}, false);
    r.Open(0);
    EXPECT_GE(r.RecordCount(), 400 - 80);
    r.Close();
  }
  EXPECT_GT(reported, 0);
}

}  // namespace
