/*
 * Collects the texts of a budget line and writes headings and lines in the current file type. Each
 * writer switches on ReportFileType: tab text and CSV share one branch, HTML has its own, and any
 * other value is written as SYLK. The heading goes out first, then two rows for each line, the
 * second holding the memo.
 */
#include "reports/views/Report42File.h"

#include "print/ExportWriter.h"
#include "reports/views/Report41File.h"
#include "reports/views/Report41Rows.h"

namespace nk::repo {

namespace {

// Eight columns: a narrow blank at each edge and the six data columns between them. The HTML rows
// below must add up to the same eight cells.
const QList<int> kWidths42File = {1, 3, 6, 40, 10, 10, 10, 1};

}  // namespace

TList42Cells List42FileCells(const QString& ObjRecCode, const TListEntry& E) {
  TList42Cells c;
  c.No = E.Number;
  c.JDate = E.Data.JDate;
  c.Cat = BudgetCategoryText(E);
  c.Inc = BudgetValueText(0, E);
  c.Exp = BudgetValueText(1, E);
  c.Total = BudgetTotalText(ObjRecCode, E);
  c.Memo = E.Data.Notes;
  return c;
}

void WriteList42Heading(const TListHeading& H) {
  // Titles count from 1 and the list from 0. value() returns an empty text past the end, so a
  // short title list leaves blank headings instead of failing.
  const auto t = [&H](int n) { return H.Titles.value(n - 1); };
  WriteListTitleRows(H.Title, H.Date, H.Type, kWidths42File, 3);
  switch (ReportFileType) {
    case rfText:
    case rfCsv:
      WriteFieldsLine({t(1), t(2), t(3), t(4), t(5), t(6)});
      return;
    case rfHtml: {
      const QString b = QStringLiteral("M17_B5");
      // WriteListTitleRows has already begun this row, so the cells follow directly, starting with
      // the blank edge.
      HtmlEmptyCell(b);
      for (int n = 1; n <= 3; ++n) HtmlCell(t(n), b, haCenter);
      for (int n = 4; n <= 6; ++n) HtmlCell(t(n), b, haRight);
      HtmlEmptyCell(b);
      return;
    }
    default: {
      const QString title = QStringLiteral("SBM17");
      SylkFormatCell(1, QStringLiteral("SB"));
      // SYLK cells are addressed by column number. Column 1 is the blank edge, so titles 1 to 6
      // stand in columns 2 to 7.
      for (int n = 1; n <= 3; ++n) SylkTextCell(n + 1, t(n), QStringLiteral("FG0C"), title);
      for (int n = 4; n <= 6; ++n) SylkTextCell(n + 1, t(n), QStringLiteral("FG0R"), title);
      SylkFormatCell(8, QStringLiteral("SB"));
      return;
    }
  }
}

void WriteList42Entry(const TList42Cells& C) {
  switch (ReportFileType) {
    case rfText:
    case rfCsv:
      WriteFieldsLine({C.No, C.JDate, C.Cat, C.Inc, C.Exp, C.Total});
      // Two empty fields move the memo to the third field, under the category.
      WriteFieldsLine({QString(), QString(), C.Memo});
      return;
    case rfHtml: {
      const QString m7 = QStringLiteral("M7"), m28 = QStringLiteral("M28");
      const QString bg = HtmlColor(0x02E0E0E0);
      HtmlNewRow(18);
      HtmlEmptyCell(m7);
      HtmlCell(C.No, m28, haCenter, bg);
      HtmlCell(C.JDate, m7, haCenter, bg);
      HtmlCell(C.Cat, m7, haLeft, bg);
      HtmlNumberCell(C.Inc, m28, haRight, bg);
      HtmlNumberCell(C.Exp, m28, haRight, bg);
      HtmlNumberCell(C.Total, m28, haRight, bg);
      HtmlEmptyCell(m7);
      HtmlNewRow(18);
      // Three blanks, the memo in column 4 and four more blanks fill the eight columns, which
      // keeps the memo below the category.
      for (int col = 1; col <= 3; ++col) HtmlEmptyCell(m7);
      HtmlCell(QStringLiteral("　") + C.Memo, m7, haLeft);
      for (int col = 5; col <= 8; ++col) HtmlEmptyCell(m7);
      return;
    }
    default:
      SylkNewRow(QStringLiteral("M270"));
      SylkNumberCell(2, C.No, QStringLiteral("FG0C"), QStringLiteral("SSM28"));
      SylkTextCell(3, C.JDate, QStringLiteral("FG0C"), QStringLiteral("SSM7"));
      SylkTextCell(4, C.Cat, QStringLiteral("SSM7"));
      SylkNumberCell(5, C.Inc, QStringLiteral("SSM28"));
      SylkNumberCell(6, C.Exp, QStringLiteral("SSM28"));
      SylkNumberCell(7, C.Total, QStringLiteral("SSM28"));
      SylkNewRow(QStringLiteral("M270"));
      // Column 4 is the category's column in the row above; the cells left out need no filler,
      // since each cell names its column.
      SylkTextCell(4, QStringLiteral("　") + C.Memo, QStringLiteral("SM7"));
      return;
  }
}

}  // namespace nk::repo
