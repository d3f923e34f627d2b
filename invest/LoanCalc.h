#pragma once
// Loan arithmetic: the terms of a loan (the loan parameter row LoanData) turned into a repayment
// schedule. Plain routines without state; amounts are Currency throughout and only the rate
// factor of one period is a floating value.
//
// LoanData: 27 TAB fields, 1-based.
//   1 borrow date "yyyy/mm/dd"        2 amount borrowed             3 line-number prefix
//   4 borrowed amount: 0 into the account of 5, 1 as expense to the category of 5, 2 nothing
//   5 that account or category        6 repayment account at set-up 7 interest category
//   8 bonus repayment 0 no / 1 yes    9 bonus part of the principal 10 bonus month 0 6/12,
//   1 7/1, 2 8/2                      11 method 0 equal payment, 1 equal principal
//   12 interest 0 in arrears, 1 in advance                           13 monthly payments
//   14 annual rate %                  15 payment day 1..31 (31: month end)
//   16 first payment 0 borrow month, 1 next month                    17 rounding step 0..4
//   18 monthly installment            19 bonus installment
//   20 due date on a holiday: 0 next business day, 1 previous, 2 kept
//   21 first period's days: 0 borrow day counted, 1 not             22 rounding remainder
//   0 on the first, 1 on the last payment
//   23..27 current account, payment count, rate, monthly and bonus installment (0 or empty:
//   the set-up value of 6, 13, 14, 18, 19)
// Equal payment needs interest in arrears and the remainder on the last payment.
//
// The work table Calc holds one schedule: key = due date + "0" (monthly) or "1" (bonus).
#include <QString>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

// One part of a loan (monthly or bonus) decoded from LoanData.
struct TLoanTerms {
  TDateTime LoanDate = 0;      // borrow date
  Currency LoanValue;          // principal of this part
  Integer PayCount = 0;        // number of payments of this part
  double PayRate = 0;          // annual rate in percent
  Integer PayDay = 0;          // day of the month, 31 = month end
  TDateTime FirstPayDate = 0;  // first due date before any holiday shift
  Currency PayValue;           // installment (total for equal payment, principal for equal principal)
  Integer UnitType = 0;        // rounding step of equal-principal amounts, 0..4
  Integer LoanType = 0;        // 0 equal payment, 1 equal principal
  Integer RateType = 0;        // 0 interest in arrears, 1 in advance
  Integer RestType = 0;        // holiday rule 0 next, 1 previous business day, 2 kept
  Integer DateType = 0;        // 0 borrow day counted in the first period, 1 not
  Integer OddType = 0;         // rounding remainder 0 on the first payment, 1 on the last
  Integer Decimal = 0;         // decimals of the loan's currency
};

// One row of a computed schedule (a row of the work table).
struct TLoanCalcRow {
  TDateTime Date = 0;  // due date after the holiday shift
  bool Bonus = false;  // bonus part
  double Rate = 0;     // annual rate used
  Currency Principal;  // principal repaid
  Currency Interest;   // interest paid
};

Integer GetBonusCount(Integer PayCount, Integer PayDay, Integer BonusMonth, TDateTime FirstDate);
TDateTime GetFirstBonusDate(Integer PayDay, Integer BonusMonth, Currency BonusValue, TDateTime FirstDate);
// FirstType 0 the borrow month, 1 the next month, any other value chooses by the days.
TDateTime GetFirstPayDate(Integer PayDay, Integer FirstType, TDateTime LoanDate);
// Installment; callers of a bonus installment pass six times the annual rate.
Currency CalcPayValue(Integer PayCount, Integer LoanType, Integer UnitType, Currency LoanValue, double PayRate,
                      Integer Decimal);
// Interest of Periods days (Mode 0, 365-day year) or months (Mode 1) on Balance; 0 for other modes.
Currency CalcLoanInterest(Integer Periods, Integer Decimal, Integer Mode, double PayRate, Currency Balance);

TLoanTerms ReadLoanTerms(bool ByDay, const QString& LoanData, const QString& MType, bool Bonus);
// Terms with the currency's decimals given (ReadLoanTerms looks them up by currency code).
TLoanTerms ReadLoanTermsDec(bool ByDay, const QString& LoanData, Integer Decimal, bool Bonus);
// The rows of one part, in date order.
std::vector<TLoanCalcRow> LoanScheduleRows(bool ByDay, const TLoanTerms& Terms, bool Bonus);
// Appends the rows of one part to the open work table.
void MakeLoanSchedule(bool ByDay, const QString& LoanData, const QString& MType, bool Bonus);

// The largest number of payments a schedule holds (the loan wizard takes at most 999 too).
constexpr int kLoanCountLargest = 999;
// The refusal of a count past kLoanCountLargest. It names the largest count accepted: the words
// "over 1000" were shown for exactly 1000 payments and so named a count that is refused.
QString LoanCountTooLargeMessage();

// The first error of the terms, or an empty text. ByDay: the first payment follows the borrow
// date by the day rule (recalculation of a running loan).
QString CheckLoanData(const QString& LoanData);
QString CheckLoanDataFor(const QString& LoanData, bool ByDay);
// The error of an equal-payment installment that does not exceed one period's interest, or empty.
QString CheckLoanPayValue(const TLoanTerms& Terms, bool Bonus);
// Checks the terms (a refusal is shown) and fills the work table with the new schedule.
bool CalcLoanSchedule(bool ByDay, const QString& LoanData, const QString& MType);

namespace nk {
// The smallest amount of a currency with Decimal decimals, in ten-thousandths.
int64_t LoanUnit(Integer Decimal);
// A raw amount in ten-thousandths cut to the unit (truncated after adding 0.0000001 unit); beyond
// what an amount holds it stops at the range's end (AtRangeEnd), which the windows refuse.
Currency CutToUnit(long double Raw, Integer Decimal);
// The amount of a LoanData field.
Currency LoanAmount(const QString& LoanData, int Field);
}  // namespace nk
