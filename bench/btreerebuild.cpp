// Rebuilding the indexes of a journal-shaped table (96-byte records; date and order, 14 bytes;
// line number, 12 bytes; account code, 8 bytes), as opening a data set does for every table.
//
// The records are written once without indexes; then CreateIndex builds the three index files
// from the data file, several rounds in one process (the first round also pays for memory the
// process touches for the first time). Printed: each round's time, then a full scan on each
// index and a second one on index 1 (the first scan also pays for reading the data file into
// memory) and 1000 appends at random keys after the last rebuild, which show the tree it built.
//
//   bench_btreerebuild [records] [rounds]   defaults 100000 and 5
#include <QByteArray>
#include <QDir>
#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

#include "store/BTree2.h"

namespace {

constexpr int kRecordSize = 96;

// Key "yyyy/mm/dd" + order (4) + line number (8) + sub-number (4), account code at 27.
void MakeRecord(std::mt19937& rng, int i, char* buf) {
  std::memset(buf, 0, kRecordSize);
  const int day = int(rng() % 3650);
  char key[48];
  std::snprintf(key, sizeof key, "%04d/%02d/%02d%04d%08d0000", 2015 + day / 365, 1 + day % 365 / 31 % 12, 1 + day % 28,
                int(rng() % 10000), i + 1);
  std::memcpy(buf, key, 27);
  char acc[24];
  std::snprintf(acc, sizeof acc, "%08d", int(rng() % 60) * 1000);
  std::memcpy(buf + 27, acc, 9);
}

double Ms(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

long PeakKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  if (records < 0 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_btreerebuild [records] [rounds]\n");
    return 2;
  }
  char tmpl[] = "/tmp/nkbench-rebuild-XXXXXX";
  if (!::mkdtemp(tmpl)) return 1;
  const QString dir = QString::fromLocal8Bit(tmpl);
  TBTree t;
  t.SetTableName(dir + "/Actual");
  t.SetRecordSize(kRecordSize);
  t.CreateTable({0});
  std::mt19937 rng(42);
  t.Open(0);
  for (int i = 0; i < records; ++i) {
    t.Append();
    MakeRecord(rng, i, t.RecordPointer());
    t.Post();
  }
  t.Close();

  std::printf("%d records of %d bytes, three indexes\n", records, kRecordSize);
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    t.CreateIndex({3, 0, 14, 14, 12, 27, 8}, false);
    std::printf("rebuild round %d  %8.1f ms\n", r + 1, Ms(start));
  }
  long rows = 0;
  for (int index : {1, 2, 3, 1}) {
    const auto start = std::chrono::steady_clock::now();
    t.Open(index);
    for (bool ok = t.First(); ok; ok = t.Next()) ++rows;
    t.Close();
    std::printf("scan index %d      %8.1f ms\n", index, Ms(start));
  }
  if (rows != 4L * records) std::abort();
  {
    const auto start = std::chrono::steady_clock::now();
    t.Open(1);
    for (int i = 0; i < 1000; ++i) {
      t.Append();
      MakeRecord(rng, records + i, t.RecordPointer());
      t.Post();
    }
    t.Close();
    std::printf("1000 appends      %8.1f ms\n", Ms(start));
  }
  std::printf("peak %ld KiB\n", PeakKiB());
  QDir(dir).removeRecursively();
  return 0;
}
