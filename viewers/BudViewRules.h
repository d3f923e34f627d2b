#pragma once
// The budget viewer's rules as plain routines over the program-wide settings: the category tree
// it shows, its budget-and-actual modes with the column kinds and widths of one period group,
// the placement of its left column, its period dates, and the text and colour of an amount cell.
// TBudViewFrame only asks them; tests call them as tables.
#include <QString>
#include <QStringList>

#include <span>

#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"
#include "viewers/ViewSum.h"

namespace nk {

// Kinds of a budget viewer column.
enum TBudColKind { bkBudget = 0, bkActual = 1, bkDifference = 2, bkRate = 3 };

// The captions of the mode menu items, modes 0 to 5.
QStringList BudActModeCaptions();

// Columns of one period group in Mode (1 to 3), and the kind of position i of the group.
int BudGroupSize(int Mode);
TBudColKind BudGroupKind(int Mode, int i);
// Width of position i of a group (RatioColWidth for a rate, else ValueColWidth) and of the group.
int BudKindWidth(TBudColKind Kind);
int BudGroupWidth(int Mode);

// ColKind: the kind of grid column PCol, in BudGrid by its place in its period group (columns
// from 2 on), in the summary grid by the column itself.
TBudColKind BudColKind(int Mode, int PCol, bool InBudGrid);
// GetColIndex: the period (1 .. ColSize) of BudGrid column PCol; 1 left of column 2.
int BudColIndex(int Mode, int PCol, int ColSize);

// GetMaxLeftCol: the largest useful left column of BudGrid for a window Width pixels wide whose
// name column is NameW wide (NameColWidth when negative).
int BudMaxLeftCol(int Mode, int ColSize, int Width, int SummaryWidth, int BarWidth, int NameW = -1);
// GetLeftCol: the left column that puts ViewDate near the middle of the periods that fit into
// a grid GridWidth pixels wide beside a name column NameW wide (NameColWidth when negative).
// Dates holds DateL[0 .. ColSize].
int BudLeftCol(int Mode, int ColSize, int GridWidth, std::span<const TDateTime> Dates, TDateTime ViewDate,
               int NameW = -1);

// MakeBudList: the category rows the budget viewer shows: no transfer rows ("M"), cash-flow
// rows ("9S") or new-row entries (kind "N"); the root named "予算データ"; the calculation header
// dropped when it has no members. SectionCount takes the number of level-1 rows.
QStringList MakeBudRows(const QStringList& CategoryRows, int& SectionCount);

// The period dates DateL[0 .. ColSize] of Unit: the fiscal months of the fiscal year that holds
// ViewDate (duYearly), or the quarters, half-years or years from the fiscal year that holds
// SystemStartDate. Both step fiscal months from the fiscal-year start.
void BudPeriodDates(TDispUnit Unit, TDateTime ViewDate, int ColSize, std::span<TDateTime> Dates);

// What an amount cell of a category line shows.
struct TBudCellLook {
  QString text;
  TColor color = clBlack;
};
// Line: the row of the tree (state, level, code, tab fields); Budget and Actual the matrix cells;
// FuturePeriod: the period starts after today (actual amounts of BudGrid turn blue).
TBudCellLook BudCellLook(TBudColKind Kind, const QString& Line, Currency Budget, Currency Actual, bool InBudGrid,
                         bool FuturePeriod);
// The same from the cells' exact sums: a difference or rate is worked from them, so that it is
// shown where it fits also when a sum it comes from lies beyond what an amount holds.
TBudCellLook BudCellLook(TBudColKind Kind, const QString& Line, const TViewSum& Budget, const TViewSum& Actual,
                         bool InBudGrid, bool FuturePeriod);

// IsCellSelectable by the row's line and the column: never the root or a calculation line, never
// a difference or rate column, in BudGrid only a period that ends after SystemStartDate.
bool BudCellSelectable(const QString& Line, TBudColKind Kind, bool InBudGrid, TDateTime PeriodEnd);

}  // namespace nk
