#pragma once
// Large input files for the import benchmarks, and the process's peak memory.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/resource.h>

#include <functional>

namespace nkbench {

// The peak resident memory of the process so far, in MB.
inline double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Writes `path` once (a file already there is kept): `head`, then the lines `line(n)` gives for
// n = 0, 1, … until about `bytes` bytes are written, in blocks of a megabyte, then `tail`.
inline QString WriteLargeFile(const QString& path, qint64 bytes, const QByteArray& head,
                              const std::function<QByteArray(qint64)>& line, const QByteArray& tail = {}) {
  if (QFile::exists(path)) return path;
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return path;
  f.write(head);
  QByteArray block;
  qint64 written = 0;
  for (qint64 n = 0; written + block.size() < bytes; ++n) {
    block += line(n);
    if (block.size() >= (1 << 20)) {
      written += block.size();
      f.write(block);
      block.clear();
    }
  }
  f.write(block);
  f.write(tail);
  return path;
}

}  // namespace nkbench
