#pragma once
// The rows of a category or account tree in a viewer's grid pair: the main grid (names and
// periods) with its summary grid to the right, both scrolled by one vertical bar. The money
// viewer has two such pairs (accounts, categories), the budget viewer one; all three use this.
//
// Grid rows: RowOffset rows of the window's own on top (the budget viewer's column titles; none in
// the money viewer), then the shown lines of the tree: grid row r holds list line
// IndexList[r - RowOffset]. Lines inside a closed branch are not shown. The tree's first line is
// its level-'0' title; its level-'1' lines head the sections, HeadRows[i] being the grid row of
// heading i and HeadRows[Count] 999999.
//
// The bar counts only rows that are not headings. Scrolling into a later section keeps the
// headings of the sections above on screen as fixed rows (the other rows of those sections get
// height 0); scrolling back gives those rows their height again. At position BarMinimum the tree
// shows from its top: the top row is the first row after heading 0.
#include <QStringList>

#include <vector>

#include "store/TypeDef.h"

class QScrollBar;
class TDrawGrid;

namespace nk {

struct TTreeGridRows {
  TDrawGrid* Grid = nullptr;               // the main grid; it keeps its left column
  TDrawGrid* GridS = nullptr;              // the summary grid beside it
  QScrollBar* Bar = nullptr;
  int RowOffset = 0;                       // grid rows above the tree
  int BarMinimum = 1;                      // the bar's position at the tree's top
  std::vector<Integer>* IndexList = nullptr;  // list line of each shown row (from RowOffset)
  std::vector<Integer>* HeadRows = nullptr;   // grid rows of the headings, Count + 1 entries
  int Shown = 0;                           // tree lines shown (set by SetIndexList)

  // Rebuilds IndexList and HeadRows from List (IndexList stays at least as long as List; entries
  // past the shown rows mean nothing), gives both grids their rows and row heights, the bar its
  // range and page, and places the rows for the bar's position (BarChange). Count: the number
  // of headings recorded. Returns the number of shown tree lines; PageSize gets the bar's page
  // (rows per page when the bar is long enough to page, else 1).
  int SetIndexList(const QStringList& List, int Count, int& PageSize);
  // Places the rows for the bar's position: the headings of the sections above as fixed rows,
  // the section's rows from the top row on.
  void BarChange(const QStringList& List, int Count) const;
  // The bar's position that shows grid row Top at the top (BarMinimum for rows above the first
  // section).
  int BarPosition(int Top, int Count) const;
  // Moves the bar so that tree row Row is in sight: a row above the top (or hidden among the
  // frozen headings) comes to the top, a row below the last whole row to the bottom. The title
  // and the headings on top stay as they are.
  void ShowRow(int Row, int Count) const;

  // The list line of grid row Row; -1 for the rows above the tree and past the shown lines.
  int ListIndex(int Row) const;

 private:
  void SetRowHeights(const QStringList& List) const;
};

}  // namespace nk
