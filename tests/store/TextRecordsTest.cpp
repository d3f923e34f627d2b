// The records an import reads from a user's comma or tab text: a CR LF always ends a record; only
// a lone LF inside a quoted cell of a file whose lines end with CR LF (a spreadsheet's line break
// in a cell) stays in its record. A quote that does not close on its own line ends with that line,
// and a comma line read so is named, because its cells after the quote run into one.
#include "store/TextFileLines.h"

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "platform/Cp932.h"

namespace {

struct RecordCase {
  const char* name;
  nk::TRecordQuotes quotes;
  const char* text;     // written as UTF-8 with a byte-order mark, exactly as given
  QStringList records;  // what the reader hands over, in order
  int unclosedLine;     // the line named for a quote left open, 0 for none
};

TEST(TextRecords, EachFileReadsAsItsLinesWithOnlyTheSpreadsheetBreakKeptInItsCell) {
  using Q = nk::TRecordQuotes;
  const RecordCase cases[] = {
      {"CR LF", Q::Comma, "a,b\r\nc,d\r\n", {"a,b", "c,d"}, 0},
      {"LF", Q::Comma, "a,b\nc,d\n", {"a,b", "c,d"}, 0},
      {"mixed ends", Q::Comma, "a,b\r\nc,d\ne,f\r\n", {"a,b", "c,d", "e,f"}, 0},
      {"spreadsheet break in a comma cell", Q::Comma, "1,\"x\ny\"\r\n2,z\r\n", {"1,\"x\ny\"", "2,z"}, 0},
      {"spreadsheet break in a tab cell", Q::Tab, "1\t\"x\ny\"\r\n2\tz\r\n", {"1\t\"x\ny\"", "2\tz"}, 0},
      {"spreadsheet break, two in one cell", Q::Comma, "1,\"x\n\ny\",9\r\n2,z", {"1,\"x\n\ny\",9", "2,z"}, 0},
      {"unclosed comma quote over CR LF lines", Q::Comma, "1,\"x\r\n2,y\r\n3,z\"\r\n", {"1,\"x", "2,y", "3,z\""}, 1},
      {"unclosed tab quote over CR LF lines", Q::Tab, "1\t\"特売\r\n2\tb\r\n3\tまとめ買い\"\r\n",
       {"1\t\"特売", "2\tb", "3\tまとめ買い\""}, 0},
      {"quote inside a tab cell", Q::Tab, "1\t12\"3\r\n2\t\"b\"c\r\n", {"1\t12\"3", "2\t\"b\"c"}, 0},
      {"quoted break in a file of LF lines", Q::Comma, "1,\"x\ny\"\n2,z\n", {"1,\"x", "y\"", "2,z"}, 1},
      {"quoted break in a tab file of LF lines", Q::Tab, "1\t\"x\ny\"\n2\tz\n", {"1\t\"x", "y\"", "2\tz"}, 0},
      {"lone LF in a quote that never closes before CR LF", Q::Comma, "1,\"x\ny\r\n2,z\r\n", {"1,\"x", "y", "2,z"}, 1},
      {"the same in a tab file", Q::Tab, "1\t\"x\ny\r\n2\tz\r\n", {"1\t\"x", "y", "2\tz"}, 0},
      {"a quote closing inside its cell after a break", Q::Comma, "1,\"x\ny\"q,2\r\n3,z\r\n", {"1,\"x", "y\"q,2", "3,z"}, 1},
      // Blanks between a closing quote and the comma or the line's end belong to no cell (the
      // comma split reads past them), so the quote still ends its cell; a text after them does not.
      {"blanks after a quote that held a break", Q::Comma, "1,\"x\ny\"  ,2\r\n3,\"p\nq\" \r\n",
       {"1,\"x\ny\"  ,2", "3,\"p\nq\" "}, 0},
      {"a text after the blanks", Q::Comma, "1,\"x\ny\" q,2\r\n3,z\r\n", {"1,\"x", "y\" q,2", "3,z"}, 1},
      // A control character, as the comma split reads it, is part of its cell.
      {"a control character after a quote that held a break", Q::Comma, "1,\"x\ny\"\x01,2\r\n3,z\r\n",
       {"1,\"x", "y\"\x01,2", "3,z"}, 1},
      {"a TAB after a quote that held a break", Q::Comma, "1,\"x\ny\"\t,2\r\n3,z\r\n", {"1,\"x\ny\"\t,2", "3,z"}, 0},
      {"a later line opening a true spreadsheet cell", Q::Comma, "1,\"x\n2,\"p\nq\"\r\n3,z\r\n",
       {"1,\"x", "2,\"p\nq\"", "3,z"}, 1},
      {"unclosed on the last line", Q::Comma, "1,a\r\n2,\"b", {"1,a", "2,\"b"}, 2},
      {"the first of two unclosed lines is named", Q::Comma, "1,a\r\n2,\"b\r\n3,\"c\r\n", {"1,a", "2,\"b", "3,\"c"}, 2},
  };
  int n = 0;
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("records_%1").arg(++n)) + QStringLiteral("/file.txt");
    ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray("\xEF\xBB\xBF") + QByteArray(c.text)));
    QStringList records;
    int unclosed = -1;
    EXPECT_TRUE(nk::ForEachTextRecord(
        path, c.quotes,
        [&records](QString& r) {
          records << r;
          return true;
        },
        {}, nullptr, &unclosed));
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(unclosed, c.unclosedLine);
  }
}

// A quote left open at the start of a large file neither gathers the file nor joins its lines.
TEST(TextRecords, AQuoteLeftOpenBeforeManyLoneLfLinesGathersNoMoreThanItsLine) {
  QByteArray text = "1,\"open\n";
  for (int i = 0; i < 20000; ++i) text += "x,0123456789\n";
  text += "2,z\r\n";
  const QString path = nktest::MakeScratchSubdir(QStringLiteral("records_long")) + QStringLiteral("/file.csv");
  ASSERT_TRUE(nktest::WriteAllBytes(path, text));
  int count = 0, unclosed = 0;
  qsizetype longest = 0;
  nk::ForEachTextRecord(
      path, nk::TRecordQuotes::Comma,
      [&](QString& r) {
        ++count;
        longest = std::max(longest, r.size());
        return true;
      },
      {}, nullptr, &unclosed);
  EXPECT_EQ(count, 20002);
  EXPECT_EQ(longest, 12);
  EXPECT_EQ(unclosed, 1);
}

}  // namespace

// The ends of a file: none at all, no line end, lone CRs, doubled quotes over a break, and the same
// spreadsheet break in a file without a mark (read in the system's code page) as with one.
TEST(TextRecords, FileEndsAndEncodingsReadAsTheirLines) {
  using Q = nk::TRecordQuotes;
  struct Case {
    const char* name;
    Q quotes;
    QByteArray bytes;  // the file, exactly
    QStringList records;
    int unclosedLine;
  };
  const QByteArray bom("\xEF\xBB\xBF");
  const Case cases[] = {
      {"empty file", Q::Comma, QByteArray(), {}, 0},
      {"one line without an end", Q::Comma, bom + "1,a", {"1,a"}, 0},
      {"lone CR lines", Q::Comma, bom + "1,a\r2,b\r", {"1,a", "2,b"}, 0},
      {"quote open over lone CR lines", Q::Comma, bom + "1,\"a\r2,b\"\r3,c\r", {"1,\"a", "2,b\"", "3,c"}, 1},
      {"doubled quotes around a spreadsheet break", Q::Comma, bom + "1,\"a\"\"b\nc\"\"\",9\r\n2,z\r\n",
       {"1,\"a\"\"b\nc\"\"\",9", "2,z"}, 0},
      {"doubled quote leaving the cell open at its end", Q::Comma, bom + "1,\"a\"\"\r\n2,z\r\n", {"1,\"a\"\"", "2,z"}, 1},
      {"code page file with a spreadsheet break", Q::Comma,
       nk::ToAnsi(u"1,\"特売\nまとめ買い\"\r\n2,食費\r\n"), {"1,\"特売\nまとめ買い\"", "2,食費"}, 0},
      {"UTF-8 file with a spreadsheet break", Q::Comma, bom + QStringLiteral("1,\"特売\nまとめ買い\"\r\n2,食費\r\n").toUtf8(),
       {"1,\"特売\nまとめ買い\"", "2,食費"}, 0},
      {"code page file with a quote left open on its last line", Q::Comma, nk::ToAnsi(u"1,特売\r\n2,\"まとめ買い"),
       {"1,特売", "2,\"まとめ買い"}, 2},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("record_ends_%1").arg(++n)) + QStringLiteral("/file.csv");
    ASSERT_TRUE(nktest::WriteAllBytes(path, c.bytes));
    QStringList records;
    int unclosed = -1;
    EXPECT_TRUE(nk::ForEachTextRecord(
        path, c.quotes,
        [&records](QString& r) {
          records << r;
          return true;
        },
        {}, nullptr, &unclosed));
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(unclosed, c.unclosedLine);
  }
}

namespace {

// A file's last line without its line end, judged by its cells against the file's other lines,
// as every reader of comma and tab text and of statements without an end mark reads it: always
// handed over (a good last line may lack a spreadsheet's trailing empty cells), and named.
TEST(TextRecords, ALastLineWithoutItsLineEndIsJudgedByTheCellsOfTheOtherLines) {
  using Q = nk::TRecordQuotes;
  struct Case {
    const char* name;
    Q quotes;
    const char* text;     // written as UTF-8 with a byte-order mark, exactly as given
    QStringList records;  // what the reader hands over
    int line;             // the line named, 0 for none
    bool shorter;         // it has fewer cells than every other line
  };
  const Case cases[] = {
      {"ended", Q::Comma, "a,b,c\r\nd,e,f\r\n", {"a,b,c", "d,e,f"}, 0, false},
      {"whole without its end", Q::Comma, "a,b,c\r\nd,e,544", {"a,b,c", "d,e,544"}, 2, false},
      {"cut inside its last cell", Q::Comma, "a,b,c\r\nd,e,5", {"a,b,c", "d,e,5"}, 2, false},
      {"a cell short", Q::Comma, "a,b,c\r\nd,e", {"a,b,c", "d,e"}, 2, true},
      {"a comma cut before its empty cell", Q::Comma, "a,b,\r\nd,e", {"a,b,", "d,e"}, 2, true},
      {"a quoted comma is no cell", Q::Comma, "a,b,c\r\n\"d,e\",f", {"a,b,c", "\"d,e\",f"}, 2, true},
      {"cut inside a quoted cell", Q::Comma, "a,b,\"c\"\r\nd,e,\"f", {"a,b,\"c\"", "d,e,\"f"}, 2, false},
      {"cut inside a quoted cell before the last", Q::Comma, "a,\"b\",c\r\nd,\"e", {"a,\"b\",c", "d,\"e"}, 2, true},
      {"a spreadsheet break in the last record", Q::Comma, "a,b,c\r\nd,\"e\nf\",g", {"a,b,c", "d,\"e\nf\",g"}, 2, false},
      {"a spreadsheet break in a short last record", Q::Comma, "a,b,c\r\nd,\"e\nf\"", {"a,b,c", "d,\"e\nf\""}, 2, true},
      {"fewer than the fewest other line only", Q::Comma, "title\r\na,b,c\r\nd,e", {"title", "a,b,c", "d,e"}, 3, false},
      {"blank lines around the others", Q::Comma, "\r\na,b\r\n \r\nc", {"", "a,b", " ", "c"}, 4, true},
      {"the only line", Q::Comma, "a", {"a"}, 0, false},
      {"a blank last line", Q::Comma, "a,b\r\n  ", {"a,b", "  "}, 0, false},
      {"tab cells", Q::Tab, "a\tb\tc\r\nd\te", {"a\tb\tc", "d\te"}, 2, true},
      {"a tab cell keeps its quote", Q::Tab, "a\tb\r\n\"c\td", {"a\tb", "\"c\td"}, 2, false},
      {"LF lines", Q::Tab, "a\tb\nc\td", {"a\tb", "c\td"}, 2, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = nktest::MakeScratchSubdir(QStringLiteral("unended_%1").arg(++n)) + QStringLiteral("/file.csv");
    ASSERT_TRUE(nktest::WriteAllBytes(path, QByteArray("\xEF\xBB\xBF") + c.text));
    QStringList records;
    nk::TUnendedLastLine last;
    last.line = -1;
    EXPECT_TRUE(nk::ForEachTextRecord(
        path, c.quotes,
        [&records](QString& r) {
          records << r;
          return true;
        },
        {}, nullptr, nullptr, &last));
    EXPECT_EQ(records, c.records);
    EXPECT_EQ(last.line, c.line);
    EXPECT_EQ(last.shorter, c.shorter);
    // The line reader (a statement's tab fields) judges the same lines alike.
    if (c.quotes == Q::Tab) {
      QStringList lines;
      nk::TUnendedLastLine byLine;
      nk::ForEachTextLine(
          path,
          [&lines](QString& l) {
            lines << l;
            return true;
          },
          {}, nullptr, &byLine);
      EXPECT_EQ(lines, c.records);
      EXPECT_EQ(byLine.line, c.line);
      EXPECT_EQ(byLine.shorter, c.shorter);
    }
    if (c.line > 0) EXPECT_TRUE(nk::UnendedLastLineNote(last).contains(QStringLiteral("（%1 行目）").arg(c.line)));
  }
}

}  // namespace
