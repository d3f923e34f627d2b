#pragma once
// The one hand-off of a report or graph request to the report library or the graph library.
// Every caller (the report menu, the viewers, today's status, the diary list, the register, the
// investment analysis) fills a ReportRequest and runs ExecuteReportRequest.
//
// Files, under UserPath:
//   Temp/Report.BTF    the request: an INI text in UTF-16 LE with its mark FF FE, CR LF lines,
//                      "[REPORT]" first (REPORTNAME first, then the caller's keys in the order
//                      given), then "[KEYLIST]" (KEY1 .. KEYn, then COUNT=n) when the caller has
//                      a key list, then the caller's own list sections; a blank line after each
//                      section. Values of KEYn and GROUPLIST are comma text (store/CommonIni.h).
//   Temp/RepoData.BTF  the caller's data rows, one comma-text line each (plainRows: one value
//                      per line, unquoted), UTF-16 LE with its mark (the register: CP932). Deleted when a request has no rows: the
//                      report library treats its presence as meaningful (the diary report).
// Under TempDBPath, Nokaru.BTF gets [ACCOUNT] and [CATEGORY] from AccountList and CategoryList
// before the call, so the library sees the lists as they are in memory.
//
// The libraries are loaded by absolute path from the program folder and never unloaded. Their
// export takes the calling window's native id and returns 1 when the library wrote a setting
// back into Nokaru.BTF (the data set is then marked changed), else 0.
//
// Unlike a plain write-and-call, a request whose files could not all be written is never made:
// the library would otherwise show the previous request. The old Report.BTF is removed first;
// a failed list flush, request, rows file or removal of an old rows file shows a message and
// skips the call. A library or export that is missing shows a message too. In every case the
// calling window is enabled again.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

#include "data/CataloguePickLists.h"

class QWidget;

// The title of the request being prepared: the pick lists' SelectedReportName under the name the
// report callers use (one variable). Every caller sets it; the report menu reopens on it.
inline QString& ReportName = SelectedReportName;

namespace nk {

enum class ReportLibrary { Report, Graph };

// File names of the two libraries in the program folder.
inline constexpr char kReportLibraryFile[] = "libNKRepo6.so";
inline constexpr char kGraphLibraryFile[] = "libNKGrf6.so";

struct ReportRequest {
  ReportLibrary library = ReportLibrary::Report;  // which library gets the request
  QString reportName;                              // REPORTNAME; also becomes ReportName
  QList<QPair<QString, QString>> keys;             // further [REPORT] keys, in writing order
  QList<QStringList> keyList;                      // fields of KEY1 .. KEYn; empty: no [KEYLIST]
  bool flushLists = true;                          // write AccountList / CategoryList first
  // The caller's own list sections, added to the written request file; false on failure.
  std::function<bool(const QString& requestFile)> addSections;
  std::optional<QList<QStringList>> rows;          // RepoData.BTF rows; none: delete the file
  bool ansiRows = false;                           // rows in CP932 instead of UTF-16
  bool plainRows = false;                          // one value per row, written as it stands
  QWidget* window = nullptr;                       // the calling window, disabled meanwhile
};

// "left,top,width,height" of the library windows inside a work area: a sixth of the width and
// height in from the left and top, two thirds of the width and height in size.
QString ReportBoundsText(int left, int top, int width, int height);
// The same for the work area of the monitor at the reference window's centre.
QString ReportBounds(const QWidget* reference);
// Appends SystemStartDate and OperationMode (when withStartDate) and Bounds to request.keys.
void AddCommonReportKeys(ReportRequest& request, const QWidget* reference, bool withStartDate = true);

QString ReportRequestPath();  // UserPath + "Temp/Report.BTF"
QString RepoDataPath();       // UserPath + "Temp/RepoData.BTF"
QString ReportLibraryPath(ReportLibrary library);

// Writes the request file afresh (old file removed first); false when it could not be written.
bool WriteReportFile(const QString& path, const ReportRequest& request);
// Writes the rows file, or removes it when request.rows is empty; false on failure.
bool WriteRepoDataFile(const QString& path, const ReportRequest& request);
// The account and category lists into the data set's settings file; false on failure.
bool FlushReportLists();

// Runs the whole hand-off. Returns the library's result, or -1 when no call was made (a
// message was shown).
int ExecuteReportRequest(const ReportRequest& request);

// The library call, replaceable by tests: loads the library, looks up its export and calls it
// with windowId. Returns the result, or -1 with error set when it could not be called.
struct ReportLibraryCalls {
  std::function<int(ReportLibrary library, intptr_t windowId, QString& error)> Call;
};
ReportLibraryCalls& ReportLibraryServices();
void ResetReportLibraryCalls();

}  // namespace nk
