/*
 * Writes the loan report in SYLK, HTML or delimited text. The work file is made by a scan of the
 * texts, then the heading, then WriteKeyRows for each loan, which reads the loan's rows, writes
 * the caption and titles and sends each row to WriteLineRow or WriteTotalRow. The window's file
 * output calls the same functions key by key. Each format has a fixed grid that its row writers
 * must fill alike: ten columns in SYLK, nine in HTML and seven fields in text.
 */
#include "reports/ledger/Report10File.h"

#include "controls/TStringListEs.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueNames.h"
#include "data/Journal.h"
#include "platform/CurrencyChecked.h"
#include "print/ExportWriter.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "reports/ledger/DetailFileParts.h"
#include "reports/ledger/DetailPageRows.h"
#include "reports/ledger/Report10Rows.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"

namespace nk::repo::report10 {
namespace {

// Widths of the SYLK columns margin, number, date, weekday, rate, principal, interest, sum,
// balance, margin.
QList<int> SylkWidths() {
  // Each list adds up to 81, so the table keeps its width whatever the date format: space freed by
  // a shorter date goes to the amounts, as in 2+8+4+3+10+13+13+13+13+2. The weekday has a column
  // of its own, which is 0 wide for formats without "(aaa)".
  return WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {2, 8, 9, 3, 10, 12, 11, 12, 12, 2}},
                                                    {"gee/mm/dd(aaa)", {2, 8, 8, 3, 10, 12, 12, 12, 12, 2}},
                                                    {"mm/dd(aaa)", {2, 8, 4, 3, 10, 13, 13, 13, 13, 2}},
                                                    {"(aaa)", {2, 8, 7, 3, 10, 12, 12, 12, 13, 2}},
                                                    {"yyyy/mm/dd", {2, 8, 9, 0, 10, 12, 12, 13, 13, 2}},
                                                    {"gee/mm/dd", {2, 8, 8, 0, 10, 13, 12, 13, 13, 2}},
                                                    {"", {2, 8, 7, 0, 10, 13, 13, 13, 13, 2}}});
}

// Widths of the HTML columns margin, number, date, rate, principal, interest, sum, balance,
// margin.
QList<int> HtmlWidths() {
  // These lists also add up to 81. There is one column fewer than in SYLK because the weekday
  // stays in the date's cell.
  return WidthsForDateFormat(ReportLayout.DateFmt, {{"yyyy/mm/dd(aaa)", {2, 8, 11, 10, 12, 12, 12, 12, 2}},
                                                    {"mm/dd(aaa)", {2, 8, 7, 10, 13, 13, 13, 13, 2}},
                                                    {"(aaa)", {2, 8, 10, 10, 12, 12, 12, 13, 2}},
                                                    {"yyyy/mm/dd", {2, 8, 8, 10, 13, 12, 13, 13, 2}},
                                                    {"", {2, 8, 7, 10, 13, 13, 13, 13, 2}}});
}

bool IsSylk() { return ReportFileType <= rfSylk; }

QString Title(int Index) { return GetFieldName(Index, u'0'); }

QString TotalLabel(const QString& Code) { return GetAccName(Code, 0) + QStringLiteral("の合計"); }

}  // namespace

// Returns true at the first text that CheckUnicodeText reports, whether title, account name,
// currency name or column title.
bool ScanUnicodeTexts(const ReportWork& Work, TDataForm& Form, const QString& Title) {
  if (CheckUnicodeText(Title, true)) return true;
  for (const QString& line : Work.KeyList) {
    const QString code = GetTabField(line, 1);
    // A loan without rows gets no output from WriteKeyRows, so its texts do not count.
    if (!HasKeyRows(*Form.ReportTable2, code)) continue;
    if (CheckUnicodeText(GetAccName(code, 0))) return true;
    const QString mtype = GetAccMType(code);
    // The currency's name is looked up and checked only for a loan that is not in the base
    // currency.
    if (!IsBaseMType(mtype) && CheckUnicodeText(MTypeList->FieldOfKey(mtype, 2))) return true;
    // The qualified name is needed because the parameter Title hides the function of that name.
    for (int i = 1; i <= 7; ++i)
      if (CheckUnicodeText(report10::Title(i))) return true;
    if (CheckUnicodeText(GetAccName(code, 0))) return true;
  }
  return false;
}

void WriteHeadingRows(const ReportCall& Request, const QString& Title) {
  WritePeriodTitleBlock(Request, Title, std::nullopt, SylkWidths(), HtmlWidths(), 5, 4);
}

// Writes a blank row, the loan's caption and the row of column titles. WriteKeyRows calls it once
// per loan, before the first row.
void WriteKeyHeadRows(const QString& Code) {
  const QString caption = LoanCaption(Code);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(1, caption, QStringLiteral("SM25"));
    SylkNewRow(QStringLiteral("M270"));
    SylkFormatCell(1, QStringLiteral("SB"));
    SylkTextCell(2, Title(1), QStringLiteral("FG0C"), QStringLiteral("SBM17"));
    SylkTextCell(3, Title(2), QStringLiteral("FG0C"), QStringLiteral("SBM17"));
    // Column 4 is the weekday, which has no title of its own and gets just the border; that is why
    // titles 3 to 7 land in columns 5 to 9.
    SylkFormatCell(4, QStringLiteral("SB"));
    for (int i = 3; i <= 7; ++i) SylkTextCell(i + 2, Title(i), QStringLiteral("FG0R"), QStringLiteral("SBM17"));
    SylkFormatCell(10, QStringLiteral("SB"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlNewRow(18);
    // The span of 9 covers the whole table; the title row reaches the same count with 1 margin, 2
    // centred titles, 5 right-aligned ones and 1 margin.
    HtmlSpanCell(9, caption, QStringLiteral("M25"), haLeft);
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
    HtmlCell(Title(1), QStringLiteral("M17_B5"), haCenter);
    HtmlCell(Title(2), QStringLiteral("M17_B5"), haCenter);
    for (int i = 3; i <= 7; ++i) HtmlCell(Title(i), QStringLiteral("M17_B5"), haRight);
    HtmlEmptyCell(QStringLiteral("M17_B5"));
  } else {
    WriteReportLine(QString());
    WriteFieldsLine({caption});
    QStringList titles;
    for (int i = 1; i <= 7; ++i) titles << Title(i);
    WriteFieldsLine(titles);
  }
}

// The three amounts come as balance, interest, principal, while WriteTotalRow takes principal,
// interest, balance. They share one type, so the compiler does not notice a swap.
void WriteLineRow(const QString& Code, const QString& ActNo, Currency Balance, Currency Interest, Currency Principal,
                  double Rate, Integer Count, Integer LoanType, const QString& Date) {
  // A partly filled row, made so that IsLoanStartRow and LoanCountText can apply the window's
  // rules; they get ActNo, LType and LCount and nothing else.
  TReport10Row row;
  row.ActNo = ActNo;
  row.LType = LoanType;
  row.LCount = Count;
  const bool start = IsLoanStartRow(row);
  const QString count = LoanCountText(row);
  const QString date = FormatDateEraInitial(ReportLayout.DateFmt, ParseDate(Date));
  const QString rate = LoanRateText(Rate);
  const QString principal = LoanAmountText(Code, Principal);
  const QString interest = LoanAmountText(Code, Interest);
  // Principal 10,000 and interest 500 give a sum of 10,500; a start row leaves it out along with
  // rate, principal and interest.
  const QString sum = LoanAmountText(Code, (Principal + Interest).Within());
  const QString balance = LoanAmountText(Code, Balance);
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, count, QStringLiteral("FG0C"), QStringLiteral("SM7"));
    // The date cell gets the date as stored and the format, and takes columns 3 and 4 for date and
    // weekday; the other formats write the finished text.
    SylkDateCell(3, 4, Date, ReportLayout.DateFmt, QStringLiteral("SM7"));
    // SYLK cells carry their column number, so a start row can simply skip 5 to 8 and the balance
    // still lands in 9.
    if (!start) {
      SylkPlainNumberCell(5, rate, QStringLiteral("SM28"));
      SylkNumberCell(6, principal, QStringLiteral("SM28"));
      SylkNumberCell(7, interest, QStringLiteral("SM28"));
      SylkNumberCell(8, sum, QStringLiteral("SM28"));
    }
    SylkNumberCell(9, balance, QStringLiteral("SM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    HtmlCell(count, QStringLiteral("M7"), haCenter);
    HtmlCell(date, QStringLiteral("M7"), haCenter);
    if (start) {
      // HTML cells are placed by their order, so four empty ones must stand in for rate,
      // principal, interest and sum, or the balance would slide left under the rate.
      for (int c = 0; c < 4; ++c) HtmlEmptyCell(QStringLiteral("M7"));
    } else {
      HtmlNumberCell(rate, QStringLiteral("M28"), haRight);
      HtmlNumberCell(principal, QStringLiteral("M28"), haRight);
      HtmlNumberCell(interest, QStringLiteral("M28"), haRight);
      HtmlNumberCell(sum, QStringLiteral("M28"), haRight);
    }
    HtmlNumberCell(balance, QStringLiteral("M28"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else if (start) {
    // Four empty fields keep the balance in field 7, as in a repayment line.
    WriteFieldsLine({count, date, QString(), QString(), QString(), QString(), balance});
  } else {
    WriteFieldsLine({count, date, rate, principal, interest, sum, balance});
  }
}

// The label takes the place of number, date and rate, so that the four amounts fall under
// principal, interest, sum and balance.
void WriteTotalRow(const QString& Code, Currency Principal, Currency Interest, Currency Balance) {
  const QString label = TotalLabel(Code);
  const QString amounts[] = {LoanAmountText(Code, Principal), LoanAmountText(Code, Interest),
                             LoanAmountText(Code, (Principal + Interest).Within()),
                             LoanAmountText(Code, Balance)};
  if (IsSylk()) {
    SylkNewRow(QStringLiteral("M270"));
    SylkTextCell(2, label, QStringLiteral("STM26"));
    // These cells hold no text and only carry the style on from the label in column 2 to the first
    // amount in column 6.
    for (int c = 3; c <= 5; ++c) SylkFormatCell(c, QStringLiteral("ST"));
    for (int i = 0; i < 4; ++i) SylkNumberCell(6 + i, amounts[i], QStringLiteral("STM28"));
  } else if (ReportFileType == rfHtml) {
    HtmlNewRow(18);
    HtmlEmptyCell(QStringLiteral("M7"));
    // 1 margin + a span of 3 + 4 amounts + 1 margin make the nine columns of the other rows.
    HtmlSpanCell(3, label, QStringLiteral("M26_T1"), haLeft);
    for (const QString& a : amounts) HtmlNumberCell(a, QStringLiteral("M28_T1"), haRight);
    HtmlEmptyCell(QStringLiteral("M7"));
  } else {
    // The label and two empty fields fill the first three places, so the principal comes fourth,
    // as in the repayment lines.
    WriteFieldsLine({label, QString(), QString(), amounts[0], amounts[1], amounts[2], amounts[3]});
  }
}

void WriteKeyRows(TDataForm& Form, const QString& KeyLine) {
  const QString code = GetTabField(KeyLine, 1);
  const std::vector<TDetailRow> rows = ReadKeyRows(*Form.ReportTable2, code, true);
  // Leaving before the caption is written keeps a loan without rows out of the file altogether.
  if (rows.empty()) return;
  // Opened ahead of the first LoanRowOf call and kept in scope until the last row is written.
  nk::OpenedTable loans(*Form.LoanTable, 1);
  WriteKeyHeadRows(code);
  for (const TDetailRow& r : rows) {
    const TReport10Row row = LoanRowOf(Form, r);
    // Here PayValue is the loan's total principal and Carry its balance; every other ActNo goes
    // out as an ordinary line.
    if (row.ActNo == QLatin1String("TOTLINE0")) WriteTotalRow(code, row.PayValue, row.Interest, row.Carry);
    else
      WriteLineRow(code, row.ActNo, row.Carry, row.Interest, row.PayValue, row.LRate, row.LCount, row.LType,
                   row.LDate);
  }
}

}  // namespace nk::repo::report10

namespace nk::repo {

bool WriteReport10WorkFile(const ReportCall& Request, const ReportWork& Work, TDataForm& Form, const QString& FileName,
                           const QString& Title) {
  // The scan and the writing are passed as two separate steps; the second writes the heading once
  // and then the loans in KeyList order.
  return WriteReportWorkFile(
      FileName, [&] { report10::ScanUnicodeTexts(Work, Form, Title); },
      [&] {
        report10::WriteHeadingRows(Request, Title);
        for (const QString& line : Work.KeyList) report10::WriteKeyRows(Form, line);
      });
}

bool WriteReport10File(const ReportCall& Request, const ReportWork& Work, const QString& OutPath, QString& Error) {
  return WriteReportFileByExtension(OutPath, Request.Title, Error, [&Request, &Work](const QString& work) {
    // The null test comes first, so DataForm is dereferenced only when it exists; without it the
    // callback reports failure.
    return DataForm != nullptr && WriteReport10WorkFile(Request, Work, *DataForm, work, ReportLayout.ReportTitle);
  });
}

}  // namespace nk::repo
