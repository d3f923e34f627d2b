/*
 * Writes one report file at a time as SYLK, HTML, CSV or tab-separated text, whichever
 * ReportFileType names. A run first passes its texts to CheckUnicodeText, then opens the file,
 * which writes the format's head, then writes rows with their cells from left to right, and at
 * last closes the file, which writes the tail. The HTML functions share a row state that decides
 * when the row tags are written, while the SYLK ones keep just a row number.
 * WriteReportFileByExtension wraps such a run: it picks the format from the suffix, has the work
 * file written and copies it to its destination.
 */
#include "print/ExportWriter.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <exception>

#include "data/ExportWriters.h"
#include "data/ReportRequest.h"
#include "store/AtomicFile.h"
#include "store/CommonIni.h"
#include "store/CsvCells.h"
#include "store/FileDef.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

// Read both at opening, for the head, and at closing, for the tail, so it must keep its value
// while a report file is open.
Integer ReportFileType = rfSylk;
QString ReportFileTitle;

namespace {

// State of the one report file.
struct WriterState {
  bool needUnicode = false;  // set by CheckUnicodeText
  bool open = false;         // a report file is open
  int sylkRow = 0;           // current SYLK row, 0 after opening
  int htmlColumns = 0;       // columns of the HTML table
  bool htmlRowOpen = false;  // a row is pending or started and not closed
  int htmlCells = 0;         // columns filled in the open row
  int htmlRowHeight = 0;     // height of the open row, written on its first cell
  qsizetype replaced = 0;    // characters of the last file written as "?"
};

// One state for the whole process, so two reports cannot be written side by side.
WriterState& W() {
  static WriterState state;
  return state;
}

void Line(const QString& Text) { WriteTextLine(Text); }

// --- SYLK header ------------------------------------------------------------------------------

const char* const kNumberPatterns[7] = {"#,##0", "#,##0.0", "#,##0.00", "#,##0.000", "#,##0.0000", "#,##0.00000",
                                        "#,##0.000000"};
const char* const kPlainPatterns[7] = {"###0", "###0.0", "###0.00", "###0.000", "###0.0000", "###0.00000",
                                       "###0.000000"};

// Fonts 5..39: size in twentieths of a point, bold, colour index (0 none); Mincho from 28 to 38.
struct SylkFont {
  int size;
  bool bold;
  int colour;
};
// Entry n - 5 describes font n. Font 21, used for the title, is entry 16: 280 twentieths make 14
// points, bold, colour 13; the HTML class m21 has the same size and weight.
const SylkFont kSylkFonts[35] = {
    {220, false, 0},  {200, false, 0},  {180, false, 0},  {160, false, 0},  {220, false, 11}, {180, false, 13},
    {180, false, 17}, {160, false, 22}, {180, false, 24}, {240, true, 0},   {220, true, 0},   {200, true, 0},
    {180, true, 0},   {160, true, 0},   {240, true, 11},  {240, true, 12},  {280, true, 13},  {240, true, 13},
    {240, true, 15},  {240, true, 16},  {220, true, 17},  {200, true, 17},  {180, true, 17},  {180, false, 0},
    {180, false, 11}, {180, false, 13}, {180, false, 17}, {180, false, 22}, {180, false, 23}, {180, false, 24},
    {180, true, 0},   {180, true, 11},  {180, true, 17},  {180, true, 24},  {180, true, 13}};

// Numbers 28 to 38 match the classes m28 to m38, which have the mincho flag set in kHtmlClasses.
bool MinchoFont(int number) { return number >= 28 && number <= 38; }

// Cells refer to a pattern by its position among these records, so their order is a contract: P0
// is General, P1 to P5 are the dates, P6 to P12 the grouped numbers, P13 to P19 the same in
// parentheses, P20 to P26 the ungrouped ones. A record inserted or moved here shifts the numbers
// that NumberCell and SylkDateCell compute.
void WriteSylkHeader() {
  Line(QStringLiteral("ID;PWXL;N;E"));
  Line(QStringLiteral("P;PGeneral"));
  for (const char* date : {"mm/dd", "yyyy/mm/dd", "yy/mm/dd", "ge/mm/dd", "e/mm/dd"})
    Line(QStringLiteral("P;P") + QLatin1String(date));
  for (const char* p : kNumberPatterns) {
    const QString q = QLatin1String(p);
    // A doubled semicolon is one semicolon inside a SYLK field, so the pattern has two sections:
    // the plain one and a red one with a minus for negative figures. The single arg call fills
    // both marks.
    Line(QStringLiteral("P;P%1;;[Red]-%1").arg(q));
  }
  for (const char* p : kNumberPatterns) {
    const QString q = QLatin1String(p);
    // The parentheses are quoted literals of the pattern while the cell holds the bare number:
    // 1234 shows as (1,234), and -1234 as (-1,234) in red.
    Line(QStringLiteral("P;P\"(\"%1\")\";;[Red]\"(\"-%1\")\"").arg(q));
  }
  for (const char* p : kPlainPatterns) {
    const QString q = QLatin1String(p);
    // The same two sections without thousands separators, for figures such as codes or years that
    // must not be grouped.
    Line(QStringLiteral("P;P%1;;[Red]-%1").arg(q));
  }
  // These four records come before the table's, whose entries then carry the numbers from 5 on.
  for (int i = 0; i < 4; ++i) Line(QStringLiteral("P;FＭＳ ゴシック;M220"));
  for (int n = 5; n <= 39; ++n) {
    const SylkFont& f = kSylkFonts[n - 5];
    QString record = QStringLiteral("P;E") + (MinchoFont(n) ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("ＭＳ ゴシック")) +
                     QStringLiteral(";M") + QString::number(f.size);
    if (f.bold) record += QStringLiteral(";SB");
    if (f.colour) record += QStringLiteral(";L") + QString::number(f.colour);
    Line(record);
  }
  // The default for cells that name no format of their own: pattern P0, General.
  Line(QStringLiteral("F;P0;DG0G8;M270"));
}

// --- HTML head --------------------------------------------------------------------------------

enum Border { bNone, bTop1, bBottom1, bBottom5 };
struct HtmlClass {
  const char* name;
  const char* colour;
  const char* size;
  int weight;
  bool mincho;
  Border border;
};
// The names are in lower case because CellTag lowers the class a caller gives, "M17" to "m17". A
// name with _t1, _b1 or _b5 repeats its base class with a thin top, thin bottom or thick bottom
// border.
const HtmlClass kHtmlClasses[] = {
    {"m5", "windowtext", "11.0", 400, false, bNone},     {"m6", "windowtext", "10.0", 400, false, bNone},
    {"m7", "windowtext", "9.0", 400, false, bNone},      {"m8", "windowtext", "8.0", 400, false, bNone},
    {"m9", "red", "11.0", 400, false, bNone},            {"m10", "blue", "9.0", 400, false, bNone},
    {"m11", "maroon", "9.0", 400, false, bNone},         {"m12", "teal", "9.0", 400, false, bNone},
    {"m13", "gray", "9.0", 400, false, bNone},           {"m14", "windowtext", "12.0", 700, false, bNone},
    {"m15", "windowtext", "11.0", 700, false, bNone},    {"m16", "windowtext", "10.0", 700, false, bNone},
    {"m17", "windowtext", "9.0", 700, false, bNone},     {"m18", "windowtext", "8.0", 700, false, bNone},
    {"m19", "red", "12.0", 700, false, bNone},           {"m20", "green", "12.0", 700, false, bNone},
    {"m21", "blue", "14.0", 700, false, bNone},          {"m22", "blue", "12.0", 700, false, bNone},
    {"m23", "fuchsia", "12.0", 700, false, bNone},       {"m24", "lime", "12.0", 700, false, bNone},
    {"m25", "maroon", "11.0", 700, false, bNone},        {"m26", "maroon", "10.0", 700, false, bNone},
    {"m27", "maroon", "9.0", 700, false, bNone},         {"m28", "windowtext", "9.0", 400, true, bNone},
    {"m29", "red", "9.0", 400, true, bNone},             {"m30", "blue", "9.0", 400, true, bNone},
    {"m31", "maroon", "9.0", 400, true, bNone},          {"m32", "teal", "9.0", 400, true, bNone},
    {"m33", "silver", "9.0", 400, true, bNone},          {"m34", "gray", "9.0", 400, true, bNone},
    {"m35", "windowtext", "9.0", 700, true, bNone},      {"m36", "maroon", "9.0", 700, true, bNone},
    {"m37", "maroon", "9.0", 700, true, bNone},          {"m38", "gray", "9.0", 700, true, bNone},
    {"m39", "blue", "9.0", 700, false, bNone},           {"m5_t1", "windowtext", "11.0", 400, false, bTop1},
    {"m5_b1", "windowtext", "11.0", 400, false, bBottom1}, {"m7_t1", "windowtext", "9.0", 400, false, bTop1},
    {"m7_b1", "windowtext", "9.0", 400, false, bBottom1}, {"m9_t1", "red", "11.0", 400, false, bTop1},
    {"m17_t1", "windowtext", "9.0", 700, false, bTop1},  {"m17_b1", "windowtext", "9.0", 700, false, bBottom1},
    {"m17_b5", "windowtext", "9.0", 700, false, bBottom5}, {"m25_b1", "maroon", "11.0", 700, false, bBottom1},
    {"m25_b5", "maroon", "11.0", 700, false, bBottom5},  {"m26_t1", "maroon", "10.0", 700, false, bTop1},
    {"m26_b1", "maroon", "10.0", 700, false, bBottom1},  {"m27_t1", "maroon", "9.0", 700, false, bTop1},
    {"m27_b1", "maroon", "9.0", 700, false, bBottom1},   {"m28_t1", "windowtext", "9.0", 400, true, bTop1},
    {"m28_b1", "windowtext", "9.0", 400, true, bBottom1}, {"m29_t1", "red", "9.0", 400, true, bTop1},
    {"m29_b1", "red", "9.0", 400, true, bBottom1},       {"m30_t1", "blue", "9.0", 400, true, bTop1},
    {"m30_b1", "blue", "9.0", 400, true, bBottom1},      {"m34_b1", "gray", "9.0", 400, true, bBottom1},
};

// Ends with the body open and no table begun: HtmlTableStart writes the table tag, and
// CloseReportFile closes table, body and page.
void WriteHtmlHead(bool Unicode) {
  Line(QStringLiteral("<html>"));
  Line(QStringLiteral("<head>"));
  // A CP932 page names its character set, or browsers and spreadsheets elsewhere than on a
  // Japanese desktop read it as a Western one; a UTF-16 page is known by its byte-order mark.
  if (!Unicode) Line(QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">"));
  Line(QStringLiteral("<title>") + nk::HtmlText(ReportFileTitle) + QStringLiteral("</title>"));
  Line(QStringLiteral("<style>"));
  // The comment marks around the rules keep a reader that does not know style sheets from showing
  // them as text.
  Line(QStringLiteral("<!--"));
  const QString thin = QStringLiteral("0.5pt solid windowtext");
  const QString thick = QStringLiteral("1.5pt solid windowtext");
  for (const HtmlClass& c : kHtmlClasses) {
    Line(QStringLiteral("td.") + QLatin1String(c.name));
    Line(QStringLiteral("\t{color:%1;").arg(QLatin1String(c.colour)));
    Line(QStringLiteral("\tfont-size:%1pt;").arg(QLatin1String(c.size)));
    Line(QStringLiteral("\tfont-weight:%1;").arg(c.weight));
    Line(c.mincho ? QStringLiteral("\tfont-family:\"ＭＳ 明朝\", serif;")
                  : QStringLiteral("\tfont-family:\"ＭＳ ゴシック\", monospace;"));
    if (c.border == bNone) {
      Line(QStringLiteral("\tborder:none;}"));
      continue;
    }
    const QString top = c.border == bTop1 ? thin : QStringLiteral("none");
    // For m17_b5 the top stays "none" and the bottom gets the 1.5pt line; the left and right sides
    // have no line in any class.
    const QString bottom = c.border == bBottom1 ? thin : c.border == bBottom5 ? thick : QStringLiteral("none");
    Line(QStringLiteral("\tborder-top:%1;").arg(top));
    Line(QStringLiteral("\tborder-right:none;"));
    Line(QStringLiteral("\tborder-bottom:%1;").arg(bottom));
    Line(QStringLiteral("\tborder-left:none;}"));
  }
  Line(QStringLiteral("-->"));
  Line(QStringLiteral("</style>"));
  Line(QStringLiteral("</head>"));
  Line(QStringLiteral("<body>"));
}

// --- cells ------------------------------------------------------------------------------------

QString Attribute(const char* name, const QString& value) {
  // Both marks are filled in one pass, so a percent sign with a digit inside the value is left
  // alone.
  return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
}

// Decimals of a number text: the characters after its first ".", at most 6.
int Decimals(const QString& Text) {
  const qsizetype dot = Text.indexOf(u'.');
  if (dot < 0) return 0;
  return static_cast<int>(std::min<qsizetype>(Text.size() - dot - 1, 6));
}

bool IsAlignmentPart(const QString& F) {
  return F == QLatin1String("FG0L") || F == QLatin1String("FG0R") || F == QLatin1String("FG0C");
}

// Chooses the pattern from the text itself. "1,234.50" loses its comma, has 2 decimals and gets
// P8; "(1,234.50)" gets P15 with the value 1234.50; as a plain number "1234.5" gets P21. The
// pattern puts separators and parentheses back on display.
void NumberCell(int Col, QString Text, const QString& F1, const QString& F2, bool Plain) {
  // Figures go to the right unless one of the caller's parts sets an alignment; SylkJoin then
  // drops the empty string.
  const QString align = IsAlignmentPart(F1) || IsAlignmentPart(F2) ? QString() : QStringLiteral("FG0R");
  const QString col = QStringLiteral(";X") + QString::number(Col);
  // A placeholder and the marks of a figure that does not fit are texts: no number a sheet could read.
  if (Text.contains(QLatin1String("--")) || Text.contains(u'#')) {
    Line(QStringLiteral("F") + SylkJoin({align, F1, F2}) + col);
    Line(QStringLiteral("C;K") + nk::SylkText(Text));
    return;
  }
  // The value record needs a bare number, without the grouping commas of the display text.
  Text.remove(u',');
  int base = Plain ? 20 : 6;
  if (!Plain && Text.startsWith(u'(')) {
    // Drops the first and the last character. For a lone "(" nothing is left after the first, so
    // nothing more is cut and the cell stays without a value.
    Text = Text.mid(1).chopped(Text.size() > 1 ? 1 : 0);
    base = 13;
  }
  const QString format = QStringLiteral("P") + QString::number(base + Decimals(Text));
  Line(QStringLiteral("F") + SylkJoin({align, format, F1, F2}) + col);
  // An empty figure still gets its format record, so the cell keeps its font and border.
  if (!Text.isEmpty()) Line(QStringLiteral("C;K") + Text);
}

// Opens the row when no cell of it has been written yet; the row height goes on its first cell.
QString CellTag(int Span, const QString& StyleClass, int Align, const QString& BgColor, bool WithAlign) {
  WriterState& w = W();
  const bool first = w.htmlCells == 0;
  // HtmlNewRow writes nothing itself, so the row tag has to come out here, ahead of the cell that
  // the caller is about to write.
  if (first) Line(QStringLiteral("<tr>"));
  w.htmlRowOpen = true;
  QString tag = QStringLiteral("<td");
  if (Span > 1) tag += Attribute("colspan", QString::number(Span));
  if (!BgColor.isEmpty()) tag += Attribute("bgcolor", BgColor);
  if (first) tag += Attribute("height", QString::number(w.htmlRowHeight));
  if (WithAlign)
    tag += Attribute("align", Align == haRight    ? QStringLiteral("right")
                              : Align == haCenter ? QStringLiteral("center")
                                                  : QStringLiteral("left"));
  // Class names are case-sensitive in the style sheet, whose selectors are in lower case.
  if (!StyleClass.isEmpty()) tag += Attribute("class", StyleClass.toLower());
  return tag + u'>';
}

// Closes the row as soon as its columns are filled. In a table of 10 columns a span of 4 leaves
// the row open and a following span of 6 ends it. A span below 1 counts as one column. A cell
// written after that without HtmlNewRow begins another row with the same height.
void CountCells(int Span) {
  WriterState& w = W();
  w.htmlCells += std::max(Span, 1);
  if (w.htmlCells >= w.htmlColumns) {
    Line(QStringLiteral("</tr>"));
    w.htmlRowOpen = false;
    w.htmlCells = 0;
  }
}

// Closes the open row; a row without cells becomes an empty spacer row.
void CloseHtmlRow() {
  WriterState& w = W();
  // A row that CountCells has already ended needs no second closing tag.
  if (!w.htmlRowOpen) return;
  // HtmlNewRow only marked this row as pending, so its opening tag is still owed.
  if (w.htmlCells == 0) {
    Line(QStringLiteral("<tr>"));
    Line(QStringLiteral("  <td>　</td>"));
  }
  Line(QStringLiteral("</tr>"));
  w.htmlRowOpen = false;
  w.htmlCells = 0;
}

// A text with nothing but half-width blanks and control characters. A full-width blank, a
// no-break space and the like are characters a cell keeps.
bool BlankText(const QString& Text) {
  // all_of holds for an empty text too, so that counts as blank as well.
  return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

// Texts are entity-escaped: a memo or name holding "<" or "&" would otherwise end the cell or
// break the table in the browser.
QString CellText(const QString& Text) { return BlankText(Text) ? QStringLiteral("　") : nk::HtmlText(Text); }

}  // namespace

// The two parts are joined as they stand, so UserPath has to end in a separator.
QString ReportWorkFile() { return UserPath + QStringLiteral("Temp/Report.TMP"); }

// The flag is sticky: one text that needs Unicode sets it for the whole report, and only a call
// with Reset clears it. Pass Reset with the first text of a report, and pass all texts before
// OpenReportFile, which fixes the encoding; a later call does not change a file already open.
bool CheckUnicodeText(const QString& Text, bool Reset) {
  WriterState& w = W();
  if (Reset) w.needUnicode = false;
  if (NeedsUnicode(Text)) w.needUnicode = true;
  return w.needUnicode;
}

void OpenReportFile(const QString& FileName) {
  WriterState& w = W();
  if (w.open) CloseReportFile();
  // SYLK and CSV files are never opened as Unicode, whatever the scan found;
  // ReplacedReportCharacters then tells how many characters were lost.
  const bool unicode = w.needUnicode && (ReportFileType == rfText || ReportFileType == rfHtml);
  w.replaced = 0;
  OpenWriteText(FileName, unicode);
  // Set after the file has been opened and before the head is written: if opening throws there is
  // nothing to close, and if the head throws CloseReportFile still closes the file.
  w.open = true;
  w.sylkRow = 0;
  w.htmlColumns = 0;
  w.htmlRowOpen = false;
  w.htmlCells = 0;
  w.htmlRowHeight = 0;
  if (ReportFileType == rfSylk) WriteSylkHeader();
  if (ReportFileType == rfHtml) WriteHtmlHead(unicode);
}

void WriteReportLine(const QString& Text) { Line(Text); }

// Writes the tail and closes the file even if the tail fails, then rethrows the first error.
// Without an open file it does nothing, so error paths can call it at any time.
void CloseReportFile() {
  WriterState& w = W();
  if (!w.open) return;
  // Cleared before anything can throw, so a second call after a failed close returns at once
  // instead of writing another tail.
  w.open = false;
  std::exception_ptr error;
  try {
    if (ReportFileType == rfSylk) Line(QStringLiteral("E"));
    if (ReportFileType == rfHtml) {
      w.htmlRowOpen = w.htmlRowOpen || w.htmlCells > 0;
      // Ends a row left partly filled, or pending without cells, before the table is closed.
      CloseHtmlRow();
      Line(QStringLiteral("</table>"));
      Line(QStringLiteral("</body>"));
      Line(QStringLiteral("</html>"));
    }
  } catch (...) {
    error = std::current_exception();
  }
  // Taken after the tail and stored here, so the count can still be asked for once the file is
  // closed.
  w.replaced = ReplacedTextCharacters();
  try {
    CloseWriteText();
  } catch (...) {
    // An error from the tail is the earlier cause and is kept in place of this one.
    if (!error) error = std::current_exception();
  }
  if (error) std::rethrow_exception(error);
}

bool ReportFileOpen() { return W().open; }

// Zero from opening on; the count is filled in by CloseReportFile, so ask after closing.
qsizetype ReplacedReportCharacters() { return W().replaced; }

// Each part that is kept brings its own leading semicolon: an empty part, "P8" and "SM7" give
// ";P8;SM7". The result can follow the record letter directly, and without parts it is empty.
QString SylkJoin(const QStringList& Parts) {
  QString out;
  for (const QString& p : Parts)
    if (!p.isEmpty()) out += u';' + p;
  return out;
}

void SylkColumnWidths(const QList<int>& Widths) {
  // SYLK columns count from 1 and the list from 0. The first arg fills both %1 marks, as first and
  // last column of a range one column wide: "F;W3 3 12".
  for (int i = 1; i <= Widths.size(); ++i)
    Line(QStringLiteral("F;W%1 %1 %2").arg(i).arg(Widths[i - 1]));
}

// Advances the row number, so the first row after opening is 1. The first record formats the whole
// row, the second moves the current position to it; the cells that follow name just their column.
// Rows can therefore only be written downwards.
void SylkNewRow(const QString& RowFormat) {
  WriterState& w = W();
  ++w.sylkRow;
  Line(QStringLiteral("F;") + RowFormat + QStringLiteral(";R") + QString::number(w.sylkRow));
  Line(QStringLiteral("F;Y") + QString::number(w.sylkRow));
}

void SylkColumnFormat(int Col, const QString& F1, const QString& F2) {
  Line(QStringLiteral("F") + SylkJoin({F1, F2}) + QStringLiteral(";C") + QString::number(Col));
}

void SylkTextCell(int Col, const QString& Text, const QString& F1, const QString& F2, const QString& F3,
                  const QString& F4, const QString& F5) {
  // This record sets the column, and the value record after it has no position of its own, so
  // nothing may come between the two.
  Line(QStringLiteral("F") + SylkJoin({F1, F2, F3, F4, F5}) + QStringLiteral(";X") + QString::number(Col));
  // A blank text leaves a formatted cell without a value.
  if (!BlankText(Text)) Line(QStringLiteral("C;K") + nk::SylkText(Text));
}

void SylkNumberCell(int Col, const QString& Text, const QString& F1, const QString& F2) {
  NumberCell(Col, Text, F1, F2, false);
}

// Uses the patterns from P20 on, so the figure is shown without thousands separators.
void SylkPlainNumberCell(int Col, const QString& Text, const QString& F1, const QString& F2) {
  NumberCell(Col, Text, F1, F2, true);
}

void SylkDateCell(int Col, int WeekCol, const QString& DateText, const QString& DateFormat, const QString& F1,
                  const QString& F2) {
  const QString& fmt = DateFormat;
  // A format that none of the tests below knows is shown as yy/mm/dd. The tests look at the
  // beginning only, so "yyyy/mm/dd(aaa)" still gives P2 and its weekday part is handled
  // separately.
  QString format = QStringLiteral("P3");
  if (fmt.startsWith(QLatin1String("mm/dd"))) format = QStringLiteral("P1");
  else if (fmt.startsWith(QLatin1String("yyyy/mm/dd"))) format = QStringLiteral("P2");
  else if (fmt.startsWith(QLatin1String("yy/mm/dd"))) format = QStringLiteral("P3");
  else if (fmt.startsWith(QLatin1String("gee/mm/dd"))) format = QStringLiteral("P4");
  else if (fmt.startsWith(QLatin1String("ee/mm/dd"))) format = QStringLiteral("P5");
  const bool weekday = fmt.contains(QLatin1String("(aaa)"));
  // With a weekday column the date moves to the right edge, next to the weekday; alone it is
  // centred.
  const QString align = WeekCol > 0 && weekday ? QStringLiteral("FG0R") : QStringLiteral("FG0C");
  Line(QStringLiteral("F") + SylkJoin({format, align, F1, F2}) + QStringLiteral(";X") + QString::number(Col));
  const TDateTime date = DateText.isEmpty() ? 0 : ParseDate(DateText);
  // The value is the day number, which the pattern turns into a date. Fifteen digits keep a
  // fraction: 45000.25 would be rounded at the default six, while 45000 is written without a
  // decimal point.
  if (!DateText.isEmpty()) Line(QStringLiteral("C;K") + QString::number(static_cast<double>(date), 'g', 15));
  // A WeekCol of 0 or less means that the sheet has no weekday column.
  if (WeekCol <= 0) return;
  // The weekday cell gets its format even when no weekday is written, so its border and font run
  // on through the row.
  Line(QStringLiteral("F") + SylkJoin({F1, F2}) + QStringLiteral(";X") + QString::number(WeekCol));
  if (!DateText.isEmpty() && weekday) Line(QStringLiteral("C;K") + nk::SylkText(WeekdayInParentheses(date)));
}

void SylkFormatCell(int Col, const QString& Style) {
  // "M7" is attached directly to Style, so Style must end in the letter it completes: "S" gives
  // "F;SM7" and so font 7.
  Line(QStringLiteral("F;") + Style + QStringLiteral("M7;X") + QString::number(Col));
}

void WriteFieldsLine(const QStringList& Fields) {
  QStringList used;
  for (const QString& f : Fields) {
    // This mark ends the list: it and the fields after it are not written, in any of the formats.
    if (f == QLatin1String("[NULL]")) break;
    used << f;
  }
  if (ReportFileType != rfCsv) {
    // Each field is converted before the join, so the only tabs added between cells are those of
    // the join.
    for (QString& f : used) f = nk::TabTextCell(f);
    Line(used.join(u'\t'));
    return;
  }
  // Each field is one cell, whatever it holds (a TAB in a memo no longer splits it); an empty last
  // field is left out, as the comma text of the TAB-joined line always did.
  for (QString& f : used) f = nk::MarkedCsvCell(f);
  // At most one field goes; an empty field before it stays and keeps its column.
  if (!used.isEmpty() && used.last().isEmpty()) used.removeLast();
  Line(nk::JoinCommaText(used));
}

// Must come before the first row, because CountCells ends rows by the column count set here. A
// width of w characters becomes w * 8 + 5 pixels: widths 10 and 20 give columns of 85 and 165 and
// a table of 250.
void HtmlTableStart(const QList<int>& Widths) {
  WriterState& w = W();
  w.htmlColumns = static_cast<int>(Widths.size());
  int total = 0;
  for (int width : Widths) total += width * 8 + 5;
  Line(QStringLiteral("<table") + Attribute("cellspacing", QStringLiteral("0")) +
       Attribute("cellpadding", QStringLiteral("0")) + Attribute("width", QString::number(total)) + u'>');
  for (int width : Widths) Line(QStringLiteral("<col") + Attribute("width", QString::number(width * 8 + 5)) + u'>');
}

void HtmlNewRow(int Height) {
  WriterState& w = W();
  // Comes first because it reads the open flag and cell count of the previous row, which the lines
  // below overwrite.
  CloseHtmlRow();
  // The row is only pending now; its tag and height are written with its first cell, or as a
  // spacer row if none comes.
  w.htmlRowOpen = true;
  w.htmlRowHeight = Height;
  w.htmlCells = 0;
}

void HtmlSpanCell(int Span, const QString& Text, const QString& StyleClass, int Align, const QString& BgColor) {
  // The tag is built before the cell's line because CellTag may itself write the row tag.
  // CountCells comes last for the same reason: it may write the end of the row.
  const QString tag = CellTag(Span, StyleClass, Align, BgColor, true);
  Line(QStringLiteral("  ") + tag + CellText(Text) + QStringLiteral("</td>"));
  CountCells(Span);
}

void HtmlCell(const QString& Text, const QString& StyleClass, int Align, const QString& BgColor) {
  HtmlSpanCell(1, Text, StyleClass, Align, BgColor);
}

// Gives the class for a negative figure, with the border kept: "M30_B1" becomes "M29_B1". The keys
// are in upper case and must match exactly; a class not listed, such as "M17", comes back
// unchanged.
QString HtmlRedClass(const QString& StyleClass) {
  static const QHash<QString, QString> twins = {
      {"M5", "M9"},         {"M14", "M19"},       {"M35", "M36"},       {"M37", "M36"},       {"M38", "M36"},
      {"M28", "M29"},       {"M32", "M29"},       {"M30", "M29"},       {"M31", "M29"},       {"M34", "M29"},
      {"M5_T1", "M9_T1"},   {"M28_T1", "M29_T1"}, {"M30_T1", "M29_T1"}, {"M28_B1", "M29_B1"}, {"M30_B1", "M29_B1"},
      {"M34_B1", "M29_B1"}};
  return twins.value(StyleClass, StyleClass);
}

// Only the sign decides the colour. "(1,234)" is read as 1234 and keeps its class, while
// "(-1,234)" is read as -1234 and takes the red one. The cell shows the text as given, with its
// commas and parentheses.
void HtmlNumberCell(const QString& Text, const QString& StyleClass, int Align, const QString& BgColor) {
  QString value = Text.trimmed();
  if (value.startsWith(u'(')) value = value.mid(1).chopped(value.endsWith(u')') ? 1 : 0);
  value.remove(u',');
  const QString cls = ParseFloat(value) < 0 ? HtmlRedClass(StyleClass) : StyleClass;
  const QString tag = CellTag(1, cls, Align, BgColor, true);
  Line(QStringLiteral("  ") + tag + nk::HtmlText(Text) + QStringLiteral("</td>"));
  CountCells(1);
}

void HtmlEmptySpanCell(int Span, const QString& StyleClass, const QString& BgColor) {
  const bool first = W().htmlCells == 0;
  // The first cell of a row must go through CellTag, which writes the row tag and the height. The
  // short form below is left for a single later cell in class M7 without a colour.
  if (first || Span > 1 || StyleClass != QLatin1String("M7") || !BgColor.isEmpty()) {
    const QString tag = CellTag(Span, StyleClass, haLeft, BgColor, false);
    Line(QStringLiteral("  ") + tag + QStringLiteral("　</td>"));
  } else {
    Line(QStringLiteral("  <td></td>"));
  }
  CountCells(Span);
}

void HtmlEmptyCell(const QString& StyleClass, const QString& BgColor) { HtmlEmptySpanCell(1, StyleClass, BgColor); }

QString HtmlColor(TColor Color) {
  const TColor c = nk::ColorToRGB(Color);
  // Two digits with a leading zero for each part, so pure red is "#ff0000"; without the zeros the
  // parts could not be told apart.
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(c), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(c), 2, 16, QLatin1Char('0'));
}

// The head of a report in each format: the left text and the time of making, the group, the title,
// then the comment if there is one. Call it right after OpenReportFile, since it also sets the
// column widths and, for HTML, starts the table that the later rows belong to.
void WriteTitleBlock(const TFileTitleBlock& Block) {
  if (ReportFileType <= rfSylk) {
    // Columns count from 1, so the number of widths is also the number of the last column, where
    // the right-aligned texts go.
    const int last = static_cast<int>(Block.SylkWidths.size());
    SylkColumnWidths(Block.SylkWidths);
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, Block.Left, QStringLiteral("SM17"));
    SylkTextCell(last, Block.Made, QStringLiteral("FG0R"), QStringLiteral("SM7"));
    SylkNewRow(QStringLiteral("M270"));
    // The row itself is written with or without a group, so the title stays in the third row.
    if (Block.Group) SylkTextCell(1, *Block.Group, QStringLiteral("SM17"));
    SylkNewRow(QStringLiteral("M350"));
    SylkTextCell(Block.SylkTitleCol, Block.Title, QStringLiteral("SM21"));
    if (!Block.Comment.isEmpty()) {
      SylkNewRow(QStringLiteral("M270"));
      SylkTextCell(last, Block.Comment, QStringLiteral("FG0R"), QStringLiteral("SM8"));
    }
  } else if (ReportFileType == rfHtml) {
    const int width = static_cast<int>(Block.HtmlWidths.size());
    HtmlTableStart(Block.HtmlWidths);
    HtmlNewRow(18);
    HtmlSpanCell(Block.HtmlLeftSpan, Block.Left, QStringLiteral("M17"), haLeft);
    // The two spans together fill the table width, which makes CountCells end the row.
    HtmlSpanCell(width - Block.HtmlLeftSpan, Block.Made, QStringLiteral("M7"), haRight);
    HtmlNewRow(18);
    // Without a group the row stays pending, and the next HtmlNewRow turns it into a spacer row.
    if (Block.Group) HtmlSpanCell(width, *Block.Group, QStringLiteral("M17"), haLeft);
    HtmlNewRow(23);
    HtmlSpanCell(width, Block.Title, QStringLiteral("M21"), haCenter);
    if (!Block.Comment.isEmpty()) {
      HtmlNewRow(18);
      HtmlSpanCell(width, Block.Comment, QStringLiteral("M8"), haRight);
    }
  } else {
    WriteFieldsLine({Block.Title});
    WriteFieldsLine({Block.Made});
    // One field to a line, so each text is quoted or cleaned as a single cell.
    for (const QString& line : Block.TextLines) WriteFieldsLine({line});
    if (!Block.Comment.isEmpty()) WriteFieldsLine({Block.Comment});
  }
}

QString RepeatText(const QString& Text, int Count) { return Count <= 0 ? QString() : Text.repeated(Count); }

QString WeekdayInParentheses(double Date) {
  static const char16_t* const names[7] = {u"日", u"月", u"火", u"水", u"木", u"金", u"土"};
  // Rounded down, so a time of day does not change the weekday, for days below zero as well.
  const long long day = static_cast<long long>(std::floor(Date));
  // Day 1 is a Sunday: (1 + 6) % 7 = 0. Day 45000 gives 45006 % 7 = 3, a Wednesday. The second + 7
  // is for negative days, where % gives a negative rest: day -8 gives -2, then 5.
  const int index = static_cast<int>(((day + 6) % 7 + 7) % 7);
  return QStringLiteral("(") + QString::fromUtf16(names[index]) + QStringLiteral(")");
}

bool WriteReportWorkFile(const QString& FileName, const std::function<void()>& Scan,
                         const std::function<void()>& Write) {
  try {
    // Scan has to run before the file is opened, since OpenReportFile takes the encoding from what
    // CheckUnicodeText has found.
    Scan();
    OpenReportFile(FileName);
    Write();
    CloseReportFile();
    return true;
  } catch (...) {
    try {
      // Closes a file left open by a failure in Write. If Scan threw, or the close itself, no file
      // is marked open and this returns at once. A further error is dropped, as the result is
      // false already.
      CloseReportFile();
    } catch (...) {
    }
    return false;
  }
}

bool WriteReportFileByExtension(const QString& OutPath, const QString& Title, QString& Error,
                                const std::function<bool(const QString& WorkFile)>& Write) {
  // Only the part after the last dot counts, in any case: "a.b.CSV" is a CSV file.
  const QString suffix = QFileInfo(OutPath).suffix().toLower();
  const int type = suffix == u"slk"                      ? rfSylk
                   : suffix == u"txt"                    ? rfText
                   : suffix == u"csv"                    ? rfCsv
                   : suffix == u"htm" || suffix == u"html" ? rfHtml
                                                         : 0;
  if (type == 0) {
    Error = QStringLiteral("the file name ends in none of .slk, .txt, .csv, .htm: ") + OutPath;
    return false;
  }
  // Type and title must be set before Write runs, because OpenReportFile reads both for the head
  // of the file.
  ReportFileType = type;
  ReportFileTitle = Title;
  if (!Write(ReportWorkFile())) {
    // A text that Write has put into Error is kept as the more exact one. Error should therefore
    // be empty on entry, or an old text would be reported.
    if (Error.isEmpty()) Error = QStringLiteral("the report file could not be written");
    return false;
  }
  QString copyError;
  // OutPath is touched only now, after the whole work file has been written, so a failed report
  // leaves an existing file as it was.
  if (!nk::CopyFileAtomically(ReportWorkFile(), OutPath, &copyError)) {
    Error = copyError.isEmpty() ? QStringLiteral("cannot write ") + OutPath : copyError;
    return false;
  }
  return true;
}

// Turns an exception from Write into the false and the Error text that WriteReportFileByExtension
// expects. The work file's name is not passed on, so Write has to open ReportWorkFile() itself and
// close it before it returns, or the copy would be made from an unfinished file.
bool WriteThrowingReportFile(const QString& OutPath, const QString& Title, QString& Error,
                             const std::function<void()>& Write) {
  return WriteReportFileByExtension(OutPath, Title, Error, [&](const QString&) {
    try {
      Write();
      return true;
    } catch (const std::exception& e) {
      Error = QString::fromUtf8(e.what());
      return false;
    }
  });
}

}  // namespace nk
