#pragma once
// What a cell of the budget-viewer report shows: the column titles of the header row, the
// amounts, differences and ratios of the category rows with their colours, and the cut of a text
// too long for its column. One rule for the screen, the printed page and the exported file.
#include <QString>

#include "platform/Color.h"
#include "platform/DateTime.h"
#include "reports/views/Report31Columns.h"

namespace nk::repo {

struct TBudReportData;

// The header row's title of a value column: "予 算" / "予算計", "実 績" / "実績計", "実績差" (mode
// 2) or "差", "％".
QString BudKindTitle(nk::TBudColKind Kind, bool Total, int Mode);

// Row is the header row (class '5').
bool IsBudHeaderRow(const QString& Line);
// Period column a of a row lies before the data start (its end DateL[PeriodOf(a)] not later than
// StartDate); total columns never do.
bool BudBeforeStart(const TBudReportData& Data, const TBudColumns& Cols, int a, TDateTime StartDate);

struct TBudCell {
  QString Text;            // empty: nothing shown
  TColor Color = clBlack;  // the text colour on the screen and the page
};
// The value of row Row in logical column a (a >= 1): nothing in the header row, before the start
// and in class '9' rows of kind 'H'; budgets and actual amounts negated for expense rows, nothing
// for zero; the difference (actual - budget, negated likewise) and the ratio (actual / budget in
// percent, "0.00" for zero) only against a non-zero budget. Today decides the blue of actual
// amounts of future periods. Colours as the viewer's: red (when MinusColor is) for a shortfall
// of income, an overspend of expense, other negatives and ratios on the wrong side of 100 %;
// budgets maroon; open rows grey.
TBudCell BudCellValue(const TBudReportData& Data, const TBudColumns& Cols, int Row, int a, TDateTime StartDate,
                      TDateTime Today);

// The width check: an amount longer than AmountChars characters becomes 17 "#"; a ratio longer
// than RatioChars becomes 10 "#" when its integer part alone is longer, else its first RatioChars
// characters.
QString BudFitText(const QString& Text, nk::TBudColKind Kind, int AmountChars, int RatioChars);

}  // namespace nk::repo
