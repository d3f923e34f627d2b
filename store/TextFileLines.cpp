#include "store/TextFileLines.h"

#include "store/FileDef.h"

namespace nk {

namespace {

constexpr qint64 kProgressBytes = 256 * 1024;

// Closes the input file on every way out.
struct ReadTextScope {
  ~ReadTextScope() { CloseReadText(); }
};

}  // namespace

bool ForEachTextLine(const QString& FileName, const std::function<bool(QString&)>& Visit,
                     const std::function<bool(qint64)>& Progress, bool* LastLineCut) {
  ReadTextScope scope;
  if (LastLineCut) *LastLineCut = false;
  OpenReadText(FileName, true);
  qint64 told = 0;
  QString line;
  while (!EofReadText()) {
    ReadTextLine(line, TLineEnds::Any);
    if (ReadTextLastLineCut()) {
      if (LastLineCut) *LastLineCut = true;
      continue;
    }
    if (!Visit(line)) return false;
    if (!Progress) continue;
    const qint64 read = ReadTextPosition();
    if (read - told < kProgressBytes) continue;
    told = read;
    if (!Progress(read)) return false;
  }
  return true;
}

QString ReadingGuessNote(const TTextEncodingUsed& Reading) {
  if (Reading.certain) {
    if (!Reading.damaged) return {};
    const QString name = Reading.encoding == TTextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("UTF-16");
    return QStringLiteral("ファイルの文字コード %1 として読み取れない文字があり、「\uFFFD」に置き換えて読み込みました。\r\r"
                          "置き換えた文字のある行は、内容を確かめてから取り込んでください。")
        .arg(name);
  }
  const QString name = Reading.encoding == TTextEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("シフトJIS");
  return QStringLiteral("ファイルの文字コードを %1 と判断して読み込みました。\r\r"
                        "文字が正しく表示されていない場合は、ファイルをBOM付きのUTF-8で保存してから"
                        "取り込んでください。")
      .arg(name);
}

QString OutOfMemoryReadMessage() {
  return QStringLiteral("メモリが足りないため、ファイルを読み込めませんでした。\r\r"
                        "ファイルをいくつかに分けてから取り込んでください。");
}

QString ReadCancelledMessage() { return QStringLiteral("ファイルの読み込みを中止しました。"); }

}  // namespace nk
