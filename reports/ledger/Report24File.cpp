/*
 * Lays the brand reports out as SYLK cells, HTML cells or plain field lines, each row writer
 * branching on the shared ReportFileType. WriteReport24File sets the default options and passes
 * WriteReport24WorkFile on as a callback; that one supplies the Unicode scan and the body, in
 * which WriteHeadingRows comes first and WriteKeyRows follows for each KeyList line. WriteKeyRows
 * gets its rows from Report24GroupRows under the FileRows options and hands each to the writer of
 * its kind. ReportFileType and ReportLayout are read again at every row, so they must be set
 * beforehand and stay unchanged until the file is complete.
 */
#include "reports/ledger/Report24File.h"

#include "controls/TStringListEs.h"
#include "data/CatalogueNames.h"
#include "print/ExportWriter.h"
#include "reports/frame/InvestListStep.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailFileParts.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo::report24 {
namespace {

// Appends the part both layouts share: eight number columns and the right margin. The five SYLK
// columns become 14 and the four HTML columns become 13; the row writers count on these totals.
QList<int> WithNumberColumns(QList<int> Widths) {
  for (int i = 0; i < 8; ++i) Widths << 11;
  Widths << 1;
  return Widths;
}

// Widths of the SYLK columns margin, date, weekday, account, type (then the numbers, a margin).
QList<int> SylkWidths() {
  // A format without a weekday gives that column width 0 instead of dropping it, so the numbers
  // start at column 6 under each date format.
  return WithNumberColumns(WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {1, 9, 3, 16, 5}},
                                                                     {"gee/mm/dd(aaa)", {1, 8, 3, 17, 5}},
                                                                     {"mm/dd(aaa)", {1, 4, 3, 20, 5}},
                                                                     {"(aaa)", {1, 7, 3, 18, 5}},
                                                                     {"yyyy/mm/dd", {2, 9, 0, 18, 5}},
                                                                     {"gee/mm/dd", {2, 8, 0, 19, 5}},
                                                                     {"", {2, 7, 0, 20, 5}}}));
}

// Widths of the HTML columns margin, date, account, type (then the numbers, a margin).
QList<int> HtmlWidths() {
  // HTML has no weekday column because DateText puts the whole formatted date into one cell; its
  // rows are therefore one column shorter than the SYLK ones.
  return WithNumberColumns(WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {1, 11, 17, 5}},
                                                                     {"mm/dd(aaa)", {1, 7, 20, 5}},
                                                                     {"(aaa)", {1, 10, 18, 5}},
                                                                     {"yyyy/mm/dd", {1, 8, 19, 5}},
                                                                     {"", {1, 7, 20, 5}}}));
}

// Compares by order, so any file type whose value is not above rfSylk takes the SYLK branch; the
// order of those constants matters here.
bool IsSylk() { return ReportFileType <= rfSylk; }

QString DateText(const QString& Date) { return FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(Date)); }

// Options of the file's groups: their rows without the window's heading and blank rows; a group
// with lines but neither a carried-in row nor a trade of the period is written with its total.
TReport24Options FileRows(TReport24Options Options) {
  // PageBreak is set on this copy only to keep heading and blank rows out of the sequence. The
  // column titles still follow the caller's own PageBreak, so pass the result to Report24GroupRows
  // and not to Title.
  Options.PageBreak = true;
  Options.EveryGroup = true;
  return Options;
}

// Finds the group's trade kind from its key, since the titles of columns 9 and 10 can differ from
// group to group.
QString Title(int Index, const QString& Key, const TReport24Options& Options) {
  return Report24TitleText(Index, BrandTradeKind(Key, Options.Order), Options.PageBreak);
}

// Only by account (Order 0) does the key name a single account; by brand the carried-in row leaves
// its account cell empty.
QString CarryAccountName(const QString& KeyLine, int Order) {
  return Order == 0 ? GetAccName(GetTabField(KeyLine, 1), 0) : QString();
}

// Expects the caller's options, not those of FileRows, because Options.PageBreak decides here
// whether margin and financial titles appear.
void WriteGroupHeading(const QString& Key, const TReport24Options& Options) {
  const QString caption = BrandGroupCaption(Key, Options.Order);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, caption, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    for (int k = 1; k <= 5; ++k) SylkFormatCell(k, QStringLiteral("SB"));
    // Title numbers run two behind the SYLK columns: title 4 goes to column 6 and title 11 to
    // column 13, leaving 14 as the margin.
    for (int k = 4; k <= 11; ++k)
      SylkTextCell(k + 2, Title(k, Key, Options), QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(14, QStringLiteral("SB"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    HtmlSpanCell(13, caption, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    // Four empty cells, eight titles and one margin cell make 13, the same width as the caption's
    // span above.
    for (int i = 0; i < 4; ++i) HtmlEmptyCell(QStringLiteral("M17_B5"));
    for (int k = 4; k <= 11; ++k) HtmlCell(Title(k, Key, Options), QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({caption});
    // Three empty fields stand over date, account and type, so the first title lands on the fourth
    // field.
    QStringList titles{QString(), QString(), QString()};
    for (int k = 4; k <= 11; ++k) titles << Title(k, Key, Options);
    WriteFieldsLine(titles);
  }
}

// Only holding, book value and average price are known for a carried-in row; the four trade
// columns before them and the gain after them stay blank.
void WriteCarryRow(const QString& KeyLine, const TReport24Options& Options) {
  const QString key = GetTabField(KeyLine, 1);
  const QStringList n = CarryNumberTexts(KeyLine, BrandDecimals(key, Options.Order));
  const QString account = CarryAccountName(KeyLine, Options.Order);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkDateCell(2, 3, Options.Date1, ReportLayout.DateFmt, QStringLiteral("SM7"));
    SylkTextCell(4, account, QStringLiteral("SM7"));
    SylkTextCell(5, QStringLiteral("繰越"), QStringLiteral("FG0C"), QStringLiteral("SM7"));
    // Columns 10 to 12 are where WriteTradeRow puts the same three figures, its n[4] to n[6].
    for (int i = 0; i < 3; ++i) SylkNumberCell(10 + i, n[i], QStringLiteral("SM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(DateText(Options.Date1), QStringLiteral("M7"), haCenter);
    HtmlCell(account, QStringLiteral("M7"), haLeft);
    HtmlCell(QStringLiteral("繰越"), QStringLiteral("M7"), haCenter);
    // HTML cells are placed by order alone, so the empty ones must be written: 4 + 4 + 3 + 2 gives
    // the 13 columns.
    for (int i = 0; i < 4; ++i) HtmlEmptyCell(QStringLiteral("M7"));
    for (const QString& t : n) HtmlNumberCell(t, QStringLiteral("M28"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    WriteFieldsLine({DateText(Options.Date1), account, QStringLiteral("繰越"), QString(), QString(), QString(), QString(),
                     n[0], n[1], n[2], QString()});
  }
}

// Writes one trade; the first seven numbers are written for each trade, the eighth, the gain, only
// for a sale.
void WriteTradeRow(const QString& Key, const QString& Line, const TReport24Options& Options) {
  const QString date = GetTabField(Line, 2);
  const QString account = TradeAccountName(Line);
  const QString type = TradeTypeName(Key, Line, Options.Order);
  const QStringList n = TradeNumberTexts(Line, BrandDecimals(Key, Options.Order));
  const bool sale = IsInvestSaleCode(GetTabField(Line, 3));
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkDateCell(2, 3, date, ReportLayout.DateFmt, QStringLiteral("SM7"));
    SylkTextCell(4, account, QStringLiteral("SM7"));
    SylkTextCell(5, type, QStringLiteral("FG0C"), QStringLiteral("SM7"));
    for (int i = 0; i < 7; ++i) SylkNumberCell(6 + i, n[i], QStringLiteral("SM28"));
    // SYLK cells carry their column number, so a missing gain needs no placeholder here, unlike in
    // the HTML branch.
    if (sale) SylkNumberCell(13, n[7], QStringLiteral("SM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(DateText(date), QStringLiteral("M7"), haCenter);
    HtmlCell(account, QStringLiteral("M7"), haLeft);
    HtmlCell(type, QStringLiteral("M7"), haCenter);
    for (int i = 0; i < 7; ++i) HtmlNumberCell(n[i], QStringLiteral("M28"), haRight);
    if (sale) HtmlNumberCell(n[7], QStringLiteral("M28"), haRight);
    else HtmlEmptyCell(QStringLiteral("M7"));
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    QStringList fields{DateText(date), account, type};
    // The parentheses mark a non-sale in the plain formats. Such a line ends after ten fields,
    // while a sale has the gain as its eleventh.
    for (int i = 0; i < 7; ++i) fields << (sale ? n[i] : u'(' + n[i] + u')');
    if (sale) fields << n[7];
    WriteFieldsLine(fields);
  }
}

// Takes the KeyList line, not a trade line: key and gain sum both come from its fields.
void WriteTotalRow(const QString& KeyLine, const TReport24Options& Options) {
  const QString key = GetTabField(KeyLine, 1);
  const QString caption = BrandTotalCaption(key, Options.Order);
  const QString gain = GainSumText(KeyLine, BrandDecimals(key, Options.Order));
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, caption, QStringLiteral("STM26"));
    // Empty formatted cells from 3 to 12 carry the total row's format across to the gain in column
    // 13.
    for (int k = 3; k <= 12; ++k) SylkFormatCell(k, QStringLiteral("ST"));
    SylkNumberCell(13, gain, QStringLiteral("STM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    // The caption spans date, account and type; with the margin, seven empty cells, the gain and
    // the last margin the row again fills 13 columns.
    HtmlSpanCell(3, caption, QStringLiteral("M26_T1"), haLeft);
    for (int i = 0; i < 7; ++i) HtmlEmptyCell(QStringLiteral("M7_T1"));
    HtmlNumberCell(gain, QStringLiteral("M28_T1"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    QStringList fields{caption};
    // The caption and nine empty fields put the sum in field 11, below the gains of the sales.
    for (int i = 0; i < 9; ++i) fields << QString();
    fields << gain;
    WriteFieldsLine(fields);
  }
}

}  // namespace

// Walks the groups as the writer does and stops at the first hit. A text newly added to the file's
// rows needs its check here too.
bool ScanUnicodeTexts(const ReportWork& Work, const QString& Title, const TReport24Options& Options) {
  if (CheckUnicodeText(Title, true)) return true;
  for (int i = 0; i < Work.KeyList.size(); ++i) {
    // Uses the same FileRows options as WriteKeyRows, so a group that writes nothing is not
    // scanned either.
    const std::vector<TReport24Row> rows = Report24GroupRows(Work.KeyList, Work.InvestList, i, FileRows(Options));
    if (rows.empty()) continue;
    const QString key = GetTabField(Work.KeyList[i], 1);
    if (CheckUnicodeText(BrandGroupCaption(key, Options.Order))) return true;
    // The parameter Title hides the function of that name, hence the qualified call.
    for (int k = 4; k <= 11; ++k)
      if (CheckUnicodeText(report24::Title(k, key, Options))) return true;
    for (const TReport24Row& r : rows) {
      if (r.Kind == kBrandCarryRow && CheckUnicodeText(CarryAccountName(r.Line, Options.Order))) return true;
      if (r.Kind == kBrandTradeRow && CheckUnicodeText(TradeAccountName(r.Line))) return true;
    }
    if (CheckUnicodeText(BrandTotalCaption(key, Options.Order))) return true;
  }
  return false;
}

// The two width lists must match the columns the row writers fill, 14 for SYLK and 13 for HTML.
void WriteHeadingRows(const QString& Title, const TReport24Options& Options) {
  TFileTitleBlock block;
  block.Title = Title;
  block.Left = Options.Date1;
  block.Made = MadeDateText();
  block.Comment = kBrandComment;
  block.TextLines << QStringLiteral("期日：") + Options.Date1;
  block.SylkWidths = SylkWidths();
  block.HtmlWidths = HtmlWidths();
  block.SylkTitleCol = 7;
  block.HtmlLeftSpan = 6;
  WriteTitleBlock(block);
}

// Can be called for one group at a time; it keeps no state between calls, but the groups appear in
// the file in the order of the calls.
void WriteKeyRows(const ReportWork& Work, int KeyIndex, const TReport24Options& Options) {
  const std::vector<TReport24Row> rows = Report24GroupRows(Work.KeyList, Work.InvestList, KeyIndex, FileRows(Options));
  if (rows.empty()) return;
  // A non-empty list ends with its total row at the least, so front() is valid, and its rows share
  // one key.
  WriteGroupHeading(rows.front().Key, Options);
  for (const TReport24Row& r : rows) {
    if (r.Kind == kBrandCarryRow) WriteCarryRow(r.Line, Options);
    else if (r.Kind == kBrandTradeRow) WriteTradeRow(r.Key, r.Line, Options);
    else if (r.Kind == kBrandTotalRow) WriteTotalRow(r.Line, Options);
  }
}

}  // namespace nk::repo::report24

namespace nk::repo {

bool WriteReport24WorkFile(const ReportWork& Work, const QString& FileName, const QString& Title,
                           const TReport24Options& Options) {
  return WriteReportWorkFile(
      FileName, [&] { report24::ScanUnicodeTexts(Work, Title, Options); },
      [&] {
        report24::WriteHeadingRows(Title, Options);
        // Groups without rows need no test here, as WriteKeyRows returns before writing anything
        // for them.
        for (int i = 0; i < Work.KeyList.size(); ++i) report24::WriteKeyRows(Work, i, Options);
      });
}

// SalesOnly and PageBreak keep their struct defaults, and LinePerPage plays no part because files
// are not paged.
bool WriteReport24File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  TReport24Options options;
  options.Order = Request.Order1;
  options.Date1 = Request.Date1;
  // The callback holds options and Work by reference, so it must run before this function returns.
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&options, &Work](const QString& work) {
    return WriteReport24WorkFile(Work, work, ReportLayout.ReportTitle, options);
  });
}

}  // namespace nk::repo
