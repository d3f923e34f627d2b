#pragma once
// What one cell of the money viewer shows, as pure functions of the row, the column and the
// value: the sign rule, the amount and percentage texts with their room, the summary headings,
// the text colour of a value cell, and the column arithmetic of the period grids
// (GetColIndex, the greatest useful left column, the left column that centres ViewDate).
//
// A list row is a state character, a level character, an 8-character code (class, kind, sub
// digit first) and TAB fields; RowFacts reads what the painting needs of it once per row.
#include <QString>

#include <span>
#include <vector>

#include "platform/Color.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "store/TypeDef.h"

// The characters of a list row the painting decides by.
struct TViewRowFacts {
  QChar State;      // '-' open, '+' closed, '.' leaf
  QChar Level;      // '0', '1', '2' ...
  QChar Class;      // '1' assets ... 'M' transfers
  QChar Kind;       // 'H' heading, 'F' folder, 'I' brand folder, 'A', 'S', 'N'
  QChar Sub;        // sub digit
  QString Code;     // the 8-character code
  QString Name;     // field 2
  QString TypeCode; // field 4
  bool Valid = false;  // the row had a code
};
TViewRowFacts RowFacts(const QString& Row);

// Sign rule: liabilities and expenses (class '2' or '7'), the liability calculation account
// ('4', sub '2') and the expense calculation category ('9', sub '7') are shown negated.
bool IsNegatedRow(const TViewRowFacts& F);
Currency ShownValue(const TViewRowFacts& F, Currency Stored);

// An empty account folder: a leaf of kind 'F' or 'I'.
bool IsEmptyFolder(const TViewRowFacts& F);

// The amount text of the base currency (thousands separators; empty for zero, or "0" when
// ZeroAsZero); wider than Room characters: 17 "#".
QString ViewAmountText(Currency Value, bool ZeroAsZero, int Room);
// A percentage with 2 decimals ("0.00" for zero when ZeroAsZero, else empty) in the room of 6
// characters: a longer one is rounded to a whole number (never cut, which would show another
// number: 2023.12 is not "2023.1"), and one whose whole number is longer still gives "######".
QString ViewPercentText(long double Percent, bool ZeroAsZero);
// The mark of a percentage that cannot be shown.
inline QString PercentOverflowText() { return QString(6, u'#'); }

// The title-row text of a summary column of kind Kind (0..5) on side Side (0 accounts,
// 1 categories) in Unit.
QString SummaryTitle(int Side, int Kind, TDispUnit Unit);

// Text colour of a value cell that no state coloured before: see the rules of the money viewer's
// painting. Kind is the summary kind (-1 for period and carry cells); Value is the shown value
// (for kind 4 the percentage x 100 as a currency); ForeignCurrency: an account or brand in
// another currency than the base one; AfterToday: a period column that starts after today.
TColor ValueTextColor(int Side, const TViewRowFacts& F, int Kind, Currency Value, bool ForeignCurrency,
                      bool AfterToday, TColor Minus);

// The period of grid column PCol: 1 for the name and carry columns, else min(PCol - 1, ColSize).
int GetColIndexOf(int PCol, int ColSize);
// The left column at which the last period column shows, for a free width of W - NameW - SumW -
// BarW; 0 when RowH is 0.
int MaxLeftColFor(int W, int SumW, int BarW, int ColSize, int NameW, int ValueW, int RowH);
// The left column (from 2) that puts the period holding ViewDate in the middle of the V visible
// period columns of a grid GridW wide, as far as the periods reach.
int LeftColFor(int GridW, int NameW, int ValueW, int ColSize, std::span<const TDateTime> Dates, TDateTime ViewDate);

// The visible rows of a tree list: IndexList[v] = list index of grid row v (closed subtrees
// skipped), HeadRows[j] = the grid row of the j-th level-'1' row; HeadRows holds Count + 1
// entries, the last 999999 (headings past Count are not recorded). Returns the row count.
int BuildVisibleRows(const QStringList& List, int Count, std::vector<Integer>& IndexList,
                     std::vector<Integer>& HeadRows);
// The heading grid row of the section that holds Row: HeadRows[i] for the first i < Count with
// Row < HeadRows[i + 1], else 0.
int GetSectionHeadRow(int Row, std::span<const Integer> HeadRows, int Count);
// The scroll position of top row Top: Top - i - 1 for the first section i with
// HeadRows[i + 1] >= Top, 0 when none.
int GetBarPosition(int Top, std::span<const Integer> HeadRows, int Count);
