#pragma once
// Program-wide state of the report library, beside the engine's own (store/TypeDef.h).
//
// The library links the engine's static libraries, so the engine's globals (UserPath,
// TempDBPath, AccountList, CategoryList, MTypeList, BrandList, BaseMTypeKey, the settings of
// [SYSTEM], the rate caches, GraphColors) are the library's as well: inside the loaded module
// they are its own copies, never the host program's (the module is linked with hidden
// visibility and its static libraries' symbols excluded from export). This header declares only
// what the engine lacks: a few settings of the library's windows. The request read
// from "Temp/Report.BTF", its title and kind included, is no global: it is one value
// (reports/frame/ReportCall.h), and the call's key lists another (reports/frame/ReportWork.h),
// handed to the data step, the window and the file writer.
//
// Start-up (StartReportLibrary) runs once per load of the library: it finds the folders as
// the program does but creates none, writes no registry value and empties no log; the
// program has made UserPath, its "Temp/" folder and the work copy of the data set before any
// request. The helpers are locale-free, so no process-wide format is set.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

#include "controls/TStringListEs.h"
#include "data/ReportRequest.h"
#include "platform/DateTime.h"
#include "platform/Gdi.h"
#include "store/TypeDef.h"

extern bool SettingsChanged;     // a setting was written back into the data set's settings file
// The amount column of the account totals a drill-down opens on (0 increase, 1 decrease, 2
// valuation, 3 closing balance), and whether the line is an account's own-currency copy.
extern Integer DrillColumnKind;
extern bool DrillIsMLine;

// Width in screen pixels of the digit "9" of "ＭＳ ゴシック" at 9 points: the unit of every
// report column width.
extern Integer ReportCharWidth;

namespace nk::repo {

// Colours of the library's check-list frames, set by the start-up: the dragged cell, the grid,
// the tree marks and the selected row.
constexpr TColor kReportMoveCellColor = 0x0280FFFF;
constexpr TColor kReportGridColor = 0x02C5D7DD;
constexpr TColor kReportLevelMarkColor = 0x0200FF37;
constexpr TColor kReportSelectRowColor = 0x02FFFFE0;

// The start-up of the library: runs once per load (later calls do nothing) and needs the
// host's QApplication for the font measurement. Returns true when it ran now.
bool StartReportLibrary();
// Whether the start-up has run in this load.
bool ReportLibraryStarted();
// The finalization: frees the lists and the printer object, empties the paths, names and base
// currency and releases the rate caches; the next StartReportLibrary runs again.
void FinishReportLibrary();

}  // namespace nk::repo
