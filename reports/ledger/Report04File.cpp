/*
 * Writes the category detail in the format ReportFileType selects, with a branch for SYLK, one for
 * HTML and one for plain fields in each row writer. A scan first walks the same categories and
 * rows as the writing does, looking for text that needs Unicode; then come the heading rows and,
 * for each key line, its title rows, journal rows and total. Both passes fetch a row's journal
 * data through RowData. WriteKeyRows serves the window's output one category at a time, while
 * WriteReport04WorkFile loops over the whole KeyList.
 */
#include "reports/ledger/Report04File.h"

#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "data/LineRecords.h"
#include "print/ExportWriter.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportEntryRules.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailFileParts.h"
#include "reports/ledger/DetailPageRows.h"
#include "reports/ledger/Report04Rows.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo::report04 {
namespace {

// Widths of the SYLK columns margin, date, weekday, account, memo, group, amount, margin.
QList<int> SylkWidths() {
  // The first four widths add up to 30 in each entry, so the account column takes what the date
  // leaves: 1+9+3+17 with the long date and weekday, 1+9+0+20 without the weekday. A changed date
  // width needs the opposite change in the account width to keep the total of 81. The weekday
  // column stays at width 0 when unused, so the later column numbers hold for each format.
  return WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {1, 9, 3, 17, 30, 10, 10, 1}},
                                                    {"gee/mm/dd(aaa)", {1, 8, 3, 18, 30, 10, 10, 1}},
                                                    {"mm/dd(aaa)", {1, 4, 3, 22, 30, 10, 10, 1}},
                                                    {"(aaa)", {1, 7, 3, 19, 30, 10, 10, 1}},
                                                    {"yyyy/mm/dd", {1, 9, 0, 20, 30, 10, 10, 1}},
                                                    {"gee/mm/dd", {1, 8, 0, 21, 30, 10, 10, 1}},
                                                    {"", {1, 7, 0, 22, 30, 10, 10, 1}}});
}

// Widths of the HTML columns margin, date, account, memo, group, amount, margin.
QList<int> HtmlWidths() {
  // HTML writes date and weekday as one cell, hence seven widths instead of eight. Margin, date
  // and account again add up to 30, as in 1+11+18.
  return WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {1, 11, 18, 30, 10, 10, 1}},
                                                    {"mm/dd(aaa)", {1, 7, 22, 30, 10, 10, 1}},
                                                    {"(aaa)", {1, 10, 19, 30, 10, 10, 1}},
                                                    {"yyyy/mm/dd", {1, 8, 21, 30, 10, 10, 1}},
                                                    {"", {1, 7, 22, 30, 10, 10, 1}}});
}

bool IsSylk() { return ReportFileType <= rfSylk; }

// The first character of the code alone selects the set of titles; an empty code passes a null
// character.
QString Title(int Index, const QString& Code) { return GetFieldName(Index, Code.isEmpty() ? QChar() : Code[0]); }

QString DateText(const QString& JDate) { return FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(JDate)); }

// Reads the journal line of a row into ActData (cleared with the key date first).
void RowData(TDataForm& Form, const QString& KeyLine, const TDetailRow& Row, TActData& ActData) {
  // Clearing first matters because a total is not looked up in the journal, and ReadJournalRow
  // leaves the record untouched when it finds no line. In both cases the row still has its date
  // and nothing from an earlier row.
  ActDataClear(ActData);
  ActData.JDate = Row.Date();
  if (Row.ActNo == QLatin1String("TOTLINE0")) ActData.CatNo = Row.KeyNo;
  else ReadJournalRow(Form, Row.ActNo, GetTabField(KeyLine, 3), ActData);
}

}  // namespace

bool ScanUnicodeTexts(const ReportWork& Work, TDataForm& Form, const QString& Title, const QString& GroupCaption) {
  if (CheckUnicodeText(Title, true)) return true;
  if (CheckUnicodeText(GroupCaption)) return true;
  // ReadJournalRow needs these three tables open on index 2. They are opened once for the whole
  // scan, whereas WriteKeyRows opens them for each category.
  nk::OpenedTable actual(*Form.ActualTable, 2);
  nk::OpenedTable notes(*Form.NotesTable, 2);
  nk::OpenedTable trades(*Form.TradeTable, 2);
  for (const QString& line : Work.KeyList) {
    const QString code = GetTabField(line, 1);
    const std::vector<TDetailRow> rows = ReadKeyRows(*Form.ReportTable2, code, false);
    // A category without rows is not written, so its name and titles must not influence the
    // result.
    if (rows.empty()) continue;
    const QString name = GetCatName(code, QStringLiteral("/"));
    if (CheckUnicodeText(name)) return true;
    // Titles 3 to 5 are the ones WriteKeyHeadRows writes. The qualified name is needed because the
    // parameter Title hides the function.
    for (int i = 3; i <= 5; ++i)
      if (CheckUnicodeText(report04::Title(i, code))) return true;
    for (const TDetailRow& row : rows) {
      if (row.ActNo == QLatin1String("TOTLINE0")) {
        if (CheckUnicodeText(name + QStringLiteral("の合計"))) return true;
        continue;
      }
      TActData data;
      RowData(Form, line, row, data);
      for (const QString& text : {CategoryAccountText(data), CategoryMemoFileText(row.ActNo, data), data.Group})
        if (CheckUnicodeText(text)) return true;
    }
  }
  return false;
}

void WriteHeadingRows(const ReportCall& Request, const QString& Title, const QString& GroupCaption) {
  WritePeriodTitleBlock(Request, Title, GroupCaption, SylkWidths(), HtmlWidths(), 5, 3);
}

// Puts an empty row, the category name and the column titles ahead of the journal rows. Titles 3,
// 4 and 5 stand over memo, group and amount; date and account have none.
void WriteKeyHeadRows(const QString& Code) {
  const QString name = GetCatName(Code, QStringLiteral("/"));
  const QString t3 = Title(3, Code), t4 = Title(4, Code), t5 = Title(5, Code);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, name, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    // Columns 1 to 4 and 8 carry no title but are formatted too, so that the title row's format
    // runs across all eight columns.
    for (int c = 1; c <= 4; ++c) SylkFormatCell(c, QStringLiteral("SB"));
    SylkTextCell(5, t3, QStringLiteral("SBM17"));
    SylkTextCell(6, t4, QStringLiteral("SBM17"));
    SylkTextCell(7, t5, QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(8, QStringLiteral("SB"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    // The span of 7 covers the full HTML table from margin to margin.
    HtmlSpanCell(7, name, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    for (int c = 0; c < 3; ++c) HtmlEmptyCell(QStringLiteral("M17_B5"));
    HtmlCell(t3, QStringLiteral("M17_B5"), haLeft);
    HtmlCell(t4, QStringLiteral("M17_B5"), haLeft);
    HtmlCell(t5, QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({name});
    // Text files have no margin column, so two empty fields, for date and account, bring the first
    // title over the memo.
    WriteFieldsLine({QString(), QString(), t3, t4, t5});
  }
}

// Writes one journal row. The amount cell has three cases: a category amount that is not zero is
// written with its style, a zero one gives way to the line's own amount in parentheses, and when
// both are zero there is no amount. An Amount of 0 with an AValue of 500 gives "(500)".
void WriteLineRow(const QString& Code, const QString& ActNo, const TActData& ActData, Currency Amount,
                  const QString& /*PName*/) {
  const QString date = DateText(ActData.JDate);
  const QString account = CategoryAccountText(ActData);
  const QString memo = CategoryMemoFileText(ActNo, ActData);
  const QString parenthesised = ParenthesisedAmount(ActData.AValue);
  QString style, amount;
  ExportAmountCell(Code, Amount, style, amount);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    // Fills two columns, 2 for the date and 3 for the weekday, so the account follows in column 4.
    SylkDateCell(2, 3, ActData.JDate, ReportLayout.DateFmt, QStringLiteral("SM7"));
    SylkTextCell(4, account, QStringLiteral("SM7"));
    SylkTextCell(5, memo, QStringLiteral("SM7"));
    SylkTextCell(6, ActData.Group, QStringLiteral("SM7"));
    // SYLK cells are addressed by column number, so with both amounts zero the cell can simply be
    // left out.
    if (!Amount.IsZero()) SylkNumberCell(7, amount, QStringLiteral("S") + style);
    else if (!parenthesised.isEmpty()) SylkNumberCell(7, parenthesised, QStringLiteral("SM34"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(date, QStringLiteral("M7"), haCenter);
    HtmlCell(account, QStringLiteral("M7"), haLeft);
    HtmlCell(memo, QStringLiteral("M7"), haLeft);
    HtmlCell(ActData.Group, QStringLiteral("M7"), haLeft);
    // HTML cells count by position: without the empty cell in the last case the right margin would
    // slide into the amount column.
    if (!Amount.IsZero()) HtmlNumberCell(amount, style, haRight);
    else if (!parenthesised.isEmpty()) HtmlNumberCell(parenthesised, QStringLiteral("M34"), haRight);
    else HtmlEmptyCell(QStringLiteral("M7"));
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    // Without any amount the line ends after its four fields.
    QStringList fields{date, account, memo, ActData.Group};
    if (!Amount.IsZero()) fields << ExportAmountText(Code, Amount);
    else if (!parenthesised.isEmpty()) fields << parenthesised;
    WriteFieldsLine(fields);
  }
}

void WriteTotalRow(const QString& Code, Currency Total) {
  const QString label = GetCatName(Code, QStringLiteral("/")) + QStringLiteral("の合計");
  QString style, amount;
  ExportAmountCell(Code, Total, style, amount);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, label, QStringLiteral("STM26"));
    // The label sits in column 2 alone; columns 3 to 6 are formatted so that the total's format
    // reaches the amount in column 7 without a gap.
    for (int c = 3; c <= 6; ++c) SylkFormatCell(c, QStringLiteral("ST"));
    SylkNumberCell(7, amount, QStringLiteral("ST") + style);
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    // Margin, a span of 4 over date, account, memo and group, the amount and the margin make up
    // the seven columns.
    HtmlSpanCell(4, label, QStringLiteral("M26_T1"), haLeft);
    HtmlNumberCell(amount, style + QStringLiteral("_T1"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    // Three empty fields after the label keep the total in the fifth field, where WriteLineRow
    // puts its amounts.
    WriteFieldsLine({label, QString(), QString(), QString(), ExportAmountText(Code, Total)});
  }
}

void WriteKeyRows(TDataForm& Form, const QString& KeyLine) {
  const QString code = GetTabField(KeyLine, 1);
  const std::vector<TDetailRow> rows = ReadKeyRows(*Form.ReportTable2, code, false);
  // Leaves before the heading rows, so a category without rows leaves no trace in the file.
  if (rows.empty()) return;
  nk::OpenedTable actual(*Form.ActualTable, 2);
  nk::OpenedTable notes(*Form.NotesTable, 2);
  nk::OpenedTable trades(*Form.TradeTable, 2);
  WriteKeyHeadRows(code);
  for (const TDetailRow& row : rows) {
    TActData data;
    RowData(Form, KeyLine, row, data);
    // A total takes its sum from Carry, a journal row its share from PValue.
    if (row.ActNo == QLatin1String("TOTLINE0")) WriteTotalRow(code, row.Carry);
    else WriteLineRow(code, row.ActNo, data, row.PValue, row.PName);
  }
}

}  // namespace nk::repo::report04

namespace nk::repo {

bool WriteReport04WorkFile(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& FileName,
                           const QString& Title, const QString& GroupCaption) {
  // The scan's return value is dropped on purpose: it runs for the Unicode flag that its checks
  // set, and so has to come before the writing.
  return WriteReportWorkFile(
      FileName, [&] { report04::ScanUnicodeTexts(Work, Form, Title, GroupCaption); },
      [&] {
        report04::WriteHeadingRows(Request, Title, GroupCaption);
        for (const QString& line : Work.KeyList) report04::WriteKeyRows(Form, line);
      });
}

bool WriteReport04File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&Request, &Work](const QString& work) {
    // Without a data module the callback returns false before anything is dereferenced.
    return DataForm != nullptr &&
           WriteReport04WorkFile(Request, Work, *DataForm, work, ReportLayout.ReportTitle, Request.SelectGroup);
  });
}

}  // namespace nk::repo
