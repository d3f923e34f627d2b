/*
 * Writes a money-view table as one sheet, with separate branches for SYLK, HTML and delimited
 * fields, chosen by the global ReportFileType. TMoneyViewTable decides which rows exist and what
 * text each cell holds; the code here adds sheet position, cell format and colour.
 * WriteReport30File loads a table itself and passes a scan step and a write step to the report
 * writer, while the TReport30Form methods run the same functions on the window's own table. The
 * heading is written before the rows, and both must produce the same number of columns or the
 * periods no longer stand above their values.
 */
#include "reports/views/Report30File.h"

#include <QStringList>

#include <algorithm>

#include "controls/ProgBar.h"
#include "data/CatalogueNames.h"
#include "data/ReportRequest.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/views/Report30.h"
#include "reports/views/Report30Table.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

constexpr TColor kBandColor = 0x02E0E0E0;
constexpr TColor kShadeColor = 0x02F8F8F8;

QChar Ch(const QString& s, int i) { return i >= 0 && i < s.size() ? s[i] : QChar(); }
// n counts from 1, so Field(Row, 2) is the row's name; a field the row does not have comes back
// empty.
QString Field(const QString& Row, int n) { return Row.section(QLatin1Char('\t'), n - 1, n - 1); }
// A type that is neither Sylk() nor Html() ends in the last branch of each writer, which writes
// delimited fields.
bool Sylk() { return ReportFileType <= rfSylk; }
bool Html() { return ReportFileType == rfHtml; }

// Sheet column of logical column u (the name, carry, period and total columns).
int SheetColumn(int u) { return u == 0 ? 2 : u + 3; }

// The 4 stands for the leading columns, tree mark to carry. With 12 periods and 3 totals the sheet
// has 19 columns, and the last total, logical column 16, lands on 19 through SheetColumn.
int SheetColumns(const TMoneyViewTable& T) { return T.ColSizeG() + T.ColSizeS() + 4; }

QList<int> SheetWidths(const TMoneyViewTable& T) {
  // With type marks off their column gets width 0 instead of being dropped, so the later columns
  // keep their numbers and SheetColumn holds in both modes.
  QList<int> w{2, 2 * BaseNameSize + 6, AccSTypeMode != 0 ? 6 : 0, FldLength};
  for (int k = 0; k < T.ColSizeG(); ++k) w << FldLength;
  for (int n = 0; n < T.ColSizeS(); ++n) {
    const TTotalType kind = TotalColumnKind(T.ViewTotalSet, T.DispUnit(), n);
    w << (kind == ttBudRatio || kind == ttActRatio ? 6 : FldLength);
  }
  return w;
}

QString MadeDate() { return QStringLiteral("作成日：") + FormatDateText(nk::Today()); }

// The heading lines of the periods: year, label, weekday, and the rokuyo when it is shown.
QList<QStringList> HeadingLines(const TMoneyViewTable& T, int RokuyoMode) {
  const bool days = T.DispUnit() == 1 || T.DispUnit() == 2;
  const int count = days && RokuyoMode == 1 ? 4 : 3;
  QList<QStringList> lines(count);
  for (int k = 0; k < T.ColSizeG(); ++k) {
    const QStringList t = PeriodHeadingTexts(T.DispUnit(), T.Amounts.Date(T.PeriodIndex1 + k), k == 0);
    // value(i) gives an empty string past the end of t, so each line receives exactly one entry
    // per shown period and the heading writer can index it by k.
    for (int i = 0; i < count; ++i) lines[i] << t.value(i);
  }
  return lines;
}

QString TreeMark(const QString& Row) {
  const QChar s = Ch(Row, 0);
  return s == u'+' ? QStringLiteral("＋") : s == u'-' ? QStringLiteral("－") : QStringLiteral("・");
}

QString RowName(const QString& Row) {
  const QChar kind = Ch(Row, 3);
  const QString name = Field(Row, 2);
  const bool leaf = Ch(Row, 0) != u'+' && Ch(Row, 0) != u'-';
  // The parentheses mark leaves of kind 'F' or 'I'; among the accounts, these are the rows whose
  // cells CellShowsValue leaves empty.
  return leaf && (kind == u'F' || kind == u'I') ? u'(' + name + u')' : name;
}

// Writes the title row of a list: its name, the carry caption for accounts only, and the total
// captions over the total columns. Period columns stay blank but are still formatted, so the
// shading runs across the whole row.
void WriteHeaderRow(const TMoneyViewTable& T, bool IsCategory, const QString& Row) {
  const int n = SheetColumns(T);
  const QString name = Field(Row, 2);
  const QString carry = IsCategory ? QString() : QStringLiteral("繰越額");
  const int firstTotal = T.ColSizeG() + 2;
  if (Sylk()) {
    const QString p = QStringLiteral("STBS");
    SylkNewRow(Ch(Row, 1) <= u'1' ? QStringLiteral("M350") : QStringLiteral("M270"));
    SylkFormatCell(1, p);
    SylkTextCell(2, name, p + QStringLiteral("M15"));
    SylkFormatCell(3, p);
    if (IsCategory) SylkFormatCell(4, p);
    else SylkTextCell(4, carry, QStringLiteral("FG0R"), p + QStringLiteral("M7"));
    for (int u = 2; u < T.LogicalColumns(); ++u) {
      if (u >= firstTotal) SylkTextCell(SheetColumn(u), T.TotalTitle(IsCategory, T.KindOfColumn(u)), QStringLiteral("FG0R"), p + QStringLiteral("M7"));
      else SylkFormatCell(SheetColumn(u), p);
    }
  } else if (Html()) {
    const QString bg = HtmlColor(clSilver);
    HtmlNewRow(Ch(Row, 1) <= u'1' ? 23 : 18);
    // HTML cells are placed by their order in the row, so each blank column needs an empty cell;
    // leaving one out would shift everything to its right. The SYLK branch passes column numbers
    // instead.
    HtmlEmptyCell(QStringLiteral("M7"), bg);
    HtmlCell(name, QStringLiteral("M15"), haLeft, bg);
    HtmlEmptyCell(QStringLiteral("M7"), bg);
    if (IsCategory) HtmlEmptyCell(QStringLiteral("M7"), bg);
    else HtmlCell(carry, QStringLiteral("M7"), haRight, bg);
    for (int u = 2; u < T.LogicalColumns(); ++u) {
      if (u >= firstTotal) HtmlCell(T.TotalTitle(IsCategory, T.KindOfColumn(u)), QStringLiteral("M7"), haRight, bg);
      else HtmlEmptyCell(QStringLiteral("M7"), bg);
    }
  } else {
    QStringList f{QString(), name, QString(), carry};
    for (int u = 2; u < T.LogicalColumns(); ++u)
      f << (u >= firstTotal ? T.TotalTitle(IsCategory, T.KindOfColumn(u)) : QString());
    WriteFieldsLine(f);
  }
  (void)n;
}

// Writes one account or category row. Sheet column 4 has two uses: the carry for an account, the
// type mark for a category.
void WriteValueRow(const TMoneyViewTable& T, bool IsCategory, int Index, const QString& Row) {
  const QString code = Row.mid(2, 8);
  const bool marks = AccSTypeMode != 0;
  const QString accMark = !IsCategory && marks ? GetAccTypeMark(code, Field(Row, 4)) : QString();
  const QString catMark = IsCategory && marks ? GetCatTypeMark(code) : QString();
  // For an account that starts inside the range this text is bracketed, or \" -- \" when its
  // opening balance is zero; it is empty for one that starts after the last period.
  const QString carry = IsCategory ? QString() : T.ValueText(false, Index, 1, true);
  const bool band = Ch(Row, 1) <= u'1';
  const bool hRow = Ch(Row, 3) == u'H';
  QStringList values;  // logical columns 2 ..
  // Fetched once for all three formats, with ForFile set so that a category's zero period amounts
  // come out as \"0\". Logical column u sits at index u - 2.
  for (int u = 2; u < T.LogicalColumns(); ++u) values << T.ValueText(IsCategory, Index, u, true);
  if (Sylk()) {
    const QString p = hRow ? QStringLiteral("SS") : QStringLiteral("S");
    SylkNewRow(band ? QStringLiteral("M350") : QStringLiteral("M270"));
    SylkTextCell(1, TreeMark(Row), QStringLiteral("FG0C"), p + QStringLiteral("M6"));
    SylkTextCell(2, RowName(Row), p + QStringLiteral("M5"));
    if (!accMark.isEmpty()) SylkTextCell(3, accMark, QStringLiteral("FG0C"), p + QStringLiteral("M8"));
    else SylkFormatCell(3, p);
    if (IsCategory) {
      if (!catMark.isEmpty()) SylkTextCell(4, catMark, QStringLiteral("FG0C"), p + QStringLiteral("M8"));
      else SylkFormatCell(4, p);
    } else if (!carry.isEmpty()) {
      SylkNumberCell(4, carry, p + QStringLiteral("M28"));
    } else {
      SylkFormatCell(4, p);
    }
    for (int u = 2; u < T.LogicalColumns(); ++u) {
      const QString& v = values[u - 2];
      const int col = SheetColumn(u);
      if (v.isEmpty()) {
        SylkFormatCell(col, p);
      } else if (T.IsTotalColumn(u) && (T.KindOfColumn(u) == ttBudRatio || T.KindOfColumn(u) == ttActRatio)) {
        // Percentages take the plain number writer and amounts the other one. The kind is looked
        // up only after IsTotalColumn, because a period column has no total kind.
        SylkPlainNumberCell(col, v, p + QStringLiteral("M28"));
      } else {
        SylkNumberCell(col, v, p + QStringLiteral("M28"));
      }
    }
  } else if (Html()) {
    HtmlNewRow(band ? 23 : 18);
    const QString rowBg = hRow ? HtmlColor(kBandColor) : QString();
    HtmlCell(TreeMark(Row), QStringLiteral("M6"), haCenter, rowBg);
    HtmlCell(RowName(Row), QStringLiteral("M5"), haLeft, rowBg);
    if (!accMark.isEmpty()) HtmlCell(accMark, QStringLiteral("M8"), haCenter, rowBg);
    else HtmlEmptyCell(QStringLiteral("M7"), rowBg);
    if (IsCategory) {
      if (!catMark.isEmpty()) HtmlCell(catMark, QStringLiteral("M8"), haCenter, rowBg);
      else HtmlEmptyCell(QStringLiteral("M7"), rowBg);
    } else if (!carry.isEmpty()) {
      HtmlNumberCell(carry, QStringLiteral("M28"), haRight, rowBg);
    } else {
      HtmlEmptyCell(QStringLiteral("M7"), rowBg);
    }
    for (int u = 2; u < T.LogicalColumns(); ++u) {
      QString bg = rowBg;
      // Total columns and periods before the row's start get the light shade. An 'H' row keeps its
      // band colour in all its cells.
      if (!hRow && (T.IsTotalColumn(u) || T.BeforeStart(IsCategory, Index, u))) bg = HtmlColor(kShadeColor);
      const QString& v = values[u - 2];
      if (v.isEmpty()) HtmlEmptyCell(QStringLiteral("M7"), bg);
      else HtmlNumberCell(v, QStringLiteral("M28"), haRight, bg);
    }
  } else {
    // Four leading fields, then the values, matching the sheet columns; empty marks keep their
    // place as empty fields.
    QStringList f{TreeMark(Row), RowName(Row), accMark, IsCategory ? catMark : carry};
    f << values;
    WriteFieldsLine(f);
  }
}

}  // namespace

int Report30FileRowCount(const TMoneyViewTable& Table) {
  // Must count the same rows that WriteReport30Rows steps through, or the progress total and the
  // steps drift apart. Both therefore use VisitedRows.
  return static_cast<int>(Table.VisitedRows(false).size() + Table.VisitedRows(true).size());
}

bool Report30ScanTexts(const TMoneyViewTable& Table) {
  // ShownRows yields exactly the rows that WriteReport30Rows goes on to write, so a name hidden in
  // a closed group or missing from the settings does not influence the result.
  for (const bool cat : {false, true}) {
    const QStringList& rows = TMoneyViewTable::Rows(cat);
    for (const int i : Table.ShownRows(cat))
      if (CheckUnicodeText(Field(rows[i], 2))) return true;
  }
  return false;
}

void WriteReport30Heading(const TMoneyViewTable& T, const QString& Title, int RokuyoMode) {
  const int n = SheetColumns(T);
  const QList<QStringList> lines = HeadingLines(T, RokuyoMode);
  if (Sylk()) {
    SylkColumnWidths(SheetWidths(T));
    // Column formats start at the carry: columns 4 to ColSizeG() + 4 are the carry and the
    // periods, and those after them are the totals.
    for (int c = 4; c <= n; ++c)
      SylkColumnFormat(c, QStringLiteral("FI0G"), c <= T.ColSizeG() + 4 ? QStringLiteral("SM16") : QStringLiteral("SM28"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(n, MadeDate(), QStringLiteral("FG0R"), QStringLiteral("SM7"));
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M350"));
    SylkTextCell(6, Title, QStringLiteral("SM21"));
    SylkNewRow(QStringLiteral("M270"));
    for (int i = 0; i < lines.size(); ++i) {
      SylkNewRow(QStringLiteral("M270"));
      for (int c = 1; c <= 4; ++c) SylkFormatCell(c, QStringLiteral("SS"));
      for (int k = 0; k < T.ColSizeG(); ++k) {
        // Shown period k goes to sheet column 5 + k, the same place SheetColumn(k + 2) gives its
        // values.
        const QString& t = lines[i][k];
        if (i == 0) SylkTextCell(5 + k, t, QStringLiteral("SSM16"));
        else SylkTextCell(5 + k, t, QStringLiteral("FG0C"), i == 3 ? QStringLiteral("SSM17") : QStringLiteral("SSM15"));
      }
      for (int c = T.ColSizeG() + 5; c <= n; ++c) SylkFormatCell(c, QStringLiteral("SS"));
    }
  } else if (Html()) {
    HtmlTableStart(SheetWidths(T));
    HtmlNewRow(18);
    HtmlSpanCell(n, MadeDate(), QStringLiteral("M7"), haRight);
    HtmlNewRow(18);
    HtmlNewRow(23);
    HtmlSpanCell(n, Title, QStringLiteral("M21"), haCenter);
    HtmlNewRow(18);
    const QString bg = HtmlColor(kBandColor);
    for (int i = 0; i < lines.size(); ++i) {
      HtmlNewRow(18);
      // The span of 3 and the single cell after it cover the four leading columns, so the first
      // period heading falls on column 5.
      HtmlEmptySpanCell(3, QString(), bg);
      HtmlEmptyCell(QStringLiteral("M7"), bg);
      for (int k = 0; k < T.ColSizeG(); ++k) {
        const QString& t = lines[i][k];
        if (i == 0) HtmlCell(t, QStringLiteral("M16"), haLeft, bg);
        else HtmlCell(t, i == 3 ? QStringLiteral("M17") : QStringLiteral("M15"), haCenter, bg);
      }
      for (int s = 0; s < T.ColSizeS(); ++s) HtmlEmptyCell(QStringLiteral("M7"), bg);
    }
  } else {
    WriteFieldsLine({Title});
    WriteFieldsLine({MadeDate()});
    WriteReportLine(QString());
    for (const QStringList& line : lines) {
      // Four empty fields stand for the leading columns, and empty ones after the periods stand
      // for the totals, so heading and value lines have equal length.
      QStringList f{QString(), QString(), QString(), QString()};
      f << line;
      for (int s = 0; s < T.ColSizeS(); ++s) f << QString();
      WriteFieldsLine(f);
    }
  }
}

bool WriteReport30Rows(const TMoneyViewTable& Table) {
  for (const bool cat : {false, true}) {
    const QStringList& rows = TMoneyViewTable::Rows(cat);
    for (const int i : Table.VisitedRows(cat)) {
      // The step comes before the RowListed test because the progress total includes visited rows
      // that the settings hide. A cancel stops at once, leaving the rows already written in the
      // work file.
      if (ProgBarStep(Field(rows[i], 2), 1, false) || ProgBarCancelled()) return false;
      if (!Table.RowListed(rows[i])) continue;
      if (TMoneyViewTable::IsHeaderRow(rows[i])) WriteHeaderRow(Table, cat, rows[i]);
      else WriteValueRow(Table, cat, i, rows[i]);
    }
  }
  return true;
}

bool WriteReport30File(const ReportCall& Request, const QString& OutPath, QString& Error) {
  // The table is loaded before the writer is called, so a failed load sets Error and returns
  // without starting any output.
  const std::optional<TMoneyViewTable> table = LoadMoneyViewTable(Request);
  if (!table) {
    Error = QStringLiteral("the money viewer's rows could not be read");
    return false;
  }
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&](const QString& work) {
    return WriteReportWorkFile(
        work,
        [&] {
          CheckUnicodeText(ReportLayout.ReportTitle, true);
          Report30ScanTexts(*table);
        },
        [&] {
          WriteReport30Heading(*table, ReportLayout.ReportTitle, ::RokuyoMode);
          WriteReport30Rows(*table);
        });
  });
}

// ---- The window's file output ------------------------------------------------------------------

int TReport30Form::FileOutRowCount() const { return Report30FileRowCount(Table); }
bool TReport30Form::FileOutScanTexts() { return Report30ScanTexts(Table); }
// The title is taken from the window's label here, whereas WriteReport30File takes it from
// ReportLayout.
void TReport30Form::FileOutHeading() { WriteReport30Heading(Table, ReportTitleLabel->Caption(), RokuyoMode); }
bool TReport30Form::FileOutRows() { return WriteReport30Rows(Table); }

}  // namespace nk::repo
