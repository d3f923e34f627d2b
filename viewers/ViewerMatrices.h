#pragma once
// The money viewer's and the budget viewer's value matrices (AccViewValues, CatViewValues,
// BudViewValues, AccGraphValues of store/TypeDef.h): row-major, cell (row, col) at
// col + row x width, filled by TDataForm::BaseViewDisp and read by the viewers' painting,
// their reports and the automatic column width.
//
// Each Init grows its array to Cols x Rows cells when smaller (it never shrinks, so refills of
// the same shape allocate nothing), zeroes that many cells and remembers the shape. Every
// accessor checks row and column against that shape: outside it a read gives 0 and a write
// does nothing, so a paint between a change of the lists and the next fill reads no other row
// and nothing past the array.
//
// Each cell is summed exactly (TViewSum): a cell whose terms pass the end of the amount range on
// the way and come back inside holds its true value; one whose true value lies beyond reads as
// the end of the range on its side (the mark of a figure that cannot be shown), never wrapping
// round to the other sign. The Sum accessors give the exact sum, for figures worked from cells
// (differences, percentages, folder totals).
#include "platform/Currency.h"
#include "viewers/ViewSum.h"

void InitAccViewValues(int Cols, int Rows);
void InitCatViewValues(int Cols, int Rows);
void InitBudViewValues(int Cols, int Rows);
void InitAccGraphValues(int Cols, int Rows);

Currency GetAccViewValue(int Row, int Col);
Currency GetCatViewValue(int Row, int Col);
Currency GetBudViewValue(int Row, int Col);
Currency GetAccGraphValue(int Row, int Col);

void SetAccViewValue(int Row, int Col, Currency Value);
void SetAccGraphValue(int Row, int Col, Currency Value);

void AddAccViewValue(int Row, int Col, Currency Value);
void AddCatViewValue(int Row, int Col, Currency Value);
void AddBudViewValue(int Row, int Col, Currency Value);
void AddAccGraphValue(int Row, int Col, Currency Value);

TViewSum GetAccViewSum(int Row, int Col);
TViewSum GetCatViewSum(int Row, int Col);
TViewSum GetBudViewSum(int Row, int Col);
TViewSum GetAccGraphSum(int Row, int Col);
void SetAccViewSum(int Row, int Col, const TViewSum& Value);
void AddAccViewSum(int Row, int Col, const TViewSum& Value);
void AddCatViewSum(int Row, int Col, const TViewSum& Value);
void AddAccGraphSum(int Row, int Col, const TViewSum& Value);
void SetAccGraphSum(int Row, int Col, const TViewSum& Value);

// True when a cell of the matrices, or a budget difference of the categories (a period's or
// the total's actual less its budget), lies beyond what an amount holds: the user is told.
bool ViewSumsBeyond();

// Number of rows of the last Init of each matrix.
int AccViewRows();
int CatViewRows();

// The balance graph's scale for a largest absolute balance: at least one step above it, in
// steps of 100,000 up to 900,000, then of 1,000,000, 10,000,000 and so on (100,000 up to 90,000).
Currency AccGraphCarryMax(Currency LargestBalance);
