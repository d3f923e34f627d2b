// Opening a table from a data file and its index files, then walking every index both ways, in
// runs as the long passes over the journal read it, and looking a key up. The input holds the files one after another, split at kSeparator: the data
// file first, then "<name>.BT1", "<name>.BT2", ... Damage must end in an exception of the
// engine, never in a read past a buffer, a hang or an endless walk.
#include <QDir>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "store/BTree2.h"
#include "store/BTree2Run.h"

namespace {

constexpr std::string_view kSeparator = "--BTIDX--";

std::vector<std::string_view> Split(std::string_view in) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = in.find(kSeparator);
    if (at == std::string_view::npos || parts.size() == 9) {
      parts.push_back(in);
      return parts;
    }
    parts.push_back(in.substr(0, at));
    in.remove_prefix(at + kSeparator.size());
  }
}

// Walks the open table from the first record to the end and back from the last; a walk one
// way may visit no more records than the data file has slots.
void Walk(TBTree& t, int64_t slotLimit) {
  int64_t steps = 0;
  for (bool more = t.First(); more; more = t.Next()) NKFUZZ_CHECK(++steps <= slotLimit);
  NKFUZZ_CHECK(t.Eof());
  steps = 0;
  for (bool more = t.Last(); more; more = t.Prior()) NKFUZZ_CHECK(++steps <= slotLimit);
  NKFUZZ_CHECK(t.Bof());
}

// The same order read in runs (a register read, the viewer rebuild): the records one by one
// first, then the runs must give the same records in the same order, across runs of a few.
void WalkInRuns(TBTree& t, int64_t slotLimit) {
  std::vector<QByteArray> single;
  for (bool more = t.First(); more; more = t.Next()) {
    NKFUZZ_CHECK(int64_t(single.size()) < slotLimit);
    single.emplace_back(t.RecordPointer(), t.RecordSize());
  }
  t.First();
  size_t i = 0;
  for (nk::TableRun run(t, size_t(std::max(t.RecordSize(), 0)), 7); const char* rec = run.Record(); run.Next()) {
    NKFUZZ_CHECK(i < single.size());
    NKFUZZ_CHECK(std::memcmp(rec, single[i].constData(), size_t(single[i].size())) == 0);
    ++i;
  }
  NKFUZZ_CHECK(i == single.size());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  nkfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString folder = nkfuzz::Scratch() + "/btree";
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString name = folder + "/TABLE";
  const std::vector<std::string_view> parts = Split({reinterpret_cast<const char*>(data), size});
  for (size_t i = 0; i < parts.size(); ++i) {
    const QString path = i == 0 ? name + ".BTF" : name + ".BT" + QString::number(i);
    if (!nkfuzz::WriteFile(path, parts[i].data(), parts[i].size())) nkfuzz::Fail("cannot write input");
  }
  // Generous: every slot the data file can hold, and then some.
  const int64_t slotLimit = int64_t(parts[0].size()) + 1;

  TBTree t;
  t.SetTableName(name);
  t.SetReadOnly(true);
  try {
    t.Open(0);
    const int indexes = t.IndexCount();
    Walk(t, slotLimit);
    // A key from the first record, then one past everything.
    QByteArray key;
    if (t.First() && indexes > 0) key = QByteArray(t.RecordPointer() + t.KeyPosition(1), std::min(t.KeyLength(1), 8));
    t.Close();
    for (int n = 1; n <= indexes; ++n) {
      t.Open(n);
      Walk(t, slotLimit);
      WalkInRuns(t, slotLimit);
      t.Find(key);
      t.Find(QByteArray("\xFF\xFF\xFF\xFF"));
      t.Close();
    }
    nkfuzz::Say(QStringLiteral("walked %1 indexes").arg(indexes));
  } catch (const Exception& e) {
    // Refused as damaged: what we want.
    nkfuzz::Say(e.Message());
  }
  try {
    t.Close();
  } catch (const Exception&) {
  }
  // The recovery path of a data set: indexes rebuilt from the data file alone, then walked.
  try {
    t.SetReadOnly(false);
    t.CreateIndex({1, 0, 8}, false);
    t.Open(1);
    Walk(t, slotLimit);
    t.Close();
    nkfuzz::Say(QStringLiteral("rebuilt"));
  } catch (const Exception& e) {
    nkfuzz::Say(e.Message());
  }
  try {
    t.Close();
  } catch (const Exception&) {
  }
  nkfuzz::ForgetMessages();
  return 0;
}
