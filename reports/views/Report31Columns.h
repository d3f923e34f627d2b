#pragma once
// The budget-viewer report's table as pages: its logical columns (the name, one group of
// columns per period, the total group), the column pages cut between whole groups, the rows of
// the category tree that are shown and the row pages, and the texts of the period headings.
//
// Logical columns:
//   0                         tree mark, name, type mark          (FieldLength 1 characters)
//   1 .. G x S                G period groups of S columns; column a belongs to period
//                             PeriodIndex1 + (a - 1) div S and has the kind at (a - 1) mod S
//   G x S + 1 .. + SS         the total group (SS = S, or 0 when the viewer's totals are closed)
// A column page holds the logical columns c .. e - 1 and never splits a group; a group wider than
// the room gets a page of its own. A page has at most kMaxPageColumns columns, so the title
// row's boundaries (columns + 4) stay within the window's 100 splitters.
#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

#include "platform/DateTime.h"
#include "viewers/BudViewRules.h"

class TStringListEs;

namespace nk::repo {

inline constexpr int kMaxPageColumns = 96;
inline constexpr int kMaxPageRows = 100;

// Columns of one period group in comparison mode Mode (1 .. 5; any other value: the budget only).
int BudColumnCount(int Mode);
// The kind of logical column a (>= 1) in Mode (ColumnKind).
nk::TBudColKind BudColumnKind(int Mode, int a);

struct TBudColumns {
  int Mode = 0;          // BudActMode
  int ColSizeS = 1;      // columns of a period group
  int ColSizeSS = 0;     // columns of the total group
  int ColSizeG = 0;      // period groups shown
  int PeriodIndex1 = 0;  // first and last period shown (0-based)
  int PeriodIndex2 = -1;

  int Count() const { return ColSizeG * ColSizeS + ColSizeSS + 1; }
  bool IsTotal(int a) const { return a > ColSizeG * ColSizeS; }
  bool GroupStart(int a) const { return a >= 1 && (a - 1) % ColSizeS == 0; }
  nk::TBudColKind Kind(int a) const { return BudColumnKind(Mode, a); }
  // PeriodOfColumn: the value index (1 .. ColSize) of period column a.
  int PeriodOf(int a) const;
};
TBudColumns MakeBudColumns(int Mode, int GridSOpened, int PeriodIndex1, int PeriodIndex2);

// Column widths in pixels from the layout's FieldLength 1 (name), 2 (amount), 3 (ratio).
struct TBudWidths {
  int Name = 0;  // FieldLength 1 x ChrWidth
  int Fld = 0;   // FieldLength 2 x ChrWidth + 6
  int Per = 0;   // FieldLength 3 x ChrWidth + 6
};
TBudWidths MakeBudWidths(int NameChars, int AmountChars, int RatioChars, int ChrWidth);
int BudColumnWidth(const TBudColumns& Cols, const TBudWidths& W, int a);
// GroupFits: the width of the group that begins at logical column a (the name column alone for 0).
int BudGroupWidth(const TBudColumns& Cols, const TBudWidths& W, int a);

// MakePageLists, column part: pages {c, e} packed from the name column, then whole groups, into
// Room pixels.
struct TColumnPage {
  int First = 0;  // c
  int End = 0;    // e (exclusive)
  bool operator==(const TColumnPage&) const = default;
};
std::vector<TColumnPage> MakeBudColumnPages(const TBudColumns& Cols, const TBudWidths& W, int Room);

// The rows the report shows, in list order: code in ViewKeyNoStr, outside closed subtrees.
std::vector<int> ShownBudRows(const TStringListEs& List, const QString& ViewKeyNoStr);
// The rows outside closed subtrees, in list order, whatever ViewKeyNoStr leaves out: the rows the
// file output visits.
std::vector<int> BudRowsVisited(const TStringListEs& List);
// Their number.
int BudRowsOutsideClosed(const TStringListEs& List);
// Height of a row: round(1.3 x FldHeight) for levels '0' and '1', else FldHeight.
int BudRowHeight(QChar Level, int FldHeight);
// MakePageLists, row part: the positions in Shown where a row page begins (a row that would
// overflow PanelHeight starts the next page; every page holds at least one and at most
// kMaxPageRows rows). No rows give no pages.
std::vector<int> MakeBudRowPages(const TStringListEs& List, const std::vector<int>& Shown, int PanelHeight,
                                 int FldHeight);

// The starting key strings of the window: the root only, and the root with every later row.
QString InitialBudViewKeyStr();
QString InitialBudViewKeyNoStr(const TStringListEs& List);

// The labels of the periods in the settings dialog's lists, one per period of DateL (DateL holds
// ColSize + 1 boundaries): year view "yy/mm" of the accounting month, quarter and half-year views
// "yy/mm～mm", all-years view 'yy"年度"'; the month and week views give empty labels.
QStringList BudPeriodLabels(int DispUnit, const std::vector<TDateTime>& DateL);

// The heading of the period column group that starts at period k (0-based): its label and,
// where YearColumn is set or a year starts there, the year text above it.
struct TBudHeading {
  QString Label;
  QString Year;  // empty: no year text
};
// On the screen and the page: 'm"月"', 'yy"年"'; 'm"月"～m"月"', 'yy"年度"'; 'yy"年度"'.
TBudHeading BudScreenHeading(int DispUnit, const std::vector<TDateTime>& DateL, int k, bool YearColumn);
// In the exported file: 'm"月"', 'yyyy"年"'; "m～m月", 'yyyy"年"' of the accounting year;
// 'yyyy"年度"' with no year text.
TBudHeading BudFileHeading(int DispUnit, const std::vector<TDateTime>& DateL, int k, bool FirstColumn);

}  // namespace nk::repo
