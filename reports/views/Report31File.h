#pragma once
// The budget-viewer report as one sheet in the export format ReportFileType (SYLK, text, CSV,
// HTML), into the report file already opened: every period group of the shown range and the
// total group as columns, every shown category row as a row.
//
// Sheet columns: 1 tree mark, 2 name, 3 type mark (width 0 without type marks), then one per
// value column in logical column order (a value column a is sheet column a + 3).
#include <QList>
#include <QString>

#include <functional>
#include <vector>

#include "platform/DateTime.h"
#include "reports/views/Report31Columns.h"

namespace nk::repo {

struct TBudReportData;

struct TBudSheet {
  const TBudReportData* Data = nullptr;
  TBudColumns Cols;
  std::vector<int> Rows;  // the shown rows of Data->BaseBudList
  QString Title;          // the report title as shown
  TDateTime StartDate;    // periods ending on or before it show no amounts
  TDateTime Today;        // the made date and the future of actual amounts
};

// Widths in characters of the sheet's columns (HTML and SYLK).
QList<int> BudSheetWidths(const TBudColumns& Cols);
// The texts that decide the file's encoding, in writing order: the title, then the names.
bool BudSheetNeedsUnicode(const TBudSheet& Sheet);
// The title part and the heading rows.
void WriteBudSheetHeading(const TBudSheet& Sheet);
// The rows; Step is called once per row before it is written and stops the writing when it
// returns true (the user cancelled). Returns false then.
bool WriteBudSheetRows(const TBudSheet& Sheet, const std::function<bool()>& Step);
// Both.
bool WriteBudSheet(const TBudSheet& Sheet, const std::function<bool()>& Step);

}  // namespace nk::repo
