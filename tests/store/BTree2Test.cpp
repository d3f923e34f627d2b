// The table engine's files, cursor rules, state checks and packing.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

#include <cstring>
#include <sys/stat.h>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "store/BTree2.h"
#include "tests/common/TestSupport.h"
#include "tests/store/BTree2Checker.h"

namespace {

// A table of 16-byte records: key field A at 0 (8 bytes), key field B at 8 (8 bytes).
class BTree2Test : public ::testing::Test {
 protected:
  // Sets the name and record size but makes no file: the tests create the table themselves, since
  // some need another record size or key layout.
  void SetUp() override {
    name_ = nktest::MakeScratchSubdir(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/Table";
    t_.SetTableName(name_);
    t_.SetRecordSize(16);
  }

  // The list is the index count followed by a position and a length for each index, so the default
  // {2, 0, 8, 8, 8} puts index 1 on field A and index 2 on field B.
  void Create(std::initializer_list<int> keys = {2, 0, 8, 8, 8}) { t_.CreateTable(keys); }

  // Needs an open table in browse state, and leaves the cursor on the new record. No NUL is added
  // behind a short value: the tests count on Append handing out a buffer whose remaining bytes are
  // NUL.
  void Add(const QByteArray& a, const QByteArray& b = "x") {
    t_.Append();
    char* buf = t_.RecordPointer();
    // The copy goes by size(), not by the first NUL, so a test can store bytes behind a NUL inside
    // the field.
    std::memcpy(buf, a.constData(), size_t(std::min<qsizetype>(a.size(), 8)));
    std::memcpy(buf + 8, b.constData(), size_t(std::min<qsizetype>(b.size(), 8)));
    t_.Post();
  }

  // Field B of each record, in the order of index `order`, read with First/Next.
  std::vector<std::string> Scan(int order) {
    // The order stays selected and the cursor ends behind the last record, so a test that goes on
    // afterwards has to position it again.
    t_.SetKeyIndex(order);
    std::vector<std::string> out;
    for (bool ok = t_.First(); ok; ok = t_.Next()) out.emplace_back(t_.RecordPointer() + 8, ::strnlen(t_.RecordPointer() + 8, 8));
    return out;
  }
  // A value that fills all 8 bytes has no NUL behind it, hence the bounded strnlen.
  std::string Current() const { return std::string(t_.RecordPointer() + 8, ::strnlen(t_.RecordPointer() + 8, 8)); }

  // Reads the file on disk and not the engine's view of it, so a call on an open table shows only
  // what has been written out so far.
  QByteArray Data() const { return nktest::ReadAllBytes(name_ + ".BTF"); }
  QByteArray Index(int n) const { return nktest::ReadAllBytes(name_ + ".BT" + QString::number(n)); }

  QString name_;
  TBTree t_;
};

TEST_F(BTree2Test, NewTableIs228BytesWithEmptyIndexFiles) {
  t_.SetRecordSize(96);
  t_.CreateTable({2, 0, 14, 14, 12});
  const QByteArray data = Data();
  ASSERT_EQ(data.size(), 228);
  // Three words come first: record size, live count, index count. Then six per index: position,
  // length, RootNo, FirstNo, LastNo, HalfCount. The three -1 mark a tree without nodes. Index 1 is
  // thus 0, 14, -1, -1, -1, 5 and index 2 is 14, 12, -1, -1, -1, 6.
  const int32_t want[] = {96, 0, 2, 0, 14, -1, -1, -1, 5, 14, 12, -1, -1, -1, 6};
  for (int i = 0; i < 15; ++i) EXPECT_EQ(nktest::LE32(data, i * 4), want[i]) << "header word " << i;
  // 228 bytes are 57 words: 3 plus 9 descriptors of 6. With two indexes in use, words 15 to 56
  // belong to the seven spare descriptors.
  for (int i = 15; i < 57; ++i) EXPECT_EQ(nktest::LE32(data, i * 4), 0) << "unused descriptor word " << i;
  EXPECT_EQ(Index(1).size(), 0);
  EXPECT_EQ(Index(2).size(), 0);
  EXPECT_FALSE(QFile::exists(name_ + ".BT3"));
}

TEST_F(BTree2Test, KeysAreClampedToTheRecord) {
  t_.SetRecordSize(20);
  // The position is brought into 0..20 and the length cut to what is left behind it: 10 bytes at
  // 15 become 5, position 25 becomes 20 with nothing left, -4 becomes 0 and keeps its 7 bytes, and
  // 54 bytes at 0 become 20.
  t_.CreateTable({4, 15, 10, 25, 3, -4, 7, 0, 54});
  EXPECT_EQ(t_.KeyPosition(1), 15);
  EXPECT_EQ(t_.KeyLength(1), 5);
  EXPECT_EQ(t_.KeyPosition(2), 20);
  EXPECT_EQ(t_.KeyLength(2), 0);
  EXPECT_EQ(t_.KeyPosition(3), 0);
  EXPECT_EQ(t_.KeyLength(3), 7);
  EXPECT_EQ(t_.KeyLength(4), 20);
  // Indexes count from 1 to at most 9. Numbers outside that range give length 0 and raise nothing.
  EXPECT_EQ(t_.KeyLength(0), 0);
  EXPECT_EQ(t_.KeyLength(10), 0);
}

// Keys of 55 bytes and more leave nodes with HalfCount 0, which cannot split or merge.
TEST_F(BTree2Test, KeysLongerThan54BytesAreRefused) {
  // The record is longer than either key, so clamping cannot shorten 55 to an allowed length and
  // hide the refusal.
  t_.SetRecordSize(100);
  EXPECT_NO_THROW(t_.CreateTable({1, 0, 54}));
  try {
    t_.CreateTable({1, 0, 55});
    FAIL() << "a 55-byte key was accepted";
  } catch (const EPropertyError& e) {
    EXPECT_EQ(e.Message(), name_ + " KeyLength Error");
  }
}

TEST_F(BTree2Test, SlotsFlagsAndCountsReachTheFile) {
  Create();
  t_.Open(1);
  Add("b", "1");
  Add("a", "2");
  Add("c", "3");
  // Find goes by index 1, where the keys run a, b, c. Deleting "b" therefore moves the cursor to
  // "c", whose field B is "3", although the slots lie in the order b, a, c.
  ASSERT_TRUE(t_.Find("b"));
  t_.Delete();
  EXPECT_EQ(Current(), "3");
  EXPECT_EQ(t_.RecordCount(), 2);
  EXPECT_EQ(t_.DeleteCount(), 1);
  t_.Close();
  const QByteArray data = Data();
  // A slot is the 16 record bytes and one flag byte, 17 in all. Slot s starts at 228 + s * 17 and
  // its flag is 16 bytes further on. The deleted slot stays in the file, so the size still counts
  // three.
  ASSERT_EQ(data.size(), 228 + 3 * 17);
  EXPECT_EQ(nktest::LE32(data, 4), 2);
  EXPECT_EQ(uint8_t(data[228 + 16]), 255);
  EXPECT_EQ(uint8_t(data[228 + 17 + 16]), 0);
  EXPECT_EQ(data.mid(228 + 17, 2), QByteArray("a\0", 2));
}

// What a crash would leave: every posted record and the live count are in the data file
// before Close.
TEST_F(BTree2Test, DataFileAgreesWithItselfWhileOpen) {
  Create();
  t_.Open(1);
  Add("a", "1");
  Add("b", "2");
  Add("c", "3");
  ASSERT_TRUE(t_.Find("a"));
  t_.Delete();
  // Read before Close, so nothing here can be owed to the closing. This holds for the data file
  // only: index nodes are written at close, as the test with key length 37 shows.
  const QByteArray data = Data();
  ASSERT_EQ(data.size(), 228 + 3 * 17);
  EXPECT_EQ(nktest::LE32(data, 4), 2);
  EXPECT_EQ(uint8_t(data[228 + 16]), 255);
  EXPECT_EQ(data.mid(228 + 2 * 17, 2), QByteArray("c\0", 2));
  t_.Close();
}

TEST_F(BTree2Test, PartialSlotAtTheEndIsIgnoredAndOverwritten) {
  Create();
  t_.Open(1);
  Add("a", "1");
  t_.Close();
  QByteArray data = Data();
  ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BTF", data + QByteArray(5, 'Z')));
  t_.Open(0);
  // Behind the header lie 22 bytes: one whole slot of 17 and 5 left over. If the remainder counted
  // as a slot, it would show up here as a deleted one or in the scan as an extra record.
  EXPECT_EQ(t_.DeleteCount(), 0);
  EXPECT_EQ(Scan(0), std::vector<std::string>{"1"});
  Add("b", "2");
  t_.Close();
  // The new record went into slot 1 at 228 + 17, over the five stray bytes. Written behind them,
  // it would leave the file 5 bytes longer and every later slot out of step.
  EXPECT_EQ(Data().size(), 228 + 2 * 17);
}

TEST_F(BTree2Test, KeyComparisonEndsAtNulAndIsUnsigned) {
  Create();
  t_.Open(1);
  // The explicit length keeps the NUL and the "y" behind it, which a plain string literal would
  // lose.
  Add(QByteArray("AB\0y", 4), "nul");
  Add("ABz", "longer");
  Add("\x81", "high");
  Add("\x7F", "low");
  // "AB" ends at its NUL and so sorts before "ABz". 0x7F comes before 0x81 only when bytes compare
  // as unsigned: as signed chars 0x81 would be -127 and come first of all.
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"nul", "longer", "low", "high"}));
  t_.SetKeyIndex(1);
  // The stored key has "y" behind the NUL and the sought one "x". They are equal because the
  // comparison stops at the NUL.
  EXPECT_TRUE(t_.Find(QByteArray("AB\0x", 4)));
  EXPECT_EQ(Current(), "nul");
  // A shorter key finds the first key starting at or after it, and is equal only to itself.
  EXPECT_FALSE(t_.Find("A"));
  EXPECT_EQ(Current(), "nul");
  // "AC" lies behind "ABz", so the first key at or after it is 0x7F, the record "low".
  EXPECT_FALSE(t_.Find("AC"));
  EXPECT_EQ(Current(), "low");
  EXPECT_FALSE(t_.Find("\xFF"));
  EXPECT_TRUE(t_.Eof());
  // Bof tells a search that ran past the last key from an empty table, where both ends are true.
  EXPECT_FALSE(t_.Bof());
}

// The comparison routine against strncmp, whose rule it implements: keys with long common
// prefixes, NULs at every position, bytes on both sides of 0x80, every length up to 80.
TEST(BTree2Keys, ComparisonHasTheSignOfStrncmp) {
  std::mt19937 rng(17);
  const uint8_t alphabet[] = {0, 'A', 'B', 0x7F, 0x80, 0x81, 0xFF};
  // strncmp promises only the sign of its result, so the values themselves must not be compared.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (int round = 0; round < 20000; ++round) {
    // The length is 0 to 80 while the buffers hold 96 bytes. Differences at or behind the length
    // occur too, and must not count.
    const int len = int(rng() % 81);
    uint8_t a[96], b[96];
    // Six bytes in seven are 'A' or 'B'; the rest are drawn from the whole alphabet. NULs stay
    // rare enough that many keys differ only far from their start.
    for (int i = 0; i < 96; ++i) a[i] = alphabet[rng() % 7 == 0 ? rng() % 7 : 1 + rng() % 2];
    std::memcpy(b, a, sizeof b);
    // b is a copy of a with at most two bytes redrawn, which gives long common prefixes. It stays
    // equal when nothing is changed, or when the changes fall behind a NUL or the length.
    for (int changes = int(rng() % 3); changes > 0; --changes) b[rng() % 96] = alphabet[rng() % 7];
    ASSERT_EQ(sign(nk::bt::CompareKeys(a, b, len)),
              sign(std::strncmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b), size_t(len))))
        << "round " << round << ", length " << len;
  }
}

TEST_F(BTree2Test, EqualKeysKeepInsertionOrderAndPackingPutsThemInSlotOrder) {
  Create();
  t_.Open(1);
  Add("k", "A");
  Add("k", "B");
  Add("k", "C");
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"A", "B", "C"}));
  // A key edited away and back goes behind its equals.
  ASSERT_TRUE(t_.Find("k"));
  t_.Edit();
  std::memcpy(t_.RecordPointer(), "z", 2);
  t_.Post();
  // No Find is needed before the second edit: Post leaves the cursor on the record even though its
  // index entry has moved from "k" to "z".
  t_.Edit();
  std::memcpy(t_.RecordPointer(), "k", 2);
  t_.Post();
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"B", "C", "A"}));
  t_.Close();
  // Packing needs a closed table and builds the indexes anew from the slots. A, B and C lie in
  // slots 0, 1 and 2, so the order that the edits made among equal keys is lost.
  t_.PackTable();
  t_.Open(1);
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"A", "B", "C"}));
  t_.Close();
}

TEST_F(BTree2Test, PackLeavesDenseSlotsAndTheExactSize) {
  Create();
  t_.Open(1);
  for (char c = 'a'; c <= 'j'; ++c) Add(QByteArray(1, c), QByteArray(1, char(c - 32)));
  // These cover the first slot, two neighbours in the middle and the last slot, so packing has to
  // close gaps of both widths and also cut the end.
  for (const char* k : {"a", "d", "e", "j"}) {
    ASSERT_TRUE(t_.Find(k));
    t_.Delete();
  }
  t_.Close();
  ASSERT_EQ(Data().size(), 228 + 10 * 17);
  t_.PackTable();
  const QByteArray data = Data();
  ASSERT_EQ(data.size(), 228 + 6 * 17);
  EXPECT_EQ(nktest::LE32(data, 4), 6);
  QByteArray firsts;
  for (int s = 0; s < 6; ++s) {
    firsts += data[228 + s * 17];
    EXPECT_EQ(uint8_t(data[228 + s * 17 + 16]), 0);
  }
  // The six survivors keep their old slot order; packing closes up the slots and does not sort
  // them.
  EXPECT_EQ(firsts, "bcfghi");
  for (int n = 1; n <= 2; ++n) {
    std::vector<nktest::IndexEntry> entries;
    ASSERT_TRUE(nktest::IndexChecker(name_, n).Check(entries));
    EXPECT_EQ(entries.size(), 6u);
  }
  // Packing must leave no file of this name behind once it has succeeded.
  EXPECT_FALSE(QFile::exists(name_ + ".BTF.pack~"));
  t_.Open(0);
  EXPECT_EQ(t_.DeleteCount(), 0);
  EXPECT_EQ(Scan(0), (std::vector<std::string>{"B", "C", "F", "G", "H", "I"}));
  t_.Close();
}

// Key length 14 (H = 5): the tenth entry splits the root leaf into 5 and 5 under a new inner root.
// Packing writes a new data file in the old one's place: it keeps the old file's permissions
// (two modes, so that no umask gives both to a file made afresh).
TEST_F(BTree2Test, PackKeepsTheDataFilesPermissions) {
  Create();
  for (const mode_t mode : {mode_t(0600), mode_t(0640)}) {
    t_.Open(1);
    Add("a");
    Add("b");
    ASSERT_TRUE(t_.Find("a"));
    // The deleted slot gives packing something to drop, and the scan below proves that it did.
    t_.Delete();
    t_.Close();
    const QByteArray file = QFile::encodeName(name_ + ".BTF");
    ASSERT_EQ(::chmod(file.constData(), mode), 0);
    t_.PackTable();
    struct stat st {};
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    // The mask removes the file type bits that st_mode also carries, leaving only the permission
    // bits to compare.
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    t_.Open(0);
    EXPECT_EQ(Scan(0), (std::vector<std::string>{"x"}));
    t_.Close();
    // The second round appends the same two keys. Without emptying the table its scan would find
    // the record left from the first round as well.
    t_.EmptyTable();
  }
}

TEST_F(BTree2Test, TenthEntryOfALeafSplitsIt) {
  t_.SetRecordSize(20);
  t_.CreateTable({1, 0, 14});
  t_.Open(1);
  // Add also writes "x" at offset 8, which here lies inside the 14-byte key. It does not count,
  // because the NUL after "key0" ends the key before it.
  for (int i = 0; i < 9; ++i) Add(QByteArray("key") + char('0' + i));
  t_.Close();
  // Nine entries are the most a leaf keeps at this key length, 2 * 5 - 1. The table is closed
  // first because nodes reach the file at close.
  EXPECT_EQ(Index(1).size(), 256);
  t_.Open(1);
  Add("key9");
  t_.Close();
  const QByteArray idx = Index(1), data = Data();
  ASSERT_EQ(idx.size(), 3 * 256);
  // Node n starts at n * 256. The old root leaf stays node 0, the split adds leaf 1 to its right,
  // and the root above them becomes node 2.
  EXPECT_EQ(nktest::LE32(data, 12 + 8), 2);   // RootNo: the new inner node
  EXPECT_EQ(nktest::LE32(data, 12 + 12), 0);  // FirstNo
  EXPECT_EQ(nktest::LE32(data, 12 + 16), 1);  // LastNo
  // The first byte of a node gives its kind: '2' for a leaf, '1' for an inner node. The entry
  // count is at offset 16 and the entries start at 20.
  EXPECT_EQ(idx[0], '2');
  EXPECT_EQ(nktest::LE32(idx, 16), 5);
  EXPECT_EQ(nktest::LE32(idx, 256 + 16), 5);
  EXPECT_EQ(idx[512], '1');
  EXPECT_EQ(nktest::LE32(idx, 512 + 16), 1);
  // An inner entry is a 4-byte child number and then the key. The separator "key4" is the highest
  // key of the left leaf, which holds key0 to key4; key5 to key9 went right.
  EXPECT_EQ(idx.mid(512 + 20 + 4, 5), QByteArray("key4\0", 5));
  EXPECT_EQ(nktest::LE32(idx, 512 + 20), 0);
  // The child to the right of the last key stands where the next entry would begin, 4 + 14 = 18
  // bytes on.
  EXPECT_EQ(nktest::LE32(idx, 512 + 20 + 18), 1);
}

// Key length 37 (H = 1): leaves hold one entry at rest, so every second entry splits a leaf.
TEST_F(BTree2Test, KeyLength37SplitsOnEverySecondEntry) {
  t_.SetRecordSize(40);
  t_.CreateTable({1, 0, 37});
  t_.Open(1);
  Add("a");
  EXPECT_EQ(Index(1).size(), 0);  // nodes reach the file at close
  Add("b");
  t_.Close();
  const QByteArray idx = Index(1);
  // Two leaves with one entry each, and the inner root above them as node 2.
  ASSERT_EQ(idx.size(), 3 * 256);
  EXPECT_EQ(nktest::LE32(idx, 16), 1);
  EXPECT_EQ(nktest::LE32(idx, 256 + 16), 1);
  EXPECT_EQ(idx[512], '1');
}

TEST_F(BTree2Test, RemovingEveryEntryEmptiesTheIndexAndKeepsTheFreedNodes) {
  Create();
  t_.Open(1);
  // All numbers have four digits, so the order of the keys as text is also their order as numbers.
  for (int i = 0; i < 60; ++i) Add(QByteArray::number(1000 + i), QByteArray::number(i));
  t_.Close();
  const qsizetype size = Index(1).size();
  // Open puts the cursor on the first record and Delete moves it to the following one, so the loop
  // needs no move of its own.
  t_.Open(1);
  while (t_.RecordCount() > 0) t_.Delete();
  EXPECT_TRUE(t_.Eof());
  EXPECT_TRUE(t_.Bof());
  t_.Close();
  const QByteArray idx = Index(1), data = Data();
  // Deleting never shortens the index file; emptied nodes stay in it, marked as free.
  ASSERT_EQ(idx.size(), size);
  EXPECT_EQ(nktest::LE32(data, 12 + 8), -1);
  EXPECT_EQ(nktest::LE32(data, 12 + 12), -1);
  EXPECT_EQ(nktest::LE32(data, 12 + 16), -1);
  std::vector<nktest::IndexEntry> entries;
  EXPECT_TRUE(nktest::IndexChecker(name_, 1).Check(entries));  // every node is free or the emptied root
  EXPECT_TRUE(entries.empty());
  int freed = 0;
  // A '0' in the first byte marks a freed node. The count is one less than the nodes in the file
  // because the emptied root leaf keeps its mark.
  for (qsizetype at = 0; at < idx.size(); at += 256) freed += idx[at] == '0';
  EXPECT_EQ(freed, int(size / 256) - 1);
  // The next insertion starts a new root leaf at the end of the file.
  t_.Open(1);
  Add("new");
  t_.Close();
  EXPECT_EQ(Index(1).size(), size + 256);
}

TEST_F(BTree2Test, MovesOnAnEmptyTable) {
  Create();
  t_.Open(1);
  // An empty table is at both ends at once, and the moves as well as Find return false and raise
  // nothing.
  EXPECT_FALSE(t_.First());
  EXPECT_TRUE(t_.Eof());
  EXPECT_TRUE(t_.Bof());
  EXPECT_FALSE(t_.Find("a"));
  EXPECT_TRUE(t_.Eof());
  EXPECT_TRUE(t_.Bof());
  EXPECT_FALSE(t_.Last());
  EXPECT_FALSE(t_.Next());
  EXPECT_FALSE(t_.Prior());
  t_.Close();
}

TEST_F(BTree2Test, MovesStopAtTheEndsAndStartAgainFromThem) {
  Create();
  t_.Open(1);
  // The slots lie in the order c, a, b, so both the first and the last record differ between slot
  // order and index 1.
  for (const char* k : {"c", "a", "b"}) Add(k, k);
  for (int order : {0, 1}) {
    SCOPED_TRACE(order);
    t_.SetKeyIndex(order);
    const std::string first = order ? "a" : "c", last = order ? "c" : "b";
    ASSERT_TRUE(t_.Last());
    EXPECT_EQ(Current(), last);
    // Eof is already true on the last record, so by itself it does not say that the cursor has
    // left the records.
    EXPECT_TRUE(t_.Eof());
    EXPECT_FALSE(t_.Next());
    // Next had stepped off the end, so Prior comes back to the last record and not to the one
    // before it. First, Prior and Next below do the same at the other end.
    EXPECT_TRUE(t_.Prior());
    EXPECT_EQ(Current(), last);
    ASSERT_TRUE(t_.First());
    EXPECT_EQ(Current(), first);
    EXPECT_TRUE(t_.Bof());
    EXPECT_FALSE(t_.Prior());
    EXPECT_TRUE(t_.Next());
    EXPECT_EQ(Current(), first);
  }
  t_.Close();
}

TEST_F(BTree2Test, ChangingKeyIndexOnAnOpenTableForgetsTheLeaf) {
  Create();
  t_.Open(1);
  Add("a", "3");
  Add("b", "1");
  Add("c", "2");
  ASSERT_TRUE(t_.Find("b"));
  t_.SetKeyIndex(2);
  // The position found in index 1 does not carry over: Next starts at the front of index 2, whose
  // order is 1, 2, 3. Going on from record "b", which holds "1", it would have given "2".
  EXPECT_TRUE(t_.Next());
  EXPECT_EQ(Current(), "1");
  t_.SetKeyIndex(1);
  // In the same way Prior starts from the end of index 1, at key "c" with field B "2". Going back
  // from "b" would have given "3".
  EXPECT_TRUE(t_.Prior());
  EXPECT_EQ(Current(), "2");
  t_.SetKeyIndex(2);
  EXPECT_TRUE(t_.Find("3"));
  EXPECT_EQ(t_.RecordPointer()[0], 'a');
  t_.Close();
}

TEST_F(BTree2Test, OpenAboveTheIndexCountUsesSlotOrder) {
  Create();
  t_.Open(1);
  Add("b", "1");
  Add("a", "2");
  t_.Close();
  t_.Open(7);
  // The table has two indexes, so 7 falls back to 0 without an exception. The cursor is then on
  // slot 0; index 1 would have started with "2".
  EXPECT_EQ(t_.KeyIndex(), 0);
  EXPECT_EQ(Current(), "1");
  t_.Close();
}

TEST_F(BTree2Test, DeletingTheOnlyRecord) {
  Create();
  t_.Open(1);
  Add("a");
  t_.Delete();
  EXPECT_TRUE(t_.Eof());
  EXPECT_TRUE(t_.Bof());
  EXPECT_EQ(t_.RecordCount(), 0);
  EXPECT_EQ(t_.DeleteCount(), 1);
  t_.Close();
  // The deleted slot keeps its place in the file until the table is packed.
  EXPECT_EQ(Data().size(), 228 + 17);
}

TEST_F(BTree2Test, CloseInEditPostsAndCancelKeepsTheBuffer) {
  Create();
  t_.Open(1);
  Add("a", "old");
  t_.Edit();
  std::memcpy(t_.RecordPointer() + 8, "new", 4);
  // Closing in dsEdit stores the change without a call of Post.
  t_.Close();
  t_.Open(1);
  EXPECT_EQ(Current(), "new");
  t_.Edit();
  std::memcpy(t_.RecordPointer() + 8, "gone", 5);
  t_.Cancel();
  // Cancel leaves the edit state but does not read the record again. The buffer shows "gone" while
  // the file still holds "new", as the next Open proves.
  EXPECT_EQ(Current(), "gone");
  EXPECT_EQ(t_.DataState(), dsBrowse);
  t_.Close();
  t_.Open(1);
  EXPECT_EQ(Current(), "new");
  // Post in dsEdit without a current record writes nothing.
  EXPECT_FALSE(t_.Find("zzz"));
  // Edit is accepted even though the failed Find left no current record; it is Post that then has
  // nothing to write to.
  t_.Edit();
  std::memcpy(t_.RecordPointer() + 8, "lost", 5);
  t_.Post();
  EXPECT_EQ(t_.DataState(), dsBrowse);
  EXPECT_EQ(Scan(1), std::vector<std::string>{"new"});
  t_.Close();
}

// A record left half filled by an exception is not posted by the Close that unwinding runs.
TEST_F(BTree2Test, CloseWhileAnExceptionUnwindsDropsThePendingAppend) {
  Create();
  t_.Open(1);
  Add("kept");
  t_.Close();
  try {
    // Stands for any guard that closes the table on leaving a scope. Its destructor runs while the
    // exception is on its way, where a second exception escaping from Close would end the program.
    struct Closer {
      TBTree& t;
      ~Closer() { t.Close(); }
    } closer{t_};
    t_.Open(1);
    t_.Append();
    std::memcpy(t_.RecordPointer(), "half", 5);
    throw std::runtime_error("failed while filling the record");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(t_.Active());
  t_.Open(1);
  // An ordinary Close would have posted the pending append and made this 2.
  EXPECT_EQ(t_.RecordCount(), 1);
  EXPECT_EQ(Scan(1), std::vector<std::string>{"x"});
  t_.Close();
}

// A post that fails part-way ends the edit, so that Close does not post the record again.
TEST_F(BTree2Test, FailedPostReturnsToBrowse) {
  Create();
  t_.Open(1);
  Add("a", "1");
  t_.Close();
  // Point the only index-1 entry at a slot that does not hold it.
  QByteArray idx = Index(1);
  // Byte 20 is the start of the first entry in node 0, the low byte of its slot number. The table
  // has only slot 0, so 9 lies beyond its slots.
  idx[20] = 9;
  ASSERT_TRUE(nktest::WriteAllBytes(name_ + ".BT1", idx));
  // Slot order reaches the record without using index 1. The damage is first met in Post, which
  // has to move the entry from "a" to "b".
  t_.Open(0);
  t_.Edit();
  std::memcpy(t_.RecordPointer(), "b", 2);
  EXPECT_THROW(t_.Post(), EStructureError);
  EXPECT_EQ(t_.DataState(), dsBrowse);
  EXPECT_NO_THROW(t_.Close());
  // Rebuilding the indexes from the data file repairs the table.
  t_.CreateIndex({2, 0, 8, 8, 8}, false);
  t_.Open(1);
  // Finding "b" shows that the changed record had reached the data file before the index update
  // failed.
  EXPECT_TRUE(t_.Find("b"));
  t_.Close();
}

TEST_F(BTree2Test, CreateIndexReplacesTheLayoutAndPacksOnRequest) {
  Create();
  t_.Open(1);
  Add("b", "2");
  Add("a", "1");
  Add("c", "0");
  ASSERT_TRUE(t_.Find("a"));
  t_.Delete();
  t_.Close();
  // One index on field B takes the place of the two old ones. With false the deleted slot stays,
  // so the size is still three slots, but the new index leaves that record out.
  t_.CreateIndex({1, 8, 8}, false);
  EXPECT_EQ(Data().size(), 228 + 3 * 17);
  t_.Open(1);
  EXPECT_EQ(t_.IndexCount(), 1);
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"0", "2"}));
  t_.Close();
  // The second index file of the old layout must go, as the header now names only one index.
  EXPECT_FALSE(QFile::exists(name_ + ".BT2"));
  t_.CreateIndex({2, 0, 8, 8, 8}, true);
  EXPECT_EQ(Data().size(), 228 + 2 * 17);
  t_.Open(2);
  // Record "a" is gone, so by field A the rest run b, c, which hold "2" and "0".
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"2", "0"}));
  t_.Close();
}

TEST_F(BTree2Test, EraseDeletesRecordsWhoseFieldTextMatches) {
  Create();
  t_.Open(1);
  Add("a", "cut");
  Add("b", "keep");
  Add("c", QByteArray("cut\0zz", 6));
  Add("d", "cutx");
  t_.Close();
  // The table has to be closed for this. The comparison ends at a NUL, so "cut" with bytes behind
  // it matches, but it is no prefix search: "cutx" stays.
  EXPECT_EQ(t_.Erase("cut", 8, 8), 2);
  EXPECT_EQ(t_.KeyIndex(), 0);
  t_.Open(1);
  EXPECT_EQ(Scan(1), (std::vector<std::string>{"keep", "cutx"}));
  t_.Close();
  t_.SetTableName(name_ + "Missing");
  // A length of -1 returns 0 before the file is looked for. With a valid field the same missing
  // table raises " Not Found", as the list of checks below shows.
  EXPECT_EQ(t_.Erase("cut", 8, -1), 0);
}

TEST_F(BTree2Test, MissingIndexFileFailsTheOpen) {
  Create();
  QFile::remove(name_ + ".BT2");
  // Index 1 alone would do for this order, yet the open fails: the files of all indexes must be
  // there.
  EXPECT_THROW(t_.Open(1), EInOutError);
  EXPECT_FALSE(t_.Active());
  EXPECT_EQ(t_.DataState(), dsInactive);
}

TEST_F(BTree2Test, DeleteTableAndDeleteIndexRemoveTheFiles) {
  Create();
  t_.DeleteIndex();
  EXPECT_FALSE(QFile::exists(name_ + ".BT1"));
  EXPECT_TRUE(QFile::exists(name_ + ".BTF"));
  Create();
  t_.DeleteTable();
  EXPECT_FALSE(QFile::exists(name_ + ".BT2"));
  EXPECT_FALSE(QFile::exists(name_ + ".BTF"));
}

TEST_F(BTree2Test, EmptyTableKeepsTheLayout) {
  t_.SetRecordSize(16);
  t_.CreateTable({1, 8, 8});
  t_.Open(1);
  Add("a", "1");
  t_.Close();
  // A fresh object that was never told the record size or the keys, so the layout can only come
  // from the header on disk.
  TBTree other;
  other.SetTableName(name_);
  other.EmptyTable();
  const QByteArray data = Data();
  ASSERT_EQ(data.size(), 228);
  EXPECT_EQ(nktest::LE32(data, 0), 16);
  EXPECT_EQ(nktest::LE32(data, 8), 1);
  EXPECT_EQ(nktest::LE32(data, 12), 8);
  EXPECT_EQ(Index(1).size(), 0);
}

// ---- the order of the checks ----

struct CheckCase {
  const char* what;
  std::function<void(TBTree&, const QString&)> setup;  // from a closed table with one record
  std::function<void(TBTree&)> action;
  const char* type;
  const char* message;  // after the table name ("" for a message without it)
};

// Gives the message and puts the name of the exception type in type, or "none" when the action
// passes. Exceptions of other types are not caught and fail the test.
QString ErrorOf(const std::function<void()>& action, std::string& type) {
  try {
    action();
  } catch (const EPropertyError& e) {
    type = "EPropertyError";
    return e.Message();
  } catch (const EOpenError& e) {
    type = "EOpenError";
    return e.Message();
  } catch (const EExistError& e) {
    type = "EExistError";
    return e.Message();
  } catch (const EStructureError& e) {
    type = "EStructureError";
    return e.Message();
  }
  type = "none";
  return {};
}

// Many cases break several rules at once, and the message tells which check comes first.
// CreateTable({10}) on an open read-only table breaks three and must report " Already Opened";
// closed but read-only it reports " Is ReadOnly"; with neither, " IndexCount Error".
TEST_F(BTree2Test, ChecksRaiseInTheirOrder) {
  auto open = [](TBTree& t, const QString&) { t.Open(1); };
  auto openReadOnly = [](TBTree& t, const QString&) {
    t.SetReadOnly(true);
    t.Open(1);
  };
  auto blank = [](TBTree& t, const QString&) { t.SetTableName("  "); };
  auto missing = [](TBTree& t, const QString& n) { t.SetTableName(n + "Missing"); };
  auto missingReadOnly = [](TBTree& t, const QString& n) {
    t.SetTableName(n + "Missing");
    t.SetReadOnly(true);
  };
  auto readOnly = [](TBTree& t, const QString&) { t.SetReadOnly(true); };
  auto editing = [](TBTree& t, const QString&) {
    t.Open(0);
    t.Edit();
  };
  auto editingReadOnly = [](TBTree& t, const QString&) {
    t.Open(0);
    t.Edit();
    // Set after Edit, so that the table is both editing and read-only. Append must then complain
    // of the state before it complains of read-only.
    t.SetReadOnly(true);
  };
  auto nothing = [](TBTree&, const QString&) {};
  const std::vector<CheckCase> cases = {
      {"Open on an open table", open, [](TBTree& t) { t.Open(1); }, "EOpenError", " Already Opened"},
      {"Open, blank name", blank, [](TBTree& t) { t.Open(1); }, "EPropertyError", "TableName Error"},
      {"Open, no file", missing, [](TBTree& t) { t.Open(1); }, "EExistError", " Not Found"},
      {"CreateTable, blank name", blank, [](TBTree& t) { t.CreateTable({10}); }, "EPropertyError", "TableName Error"},
      {"CreateTable, open", openReadOnly, [](TBTree& t) { t.CreateTable({10}); }, "EOpenError", " Already Opened"},
      {"CreateTable, read-only", readOnly, [](TBTree& t) { t.CreateTable({10}); }, "EOpenError", " Is ReadOnly"},
      {"CreateTable, count 10", nothing, [](TBTree& t) { t.CreateTable({10}); }, "EPropertyError", " IndexCount Error"},
      {"CreateIndex, no file", missingReadOnly, [](TBTree& t) { t.CreateIndex({10}, false); }, "EExistError", " Not Found"},
      {"CreateIndex, open", openReadOnly, [](TBTree& t) { t.CreateIndex({10}, false); }, "EOpenError", " Already Opened"},
      {"CreateIndex, read-only", readOnly, [](TBTree& t) { t.CreateIndex({10}, false); }, "EOpenError", " Is ReadOnly"},
      {"CreateIndex, count -1", nothing, [](TBTree& t) { t.CreateIndex({-1}, true); }, "EPropertyError", " IndexCount Error"},
      {"DeleteTable, open", openReadOnly, [](TBTree& t) { t.DeleteTable(); }, "EOpenError", " Already Opened"},
      {"DeleteIndex, read-only", readOnly, [](TBTree& t) { t.DeleteIndex(); }, "EOpenError", " Is ReadOnly"},
      {"EmptyTable, no file", missingReadOnly, [](TBTree& t) { t.EmptyTable(); }, "EExistError", " Not Found"},
      {"PackTable, open", openReadOnly, [](TBTree& t) { t.PackTable(); }, "EOpenError", " Already Opened"},
      {"PackTable, read-only", readOnly, [](TBTree& t) { t.PackTable(); }, "EOpenError", " Is ReadOnly"},
      {"Erase, blank name", blank, [](TBTree& t) { t.Erase("a", -1, -1); }, "EPropertyError", "TableName Error"},
      {"Erase, no file", missing, [](TBTree& t) { t.Erase("a", 0, 8); }, "EExistError", " Not Found"},
      {"Erase, open", open, [](TBTree& t) { t.Erase("a", 0, 8); }, "EOpenError", " Already Opened"},
      {"Edit, closed", readOnly, [](TBTree& t) { t.Edit(); }, "EOpenError", " Not Opened"},
      {"Append, editing", editingReadOnly, [](TBTree& t) { t.Append(); }, "EOpenError", " Not Browse"},
      {"Delete, read-only", openReadOnly, [](TBTree& t) { t.Delete(); }, "EOpenError", " Is ReadOnly"},
      {"Post, closed", nothing, [](TBTree& t) { t.Post(); }, "EOpenError", " Not Opened"},
      {"Post, read-only browsing", openReadOnly, [](TBTree& t) { t.Post(); }, "EOpenError", " Is ReadOnly"},
      {"Post, browsing", open, [](TBTree& t) { t.Post(); }, "EOpenError", " Not Edit,Append"},
      {"Cancel, read-only browsing", openReadOnly, [](TBTree& t) { t.Cancel(); }, "EOpenError", " Not Edit,Append"},
      {"Next, editing", editing, [](TBTree& t) { t.Next(); }, "EOpenError", " Not Browse"},
      {"First, closed", nothing, [](TBTree& t) { t.First(); }, "EOpenError", " Not Opened"},
      {"Find, closed", nothing, [](TBTree& t) { t.Find("a"); }, "EOpenError", " Not Opened"},
      {"Find, editing in slot order", editing, [](TBTree& t) { t.Find("a"); }, "EOpenError", " Not Browse"},
      {"Find in slot order", [](TBTree& t, const QString&) { t.Open(0); }, [](TBTree& t) { t.Find("a"); },
       "EPropertyError", " ItemIndex Error"},
      {"RecordCount, closed", nothing, [](TBTree& t) { (void)t.RecordCount(); }, "EOpenError", " Not Opened"},
      {"RecordPointer, closed", nothing, [](TBTree& t) { (void)t.RecordPointer(); }, "EOpenError", " Not Opened"},
  };
  Create();
  t_.Open(1);
  Add("a");
  t_.Close();
  for (const CheckCase& c : cases) {
    TBTree t;
    t.SetTableName(name_);
    t.SetRecordSize(16);
    c.setup(t, name_);
    // Taken after the setup, because some setups change the name that the message begins with.
    const QString tableName = t.TableName();
    std::string type;
    const QString message = ErrorOf([&] { c.action(t); }, type);
    EXPECT_EQ(type, c.type) << c.what;
    const QString want = QString(c.message).startsWith(' ') ? tableName + c.message : QString(c.message);
    EXPECT_EQ(message, want) << c.what;
    t.SetReadOnly(false);
    // Close would post a pending edit, so it is cancelled first and the one record stays the same
    // for the cases that follow.
    if (t.DataState() == dsEdit) t.Cancel();
    t.Close();
  }
  // None of the calls on the missing table may have created its data file.
  EXPECT_FALSE(QFile::exists(name_ + "Missing.BTF"));
  // The refused CreateTable left the table as it was.
  t_.Open(1);
  EXPECT_EQ(t_.RecordCount(), 1);
  t_.Close();
}

}  // namespace
