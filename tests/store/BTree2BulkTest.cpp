// Indexes rebuilt from the data file: the tree written in bulk orders the records exactly as
// inserting them one at a time did, keeps every invariant of the index files, and leaves room in
// its nodes for the next insert.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "store/BTree2.h"
#include "tests/common/TestSupport.h"
#include "tests/store/BTree2Checker.h"

namespace {

// Records: key field A (index 1) at 0 and key field B (index 2) after it, keyLen bytes each, then
// the record's id (4 bytes), which is its slot as long as nothing is packed.
int RecordSize(int keyLen) { return 2 * keyLen + 4; }

int32_t BulkIdOf(const TBTree& t) {
  int32_t id;
  std::memcpy(&id, t.RecordPointer() + 2 * t.KeyLength(1), 4);
  return id;
}

// A key field: mostly short keys of three byte values (equal keys run across many leaves, and
// 0x81 must sort after 0x7F), some full-length keys sharing all but their last two bytes (they
// differ only past the first eight, and in long keys past the first sixteen), some empty; after
// the NUL the field holds garbage that must not count.
QByteArray BulkField(std::mt19937& rng, int keyLen) {
  static const char alphabet[] = {'A', '\x7F', '\x81'};
  QByteArray f(keyLen, '\0');
  const unsigned kind = rng() % 10;
  int len = 0;
  if (kind < 7) {
    len = 1 + int(rng() % 2);
    for (int i = 0; i < len; ++i) f[i] = alphabet[rng() % 3];
  } else if (kind < 9) {
    len = keyLen;
    static const char common[] = "COMMONKEY-SHARED-BY-THE-FULL-LENGTH-KEYS";
    for (int i = 0; i < len; ++i) f[i] = i < std::max(9, keyLen - 2) ? common[i] : alphabet[rng() % 3];
  }
  for (int i = len + 1; i < keyLen; ++i) f[i] = char(rng() % 256);
  return f;
}

// Appends `records` records one at a time (each index kept up to date by its inserts), then
// deletes every fifth one when there are more than 20, so the data file holds deleted slots.
void BuildOneAtATime(TBTree& t, const QString& name, int keyLen, int records) {
  t.SetTableName(name);
  t.SetRecordSize(RecordSize(keyLen));
  t.CreateTable({2, 0, keyLen, keyLen, keyLen});
  std::mt19937 rng(uint32_t(keyLen * 7919 + records));
  t.Open(0);
  for (int32_t id = 0; id < records; ++id) {
    t.Append();
    char* buf = t.RecordPointer();
    std::memcpy(buf, BulkField(rng, keyLen).constData(), size_t(keyLen));
    std::memcpy(buf + keyLen, BulkField(rng, keyLen).constData(), size_t(keyLen));
    std::memcpy(buf + 2 * keyLen, &id, 4);
    t.Post();
  }
  if (records > 20) {
    bool ok = t.First();
    while (ok) {
      if (BulkIdOf(t) % 5 == 4) {
        t.Delete();
        ok = !t.Eof();
      } else {
        ok = t.Next();
      }
    }
  }
  t.Close();
}

// Record ids in the order of index `order` (0: slot order), read forward or backward.
std::vector<int32_t> Walk(TBTree& t, int order, bool backward) {
  std::vector<int32_t> ids;
  t.Open(order);
  if (backward)
    for (bool ok = t.Last(); ok; ok = t.Prior()) ids.push_back(BulkIdOf(t));
  else
    for (bool ok = t.First(); ok; ok = t.Next()) ids.push_back(BulkIdOf(t));
  t.Close();
  return ids;
}

// Levels from the root down to the first leaf (0 for an empty index), read from the files.
int Depth(const QString& name, int index) {
  const QByteArray data = nktest::ReadAllBytes(name + ".BTF");
  const QByteArray idx = nktest::ReadAllBytes(name + ".BT" + QString::number(index));
  int depth = 0;
  for (int32_t no = nktest::LE32(data, 12 + (index - 1) * 24 + 8); no != -1 && depth < 64;) {
    ++depth;
    const qsizetype at = qsizetype(no) * 256;
    if (at + 256 > idx.size()) return -1;
    if (idx[at] == '2') break;
    no = nktest::LE32(idx, at + 20);
  }
  return depth;
}

TEST(BTree2Bulk, RebuiltIndexesOrderRecordsAsInsertingThemOneAtATime) {
  // depth: levels of the rebuilt tree, so that the cases cover a root leaf, one inner level and
  // more. Key length 8 holds 8..15 entries a leaf, 14 holds 5..9, 19 holds 4..7, 37 one.
  struct Case {
    int keyLen;
    int records;
    int depth;
  };
  const Case cases[] = {
      {8, 0, 0},    {8, 1, 1},    {8, 15, 1},  {8, 16, 2},   {8, 300, 3},  {8, 5000, 4},
      {14, 9, 1},   {14, 10, 2},  {14, 1000, 3}, {19, 600, 4}, {37, 2, 2},   {37, 3, 2},
      {37, 4, 3},   {37, 50, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("key length " + std::to_string(c.keyLen) + ", " + std::to_string(c.records) + " records");
    const QString dir = nktest::MakeScratchSubdir("bulk" + QString::number(c.keyLen) + "_" + QString::number(c.records));
    TBTree one;
    BuildOneAtATime(one, dir + "/One", c.keyLen, c.records);
    ASSERT_TRUE(QFile::copy(dir + "/One.BTF", dir + "/Bulk.BTF"));
    TBTree bulk;
    bulk.SetTableName(dir + "/Bulk");
    bulk.SetRecordSize(RecordSize(c.keyLen));
    bulk.CreateIndex({2, 0, c.keyLen, c.keyLen, c.keyLen}, false);

    for (int n = 1; n <= 2; ++n) {
      std::vector<nktest::IndexEntry> entries;
      ASSERT_TRUE(nktest::IndexChecker(dir + "/Bulk", n).Check(entries));
      EXPECT_EQ(Depth(dir + "/Bulk", n), c.depth) << "index " << n;
    }
    if (c.records == 0) {
      EXPECT_EQ(QFile(dir + "/Bulk.BT1").size(), 0);
    }
    for (int order = 0; order <= 2; ++order) {
      const std::vector<int32_t> want = Walk(one, order, false);
      EXPECT_EQ(Walk(bulk, order, false), want) << "forward in order " << order;
      EXPECT_EQ(Walk(bulk, order, true), Walk(one, order, true)) << "backward in order " << order;
      if (order == 1 && c.records > 20) {
        EXPECT_EQ(want.size(), size_t(c.records - c.records / 5));
      }
    }

    // Find lands on the same record for every key there is, and for keys between and after them.
    std::set<QByteArray> keys = {QByteArray(), QByteArray("A\x80"), QByteArray("\xFF")};
    one.Open(1);
    for (bool ok = one.First(); ok; ok = one.Next())
      keys.insert(QByteArray(one.RecordPointer(), qsizetype(::strnlen(one.RecordPointer(), size_t(c.keyLen)))));
    one.Close();
    for (int n = 1; n <= 2; ++n) {
      one.Open(n);
      bulk.Open(n);
      for (const QByteArray& key : keys) {
        const bool found = one.Find(key);
        EXPECT_EQ(bulk.Find(key), found) << "index " << n << " key " << key.toHex().constData();
        EXPECT_EQ(bulk.Eof(), one.Eof());
        if (!one.Eof() && !bulk.Eof()) {
          EXPECT_EQ(BulkIdOf(bulk), BulkIdOf(one)) << "index " << n << " key " << key.toHex().constData();
        }
      }
      one.Close();
      bulk.Close();
    }
  }
}

// The live-record count in the header only guides the rebuild: a stale or damaged count gives the
// same indexes, and the rebuild writes the true count.
TEST(BTree2Bulk, RebuildDoesNotTrustTheHeadersRecordCount) {
  const QString dir = nktest::MakeScratchSubdir("count");
  TBTree one;
  BuildOneAtATime(one, dir + "/One", 40, 4000);
  const QByteArray data = nktest::ReadAllBytes(dir + "/One.BTF");
  for (const int32_t count : {0, 1, -7, 3199, INT32_MAX}) {
    SCOPED_TRACE("stored count " + std::to_string(count));
    const QString name = dir + "/Count" + QString::number(count);
    QByteArray patched = data;
    for (int b = 0; b < 4; ++b) patched[4 + b] = char(uint32_t(count) >> (8 * b));
    ASSERT_TRUE(nktest::WriteAllBytes(name + ".BTF", patched));
    TBTree t;
    t.SetTableName(name);
    t.SetRecordSize(RecordSize(40));
    t.CreateIndex({2, 0, 40, 40, 40}, false);
    EXPECT_EQ(nktest::LE32(nktest::ReadAllBytes(name + ".BTF"), 4), 3200);
    for (int order = 1; order <= 2; ++order) EXPECT_EQ(Walk(t, order, false), Walk(one, order, false)) << "order " << order;
  }
}

// Every node of a rebuilt index keeps one free entry where its minimum fill allows, so one insert
// into each leaf adds no node; the next insert into a full leaf splits it as usual.
TEST(BTree2Bulk, RebuiltLeavesTakeAnInsertWithoutSplitting) {
  for (const int keyLen : {8, 14}) {
    SCOPED_TRACE("key length " + std::to_string(keyLen));
    const QString name = nktest::MakeScratchSubdir("room" + QString::number(keyLen)) + "/Table";
    TBTree t;
    t.SetTableName(name);
    t.SetRecordSize(RecordSize(keyLen));
    t.CreateTable({1, 0, keyLen});
    t.Open(0);
    for (int32_t id = 0; id < 400; ++id) {
      t.Append();
      const QByteArray key = QByteArray::number(10000 + 2 * id);
      std::memcpy(t.RecordPointer(), key.constData(), size_t(key.size()));
      std::memcpy(t.RecordPointer() + 2 * keyLen, &id, 4);
      t.Post();
    }
    t.Close();
    t.CreateIndex({1, 0, keyLen}, false);
    const qsizetype built = QFile(name + ".BT1").size();
    ASSERT_GT(built, 256 * 3);

    // Odd keys fall between the even ones: one into each leaf, from the first to the last.
    std::vector<nktest::IndexEntry> entries;
    ASSERT_TRUE(nktest::IndexChecker(name, 1).Check(entries));
    const QByteArray idx = nktest::ReadAllBytes(name + ".BT1");
    const int32_t first = nktest::LE32(nktest::ReadAllBytes(name + ".BTF"), 12 + 12);
    std::vector<QByteArray> between;
    for (int32_t leaf = first; leaf != -1; leaf = nktest::LE32(idx, qsizetype(leaf) * 256 + 8)) {
      const int32_t lastSlot = nktest::LE32(idx, qsizetype(leaf) * 256 + 20 + (nktest::LE32(idx, qsizetype(leaf) * 256 + 16) - 1) * (keyLen + 4));
      between.push_back(QByteArray::number(10000 + 2 * lastSlot - 1));
    }
    ASSERT_GT(between.size(), 2u);
    t.Open(1);
    int32_t id = 400;
    auto add = [&](const QByteArray& key) {
      t.Append();
      std::memcpy(t.RecordPointer(), key.constData(), size_t(key.size()));
      std::memcpy(t.RecordPointer() + 2 * keyLen, &id, 4);
      ++id;
      t.Post();
    };
    for (const QByteArray& key : between) add(key);
    t.Close();
    EXPECT_EQ(QFile(name + ".BT1").size(), built) << "an insert split a rebuilt node";
    ASSERT_TRUE(nktest::IndexChecker(name, 1).Check(entries));
    EXPECT_EQ(entries.size(), 400 + between.size());

    t.Open(1);
    add(between[between.size() / 2]);
    t.Close();
    EXPECT_GT(QFile(name + ".BT1").size(), built);
    ASSERT_TRUE(nktest::IndexChecker(name, 1).Check(entries));
  }
}

}  // namespace

namespace {

// The records BuildOneAtATime appends, made without a table.
std::vector<char> MakeRecords(int keyLen, int records) {
  std::mt19937 rng(uint32_t(keyLen * 7919 + records));
  const size_t size = size_t(RecordSize(keyLen));
  std::vector<char> out(size * size_t(records));
  for (int32_t id = 0; id < records; ++id) {
    char* buf = out.data() + size * size_t(id);
    std::memcpy(buf, BulkField(rng, keyLen).constData(), size_t(keyLen));
    std::memcpy(buf + keyLen, BulkField(rng, keyLen).constData(), size_t(keyLen));
    std::memcpy(buf + 2 * keyLen, &id, 4);
  }
  return out;
}

}  // namespace

// Records appended in runs are the records appended one at a time: the same data file and index
// files to the byte, the cursor on the last record; a table already holding records and open on
// an index takes a run after them; more than one run of slots is written.
TEST(BTree2Bulk, RecordsAppendedInRunsEqualRecordsAppendedOneAtATime) {
  struct Case {
    int keyLen, records, openOn;
  };
  for (const Case& c : {Case{8, 1, 0}, Case{8, 7000, 0}, Case{14, 2500, 1}, Case{37, 28000, 2}}) {
    SCOPED_TRACE("key length " + std::to_string(c.keyLen) + ", " + std::to_string(c.records) + " records, index " +
                 std::to_string(c.openOn));
    const QString dir = nktest::MakeScratchSubdir("runs" + QString::number(c.keyLen) + "_" + QString::number(c.records));
    const std::vector<char> recs = MakeRecords(c.keyLen, c.records);
    const size_t size = size_t(RecordSize(c.keyLen));
    const int head = c.records / 3;  // appended one at a time into both tables first
    TBTree one, runs;
    for (auto [t, name] : {std::pair{&one, "/One"}, std::pair{&runs, "/Runs"}}) {
      t->SetTableName(dir + name);
      t->SetRecordSize(RecordSize(c.keyLen));
      t->CreateTable({2, 0, c.keyLen, c.keyLen, c.keyLen});
      t->Open(c.openOn);
      for (int i = 0; i < head; ++i) {
        t->Append();
        std::memcpy(t->RecordPointer(), recs.data() + size * size_t(i), size);
        t->Post();
      }
    }
    for (int i = head; i < c.records; ++i) {
      one.Append();
      std::memcpy(one.RecordPointer(), recs.data() + size * size_t(i), size);
      one.Post();
    }
    runs.AppendRecords(recs.data() + size * size_t(head), c.records - head);
    EXPECT_EQ(BulkIdOf(runs), BulkIdOf(one));
    EXPECT_EQ(runs.RecordCount(), c.records);
    EXPECT_EQ(runs.Next(), one.Next());
    one.Close();
    runs.Close();
    for (const char* ext : {".BTF", ".BT1", ".BT2"})
      EXPECT_EQ(nktest::ReadAllBytes(dir + "/Runs" + ext), nktest::ReadAllBytes(dir + "/One" + ext)) << ext;
    std::vector<nktest::IndexEntry> entries;
    for (int n = 1; n <= 2; ++n) EXPECT_TRUE(nktest::IndexChecker(dir + "/Runs", n).Check(entries));
  }
}
