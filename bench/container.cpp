// Packing and unpacking a data set's work folder against gzip -6 of the same bytes, timed in
// the same run. The work folder holds a journal table of 100,000 records (about 15 MB) beside
// small settings and table files; the records are built like journal lines: a date key, codes,
// amounts and a Japanese memo padded with NULs.
//
//   bench_container [records]     (default 100000)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "platform/Cp932.h"
#include "store/Backup.h"

namespace {

constexpr int kRecordSize = 150;

QByteArray JournalTable(int records) {
  const QStringList memos = {"スーパー　食料品", "電気代", "給料", "ガソリン", "", "書籍", "外食　ランチ", "家賃"};
  QByteArray table;
  table.reserve(qsizetype(records) * kRecordSize);
  quint32 x = 2463534242u;
  auto next = [&] { return x ^= x << 13, x ^= x >> 17, x ^= x << 5; };
  for (int i = 0; i < records; ++i) {
    char rec[kRecordSize] = {};
    const int day = i / 40;
    std::snprintf(rec, 27, "%04d/%02d/%02d%04d%08d%04d", 2010 + day / 365, 1 + day % 365 / 31, 1 + day % 31, i % 40,
                  i + 1, 0);
    std::snprintf(rec + 27, 9, "1%02u%05u", next() % 4, next() % 40);  // account code
    std::snprintf(rec + 36, 9, "3%02u%05u", next() % 9, next() % 60);  // category code
    const qint64 amount = qint64(next() % 300000) * 10000;
    std::memcpy(rec + 48, &amount, 8);
    const QByteArray memo = nk::ToAnsi(memos[int(next() % memos.size())]);
    std::memcpy(rec + 60, memo.constData(), std::min<qsizetype>(memo.size(), 60));
    rec[130] = char('0' + next() % 6);  // check mark
    table.append(rec, kRecordSize);
  }
  return table;
}

bool Write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename F>
double TimeMs(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    if (!f()) {
      std::fprintf(stderr, "run failed\n");
      std::exit(1);
    }
    times.push_back(t.nsecsElapsed() / 1e6);
  }
  return Median(times);
}

bool Gzip(const QStringList& args, const QString& in, const QString& out) {
  QProcess p;
  p.setStandardInputFile(in);
  p.setStandardOutputFile(out);
  p.start(QStringLiteral("gzip"), args);
  return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// gzip's output flushed to the disk, as the packer flushes the file it writes (the unpacker's work
// copy is not flushed: the packed file stays the durable copy).
bool GzipSynced(const QStringList& args, const QString& in, const QString& out) {
  if (!Gzip(args, in, out)) return false;
  QFile f(out);
  return f.open(QIODevice::ReadWrite) && ::fsync(f.handle()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("NK_NO_MODAL", "1");
  QCoreApplication app(argc, argv);
  const int records = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = 9;

  QTemporaryDir dir;
  const QString work = dir.path() + "/TempDB", out = dir.path() + "/out", back = dir.path() + "/back";
  QDir().mkpath(work);
  QDir().mkpath(out);
  QDir().mkpath(back);
  QStringList list;
  GetDataSetFileList(1, list);
  QByteArray all;  // the same bytes, one after another, for gzip
  for (const QString& name : list) {
    QByteArray bytes;
    if (name == "ACTUAL.BTF") bytes = JournalTable(records);
    else if (name == "NOKARU.BTF") bytes = QByteArray("[SYSTEM]\r\nDataVersion=Ver. 6.2\r\n").repeated(20);
    else bytes = JournalTable(records / 100 + 1);
    Write(work + "/" + nk::DataSetDiskName(name), bytes);
    all += bytes;
  }
  Write(dir.path() + "/all.raw", all);

  const QString packed = out + "/data.bts";
  const double pack = TimeMs(runs, [&] { return PackDataFiles(packed, work, list, {}, nullptr); });
  const double unpack = TimeMs(runs, [&] { return UnpackDataFiles(packed, back, {}, {}, {}, nullptr); });
  const double gz = TimeMs(runs, [&] { return Gzip({"-6", "-c"}, dir.path() + "/all.raw", dir.path() + "/all.gz"); });
  const double gunz = TimeMs(runs, [&] { return Gzip({"-d", "-c"}, dir.path() + "/all.gz", dir.path() + "/all.out"); });
  const double gzSync =
      TimeMs(runs, [&] { return GzipSynced({"-6", "-c"}, dir.path() + "/all.raw", dir.path() + "/all.gz"); });
  const double gunzSync =
      TimeMs(runs, [&] { return GzipSynced({"-d", "-c"}, dir.path() + "/all.gz", dir.path() + "/all.out"); });

  const double mb = all.size() / 1e6;
  std::printf("records %d, tables %.1f MB, packed %.1f MB, gzip -6 %.1f MB\n", records, mb,
              QFileInfo(packed).size() / 1e6, QFileInfo(dir.path() + "/all.gz").size() / 1e6);
  std::printf("pack     %8.1f ms   gzip -6  %8.1f ms   ratio %.2f\n", pack, gz, pack / gz);
  std::printf("unpack   %8.1f ms   gzip -d  %8.1f ms   ratio %.2f\n", unpack, gunz, unpack / gunz);
  // The packer flushes what it writes to the disk, the unpacker does not; gzip flushes only when asked.
  std::printf("pack     %8.1f ms   gzip -6 + fsync %8.1f ms   ratio %.2f\n", pack, gzSync, pack / gzSync);
  std::printf("unpack   %8.1f ms   gzip -d + fsync %8.1f ms   ratio %.2f\n", unpack, gunzSync, unpack / gunzSync);
  return 0;
}
