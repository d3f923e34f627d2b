#pragma once
// The report export writer: a report as a SYLK spreadsheet, tab-separated text, CSV or an HTML
// table, written cell by cell and line by line into the work file "Temp/Report.TMP". The writer
// knows nothing of reports; each report's file output chooses the routines for ReportFileType.
//
// Format numbers here are the save dialog's filter order (1 SYLK, 2 text, 3 CSV, 4 HTML); the
// register's line export (data/ExportWriters.h) numbers them differently and never mixes with
// these.
//
// Encoding: text and HTML whose texts need it (CheckUnicodeText before opening) are UTF-16LE
// after FF FE; everything else is CP932, a character it cannot hold written as "?" and counted
// (ReplacedReportCharacters), so the user can be told after the file is saved. Every line ends
// in CR LF.
//
// SYLK file: the header of OpenReportFile (format records P0..P26, fonts 1..39, the default
// format), then per row "F;<row format>;R<row>" and "F;Y<row>", per cell a format record
// "F;...;X<col>" and a value record "C;K<value>", and "E" at the end. Text values are quoted with
// ";" doubled and line breaks made blanks, so a text never ends its record.
//
// HTML file: head (a CP932 page declares charset Shift_JIS) with the style classes m5..m39 and their border twins, a table started by the
// report (HtmlTableStart), rows of "  <td ...>text</td>" lines, and the closing tags. Texts and
// the title are entity-escaped; a blank cell shows the full-width blank.
//
// Write failures raise EInOutError to the caller; CloseReportFile closes the work file in every
// case (a failed work file is discarded, it never replaces an older one).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/Color.h"
#include "store/TypeDef.h"

namespace nk {

enum TReportFileType : Integer { rfSylk = 1, rfText = 2, rfCsv = 3, rfHtml = 4 };

// The format chosen in the save dialog; read by the writer and the reports' file output.
extern Integer ReportFileType;
// The title of the report being written, the HTML page's <title>; set with ReportFileType by
// whoever chooses the file (the save dialog's caller, the file output without a window).
extern QString ReportFileTitle;

// UserPath + "Temp/Report.TMP".
QString ReportWorkFile();

// With Reset the need-Unicode flag is cleared first; a non-empty Text that CP932 cannot hold
// sets it. Returns the flag.
bool CheckUnicodeText(const QString& Text, bool Reset = false);

void OpenReportFile(const QString& FileName);
void WriteReportLine(const QString& Line);
void CloseReportFile();
// True while a report file is open.
bool ReportFileOpen();
// Characters the last report file had to write as "?" (CP932 files only).
qsizetype ReplacedReportCharacters();

// SYLK records. Format parts are joined with ";" before each non-empty part.
QString SylkJoin(const QStringList& Parts);
void SylkColumnWidths(const QList<int>& Widths);
void SylkNewRow(const QString& RowFormat);
void SylkColumnFormat(int Col, const QString& F1, const QString& F2 = QString());
void SylkTextCell(int Col, const QString& Text, const QString& F1 = QString(), const QString& F2 = QString(),
                  const QString& F3 = QString(), const QString& F4 = QString(), const QString& F5 = QString());
// A number given as displayed ("1,234.50", "(1,234)"; a text with "--" is written as text).
void SylkNumberCell(int Col, const QString& Text, const QString& F1 = QString(), const QString& F2 = QString());
// The same with the formats without thousands separators.
void SylkPlainNumberCell(int Col, const QString& Text, const QString& F1 = QString(), const QString& F2 = QString());
// A date in DateFormat (a report layout's date format, "yyyy/mm/dd(aaa)" and the like); with
// WeekCol > 0 and "(aaa)" in it the weekday goes into its own column.
void SylkDateCell(int Col, int WeekCol, const QString& DateText, const QString& DateFormat,
                  const QString& F1 = QString(), const QString& F2 = QString());
void SylkFormatCell(int Col, const QString& Style);

// Tab-separated text and CSV: the fields before the first "[NULL]". In text a control character
// of a field is written as a blank; in CSV a field a spreadsheet would run gets the apostrophe of
// a text cell (store/CsvCells.h).
void WriteFieldsLine(const QStringList& Fields);

// HTML table.
enum THtmlAlign { haLeft = 0, haRight = 1, haCenter = 2 };
void HtmlTableStart(const QList<int>& Widths);
void HtmlNewRow(int Height);
void HtmlSpanCell(int Span, const QString& Text, const QString& StyleClass, int Align, const QString& BgColor = QString());
void HtmlCell(const QString& Text, const QString& StyleClass, int Align, const QString& BgColor = QString());
// A number cell; a negative value takes the red twin of its class.
void HtmlNumberCell(const QString& Text, const QString& StyleClass, int Align, const QString& BgColor = QString());
void HtmlEmptySpanCell(int Span, const QString& StyleClass, const QString& BgColor = QString());
void HtmlEmptyCell(const QString& StyleClass, const QString& BgColor = QString());
// The red twin of a style class as the reports pass it ("M28" -> "M29"); others unchanged.
QString HtmlRedClass(const QString& StyleClass);
// "#rrggbb" of a colour, system colours resolved.
QString HtmlColor(TColor Color);
QString RepeatText(const QString& Text, int Count);

// The title block that opens a report file, for the report's columns:
//   SYLK  the column widths; a row with Left in column 1 and Made at the right of the last
//         column; a row with Group in column 1 (blank without one); a tall row with Title in
//         column SylkTitleCol; with a Comment a row with it at the right of the last column.
//   HTML  the table start; a row with Left over HtmlLeftSpan columns and Made over the rest;
//         a row with Group over the whole width (blank without one); a tall row with Title
//         centred over the whole width; with a Comment a row with it at the right.
//   text  Title, Made, then TextLines, then the Comment if there is one, a line each.
struct TFileTitleBlock {
  QString Title;
  QString Left;                  // the first row's left text: the period or the date
  QString Made;                  // the creation date
  std::optional<QString> Group;  // the group row's text; without a value the row stays blank
  QString Comment;               // a note under the title; empty: no row
  QStringList TextLines;         // text and CSV: the lines after the creation date
  QList<int> SylkWidths;         // the SYLK columns (the last one holds Made)
  QList<int> HtmlWidths;         // the HTML columns
  int SylkTitleCol = 1;
  int HtmlLeftSpan = 1;
};
void WriteTitleBlock(const TFileTitleBlock& Block);

// "(月)": the weekday of Date in parentheses, as the "(aaa)" of the date formats.
QString WeekdayInParentheses(double Date);

// Writes the work file FileName of a report: Scan first (the Unicode check of its texts, which
// decides the encoding), then the file is opened, Write fills it and it is closed. False when a
// step threw; the file is closed then as well.
bool WriteReportWorkFile(const QString& FileName, const std::function<void()>& Scan,
                         const std::function<void()>& Write);

// A report's file without its window: ReportFileType from OutPath's extension (.slk, .txt,
// .csv, .htm) and ReportFileTitle from Title, Write fills the work file it is given, which is
// then copied to OutPath whole. False with Error set when the name, the writing or the copy
// failed.
bool WriteReportFileByExtension(const QString& OutPath, const QString& Title, QString& Error,
                                const std::function<bool(const QString& WorkFile)>& Write);
// The same for a Write that fills the work file (ReportWorkFile) and throws when it cannot: the
// exception's text becomes Error.
bool WriteThrowingReportFile(const QString& OutPath, const QString& Title, QString& Error,
                             const std::function<void()>& Write);

}  // namespace nk
