/*
 * Picks column widths by date format and fills the title block of a file over the request's
 * period. PeriodTitleBlock composes the texts, and WritePeriodTitleBlock adds widths and column
 * positions to its result before passing the block on to be written.
 */
#include "reports/ledger/DetailFileParts.h"

#include "print/ExportWriter.h"
#include "reports/frame/TypeDef.h"
#include "store/FuncsDate.h"

namespace nk::repo {

QList<int> WidthsForDateFormat(const QString& DateFmt, std::initializer_list<TDateFormatWidths> Table) {
  const QLatin1String weekday("(aaa)");
  // The entries "(aaa)" and "" are passed over in this pass, so an exact format wins wherever it
  // stands in the table.
  for (const TDateFormatWidths& row : Table)
    if (QLatin1String(row.Format) != weekday && *row.Format != '\0' && DateFmt == QLatin1String(row.Format))
      return row.Widths;
  if (DateFmt.contains(weekday))
    for (const TDateFormatWidths& row : Table)
      if (QLatin1String(row.Format) == weekday) return row.Widths;
  // A weekday format gets here too when the table has no "(aaa)" entry.
  for (const TDateFormatWidths& row : Table)
    if (*row.Format == '\0') return row.Widths;
  // A table without a "" entry gives an empty list for an unmatched format, so a caller that needs
  // widths must supply one.
  return {};
}

QString ReportPeriodText(const ReportCall& Request) { return nk::PeriodText(Request.Date1, Request.Date2); }

QString MadeDateText() { return QStringLiteral("作成日：") + FormatDateText(nk::Today()); }

TFileTitleBlock PeriodTitleBlock(const ReportCall& Request, const QString& Title, const std::optional<QString>& Group) {
  TFileTitleBlock block;
  block.Title = Title;
  block.Left = ReportPeriodText(Request);
  block.Made = MadeDateText();
  block.Group = Group;
  block.TextLines << QStringLiteral("期間：") + block.Left;
  if (Group && !Group->isEmpty()) block.TextLines << QStringLiteral("グループ：") + *Group;
  return block;
}

void WritePeriodTitleBlock(const ReportCall& Request, const QString& Title, const std::optional<QString>& Group,
                           const QList<int>& SylkWidths, const QList<int>& HtmlWidths, int SylkTitleCol,
                           int HtmlLeftSpan) {
  TFileTitleBlock block = PeriodTitleBlock(Request, Title, Group);
  block.SylkWidths = SylkWidths;
  block.HtmlWidths = HtmlWidths;
  block.SylkTitleCol = SylkTitleCol;
  block.HtmlLeftSpan = HtmlLeftSpan;
  WriteTitleBlock(block);
}

}  // namespace nk::repo
