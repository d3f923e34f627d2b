#pragma once
// The loan detail report's rows: per loan account of the request the balance brought into the
// period (or the borrowed amount), each repayment of the period with its number, rate,
// principal, interest and the balance left, and the loan's totals, read page by page from
// ReportTable2 and the loan schedule; and the texts the window, its pages and its files show.
//
// Amounts are shown in the loan currency's decimals with no sign colours; zero shows "0" (or
// "0.00" for a currency of two decimals). A rate shows two to six decimals.
#include <QString>

#include <vector>

#include "platform/Currency.h"
#include "store/TypeDef.h"

namespace nk::repo {

class TDataForm;
struct TDetailRow;

// One row of a page of the loan detail.
struct TReport10Row {
  int Cnt = 0;         // rows of its loan other than the heading placed before it on the page
  QString KeyNo;       // the loan account's code
  QString ActNo;       // "SYSLINE0" .. "SYSLINE2", "TOTLINE0", a payment's text; empty on a separator
  QString LDate;       // the row's date "yyyy/mm/dd"
  Integer LType = 0;   // 1 a bonus payment
  Integer LCount = 0;  // the payment's number
  double LRate = 0;    // annual rate in percent
  Currency PayValue;   // principal; on the total the principal of the period
  Currency Interest;   // interest; on the total the interest of the period
  Currency Carry;      // balance after the payment, brought forward, borrowed or at the end
};

// The loan account's name, followed by " <currency>" when it is not in the base currency.
QString LoanCaption(const QString& Code);
// An amount of the loan Code in its currency's decimals; zero shows "0" or "0.00".
QString LoanAmountText(const QString& Code, Currency Value);
// A rate with two to six decimals; empty for 0.
QString LoanRateText(double Rate);
// The number column: "借入", "繰越", "ﾎﾞｰﾅｽ" or the payment's number.
QString LoanCountText(const TReport10Row& Row);
// True for the carry and borrowing rows ("SYSLINE1", "SYSLINE2").
bool IsLoanStartRow(const TReport10Row& Row);

// A ReportTable2 row of a loan as a row record; a payment row takes its number, kind, rate,
// principal and interest from the schedule (the loan table open on index 1), all 0 when the
// schedule holds no such payment.
TReport10Row LoanRowOf(TDataForm& Form, const TDetailRow& Row);

// The rows of the page whose page-list entry is Entry over the report lines Keys (ReportTable2
// open on index 1; the loan table is opened here).
std::vector<TReport10Row> ReadReport10Page(TDataForm& Form, const QStringList& Keys, const QString& Entry,
                                           int LinePerPage, bool PageBreak);

}  // namespace nk::repo
