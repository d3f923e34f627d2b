#pragma once
// The today's-status report's file in the four formats (SYLK, tab-separated text, CSV, HTML):
// the page's sections as rows, the budget-over and expense names in full (HTML: shortened to
// its cell).
#include <QString>

#include <array>

#include "reports/views/Report34Rows.h"

namespace nk::repo {

struct StatusFileTexts {
  QString Title;                       // the report title as shown
  std::array<QString, 5> BudgetNames;  // full category paths of the budget-over rows
  std::array<QString, 6> ExpenseNames; // of the expense rows (row 6 unused)
  std::array<QString, 5> BudgetHtmlNames;   // the same shortened to 240 pixels
  std::array<QString, 6> ExpenseHtmlNames;
};

// The names of Page's rows (GetCatName with "/"; HTML ones fitted to 240 pixels).
StatusFileTexts MakeStatusFileTexts(const StatusPage& Page, const QString& Title);
// Whether any text of the file needs Unicode (the title first; CheckUnicodeText's flag).
bool ScanStatusTexts(const StatusPage& Page, const StatusFileTexts& Texts);
// The rows of the file in ReportFileType's format into the open report file.
void WriteStatusFile(const StatusPage& Page, const StatusFileTexts& Texts);

}  // namespace nk::repo
