/*
 * Turns a budget mode, the column count and the category lines into what the budget grids show.
 * The mode picks a row of kGroups, and from it come the kind, width and period of a grid column
 * and the scroll positions, with BudGrid's value columns starting at column 2. Other routines
 * filter the category lines, fill the period dates and give an amount cell its text and colour.
 * Nothing is kept between calls, but results depend on program-wide settings such as
 * ValueColWidth, SystemStartDate and MinusColor.
 */
#include "viewers/BudViewRules.h"
#include "platform/AmountFit.h"

#include <algorithm>
#include <cmath>

#include "data/Periods.h"
#include "store/Funcs.h"
#include "viewers/BaseViewCells.h"
#include "viewers/ViewerPeriods.h"

namespace nk {

namespace {

// Column kinds of one period group by mode.
constexpr TBudColKind kGroups[6][3] = {
    {bkBudget, bkBudget, bkBudget},       {bkBudget, bkActual, bkActual},
    {bkBudget, bkDifference, bkDifference}, {bkBudget, bkRate, bkRate},
    {bkBudget, bkActual, bkDifference},   {bkBudget, bkActual, bkRate},
};

// Modes outside 0 to 5 take the nearest end, which keeps the index into kGroups in range.
int ModeOf(int Mode) { return std::clamp(Mode, 0, 5); }

QChar At(const QString& s, int i) { return i < s.size() ? s[i] : QChar(); }

// The code starts at index 2 of a line. A code starting with 9 is classed by its third character,
// so "9H7" counts as expense.
bool IsExpense(const QString& line) { return At(line, 2) == u'7' || (At(line, 2) == u'9' && At(line, 4) == u'7'); }
bool IsIncome(const QString& line) { return At(line, 2) == u'6' || (At(line, 2) == u'9' && At(line, 4) == u'6'); }

}  // namespace

QStringList BudActModeCaptions() {
  return {QStringLiteral("予算のみを表示する"),      QStringLiteral("予算と実績を表示する"),
          QStringLiteral("予算と実績差を表示する"),  QStringLiteral("予算と達成率を表示する"),
          QStringLiteral("予算、実績、差を表示する"), QStringLiteral("予算、実績、達成率を表示する")};
}

int BudGroupSize(int Mode) {
  const int m = ModeOf(Mode);
  return m == 0 ? 1 : m <= 3 ? 2 : 3;
}

// Short groups repeat their last kind in kGroups, so a position past the group's end is harmless:
// mode 1 with i = 2 gives bkActual.
TBudColKind BudGroupKind(int Mode, int i) { return kGroups[ModeOf(Mode)][std::clamp(i, 0, 2)]; }

int BudKindWidth(TBudColKind Kind) { return Kind == bkRate ? RatioColWidth : ValueColWidth; }

int BudGroupWidth(int Mode) {
  int w = 0;
  for (int i = 0; i < BudGroupSize(Mode); ++i) w += BudKindWidth(BudGroupKind(Mode, i));
  return w;
}

TBudColKind BudColKind(int Mode, int PCol, bool InBudGrid) {
  const int n = BudGroupSize(Mode);
  // In mode 4, BudGrid column 6 is (6 - 2) % 3 = 1, the actual column; BudColIndex puts it in
  // period 4 / 3 + 1 = 2.
  const int pos = InBudGrid ? (std::max(PCol, 2) - 2) % n : std::clamp(PCol, 0, n - 1);
  return BudGroupKind(Mode, pos);
}

int BudColIndex(int Mode, int PCol, int ColSize) {
  if (PCol < 2) return 1;
  return std::min((PCol - 2) / BudGroupSize(Mode) + 1, std::max(ColSize, 1));
}

int BudMaxLeftCol(int Mode, int ColSize, int Width, int SummaryWidth, int BarWidth, int NameW) {
  if (RowHeight == 0) return 0;
  const int group = std::max(BudGroupWidth(Mode), 1);
  // Only whole groups count, and at least one even in a narrow window. With 12 periods, 5 fitting
  // and 2 columns each, the result is (12 - 5) * 2 + 2 = 16.
  const int f = std::max((Width - (NameW < 0 ? NameColWidth : NameW) - SummaryWidth - BarWidth) / group, 1);
  return (ColSize - std::min(ColSize, f)) * BudGroupSize(Mode) + 2;
}

int BudLeftCol(int Mode, int ColSize, int GridWidth, std::span<const TDateTime> Dates, TDateTime ViewDate, int NameW) {
  const int group = std::max(BudGroupWidth(Mode), 1);
  const int b = std::clamp((GridWidth - (NameW < 0 ? NameColWidth : NameW)) / group, 1, std::max(ColSize, 1));
  int i = 0;
  // Scrolls one period at a time until the date just past the middle period is later than
  // ViewDate, or the last period is in view. With b = 5 the date tested is Dates[i + 3].
  while (i + b < ColSize) {
    const std::size_t k = std::size_t(i + (b + 1) / 2);
    if (k < Dates.size() && Dates[k] > ViewDate) break;
    ++i;
  }
  return i * BudGroupSize(Mode) + 2;
}

QStringList MakeBudRows(const QStringList& CategoryRows, int& SectionCount) {
  QStringList rows;
  rows.reserve(CategoryRows.size());
  for (const QString& line : CategoryRows) {
    if (At(line, 2) == u'M' || (At(line, 2) == u'9' && At(line, 3) == u'S') || At(line, 3) == u'N') continue;
    rows << (At(line, 2) == u'5' ? SetTabField(line, 2, QStringLiteral("予算データ")) : line);
  }
  for (int i = 0; i < rows.size(); ++i) {
    // Only the first such header is looked at. It has no members when it is the last row or a
    // level-1 row follows; the break also ends the loop after the removal.
    if (rows[i].mid(2, 8) != QLatin1String("9H900000")) continue;
    if (i + 1 == rows.size() || At(rows[i + 1], 1) == u'1') rows.removeAt(i);
    break;
  }
  // Counted after the removal, so the number matches the rows returned.
  SectionCount = int(std::count_if(rows.begin(), rows.end(), [](const QString& l) { return At(l, 1) == u'1'; }));
  return rows;
}

void BudPeriodDates(TDispUnit Unit, TDateTime ViewDate, int ColSize, std::span<TDateTime> Dates) {
  if (Unit == duYearly) {
    FillColDates(duYearly, ViewDate, ColSize, Dates);
    return;
  }
  // The fiscal year that holds SystemStartDate by the same stepping as the months: counting from
  // StartMonthOfYear by calendar would begin a year early when months are named after the next
  // month and the year starts in January.
  const int step = Unit == duQuarter ? 3 : Unit == duHalfYear ? 6 : 12;
  const TDateTime start = GetPeriodDate(duYearly, 0, SystemStartDate);
  for (std::size_t k = 0; k < Dates.size(); ++k) {
    // Fills one year past ColSize, for quarters 4 more dates, as far as Dates reaches; later
    // entries stay untouched.
    if (int(k) > ColSize + 12 / step) break;
    Dates[k] = FiscalMonthAfter(start, int(k) * step);
  }
}

TBudCellLook BudCellLook(TBudColKind Kind, const QString& Line, Currency Budget, Currency Actual, bool InBudGrid,
                         bool FuturePeriod) {
  return BudCellLook(Kind, Line, TViewSum(Budget), TViewSum(Actual), InBudGrid, FuturePeriod);
}

TBudCellLook BudCellLook(TBudColKind Kind, const QString& Line, const TViewSum& Budget, const TViewSum& Actual,
                         bool InBudGrid, bool FuturePeriod) {
  const bool expense = IsExpense(Line), income = IsIncome(Line);
  const uint8_t dec = uint8_t(std::max(BaseMTypeDecimals, 0));
  const bool red = MinusColor == clRed;
  TBudCellLook look;
  long double v = 0;
  switch (Kind) {
    // Signs and differences in long double: a sum stopped at the end of the range keeps its sign.
    case bkBudget: v = expense ? -Budget.Shown().ToExtended() : Budget.Shown().ToExtended(); break;
    case bkActual: v = expense ? -Actual.Shown().ToExtended() : Actual.Shown().ToExtended(); break;
    case bkDifference: {
      // Against a zero budget the cell stays empty, as it does for a rate.
      if (Budget.Shown() == Currency()) return look;
      const TViewSum diff = Actual - Budget;
      if (diff.Beyond()) {
        look.text = nk::AmountOverflowText();
        return look;
      }
      // Expense sums are negated for display: budget -100 and actual -130 differ by -30 and show
      // as 30, an overspend.
      v = (expense ? -1 : 1) * diff.Shown().ToExtended();
      break;
    }
    case bkRate:
      if (Budget.Shown() == Currency()) return look;
      if (Actual.Lost || Budget.Lost) {
        look.text = PercentOverflowText();
        return look;
      }
      // No sign change is needed, since expense signs cancel: -130 / -100 gives 130 percent.
      v = Actual.Sum.ToExtended() / Budget.Sum.ToExtended() * 100;
      break;
  }
  if (Kind == bkRate) {
    look.text = ViewPercentText(v, true);  // the money viewer's percentages, in the same room
  } else {
    look.text = FormatValue(dec, dec, QStringLiteral("n"), v, QString());
    if (look.text.size() > FldLength) look.text = nk::AmountOverflowText();
  }
  // Colour: a difference against the category's aim first, then negatives, then the kind's own.
  if (Kind == bkDifference && ((income && v < 0) || (expense && v > 0))) {
    // When MinusColor is not red, such a difference stays black, because the later branches are
    // skipped.
    if (red) look.color = MinusColor;
  } else if (v < 0 && red) {
    look.color = clRed;
  } else if (Kind == bkBudget) {
    look.color = clMaroon;
  } else if (Kind == bkRate && (At(Line, 2) == u'6' || At(Line, 2) == u'7') &&
             ((At(Line, 2) == u'6' && v < 100) || (At(Line, 2) == u'7' && v > 100))) {
    if (red) look.color = clRed;
  } else if (Kind == bkActual && InBudGrid && FuturePeriod) {
    look.color = clBlue;
  }
  return look;
}

bool BudCellSelectable(const QString& Line, TBudColKind Kind, bool InBudGrid, TDateTime PeriodEnd) {
  if (At(Line, 2) == u'5' || At(Line, 2) == u'9') return false;
  if (Kind == bkDifference || Kind == bkRate) return false;
  return !InBudGrid || PeriodEnd > SystemStartDate;
}

}  // namespace nk
