// The writer that fills a fresh viewer table's data file: whatever order the entries come in,
// with entries known ahead merged among them, the file holds each key once with its sum, in key
// order, no entry of 0, and the table's index built from it walks the same entries.
#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <map>
#include <vector>

#include "common/TestSupport.h"
#include "store/NKTable.h"
#include "viewers/ViewerEntries.h"

namespace {

using ViewerEntry = nk::viewer::Entry;
using nk::viewer::ToEntryKey;

// An entry as a case spells it: the key as text, and the amount in the raw units that are later
// compared with VValue.raw.
struct Given {
  const char* key;
  int64_t value;
};

// Keeps the order and the duplicates as given, since both are what the cases vary.
std::vector<ViewerEntry> Entries(std::initializer_list<Given> given) {
  std::vector<ViewerEntry> out;
  for (const Given& g : given) out.emplace_back(ToEntryKey(QString::fromLatin1(g.key)), g.value);
  return out;
}

// Every entry of both lists summed by key, sums of 0 left out: what the table must hold.
std::map<QString, int64_t> Expected(const std::vector<ViewerEntry>& ahead, const std::vector<ViewerEntry>& added) {
  // For these plain ASCII keys the map's order is also byte order, so walking it gives the
  // sequence expected in the file. A key may fill its whole array with no terminating null, hence
  // the bounded length.
  std::map<QString, int64_t> sums;
  for (const auto* list : {&ahead, &added})
    for (const ViewerEntry& e : *list) sums[QString::fromLatin1(e.first.data(), qsizetype(strnlen(e.first.data(), e.first.size())))] += e.second;
  // Zeros go only after both lists are summed: a key may pass through 0 and still end with a
  // value.
  std::erase_if(sums, [](const auto& e) { return e.second == 0; });
  return sums;
}

TEST(ViewerEntriesTest, TheFileHoldsEachKeyOnceWithItsSumInKeyOrder) {
  // Worked from the first filled case: 02024/01/051A000002 comes ahead as 7 and 1 and is added as
  // -2, so one entry of 6 is expected. In the out-of-order case 02024/01/051A000001 gets 10 and,
  // after later keys, -10, so it must be missing from the file.
  const struct {
    const char* what;
    std::vector<ViewerEntry> ahead;
    std::vector<ViewerEntry> added;
  } cases[] = {
      {"nothing", {}, {}},
      {"rising keys with entries ahead before, among and after them",
       Entries({{"02024/01/051A000002", 7}, {"02023/12/011A000001", 3}, {"02024/02/011A000001", 5}, {"02024/01/051A000002", 1}}),
       Entries({{"02024/01/051A000001", 10}, {"02024/01/051A000002", -2}, {"02024/01/057A000001", -10},
                {"12024/01/011A000001", 10}, {"A2024/02/011A000001", 10}})},
      {"an entry ahead cancelling an added one, ahead entries summing to 0",
       Entries({{"02024/01/051A000001", -10}, {"02024/01/061A000001", 4}, {"02024/01/061A000001", -4}}),
       Entries({{"02024/01/051A000001", 10}, {"02024/01/077A000001", 1}})},
      {"a key out of order after some are written",
       Entries({{"02024/01/051A000003", 2}, {"02024/03/011A000001", 9}}),
       Entries({{"02024/01/051A000001", 10}, {"02024/01/057A000001", -10}, {"02024/01/051A000002", 6},
                {"02024/01/061A000001", 1}, {"02024/01/051A000001", -10}, {"12024/01/011A000001", 4}})},
      {"an equal key twice",
       Entries({}), Entries({{"02024/01/051A000001", 10}, {"02024/01/051A000001", 5}, {"02024/01/061A000001", 1}})},
      {"entries of 0 and a later sum back to 0",
       Entries({}), Entries({{"02024/01/051A000001", 0}, {"02024/01/061A000001", 3}, {"02024/01/071A000001", 2},
                             {"02024/01/061A000001", -3}})},
  };
  for (const auto& c : cases) {
    const QString dir = nktest::MakeScratchSubdir("viewerentries") + "/";
    TViewerTable table(nullptr, dir);
    table.CreateTable();
    {
      // The inner scope destroys the writer before the index is built and the file is read back.
      nk::viewer::TableFileWriter out(table.TableName());
      out.MergeAhead(c.ahead);
      for (const ViewerEntry& e : c.added) out.Add(e.first, e.second);
      out.Finish();
    }
    // The qualified name calls TBTree's own version, with no virtual dispatch.
    table.TBTree::CreateIndex(table.ClassKeyLayout(), false);
    const std::map<QString, int64_t> expected = Expected(c.ahead, c.added);

    // The slots in the file, one after another.
    QFile file(table.TableName() + QStringLiteral(".BTF"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
    const QByteArray bytes = file.readAll();
    constexpr qsizetype kSlot = sizeof(TViewRec) + 1;
    // Must hold before the walk below: it keeps the iterator from passing the end of the expected
    // entries and the copy from reading past the bytes.
    ASSERT_EQ(bytes.size(), 228 + qsizetype(expected.size()) * kSlot) << c.what;
    auto it = expected.begin();
    for (qsizetype at = 228; at < bytes.size(); at += kSlot, ++it) {
      TViewRec rec;
      // Copied out because a slot's offset need not be aligned for the record.
      std::memcpy(&rec, bytes.constData() + at, sizeof rec);
      EXPECT_EQ(QString::fromLatin1(rec.VKey), it->first) << c.what;
      EXPECT_EQ(rec.VValue.raw, it->second) << c.what << ' ' << qPrintable(it->first);
      EXPECT_EQ(bytes[at + kSlot - 1], '\0') << c.what;  // live
    }

    // The table as the program opens it.
    std::map<QString, int64_t> read;
    table.Open(1);
    // Assigning into a map would hide a key walked twice; the count catches that.
    EXPECT_EQ(table.RecordCount(), int(expected.size())) << c.what;
    for (bool more = table.RecordCount() > 0 && !table.Eof(); more; more = table.Next()) read[table.VKey()] = table.VValue().raw;
    table.Close();
    EXPECT_EQ(read, expected) << c.what;
  }
}

// Entries kept in cache blocks read, search and sort as one array across the blocks' bounds.
TEST(ViewerEntriesTest, EntriesInBlocksSortAndSearchAcrossBlocks) {
  nk::viewer::EntryRun run;
  // Two full blocks and 77 entries of a third, so sorting and searching must cross two bounds.
  const int n = int(nk::viewer::EntryRun::kPerBlock) * 2 + 77;
  // Padding to eight digits makes text order equal number order; unpadded, 10 would sort before 9.
  const auto keyOf = [](int i) { return ToEntryKey(QStringLiteral("12024/01/01%1").arg(i, 8, 10, QLatin1Char('0'))); };
  // Each value repeats the number in its key, so after sorting place i must hold i.
  for (int i = n - 1; i >= 0; --i) run.emplace_back(keyOf(i), i);  // falling
  ASSERT_EQ(run.size(), std::size_t(n));
  EXPECT_EQ(run.back().second, 0);
  std::sort(run.begin(), run.end(), nk::viewer::EntryLess{});
  for (int i = 0; i < n; ++i) ASSERT_EQ(run[std::size_t(i)].second, i) << i;
  // The sixth entry of the second block, so the search must land beyond the first bound and the
  // cut below falls inside a block.
  const int probe = int(nk::viewer::EntryRun::kPerBlock) + 5;
  const auto found = std::lower_bound(run.begin(), run.end(), nk::viewer::Entry(keyOf(probe), 0), nk::viewer::EntryLess{});
  EXPECT_EQ(found - run.begin(), probe);
  run.Shrink(std::size_t(probe));
  nk::viewer::EntryRun moved = std::move(run);
  // A moved-from object is not empty by language rule, so the run has to ensure it itself.
  EXPECT_TRUE(run.empty());
  ASSERT_EQ(moved.size(), std::size_t(probe));
  EXPECT_EQ(moved.back().second, probe - 1);
}

// The exception type tells the cases apart: EOpenError when the file does not exist,
// EStructureError when it exists but is not an empty viewer table.
TEST(ViewerEntriesTest, OnlyTheEmptyDataFileOfAViewerTableIsFilled) {
  const QString dir = nktest::MakeScratchSubdir("viewerentries") + "/";
  TViewerTable table(nullptr, dir);
  EXPECT_THROW(nk::viewer::TableFileWriter{table.TableName()}, EOpenError);  // no file
  table.CreateTable();
  table.Open(1);
  table.Append();
  table.SetVKey(QStringLiteral("02024/01/051A000001"));
  table.SetVValue(Currency::FromInt(1));
  table.Post();
  table.Close();
  EXPECT_THROW(nk::viewer::TableFileWriter{table.TableName()}, EStructureError);  // not empty
  TActualTable journal(nullptr, dir);
  journal.CreateTable();
  // The journal is freshly created and has no rows, so it cannot be refused for its contents.
  EXPECT_THROW(nk::viewer::TableFileWriter{journal.TableName()}, EStructureError);  // another record size
}

}  // namespace
