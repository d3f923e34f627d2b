/*
 * Turns the loan terms between a LoanPageValues struct and a TAB-joined row, and judges them
 * without touching a widget. MakeLoanData and LoadLoanData are a pair that must agree on the
 * position of each field, since the row carries no names. LoanLastPayDate feeds the checks on the
 * end of the loan. CheckLoanTerms runs first and stops at the first failure; LoanQuestion follows
 * with questions the user may accept, and its start number lets the caller go on after an accepted
 * one.
 */
#include "entry/AccountLoan.h"

#include <algorithm>
#include <cmath>

#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueNames.h"
#include "data/RegisterRows.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace nk {

namespace {

QString Money(Currency c) { return CurrencyText(c); }
Currency MoneyOf(const QString& text) { return Currency::FromDouble(ParseFloat(text)); }
int IntOf(const QString& text) { return static_cast<int>(ParseInt(text)); }

// The account row's start date (field 6), empty for an unknown account.
QString AccStartDate(const QString& code) { return GetTabField(RowOfCode(*AccountList, code), 6); }

}  // namespace

// Six decimals are written and then trimmed: 2.5 becomes "2.500000" and then "2.5", while 10
// becomes "10.000000", "10." and "10". The trimming of zeros stops at the point, so the zero of 10
// survives. A rate that rounds to zero at six decimals comes out as "0".
QString RateText(double rate) {
  if (rate == 0) return QStringLiteral("0");
  QString t = QString::number(rate, 'f', 6);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}

// The struct is taken by value, so copying the page terms into the terms in force leaves the
// caller's values alone. When the terms are locked, the new values pass through as they came, and
// may differ from the original ones in fields 6, 13, 14, 18 and 19.
QString MakeLoanData(LoanPageValues v, bool termsEditable) {
  if (termsEditable) {
    v.newPayAccNo = v.payAccNo;
    v.newPayCount = v.payCount;
    v.newPayRate = v.payRate;
    v.newMonthPay = v.monthPay;
    v.newBonusPay = v.bonusPay;
  }
  QStringList f;
  f << v.loanDate << Money(v.amount) << v.loanActNo << QString::number(v.valueType);
  // Field 5 is shared by the account and the category; valueType in field 4 tells the reader which
  // one it is. Handling 2 still writes an empty field to hold the place.
  f << (v.valueType == 0 ? v.valueAccNo : v.valueType == 1 ? v.valueCatNo : QString());
  f << v.payAccNo << v.payCatNo;
  // Both branches write three fields. Dropping the empty ones without a bonus would shift the
  // fields behind them.
  if (v.bonus)
    f << QStringLiteral("1") << Money(v.bonusTotal) << (v.bonusMonth >= 0 ? QString::number(v.bonusMonth) : QString());
  else
    f << QStringLiteral("0") << QString() << QString();
  f << QString::number(v.loanType) << QString::number(v.rateType) << QString::number(v.payCount) << RateText(v.payRate)
    << QString::number(v.payDay) << QString::number(v.firstType) << QString::number(v.unitType) << Money(v.monthPay)
    << Money(v.bonusPay) << QString::number(v.restType) << QString::number(v.dateType) << QString::number(v.oddType);
  f << v.newPayAccNo << QString::number(v.newPayCount) << RateText(v.newPayRate) << Money(v.newMonthPay)
    << Money(v.newBonusPay);
  return f.join(u'\t');
}

LoanPageValues LoadLoanData(const QString& row) {
  const QStringList f = row.split(u'\t');
  // Takes the 1-based numbers of the field list. QStringList::value returns an empty text past the
  // end, so a short row can be read without a length check.
  const auto at = [&f](int n) { return f.value(n - 1); };
  LoanPageValues v;
  v.loanDate = at(1);
  v.amount = MoneyOf(at(2));
  v.loanActNo = at(3);
  v.valueType = std::clamp(IntOf(at(4)), 0, 2);
  if (v.valueType == 0) v.valueAccNo = at(5);
  if (v.valueType == 1) v.valueCatNo = at(5);
  v.payAccNo = at(6);
  v.payCatNo = at(7);
  v.bonus = at(8) == u"1";
  v.bonusTotal = MoneyOf(at(9));
  // An empty field has to be told apart from 0, which is the first pair of months. Values above 2
  // have no item in the group and count as none.
  v.bonusMonth = at(10).isEmpty() ? -1 : IntOf(at(10));
  if (v.bonusMonth > 2) v.bonusMonth = -1;
  v.loanType = IntOf(at(11)) == 1 ? 1 : 0;
  v.rateType = IntOf(at(12)) == 1 ? 1 : 0;
  v.payCount = IntOf(at(13));
  v.payRate = static_cast<double>(ParseFloat(at(14)));
  v.payDay = IntOf(at(15));
  if (v.payDay < 1 || v.payDay > 31) v.payDay = 0;
  v.firstType = IntOf(at(16)) == 1 ? 1 : 0;
  v.unitType = IntOf(at(17));
  if (v.unitType < 0 || v.unitType > 4) v.unitType = 1;
  v.monthPay = MoneyOf(at(18));
  v.bonusPay = MoneyOf(at(19));
  v.restType = std::clamp(IntOf(at(20)), 0, 2);
  v.dateType = IntOf(at(21)) == 1 ? 1 : 0;
  // The default here is the other way round: 0 needs a field that is present, and a missing one
  // gives 1, the last payment, as in a fresh struct.
  v.oddType = IntOf(at(22)) == 0 && !at(22).isEmpty() ? 0 : 1;
  v.newPayAccNo = at(23);
  v.newPayCount = IntOf(at(24));
  v.newPayRate = static_cast<double>(ParseFloat(at(25)));
  v.newMonthPay = MoneyOf(at(26));
  v.newBonusPay = MoneyOf(at(27));
  return v;
}

// With 2 decimals the exponents p - d run from 2 down to -2, which gives "100", "10", "1", "0.1"
// and "0.01". The list has five items for any currency, so a unit index keeps its position but not
// its amount when the currency changes.
QStringList UnitTypeItems(int decimals) {
  const int d = std::clamp(decimals, 0, 6);
  QStringList items;
  for (int p = 4; p >= 0; --p) {
    // 10^p units of 10^-d, written with max(0, d - p) decimals.
    const int dec = std::max(0, d - p);
    const long double value = std::pow(10.0L, p - d);
    items << QString::number(static_cast<double>(value), 'f', dec);
  }
  return items;
}

FirstPayCaptions FirstPayCaptionsFor(TDateTime loanDate, int payDayIndex, int index) {
  FirstPayCaptions c;
  c.index = index;
  if (loanDate <= 0 || payDayIndex < 0) {
    c.item0 = QStringLiteral("当月返済日");
    c.item1 = QStringLiteral("次月返済日");
    return c;
  }
  int y = 0, m = 0, d = 0;
  DecodeDate(loanDate, y, m, d);
  // payDayIndex counts from 0 while the day counts from 1, so index 24 stands for the 25th.
  const TDateTime day = MonthDayDate(y, m, payDayIndex + 1, false);
  // The next month's payment day, not D one month on: the schedule pays a 29th to 31st or a
  // month end on that day of the next month, so the caption shows the date the loan is paid.
  const TDateTime next = MonthDayDate(y, m + 1, payDayIndex + 1, false);
  c.item0 = FormatDateText(day);
  c.item1 = FormatDateText(next);
  // A loan of 20 March with payment day 15 has missed the March date, so the choice moves to the
  // next month and item 0 is locked. Borrowing on the payment day itself counts as missed too.
  if (loanDate >= day) {
    // The first payment cannot fall in the borrowing month.
    if (c.index <= 0) c.index = 1;
    c.item0Enabled = false;
  }
  return c;
}

TDateTime LoanLastPayDate(const LoanPageValues& v) {
  const TDateTime date = TextToDate(v.loanDate);
  if (date <= 0 || v.payDay <= 0) return 0;
  int y = 0, m = 0, d = 0;
  DecodeDate(date, y, m, d);
  // The first payment lies firstType months after the borrowing month, and the last one payCount -
  // 1 months after that. Borrowed in April with 12 payments starting in the next month: 4 + 12 + 1
  // - 1 = 16, which is April of the following year.
  return MonthDayDate(y, m + v.payCount + v.firstType - 1, v.payDay, false);
}

// The order of the tests matters: later ones rely on earlier ones having passed, and the user is
// led to the first failure in page order.
LoanCheck CheckLoanTerms(const LoanPageValues& v, const QString& carryLabel) {
  const auto fail = [](int n, const QString& message, AccPage page, LoanField field) {
    return LoanCheck{n, message, page, field, false};
  };
  if (v.amount <= Currency())
    return fail(1, carryLabel + QStringLiteral("を入力してください。"), AccPage::Base2, LoanField::Carry);
  if (v.valueType == 0 && v.valueAccNo.isEmpty())
    return fail(2, QStringLiteral("入金先の口座を指定してください。"), AccPage::Loan1, LoanField::ValueAcc);
  if (v.valueType == 1 && v.valueCatNo.isEmpty())
    return fail(3, QStringLiteral("支出するカテゴリーを指定してください。"), AccPage::Loan1, LoanField::ValueCat);
  if (v.payAccNo.isEmpty())
    return fail(4, QStringLiteral("返済口座を指定してください。"), AccPage::Loan1, LoanField::PayAcc);
  // An interest category is asked for only when there is interest to book.
  if (v.payCatNo.isEmpty() && v.payRate > 0)
    return fail(5, QStringLiteral("利子カテゴリーを指定してください。"), AccPage::Loan1, LoanField::PayCat);
  if (v.bonus && v.bonusTotal <= Currency())
    return fail(6, QStringLiteral("ボーナス返済の支払総額を入力してください。"), AccPage::Loan2, LoanField::BonusTotal);
  if (v.bonus && v.bonusMonth < 0)
    return fail(7, QStringLiteral("ボーナス返済月を入力してください。"), AccPage::Loan2, LoanField::BonusMonth);
  if (v.payCount <= 0)
    return fail(8, QStringLiteral("返済回数を入力してください。"), AccPage::Loan3, LoanField::PayCount);
  if (v.payCount >= 1000)
    return fail(9, QStringLiteral("返済回数は999回以内にしてください。"), AccPage::Loan3, LoanField::PayCount);
  if (v.payRate < 0)
    return fail(10, QStringLiteral("年利にマイナス値は入力できません。"), AccPage::Loan3, LoanField::PayRate);
  // Negative rates have been refused above, so this catches a rate of 0 with equal payments.
  if (v.loanType == 0 && v.payRate <= 0)
    return fail(11,
                QStringLiteral("年利が 0% になっています。\r返済方法が「元利均等」の場合には年利が必要です。\r\r＊年利 0% の分割払い（利子なし）を設定したい場合は、\r返済方法で「元金均等」を選択してください。"),
                AccPage::Loan3, LoanField::PayRate);
  if (v.payDay <= 0)
    return fail(12, QStringLiteral("毎月の返済日を入力してください。"), AccPage::Loan3, LoanField::PayDay);
  // The last date can be worked out here because the count is known to be 1 to 999 and the payment
  // day to be set.
  const TDateTime last = LoanLastPayDate(v);
  const QString payStart = AccStartDate(v.payAccNo);
  // A repayment account without a start date sets no limit, so the comparison is skipped.
  if (!payStart.isEmpty() && TextToDate(payStart) > last)
    return fail(13,
                QStringLiteral("最終返済日が返済口座： ") + GetAccName(v.payAccNo, 0) + QStringLiteral(" の開始日付： ") +
                    payStart + QStringLiteral(" より前になっています。"),
                AccPage::Loan3, LoanField::PayCount);
  // 31 December 2099 still passes and 1 January 2100 does not. A result of 0 means that no date
  // could be formed, and it fails as well.
  if (last <= 0 || last >= EncodeDate(2100, 1, 1))
    return fail(14, QStringLiteral("最終返済日が2100年以降となる設定はできません。"), AccPage::Loan3, LoanField::PayCount);
  return {};
}

LoanCheck LoanQuestion(const LoanPageValues& v, int from) {
  const TDateTime loanDate = TextToDate(v.loanDate);
  const QString rr = QStringLiteral("\r\r");
  // When the amount goes into the repayment account itself, this question is left out; question 16
  // then compares the borrowing date with that account's start.
  if (from <= 15 && v.valueType == 0 && !v.valueAccNo.isEmpty() && v.valueAccNo != v.payAccNo) {
    const QString row = RowOfCode(*AccountList, v.valueAccNo);
    const QString start = GetTabField(row, 6), n = GetTabField(row, 2);
    if (!start.isEmpty() && loanDate < TextToDate(start))
      return {15,
              QStringLiteral("ローン借入日に、入金口座(") + n + QStringLiteral(")の開始日： ") + start +
                  QStringLiteral(" より前の日付が設定されています。") + rr +
                  QStringLiteral("入金口座の開始日より前の日付のデータを登録すると、入金口座の開始日が自動的に") +
                  QStringLiteral("変更されますので、データ登録後に開始残高を正しい金額に修正してください。") + rr +
                  QStringLiteral("入金口座の開始残高の変更方法：") + QStringLiteral("\r") +
                  QStringLiteral("「ＯＫ」をクリックし、データを登録します。") + QStringLiteral("\r") +
                  QStringLiteral("マネービュアー上で ") + n + QStringLiteral(" をダブルクリックし、") + QStringLiteral("\r") +
                  QStringLiteral("「変更」ボタンをクリックしてから、開始残高を変更します。") + rr +
                  QStringLiteral("ローンデータを登録してもいいですか？"),
              AccPage::Base2, LoanField::Date, true};
  }
  if (from <= 16) {
    // The repayment account is first touched on the borrowing day when interest is paid in advance
    // or when it also receives the amount. Otherwise the first payment is its first movement, and
    // that date is compared instead.
    const bool atBorrowing = v.rateType == 1 || (v.valueType == 0 && v.valueAccNo == v.payAccNo);
    TDateTime r = loanDate;
    QString t = QStringLiteral("ローン借入日");
    if (!atBorrowing) {
      int y = 0, m = 0, d = 0;
      DecodeDate(loanDate, y, m, d);
      // Borrowed on 10 April with payment day 25 and first type 1, the date is 25 May before the
      // holiday rule moves it. The rule has to be applied before the comparison, since a shift can
      // carry the payment across the account's start date.
      r = ShiftToBusinessDay(v.restType, MonthDayDate(y, m + v.firstType, v.payDay, false));
      t = QStringLiteral("初回返済日");
    }
    const QString row = RowOfCode(*AccountList, v.payAccNo);
    const QString s = GetTabField(row, 6), n = GetTabField(row, 2);
    if (!s.isEmpty() && TextToDate(s) > r)
      return {16,
              t + QStringLiteral("が、返済口座： ") + n + QStringLiteral(" の開始日付： ") + s +
                  QStringLiteral(" より前になっています。") + QStringLiteral("\r") +
                  QStringLiteral("ノカルでは、返済日が返済口座の開始日付より前のデータは登録されません。") + QStringLiteral("\r") +
                  QStringLiteral("「ＯＫ」をクリックすると、明細表を開きます。") + rr +
                  QStringLiteral("【初回返済日からのデータを登録したい場合】") + QStringLiteral("\r") +
                  QStringLiteral("返済口座： ") + n + QStringLiteral(" の開始日付を変更するか、") + QStringLiteral("\r") +
                  QStringLiteral("または、ローン口座のローン借入日を変更する。") + rr +
                  QStringLiteral("返済口座の開始日付の変更方法：") + QStringLiteral("\r") +
                  QStringLiteral("「キャンセル」をクリックし、ローン設定画面を閉じて、マネービュアーに戻ります。") +
                  QStringLiteral("\r") + QStringLiteral("マネービュアー上で ") + n + QStringLiteral(" をダブルクリックし、") +
                  QStringLiteral("「変更」ボタンをクリックしてから、") + QStringLiteral("開始日付をローン口座の") + t +
                  QStringLiteral("： ") + v.loanDate + QStringLiteral(" か、それより前の日付に変更します。"),
              AccPage::Base2, LoanField::Date, true};
  }
  return {};
}

}  // namespace nk
