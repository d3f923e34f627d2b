// The graph data step's work table in memory against the record store's table of the same rows:
// the same rows come back in the same order, for every row and for the rows of a key prefix.
#include <gtest/gtest.h>

#include <QDir>

#include <cstring>
#include <utility>
#include <vector>

#include "graphs/WorkTable.h"
#include "store/NKTable.h"
#include "tests/common/TestSupport.h"

using namespace nkgrf;

namespace nktest {
namespace {

using WorkTableRows = std::vector<std::pair<QString, Currency>>;

Currency WorkTableYen(int v) { return Currency::FromDouble(v); }

// The store's table "ReportTable1" in a scratch folder, filled as the data step filled it when
// it kept its rows on disk: each key's Latin-1 bytes, cut to 19, copied into the record.
class StoredWorkTable {
 public:
  StoredWorkTable() : table_(nullptr, MakeScratchSubdir(QStringLiteral("worktable")) + u'/') {
    table_.CreateTable();
    table_.Open(1);
  }
  ~StoredWorkTable() { table_.Close(); }
  void Append(const WorkTableRows& rows) {
    std::vector<TReportRec1> records;
    for (const auto& [key, value] : rows) {
      TReportRec1 rec{};
      const QByteArray bytes = key.toLatin1().left(sizeof(rec.Key) - 1);
      std::memcpy(rec.Key, bytes.constData(), static_cast<size_t>(bytes.size()));
      rec.PValue = value;
      records.push_back(rec);
    }
    table_.AppendRecords(reinterpret_cast<const char*>(records.data()), static_cast<int>(records.size()));
  }
  // Every row in index order, or the rows from the first key at or after Prefix while their keys
  // begin with it.
  WorkTableRows Walk(const QString& Prefix = QString()) {
    WorkTableRows out;
    if (Prefix.isEmpty()) table_.First();
    else table_.Find(Prefix);
    for (; !table_.Eof() && table_.Key().startsWith(Prefix); table_.Next()) out.push_back({table_.Key(), table_.PValue()});
    return out;
  }
  // The rows from the first key at or after Code while the first Length characters of their
  // keys are Code.
  WorkTableRows WalkCode(const QString& Code, qsizetype Length) {
    WorkTableRows out;
    for (table_.Find(Code); !table_.Eof() && table_.Key().left(Length) == Code; table_.Next())
      out.push_back({table_.Key(), table_.PValue()});
    return out;
  }

 private:
  TReportTable1 table_;
};

WorkTableRows WorkTableWalk(std::span<const WorkTable::Row> rows) {
  WorkTableRows out;
  for (const WorkTable::Row& r : rows) out.push_back({r.Key(), r.Value});
  return out;
}

// Rows as a trend graph's step writes them, out of key order and with repeated keys, and keys
// that test the edges of the order: a key that is the prefix of others, one longer than 19
// characters, one with a byte above 0x7F (unsigned: after every ASCII letter).
const WorkTableRows kFirstRows = {
    {QStringLiteral("7A0000012020/03/05"), WorkTableYen(-1200)},
    {QStringLiteral("1A0000022020/03/01"), WorkTableYen(5020)},
    {QStringLiteral("7A0000012020/03/01"), WorkTableYen(-300)},
    {QStringLiteral("7A0000012020/03/05"), WorkTableYen(-45)},
    {QStringLiteral("1A000002"), WorkTableYen(7)},
    {QStringLiteral("1A0000022020/03/01"), WorkTableYen(-20)},
    {QStringLiteral("2A0000082020/03/272020"), WorkTableYen(50000)},
    {QStringLiteral("2A0000082020/03/271"), WorkTableYen(-800)},
    {QStringLiteral("1A\u00e9000012020/03/01"), WorkTableYen(3)},
    {QStringLiteral("1A0000022020/03/01"), WorkTableYen(1)},
    {QStringLiteral("1Az000012020/03/01"), WorkTableYen(4)},
};
// Rows appended after the rows were read: before, between and equal to earlier keys; a key with
// a NUL (the key ends there) and one with a character outside Latin-1 (taken as "?").
const WorkTableRows kLaterRows = {
    {QStringLiteral("1A000002") + QChar(u'\0') + QStringLiteral("2020/03/01"), WorkTableYen(19)},
    {QStringLiteral("7A000001\u65e5"), WorkTableYen(23)},
    {QStringLiteral("0A0000012020/01/01"), WorkTableYen(9)},
    {QStringLiteral("1A0000022020/03/01"), WorkTableYen(11)},
    {QStringLiteral("7A0000012020/03/05"), WorkTableYen(13)},
    {QStringLiteral("1A0000022020/02/29"), WorkTableYen(17)},
};

TEST(WorkTableTest, RowsComeBackAsTheStoredTableGivesThem) {
  const QString prefixes[] = {QStringLiteral("1A000002"), QStringLiteral("7A000001"), QStringLiteral("2A000008"),
                              QStringLiteral("1A"),       QStringLiteral("1A0000022020/03/01"),
                              QStringLiteral("9Z000001"), QStringLiteral("0A000001"), QStringLiteral("2A0000082020/03/272")};
  StoredWorkTable stored;
  WorkTable table;
  int appended = 0;
  for (const WorkTableRows* batch : {&kFirstRows, &kLaterRows}) {
    stored.Append(*batch);
    for (const auto& [key, value] : *batch) table.Append(key, value);
    appended += static_cast<int>(batch->size());
    EXPECT_EQ(table.Count(), appended);
    const WorkTableRows all = stored.Walk();
    ASSERT_EQ(static_cast<int>(all.size()), appended);
    EXPECT_EQ(WorkTableWalk(table.Ordered()), all);
    for (const QString& prefix : prefixes) {
      EXPECT_EQ(WorkTableWalk(table.WithPrefix(prefix)), stored.Walk(prefix)) << prefix.toStdString();
      EXPECT_EQ(WorkTableWalk(table.OfCode(prefix.left(8), 8)), stored.WalkCode(prefix.left(8), 8)) << prefix.toStdString();
      EXPECT_EQ(WorkTableWalk(table.OfCode(prefix.left(2), 8)), stored.WalkCode(prefix.left(2), 8)) << prefix.toStdString();
    }
    // A row's characters one by one are those of its text.
    for (const WorkTable::Row& row : table.Ordered())
      for (qsizetype i = 0; i <= WorkTable::kKeyBytes; ++i)
        EXPECT_EQ(row.KeyAt(i), i < row.Key().size() ? row.Key()[i] : QChar()) << row.Key().toStdString() << " at " << i;
  }
}

TEST(WorkTableTest, KeysAreCutAndEqualKeysKeepTheirOrder) {
  WorkTable table;
  const struct {
    QString key;
    int value;
  } rows[] = {{QStringLiteral("2A0000082020/03/272020"), 1}, {QStringLiteral("1A000001"), 2},
              {QStringLiteral("2A0000082020/03/2720"), 3},   {QStringLiteral("1A000001"), 4}};
  for (const auto& r : rows) table.Append(r.key, WorkTableYen(r.value));
  // Cut to 19 characters, the two long keys are one key: in append order after "1A000001"'s.
  EXPECT_EQ(WorkTableWalk(table.Ordered()),
            (WorkTableRows{{QStringLiteral("1A000001"), WorkTableYen(2)},
                           {QStringLiteral("1A000001"), WorkTableYen(4)},
                           {QStringLiteral("2A0000082020/03/272"), WorkTableYen(1)},
                           {QStringLiteral("2A0000082020/03/272"), WorkTableYen(3)}}));
  EXPECT_TRUE(table.WithPrefix(QStringLiteral("3")).empty());
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_TRUE(table.Ordered().empty());
  EXPECT_TRUE(table.WithPrefix(QStringLiteral("1A000001")).empty());
}

}  // namespace
}  // namespace nktest
