#pragma once
// The four file formats of the line and rate exports, as pure writers over rows of cell texts.
// The writer knows nothing of tables: the data module's exports decide which rows and texts go
// out and hand every finished line to a sink (the text-file writer, or a list in tests).
//
//   format (filter index)   header                 one row                       footer
//   1 tab-separated         none                   cells joined by TAB           none
//   2 comma-separated       none                   comma text of the cells       none
//   3 SYLK                  ID, P and F;W/F;C      "F;Y"r, per column F;..X c    "E"
//                           records                then "C;K" + value
//   4 HTML 3.2 table        DOCTYPE .. <TABLE>     <TR>, one cell line each,     </TABLE>, </BODY>
//                                                  </TR>
// Rows are counted from 1, the title row included; the count is the SYLK row number.
//
// Escapes (every text cell and title):
//   SYLK  a text value is enclosed in double quotes; a ";" inside it is doubled (the format's own
//         escape, otherwise it would end the record) and a CR or LF becomes a blank, since every
//         record is one line.
//   HTML  "&", "<", ">" and '"' become "&amp;", "&lt;", "&gt;" and "&quot;".
//   text  a TAB, a line break or another control character becomes a blank, as in SYLK: a TAB
//         would end the cell and a line break the line, and the import would read them so.
//   CSV   a text a spreadsheet would run as a formula gets a leading apostrophe (store/CsvCells.h);
//         numbers, dates and months are written as they stand.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "store/TypeDef.h"

namespace nk {

enum class ExportFormat { Text = 1, Comma = 2, Sylk = 3, Html = 4 };

// What a column item of the line export stands for.
enum class ExportItem { Date, Month, Account, Category, In, Out, Group, Memo, Other };
ExportItem ExportItemOf(const QString& Item);
// The title of a column: "アカウント" / "カテゴリー" for the items beginning with them, else the
// item itself.
QString ExportTitleOf(const QString& Item);

// How a cell is written: Text is quoted in SYLK; Date is a "yyyy/mm/dd" date, written as its
// day number in SYLK and centred in HTML; Month ("yyyy/mm") is centred in HTML and written as it
// stands elsewhere; Number is right-aligned in HTML; Plain has no mark at all.
enum class CellKind { Plain, Text, Date, Month, Number };
struct ExportCell {
  QString text;
  CellKind kind = CellKind::Plain;
};

QString SylkText(const QString& Text);  // quoted and escaped SYLK string value
QString HtmlText(const QString& Text);  // entity-escaped HTML text
QString TabTextCell(const QString& Text);  // a cell of a tab-separated line: control characters as blanks
// What the user is told after a CP932 file (SYLK or CSV, or text without Unicode) had to write
// Count characters as "?": how many, and that the text and web page formats keep them.
QString ReplacedCharactersNotice(qsizetype Count);
// The day number of a "yyyy/mm/dd" date as SYLK stores dates ("45383" for 2024/04/01).
QString SylkDayNumber(const QString& Date);

class ExportWriter {
 public:
  using LineSink = std::function<void(const QString& Line)>;
  ExportWriter(ExportFormat Format, LineSink Sink);

  // Header of the line export (widths and column formats for the known items).
  void LinesHeader(const QList<ExportItem>& Items, TActualMode Mode);
  // Header of the rate export; ValueTitle is "通貨レート" or "相場価格".
  void RateHeader(const QString& ValueTitle);
  void TitleRow(const QStringList& Titles);
  void DataRow(const QList<ExportCell>& Cells);
  void Footer();

  int Rows() const { return rows_; }

 private:
  void HtmlHead(const QString& Title);
  ExportFormat format_;
  LineSink sink_;
  int rows_ = 0;
};

}  // namespace nk
