// The loan terms of the account wizard without windows: the LoanData row of 27 fields and back,
// the payment-unit items, the first-payment captions, and the loan checks with their limits.
#include <functional>

#include "entry/AccountLoan.h"
#include "platform/DateTime.h"
#include "tests/data/JournalFixture.h"

namespace nktest {
namespace {

// Exercises the conversions and checks behind the wizard's loan pages by calling the nk functions
// directly on plain values. Most tests start from the complete set of terms that Terms() builds,
// change a few fields and compare the resulting row, message number or page. The caption and unit
// tests pass their inputs straight in. The account names and start dates that the checks rely on
// come from the journal of the base fixture.
class AccountLoanTest : public JournalTest {};

// The baseline must pass CheckLoanTerms with number 0, because the check table breaks it one rule
// at a time. With firstType 1 and payDay 27, the loan of 2024/05/10 is first repaid on 2024/06/27,
// and the 120th payment falls on 2034/05/27.
nk::LoanPageValues Terms() {
  nk::LoanPageValues v;
  v.loanDate = "2024/05/10";
  v.amount = Currency::FromInt(3000000);
  v.loanActNo = "00001234";
  v.valueType = 0;
  v.valueAccNo = "1A000001";
  v.payAccNo = "1A000001";
  v.payCatNo = "7A000001";
  v.loanType = 0;
  v.payCount = 120;
  v.payRate = 1.25;
  v.payDay = 27;
  v.firstType = 1;
  v.unitType = 1;
  v.monthPay = Currency::FromInt(26589);
  return v;
}

TEST_F(AccountLoanTest, LoanDataRoundTripOfAll27Fields) {
  nk::LoanPageValues v = Terms();
  v.valueType = 1;
  v.valueCatNo = "7A000001";
  v.bonus = true;
  v.bonusTotal = Currency::FromDouble(600000.5);
  v.bonusMonth = 2;
  v.loanType = 1;
  v.rateType = 1;
  v.unitType = 3;
  v.bonusPay = Currency::FromInt(25000);
  v.restType = 2;
  v.dateType = 1;
  v.oddType = 0;
  v.newPayAccNo = "1A000002";
  v.newPayCount = 100;
  v.newPayRate = 0.875;
  v.newMonthPay = Currency::FromInt(30000);
  v.newBonusPay = Currency::FromInt(20000);
  const QString row = nk::MakeLoanData(v, false);
  // Field 4 holds either an account or a category, chosen by valueType in field 3. Here valueType
  // is 1, so valueCatNo is written and valueAccNo, although still set, does not reach the row.
  EXPECT_EQ(row,
            "2024/05/10\t3000000\t00001234\t1\t7A000001\t1A000001\t7A000001\t1\t600000.5\t2\t1\t1\t120\t1.25\t27\t1\t3"
            "\t26589\t25000\t2\t1\t0\t1A000002\t100\t0.875\t30000\t20000");
  EXPECT_EQ(row.split('\t').size(), 27);
  // Comparing the rewritten text instead of the structs suits this format, since values the row
  // leaves out, such as the unused valueAccNo, cannot come back from loading.
  EXPECT_EQ(nk::MakeLoanData(nk::LoadLoanData(row), false), row);
  // While the terms are editable the terms in force are those of the pages.
  const QStringList fresh = nk::MakeLoanData(v, true).split('\t');
  // Fields 22 to 26 are the terms in force. With the second argument true they repeat payAccNo,
  // payCount, payRate, monthPay and bonusPay, and the new... values set above are ignored.
  EXPECT_EQ(fresh.mid(22), (QStringList{"1A000001", "120", "1.25", "26589", "25000"}));
  // Without bonus repayment its total and months stay empty; nothing handled, no code.
  v.bonus = false;
  v.valueType = 2;
  const QStringList plain = nk::MakeLoanData(v, false).split('\t');
  // Both valueAccNo and valueCatNo are still filled here, so the empty field 4 comes from
  // valueType 2 alone.
  EXPECT_EQ(plain.mid(3, 2), (QStringList{"2", ""}));
  EXPECT_EQ(plain.mid(7, 3), (QStringList{"0", "", ""}));
  // Damaged numbers read as the defaults.
  const nk::LoanPageValues bad = nk::LoadLoanData("2024/05/10\t1\t\t0\t\t\t\t0\t\t\t0\t0\t12\t1\t45\t0\t9");
  // This row ends after 17 fields, so loading must also cope with a short row. Day 45 in field 14
  // becomes 0, which CheckLoanTerms reports as a missing payment day, and unit 9 in field 16
  // becomes 1.
  EXPECT_EQ(bad.payDay, 0);
  EXPECT_EQ(bad.unitType, 1);
}

TEST_F(AccountLoanTest, UnitItemsFollowTheCurrencysDecimals) {
  // The last item is the currency's smallest unit and each item before it is ten times larger, so
  // two decimals shift the whole list down by a factor of 100.
  EXPECT_EQ(nk::UnitTypeItems(0), (QStringList{"10000", "1000", "100", "10", "1"}));
  EXPECT_EQ(nk::UnitTypeItems(2), (QStringList{"100", "10", "1", "0.1", "0.01"}));
}

TEST_F(AccountLoanTest, FirstPaymentCaptions) {
  struct Case {
    const char* date;
    int dayIndex;  // position in the day list; 30 = "末 日"
    int index;
    const char* item0;
    const char* item1;
    bool item0Enabled;
    int expectIndex;
  };
  // dayIndex counts from zero, so 26 is the 27th. Item 0 is disabled unless the loan date lies
  // before this month's payment day, and the selection then moves to item 1, even from -1. Without
  // a date or a day the captions are generic and the selection is kept.
  const Case cases[] = {
      {"2024/05/27", 26, 0, "2024/05/27", "2024/06/27", false, 1},  // the payment day itself: next month
      {"2024/05/26", 26, 0, "2024/05/27", "2024/06/27", true, 0},
      {"2024/02/10", 30, 0, "2024/02/29", "2024/03/31", true, 0},   // month end in a leap February
      {"2023/01/31", 30, -1, "2023/01/31", "2023/02/28", false, 1},
      {"", 4, 0, "当月返済日", "次月返済日", true, 0},
      {"2024/05/01", -1, 1, "当月返済日", "次月返済日", true, 1},
  };
  for (const Case& c : cases) {
    // A TDateTime of 0 stands for a date not entered yet, so the empty string is not parsed.
    const TDateTime date = QString(c.date).isEmpty() ? 0 : nk::TextToDate(QString(c.date));
    const nk::FirstPayCaptions r = nk::FirstPayCaptionsFor(date, c.dayIndex, c.index);
    EXPECT_EQ(r.item0, QString::fromUtf8(c.item0)) << c.date;
    EXPECT_EQ(r.item1, QString::fromUtf8(c.item1)) << c.date;
    EXPECT_EQ(r.item0Enabled, c.item0Enabled) << c.date;
    EXPECT_EQ(r.index, c.expectIndex) << c.date;
  }
}

TEST_F(AccountLoanTest, ChecksInTheirOrder) {
  struct Case {
    const char* what;
    std::function<void(nk::LoanPageValues&)> change;
    int number;
    nk::AccPage page;
  };
  // Numbers rise in the order of the checks. For the 2100 limit, a loan of 2090/01/05 with
  // firstType 0 is first repaid on 2090/01/27, so payment 120 falls on 2099/12/27 and payment 121
  // on 2100/01/27. For number 13, twelve payments from February 2015 end in January 2016, before
  // the account's start in 2021.
  const Case cases[] = {
      {"complete", [](nk::LoanPageValues&) {}, 0, nk::AccPage::Loan1},
      {"no amount", [](nk::LoanPageValues& v) { v.amount = Currency(); }, 1, nk::AccPage::Base2},
      {"no deposit account", [](nk::LoanPageValues& v) { v.valueAccNo.clear(); }, 2, nk::AccPage::Loan1},
      {"no category", [](nk::LoanPageValues& v) { v.valueType = 1; }, 3, nk::AccPage::Loan1},
      {"nothing handled", [](nk::LoanPageValues& v) { v.valueType = 2; v.valueAccNo.clear(); }, 0, nk::AccPage::Loan1},
      {"no repayment account", [](nk::LoanPageValues& v) { v.payAccNo.clear(); }, 4, nk::AccPage::Loan1},
      {"no interest category", [](nk::LoanPageValues& v) { v.payCatNo.clear(); }, 5, nk::AccPage::Loan1},
      {"bonus without total", [](nk::LoanPageValues& v) { v.bonus = true; v.bonusMonth = 0; }, 6, nk::AccPage::Loan2},
      {"bonus without month",
       [](nk::LoanPageValues& v) { v.bonus = true; v.bonusTotal = Currency::FromInt(1); }, 7, nk::AccPage::Loan2},
      {"no count", [](nk::LoanPageValues& v) { v.payCount = 0; }, 8, nk::AccPage::Loan3},
      // 999 monthly payments span 83 years: borrowed in 2010 they end before 2100.
      {"999 payments", [](nk::LoanPageValues& v) { v.payCount = 999; v.loanDate = "2010/01/05"; }, 0, nk::AccPage::Loan1},
      {"1000 payments", [](nk::LoanPageValues& v) { v.payCount = 1000; v.loanDate = "2010/01/05"; }, 9, nk::AccPage::Loan3},
      {"negative rate", [](nk::LoanPageValues& v) { v.payRate = -1; }, 10, nk::AccPage::Loan3},
      {"equal payments at 0 %", [](nk::LoanPageValues& v) { v.payRate = 0; }, 11, nk::AccPage::Loan3},
      {"equal principal at 0 % needs no interest category",
       [](nk::LoanPageValues& v) { v.loanType = 1; v.payRate = 0; v.payCatNo.clear(); }, 0, nk::AccPage::Loan1},
      {"no payment day", [](nk::LoanPageValues& v) { v.payDay = 0; }, 12, nk::AccPage::Loan3},
      {"repayment account starts after the last payment",
       [](nk::LoanPageValues& v) { v.payAccNo = "1A000009"; v.loanDate = "2015/01/05"; v.payCount = 12; }, 13,
       nk::AccPage::Loan3},
      {"last payment in December 2099",
       [](nk::LoanPageValues& v) { v.loanDate = "2090/01/05"; v.firstType = 0; v.payCount = 120; }, 0, nk::AccPage::Loan1},
      {"last payment in 2100",
       [](nk::LoanPageValues& v) { v.loanDate = "2090/01/05"; v.firstType = 0; v.payCount = 121; }, 14, nk::AccPage::Loan3},
  };
  for (const Case& c : cases) {
    // Each case gets fresh terms, so one change cannot leak into the next.
    nk::LoanPageValues v = Terms();
    c.change(v);
    const nk::LoanCheck r = nk::CheckLoanTerms(v, "ローン借入額 :");
    EXPECT_EQ(r.number, c.number) << c.what << ": " << r.message.toStdString();
    // A passing check has no page to send the user to, so the page listed with number 0 is only a
    // filler.
    if (c.number != 0) {
      EXPECT_EQ(r.page, c.page) << c.what;
    }
  }
  nk::LoanPageValues v = Terms();
  v.amount = Currency();
  // The caller's label is put in front of the message unchanged, including its colon.
  EXPECT_EQ(nk::CheckLoanTerms(v, "ローン借入額 :").message, "ローン借入額 :を入力してください。");
  v = Terms();
  v.payCount = 1000;
  EXPECT_EQ(nk::CheckLoanTerms(v, "").message, "返済回数は999回以内にしてください。");
}

TEST_F(AccountLoanTest, QuestionsAboutStartDates) {
  // The amount goes into 普通預金 (from 2020/01/01), repaid from 現金 (from 2021/01/01).
  nk::LoanPageValues v = Terms();
  v.loanDate = "2019/06/10";
  v.payAccNo = "1A000009";
  v.firstType = 0;
  // The second argument selects which question to test, and the result carries that number if the
  // question applies, or 0 if not. The loan date 2019/06/10 precedes the deposit account's start
  // in 2020.
  const nk::LoanCheck q15 = nk::LoanQuestion(v, 15);
  EXPECT_EQ(q15.number, 15);
  EXPECT_TRUE(q15.message.startsWith("ローン借入日に、入金口座(普通預金)の開始日： 2020/01/01 より前の日付が設定されています。"));
  // With firstType 0 the first repayment is 2019/06/27, before the repayment account starts in
  // 2021.
  const nk::LoanCheck q16 = nk::LoanQuestion(v, 16);
  EXPECT_EQ(q16.number, 16);
  EXPECT_TRUE(q16.message.startsWith("初回返済日が、返済口座： 現金 の開始日付： 2021/01/01 より前になっています。"));
  // Interest in advance measures from the borrowing date.
  v.rateType = 1;
  EXPECT_TRUE(nk::LoanQuestion(v, 16).message.startsWith("ローン借入日が、"));
  // The unchanged terms borrow in 2024, after the deposit account's start, so nothing is asked.
  EXPECT_EQ(nk::LoanQuestion(Terms(), 15).number, 0);
}

}  // namespace
}  // namespace nktest
