/*
 * Writes ranked categories, group by group, in the format that ReportFileType selects.
 * WriteReport08File ranks a copy of the lines and hands it to WriteReport08WorkFile, which totals
 * the groups, scans the texts, and writes the heading and then each line through WriteLineRows.
 * That method emits the group's title rows before its first ranked row. It expects lines already
 * sorted by group with the rank in field 6, as RankLines leaves them.
 */
#include "reports/ledger/Report08File.h"

#include "print/ExportWriter.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailFileParts.h"
#include "reports/ledger/Report05Rows.h"
#include "reports/ledger/Report08Rows.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo::report08 {
namespace {

// Six widths for the six columns of the SYLK and HTML rows; a column added to the rows needs one
// here and a wider caption span.
const QList<int> kWidths = {10, 5, 34, 12, 10, 10};

bool IsSylk() { return ReportFileType <= rfSylk; }
int GroupOf(const QString& Line) { return ParseInt(GetTabField(Line, 4)); }
QString Title3() { return GetFieldName(3, u'0'); }
QString Title4() { return GetFieldName(4, u'0'); }

// The share of a text line: two decimals without separators, rounded half away from zero
// whatever the data set's rounding mode.
QString PlainShareText(nk::WideSum Value, nk::WideSum GroupTotal) {
  // The division needs a group total other than zero, which WriteRankRow checks before it calls.
  // An amount of 1 in a total of 8 gives 12.5 and is written as "12.50".
  const long double share = RoundHalfUp(2, Value.ToExtended() / GroupTotal.ToExtended() * 100);
  // A tiny negative share such as -0.001 rounds to negative zero, which would print as "-0.00";
  // replacing it with a plain 0 drops the sign.
  return QString::number(double(share == 0 ? 0 : share), 'f', 2);
}

}  // namespace

bool ScanUnicodeTexts(const QStringList& Lines, const QString& Title, const QString& GroupCaption) {
  if (CheckUnicodeText(Title, true)) return true;
  if (CheckUnicodeText(GroupCaption)) return true;
  int group = 0;
  for (const QString& line : Lines) {
    // Group texts are checked when the number changes from the line before, so a group whose lines
    // stand together is checked once rather than per line.
    if (GroupOf(line) != group) {
      group = GroupOf(line);
      for (const QString& t : {AbcGroupCaption(GetTabField(line, 1)), Title3(), Title4()})
        if (CheckUnicodeText(t)) return true;
    }
    if (CheckUnicodeText(GetTabField(line, 2))) return true;
  }
  return false;
}

void WriteHeadingRows(const ReportCall& Request, const QString& Title, const QString& GroupCaption) {
  WritePeriodTitleBlock(Request, Title, GroupCaption, kWidths, kWidths, 3, 3);
}

void WriteGroupTitleRows(const QString& Caption) {
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, Caption, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    // Columns 1 to 3 and 6 get a format without text; the titles take columns 4 and 5, where
    // WriteRankRow puts the amount and the share.
    for (int c = 1; c <= 3; ++c) SylkFormatCell(c, QStringLiteral("SB"));
    SylkTextCell(4, Title3(), QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkTextCell(5, Title4(), QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(6, QStringLiteral("SB"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(6, Caption, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    for (int c = 0; c < 3; ++c) HtmlEmptyCell(QStringLiteral("M17_B5"));
    HtmlCell(Title3(), QStringLiteral("M17_B5"), haRight);
    HtmlCell(Title4(), QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({Caption});
    // Text rows have no blank leading column as the SYLK and HTML rows do, so two empty fields,
    // above rank and name, bring the titles over the amount and share.
    WriteFieldsLine({QString(), QString(), Title3(), Title4()});
  }
}

void AmountCellText(const QString& Code, QString& Style, QString& Text, Currency Value) {
  Text = CashFlowAmountText(Value);  // narrowed where written
  // An expense code begins with '7', or begins with '9' and has '7' as its third character: "907"
  // counts, "906" does not. The size test keeps a short code from being read past its end.
  const bool expense = Code.startsWith(u'7') || (Code.startsWith(u'9') && Code.size() > 2 && Code[2] == u'7');
  Style = expense && Value < Currency() ? QStringLiteral("M30") : QStringLiteral("M28");
}

void WriteRankRow(const QString& Code, const QString& Caption, const QString& Rank, nk::WideSum Value,
                  nk::WideSum GroupTotal) {
  QString style, amount;
  AmountCellText(Code, style, amount, Value.Within());
  // The share is worked out from the exact amount and total, not from the narrowed amount written
  // beside it, so a total beyond the Currency range does not distort it.
  const QString share = AbcShareText(Value, GroupTotal);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNumberCell(2, Rank, QStringLiteral("FG0C"), QStringLiteral("SM28"));
    SylkTextCell(3, Caption, QStringLiteral("SM7"));
    SylkNumberCell(4, amount, QStringLiteral("S") + style);
    // SYLK cells carry their column number, so with a zero total the share can simply be left out.
    if (!GroupTotal.IsZero()) SylkPlainNumberCell(5, share, QStringLiteral("SM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(Rank, QStringLiteral("M28"), haCenter);
    HtmlCell(Caption, QStringLiteral("M7"), haLeft);
    HtmlNumberCell(amount, style, haRight);
    // HTML cells are placed by their order in the row, so a zero total still needs an empty cell
    // to keep the last column in place.
    if (!GroupTotal.IsZero()) HtmlNumberCell(share, QStringLiteral("M28"), haRight);
    else HtmlEmptyCell(QStringLiteral("M7"));
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    QStringList fields{Rank, Caption, amount};
    // With a zero total the row ends after the amount, giving three fields instead of four.
    if (!GroupTotal.IsZero()) fields << PlainShareText(Value, GroupTotal);
    WriteFieldsLine(fields);
  }
}

void WriteLineRows(const QStringList& Lines, int I, const QMap<int, nk::WideSum>& Totals) {
  const QString& line = Lines[I];
  const int group = GroupOf(line);
  const nk::WideSum total = Totals.value(group);
  const QString code = GetTabField(line, 1);
  if (I == 0 || GroupOf(Lines[I - 1]) != group) WriteGroupTitleRows(AbcTypeCaption(code, total));
  WriteRankRow(code, GetTabField(line, 2), GetTabField(line, 6), ReportLineWide(line, 5), total);
}

bool WriteReport08WorkFile(const ReportCall& Request, const QStringList& Lines, const QString& FileName,
                           const QString& Title, const QString& GroupCaption) {
  // The totals must be complete before the first row is written, because a group's caption shows
  // its total above the lines that make it up.
  const QMap<int, nk::WideSum> totals = AbcGroupTotals(Lines);
  return WriteReportWorkFile(
      FileName, [&] { ScanUnicodeTexts(Lines, Title, GroupCaption); },
      [&] {
        WriteHeadingRows(Request, Title, GroupCaption);
        for (int i = 0; i < Lines.size(); ++i) WriteLineRows(Lines, i, totals);
      });
}

}  // namespace nk::repo::report08

namespace nk::repo {

bool WriteReport08File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&Request, &Work](const QString& work) {
    // Ranking rewrites the list, so it works on a copy and leaves the caller's KeyList in its own
    // order.
    QStringList lines = Work.KeyList;
    // Ranked in the order the request asks for, as the window ranks them (ascending: the smallest
    // amount is rank 1).
    RankLines(lines, Request.Order1 == 1, 0);
    return report08::WriteReport08WorkFile(Request, lines, work, ReportLayout.ReportTitle, Request.SelectGroup);
  });
}

}  // namespace nk::repo
