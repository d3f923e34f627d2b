// The intermediate statement file "Temp/DLFile.TXT": its path, writer and reader.
#include "exchange/DLFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "store/FileDef.h"
#include "store/TypeDef.h"

namespace nk {

QString DLFilePath() { return UserPath + QStringLiteral("Temp/DLFile.TXT"); }

bool DeleteDLFile() {
  const QString path = DLFilePath();
  if (!QFileInfo::exists(path)) return true;
  return QFile::remove(path);
}

QString DLAmountText(Currency Value) {
  const int64_t raw = Value.raw;
  const bool negative = raw < 0;
  // The magnitude as unsigned, so the most negative value is written too.
  const uint64_t mag = negative ? uint64_t(0) - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
  QString text = QString::number(mag / 10000);
  uint64_t frac = mag % 10000;
  if (frac != 0) {
    QString digits = QString::number(frac).rightJustified(4, u'0');
    while (digits.endsWith(u'0')) digits.chop(1);
    text += u'.' + digits;
  }
  return negative ? u'-' + text : text;
}

TDLFileWriter::TDLFileWriter() {
  QDir().mkpath(QFileInfo(DLFilePath()).absolutePath());
  OpenWriteText(DLFilePath(), true);
  open_ = true;
}

TDLFileWriter::~TDLFileWriter() {
  // An unfinished writer leaves the old file: the next OpenWriteText discards this output.
}

void TDLFileWriter::Line(const QStringList& Fields) {
  QString line;
  for (int i = 0; i < Fields.size(); ++i) {
    if (i > 0) line += u'\t';
    QString field = Fields[i];
    for (QChar& c : field)
      if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
    line += field;
  }
  WriteTextLine(line);
  ++lines_;
}

void TDLFileWriter::Close() {
  if (!open_) return;
  open_ = false;
  CloseWriteText();
}

QStringList ReadDLFileLines(const QString& path) {
  QStringList lines;
  if (!QFileInfo(path).isFile()) return lines;
  try {
    OpenReadText(path, true);
    QString line;
    while (!EofReadText()) {
      ReadTextLine(line, TLineEnds::Any);
      lines << line;
    }
    CloseReadText();
  } catch (...) {
    CloseReadText();
    return {};
  }
  // A last line end leaves no empty line behind it.
  while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace nk
