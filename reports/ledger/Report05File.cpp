/*
 * Writes the cash-flow lines as file rows, in the format ReportFileType selects: SYLK cells, HTML
 * cells or plain field lines. WriteLineRows picks a row writer by the line's kind and level, and
 * each writer holds the three format branches itself. The window calls the heading and line
 * functions from its own walk, while WriteReport05WorkFile runs the same sequence in one go: scan,
 * heading, plain report's block, lines. Both walks step with NextShownLine, so a change to the
 * sequence has to be made in both places.
 */
#include "reports/ledger/Report05File.h"

#include "data/ReportKind.h"
#include "print/ExportWriter.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailFileParts.h"
#include "reports/ledger/Report05Rows.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo::report05 {
namespace {

// Four columns: an empty one at each edge, the caption in the second and the amount in the third.
// The row writers below fill cells by these positions.
const QList<int> kWidths = {10, 48, 13, 10};

// Depends on the order of the file types: rfSylk and any value below it take the SYLK branch, so a
// type added there would too.
bool IsSylk() { return ReportFileType <= rfSylk; }
bool IsHeader(const QString& Key) { return LineChar(Key, 0) == u'+' || LineChar(Key, 0) == u'-'; }

// The caption a line is written with.
QString FileCaption(const QString& Line, bool Detailed) {
  const QString key = GetTabField(Line, 1);
  // In the detailed report a side header is written by WriteGroupRows, which uses the side's
  // caption and not field 2. The scan has to check the text that really reaches the file.
  if (Detailed && IsHeader(key) && LineChar(key, 1) == u'1') return CashFlowTypeCaption(key);
  return GetTabField(Line, 2);
}

}  // namespace

bool ScanUnicodeTexts(const QStringList& Lines, bool Detailed, const QString& Title, const QString& GroupCaption) {
  // The title goes first because its call resets the flag; checked later, it would wipe out what
  // the other texts had set.
  if (CheckUnicodeText(Title, true)) return true;
  if (CheckUnicodeText(GroupCaption)) return true;
  // Steps as the writing does, so a caption inside a collapsed group, which is not written, does
  // not affect the result.
  for (int i = 0; i < Lines.size(); i = NextShownLine(Lines, i))
    if (CheckUnicodeText(FileCaption(Lines[i], Detailed))) return true;
  return false;
}

void WriteHeadingRows(const ReportCall& Request, const QString& Title, const QString& GroupCaption) {
  WritePeriodTitleBlock(Request, Title, GroupCaption, kWidths, kWidths, 2, 2);
}

void WriteGroupRows(const QString& Key) {
  // The side is read from the key's fifth character: "-19S600000" has "6" there and gives the
  // inflow caption. The empty key of the plain report gives an empty text.
  const QString t = CashFlowTypeCaption(Key);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    // Two rows are begun and only the second is filled, which leaves an empty row above the block.
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, t, QStringLiteral("SBM25"));
    // Columns 2 to 4 get a format without text, so that the style runs across the whole row and
    // not just under the caption.
    for (int c = 2; c <= 4; ++c) SylkFormatCell(c, QStringLiteral("SB"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(4, t, QStringLiteral("M25_B5"), haLeft);
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({t});
  }
}

void WriteDetailRow(const QString& Key, const QString& Caption, Currency Value) {
  const QChar kind = LineChar(Key, 0);
  const int level = LineChar(Key, 1).digitValue();
  // One full-width space for each level beyond 2: level 3 gets one, level 4 two. The lower bound
  // of 0 also covers a level character that is no digit, for which digitValue returns -1.
  const QString caption = RepeatText(QStringLiteral("　"), std::max(0, level - 2)) + Caption;
  const bool total = kind == u'T';
  const bool strong = total || level == 2;
  const QString amount = CashFlowAmountText(Value);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    // The row has already been begun, so a blank line leaves an empty row in the file.
    if (kind == u'N') return;
    // Totals, collapsed headers and the remaining lines get three different styles, the same split
    // by which DrawDetail sets its rules in the detailed report.
    const QString p = total ? QStringLiteral("ST") : kind == u'+' ? QStringLiteral("SB") : QStringLiteral("S");
    SylkTextCell(2, caption, p + (strong ? QStringLiteral("M17") : QStringLiteral("M7")));
    if (kind != u'-') SylkNumberCell(3, amount, p + QStringLiteral("M28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    if (kind == u'N') return;
    const QString s = total ? QStringLiteral("_T1") : kind == u'+' ? QStringLiteral("_B1") : QString();
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(caption, (strong ? QStringLiteral("M17") : QStringLiteral("M7")) + s, haLeft);
    // An expanded header has no amount, but HTML still needs a cell here: without it the closing
    // empty cell would move into the amount column. In SYLK the cells are addressed by number, so
    // the amount is simply left out.
    if (kind == u'-') HtmlEmptyCell(QStringLiteral("M7") + s);
    else HtmlNumberCell(amount, QStringLiteral("M28") + s, haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    if (kind == u'N') WriteReportLine(QString());
    else if (kind == u'-') WriteFieldsLine({caption});
    else WriteFieldsLine({caption, amount});
  }
}

void WriteSummaryRow(const QString& Key, const QString& Caption, Currency Value) {
  const QChar kind = LineChar(Key, 0);
  const QChar level = LineChar(Key, 1);
  // Unlike in WriteDetailRow, a header gets no amount here in either state.
  const bool header = IsHeader(Key);
  const bool sideHeader = header && level == u'1';
  const QString caption = (level == u'2' ? QStringLiteral("　") : QString()) + Caption;
  const QString amount = CashFlowAmountText(Value);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    if (kind == u'N') return;
    SylkTextCell(2, caption, sideHeader ? QStringLiteral("SBM25") : level == u'2' ? QStringLiteral("SM17") : QStringLiteral("SM7"));
    // The side header's amount cell gets a format but no number, so its style covers both columns.
    if (sideHeader) SylkFormatCell(3, QStringLiteral("SB"));
    else if (!header) SylkNumberCell(3, amount, QStringLiteral("SM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    if (kind == u'N') return;
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(caption, sideHeader ? QStringLiteral("M25_B1") : level == u'2' ? QStringLiteral("M17") : QStringLiteral("M7"), haLeft);
    if (sideHeader) HtmlEmptyCell(QStringLiteral("M7_B1"));
    else if (header) HtmlEmptyCell(QStringLiteral("M7"));
    else HtmlNumberCell(amount, QStringLiteral("M28"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    if (kind == u'N') WriteReportLine(QString());
    else if (header) WriteFieldsLine({caption});
    else WriteFieldsLine({caption, amount});
  }
}

// Takes no key, so caption and style do not depend on the level; the choice of which totals come
// here is made in WriteLineRows.
void WriteTotalRow(const QString& Caption, Currency Value) {
  const QString amount = CashFlowAmountText(Value);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, Caption, QStringLiteral("STM26"));
    SylkNumberCell(3, amount, QStringLiteral("STM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(Caption, QStringLiteral("M26_T1"), haLeft);
    HtmlNumberCell(amount, QStringLiteral("M28_T1"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    WriteFieldsLine({Caption, amount});
  }
}

void WriteLineRows(const QStringList& Lines, int I, bool Detailed) {
  const QString& line = Lines[I];
  const QString key = GetTabField(line, 1);
  const QString caption = GetTabField(line, 2);
  const Currency value = CashFlowLineValue(line);
  const QChar kind = LineChar(key, 0);
  if (Detailed) {
    // Side headers become title blocks in the file, whereas the window's pages pass over them.
    if (IsHeader(key) && LineChar(key, 1) == u'1') WriteGroupRows(key);
    else if (kind == u'T' && (LineChar(key, 1) == u'0' || LineChar(key, 1) == u'1')) WriteTotalRow(caption, value);
    else WriteDetailRow(key, caption, value);
  } else {
    if (kind == u'T') WriteTotalRow(caption, value);
    else WriteSummaryRow(key, caption, value);
  }
}

bool WriteReport05WorkFile(const ReportCall& Request, const QStringList& Lines, bool Detailed, const QString& FileName,
                           const QString& Title, const QString& GroupCaption) {
  return WriteReportWorkFile(
      FileName, [&] { ScanUnicodeTexts(Lines, Detailed, Title, GroupCaption); },
      [&] {
        // The same order as in the window's FileOutHeading and FileOutKey.
        WriteHeadingRows(Request, Title, GroupCaption);
        if (!Detailed) WriteGroupRows(QString());
        for (int i = 0; i < Lines.size(); i = NextShownLine(Lines, i)) WriteLineRows(Lines, i, Detailed);
      });
}

}  // namespace nk::repo::report05

namespace nk::repo {

bool WriteReport05File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&Request, &Work](const QString& work) {
    const bool detailed = Request.Kind == ReportKind::CashFlowDetail;
    // The summary goes into a local list, so the caller's Work stays unchanged. The window does
    // the same conversion once, in its constructor.
    const QStringList lines = detailed ? Work.KeyList : BuildSummaryLines(Work.KeyList);
    return report05::WriteReport05WorkFile(Request, lines, detailed, work, ReportLayout.ReportTitle,
                                           Request.SelectGroup);
  });
}

}  // namespace nk::repo
