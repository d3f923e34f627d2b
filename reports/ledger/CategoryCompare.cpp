/*
 * Turns pairs of exact amounts into difference and percentage cells. A difference stays wide until
 * its final sign is set and is then narrowed, while a percentage is a floating-point ratio of the
 * raw values, formed only after a zero divisor is ruled out.
 */
#include "reports/ledger/CategoryCompare.h"

#include "platform/CurrencyChecked.h"
#include "reports/frame/RCommon.h"
#include "store/Funcs.h"

namespace nk::repo {

namespace {

uint8_t DecCompare(int d) { return uint8_t(d < 0 ? 0 : d > 4 ? 4 : d); }
const QString kNoPercent = QStringLiteral("---");

}  // namespace

Currency CompareDifference(QChar PageKeyType, const QString& Code, nk::WideSum Earlier, nk::WideSum Later) {
  const nk::WideSum d = Later - Earlier;  // exact, narrowed once with its sign
  return (CatExpenseOnPage(PageKeyType, Code) ? -d : d).Within();
}

TCatAmount DifferenceCell(Currency Difference) {
  TCatAmount a;
  a.Text = FormatValueZero(QString(), DecCompare(BaseMTypeDecimals), DecCompare(BaseMTypeDecimals), Difference.ToExtended(),
                           QStringLiteral("n"), QString());
  a.Color = Difference.raw < 0 ? clRed : clBlack;
  return a;
}

QString PercentText(long double Percent) {
  return FormatValueZero(QString(), 2, 2, Percent, QStringLiteral("n"), QString());
}

TCatAmount BudgetPercentCell(QChar PageKeyType, nk::WideSum Budget, nk::WideSum Actual) {
  TCatAmount a;
  if (Budget.IsZero()) {
    a.Text = kNoPercent;
    return a;
  }
  const long double b = static_cast<long double>(Budget.raw), x = static_cast<long double>(Actual.raw);
  // With budget 1000 and actual 1200 an expense page gives -20.00, shown red, and other pages give
  // 120.00. Only the page decides here, so calculated lines of the expense kind take the plain
  // ratio too.
  const long double p = PageKeyType == u'7' ? (b - x) / b * 100.0L : x / b * 100.0L;
  a.Text = PercentText(p);
  if (p < 0) a.Color = clRed;
  return a;
}

TCatAmount PeriodPercentCell(nk::WideSum First, nk::WideSum Second) {
  TCatAmount a;
  a.Text = First.IsZero() ? kNoPercent : PercentText(static_cast<long double>(Second.raw) / static_cast<long double>(First.raw) * 100.0L);
  return a;
}

}  // namespace nk::repo
