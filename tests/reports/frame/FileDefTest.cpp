// The report export writer: records and cells of the four formats, their encodings, the golden
// files of a small report, and the same report read back by LibreOffice.
#include "print/ExportWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <sys/resource.h>

#include <csignal>

#include "common/LibreOffice.h"
#include "common/TestSupport.h"
#include "data/ReportRequest.h"
#include "platform/Cp932.h"
#include "platform/Exception.h"
#include "reports/frame/ReportLayout.h"
#include "store/TypeDef.h"

using namespace nk;
using namespace nk::repo;

namespace {

// The lines of a written file, decoded by its byte-order mark.
QStringList FileLines(const QString& path) {
  // The two bytes of the mark are skipped before decoding; a file without them is read as ANSI
  // text.
  const QByteArray bytes = nktest::ReadAllBytes(path);
  const QString text = bytes.startsWith("\xFF\xFE") ? nk::FromUtf16LE(bytes.constData() + 2, bytes.size() - 2)
                                                    : nk::FromAnsi(bytes);
  QStringList lines = text.split(QStringLiteral("\r\n"));
  // The line break that ends the file leaves one empty piece after the split. Only that one is
  // dropped, so an empty line that was really written still counts as a line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

class ReportFileTest : public ::testing::Test {
 protected:
  // The writer keeps its title, type, date format and Unicode flag in globals, so each test starts
  // from known values here and TearDown puts them back for the tests that follow.
  void SetUp() override {
    dir_ = nktest::MakeScratchSubdir(QStringLiteral("report_files")) + u'/';
    keptFmt_ = ReportLayout.DateFmt;
    ReportFileTitle = QStringLiteral("<家計> & 報告書");
    ReportLayout.DateFmt = QStringLiteral("yyyy/mm/dd");
    CheckUnicodeText(QString(), true);
  }
  void TearDown() override {
    // A test that stopped halfway may leave its file open; with nothing open this call does
    // nothing.
    CloseReportFile();
    ReportFileTitle.clear();
    ReportLayout.DateFmt = keptFmt_;
    ReportFileType = rfSylk;
  }
  // Opens a file of the type, runs body and returns the lines after the header (SYLK: after the
  // default format record; HTML: after "<body>").
  QStringList Body(int type, const std::function<void()>& body, const QString& name = QStringLiteral("body")) {
    // The type must be set before the file opens, because OpenReportFile takes only the path and
    // writes the header that belongs to the type.
    ReportFileType = type;
    path_ = dir_ + name;
    OpenReportFile(path_);
    body();
    CloseReportFile();
    // The file is read back only after CloseReportFile, so the closing records are part of the
    // result: "E" for SYLK, the end tags for HTML.
    QStringList lines = FileLines(path_);
    const QString last = type == rfSylk ? QStringLiteral("F;P0;DG0G8;M270") : QStringLiteral("<body>");
    const qsizetype at = lines.indexOf(last);
    // Text and CSV files have no such header line, so the search gives -1 and the whole file is
    // returned.
    return at >= 0 ? lines.mid(at + 1) : lines;
  }
  QString dir_;
  QString path_;
  QString keptFmt_;
};

TEST_F(ReportFileTest, SylkNumberTextAndDateCells) {
  // The cell calls are stored as functions because they can run only while Body has the file open.
  struct Case {
    const char* what;
    std::function<void()> write;
    QStringList lines;
  };
  // The value record carries the bare number and the P format carries the look: "(1,234)" becomes
  // K1234 with P13, which shows the parentheses again. A text that is no number, such as "--- ",
  // goes out in quotes instead. In a text ";" is doubled, since a single one separates the fields
  // of a SYLK record.
  const Case cases[] = {
      {"two decimals select P8", [] { SylkNumberCell(7, QStringLiteral("1,234.50")); },
       {"F;FG0R;P8;X7", "C;K1234.50"}},
      {"parentheses select P13", [] { SylkNumberCell(7, QStringLiteral("(1,234)")); }, {"F;FG0R;P13;X7", "C;K1234"}},
      {"a placeholder is a text", [] { SylkNumberCell(3, QStringLiteral("--- "), QStringLiteral("SM28")); },
       {"F;FG0R;SM28;X3", "C;K\"--- \""}},
      {"the marks of a figure past the range are a text",
       [] { SylkNumberCell(3, QStringLiteral("#################"), QStringLiteral("SM28")); },
       {"F;FG0R;SM28;X3", "C;K\"#################\""}},
      {"seven decimals take the last format", [] { SylkNumberCell(2, QStringLiteral("0.1234567")); },
       {"F;FG0R;P12;X2", "C;K0.1234567"}},
      {"plain numbers have no separators", [] { SylkPlainNumberCell(2, QStringLiteral("1,234.5")); },
       {"F;FG0R;P21;X2", "C;K1234.5"}},
      {"an alignment part replaces the default",
       [] { SylkNumberCell(4, QStringLiteral("-5"), QStringLiteral("SM28"), QStringLiteral("FG0L")); },
       {"F;P6;SM28;FG0L;X4", "C;K-5"}},
      {"an empty number has only its format", [] { SylkNumberCell(4, QString()); }, {"F;FG0R;P6;X4"}},
      {"a text keeps ; and loses line breaks",
       [] { SylkTextCell(2, QStringLiteral("食費;外食\r\n夜"), QStringLiteral("SM28"), QString(), QStringLiteral("SB")); },
       {"F;SM28;SB;X2", "C;K\"食費;;外食 夜\""}},
      {"a blank text has only its format", [] { SylkTextCell(2, QStringLiteral("  ")); }, {"F;X2"}},
      {"a full-width blank is a text", [] { SylkTextCell(4, QStringLiteral("　"), QStringLiteral("SM7")); },
       {"F;SM7;X4", "C;K\"　\""}},
      {"a format cell", [] { SylkFormatCell(5, QStringLiteral("SB;")); }, {"F;SB;M7;X5"}},
      {"column widths", [] { SylkColumnWidths({12, 30}); }, {"F;W1 1 12", "F;W2 2 30"}},
      {"rows count from 1",
       [] {
         // The writer counts the rows itself, starting again at 1 for each file. Cell records name
         // only their column (X), so they land in the row of the last Y record.
         SylkNewRow(QStringLiteral("M270"));
         SylkNewRow(QStringLiteral("M360"));
       },
       {"F;M270;R1", "F;Y1", "F;M360;R2", "F;Y2"}},
      {"a date", [] { SylkDateCell(1, 0, QStringLiteral("2024/04/01"), ReportLayout.DateFmt); }, {"F;P2;FG0C;X1", "C;K45383"}},
  };
  for (const Case& c : cases) {
    QStringList want;
    for (const QString& l : c.lines) want << l;
    // Body cuts the header but not the end record, so each expected list closes with "E".
    want << QStringLiteral("E");
    EXPECT_EQ(Body(rfSylk, c.write), want) << c.what;
  }
}

TEST_F(ReportFileTest, SylkDateFormatsAndWeekdayColumn) {
  struct Case {
    const char* fmt;
    int weekCol;
    QStringList lines;
  };
  // The date cell holds the day's serial number, 45383 for 2024/04/01, whatever the format. The
  // weekday gets a cell of its own only when the format contains "(aaa)" and a weekday column is
  // given; with a column but no "(aaa)" that cell has just its format. Column 0 means no weekday
  // cell, and the date is then centred instead of right-aligned in the first two cases.
  const Case cases[] = {
      {"mm/dd(aaa)", 2, {"F;P1;FG0R;X1", "C;K45383", "F;X2", "C;K\"(月)\""}},
      {"mm/dd(aaa)", 0, {"F;P1;FG0C;X1", "C;K45383"}},
      {"gee/mm/dd", 2, {"F;P4;FG0C;X1", "C;K45383", "F;X2"}},
      {"ee/mm/dd(aaa)", 0, {"F;P5;FG0C;X1", "C;K45383"}},
      {"yy/mm/dd", 0, {"F;P3;FG0C;X1", "C;K45383"}},
      {"dd.mm.yy", 0, {"F;P3;FG0C;X1", "C;K45383"}},
  };
  for (const Case& c : cases) {
    ReportLayout.DateFmt = QString::fromLatin1(c.fmt);
    QStringList want;
    for (const QString& l : c.lines) want << l;
    want << QStringLiteral("E");
    EXPECT_EQ(Body(rfSylk, [&] { SylkDateCell(1, c.weekCol, QStringLiteral("2024/04/01"), ReportLayout.DateFmt); }), want) << c.fmt;
  }
  ReportLayout.DateFmt = QStringLiteral("mm/dd(aaa)");
  // An empty date still writes the formats of both columns, so the row keeps its look, but no
  // value record.
  EXPECT_EQ(Body(rfSylk, [] { SylkDateCell(1, 2, QString(), ReportLayout.DateFmt); }), QStringList({"F;P1;FG0R;X1", "F;X2", "E"}));
}

TEST_F(ReportFileTest, FieldLinesStopAtTheFirstNull) {
  // "[NULL]" ends the line: neither it nor anything after it is written, and no separator is left
  // behind. The comma in the second field forces quotes in CSV, while the TAB-separated text needs
  // none.
  const QStringList fields = {"2024/05/01", "給与, 5月", "[NULL]", "never"};
  EXPECT_EQ(Body(rfText, [&] { WriteFieldsLine(fields); }), QStringList({"2024/05/01\t給与, 5月"}));
  EXPECT_EQ(Body(rfCsv, [&] { WriteFieldsLine(fields); }), QStringList({"2024/05/01,\"給与, 5月\""}));
  // A marker in first place still gives a line, an empty one, so the line count of the report does
  // not change.
  EXPECT_EQ(Body(rfCsv, [] { WriteFieldsLine({"[NULL]", "x"}); }), QStringList({""}));
}

// Each field stays one cell: in text a TAB or line break of a field is a blank; in CSV it stays
// inside the quoted cell, and a field a spreadsheet would run is marked as text, while numbers
// and the dashes for no figure are not.
TEST_F(ReportFileTest, FieldsStayOneCellEach) {
  // Fields that look alike at the start are treated differently: "=1+2" and "@x" get an apostrophe
  // in CSV, while "-1,234" and "--- " start with a minus and must stay unmarked. The empty field
  // at the end leaves a trailing TAB in the text format.
  const QStringList fields = {"=1+2", "昼食\t社食", "夕食\r\n外食", "-1,234", "--- ", "@x", ""};
  EXPECT_EQ(Body(rfText, [&] { WriteFieldsLine(fields); }),
            QStringList({"=1+2\t昼食 社食\t夕食 外食\t-1,234\t--- \t@x\t"}));
  // FileLines splits at every line break, also inside quotes, so the one cell with "夕食" and "外食"
  // shows up as the end of one entry and the start of the next.
  EXPECT_EQ(Body(rfCsv, [&] { WriteFieldsLine(fields); }),
            QStringList({"'=1+2,\"昼食\t社食\",\"夕食", "外食\",\"-1,234\",\"--- \",'@x"}));
}

TEST_F(ReportFileTest, HtmlCellsRowsAndClasses) {
  struct Case {
    const char* what;
    std::function<void()> write;
    QStringList lines;
  };
  // The row height is written on the first cell of a row only, which is why the same call gives
  // different tags depending on its place in the row. Class names go out in lower case.
  const Case cases[] = {
      {"a negative number takes the red twin",
       [] {
         // Both a minus sign and parentheses count as negative. Only the part of the class before
         // the underscore is exchanged, so M5_T1 becomes m9_t1 and keeps its suffix.
         HtmlNumberCell(QStringLiteral("-5"), QStringLiteral("M28"), haRight);
         HtmlNumberCell(QStringLiteral("(-1,234)"), QStringLiteral("M5_T1"), haRight);
         HtmlNumberCell(QStringLiteral("7"), QStringLiteral("M28"), haRight);
       },
       {"<tr>", "  <td height=\"18\" align=\"right\" class=\"m29\">-5</td>", "  <td align=\"right\" class=\"m9_t1\">(-1,234)</td>",
        "  <td align=\"right\" class=\"m28\">7</td>", "</tr>"}},
      {"texts are escaped, blanks shown as the full-width blank",
       [] {
         // The span of 2 and the single cell after it fill the three columns of the table.
         HtmlSpanCell(2, QStringLiteral("<&>"), QStringLiteral("M17"), haCenter, HtmlColor(RGBColor(255, 0, 16)));
         HtmlCell(QStringLiteral(" "), QString(), haLeft);
       },
       {"<tr>", "  <td colspan=\"2\" bgcolor=\"#ff0010\" height=\"18\" align=\"center\" class=\"m17\">&lt;&amp;&gt;</td>",
        "  <td align=\"left\">　</td>", "</tr>"}},
      {"blanks and control characters make a blank cell, a full-width blank is a text",
       [] {
         HtmlCell(QStringLiteral("\t\x01 "), QStringLiteral("M7"), haLeft);
         HtmlCell(QStringLiteral("　"), QStringLiteral("M7"), haLeft);
         HtmlCell(QStringLiteral("a"), QStringLiteral("M7"), haLeft);
       },
       {"<tr>", "  <td height=\"18\" align=\"left\" class=\"m7\">　</td>", "  <td align=\"left\" class=\"m7\">　</td>",
        "  <td align=\"left\" class=\"m7\">a</td>", "</tr>"}},
      {"empty cells",
       [] {
         // Of two M7 cells in a row the first has to carry the height and keeps its class, while
         // the second is written bare; M28 keeps its class in any case here.
         HtmlEmptyCell(QStringLiteral("M7"));
         HtmlEmptyCell(QStringLiteral("M7"));
         HtmlEmptyCell(QStringLiteral("M28"));
       },
       {"<tr>", "  <td height=\"18\" class=\"m7\">　</td>", "  <td></td>", "  <td class=\"m28\">　</td>", "</tr>"}},
      {"a row without cells is a spacer row, also the last one before the table's end",
       [] {},
       {"<tr>", "  <td>　</td>", "</tr>"}},
      {"a row not full is closed at the end",
       [] { HtmlCell(QStringLiteral("a"), QStringLiteral("M7"), haLeft); },
       {"<tr>", "  <td height=\"18\" align=\"left\" class=\"m7\">a</td>", "</tr>"}},
  };
  for (const Case& c : cases) {
    // A column of n characters becomes 8n + 5 pixels: 3 gives 29 and 5 gives 45. The table width
    // is their sum, 29 + 45 + 29 = 103.
    QStringList want = {"<table cellspacing=\"0\" cellpadding=\"0\" width=\"103\">", "<col width=\"29\">",
                        "<col width=\"45\">", "<col width=\"29\">"};
    for (const QString& l : c.lines) want << l;
    want << QStringList{"</table>", "</body>", "</html>"};
    EXPECT_EQ(Body(rfHtml,
                   [&] {
                     // The table has to start before the first row. No call ends a row or the
                     // table: the missing "</tr>", "</table>" and page end are written by the time
                     // CloseReportFile returns.
                     HtmlTableStart({3, 5, 3});
                     HtmlNewRow(18);
                     c.write();
                   }),
              want)
        << c.what;
  }
  // The pairs follow no fixed step (M28 to M29, M5 to M9, M38 to M36), so a new class needs its
  // own pair. A name without a red twin comes back unchanged.
  EXPECT_EQ(HtmlRedClass(QStringLiteral("M38")), QStringLiteral("M36"));
  EXPECT_EQ(HtmlRedClass(QStringLiteral("m28")), QStringLiteral("m28"));  // compared as passed
  EXPECT_EQ(HtmlColor(clBlack), QStringLiteral("#000000"));
  EXPECT_EQ(RepeatText(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
  EXPECT_EQ(RepeatText(QStringLiteral("ab"), 0), QString());
}

// The title block: the period and creation date, the group row (written, blank or left
// empty), the title, and a note row only where there is one.
TEST_F(ReportFileTest, TitleBlockInEveryFormat) {
  TFileTitleBlock block;
  block.Title = QStringLiteral("カテゴリー明細");
  block.Left = QStringLiteral("2024/01/01 ～ 2024/12/31");
  block.Made = QStringLiteral("作成日：2024/12/31");
  block.TextLines = {QStringLiteral("期間：2024/01/01 ～ 2024/12/31")};
  // The two width lists differ on purpose: SYLK has five columns here, HTML four. With
  // HtmlLeftSpan 3 the period covers the first three HTML columns and the creation date takes the
  // fourth.
  block.SylkWidths = {1, 9, 20, 10, 1};
  block.HtmlWidths = {1, 9, 20, 1};
  block.SylkTitleCol = 3;
  block.HtmlLeftSpan = 3;
  TFileTitleBlock grouped = block;
  grouped.Group = QStringLiteral("食費");
  grouped.TextLines << QStringLiteral("グループ：食費");
  TFileTitleBlock emptyGroup = block;
  // A group that was never set and a group set to an empty text are two states. In SYLK the first
  // writes nothing into row 2, the second writes the format record of the cell without a value.
  emptyGroup.Group = QString();
  TFileTitleBlock noted = block;
  noted.Comment = QStringLiteral("（※単価は概算です。）");
  // The list ends with the opening of row 2, so the records of a group cell can follow directly.
  // Without a group the row stays empty and the title is still in row 3.
  const QStringList sylkHead = {"F;W1 1 1", "F;W2 2 9", "F;W3 3 20", "F;W4 4 10", "F;W5 5 1",
                                 "F;M270;R1", "F;Y1", "F;SM17;X1", "C;K\"2024/01/01 ～ 2024/12/31\"",
                                 "F;FG0R;SM7;X5", "C;K\"作成日：2024/12/31\"", "F;M270;R2", "F;Y2"};
  const QStringList sylkTitle = {"F;M350;R3", "F;Y3", "F;SM21;X3", "C;K\"カテゴリー明細\""};
  const QStringList htmlHead = {"<table cellspacing=\"0\" cellpadding=\"0\" width=\"268\">",
                                "<col width=\"13\">",
                                "<col width=\"77\">",
                                "<col width=\"165\">",
                                "<col width=\"13\">",
                                "<tr>",
                                "  <td colspan=\"3\" height=\"18\" align=\"left\" class=\"m17\">2024/01/01 ～ 2024/12/31</td>",
                                "  <td align=\"right\" class=\"m7\">作成日：2024/12/31</td>",
                                "</tr>"};
  // HTML has no row numbers to skip, so a missing group needs a real blank row to hold its place
  // above the title.
  const QStringList htmlBlank = {"<tr>", "  <td>　</td>", "</tr>"};
  const QStringList htmlTitle = {"<tr>", "  <td colspan=\"4\" height=\"23\" align=\"center\" class=\"m21\">カテゴリー明細</td>",
                                 "</tr>"};
  struct Case {
    const char* what;
    int type;
    // A reference, not a copy: the blocks above must live as long as the table of cases.
    const TFileTitleBlock& block;
    QStringList lines;
  };
  const Case cases[] = {
      {"SYLK, no group", rfSylk, block, sylkHead + sylkTitle},
      {"SYLK, a group", rfSylk, grouped, sylkHead + QStringList{"F;SM17;X1", "C;K\"食費\""} + sylkTitle},
      {"SYLK, an empty group keeps its cell", rfSylk, emptyGroup, sylkHead + QStringList{"F;SM17;X1"} + sylkTitle},
      {"SYLK, a note at the right of the last column", rfSylk, noted,
       sylkHead + sylkTitle + QStringList{"F;M270;R4", "F;Y4", "F;FG0R;SM8;X5", "C;K\"（※単価は概算です。）\""}},
      {"HTML, no group", rfHtml, block, htmlHead + htmlBlank + htmlTitle},
      {"HTML, a group over the whole width", rfHtml, grouped,
       htmlHead + QStringList{"<tr>", "  <td colspan=\"4\" height=\"18\" align=\"left\" class=\"m17\">食費</td>", "</tr>"} +
           htmlTitle},
      {"HTML, a note", rfHtml, noted,
       htmlHead + htmlBlank + htmlTitle +
           QStringList{"<tr>", "  <td colspan=\"4\" height=\"18\" align=\"right\" class=\"m8\">（※単価は概算です。）</td>", "</tr>"}},
      {"text, a group", rfText, grouped,
       {"カテゴリー明細", "作成日：2024/12/31", "期間：2024/01/01 ～ 2024/12/31", "グループ：食費"}},
      {"CSV, a note last", rfCsv, noted,
       {"カテゴリー明細", "作成日：2024/12/31", "\"期間：2024/01/01 ～ 2024/12/31\"", "（※単価は概算です。）"}},
  };
  for (const Case& c : cases) {
    QStringList lines = Body(c.type, [&] { WriteTitleBlock(c.block); });
    // The end of the file is cut off so that the lists hold only the block itself. Text and CSV
    // have no closing lines and are compared whole.
    if (c.type == rfSylk) lines.removeAll(QStringLiteral("E"));
    if (c.type == rfHtml) lines = lines.mid(0, lines.indexOf(QStringLiteral("</table>")));
    EXPECT_EQ(lines, c.lines) << c.what << "\n" << lines.join(u'\n').toStdString();
  }
}

// A report's work file: the Unicode check before the file opens, and a failure in either step
// reported and the file closed.
TEST_F(ReportFileTest, AWorkFileIsClosedWhateverFails) {
  ReportFileType = rfText;
  path_ = dir_ + QStringLiteral("work");
  const auto line = [] { WriteReportLine(QStringLiteral("行")); };
  // The Korean text is seen only by the check and never written; the line itself would fit CP932.
  // A byte-order mark in the file therefore proves that the check ran before the file was opened.
  EXPECT_TRUE(WriteReportWorkFile(path_, [] { CheckUnicodeText(QStringLiteral("한글 메모"), true); }, line));
  EXPECT_TRUE(nktest::ReadAllBytes(path_).startsWith("\xFF\xFE")) << "the check decided the encoding";
  EXPECT_FALSE(ReportFileOpen());
  const auto fail = [] { throw EInOutError(QStringLiteral("disk full"), 28); };
  // The exception does not get out of WriteReportWorkFile: the caller sees only false. Here the
  // check passes and the writing step throws, so a file is already open and has to be closed.
  EXPECT_FALSE(WriteReportWorkFile(path_, [] { CheckUnicodeText(QString(), true); }, fail));
  EXPECT_FALSE(ReportFileOpen());
  // Now the check itself throws, before there is a file to close or to leave behind.
  EXPECT_FALSE(WriteReportWorkFile(dir_ + QStringLiteral("never"), fail, line));
  EXPECT_FALSE(ReportFileOpen());
  EXPECT_FALSE(QFileInfo::exists(dir_ + QStringLiteral("never"))) << "a failed check opens no file";
}

TEST_F(ReportFileTest, UnicodeOnlyForTextAndHtml) {
  const QString text = QStringLiteral("韓国 한 ①");  // 한 is not in CP932, ① is
  const QString wide = QStringLiteral("𠮷野家");   // outside the BMP: one character, two units
  // The flag adds up over calls: once a text needs Unicode it stays set, until a call with true as
  // second argument clears it, as the next line does.
  EXPECT_TRUE(CheckUnicodeText(text));
  EXPECT_FALSE(CheckUnicodeText(QString(), true));
  EXPECT_TRUE(CheckUnicodeText(wide));
  EXPECT_TRUE(CheckUnicodeText(QString()));  // an empty text only returns the flag
  // The flag is still set from the checks above, and opening and closing files does not clear it:
  // HTML comes last and still gets its mark. SYLK and CSV are written in CP932 regardless of the
  // flag.
  for (int type : {rfSylk, rfText, rfCsv, rfHtml}) {
    ReportFileType = type;
    path_ = dir_ + QStringLiteral("unicode%1").arg(type);
    OpenReportFile(path_);
    WriteReportLine(wide + text);
    CloseReportFile();
    const QByteArray bytes = nktest::ReadAllBytes(path_);
    const bool unicode = type == rfText || type == rfHtml;
    EXPECT_EQ(bytes.startsWith("\xFF\xFE"), unicode) << type;
    EXPECT_EQ(FileLines(path_).contains(wide + text), unicode) << type;
    // Two characters are lost in CP932, 𠮷 and 한. The first takes two UTF-16 units but must count
    // once, so a count of 3 would mean that units are counted instead of characters.
    EXPECT_EQ(ReplacedReportCharacters(), unicode ? 0 : 2) << type;
  }
  // Without a need for Unicode no file has a byte-order mark.
  CheckUnicodeText(QString(), true);
  for (int type : {rfText, rfHtml}) {
    ReportFileType = type;
    OpenReportFile(dir_ + QStringLiteral("ansi"));
    CloseReportFile();
    EXPECT_FALSE(nktest::ReadAllBytes(dir_ + QStringLiteral("ansi")).startsWith("\xFF\xFE")) << type;
  }
}

TEST_F(ReportFileTest, WriteFailureReachesTheCallerAndLeavesNoFileOpen) {
  ReportFileType = rfSylk;
  EXPECT_THROW(OpenReportFile(dir_ + QStringLiteral("missing/folder/Report.TMP")), EInOutError);
  EXPECT_FALSE(ReportFileOpen());
  EXPECT_NO_THROW(CloseReportFile());  // nothing open: nothing to do
  // A path that is itself a folder exists but cannot be opened as a file, which is a different
  // failure from the missing folder above.
  QDir().mkpath(dir_ + QStringLiteral("a_folder"));
  EXPECT_THROW(OpenReportFile(dir_ + QStringLiteral("a_folder")), EInOutError);
  EXPECT_FALSE(ReportFileOpen());

  // A disk that fills up while the report is written: the error reaches the caller, the file is
  // closed, and the complete work file of the last report stays as it was.
  path_ = dir_ + QStringLiteral("kept");
  OpenReportFile(path_);
  CloseReportFile();
  const QByteArray before = nktest::ReadAllBytes(path_);
  // Going past the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write fails with an error instead, as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit kept{};
  getrlimit(RLIMIT_FSIZE, &kept);
  rlimit small = kept;
  // Only the soft limit is lowered, because a process may raise it again up to the hard limit.
  small.rlim_cur = 8192;
  setrlimit(RLIMIT_FSIZE, &small);
  bool raised = false;
  try {
    OpenReportFile(path_);
    // 200 lines of 200 characters plus line break make 40,400 bytes, well past the 8,192 allowed,
    // so the failure comes even if output is buffered.
    for (int i = 0; i < 200; ++i) WriteReportLine(QString(200, u'x'));
    // Buffered data may reach the disk only here, so closing belongs inside the try block as well.
    CloseReportFile();
  } catch (const EInOutError&) {
    raised = true;
    try {
      // The failed write may have left the file open. The limit is still in force, so closing can
      // fail once more; that second error is dropped because the first is already noted.
      CloseReportFile();
    } catch (const EInOutError&) {
    }
  }
  // The limit holds for the whole process, so it is lifted before the checks and before any other
  // test writes a file.
  setrlimit(RLIMIT_FSIZE, &kept);
  EXPECT_TRUE(raised);
  EXPECT_FALSE(ReportFileOpen());
  // An open that emptied the old file in place would show up here, because the new report never
  // got complete.
  EXPECT_EQ(nktest::ReadAllBytes(path_), before);
}

// --- a small report in every format -----------------------------------------------------------

const QList<int> kWidths = {12, 24, 14, 14};

// Writes the same three data rows through the calls of each format, for the golden files and for
// LibreOffice alike. The SYLK dates use ReportLayout.DateFmt, so the result depends on the format
// set by the fixture.
void WriteSmallReport(const QString& path, int type) {
  ReportFileType = type;
  // Entries 0 to 3 are the headings, 4 and 5 the descriptions, 6 the total. Entry 4 gathers the
  // characters that need care in one format or another: the semicolon in SYLK, the angle brackets
  // and ampersand in HTML, the quotes in CSV.
  const QStringList texts = {"日付", "摘要", "金額", "残高", "給与;賞与 <&> \"夏\"", "食費・外食", "合計"};
  // The flag is cleared and every text checked before the file opens, since the encoding is fixed
  // at that point. All of these texts fit CP932, so no file gets a byte-order mark.
  CheckUnicodeText(QString(), true);
  for (const QString& t : texts) CheckUnicodeText(t);
  OpenReportFile(path);
  if (type == rfSylk) {
    SylkColumnWidths(kWidths);
    SylkNewRow(QStringLiteral("M270"));
    // SYLK columns count from 1, the list from 0.
    for (int c = 0; c < 4; ++c) SylkTextCell(c + 1, texts[c], QStringLiteral("FG0C"), QStringLiteral("SM17"), QStringLiteral("SB"));
    SylkNewRow(QStringLiteral("M270"));
    SylkDateCell(1, 0, QStringLiteral("2024/05/01"), ReportLayout.DateFmt, QStringLiteral("SM28"));
    SylkTextCell(2, texts[4], QStringLiteral("SM28"));
    SylkNumberCell(3, QStringLiteral("1,234.50"), QStringLiteral("SM28"));
    SylkNumberCell(4, QStringLiteral("(1,234)"), QStringLiteral("SM28"));
    SylkNewRow(QStringLiteral("M270"));
    SylkDateCell(1, 0, QStringLiteral("2024/05/02"), ReportLayout.DateFmt, QStringLiteral("SM28"));
    SylkTextCell(2, texts[5], QStringLiteral("SM28"));
    SylkNumberCell(3, QStringLiteral("-5"), QStringLiteral("SM28"));
    SylkNumberCell(4, QStringLiteral("--- "), QStringLiteral("SM28"));
    SylkNewRow(QStringLiteral("M270"));
    // A SYLK cell names its column, so the total row can simply start at column 2.
    SylkTextCell(2, texts[6], QStringLiteral("SM17"));
    SylkNumberCell(3, QStringLiteral("1,229.50"), QStringLiteral("SM17"));
  } else if (type == rfHtml) {
    HtmlTableStart(kWidths);
    HtmlNewRow(18);
    for (int c = 0; c < 4; ++c) HtmlCell(texts[c], QStringLiteral("M17_B1"), haCenter);
    HtmlNewRow(18);
    HtmlCell(QStringLiteral("2024/05/01"), QStringLiteral("M28"), haCenter);
    HtmlCell(texts[4], QStringLiteral("M28"), haLeft);
    HtmlNumberCell(QStringLiteral("1,234.50"), QStringLiteral("M28"), haRight);
    HtmlNumberCell(QStringLiteral("(1,234)"), QStringLiteral("M28"), haRight);
    HtmlNewRow(18);
    HtmlCell(QStringLiteral("2024/05/02"), QStringLiteral("M28"), haCenter);
    HtmlCell(texts[5], QStringLiteral("M28"), haLeft);
    HtmlNumberCell(QStringLiteral("-5"), QStringLiteral("M28"), haRight);
    // The dashes are no figure, so HTML writes them with the plain text cell; in SYLK the number
    // call turns them into a text by itself.
    HtmlCell(QStringLiteral("--- "), QStringLiteral("M28"), haRight);
    HtmlNewRow(18);
    // HTML cells are placed by order alone, so the empty date column has to be written or the
    // total would slip one column to the left.
    HtmlEmptyCell(QStringLiteral("M17"));
    HtmlCell(texts[6], QStringLiteral("M17"), haLeft);
    HtmlNumberCell(QStringLiteral("1,229.50"), QStringLiteral("M17"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
    // A last row without cells becomes a spacer row; WithoutTrailingEmpty drops it again before
    // the cells are compared.
    HtmlNewRow(18);
  } else {
    // Text and CSV share these lines, because WriteFieldsLine picks separator and quoting by
    // ReportFileType.
    WriteFieldsLine({texts[0], texts[1], texts[2], texts[3]});
    WriteFieldsLine({"2024/05/01", texts[4], "1,234.50", "(1,234)"});
    WriteFieldsLine({"2024/05/02", texts[5], "-5", "--- "});
    // The empty first field keeps the total in its columns, and "[NULL]" ends the line after the
    // amount, so "x" must not appear in any file.
    WriteFieldsLine({"", texts[6], "1,229.50", "[NULL]", "x"});
  }
  CloseReportFile();
}

// The report type is the index, so the names must stay in the order of the type numbers. The empty
// first entry belongs to none of the four types.
const char* const kGoldenNames[5] = {"", "small.slk", "small.txt", "small.csv", "small.htm"};

TEST_F(ReportFileTest, SmallReportMatchesTheGoldenFiles) {
  for (int type : {rfSylk, rfText, rfCsv, rfHtml}) {
    const QString path = dir_ + QLatin1String(kGoldenNames[type]);
    WriteSmallReport(path, type);
    const QString golden = nktest::FixturePath(QStringLiteral("reports/export/") + QLatin1String(kGoldenNames[type]));
    // With this variable set the golden files are replaced by the present output, so the
    // comparison below then proves nothing; the changed files have to be looked at by hand.
    if (qEnvironmentVariableIsSet("NK_WRITE_GOLDEN")) {
      // QFile::copy does not overwrite an existing file, so the old one is removed first.
      QFile::remove(golden);
      QFile::copy(path, golden);
    }
    // Bytes are compared, not decoded text, so a change of encoding or line ends is noticed too.
    EXPECT_EQ(nktest::ReadAllBytes(path), nktest::ReadAllBytes(golden)) << kGoldenNames[type];
  }
}

// The cells a user sees in a spreadsheet, as the small report shows them.
const QList<QStringList> kShownCells = {
    {"日付", "摘要", "金額", "残高"},
    {"2024/05/01", "給与;賞与 <&> \"夏\"", "1,234.50", "(1,234)"},
    {"2024/05/02", "食費・外食", "-5", "--- "},
    {"", "合計", "1,229.50"},
};

// Trailing empty cells and rows dropped; the full-width blank that HTML writes for an empty cell
// counts as empty.
QList<QStringList> WithoutTrailingEmpty(QList<QStringList> rows) {
  // The order matters: blanks are cleared first, then the ends of the rows trimmed, then the empty
  // rows at the end. A row holding only full-width blanks would otherwise survive. Empty cells and
  // rows in the middle stay, as they hold the place of the others.
  for (QStringList& r : rows) {
    for (QString& c : r)
      if (c == QStringLiteral("　")) c.clear();
  }
  for (QStringList& r : rows)
    while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
  while (!rows.isEmpty() && rows.last().isEmpty()) rows.removeLast();
  return rows;
}

// Plain numbers ("1,234.50", "-5") as their value; every other text as it stands.
QList<QStringList> ByValue(QList<QStringList> rows) {
  // "1,234.50" and "-5" match; "2024/05/01", "(1,234)" and "--- " do not and remain texts.
  static const QRegularExpression number(QStringLiteral("^-?[0-9,]+(\\.[0-9]+)?$"));
  // "1,234.50" becomes "1234.5". QString::number keeps six significant digits by default, so
  // longer figures in the sample report would be compared rounded.
  for (QStringList& r : rows)
    for (QString& c : r)
      if (number.match(c).hasMatch()) c = QString::number(QString(c).remove(u',').toDouble());
  return rows;
}

// LibreOffice reads SYLK texts in the character set of its own locale, so the file goes to it
// converted from CP932 by iconv (an independent converter); the records are read as written.
TEST_F(ReportFileTest, LibreOfficeShowsTheSameCells) {
  const QString sylk = dir_ + QStringLiteral("lo.slk");
  WriteSmallReport(sylk, rfSylk);
  QProcess iconv;
  // iconv prints the converted text to standard output, which goes straight into the file that
  // LibreOffice opens.
  iconv.setStandardOutputFile(dir_ + QStringLiteral("lo_utf8.slk"));
  iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("CP932"), QStringLiteral("-t"),
                                        QStringLiteral("UTF-8"), sylk});
  // These two stop the test at once, since without a converted file the comparison would say
  // nothing about the writer.
  ASSERT_TRUE(iconv.waitForFinished(30000));
  ASSERT_EQ(iconv.exitCode(), 0);
  EXPECT_EQ(WithoutTrailingEmpty(nktest::RunLibreOffice(dir_ + QStringLiteral("lo_utf8.slk"))), kShownCells);

  // A web page's numbers are read as numbers and shown in the general format: compared by value.
  const QString html = dir_ + QStringLiteral("lo.htm");
  WriteSmallReport(html, rfHtml);
  // Both sides pass through ByValue, so "1,234.50" on the expected side meets the same "1234.5" as
  // the number read from the page.
  EXPECT_EQ(ByValue(WithoutTrailingEmpty(nktest::RunLibreOffice(html, QStringLiteral("HTML (StarCalc)")))),
            ByValue(kShownCells));

  // CSV: comma, double quote, Shift_JIS (64), from line 1, standard columns, quoted fields as text.
  const QString csv = dir_ + QStringLiteral("lo.csv");
  WriteSmallReport(csv, rfCsv);
  // Amounts with separators come out as written because the writer quotes them and quoted fields
  // are taken as text; no ByValue is needed here.
  EXPECT_EQ(WithoutTrailingEmpty(nktest::RunLibreOffice(csv, QStringLiteral("Text - txt - csv (StarCalc)"),
                                                        QStringLiteral("44,34,64,1,,1041,true,false"))),
            kShownCells);
}

}  // namespace
