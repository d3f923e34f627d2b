#pragma once
// Which layout, data step and report window a report kind selects, and the calls through which
// the report units and the data module join the dispatcher. A report whose window (or data
// step) has not joined yet still loads its layout and then tells the user it is not available.
//
// The kinds, their layouts, data steps and window units are the table of data/ReportKind.h.
#include <QString>

#include <functional>
#include <map>

#include "data/ReportKind.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

namespace nk::repo {

// Layout ID of a report kind by the request's options (ORDER3, InvType); empty when the kind or
// its option selects none.
QString LayoutIdOf(ReportKind kind, int order3, int invType);
// The window unit of a report kind; for the investment report by InvType.
ReportWindow WindowOf(ReportKind kind, int invType);

// What a window unit registers: its window for the request and the call's key lists as the data
// step left them, and the file of its report without the window: the report at all its defaults
// written to outPath (its format by the extension) as the window's file button writes it; false
// with error set when nothing was written. A unit without a file writer leaves writeFile empty.
struct ReportWindowCalls {
  std::function<void(const ReportCall& request, const ReportWork& work)> show;
  std::function<bool(const ReportCall& request, const ReportWork& work, const QString& outPath, QString& error)>
      writeFile;
};

// What the report units and the data module register. A data step makes the rows of the request,
// rewrites the call's key lists in work and returns false when it found nothing (it has told the
// user); table calls open (true) or close (false) a table.
struct ReportUnitCalls {
  std::map<ReportWindow, ReportWindowCalls> windows;
  std::function<bool(const ReportCall& request, ReportWork& work)> MakeReportTable;
  std::function<bool(const ReportCall& request, ReportWork& work)> MakeDiaryKeyList;
  std::function<bool(const ReportCall& request, ReportWork& work)> MakeInvestList;
  std::function<void(bool open)> ReportTable2;
  std::function<void(bool open)> DiaryTable;
};
ReportUnitCalls& ReportUnits();
// Empties the registrations (tests).
void ResetReportUnits();

// Runs the data step on work (the request's key lines) and shows the window of the report of the
// kind for the request (step 15 of a request): the diary first, then the reports without a data
// step, then "no data" for an empty key list, then the brand reports and the report tables. A
// report whose window or data step is missing shows that it is not available yet. A sum stopped
// at the range's end in the data step or the window is told once (RunReportForm).
void RunReportWindow(ReportKind kind, const ReportCall& request, ReportWork& work);
// The same data step, then the unit's writeFile instead of its window; false with error set when
// the report has no file writer, found no data or was not written. No message comes up: no user
// watches a file written without a window.
bool RunReportFile(ReportKind kind, const ReportCall& request, ReportWork& work, const QString& outPath,
                   QString& error);

}  // namespace nk::repo
