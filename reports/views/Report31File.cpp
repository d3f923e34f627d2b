/*
 * Writes the budget table to the export file as SYLK, HTML or comma fields, chosen by the global
 * ReportFileType. The title comes first, then the two period heading lines, then the rows of
 * Sheet.Rows, and the output is sequential, so this order must be kept. SYLK and HTML emit each
 * cell as it is reached, while the field format collects a list and writes it once the row is
 * complete. Cell texts come from BudCellValue, so the file shows the same values as the other
 * outputs.
 */
#include "reports/views/Report31File.h"

#include "data/CatalogueNames.h"
#include "print/ExportWriter.h"
#include "reports/views/Report31Cells.h"
#include "reports/views/Report31Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

constexpr TColor kHeadColor = 0x02E0E0E0;  // headings and kind 'H' rows
constexpr TColor kOffColor = 0x02F8F8F8;   // cells before the start and the total group

QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }
// Every type ordered up to rfSylk counts as SYLK, so the order of these constants matters.
bool IsSylk() { return ReportFileType <= rfSylk; }
bool IsHtml() { return ReportFileType == rfHtml; }

// Logical column 0 spreads over three sheet columns: mark, name and type mark. Value column a
// therefore lands in sheet column a + 3, and the last one, Count() - 1, in the column returned
// here.
int SheetColumns(const TBudColumns& c) { return c.Count() + 2; }

QString MarkOf(const QString& line) {
  if (line.startsWith(u'+')) return QStringLiteral("＋");
  if (line.startsWith(u'-')) return QStringLiteral("－");
  return QStringLiteral("・");
}

QString TypeMarkOf(const QString& line) { return AccSTypeMode != 0 ? GetCatTypeMark(line.mid(2, 8)) : QString(); }

// Column widths and formats must go out before the first row. The date stands above the title in
// SYLK and HTML, but below it in the field format.
void WriteTitle(const TBudSheet& s) {
  const int n = SheetColumns(s.Cols);
  const QString made = QStringLiteral("作成日：") + FormatDateText(s.Today);
  if (IsSylk()) {
    SylkColumnWidths(BudSheetWidths(s.Cols));
    for (int c = 4; c <= n; ++c) SylkColumnFormat(c, QStringLiteral("FI0G"), QStringLiteral("SM28"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(n, made, QStringLiteral("FG0R"), QStringLiteral("SM7"));
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M350"));
    SylkTextCell(6, s.Title, QStringLiteral("SM21"));
  } else if (IsHtml()) {
    HtmlTableStart(BudSheetWidths(s.Cols));
    HtmlNewRow(18);
    HtmlSpanCell(n, made, QStringLiteral("M7"), haRight);
    HtmlNewRow(18);
    HtmlEmptySpanCell(n, QStringLiteral("M7"));
    HtmlNewRow(23);
    HtmlSpanCell(n, s.Title, QStringLiteral("M21"), haCenter);
  } else {
    WriteFieldsLine({s.Title});
    WriteFieldsLine({made});
  }
}

// The year and label texts of value column a (only the first column of a period group has them).
TBudHeading HeadingOf(const TBudSheet& s, int a) {
  if (s.Cols.IsTotal(a) || !s.Cols.GroupStart(a)) return {};
  // PeriodOf counts from 1 and BudFileHeading takes a 0-based period, hence the - 1. Column 1 gets
  // a year text even when no year starts there, so the first period is never without one.
  return BudFileHeading(s.Data->DispUnit, s.Data->DateL, s.Cols.PeriodOf(a) - 1, a == 1);
}

void WriteHeadingLine(const TBudSheet& s, bool yearLine) {
  const int count = s.Cols.Count();
  const QString style = yearLine ? QStringLiteral("M16") : QStringLiteral("M15");
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    for (int c = 1; c <= 3; ++c) SylkFormatCell(c, QStringLiteral("SS"));
  } else if (IsHtml()) {
    HtmlNewRow(18);
    HtmlEmptySpanCell(3, QStringLiteral("M7"), HtmlColor(kHeadColor));
  }
  QStringList fields{QString(), QString(), QString()};
  // Columns without a text still produce output. HTML cells and comma fields take their place from
  // their order, so a skipped one would shift everything after it to the left. SYLK cells carry
  // their column number, and the empty ones are written for their format only.
  for (int a = 1; a < count; ++a) {
    const TBudHeading h = HeadingOf(s, a);
    const QString text = yearLine ? h.Year : h.Label;
    if (IsSylk()) {
      if (text.isEmpty()) SylkFormatCell(a + 3, QStringLiteral("SS"));
      else if (yearLine) SylkTextCell(a + 3, text, QStringLiteral("SS") + style);
      else SylkTextCell(a + 3, text, QStringLiteral("FG0C"), QStringLiteral("SS") + style);
    } else if (IsHtml()) {
      if (text.isEmpty()) HtmlEmptyCell(QStringLiteral("M7"), HtmlColor(kHeadColor));
      else HtmlCell(text, style, yearLine ? haLeft : haCenter, HtmlColor(kHeadColor));
    } else {
      fields << text;
    }
  }
  if (!IsSylk() && !IsHtml()) WriteFieldsLine(fields);
}

void WriteHeadings(const TBudSheet& s) {
  const int n = SheetColumns(s.Cols);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
  } else if (IsHtml()) {
    HtmlNewRow(18);
    HtmlEmptySpanCell(n, QStringLiteral("M7"));
  } else {
    WriteReportLine(QString());
  }
  WriteHeadingLine(s, true);
  WriteHeadingLine(s, false);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    for (int c = 1; c <= n; ++c) SylkFormatCell(c, QStringLiteral("SS"));
  } else if (IsHtml()) {
    HtmlNewRow(18);
    HtmlEmptySpanCell(n, QStringLiteral("M7"));
  } else {
    // This separator has as many empty fields as a data row, unlike the line above the headings,
    // which is written as one empty string.
    WriteFieldsLine(QStringList(n, QString()));
  }
}

void WriteHeaderRow(const TBudSheet& s, const QString& line) {
  const int count = s.Cols.Count();
  const QString name = GetTabField(line, 2);
  const QString prefix = QStringLiteral("STBS");
  const QString silver = HtmlColor(clSilver);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M350"));
    SylkFormatCell(1, prefix);
    SylkTextCell(2, name, prefix + QStringLiteral("M15"));
    SylkFormatCell(3, prefix);
  } else if (IsHtml()) {
    HtmlNewRow(23);
    HtmlEmptyCell(QStringLiteral("M7"), silver);
    HtmlCell(name, QStringLiteral("M15"), haLeft, silver);
    HtmlEmptyCell(QStringLiteral("M7"), silver);
  }
  // The mark and type mark stay empty here, but their fields are kept so that the titles line up
  // with the amounts below.
  QStringList fields{QString(), name, QString()};
  for (int a = 1; a < count; ++a) {
    const QString title = BudKindTitle(s.Cols.Kind(a), s.Cols.IsTotal(a), s.Cols.Mode);
    if (IsSylk()) SylkTextCell(a + 3, title, QStringLiteral("FG0R"), prefix + QStringLiteral("M7"));
    else if (IsHtml()) HtmlCell(title, QStringLiteral("M7"), haRight, silver);
    else fields << title;
  }
  if (!IsSylk() && !IsHtml()) WriteFieldsLine(fields);
}

void WriteRow(const TBudSheet& s, int row) {
  const QString& line = s.Data->BaseBudList[row];
  const int count = s.Cols.Count();
  const bool kindH = At(line, 3) == u'H';
  // Levels '0' and '1' are the ones BudRowHeight makes taller on the page; the file gives them the
  // larger row height as well.
  const bool big = At(line, 1) == u'0' || At(line, 1) == u'1';
  const QString name = GetTabField(line, 2);
  const QString mark = MarkOf(line);
  const QString typeMark = TypeMarkOf(line);
  const QString prefix = kindH ? QStringLiteral("SS") : QStringLiteral("S");
  // HTML names a kind 'H' row in "M15"; SYLK writes every name in "M5", after the row's prefix.
  const QString htmlNameStyle = kindH ? QStringLiteral("M15") : QStringLiteral("M5");
  const QString rowColor = kindH ? HtmlColor(kHeadColor) : QString();
  if (IsSylk()) {
    SylkNewRow(big ? QStringLiteral("M350") : QStringLiteral("M270"));
    SylkTextCell(1, mark, QStringLiteral("FG0C"), prefix + QStringLiteral("M6"));
    SylkTextCell(2, name, prefix + QStringLiteral("M5"));
    if (typeMark.isEmpty()) SylkFormatCell(3, prefix);
    else SylkTextCell(3, typeMark, QStringLiteral("FG0C"), prefix + QStringLiteral("M8"));
  } else if (IsHtml()) {
    HtmlNewRow(big ? 23 : 18);
    HtmlCell(mark, QStringLiteral("M6"), haCenter, rowColor);
    HtmlCell(name, htmlNameStyle, haLeft, rowColor);
    if (typeMark.isEmpty()) HtmlEmptyCell(QStringLiteral("M7"), rowColor);
    else HtmlCell(typeMark, QStringLiteral("M8"), haCenter, rowColor);
  }
  QStringList fields{mark, name, typeMark};
  for (int a = 1; a < count; ++a) {
    // The index is the row's place in BaseBudList, which also addresses the amounts, so a position
    // within Sheet.Rows must not be passed. Only the text is used: the cell's colour is dropped,
    // and BudFitText is not applied, so long amounts are written in full.
    const QString text = BudCellValue(*s.Data, s.Cols, row, a, s.StartDate, s.Today).Text;
    const bool off = s.Cols.IsTotal(a) || BudBeforeStart(*s.Data, s.Cols, a, s.StartDate);
    if (IsSylk()) {
      if (text.isEmpty()) SylkFormatCell(a + 3, prefix);
      else if (s.Cols.Kind(a) == nk::bkRate) SylkPlainNumberCell(a + 3, text, prefix + QStringLiteral("M28"));
      else SylkNumberCell(a + 3, text, prefix + QStringLiteral("M28"));
    } else if (IsHtml()) {
      // The colour of a kind 'H' row wins over the shade for total and before-start cells, which
      // keeps such a row in one colour from end to end.
      const QString color = kindH ? rowColor : off ? HtmlColor(kOffColor) : QString();
      if (text.isEmpty()) HtmlEmptyCell(QStringLiteral("M7"), color);
      else HtmlNumberCell(text, QStringLiteral("M28"), haRight, color);
    } else {
      fields << text;
    }
  }
  if (!IsSylk() && !IsHtml()) WriteFieldsLine(fields);
}

}  // namespace

QList<int> BudSheetWidths(const TBudColumns& Cols) {
  // The list needs one width for each of the SheetColumns columns. With BaseNameSize 10 and
  // FldLength 12 the name column is 20 + 12 + 6 = 38 wide. When type marks are off, their column
  // gets width 0 but is still written, so the value columns stay at a + 3.
  QList<int> widths{2, 2 * BaseNameSize + FldLength + 6, AccSTypeMode != 0 ? 10 : 0};
  for (int a = 1; a < Cols.Count(); ++a) widths << (Cols.Kind(a) == nk::bkRate ? 6 : FldLength);
  return widths;
}

// Checks only the title and the names of the rows to be written, and stops at the first hit. Names
// of rows left out of Sheet.Rows have no influence.
bool BudSheetNeedsUnicode(const TBudSheet& Sheet) {
  if (CheckUnicodeText(Sheet.Title, true)) return true;
  for (int row : Sheet.Rows)
    if (CheckUnicodeText(GetTabField(Sheet.Data->BaseBudList[row], 2))) return true;
  return false;
}

void WriteBudSheetHeading(const TBudSheet& Sheet) {
  WriteTitle(Sheet);
  WriteHeadings(Sheet);
}

// Writes a whole sheet in one call. A caller that uses the two parts itself must write the heading
// first, since the rows rely on the column setup done there.
bool WriteBudSheet(const TBudSheet& Sheet, const std::function<bool()>& Step) {
  WriteBudSheetHeading(Sheet);
  return WriteBudSheetRows(Sheet, Step);
}

bool WriteBudSheetRows(const TBudSheet& Sheet, const std::function<bool()>& Step) {
  for (int row : Sheet.Rows) {
    // Step is optional and is asked before each row, including the first. A true result stops the
    // output and makes the function return false; the heading and the rows already written stay in
    // the output. An empty row list returns true without asking.
    if (Step && Step()) return false;
    if (IsBudHeaderRow(Sheet.Data->BaseBudList[row])) WriteHeaderRow(Sheet, Sheet.Data->BaseBudList[row]);
    else WriteRow(Sheet, row);
  }
  return true;
}

}  // namespace nk::repo
