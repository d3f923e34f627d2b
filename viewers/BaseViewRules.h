#pragma once
// What the user may do in the money viewer, as pure functions of the tree rows and the period
// columns: which name rows the arrow keys stop on, which cells can be selected, the selection
// record (TObjRec) a cell stands for, the levels at which a dragged tree row may be dropped,
// the amount width a dragged column gives, and the tree-row move itself.
//
// A list row is a state character ('-' open, '+' closed, '.' leaf), a level character, an
// 8-character code (class, kind, sub digit first) and TAB fields (field 2 the name, field 4 the
// type code, field 6 an account's start date).
#include <QChar>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>

#include "platform/DateTime.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

// A name row the arrow keys stop on: not a heading ('H') nor a sub digit '4' row; accounts and
// categories of kind 'A' with sub digit '0' or '5', account folders ('F', 'I') of classes '1'
// and '2', calculation rows ('A' of classes '4' and '9') and new-entry rows ('N').
bool IsSelectableNameRow(const QString& Row);

// Where a cell stands: the name column, the carry column, a period column (Period 1..ColSize,
// PeriodEnd = the first day after it) or a summary column of kind Kind (0..5).
struct TViewCellPlace {
  enum TPart { pName, pCarry, pPeriod, pSummary } Part = pName;
  int Period = 0;
  TDateTime PeriodEnd = 0;
  int Kind = -1;
};

// Whether a cell of row Row on side AccountSide can be selected: never on the title rows
// (classes '0', '5'), new-entry rows, calculation headings and empty account folders; a period
// that ends on or before SystemStart (or, on the account side, the row's start date) is not;
// summary kinds 0 and 1 are, the budget (2) only on income, expense and calculation categories,
// kinds 3 to 5 never.
bool IsCellSelectableFor(const QString& Row, bool AccountSide, const TViewCellPlace& Place, TDateTime SystemStart);

// The selection record of a cell: Code = the row's first TAB field, KeyNoStr = the codes the
// row stands for (GetCalcMembers in the account or category list), and the period and unit of
// the cell (a period column: its period in the unit of one column; the month total and the
// budget in the weekly unit: the fiscal month of Dates[0]; else the whole shown period).
TObjRec SelectObjRecFor(const QString& Row, bool AccountSide, const TViewCellPlace& Place, TDispUnit Unit,
                        std::span<const TDateTime> Dates, int ColSize);

// The deepest level a row with children may take when dragged: '9' less the depth of its
// subtree (the deepest following level of its class below it, less its own level); '9' for a
// leaf.
QChar DownMaxLevelOf(const QStringList& List, int Index);

// The levels at which the dragged row D (list index) may land on a drop line that lies below
// the row A (list index; -1 for none) and above the row B (list index; List.size() below the
// last row). Account rules look up investment accounts in AccountList. Ok false: no drop.
struct TDropLevels {
  bool Ok = false;
  QChar Lmin;
  QChar Lmax;
};
TDropLevels GetDropLevels(const QStringList& List, int D, int A, int B, QChar DownMaxLevel);

// The drop level of a drop line at X (pixels from the name column's left edge).
QChar DropLevelAt(int X, int CharWidth);
// The drop line's X for a pointer X (odd multiples of CharWidth).
int SnapDropX(int X, int CharWidth);

// The amount width (5..15 characters) of a period column dragged to Width pixels.
int FldLengthForWidth(int Width, int CharWidth);

// The name-width and amount-width items of the size menu checked for BaseNameSize and
// FldLength (the tag of the item; -1 none).
int AccLenItemTag(int BaseNameSize);
int FldLenItemTag(int FldLength);

// The total arrows of the account summary grid's title row: an open arrow stands at the left
// of a column whose kind Kind follows PrevKind (-1 for the first column) with a kind between
// them hidden (the month total counts only in the weekly unit); a close arrow at the right of
// every column but the last. TotalArrowRect: the arrow picture's place in a title cell, 2 pixels
// from the cell's left (open) or right (close) edge, centred in its height.
bool HasOpenArrow(int Kind, int PrevKind, bool Weekly);
QRect TotalArrowRect(const TRect& Cell, bool Open);

// The mark of the hovered period column in the date header: a bar CharHeight div 3 high along
// the header's bottom, from one pixel right of the column's left edge (ColLeft, header
// coordinates) to one pixel short of its right edge, cut at the header's right edge - 1. Empty
// when nothing of it lies inside the header.
QRect DateColumnMarkRect(int ColLeft, int ColWidth, int CharHeight, int BoxWidth, int BoxHeight);

// Moves the row at Index1 (level Level1) with its subtree so that it lands before list index
// Index2 at level Level2 (GridPosChange's list work). Categories: a leaf that becomes a parent
// while HasData(code) says it holds lines is split into a folder of its name over "その他の" +
// name; a folder left with only such a child folds back. NewKey gives a fresh code for the
// folder. Returns the list index of the moved row, -1 when nothing moved (into its own subtree,
// or deeper just below it).
int MoveTreeRows(QStringList& List, int Index1, QChar Level1, int Index2, QChar Level2, bool Categories,
                 const std::function<bool(const QString& Code)>& HasData,
                 const std::function<QString(const QString& FixKey)>& NewKey);
