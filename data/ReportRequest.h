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
// The report and graph libraries read the request back into the same value (ReadReportFile):
// the [REPORT] keys in file order (a name that appears twice counts once, its first value), and
// [KEYLIST] from a scan of the file's lines, so that each KEYn keeps its place by number. The
// value keeps the file as the INI reader read it too, with the caller's own list sections
// ([INVEST], [BRATE], [PFOLIO], [BUDGET] ...), which the report library's view windows read.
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
#include <memory>
#include <optional>

#include "data/CataloguePickLists.h"
#include "data/RequestChecks.h"
#include "platform/DateTime.h"

class QWidget;

namespace nk {
class MemIniFile;
}

// The title of the request being prepared: the pick lists' SelectedReportName under the name the
// report callers use (one variable). Every caller sets it; the report menu reopens on it.
inline QString& ReportName = SelectedReportName;

namespace nk {

enum class ReportLibrary { Report, Graph };

// File names of the two libraries in the program folder.
inline constexpr char kReportLibraryFile[] = "libNKRepo6.so";
inline constexpr char kGraphLibraryFile[] = "libNKGrf6.so";

// Names in the request file. The [REPORT] keys the menu writes and both libraries read:
inline constexpr QLatin1String kReportSection("REPORT");
inline constexpr QLatin1String kKeyListSection("KEYLIST");
inline constexpr QLatin1String kReportNameKey("REPORTNAME");
inline constexpr QLatin1String kReportDate1Key("REPORTDATE1");    // period start "yyyy/mm/dd"
inline constexpr QLatin1String kReportDate2Key("REPORTDATE2");    // period end
inline constexpr QLatin1String kReportSDate1Key("REPORTSDATE1");  // second period start
inline constexpr QLatin1String kReportSDate2Key("REPORTSDATE2");  // second period end
inline constexpr QLatin1String kCatLevelKey("CATLEVEL");          // deepest category level shown
inline constexpr QLatin1String kOrder1Key("ORDER1");              // report options, by report
inline constexpr QLatin1String kOrder2Key("ORDER2");
inline constexpr QLatin1String kOrder3Key("ORDER3");
inline constexpr QLatin1String kSystemStartDateKey("SystemStartDate");
inline constexpr QLatin1String kOperationModeKey("OperationMode");
inline constexpr QLatin1String kBoundsKey("Bounds");            // "left,top,width,height"
inline constexpr QLatin1String kGroupListKey("GROUPLIST");      // comma text of memo group codes
inline constexpr QLatin1String kSelectGroupKey("SELECTGROUP");  // the group label of the windows
inline constexpr QLatin1String kCountKey("COUNT");              // [KEYLIST]: the number of keys
// The keys of the viewers' and the investment analysis' own reports:
inline constexpr QLatin1String kInvTypeKey("InvType");
inline constexpr QLatin1String kInvestDateKey("InvestDate");
inline constexpr QLatin1String kInvKindKey("InvKind");
inline constexpr QLatin1String kAsBaseMTypeKey("AsBaseMType");
inline constexpr QLatin1String kBRateIndexKey("BRateIndex");
inline constexpr QLatin1String kBRateBrandKey("BRateBrand");
inline constexpr QLatin1String kBRateMTypeKey("BRateMType");
inline constexpr QLatin1String kBRateDateTypeKey("BRateDateType");
inline constexpr QLatin1String kBrandNameKey("BrandName");
inline constexpr QLatin1String kMTypeNameKey("MTypeName");
inline constexpr QLatin1String kPFolioTypeKey("PFolioType");
inline constexpr QLatin1String kPFolioOrderKey("PFolioOrder");
inline constexpr QLatin1String kDispUnitKey("DispUnit");
inline constexpr QLatin1String kColSizeKey("ColSize");
inline constexpr QLatin1String kColSizeSKey("ColSizeS");
inline constexpr QLatin1String kTotalModeKey("TotalMode");
inline constexpr QLatin1String kActObjRecCodeKey("ActObjRecCode");
inline constexpr QLatin1String kActualTypeTitleKey("ActualTypeTitle");
inline constexpr QLatin1String kHeaderTitleKey("HeaderTitle");

// "from ～ to": the period as the report and graph windows and files show it.
QString PeriodText(const QString& from, const QString& to);

struct ReportRequest {
  ReportLibrary library = ReportLibrary::Report;  // which library gets the request
  QString reportName;                              // REPORTNAME; also becomes ReportName
  QList<QPair<QString, QString>> keys;             // further [REPORT] keys, in writing order
  // Fields of KEY1 .. KEYn; empty: no [KEYLIST]. As read, an empty entry is a number the file
  // lacks before its last key.
  QList<QStringList> keyList;
  bool flushLists = true;                          // write AccountList / CategoryList first
  // The caller's own list sections, added to the written request file; false on failure.
  std::function<bool(const QString& requestFile)> addSections;
  std::optional<QList<QStringList>> rows;          // RepoData.BTF rows; none: delete the file
  bool ansiRows = false;                           // rows in CP932 instead of UTF-16
  bool plainRows = false;                          // one value per row, written as it stands
  QWidget* window = nullptr;                       // the calling window, disabled meanwhile
  // The file as the INI reader read it (ReadReportFile): every section, the caller's own list
  // sections included. Null for a request that was not read from a file.
  std::shared_ptr<const MemIniFile> file;

  // The value of a [REPORT] key (names compare without regard to case), as the INI reader
  // gives it; empty when the request has none.
  QString Text(QLatin1String key) const;
  bool Has(QLatin1String key) const;
  // The key as a whole number (decimal, or hex "$1F" / "0x1F"); def when missing or no number.
  int Number(QLatin1String key, int def) const;
  // Sets a key: its first entry replaced, or a new one added at the end.
  void Set(QLatin1String key, const QString& value);

  QString Date1() const { return Text(kReportDate1Key); }
  QString Date2() const { return Text(kReportDate2Key); }
  QString SDate1() const { return Text(kReportSDate1Key); }
  QString SDate2() const { return Text(kReportSDate2Key); }
  int CatLevel() const { return Number(kCatLevelKey, 3); }
  int Order1() const { return Number(kOrder1Key, 0); }
  int Order2() const { return Number(kOrder2Key, 0); }
  int Order3() const { return Number(kOrder3Key, 0); }
  int InvType() const { return Number(kInvTypeKey, 0); }
  QString SelectGroup() const { return Text(kSelectGroupKey); }
  // GROUPLIST split as comma text; no entries when the request has no GROUPLIST.
  QStringList GroupList() const;
  // SystemStartDate; 0 when it is missing or no date.
  TDateTime StartDate() const;
  // Bounds, each part held to a screen's range (ReadRequestBounds).
  RequestBounds Bounds() const;
  // "REPORTDATE1 ～ REPORTDATE2".
  QString PeriodText() const;
};

// The request file at path into request (its library, window and rows left as they are); false
// when the file is missing or cannot be read. KEYn lines are taken by number from 1 to [KEYLIST]
// COUNT, split as comma text; a later line for the same n replaces an earlier one; KEYCOUNT and
// other names are no keys. The list ends with its last key; a missing n before it leaves an empty
// entry, unless the numbers run past the file's own lines (a damaged file): then the keys are
// taken in order without empty entries.
bool ReadReportFile(const QString& path, ReportRequest& request);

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
