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

// The longest text a record joined over line breaks may hold. A quoted cell is a memo or a
// name, never this long: a quote left open by mistake near the start of a large file would
// otherwise gather the rest of the file in memory, or into one record if another quote closed it.
constexpr qsizetype kMaxJoinedChars = 64 * 1024;

// Follows the quotes of a record as its text comes, line by line and break by break.
class QuoteScan {
 public:
  enum State {
    Closed,  // every quote has closed
    Open,    // the text stops inside a quoted text
    Broken,  // a quoted text that ran over a line break closed inside its cell
  };
  explicit QuoteScan(TRecordQuotes Quotes) : quotes_(Quotes) {}
  // Reads Text on from where the last call stopped.
  State Feed(QStringView Text) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
      const QChar c = Text[i];
      if (inQuote_) {
        if (c == u'\r' || c == u'\n') crossed_ = true;
        if (c != u'"') continue;
        if (i + 1 < Text.size() && Text[i + 1] == u'"') {
          ++i;  // a doubled quote stands for one
          continue;
        }
        inQuote_ = false;
        // A quote that held a line break must end its cell as a spreadsheet writes it: a text
        // running on after it shows the quote belonged to another cell (one left open by
        // mistake, closed by the next quoted cell), and the lines are not one record.
        if (crossed_ && i + 1 < Text.size() && !CellEnd(Text[i + 1])) return Broken;
        crossed_ = false;
        // Text after a closing quote starts a new comma cell; in a tab cell it runs to the TAB.
        cellStart_ = quotes_ == TRecordQuotes::Comma;
        continue;
      }
      if (c == u'"' && cellStart_) {
        inQuote_ = true;
        continue;
      }
      cellStart_ = CellEnd(c);
    }
    return inQuote_ ? Open : Closed;
  }
  void Restart() {
    inQuote_ = crossed_ = false;
    cellStart_ = true;
  }

 private:
  // A character after which the next cell starts.
  bool CellEnd(QChar c) const {
    return quotes_ == TRecordQuotes::Tab ? c == u'\t' : c == u',' || (c.unicode() >= 1 && c.unicode() < 0x20);
  }
  TRecordQuotes quotes_;
  bool inQuote_ = false;
  bool crossed_ = false;  // the open quote has run over a line break
  bool cellStart_ = true;
};

}  // namespace

bool ForEachTextRecord(const QString& FileName, TRecordQuotes Quotes, const std::function<bool(QString&)>& Visit,
                       const std::function<bool(qint64)>& Progress, bool* LastLineCut, int* UnclosedLine) {
  if (UnclosedLine) *UnclosedLine = 0;
  QuoteScan scan(Quotes);
  // The lines of the record being joined, with the break that ended each, and the number of the
  // first: when its quote does not close as a cell's end they are handed over one by one after all.
  struct Line {
    QString text;
    QString end;
  };
  std::vector<Line> open;
  qsizetype openChars = 0;
  int lineNo = 0, openedAt = 0;
  bool lineByLine = false;  // a quote went wrong: from there on every line is a record
  // Hands over the lines held and Line itself one by one, and reads the rest of the file so.
  const auto giveUp = [&](QString& line) {
    lineByLine = true;
    if (UnclosedLine) *UnclosedLine = openedAt;
    for (Line& l : open)
      if (!Visit(l.text)) return false;
    std::vector<Line>().swap(open);
    return Visit(line);
  };
  const auto visit = [&](QString& line) {
    ++lineNo;
    if (lineByLine) return Visit(line);
    if (open.empty()) {
      scan.Restart();
      if (scan.Feed(line) == QuoteScan::Closed) return Visit(line);
      openedAt = lineNo;
      openChars = 0;
    } else {
      scan.Feed(open.back().end);
      const QuoteScan::State state = scan.Feed(line);
      if (state == QuoteScan::Broken || openChars + line.size() > kMaxJoinedChars) return giveUp(line);
      if (state == QuoteScan::Closed) {
        QString record;
        for (const Line& l : open) record += l.text + l.end;
        record += line;
        open.clear();
        return Visit(record);
      }
    }
    openChars += line.size() + 2;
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
  return QStringLiteral("ファイルの %1 行目で「\"」で始まる項目が、正しく閉じられていません。\r\r"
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
