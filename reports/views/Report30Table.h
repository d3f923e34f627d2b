#pragma once
// The money-viewer report's table apart from its window: which rows show, what each logical
// column holds, the texts of the cells, the labels of the periods and the cut of the rows into
// pages. The window draws it, the file output writes it, tests and benchmarks use it directly.
//
// Rows are the lines of the library's AccountList and CategoryList (TAB-separated fields; field 1
// is the state character '-' open, '+' closed, '.' leaf, the level character, then the 8-character
// code: class, kind, sub-kind, ...; field 2 the name, field 3 a brand, field 4 the type code,
// field 6 an account's start date). A row shows when its code is among the chosen codes, it is
// not a "make a new one" row (kind 'N') and no closed group above it hides it.
//
// Logical columns:
//   0                          tree mark, name, type mark
//   1                          the balance carried in (accounts)
//   2 .. ColSizeG + 1          the periods PeriodIndex1 .. PeriodIndex2
//   ColSizeG + 2 ..            the total columns, ColSizeS of them
#include <QString>
#include <QStringList>

#include <vector>

#include "reports/views/Report30Data.h"

namespace nk::repo {

// One row of a page: a list row, or the blank row between the accounts and the categories.
struct TViewRowRef {
  bool IsCategory = false;
  int ListIndex = -1;  // -1: the separator row
};

class TMoneyViewTable {
 public:
  TViewRequest Request;
  TTotalSet ViewTotalSet = 1u << ttActRatio;
  TViewAmounts Amounts;
  int PeriodIndex1 = 0;   // first and last period shown
  int PeriodIndex2 = -1;
  QString ViewKeyStr;     // the codes chosen directly
  QString ViewKeyNoStr;   // every code shown
  TDateTime CategoryStart = 0;  // the data set's first day (no category cell lies before it)

  // Takes the request's keys, the amounts and the lists' codes: every period and every row shown.
  void Setup(const TViewRequest& Req, TViewAmounts Amt, const QStringList& Accounts, const QStringList& Categories);

  int ColSize() const { return Request.ColSize; }
  int ColSizeS() const { return Request.ColSizeS; }
  int DispUnit() const { return Request.DispUnit; }
  int ColSizeG() const { return PeriodIndex2 - PeriodIndex1 + 1; }
  int LogicalColumns() const { return ColSizeG() + ColSizeS() + 2; }
  bool IsPeriodColumn(int u) const { return u >= 2 && u <= ColSizeG() + 1; }
  bool IsTotalColumn(int u) const { return u >= ColSizeG() + 2 && u < LogicalColumns(); }
  TTotalType KindOfColumn(int u) const;  // of a total column
  // The period index (1-based, the rows' item) logical column u shows, within the shown range.
  int PeriodOfColumn(int u) const;

  // The labels of the periods for the settings dialog, one per period of the file.
  QStringList PeriodCaptions() const;

  // Rows.
  static const QStringList& Rows(bool IsCategory);
  bool RowListed(const QString& Row) const;  // chosen and not a 'N' row
  // The rows shown, in list order: chosen, and not inside a closed group.
  std::vector<int> ShownRows(bool IsCategory) const;
  // The rows the file output visits, in list order: not 'N' rows, not inside a closed group,
  // chosen or not.
  std::vector<int> VisitedRows(bool IsCategory) const;
  TDateTime StartDate(bool IsCategory, int Index) const;
  static bool Negated(const QString& Row);
  static bool IsHeaderRow(const QString& Row);

  // Cell rules: whether cell (row, u) shows a value, and its text (ForFile: a category's zero
  // period amount is "0" and its zero share "0.00", as the file writes them). The carry text of
  // the opening balance comes in parentheses (Bracketed set).
  bool CellShowsValue(bool IsCategory, int Index, int u) const;
  bool BeforeStart(bool IsCategory, int Index, int u) const;
  QString ValueText(bool IsCategory, int Index, int u, bool ForFile, bool* Bracketed = nullptr) const;
  // The signed amount a value cell shows (0 for ratio and empty cells): for colours.
  Currency ShownAmount(bool IsCategory, int Index, int u) const;
  // Title of a total column in the account or category header row.
  QString TotalTitle(bool IsCategory, TTotalType Kind) const;

  // Page cut of the rows for a body Height pixels high with rows FldHeight high.
  static int RowHeight(const QString& Row, int FldHeight);
  QStringList MakeRowPages(int Height, int FldHeight) const;
  std::vector<TViewRowRef> PageRows(const QString& Entry, int Height, int FldHeight) const;
};

// A value text fitted to a column of Chars characters: a longer ratio shows "##########" when
// its whole part alone is longer, else its first Chars characters; any other longer text shows
// "#################".
QString FitValueText(const QString& Text, int Chars, bool Ratio);

// The label texts of a period starting on Date for the file's heading lines (year, label,
// weekday, rokuyo; the last two only in the day views), First for the first period shown.
QStringList PeriodHeadingTexts(int DispUnit, TDateTime Date, bool First);

}  // namespace nk::repo
