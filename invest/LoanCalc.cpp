// Loan arithmetic (see LoanCalc.h for the parameter row).
//
// Invariants of a schedule made here: no principal is negative, no principal exceeds the balance
// before it, the principals of a part add up to its amount when the part is paid off within its
// count, and the due dates of a part ascend.
#include "invest/LoanCalc.h"

#include <cassert>
#include <cmath>

#include "data/AmountRange.h"
#include "data/CatalogueAccess.h"
#include "data/Journal.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "store/NKTable.h"

namespace nk {

int64_t LoanUnit(Integer Decimal) {
  if (Decimal < 0) Decimal = 0;
  if (Decimal > 4) Decimal = 4;
  return std::llround(10000.0 / std::pow(10.0, Decimal));
}

Currency CutToUnit(long double Raw, Integer Decimal) {
  const int64_t unit = LoanUnit(Decimal);
  const long double units = std::trunc(Raw / unit + 0.0000001L);
  // 2^63: the first raw amount past the range. A payment or interest beyond it (a rate typed far
  // beyond any real one) stops at the range's end instead of wrapping to the other sign.
  constexpr long double kBeyond = 9223372036854775808.0L;
  const long double raw = units * unit;
  if (!(raw < kBeyond)) return Currency::FromRaw(INT64_MAX);  // not a number too
  if (raw < -kBeyond) return Currency::FromRaw(INT64_MIN);
  return Currency::FromRaw(static_cast<int64_t>(units) * unit);
}

Currency LoanAmount(const QString& LoanData, int Field) {
  return Currency::FromDouble(ParseFloat(GetTabField(LoanData, Field)));
}

}  // namespace nk

namespace {

int FieldInt(const QString& LoanData, int Field) { return ParseInt(GetTabField(LoanData, Field)); }

bool IsBonusMonth(TDateTime Date, int Month) {
  const int m = nk::MonthOf(Date);
  return m == Month || m == Month + 6;
}

// The next date of the monthly sequence of PayDay after Date.
TDateTime NextMonthDate(TDateTime Date, Integer PayDay) {
  return MonthDayDate(nk::YearOf(Date), nk::MonthOf(Date) + 1, PayDay, false);
}

// Bonus month choice 0 means June; anything outside 1..6 is no bonus month.
int BonusMonthOf(Integer BonusMonth) { return BonusMonth == 0 ? 6 : BonusMonth; }

}  // namespace

Integer GetBonusCount(Integer PayCount, Integer PayDay, Integer BonusMonth, TDateTime FirstDate) {
  const int m = BonusMonthOf(BonusMonth);
  if (PayCount <= 0 || m < 1 || m > 6 || PayDay < 1 || PayDay > 31 || FirstDate <= 0) return 0;
  const TDateTime last = MonthDayDate(nk::YearOf(FirstDate), nk::MonthOf(FirstDate) + PayCount - 1, PayDay, false);
  Integer count = 0;
  for (TDateTime d = FirstDate; d > 0 && d <= last; d = NextMonthDate(d, PayDay))
    if (IsBonusMonth(d, m)) ++count;
  return count;
}

TDateTime GetFirstBonusDate(Integer PayDay, Integer BonusMonth, Currency BonusValue, TDateTime FirstDate) {
  const int m = BonusMonthOf(BonusMonth);
  if (BonusValue <= Currency() || m < 1 || m > 6 || FirstDate <= 0) return 0;
  if (IsBonusMonth(FirstDate, m)) return FirstDate;
  TDateTime d = FirstDate;
  for (int i = 0; i < 12; ++i) {
    d = NextMonthDate(d, PayDay);
    if (d <= 0) return 0;
    if (IsBonusMonth(d, m)) return d;
  }
  return 0;
}

TDateTime GetFirstPayDate(Integer PayDay, Integer FirstType, TDateTime LoanDate) {
  const int loanDay = nk::DayOf(LoanDate);
  if (PayDay <= 0) PayDay = loanDay;
  int months = 1;
  if (FirstType == 0) {
    months = 0;
  } else if (FirstType != 1) {
    if (loanDay < 10 && PayDay > 20)
      months = 0;
    else if (loanDay > 20 && PayDay < 10)
      months = 2;
  }
  return MonthDayDate(nk::YearOf(LoanDate), nk::MonthOf(LoanDate) + months, PayDay, false);
}

Currency CalcPayValue(Integer PayCount, Integer LoanType, Integer UnitType, Currency LoanValue, double PayRate,
                      Integer Decimal) {
  if (LoanValue <= Currency() || PayCount <= 0 || PayRate < 0) return Currency();
  if (LoanType == 0) {
    if (PayRate <= 0) return Currency();
    const long double r = static_cast<long double>(PayRate) / 1200.0L;
    const long double raw = static_cast<long double>(LoanValue.raw) * r / (1.0L - 1.0L / std::pow(1.0L + r, PayCount));
    return nk::CutToUnit(raw, Decimal);
  }
  if (LoanType != 1) return Currency();
  if (UnitType < 0) UnitType = 0;
  if (UnitType > 4) UnitType = 4;
  int64_t step = nk::LoanUnit(Decimal);
  for (int i = UnitType; i < 4; ++i) step *= 10;
  const long double q = static_cast<long double>(LoanValue.raw) / (static_cast<long double>(step) * PayCount);
  const long double whole = std::round(q);
  const int64_t steps = static_cast<int64_t>(std::fabs(q - whole) < 0.0000001L ? whole : std::ceil(q));
  nk::WideSum pay = Currency::FromRaw(steps) * step;
  while (pay.raw > 0 && pay * (PayCount - 1) > LoanValue) pay.raw -= step;
  return pay.Within();  // a loan at the range's end stops there (the callers say so)
}

Currency CalcLoanInterest(Integer Periods, Integer Decimal, Integer Mode, double PayRate, Currency Balance) {
  long double divisor = 0;
  if (Mode == 0)
    divisor = 36500.0L;
  else if (Mode == 1)
    divisor = 1200.0L;
  else
    return Currency();
  return nk::CutToUnit(static_cast<long double>(Balance.raw) * PayRate * Periods / divisor, Decimal);
}

TLoanTerms ReadLoanTermsDec(bool ByDay, const QString& LoanData, Integer Decimal, bool Bonus) {
  TLoanTerms t;
  t.LoanDate = ParseDate(GetTabField(LoanData, 1));
  t.PayRate = static_cast<double>(ParseFloat(GetTabField(LoanData, 14)));
  t.PayDay = FieldInt(LoanData, 15);
  t.UnitType = FieldInt(LoanData, 17);
  t.LoanType = FieldInt(LoanData, 11);
  t.RateType = FieldInt(LoanData, 12);
  t.RestType = FieldInt(LoanData, 20);
  t.DateType = FieldInt(LoanData, 21);
  t.OddType = FieldInt(LoanData, 22);
  t.Decimal = Decimal;
  const TDateTime firstMonthly = GetFirstPayDate(t.PayDay, ByDay ? -1 : FieldInt(LoanData, 16), t.LoanDate);
  const Currency bonusPart = nk::LoanAmount(LoanData, 9);
  if (Bonus) {
    t.LoanValue = bonusPart;
    t.PayCount = GetBonusCount(FieldInt(LoanData, 13), t.PayDay, FieldInt(LoanData, 10), firstMonthly);
    t.FirstPayDate = GetFirstBonusDate(t.PayDay, FieldInt(LoanData, 10), bonusPart, firstMonthly);
    t.PayValue = nk::LoanAmount(LoanData, 19);
  } else {
    t.LoanValue = Currency::FromDouble(ParseFloat(GetTabField(LoanData, 2)) - ParseFloat(GetTabField(LoanData, 9)));
    t.PayCount = FieldInt(LoanData, 13);
    t.FirstPayDate = firstMonthly;
    t.PayValue = nk::LoanAmount(LoanData, 18);
  }
  return t;
}

TLoanTerms ReadLoanTerms(bool ByDay, const QString& LoanData, const QString& MType, bool Bonus) {
  return ReadLoanTermsDec(ByDay, LoanData, GetMTypeDecimals(MType), Bonus);
}

std::vector<TLoanCalcRow> LoanScheduleRows(bool ByDay, const TLoanTerms& t, bool Bonus) {
  std::vector<TLoanCalcRow> rows;
  const int n = t.PayCount;
  if (n <= 0 || n > 999 || t.FirstPayDate <= 0) return rows;
  const int step = Bonus ? 6 : 1;
  const bool arrears = t.RateType == 0;
  const int y = nk::YearOf(t.FirstPayDate), m = nk::MonthOf(t.FirstPayDate);
  std::vector<TDateTime> dates(n + 1, 0);
  std::vector<Currency> interest(n + 1), principal(n + 1);
  dates[0] = t.LoanDate;
  // Each principal lies between 0 and the balance, so the balance runs from the loan down to 0.
  nk::WideSum balance = t.LoanValue;
  for (int i = 1; i <= n; ++i) {
    const int j = arrears ? i : i - 1;
    // Each due date comes from the unshifted sequence, so holiday shifts never accumulate.
    dates[i] = ShiftToBusinessDay(t.RestType, MonthDayDate(y, m + (i - 1) * step, t.PayDay, false));
    int days = static_cast<int>(std::lround(dates[i] - dates[i - 1]));
    if (i == 1 && t.DateType == 0) ++days;
    const Currency left = balance.Within();
    const Currency periodInterest = CalcLoanInterest(step, t.Decimal, 1, t.PayRate, left);
    if (t.LoanType == 1 || (i == 1 && !ByDay))
      interest[j] = CalcLoanInterest(days, t.Decimal, 0, t.PayRate, left);
    else
      interest[j] = periodInterest;
    nk::WideSum p = t.PayValue;
    if (t.LoanType == 0) p = t.PayValue - (i == 1 ? periodInterest : interest[i]);
    if (i == 1 && t.OddType == 0) p = t.LoanValue - t.PayValue * (n - 1);
    if (i == n || balance < p) p = balance;
    // A remainder larger than the loan would make the first principal negative and the balance
    // grow: no row repays less than nothing.
    if (p < nk::WideSum()) p = nk::WideSum();
    principal[i] = p.Within();
    balance -= p;
  }
  for (int k = 0; k <= n; ++k) {
    if (interest[k] <= Currency() && principal[k] <= Currency()) continue;
    rows.push_back({dates[k], Bonus, t.PayRate, principal[k], interest[k]});
  }
  return rows;
}

void MakeLoanSchedule(bool ByDay, const QString& LoanData, const QString& MType, bool Bonus) {
  const TLoanTerms terms = ReadLoanTerms(ByDay, LoanData, MType, Bonus);
  for (const TLoanCalcRow& r : LoanScheduleRows(ByDay, terms, Bonus))
    DataForm->LCalcWrite(r.Date, r.Bonus ? 1 : 0, r.Rate, r.Principal, r.Interest);
}

QString LoanCountTooLargeMessage() { return QStringLiteral("返済回数が999回を超えています。"); }

QString CheckLoanData(const QString& LoanData) { return CheckLoanDataFor(LoanData, false); }

QString CheckLoanDataFor(const QString& LoanData, bool ByDay) {
  const TDateTime loanDate = ParseDate(GetTabField(LoanData, 1));
  const long double total = ParseFloat(GetTabField(LoanData, 2));
  const long double bonus = ParseFloat(GetTabField(LoanData, 9));
  const Currency monthly = Currency::FromDouble(total - bonus);
  const int loanType = FieldInt(LoanData, 11), rateType = FieldInt(LoanData, 12);
  const int count = FieldInt(LoanData, 13), payDay = FieldInt(LoanData, 15), firstType = FieldInt(LoanData, 16);
  const int restType = FieldInt(LoanData, 20), dateType = FieldInt(LoanData, 21), oddType = FieldInt(LoanData, 22);
  const long double rate = ParseFloat(GetTabField(LoanData, 14));
  if (loanDate <= 0) return QStringLiteral("ローン借入日が不備です。");
  if (total < 0) return QStringLiteral("ローン借入額が不備です。");
  if (monthly <= Currency() && bonus <= 0) return QStringLiteral("ローン借入額が不備です。");
  if (monthly < Currency()) return QStringLiteral("返済総額が不備です。");
  if (bonus < 0) return QStringLiteral("ボーナスの返済総額が不備です。");
  if (loanType != 0 && loanType != 1) return QStringLiteral("元利金の返済方式が不備です。");
  if ((rateType != 0 && rateType != 1) || (loanType == 0 && rateType != 0))
    return QStringLiteral("利息の支払方法が不備です。");
  if (count < 0) return QStringLiteral("返済回数が不備です。");
  if (count > kLoanCountLargest) return LoanCountTooLargeMessage();
  if (rate < 0) return QStringLiteral("年利が不備です。");
  // A year's interest beyond what an amount holds (a rate far beyond any real one) would give
  // payments and interest past the range.
  if (!nk::AmountFits(total * rate / 100)) return nk::AmountBeyondRangeMessage();
  // Equal payment at 0 % is a valid loan: the installment is all principal (the rate-change tool
  // refuses 0 %, since it recomputes the installment from the rate).
  if (payDay < 1 || payDay > 31) return QStringLiteral("毎月の返済日が不備です。");
  if (firstType != 0 && firstType != 1) return QStringLiteral("初回返済日区分が不備です。");
  if (restType < 0 || restType > 2) return QStringLiteral("返済日が休日の場合の扱いが不備です。");
  if (dateType != 0 && dateType != 1) return QStringLiteral("日数計算が不備です。");
  if ((oddType != 0 && oddType != 1) || (loanType == 0 && oddType != 1)) return QStringLiteral("端数処理が不備です。");
  // A first payment in the borrow month on a day before the borrow day would lie before the
  // borrowing and count negative interest days.
  if (!ByDay && count > 0) {
    const TDateTime first = ShiftToBusinessDay(restType, GetFirstPayDate(payDay, firstType, loanDate));
    if (first < loanDate)
      return QStringLiteral("返済日はローン借入日： ") + nk::DateToText(loanDate) +
             QStringLiteral(" より前の日付は登録できません。");
  }
  return QString();
}

QString CheckLoanPayValue(const TLoanTerms& t, bool Bonus) {
  if (t.LoanType != 0 || t.LoanValue <= Currency() || t.PayCount <= 0) return QString();
  const Currency periodInterest = CalcLoanInterest(Bonus ? 6 : 1, t.Decimal, 1, t.PayRate, t.LoanValue);
  if (t.PayValue > periodInterest) return QString();
  // Without interest an installment of 0 is valid: the last payment repays the whole amount.
  if (periodInterest == Currency() && t.PayValue == Currency()) return QString();
  return Bonus ? QStringLiteral(
                     "ボーナス月の利子支払額が返済額より大きくなるため計算できません。\r\r"
                     "ボーナス月の返済額を変更してください。")
               : QStringLiteral(
                     "利子支払額が毎月の返済額より大きくなるため計算できません。\r\r"
                     "毎月の返済額を変更してください。");
}

bool CalcLoanSchedule(bool ByDay, const QString& LoanData, const QString& MType) {
  QString message = CheckLoanDataFor(LoanData, ByDay);
  const bool withBonus = nk::LoanAmount(LoanData, 9) > Currency();
  const TLoanTerms monthly = ReadLoanTerms(ByDay, LoanData, MType, false);
  TLoanTerms bonus;
  if (withBonus) bonus = ReadLoanTerms(ByDay, LoanData, MType, true);
  // An installment that does not cover one period's interest would repay negative principals.
  if (message.isEmpty()) message = CheckLoanPayValue(monthly, false);
  if (message.isEmpty() && withBonus) message = CheckLoanPayValue(bonus, true);
  if (!message.isEmpty()) {
    ShowInfoMessage(message, ProgramTitle);
    return false;
  }
  TLCalcTable& calc = *DataForm->LCalcTable;
  if (calc.Active()) calc.Close();
  calc.CreateTable();
  nk::OpenedTable open(calc, 1);
  for (const TLoanCalcRow& r : LoanScheduleRows(ByDay, monthly, false))
    DataForm->LCalcWrite(r.Date, 0, r.Rate, r.Principal, r.Interest);
  if (withBonus)
    for (const TLoanCalcRow& r : LoanScheduleRows(ByDay, bonus, true))
      DataForm->LCalcWrite(r.Date, 1, r.Rate, r.Principal, r.Interest);
  return true;
}
