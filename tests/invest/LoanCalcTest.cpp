// Loan arithmetic: installments against the annuity formula, hand-computed schedules, the
// checks of the parameter row, and properties every schedule keeps over a table of loans.
#include <gtest/gtest.h>

#include <cmath>

#include "data/RegisterRows.h"
#include "invest/LoanCalc.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "tests/common/TestSupport.h"
#include "tests/invest/LoanFixture.h"

namespace nktest {
namespace {

// Checks the installment, interest, date and schedule functions one by one against worked numbers,
// then whole schedules against rules that must hold for them. Loans start as a LoanRow whose text
// fields are changed and turned into the parameter row by Text(). Schedule reads that row into
// terms and computes rows from them without calling a check, so tests that want one call
// CheckLoanData or CheckLoanPayValue themselves. The last group runs CalcLoanSchedule on the
// fixture instead, which also shows messages and fills the work table that CalcRows reads back.
TDateTime D(int y, int m, int d) { return nk::EncodeDate(y, m, d); }
Currency Yen(int64_t v) { return Currency::FromInt(v); }

TEST(LoanCalcTest, EqualPaymentInstallmentIsTheAnnuityCutToTheUnit) {
  struct Case {
    int64_t amount;
    double rate;
    int count;
    int64_t expected;  // worked out by hand from the formula
  } cases[] = {
      {1000000, 12, 12, 88848}, {10000000, 1.5, 420, 30618}, {3000000, 2, 120, 27604}, {30000000, 1.2, 420, 87510}};
  for (const Case& c : cases) {
    // The oracle: L r / (1 - (1 + r)^-n), truncated to whole yen.
    const long double r = c.rate / 1200.0L;
    // For 1,000,000 at 12 % over 12 months r is 0.01 and the formula gives 88,848.79, cut to
    // 88,848. The small addition keeps a result that should be whole from being cut one yen too
    // low.
    const auto oracle = static_cast<int64_t>(c.amount * r / (1 - std::pow(1 + r, -c.count)) + 1e-7L);
    // Holds the hand-worked figure against the formula first, so that a typing error in the table
    // is not taken for an error of CalcPayValue.
    EXPECT_EQ(oracle, c.expected) << c.amount;
    EXPECT_EQ(CalcPayValue(c.count, 0, 4, Yen(c.amount), c.rate, 0), Yen(c.expected)) << c.amount;
  }
  // Two decimals: 88.8487.. cut to the cent.
  EXPECT_EQ(CalcPayValue(12, 0, 4, Yen(1000), 12, 2), Currency::FromRaw(888400));
}

// Each call spoils one input: rate, count, amount, a negative rate, an unknown method. At 0 % the
// annuity formula would be 0 / 0; the 0 returned instead is an installment that CheckLoanPayValue
// accepts at that rate.
TEST(LoanCalcTest, UnusableInstallmentInputsGiveZero) {
  EXPECT_EQ(CalcPayValue(12, 0, 0, Yen(1000000), 0, 0), Currency());  // equal payment at 0 %
  EXPECT_EQ(CalcPayValue(0, 1, 0, Yen(1000000), 1, 0), Currency());
  EXPECT_EQ(CalcPayValue(12, 1, 0, Yen(0), 1, 0), Currency());
  EXPECT_EQ(CalcPayValue(12, 1, 0, Yen(1000000), -1, 0), Currency());
  EXPECT_EQ(CalcPayValue(12, 2, 0, Yen(1000000), 1, 0), Currency());
}

// The payments before the last must leave something for it. Two of 340,000 leave 320,000 of
// 1,000,000, but 29 of 10,000 would exceed 100,000, so that installment drops by one step to 0.
TEST(LoanCalcTest, EqualPrincipalRoundsUpToTheStepAndKeepsTheLastPaymentPositive) {
  struct Case {
    int64_t amount;
    int count, unit;
    int64_t expected;
  } cases[] = {
      {1000000, 3, 0, 340000},   // 333,333.3 rounded up to 10,000
      {1000000, 3, 4, 333334},   // to 1
      {1200000, 12, 0, 100000},  // a whole quotient is not rounded up
      {1000000, 6, 1, 167000},   // 166,666.7 up to 1,000
      {100000, 30, 0, 0},        // 3,333 up to 10,000 would overrun: lowered step by step
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalcPayValue(c.count, 1, c.unit, Yen(c.amount), 1.0, 0), Yen(c.expected)) << c.amount << "/" << c.count;
}

// The third argument selects days (0) or months (1), and another value gives 0. Days count as
// 1/365 of a year: 1,000,000 x 12 % x 32 / 365 = 10,520.5. Months count as 1/12: 3,000,000 x 1.2 %
// x 6 / 12 = 18,000.
TEST(LoanCalcTest, InterestOfDaysAndMonths) {
  EXPECT_EQ(CalcLoanInterest(32, 0, 0, 12, Yen(1000000)), Yen(10520));  // 10,520.5 cut
  EXPECT_EQ(CalcLoanInterest(1, 0, 1, 12, Yen(1000000)), Yen(10000));
  EXPECT_EQ(CalcLoanInterest(6, 0, 1, 1.2, Yen(3000000)), Yen(18000));
  EXPECT_EQ(CalcLoanInterest(366, 0, 0, 3.65, Yen(10000)), Yen(366));  // a 365-day year also in leap years
  EXPECT_EQ(CalcLoanInterest(1, 0, 2, 12, Yen(1000000)), Currency());
}

// A first type of 0 means the borrow month and 1 the month after. With -1 the two days decide: in
// these rows an equal pay day gives the next month, a later one the borrow month, and an earlier
// one the month after next, across the year's end if need be.
TEST(LoanCalcTest, FirstPaymentDates) {
  struct Case {
    int payDay, firstType;
    TDateTime loan, expected;
  } cases[] = {
      {27, 0, D(2024, 1, 10), D(2024, 1, 27)},  {27, 1, D(2024, 1, 10), D(2024, 2, 27)},
      {5, -1, D(2024, 1, 25), D(2024, 3, 5)},   // borrow day 25, pay day 5: month after next
      {25, -1, D(2024, 1, 5), D(2024, 1, 25)},  // borrow day 5, pay day 25: the borrow month
      {15, -1, D(2024, 1, 15), D(2024, 2, 15)}, {0, 1, D(2024, 1, 31), D(2024, 2, 29)},
      {31, 0, D(2023, 1, 10), D(2023, 1, 31)},  {5, -1, D(2024, 11, 25), D(2025, 1, 5)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetFirstPayDate(c.payDay, c.firstType, c.loan), c.expected) << c.payDay << " " << c.firstType;
}

TEST(LoanCalcTest, BonusCountAndFirstBonusDate) {
  // Bonus month 1 (July and January) with the first monthly payment in March.
  EXPECT_EQ(GetFirstBonusDate(10, 1, Yen(100000), D(2024, 3, 10)), D(2024, 7, 10));
  // Twelve payments from March 2024 run to February 2025 and take in July and January. Ten end in
  // December and take in July alone.
  EXPECT_EQ(GetBonusCount(12, 10, 1, D(2024, 3, 10)), 2);
  EXPECT_EQ(GetBonusCount(11, 10, 1, D(2024, 3, 10)), 2);  // last monthly payment in January
  EXPECT_EQ(GetBonusCount(10, 10, 1, D(2024, 3, 10)), 1);
  EXPECT_EQ(GetBonusCount(420, 27, 0, D(2024, 2, 27)), 70);  // June and December over 35 years
  // A first payment that falls in a bonus month is itself the first bonus date. Without a bonus
  // amount there is no date, which is returned as 0.0.
  EXPECT_EQ(GetFirstBonusDate(27, 0, Yen(1), D(2024, 6, 27)), D(2024, 6, 27));
  EXPECT_EQ(GetFirstBonusDate(27, 0, Yen(0), D(2024, 6, 27)), 0.0);
  // A bonus month of 7, a pay day of 32 and a count of 0 are out of range and give no bonus
  // payments.
  EXPECT_EQ(GetBonusCount(12, 10, 7, D(2024, 3, 10)), 0);
  EXPECT_EQ(GetBonusCount(12, 32, 1, D(2024, 3, 10)), 0);
  EXPECT_EQ(GetBonusCount(0, 10, 1, D(2024, 3, 10)), 0);
}

struct Expected {
  TDateTime date;
  int64_t principal, interest;
};

void ExpectRows(const std::vector<TLoanCalcRow>& rows, std::initializer_list<Expected> expected) {
  // Stops here when the sizes differ, since the loop would read past the end of rows. The return
  // leaves this function only; the calling test goes on.
  ASSERT_EQ(rows.size(), expected.size());
  size_t i = 0;
  for (const Expected& e : expected) {
    EXPECT_EQ(nk::DateToText(rows[i].Date), nk::DateToText(e.date)) << i;
    EXPECT_EQ(rows[i].Principal, Yen(e.principal)) << i;
    EXPECT_EQ(rows[i].Interest, Yen(e.interest)) << i;
    ++i;
  }
}

// Reads the terms and computes the rows with the same two flags, which must agree between the
// calls. bonus picks the bonus part of the loan instead of the monthly part; byDay is the
// recalculation mode, where the first period counts as one month.
std::vector<TLoanCalcRow> Schedule(const QString& loanData, bool bonus = false, bool byDay = false) {
  return LoanScheduleRows(byDay, ReadLoanTermsDec(byDay, loanData, 0, bonus), bonus);
}

TEST(LoanCalcTest, EqualPrincipalSchedulesCarryTheRemainderFirstOrLast) {
  LoanRow loan;
  loan.total = "1000000";
  loan.method = "1";
  loan.count = "3";
  loan.rate = "0";
  loan.payDay = "10";
  loan.unit = "0";
  // Schedule takes the installment from the row and does not work it out, so it has to be filled
  // in by hand.
  loan.monthPay = "340000";
  // No shift for holidays: 10 February 2024 is a Saturday and 10 March a Sunday, yet both stay as
  // due dates.
  loan.rest = "2";
  loan.odd = "1";
  ExpectRows(Schedule(loan.Text()),
             {{D(2024, 2, 10), 340000, 0}, {D(2024, 3, 10), 340000, 0}, {D(2024, 4, 10), 320000, 0}});
  // Two payments of 340,000 leave 320,000. With odd at 1 the last payment takes this smaller
  // amount, with 0 the first.
  loan.odd = "0";
  ExpectRows(Schedule(loan.Text()),
             {{D(2024, 2, 10), 320000, 0}, {D(2024, 3, 10), 340000, 0}, {D(2024, 4, 10), 340000, 0}});
}

TEST(LoanCalcTest, HolidayShiftMovesTheDueDateAndTheInterestDaysFollow) {
  // 3.65 % makes a day's interest one ten-thousandth of the balance.
  LoanRow loan;
  loan.date = "2024/05/15";
  loan.total = "3000000";
  loan.method = "1";
  loan.count = "3";
  loan.rate = "3.65";
  loan.payDay = "15";
  loan.unit = "4";
  loan.monthPay = "1000000";
  loan.rest = "0";
  // The borrow day is not counted: 15 May to 17 June makes 33 days. The equal-payment test below
  // leaves this field alone and gets one day more.
  loan.dateType = "1";
  // 2024/06/15 is a Saturday, 2024/07/15 Marine Day; 2024/08/15 a Thursday.
  ExpectRows(Schedule(loan.Text()), {{D(2024, 6, 17), 1000000, 3000000 * 33 / 10000},
                                     {D(2024, 7, 16), 1000000, 2000000 * 29 / 10000},
                                     {D(2024, 8, 15), 1000000, 1000000 * 30 / 10000}});
  loan.rest = "1";  // previous business day: Friday 14th and Friday 12th
  ExpectRows(Schedule(loan.Text()), {{D(2024, 6, 14), 1000000, 3000000 * 30 / 10000},
                                     {D(2024, 7, 12), 1000000, 2000000 * 28 / 10000},
                                     {D(2024, 8, 15), 1000000, 1000000 * 34 / 10000}});
}

// Two payments give three rows. The borrow date carries the interest for the first 31 days and no
// principal; the next row pays principal together with 30 days' interest on the 1,000,000 left;
// the last has no period ahead of it and so no interest.
TEST(LoanCalcTest, InterestInAdvanceIsPaidAtThePeriodsStart) {
  LoanRow loan;
  loan.date = "2024/05/15";
  loan.total = "2000000";
  loan.method = "1";
  loan.rateType = "1";
  loan.count = "2";
  loan.rate = "3.65";
  loan.payDay = "15";
  loan.unit = "4";
  loan.monthPay = "1000000";
  loan.rest = "2";
  loan.dateType = "1";
  ExpectRows(Schedule(loan.Text()), {{D(2024, 5, 15), 0, 2000000 * 31 / 10000},
                                     {D(2024, 6, 15), 1000000, 1000000 * 30 / 10000},
                                     {D(2024, 7, 15), 1000000, 0}});
}

TEST(LoanCalcTest, PaymentDayThirtyOneIsTheMonthsLastDay) {
  LoanRow loan;
  loan.date = "2023/01/10";
  loan.total = "1400000";
  loan.method = "1";
  loan.count = "14";
  loan.rate = "0";
  loan.payDay = "31";
  loan.firstType = "0";
  loan.unit = "4";
  loan.monthPay = "100000";
  loan.rest = "2";
  QStringList dates;
  for (const TLoanCalcRow& r : Schedule(loan.Text())) dates << nk::DateToText(r.Date).mid(5);
  // Each date comes from the pay day and not from the date before, so March is back at the 31st
  // after 28 February. The 14 months reach both a common and a leap February.
  EXPECT_EQ(dates.join(' '), "01/31 02/28 03/31 04/30 05/31 06/30 07/31 08/31 09/30 10/31 11/30 12/31 01/31 02/29");
  loan.payDay = "30";
  loan.date = "2024/01/10";
  EXPECT_EQ(nk::DateToText(Schedule(loan.Text())[1].Date), "2024/02/29");
}

TEST(LoanCalcTest, EqualPaymentFirstPeriodCarriesItsDayInterest) {
  LoanRow loan;
  loan.date = "2024/01/10";
  loan.total = "1000000";
  loan.count = "12";
  loan.rate = "12";
  loan.payDay = "10";
  loan.monthPay = "88848";
  loan.rest = "2";
  const auto rows = Schedule(loan.Text());
  ASSERT_EQ(rows.size(), 12u);
  // Principal = installment - one month's interest (10,000); interest = 32 days (borrow day counted).
  EXPECT_EQ(rows[0].Principal, Yen(78848));
  EXPECT_EQ(rows[0].Interest, Yen(10520));
  // The first payment exceeds the installment by 520, since its principal is set with a month's
  // interest while its interest is charged by days. The balance is then 921,152.
  EXPECT_EQ(rows[0].Principal + rows[0].Interest - Yen(88848), Yen(10520 - 10000));
  EXPECT_EQ(rows[1].Interest, Yen(9211));  // 921,152 x 1 %
  EXPECT_EQ(rows[1].Principal, Yen(88848 - 9211));
  // Recalculation (by day): the first period is one month.
  EXPECT_EQ(Schedule(loan.Text(), false, true)[0].Interest, Yen(10000));
}

// The monthly payments run from March 2024 to February 2025, which takes in July and January; two
// payments of 50,000 repay the bonus part of 100,000.
TEST(LoanCalcTest, BonusScheduleStepsSixMonths) {
  LoanRow loan;
  loan.date = "2024/02/20";
  loan.total = "1300000";
  loan.bonusUsed = "1";
  loan.bonus = "100000";
  loan.bonusMonth = "1";
  loan.method = "1";
  loan.count = "12";
  loan.rate = "0";
  loan.payDay = "10";
  loan.unit = "4";
  loan.monthPay = "100000";
  loan.bonusPay = "50000";
  loan.rest = "2";
  ExpectRows(Schedule(loan.Text(), true), {{D(2024, 7, 10), 50000, 0}, {D(2025, 1, 10), 50000, 0}});
}

// An installment or an interest computed beyond what an amount holds stops at the range's end,
// where the windows refuse it; it never wraps round to another amount.
TEST(LoanCalcTest, AnInstallmentOrInterestPastTheRangeStopsAtItsEnd) {
  // Raw amounts count ten-thousandths, so the range ends a little above 922 trillion. The first
  // case passes it: one payment of 900 trillion with a month's interest at 99 % a year, 8.25 %,
  // comes to 974.25 trillion.
  const Currency top = Currency::FromRaw(INT64_MAX);
  struct Case {
    const char* name;
    Currency computed;
    Currency expected;
  } cases[] = {
      {"one payment of 900 trillion at 99 %", CalcPayValue(1, 0, 0, Yen(900000000000000), 99, 0), top},
      {"a rate of 10^20 %", CalcPayValue(12, 0, 0, Yen(3000000), 1e20, 0), top},
      {"one equal-principal payment of the largest loan, rounded up", CalcPayValue(1, 1, 0, top, 1.0, 0), top},
      {"a month's interest at 10^20 %", CalcLoanInterest(1, 0, 1, 1e20, Yen(3000000)), top},
      {"the raw amount cut below the range", nk::CutToUnit(-1e30L, 0), Currency::FromRaw(INT64_MIN)},
      {"not a number", nk::CutToUnit(std::nanl(""), 0), top},
      {"the largest that fits", nk::CutToUnit(9e18L, 0), Currency::FromRaw(9000000000000000000)},
  };
  for (const Case& c : cases) EXPECT_EQ(c.computed, c.expected) << c.name;
}

TEST(LoanCalcTest, CheckLoanDataGivesTheFirstError) {
  // A row without faults, for which the check returns an empty text. The cases below change a copy
  // of it, so an expected message can be traced to the change made.
  LoanRow ok;
  ok.total = "1000000";
  ok.count = "12";
  ok.rate = "1";
  ok.payDay = "10";
  ok.monthPay = "83000";
  EXPECT_EQ(CheckLoanData(ok.Text()), "");
  struct Case {
    std::function<void(LoanRow&)> change;
    const char* message;
  } cases[] = {
      {[](LoanRow& l) { l.date = "2024/13/01"; }, "ローン借入日が不備です。"},
      {[](LoanRow& l) { l.total = "-1"; }, "ローン借入額が不備です。"},
      {[](LoanRow& l) { l.total = "0"; }, "ローン借入額が不備です。"},
      {[](LoanRow& l) { l.bonus = "1000001"; }, "返済総額が不備です。"},
      {[](LoanRow& l) { l.bonus = "1000000"; }, ""},  // the whole amount by bonus payments
      {[](LoanRow& l) { l.bonus = "-5"; }, "ボーナスの返済総額が不備です。"},
      {[](LoanRow& l) { l.method = "2"; }, "元利金の返済方式が不備です。"},
      {[](LoanRow& l) { l.rateType = "1"; }, "利息の支払方法が不備です。"},
      {[](LoanRow& l) {
         // Interest in advance and the remainder in the first payment are accepted with equal
         // principal; the same settings are refused elsewhere in this table where the method stays
         // equal payment.
         l.method = "1";
         l.rateType = "1";
         l.odd = "0";
       },
       ""},
      {[](LoanRow& l) { l.count = "-1"; }, "返済回数が不備です。"},
      {[](LoanRow& l) { l.count = "1000"; }, "返済回数が999回を超えています。"},
      {[](LoanRow& l) { l.count = "999"; }, ""},
      {[](LoanRow& l) { l.rate = "-0.1"; }, "年利が不備です。"},
      {[](LoanRow& l) { l.rate = "0"; }, ""},  // equal payment at 0 %: all principal
      {[](LoanRow& l) {
         l.rate = "0";
         l.method = "1";
       },
       ""},
      // A year's interest beyond what an amount holds; the rate alone, however high, is no fault.
      {[](LoanRow& l) { l.rate = "1e20"; }, "扱える範囲を超える金額を入力することはできません。"},
      {[](LoanRow& l) {
         // 200 % of 900 trillion is 1,800 trillion a year, above the range of about 922 trillion.
         // The next case, 5,000 % of 1,000,000, is 50,000,000 and passes.
         l.total = "900000000000000";
         l.rate = "200";
       },
       "扱える範囲を超える金額を入力することはできません。"},
      {[](LoanRow& l) { l.rate = "5000"; }, ""},
      {[](LoanRow& l) { l.payDay = "0"; }, "毎月の返済日が不備です。"},
      {[](LoanRow& l) { l.payDay = "32"; }, "毎月の返済日が不備です。"},
      {[](LoanRow& l) { l.firstType = "2"; }, "初回返済日区分が不備です。"},
      {[](LoanRow& l) { l.rest = "3"; }, "返済日が休日の場合の扱いが不備です。"},
      {[](LoanRow& l) { l.dateType = "2"; }, "日数計算が不備です。"},
      {[](LoanRow& l) { l.odd = "0"; }, "端数処理が不備です。"},
      // First payment in the borrow month before the borrow day.
      {[](LoanRow& l) {
         // Gives a first payment on 5 January for a loan of 10 January.
         l.firstType = "0";
         l.payDay = "5";
       },
       "返済日はローン借入日： 2024/01/10 より前の日付は登録できません。"},
      {[](LoanRow& l) {
         l.firstType = "0";
         l.payDay = "10";
       },
       ""},  // on the borrow day itself
  };
  for (const Case& c : cases) {
    LoanRow l = ok;
    c.change(l);
    EXPECT_EQ(CheckLoanData(l.Text()), QString::fromUtf8(c.message)) << c.message;
  }
  // The same first payment chosen by day (a recalculation) is never before the borrowing.
  LoanRow early = ok;
  early.firstType = "0";
  early.payDay = "5";
  EXPECT_EQ(CheckLoanDataFor(early.Text(), true), "");
}

// Properties of every schedule: principals add up to the amount, nothing negative, no principal
// above the balance before it, dates ascend and lie after the borrowing.
TEST(LoanCalcTest, SchedulesOfManyLoansRepayExactlyTheirAmount) {
  struct Case {
    const char *total, *bonus, *bonusMonth, *method, *rateType, *count, *rate, *payDay, *firstType, *unit, *rest,
        *dateType, *odd;
  } cases[] = {
      {"30000000", "6000000", "0", "0", "0", "420", "1.2", "27", "1", "0", "0", "0", "1"},
      {"30000000", "0", "", "0", "0", "420", "1.2", "27", "1", "0", "0", "1", "1"},
      {"10000000", "0", "", "0", "0", "420", "1.5", "31", "0", "0", "1", "0", "1"},
      {"3000000", "1000000", "2", "1", "0", "120", "2", "5", "1", "1", "0", "0", "0"},
      {"3000000", "1000000", "1", "1", "1", "120", "2", "5", "1", "2", "2", "1", "1"},
      {"999999", "0", "", "1", "1", "7", "14.5", "31", "1", "4", "1", "0", "0"},
      {"5000000", "5000000", "0", "1", "0", "60", "3", "15", "1", "0", "0", "0", "1"},
      {"2500000", "500000", "2", "0", "0", "999", "0.5", "1", "1", "3", "0", "1", "1"},
      {"1000000", "0", "", "1", "0", "1", "5", "20", "0", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    LoanRow l;
    l.date = "2024/01/20";
    l.total = c.total;
    l.bonus = c.bonus;
    l.bonusUsed = QString(c.bonus) == "0" ? "0" : "1";
    l.bonusMonth = c.bonusMonth;
    l.method = c.method;
    l.rateType = c.rateType;
    l.count = c.count;
    l.rate = c.rate;
    l.payDay = c.payDay;
    l.firstType = c.firstType;
    l.unit = c.unit;
    l.rest = c.rest;
    l.dateType = c.dateType;
    l.odd = c.odd;
    const int method = ParseInt(c.method), unit = ParseInt(c.unit);
    const double rate = static_cast<double>(ParseFloat(c.rate));
    // The two parts are repaid by separate schedules. Either may be 0, as in the case where the
    // whole 5,000,000 is repaid by bonus payments.
    const Currency bonus = Yen(ParseInt(c.bonus)), monthly = (Yen(ParseInt(c.total)) - bonus).Within();
    l.monthPay = nk::CurrencyText(CalcPayValue(ParseInt(c.count), method, unit, monthly, rate, 0));
    // The number of bonus payments follows from the dates and the monthly count, so the row must
    // hold those before the bonus installment can be computed.
    const TLoanTerms bonusTerms = ReadLoanTermsDec(false, l.Text(), 0, true);
    // CalcPayValue charges a twelfth of the rate per payment, but a bonus period lasts six months:
    // 1.2 % x 6 = 7.2 %, a twelfth of which is the 0.6 % of half a year.
    l.bonusPay = nk::CurrencyText(CalcPayValue(bonusTerms.PayCount, method, unit, bonus, rate * 6, 0));
    ASSERT_EQ(CheckLoanData(l.Text()), "") << c.total << " " << c.count;
    for (bool isBonus : {false, true}) {
      const Currency amount = isBonus ? bonus : monthly;
      nk::WideSum balance = amount;
      TDateTime last = ParseDate(l.date);
      for (const TLoanCalcRow& r : Schedule(l.Text(), isBonus)) {
        EXPECT_GE(r.Principal, Currency());
        EXPECT_GE(r.Interest, Currency());
        EXPECT_LE(r.Principal, balance);
        // Equal dates are allowed, because interest in advance puts a first row on the borrow date
        // itself.
        EXPECT_GE(r.Date, last) << nk::DateToText(r.Date).toStdString();
        last = r.Date;
        balance -= r.Principal;
      }
      // Nothing may be left over or overpaid, whatever the rounding step and the place of the
      // remainder. A part of 0 has to end at 0 as well.
      EXPECT_EQ(balance, nk::WideSum()) << c.total << " bonus " << isBonus << " count " << c.count;
    }
  }
}

// An installment not above one period's interest is refused, except 0 at 0 %: that loan is
// repaid whole by its last payment.
TEST(LoanCalcTest, InstallmentNotAboveOnePeriodsInterestIsRefused) {
  // A month's interest on 1,000,000 at 12 % is 10,000. An installment of 10,000 would repay
  // nothing and is refused; 10,001 repays one yen and passes.
  const struct {
    const char* rate;
    const char* monthPay;
    bool refused;
  } cases[] = {{"12", "10000", true}, {"12", "10001", false}, {"12", "0", true}, {"0", "0", false}, {"0", "1", false}};
  for (const auto& c : cases) {
    LoanRow l;
    l.total = "1000000";
    l.count = "12";
    l.rate = c.rate;
    l.payDay = "10";
    l.monthPay = c.monthPay;
    EXPECT_EQ(CheckLoanPayValue(ReadLoanTermsDec(false, l.Text(), 0, false), false),
              c.refused ? "利子支払額が毎月の返済額より大きくなるため計算できません。\r\r毎月の返済額を変更してください。" : "")
        << c.rate << " % " << c.monthPay;
  }
}

// The work table through the data module.
class LoanCalcTableTest : public LoanFixture {};

TEST_F(LoanCalcTableTest, EqualPaymentAtNoInterestWithoutAnInstallmentIsRepaidByTheLastPayment) {
  ScopedMessageResponder responder;
  LoanRow l;
  l.total = "1000000";
  l.count = "12";
  l.rate = "0";
  l.payDay = "10";
  l.monthPay = "0";
  EXPECT_EQ(CalcPayValue(12, 0, 0, Currency::FromInt(1000000), 0, 0), Currency());
  ASSERT_TRUE(CalcLoanSchedule(false, l.Text(), "JP"));
  EXPECT_TRUE(responder.Texts().isEmpty());
  // One row for twelve payments: those that would pay neither principal nor interest are not in
  // the table.
  ASSERT_EQ(CalcRows().size(), 1);
  EXPECT_TRUE(CalcRows()[0].endsWith("0 1000000 0")) << CalcRows()[0].toStdString();
}

TEST_F(LoanCalcTableTest, CalcLoanScheduleFillsTheWorkTableOrRefusesWithoutWriting) {
  ScopedMessageResponder responder;
  LoanRow l;
  l.total = "1300000";
  l.bonusUsed = "1";
  l.bonus = "100000";
  l.bonusMonth = "1";
  l.method = "1";
  l.count = "12";
  l.rate = "0";
  l.payDay = "10";
  l.unit = "4";
  l.monthPay = "100000";
  l.bonusPay = "50000";
  l.rest = "2";
  ASSERT_TRUE(CalcLoanSchedule(false, l.Text(), "JP"));
  EXPECT_TRUE(responder.Texts().isEmpty());
  // Twelve monthly rows and two bonus rows share the table.
  EXPECT_EQ(CalcRows().size(), 14);
  // A row's text is the date, directly followed by 0 for monthly or 1 for bonus, then principal
  // and interest.
  EXPECT_EQ(CalcRows()[5], "2024/07/100 100000 0");
  EXPECT_EQ(CalcRows()[6], "2024/07/101 50000 0");  // monthly row before the bonus row of a date

  struct Refusal {
    std::function<void(LoanRow&)> change;
    const char* message;
  } refusals[] = {
      {[](LoanRow& r) {
         // The monthly part of 1,200,000 bears 12,000 a month at 12 %, exactly the installment,
         // which is not enough. The high bonus payment keeps the bonus check from being the cause.
         r.method = "0";
         r.odd = "1";
         r.rate = "12";
         r.monthPay = "12000";
         r.bonusPay = "999999";
       },
       "利子支払額が毎月の返済額より大きくなるため計算できません。\r\r毎月の返済額を変更してください。"},
      {[](LoanRow& r) {
         // Here the monthly installment is ample, but six months' interest on the bonus part of
         // 100,000 is 6,000, the whole bonus payment.
         r.method = "0";
         r.odd = "1";
         r.rate = "12";
         r.monthPay = "120000";
         r.bonusPay = "6000";
       },
       "ボーナス月の利子支払額が返済額より大きくなるため計算できません。\r\rボーナス月の返済額を変更してください。"},
      {[](LoanRow& r) {
         r.firstType = "0";
         r.payDay = "9";
       },
       "返済日はローン借入日： 2024/01/10 より前の日付は登録できません。"},
  };
  for (const Refusal& r : refusals) {
    // Drops the message of the previous refusal, so that the list compared below holds this one
    // alone.
    nk::ClearShownMessages();
    LoanRow bad = l;
    r.change(bad);
    EXPECT_FALSE(CalcLoanSchedule(false, bad.Text(), "JP"));
    EXPECT_EQ(responder.Texts(), QStringList{QString::fromUtf8(r.message)});
    // The 14 rows come from the successful call above; a refused call must leave them in place.
    EXPECT_EQ(CalcRows().size(), 14) << "the work table keeps the last schedule";
  }
}

// Equal payment at 0 % (once refused with the rate-change tool's message): 100,000 yen in 12
// payments of 8,334, the last one clearing the balance, no interest.
TEST_F(LoanCalcTableTest, EqualPaymentAtZeroPercentIsAllPrincipal) {
  ScopedMessageResponder responder;
  LoanRow l;
  l.total = "100000";
  l.method = "0";
  l.odd = "1";
  l.rate = "0";
  l.count = "12";
  l.monthPay = "8334";
  l.rest = "2";
  ASSERT_TRUE(CalcLoanSchedule(false, l.Text(), "JP")) << responder.Texts().join(" | ").toStdString();
  const QStringList rows = CalcRows();
  ASSERT_EQ(rows.size(), 12);
  // Eleven payments of 8,334 repay 91,674, which leaves 8,326 for the last.
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(rows[i].endsWith(" 8334 0")) << rows[i].toStdString();
  EXPECT_TRUE(rows[11].endsWith(" 8326 0")) << rows[11].toStdString();
}

}  // namespace
}  // namespace nktest
