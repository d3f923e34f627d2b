#include "store/TextFileLines.h"

#include "store/CommonIni.h"
#include "store/FileDef.h"

#include <limits>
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
        // mistake, closed by the next quoted cell), and the lines are not one record. Blanks
        // before the comma or the line's end belong to no comma cell (the split reads past them).
        if (crossed_) {
          qsizetype next = i + 1;
          if (quotes_ == TRecordQuotes::Comma)
            while (next < Text.size() && Text[next] == u' ') ++next;
          if (next < Text.size() && !CellEnd(Text[next])) return Broken;
        }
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
  // A character after which the next cell starts: in a comma file as its readers split it (store/
  // CommonIni.h SplitCommaText, blanks and control characters inside items).
  bool CellEnd(QChar c) const { return c == u'\t' || (quotes_ == TRecordQuotes::Comma && c == u','); }
  TRecordQuotes quotes_;
  bool inQuote_ = false;
  bool crossed_ = false;  // the open quote has run over a line break
  bool cellStart_ = true;
};

// The one rule for a last line without its line end (TUnendedLastLine): each non-blank line read
// is shown to it; it keeps the fewest cells of the lines that ended, and judges the one that did not.
class UnendedJudge {
 public:
  UnendedJudge(TUnendedLastLine* Out, TRecordQuotes Quotes) : out_(Out), quotes_(Quotes) {
    if (out_) *out_ = {};
  }
  // Set before the line is handed over, so a reader's visit can tell it.
  void See(const QString& Text, bool Ended, int LineNo) {
    if (!out_ || Blank(Text)) return;
    // Only fewer cells than the fewest so far count: a comma line is walked no further than that.
    const int cells = quotes_ == TRecordQuotes::Comma
                          ? CommaItemCount(Text, /*blankSeparates=*/false,
                                           fewest_ < 0 ? std::numeric_limits<int>::max() : fewest_)
                          : static_cast<int>(Text.count(u'\t')) + 1;
    if (Ended) {
      if (fewest_ < 0 || cells < fewest_) fewest_ = cells;
      return;
    }
    if (fewest_ < 0) return;  // the file's only line: nothing to judge it by
    out_->line = LineNo;
    out_->shorter = cells < fewest_;
  }

 private:
  // As the imports take a blank line: nothing but characters U+0000 .. U+0020.
  static bool Blank(const QString& Text) {
    for (QChar c : Text)
      if (c.unicode() > 0x20) return false;
    return true;
  }
  TUnendedLastLine* out_;
  TRecordQuotes quotes_;
  int fewest_ = -1;
};

}  // namespace

QString UnendedLastLineNote(const TUnendedLastLine& Last) {
  if (Last.line <= 0) return {};
  const QString head = Last.shorter
                           ? QStringLiteral("ファイルの最後の行（%1 行目）が改行で終わっておらず、ほかの行より項目が少なくなっています。")
                           : QStringLiteral("ファイルの最後の行（%1 行目）が改行で終わっていません。");
  return head.arg(Last.line) +
         QStringLiteral("ファイルが途中で切れている場合は、この行の終わりが欠けていることがあります。\r\r"
                        "この行は読み込みました。内容を確かめてから取り込んでください。");
}

bool ForEachTextRecord(const QString& FileName, TRecordQuotes Quotes, const std::function<bool(QString&)>& Visit,
                       const std::function<bool(qint64)>& Progress, bool* LastLineCut, int* UnclosedLine,
                       TUnendedLastLine* Unended) {
  if (UnclosedLine) *UnclosedLine = 0;
  UnendedJudge judge(Unended, Quotes);
  // How the file's records end, learnt from the first one: a lone LF inside quotes stays in its
  // cell only where records end with CR LF (a spreadsheet's file).
  enum class Ends { Unknown, CrLf, Other } ends = Ends::Unknown;
  struct Line {
    QString text;
    QString end;  // the break that ended it, empty after the last one
    int no;       // counted from 1 over every line of the file
  };
  std::vector<Line> open;  // the lines of a record whose quote runs over lone LFs, held until it closes
  qsizetype openChars = 0;
  QuoteScan scan(Quotes);
  // A line handed over as a record of its own. A comma cell opened by a quote it leaves open runs
  // to the line's end with the cells after it: the first such line is named.
  const auto alone = [&](QString& text, bool quoteOpen, int no, bool ended) {
    judge.See(text, ended, no);
    if (quoteOpen && Quotes == TRecordQuotes::Comma && UnclosedLine && *UnclosedLine == 0) *UnclosedLine = no;
    return Visit(text);
  };
  std::function<bool(Line&&)> take;
  // The held lines did not make one record: the first, whose quote did not close on its line,
  // ends with it; the others are read again from the start of a record.
  const auto split = [&](std::vector<Line>& lines) {
    if (!alone(lines.front().text, true, lines.front().no, true)) return false;
    for (size_t i = 1; i < lines.size(); ++i)
      if (!take(std::move(lines[i]))) return false;
    return true;
  };
  take = [&](Line&& l) -> bool {
    if (open.empty()) {
      scan.Restart();
      const QuoteScan::State state = scan.Feed(l.text);
      if (state == QuoteScan::Open && l.end == u"\n" && ends != Ends::Other) {
        openChars = l.text.size() + 1;
        open.push_back(std::move(l));
        return true;
      }
      if (ends == Ends::Unknown && !l.end.isEmpty()) ends = l.end == u"\r\n" ? Ends::CrLf : Ends::Other;
      return alone(l.text, state != QuoteScan::Closed, l.no, !l.end.isEmpty());
    }
    scan.Feed(open.back().end);
    const QuoteScan::State state = scan.Feed(l.text);
    openChars += l.text.size() + 1;
    if (state == QuoteScan::Open && l.end == u"\n" && openChars <= kMaxJoinedChars) {
      open.push_back(std::move(l));
      return true;
    }
    const bool recordEnd = l.end == u"\r\n" || (ends == Ends::CrLf && (l.end.isEmpty() || l.end == u"\n"));
    if (state == QuoteScan::Closed && recordEnd && openChars <= kMaxJoinedChars) {
      QString record;
      for (const Line& h : open) record += h.text + h.end;
      record += l.text;
      const int first = open.front().no;
      open.clear();
      ends = Ends::CrLf;
      judge.See(record, !l.end.isEmpty(), first);
      return Visit(record);
    }
    std::vector<Line> lines;
    lines.swap(open);
    lines.push_back(std::move(l));
    return split(lines);
  };
  int lineNo = 0;
  const bool whole = ForEachTextLine(
      FileName, [&](QString& line) { return take({std::move(line), ReadTextLastLineEnd(), ++lineNo}); }, Progress,
      LastLineCut);
  if (!whole) return false;
  while (!open.empty()) {
    std::vector<Line> lines;
    lines.swap(open);
    if (!split(lines)) return false;
  }
  return true;
}

QString UnclosedQuoteNote(int Line) {
  return QStringLiteral("ファイルの %1 行目で「\"」で始まる項目が、正しく閉じられていません。\r\r"
                        "この項目はその行の終わりまでとして読み込み、次の行からは別のデータとして読み込みました。"
                        "内容を確かめてから取り込んでください。")
      .arg(Line);
}

bool ForEachTextLine(const QString& FileName, const std::function<bool(QString&)>& Visit,
                     const std::function<bool(qint64)>& Progress, bool* LastLineCut, TUnendedLastLine* Unended) {
  ReadTextScope scope;
  if (LastLineCut) *LastLineCut = false;
  UnendedJudge judge(Unended, TRecordQuotes::Tab);
  int lineNo = 0;
  OpenReadText(FileName, true);
  qint64 told = 0;
  QString line;
  while (!EofReadText()) {
    ReadTextLine(line, TLineEnds::Any);
    if (ReadTextLastLineCut()) {
      if (LastLineCut) *LastLineCut = true;
      continue;
    }
    ++lineNo;
    judge.See(line, !ReadTextLastLineEnd().isEmpty(), lineNo);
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
