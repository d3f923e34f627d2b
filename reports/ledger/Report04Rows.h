#pragma once
// The category detail report's rows: the journal lines that count for each category of the
// request, read page by page from ReportTable2 and the journal, and the texts and colours the
// window, its printed pages and its files show for them.
//
// Amounts of a category are shown without their sign: on an income page a negative amount is
// red with "-", on an expense page a positive one (a refund) is blue with "+"; a calculated
// category follows the expense rule when the third character of its code is "7". The files keep
// the expense side turned: an ordinary expense is written positive everywhere, a refund positive
// with the style "M30" in SYLK and HTML and negative in text and CSV.
#include <QChar>
#include <QString>

#include <vector>

#include "platform/Color.h"
#include "platform/Currency.h"
#include "store/TypeDef.h"

namespace nk::repo {

class TDataForm;

// One row of a page of the category detail.
struct TReport04Row {
  int Cnt = 0;        // rows of its category other than the heading placed before it on the page
  QString KeyNo;      // the category code of its key line
  QString ActNo;      // "SYSLINE0", "TOTLINE0", a journal line's number; empty on a separator
  QString PName;
  Currency Value;     // journal row: its amount for the category; total: the category's total
  TActData ActData;   // journal row: the line; otherwise cleared with the key date and the code
};

// "収　入", "支　出", "計算カテゴリー" by the class of Code; empty for any other.
QString GroupCaption(const QString& Code);
// True for a code whose amounts follow the expense rule: class "7", or "9" with a third
// character "7".
bool IsExpenseSide(const QString& Code);
// Turns a transfer so that an account among Members stands on the account side: when both
// sides are members, the one earlier in AccountList.
void OrientTransfer(const QString& Members, TActData& ActData);

// The amount column: the text of |Value| with the base currency's decimals, signed and coloured
// by the page's class (PageKeyType) and, for a calculated category, by KeyNo.
void CategoryAmountText(QChar PageKeyType, const QString& KeyNo, Currency Value, QString& Text, TColor& Color);
// "(2,500)": a line's own amount beside a category amount of 0; empty when AValue is 0.
QString ParenthesisedAmount(Currency AValue);
// The account column: the line's account, a transfer as "【資金移動】" and the account on its
// account side (the other account, once OrientTransfer has turned it), a trade line with its
// trade text.
QString CategoryAccountText(const TActData& ActData);
// The memo column of the files: a loan line's or a trade line's own text, else the memo.
QString CategoryMemoFileText(const QString& ActNo, const TActData& ActData);

// The text and colour of column ACol (0 date, 1 account, 2 memo, 3 group, 4 amount) of journal
// row ARow of a page: the date only on the first row of a day, the amount signed and coloured by
// the page's class, a zero amount as the line's own amount in parentheses in grey.
void JournalCellText(const std::vector<TReport04Row>& Rows, int ARow, int ACol, QChar PageKeyType, QString& Text,
                     TColor& Color);

namespace report04 {
// SYLK and HTML amount cell: style "M28", or "M30" for an expense-side refund; the amount with
// the expense side turned but a refund kept positive.
void ExportAmountCell(const QString& Code, Currency Amount, QString& Style, QString& Text);
// Text and CSV amount: the expense side turned, whatever the sign.
QString ExportAmountText(const QString& Code, Currency Amount);
}  // namespace report04

// The journal line ActNo read with its trade, memo and group and turned by Members; false (and
// ActData unchanged) when the journal holds no such line. The journal, memo and trade tables
// must be open on index 2.
bool ReadJournalRow(TDataForm& Form, const QString& ActNo, const QString& Members, TActData& ActData);

// The rows of the page whose page-list entry is Entry over the report lines Keys (ReportTable2
// open on index 1; the journal, memo and trade tables are opened here). PageKeyType receives the
// page's class.
std::vector<TReport04Row> ReadReport04Page(TDataForm& Form, const QStringList& Keys, const QString& Entry,
                                           int LinePerPage, bool PageBreak, QChar& PageKeyType);

}  // namespace nk::repo
