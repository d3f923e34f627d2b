#include "store/TextFileLines.h"

#include "store/FileDef.h"

#include <vector>

namespace nk {

namespace {

constexpr qint64 kProgressBytes = 256 * 1024;

// Closes the input file on every way out.
struct ReadTextScope {
  ~ReadTextScope() { CloseReadText(); }
};

// Follows the quotes of a record as its text comes, line by line and break by break.
class QuoteScan {
 public:
  explicit QuoteScan(TRecordQuotes Quotes) : quotes_(Quotes) {}
  // Reads Text on from where the last call stopped; true when it stops inside a quoted text.
  bool Feed(QStringView Text) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
      const QChar c = Text[i];
      if (inQuote_) {
        if (c != u'"') continue;
        if (i + 1 < Text.size() && Text[i + 1] == u'"') {
          ++i;  // a doubled quote stands for one
          continue;
        }
        inQuote_ = false;
        // Text after a closing quote starts a new comma cell; in a tab cell it runs to the TAB.
        cellStart_ = quotes_ == TRecordQuotes::Comma;
        continue;
      }
      if (c == u'"' && cellStart_) {
        inQuote_ = true;
        continue;
      }
      cellStart_ = quotes_ == TRecordQuotes::Tab ? c == u'\t' : c == u',' || (c.unicode() >= 1 && c.unicode() < 0x20);
    }
    return inQuote_;
  }
  void Restart() {
    inQuote_ = false;
    cellStart_ = true;
  }

 private:
  TRecordQuotes quotes_;
  bool inQuote_ = false;
  bool cellStart_ = true;
};

}  // namespace

bool ForEachTextRecord(const QString& FileName, TRecordQuotes Quotes, const std::function<bool(QString&)>& Visit,
                       const std::function<bool(qint64)>& Progress, bool* LastLineCut, int* UnclosedLine) {
  if (UnclosedLine) *UnclosedLine = 0;
  QuoteScan scan(Quotes);
  // The lines of the record being joined, with the break that ended each, and the number of the
  // first: when the file ends inside its quote they are handed over one by one after all.
  struct Line {
    QString text;
    QString end;
  };
  std::vector<Line> open;
  int lineNo = 0, openedAt = 0;
  const auto visit = [&](QString& line) {
    ++lineNo;
    if (open.empty()) {
      scan.Restart();
      if (!scan.Feed(line)) return Visit(line);
      openedAt = lineNo;
    } else {
      scan.Feed(open.back().end);
      const bool still = scan.Feed(line);
      if (!still) {
        QString record;
        for (const Line& l : open) record += l.text + l.end;
        record += line;
        open.clear();
        return Visit(record);
      }
    }
    open.push_back({std::move(line), ReadTextLastLineEnd()});
    return true;
  };
  const bool whole = ForEachTextLine(FileName, visit, Progress, LastLineCut);
  if (!whole || open.empty()) return whole;
  if (UnclosedLine) *UnclosedLine = openedAt;
  for (Line& l : open)
    if (!Visit(l.text)) return false;
  return true;
}

QString UnclosedQuoteNote(int Line) {
  return QStringLiteral("ファイルの %1 行目で「\"」で始まる項目が、ファイルの最後まで閉じられていません。\r\r"
                        "この行から後は、改行ごとに１行のデータとして読み込みました。内容を確かめてから取り込んでください。")
      .arg(Line);
}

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
