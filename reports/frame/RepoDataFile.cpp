/*
 * Turns a rows file into lines or comma-text fields in stages: the bytes are read whole, decoded
 * by their leading mark, split into lines and, if wanted, into fields. A failed open or read gives
 * nullopt, while an empty file gives an empty list, so callers can tell the two apart.
 */
#include "reports/frame/RepoDataFile.h"

#include <QFile>

#include "platform/Cp932.h"
#include "store/CommonIni.h"

namespace nk::repo {

QString DecodeRowsText(const QByteArray& bytes) {
  // The mask rounds down to whole 2-byte units: 9 bytes leave 7 after the mark, and 6 are decoded.
  if (bytes.startsWith("\xFF\xFE")) return nk::FromUtf16LE(bytes.constData() + 2, (bytes.size() - 2) & ~qsizetype(1));
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  return nk::FromAnsi(bytes);
}

QStringList SplitRowsLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    lines << text.mid(start, i - start);
    // Skips the LF of a CR LF pair, which would otherwise add an empty line.
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  if (start < n) lines << text.mid(start);
  return lines;
}

QList<QStringList> SplitRowsFields(const QStringList& lines) {
  QList<QStringList> rows;
  rows.reserve(lines.size());
  for (const QString& line : lines) rows << nk::SplitCommaText(line, false);
  return rows;
}

std::optional<QStringList> ReadRowsFileLines(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  // readAll can return partial data on an error, so the state is checked before decoding.
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  return SplitRowsLines(DecodeRowsText(bytes));
}

std::optional<QList<QStringList>> ReadRowsFileFields(const QString& path) {
  const auto lines = ReadRowsFileLines(path);
  if (!lines) return std::nullopt;
  return SplitRowsFields(*lines);
}

}  // namespace nk::repo
