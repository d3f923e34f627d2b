// Table engine against SQLite on a journal-shaped table: 96-byte records with three indexes
// (date and order, 14 bytes; line number, 12 bytes; account code, 8 bytes).
//
// Phases: append N records, Find N random keys, a full scan on each index, delete N/10 records.
// Each engine runs in its own child process, so its peak memory is its own; the figures are the
// wall time of each phase and the peak resident size after it.
//
//   bench_btree [records] [tbtree]   records default 100000; "tbtree" runs the table engine
//                                    alone (for profiling it)
#include <QByteArray>
#include <QDir>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "store/BTree2.h"
#ifdef NK_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

constexpr int kRecordSize = 96;
constexpr int kPhases = 6;
constexpr int kRounds = 3;
const char* const kPhaseNames[kPhases] = {"append", "find", "scan index 1", "scan index 2", "scan index 3", "delete"};

struct Results {
  double seconds[kPhases] = {};
  long peakKiB[kPhases] = {};
  long checksum = 0;  // keeps the reads from being optimised away, and shows both engines saw the same rows
  bool ok = false;
};

// One journal line: the key "yyyy/mm/dd" + order (4) + line number (8) + sub-number (4), then
// account, category, type, pay date, memo and group codes and two amounts.
struct Line {
  char key[27];
  char acc[9];
  char rest[44];
  int64_t value;
};

std::vector<Line> MakeLines(int n) {
  std::mt19937 rng(42);
  std::vector<Line> lines(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Line& l = lines[size_t(i)];
    std::memset(&l, 0, sizeof l);
    const int day = int(rng() % 3650);
    std::snprintf(l.key, sizeof l.key, "%04d/%02d/%02d%04d%08d0000", 2015 + day / 365, 1 + day % 365 / 31 % 12,
                  1 + day % 28, int(rng() % 10000), i + 1);
    std::snprintf(l.acc, sizeof l.acc, "%08d", int(rng() % 60) * 1000);
    std::snprintf(l.rest, sizeof l.rest, "%08d%08d2000000", int(rng() % 200) * 1000, int(rng() % 100));
    l.value = int64_t(rng() % 1000000) * 10000;
  }
  return lines;
}

// The line number part of the key (index 2) of line i.
std::string LineNo(const Line& l) { return std::string(l.key + 14, 12); }

long PeakKiB() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss;
}

template <class F>
void Phase(Results& r, int phase, F&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  r.seconds[phase] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peakKiB[phase] = PeakKiB();
}

void RecordOf(const Line& l, char* buf) {
  std::memset(buf, 0, kRecordSize);
  std::memcpy(buf, l.key, 27);
  std::memcpy(buf + 27, l.acc, 9);
  std::memcpy(buf + 36, l.rest, 44);
  for (int b = 0; b < 8; ++b) buf[80 + b] = char(uint64_t(l.value) >> (8 * b));
}

Results RunBTree(const QString& dir, const std::vector<Line>& lines, const std::vector<int>& finds,
                 const std::vector<int>& deletes) {
  Results r;
  TBTree t;
  t.SetTableName(dir + "/Actual");
  t.SetRecordSize(kRecordSize);
  t.CreateTable({3, 0, 14, 14, 12, 27, 8});

  Phase(r, 0, [&] {
    t.Open(1);
    for (const Line& l : lines) {
      t.Append();
      RecordOf(l, t.RecordPointer());
      t.Post();
    }
    t.Close();
  });
  Phase(r, 1, [&] {
    t.Open(2);
    for (int i : finds) {
      if (!t.Find(QByteArray::fromStdString(LineNo(lines[size_t(i)])))) std::abort();
      r.checksum += t.RecordPointer()[27];
    }
    t.Close();
  });
  for (int index = 1; index <= 3; ++index) {
    Phase(r, 1 + index, [&] {
      t.Open(index);
      long rows = 0;
      for (bool ok = t.First(); ok; ok = t.Next()) {
        r.checksum += t.RecordPointer()[index == 3 ? 30 : 16];
        ++rows;
      }
      if (rows != long(lines.size())) std::abort();
      t.Close();
    });
  }
  Phase(r, 5, [&] {
    t.Open(2);
    for (int i : deletes) {
      if (!t.Find(QByteArray::fromStdString(LineNo(lines[size_t(i)])))) std::abort();
      t.Delete();
    }
    if (t.RecordCount() != int(lines.size() - deletes.size())) std::abort();
    t.Close();
  });
  r.ok = true;
  return r;
}

#ifdef NK_HAVE_SQLITE
void Exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "sqlite: %s\n", err);
    std::abort();
  }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
  return s;
}

// The same rows in SQLite: one column per key, the rest of the record as a blob, three indexes,
// each phase in one transaction. SQLite does not sync either (synchronous=OFF), as the table
// engine leaves flushing to the system, and its page cache holds the whole database, as the
// table engine's mappings can.
Results RunSqlite(const QString& dir, const std::vector<Line>& lines, const std::vector<int>& finds,
                  const std::vector<int>& deletes) {
  Results r;
  sqlite3* db = nullptr;
  if (sqlite3_open(QString(dir + "/actual.db").toUtf8().constData(), &db) != SQLITE_OK) std::abort();
  Exec(db, "PRAGMA synchronous=OFF");
  Exec(db, "PRAGMA cache_size=-65536");  // 64 MiB: the whole database stays in SQLite's cache
  Exec(db, "CREATE TABLE actual(k1 TEXT, k2 TEXT, acc TEXT, rec BLOB)");
  Exec(db, "CREATE INDEX actual1 ON actual(k1)");
  Exec(db, "CREATE INDEX actual2 ON actual(k2)");
  Exec(db, "CREATE INDEX actual3 ON actual(acc)");
  char buf[kRecordSize];

  Phase(r, 0, [&] {
    Exec(db, "BEGIN");
    sqlite3_stmt* ins = Prepare(db, "INSERT INTO actual VALUES(?,?,?,?)");
    for (const Line& l : lines) {
      RecordOf(l, buf);
      sqlite3_bind_text(ins, 1, l.key, 14, SQLITE_STATIC);
      sqlite3_bind_text(ins, 2, l.key + 14, 12, SQLITE_STATIC);
      sqlite3_bind_text(ins, 3, l.acc, 8, SQLITE_STATIC);
      sqlite3_bind_blob(ins, 4, buf, kRecordSize, SQLITE_STATIC);
      if (sqlite3_step(ins) != SQLITE_DONE) std::abort();
      sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    Exec(db, "COMMIT");
  });
  Phase(r, 1, [&] {
    Exec(db, "BEGIN");
    sqlite3_stmt* q = Prepare(db, "SELECT rec FROM actual WHERE k2=?");
    for (int i : finds) {
      const std::string k = LineNo(lines[size_t(i)]);
      sqlite3_bind_text(q, 1, k.data(), int(k.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(q) != SQLITE_ROW) std::abort();
      r.checksum += static_cast<const char*>(sqlite3_column_blob(q, 0))[27];
      sqlite3_reset(q);
    }
    sqlite3_finalize(q);
    Exec(db, "COMMIT");
  });
  const char* scans[3] = {"SELECT rec FROM actual ORDER BY k1", "SELECT rec FROM actual ORDER BY k2",
                          "SELECT rec FROM actual ORDER BY acc"};
  for (int index = 1; index <= 3; ++index) {
    Phase(r, 1 + index, [&] {
      Exec(db, "BEGIN");
      sqlite3_stmt* q = Prepare(db, scans[index - 1]);
      long rows = 0;
      while (sqlite3_step(q) == SQLITE_ROW) {
        r.checksum += static_cast<const char*>(sqlite3_column_blob(q, 0))[index == 3 ? 30 : 16];
        ++rows;
      }
      if (rows != long(lines.size())) std::abort();
      sqlite3_finalize(q);
      Exec(db, "COMMIT");
    });
  }
  Phase(r, 5, [&] {
    Exec(db, "BEGIN");
    sqlite3_stmt* del = Prepare(db, "DELETE FROM actual WHERE rowid=(SELECT rowid FROM actual WHERE k2=? LIMIT 1)");
    for (int i : deletes) {
      const std::string k = LineNo(lines[size_t(i)]);
      sqlite3_bind_text(del, 1, k.data(), int(k.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(del) != SQLITE_DONE || sqlite3_changes(db) != 1) std::abort();
      sqlite3_reset(del);
    }
    sqlite3_finalize(del);
    Exec(db, "COMMIT");
  });
  sqlite3_close(db);
  r.ok = true;
  return r;
}
#endif

// Runs one engine in a child process and returns its results through a pipe.
template <class F>
Results InChild(F&& run) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    Results r = run();
    if (write(fds[1], &r, sizeof r) != ssize_t(sizeof r)) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  Results r;
  if (read(fds[0], &r, sizeof r) != ssize_t(sizeof r)) r.ok = false;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  const bool engineOnly = argc > 2 && std::strcmp(argv[2], "tbtree") == 0;
  char tmpl[] = "/tmp/nkbench-XXXXXX";
  if (!mkdtemp(tmpl)) return 2;
  const QString dir = QString::fromLocal8Bit(tmpl);

  const std::vector<Line> lines = MakeLines(n);
  std::mt19937 rng(7);
  std::vector<int> finds(static_cast<size_t>(n));
  for (int& f : finds) f = int(rng() % unsigned(n));
  std::vector<int> order(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) order[size_t(i)] = i;
  std::shuffle(order.begin(), order.end(), rng);
  const std::vector<int> deletes(order.begin(), order.begin() + n / 10);

  const long baseKiB = PeakKiB();
  // The engines take turns; each phase keeps its best time over the rounds (the machine may be
  // busy with other work) and its largest peak.
  auto keepBest = [](Results& best, const Results& r) {
    if (!r.ok) return;
    for (int p = 0; p < kPhases; ++p) {
      best.seconds[p] = best.ok ? std::min(best.seconds[p], r.seconds[p]) : r.seconds[p];
      best.peakKiB[p] = std::max(best.peakKiB[p], r.peakKiB[p]);
    }
    best.checksum = r.checksum;
    best.ok = true;
  };
  Results bt, sq;
  for (int round = 0; round < kRounds; ++round) {
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    keepBest(bt, InChild([&] { return RunBTree(dir, lines, finds, deletes); }));
#ifdef NK_HAVE_SQLITE
    if (!engineOnly) keepBest(sq, InChild([&] { return RunSqlite(dir, lines, finds, deletes); }));
#endif
  }
  QDir(dir).removeRecursively();
  if (!bt.ok) {
    std::fprintf(stderr, "table engine run failed\n");
    return 1;
  }

  std::printf("%d records of %d bytes, three indexes; best of %d rounds (peak RSS includes %ld KiB of the program)\n",
              n, kRecordSize, kRounds, baseKiB);
  std::printf("%-14s %12s %12s %12s %12s %10s\n", "phase", "TBTree ms", "peak KiB", "SQLite ms", "peak KiB",
              "ratio");
  for (int p = 0; p < kPhases; ++p) {
    if (sq.ok)
      std::printf("%-14s %12.1f %12ld %12.1f %12ld %9.2fx\n", kPhaseNames[p], bt.seconds[p] * 1e3, bt.peakKiB[p],
                  sq.seconds[p] * 1e3, sq.peakKiB[p], bt.seconds[p] / sq.seconds[p]);
    else
      std::printf("%-14s %12.1f %12ld %12s %12s %10s\n", kPhaseNames[p], bt.seconds[p] * 1e3, bt.peakKiB[p], "-", "-",
                  "-");
  }
  std::printf("ratio = TBTree time / SQLite time (below 1: TBTree faster)\n");
  if (sq.ok && sq.checksum != bt.checksum) std::printf("warning: the engines read different rows\n");
  return 0;
}
