/*
 * Turns one row and one logical column of the budget table into display text and a colour.
 * BudCellValue first drops cells that show nothing, then picks the value index, reads the budget
 * and actual amounts, and formats and colours them by column kind. BudFitText is a separate step,
 * so the text BudCellValue returns is still uncut. Decimals and red marking depend on the globals
 * BaseMTypeDecimals and MinusColor.
 */
#include "reports/views/Report31Cells.h"

#include <algorithm>
#include <cmath>

#include "platform/AmountFit.h"
#include "platform/CurrencyChecked.h"
#include "reports/views/Report31Data.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace nk::repo {

namespace {

QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }

// Character 2 is the class digit of the code. Class '9' rows are told apart by character 4, so
// "+19A70000" is expense and "+19A60000" is income.
bool IsExpense(const QString& l) { return At(l, 2) == u'7' || (At(l, 2) == u'9' && At(l, 4) == u'7'); }
bool IsIncome(const QString& l) { return At(l, 2) == u'6' || (At(l, 2) == u'9' && At(l, 4) == u'6'); }

QString Amount(long double v) {
  return FormatValue(uint8_t(std::max(BaseMTypeDecimals, 0)), 0, QStringLiteral("n"), v, QString());
}

}  // namespace

QString BudKindTitle(nk::TBudColKind Kind, bool Total, int Mode) {
  switch (Kind) {
    case nk::bkBudget: return Total ? QStringLiteral("予算計") : QStringLiteral("予 算");
    case nk::bkActual: return Total ? QStringLiteral("実績計") : QStringLiteral("実 績");
    case nk::bkDifference: return Mode == 2 ? QStringLiteral("実績差") : QStringLiteral("差");
    case nk::bkRate: return QStringLiteral("％");
  }
  return QString();
}

bool IsBudHeaderRow(const QString& Line) { return At(Line, 2) == u'5'; }

bool BudBeforeStart(const TBudReportData& Data, const TBudColumns& Cols, int a, TDateTime StartDate) {
  if (a < 1 || Cols.IsTotal(a)) return false;
  const size_t l = size_t(Cols.PeriodOf(a));
  // PeriodOf counts from 1, so DateL[l] is the end of the period: for period 3 it is DateL[3],
  // while DateL[2] is its start.
  return l < Data.DateL.size() && !(Data.DateL[l] > StartDate);
}

TBudCell BudCellValue(const TBudReportData& Data, const TBudColumns& Cols, int Row, int a, TDateTime StartDate,
                      TDateTime Today) {
  TBudCell cell;
  const QString& line = Data.BaseBudList[Row];
  if (a < 1 || IsBudHeaderRow(line) || (At(line, 2) == u'9' && At(line, 3) == u'H')) return cell;
  if (BudBeforeStart(Data, Cols, a, StartDate)) return cell;
  const bool total = Cols.IsTotal(a);
  // The row's total sits one past the last period in both tables: with ColSize 12 the periods use
  // 1 to 12 and the total 13.
  const int l = total ? Data.ColSize + 1 : Cols.PeriodOf(a);
  if (l < 0 || l > Data.ColSize + 1) return cell;
  const Currency budget = Data.Budget(Row, l), actual = Data.Actual(Row, l);
  const bool expense = IsExpense(line), income = IsIncome(line);
  const nk::TBudColKind kind = Cols.Kind(a);
  const bool red = MinusColor == clRed;
  long double v = 0;
  switch (kind) {
    case nk::bkBudget:
    case nk::bkActual:
      v = (kind == nk::bkBudget ? budget : actual).ToExtended();
      if (expense) v = -v;
      cell.Text = Amount(v);
      break;
    case nk::bkDifference:
      if (budget == Currency()) return cell;
      v = (actual - budget).Within().ToExtended();  // narrowed once where shown
      // A stored expense budget of -100 and an actual of -120 differ by -20, shown as 20. The
      // colour test below therefore takes a positive expense difference as an overspend.
      if (expense) v = -v;
      cell.Text = FormatValueZero(QString(), uint8_t(std::max(BaseMTypeDecimals, 0)), 0, v, QStringLiteral("n"), QString());
      break;
    case nk::bkRate:
      // Besides hiding the ratio, this keeps the division below from dividing by zero.
      if (budget == Currency()) return cell;
      v = RoundHalfUp(4, actual.ToExtended() / budget.ToExtended() * 100);
      cell.Text = FormatValue(2, 0, QStringLiteral("f"), v, QString());
      if (cell.Text.isEmpty()) cell.Text = QStringLiteral("0.00");
      break;
  }
  if (cell.Text.isEmpty()) return cell;
  if (kind == nk::bkDifference) {
    if (red && ((income && v < 0) || (expense && v > 0))) cell.Color = MinusColor;
  } else if (v < 0) {
    if (red) cell.Color = MinusColor;
  } else if (kind == nk::bkBudget) {
    cell.Color = clMaroon;
  } else if (kind == nk::bkRate) {
    // Only the class digit is tested, so class '9' rows never turn red for their side of 100.
    if (red && ((At(line, 2) == u'6' && v < 100) || (At(line, 2) == u'7' && v > 100))) cell.Color = MinusColor;
  } else if (kind == nk::bkActual && !total) {
    const size_t start = size_t(Cols.PeriodOf(a) - 1);
    if (start < Data.DateL.size() && Data.DateL[start] > Today) cell.Color = clBlue;
  }
  // Grey replaces only black, so an open row keeps maroon, blue or red where one was set.
  if (cell.Color == clBlack && line.startsWith(u'-')) cell.Color = clGrayText;
  return cell;
}

QString BudFitText(const QString& Text, nk::TBudColKind Kind, int AmountChars, int RatioChars) {
  if (Kind != nk::bkRate) return nk::AmountInRoom(Text, AmountChars);
  if (Text.size() <= RatioChars) return Text;
  const qsizetype dot = Text.indexOf(u'.');
  const qsizetype integer = dot < 0 ? Text.size() : dot;
  // With RatioChars 5, "123.45" becomes "123.4". With RatioChars 2 the integer part alone is too
  // long, and a cut would show a wrong number, so "#" is shown.
  return integer > RatioChars ? QString(10, u'#') : Text.left(RatioChars);
}

}  // namespace nk::repo
