#pragma once
// One report request from start to end: the data set's settings and master lists, the request
// "Temp/Report.BTF" as the program writes it (UTF-16 LE, [REPORT] then [KEYLIST] with KEY1..KEYn
// and COUNT), the key list pruned, the layout loaded, the report's data step and window.
//
// GROUPLIST and KEYn are taken from a raw scan of the file's lines, not through the INI reader,
// so their values reach the lists as written: a KEYn line is split as comma text into code, name
// and members (more fields are dropped, fewer padded); KEYCOUNT, names outside 1..COUNT and a
// GROUPLIST outside [REPORT] are ignored; a later line for the same n replaces an earlier one.
// The list ends with the last key the file holds; a missing n before it is an empty line (none
// when the numbers run past the file's own lines: such a file is damaged). A key line whose code
// an earlier line has is then taken out: a key counts once.
#include <QString>

#include <cstdint>
#include <optional>

#include "data/ReportKind.h"
#include "reports/frame/ReportCall.h"
#include "reports/frame/ReportWork.h"

class QWidget;
namespace nk {
class MemIniFile;
}

namespace nk::repo {

// [SYSTEM] of the data set's settings file (loaded) into the settings globals, then
// CurMonthStart.
void ReadReportSettings(const nk::MemIniFile& Settings);
// [MTYPE], [BRAND], [ACCOUNT] and [CATEGORY] into the master lists; the rate caches reset.
void ReadMasterLists(const nk::MemIniFile& Settings);
// The request file into Request (its title, its kind and the period-end valuation that kind sets),
// SystemStartDate and Work's KeyList; false when it is missing or unreadable (nothing is read
// then).
bool ReadReportRequest(ReportCall& Request, ReportWork& Work);
// Empty when the request's period is sound, else why it is refused: a date text that is no day,
// a period that ends before it starts (nk::RequestPeriodFault).
QString ReportPeriodFault(const ReportCall& Request);
// Regroups the key lines Keys of the account totals by type (ORDER1 = 1) and drops accounts that
// start after the period and the folders left empty, for the reports that list accounts.
void PruneKeyList(const ReportCall& Request, QStringList& Keys);
// The window that made the request (null when none or not found): the report windows' parent.
QWidget* CallerWindow();

// The whole request; returns 1 when a setting was written back into the settings file, else
// 0. Every error is shown and stops the request; none leaves this call.
int ExecuteReportRequest(intptr_t Handle);
// The request without a window: its report's file written to OutPath through the report's data
// step and file writer (ReportUnits().WriteReportFile), all its options at their defaults. False
// with Error set when nothing was written.
bool ExecuteReportFileRequest(const QString& OutPath, QString& Error);

}  // namespace nk::repo
