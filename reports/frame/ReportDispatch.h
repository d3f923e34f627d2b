#pragma once
// Which layout, data step and report window a report name selects, and the calls through which
// the report units and the data module join the dispatcher. A report whose window (or data
// step) has not joined yet still loads its layout and then tells the user it is not available.
//
// Report names are compared exactly, the full-width blank U+3000 included.
#include <QHash>
#include <QString>

#include <functional>

namespace nk::repo {

// The data step of a report before its window is shown.
enum class DataStep {
  None,          // the window reads the request's rows itself
  ReportTable,   // the data module's report tables
  ReportTable2,  // the report tables, the second one open around the window
  DiaryKeys,     // the diary's key list, the diary table open around the window
  InvestList,    // the brand reports' trade lines
};

struct ReportEntry {
  QString name;      // REPORTNAME
  DataStep step;
  QString window;    // unit of the window: "Report01", ...
};

// The entry of a report name; nullptr for a name not in the table.
const ReportEntry* FindReport(const QString& name);
// Layout ID of a report name by the request's options (ORDER3, InvType); empty when the name or
// its option selects none.
QString LayoutIdOf(const QString& name, int order3, int invType);
// The window unit of a report name; for the investment report by InvType.
QString WindowOf(const ReportEntry& entry, int invType);

// What the report units and the data module register. A data step returns false when it found
// nothing (it has told the user); table calls open (true) or close (false) a table.
struct ReportUnitCalls {
  QHash<QString, std::function<void()>> ShowReport;  // by window unit
  std::function<bool()> MakeReportTable;
  std::function<bool()> MakeDiaryKeyList;
  std::function<bool()> MakeInvestList;
  std::function<void(bool open)> ReportTable2;
  std::function<void(bool open)> DiaryTable;
  // The file of a report without its window, by window unit: the report at all its defaults
  // written to outPath (its format by the extension) as the window's file button writes it;
  // false with error set when nothing was written.
  QHash<QString, std::function<bool(const QString& outPath, QString& error)>> WriteReportFile;
};
ReportUnitCalls& ReportUnits();
// Empties the registrations (tests).
void ResetReportUnits();

// Runs the data step and shows the window of the report named by ReportName (step 15 of a
// request): the diary first, then the reports without a data step, then "no data" for an
// empty key list, then the brand reports and the report tables. A report whose window or data
// step is missing shows that it is not available yet.
void RunReportWindow(const ReportEntry& entry);
// The same data step, then the unit's WriteReportFile instead of its window; false with error
// set when the report has no file writer, found no data or was not written.
bool RunReportFile(const ReportEntry& entry, const QString& outPath, QString& error);

}  // namespace nk::repo
