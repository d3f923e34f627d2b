#pragma once
// What the budget-viewer report reads before its window opens: the category rows of the budget
// viewer ([BUDGET] of the request, the viewer's own tree with its open and closed states), its
// settings, and the amounts of "Temp/RepoData.BTF".
//
// Rows file (comma text per line; dates "yyyy/mm/dd", amounts as decimal text):
//   line 0           ColSize + 1 dates: DateL, period k runs from DateL[k] up to DateL[k + 1]
//   line 2p + 1      ColSize + 3 amounts of row p: the actual amounts, [1 .. ColSize] the
//                    periods, [ColSize + 1] their total, [0] and [ColSize + 2] not shown
//   line 2p + 2      ColSize + 2 amounts of row p: the budgets, [1 .. ColSize] the periods,
//                    [ColSize + 1] their total, [0] not shown
// The file must hold both lines of every row with at least those items: the main program writes
// them all, so a shorter file is a damaged hand-over and the report says so instead of showing
// zeros (an empty item still reads as 0). Items past those counts are ignored.
#include <QString>
#include <QStringList>

#include <vector>

#include "controls/TStringListEs.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"

namespace nk {
class MemIniFile;
}

namespace nk::repo {

// The category row the report's first row stands for (the budget viewer's root).
inline constexpr char kBudRootCode[] = "5H900000";

struct TBudReportData {
  TStringListEs BaseBudList;  // tree rows: state, level, code (characters 3 to 10), TAB fields
  int DispUnit = 3;           // 3 year, 4 quarter, 5 half-year, 6 all-years view
  int ColSize = 0;            // periods in the file
  int BudActMode = 5;         // the viewer's comparison mode (columns of a period group)
  int GridSOpened = 0;        // non-zero: the viewer's total columns are closed
  int ViewLineMode = 2;       // 0 no rules, 1 horizontal, 2 vertical, 3 both
  std::vector<TDateTime> DateL;    // ColSize + 1 boundaries
  std::vector<Currency> CatValue;  // rows x (ColSize + 3), row-major
  std::vector<Currency> BudValue;  // rows x (ColSize + 2), row-major

  TBudReportData();
  int Rows() const { return BaseBudList.Count(); }
  Currency Actual(int row, int l) const { return CatValue[size_t(row) * size_t(ColSize + 3) + size_t(l)]; }
  Currency Budget(int row, int l) const { return BudValue[size_t(row) * size_t(ColSize + 2) + size_t(l)]; }
};

// Fills Data from the rows file's lines (already split into comma-text fields) for the rows and
// ColSize Data holds; false with Error set when a line or an item is missing.
bool ParseBudRows(const QList<QStringList>& Lines, TBudReportData& Data, QString& Error);

// Reads the request's file as read (Request: [REPORT] DispUnit and ColSize, [BUDGET] the rows),
// the data set's settings (SettingsPath: [SYSTEM] ViewLineMode, BudActMode, GridSOpened) and the
// rows file (RowsPath). False with Error set (a message for the user) when the rows are missing,
// the rows file is missing or unreadable, or it is shorter than the rows need.
bool ReadBudReportData(const nk::MemIniFile& Request, const QString& SettingsPath, const QString& RowsPath,
                       TBudReportData& Data, QString& Error);

}  // namespace nk::repo
