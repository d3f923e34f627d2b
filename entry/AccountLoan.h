#pragma once
// The terms of a loan account (kind 22) as the wizard's four loan pages hold them, and the
// LoanData row (27 TAB fields) they travel as to the loan window, to storing and to [ACCINFO]:
//   1 borrowing date, 2 amount, 3 loan line number, 4 handling (0 into an account, 1 spent on a
//   category, 2 nothing), 5 its account or category, 6 repayment account, 7 interest category,
//   8 bonus used, 9 bonus total, 10 bonus months, 11 method, 12 interest timing, 13 count,
//   14 rate, 15 payment day, 16 first payment, 17 unit, 18 monthly payment, 19 bonus payment,
//   20 holiday rule, 21 day count, 22 remainder, 23 .. 27 the terms in force (repayment
//   account, count, rate, monthly and bonus payment).
// Also the page rules that need no widget: the payment-unit items, the first-payment captions,
// the last payment date and the loan checks with their messages.
#include <QString>
#include <QStringList>

#include "entry/AccountKinds.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace nk {

struct LoanPageValues {
  QString loanDate;         // borrowing date "yyyy/mm/dd"
  Currency amount;          // borrowed amount
  QString loanActNo;        // the loan's 8-digit journal number
  int valueType = 0;        // 0 into ValueAccNo, 1 spent on ValueCatNo, 2 nothing
  QString valueAccNo;       // account receiving the amount
  QString valueCatNo;       // expense category receiving it
  QString payAccNo;         // repayment account
  QString payCatNo;         // interest category
  bool bonus = false;       // bonus repayment used
  Currency bonusTotal;      // principal repaid through bonuses in total
  int bonusMonth = -1;      // 0 "6･12月", 1 "7･1月", 2 "8･2月"; -1 none
  int loanType = 0;         // 0 "元利均等", 1 "元金均等"
  int rateType = 0;         // 0 "後利", 1 "先利"
  int payCount = 0;         // number of monthly payments
  double payRate = 0;       // annual rate in percent
  int payDay = 0;           // 1 .. 31 (31 month end), 0 none
  int firstType = 0;        // 0 the borrowing month, 1 the next month
  int unitType = 1;         // payment unit index 0 .. 4
  Currency monthPay;        // monthly payment
  Currency bonusPay;        // bonus payment
  int restType = 0;         // holiday: 0 next, 1 previous business day, 2 the day itself
  int dateType = 0;         // 0 borrowing day counted, 1 not
  int oddType = 1;          // remainder: 0 first payment, 1 last payment
  // The terms in force (LoanData 23 .. 27).
  QString newPayAccNo;
  int newPayCount = 0;
  double newPayRate = 0;
  Currency newMonthPay;
  Currency newBonusPay;
};

// The 27 fields; while the terms are editable the terms in force are first set from the pages.
QString MakeLoanData(LoanPageValues v, bool termsEditable);
// The values of a row (missing fields read as empty or 0; a payment day outside 1 .. 31 as 0;
// a unit index outside 0 .. 4 as 1).
LoanPageValues LoadLoanData(const QString& row);
// The rate as the shortest decimal text.
QString RateText(double rate);

// The five payment-unit items for a currency of d decimals ("10000" .. "1" for 0 decimals).
QStringList UnitTypeItems(int decimals);

// The first-payment choice: the two captions, whether item 0 may be chosen and the index.
struct FirstPayCaptions {
  QString item0;
  QString item1;
  bool item0Enabled = true;
  int index = 0;
};
// loanDate 0 or payDayIndex < 0 (no day chosen): "当月返済日" / "次月返済日".
FirstPayCaptions FirstPayCaptionsFor(TDateTime loanDate, int payDayIndex, int index);

// The date of the last payment: the payment day in the month borrowing month + count + first
// payment index - 1.
TDateTime LoanLastPayDate(const LoanPageValues& v);

// The field a failed loan check shows.
enum class LoanField {
  None, Carry, Date, ValueAcc, ValueCat, PayAcc, PayCat, BonusTotal, BonusMonth, PayCount, PayRate, PayDay
};
struct LoanCheck {
  int number = 0;  // 1 .. 16; 0 when every check passed
  QString message;
  AccPage page = AccPage::Loan1;
  LoanField field = LoanField::None;
  bool question = false;  // 15 and 16: OK passes
};
// Checks 1 .. 14 in their order; carryLabel is the caption of the balance label.
LoanCheck CheckLoanTerms(const LoanPageValues& v, const QString& carryLabel);
// The questions 15 and 16 that follow, from question `from` on; the first that applies
// (number 0: none).
LoanCheck LoanQuestion(const LoanPageValues& v, int from);

}  // namespace nk
