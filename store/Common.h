#pragma once
// Unit Common: the small services through which the program touches the outside world. The INI
// access, the comma-text conversions and the numbered-list sections are in store/CommonIni.h;
// this file holds the rest: file names, outside programs, the registry values, the recent
// data-set list of "Nokaru6.ini", the colour scheme, the grid metrics and the rebuild log.
// Window thread only; the state they keep is the program-wide state of store/TypeDef.h.
//
// Windows forms replaced on Linux:
// - Paths are separated by "/" (SplitPath); there are no drives or network roots.
// - File names are compared as the file system compares them: with regard to case.
// - GetLongFileName gives the path unchanged ("~" is an ordinary character here).
// - RunAndWait takes the program and its arguments as a list and never goes through a shell.
// - On the command line an argument is a switch when it begins with "/" and holds no further
//   "/"; any other argument (an absolute path such as "/home/u/Data/a.bts" included) names a
//   data set.
#include <QString>
#include <QStringList>

#include <array>

#include "platform/Color.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "store/CommonIni.h"
#include "store/TypeDef.h"

// --- Files ----------------------------------------------------------------------------------

// Splits at the last "/": Name is what follows it, Dir what precedes it without the final "/".
// A name directly in the file-system root gets Dir "/" (so the root stays distinguishable from
// "no folder"); a path without "/" gets an empty Dir.
void SplitPath(const QString& Path, QString& Dir, QString& Name);
// The long form of a path; on Linux the path itself.
QString GetLongFileName(const QString& Path);
// True when both name the same file: the full paths (symbolic links resolved where the files
// exist) are equal. An empty name names no file.
bool IsSameFile(const QString& A, const QString& B);

// --- INI files (each call opens the file for that call only) ----------------------------------

// One value; the default when the file, the section or the key is missing (or, for an integer,
// when the text is not a number).
int IniReadInteger(const QString& FileName, const QString& Section, const QString& Key, int Default);
QString IniReadString(const QString& FileName, const QString& Section, const QString& Key, const QString& Default);
// Change one value and write the whole file at once. Failures are ignored by the program (the
// file keeps its old contents); the result tells whether the file was written. A file in the
// ANSI code page that is given a value outside it is rewritten as UTF-16 first, so the value is
// stored as it is instead of with '?' in it.
bool IniWriteInteger(const QString& FileName, const QString& Section, const QString& Key, int Value);
bool IniWriteString(const QString& FileName, const QString& Section, const QString& Key, const QString& Value);
bool IniDeleteKey(const QString& FileName, const QString& Section, const QString& Key);

// --- Outside programs ---------------------------------------------------------------------

// Starts Program with Arguments and waits, without a time-out, until it has ended. Shows nothing
// when it cannot be started: the result says whether it started and how it ended, for callers
// that report it. The caller disables its window meanwhile.
nk::ProcessResult RunAndWait(const QString& Program, const QStringList& Arguments);

// --- Registry -----------------------------------------------------------------------------

// The key's default value; empty when the key does not exist.
QString RegReadString(HKEY Root, const QString& KeyPath);
// Stores Value as the key's default value, creating the key. Only the current user's root is
// accepted; any other shows "not enabled" and writes nothing. False when nothing was written.
bool RegWriteString(HKEY Root, const QString& KeyPath, const QString& Value);

// --- Recent data sets ----------------------------------------------------------------------

// Builds DataFileName and RecentDataFiles from "Nokaru6.ini" and the command line; True when the
// command line named a data set.
bool LoadDataFileList();
// Brings the recent list up to date, writes it to UserPath + "Nokaru6.ini" (failures ignored) and
// clears DataChanged.
void SaveDataFileList();
// Puts the open data set at the top of RecentDataFiles, drops stale entries and relabels the
// reopen menu through the hook of nk::SetRecentMenuHook.
void UpdateRecentFiles();
// Always True: the root folder may be changed while no changes are pending.
bool CanChangeRootPath();

// --- Display ------------------------------------------------------------------------------

// Sets SchemeColors for the pattern (0, 1, 2) and the check-button colour (0, 1); other values
// keep the current ones. Then every registered colour-scheme hook repaints.
void SetColorScheme(int ColorPattern, int ShutBtnColor);
// Derives the grid metrics from FontSize, FldLength, BaseNameSize and AccSTypeMode.
void CalcGridMetrics();

// --- Other ---------------------------------------------------------------------------------

// Appends Line and CR LF to UserPath + "Output/DBCheck.txt" in the ANSI code page, creating the
// file when missing. False when it could not be written.
bool WriteCheckLog(const QString& Line);

// Raises RateMsgPending when the rate notice is wanted (RateMsg) and the account's currency, or
// else the brand's, is not the base currency. The register shows the notice when it closes.
void CheckRateMsg(const QString& AccNo, const QString& Brand = QString());

namespace nk {

// The path as given when that file exists; otherwise the file of that name in the same folder
// found without regard to case (installations spell "SYSTEM.BTF" and "System.BTF" both ways);
// otherwise the path as given.
QString ResolveFileCase(const QString& path);

// True when an argument of the command line is a switch (see the top of this file).
bool IsSwitchArgument(const QString& argument);

// The reopen menu as UpdateRecentFiles leaves it: item n (1..9) has captions[n-1] and is shown
// when visible[n-1]; the parent item is shown when reopenVisible.
struct RecentMenuState {
  std::array<QString, 9> captions;
  std::array<bool, 9> visible{};
  bool reopenVisible = false;
};
// The menu for the current RecentDataFiles and DataFileName.
RecentMenuState ComputeRecentMenu();
// The main window's relabelling of its reopen menu; called by every UpdateRecentFiles.
using RecentMenuHook = void (*)(const RecentMenuState&);
void SetRecentMenuHook(RecentMenuHook hook);

// Colours the colour scheme gives beside SchemeColors.
constexpr TColor kSchemeWindowColor = RGBColor(224, 224, 224);     // main window and its button panel
constexpr TColor kSchemeGridColor = RGBColor(221, 215, 197);       // register frame and grids
constexpr TColor kSchemeMovedCellColor = RGBColor(255, 255, 128);  // check-list grids: moved cell
constexpr TColor kSchemeSelectedRowColor = RGBColor(224, 255, 255);  // check-list grids: selected row
// The scheme colours of a pattern and check-button colour, without applying them.
TSchemeColors SchemeColorsFor(const TSchemeColors& current, int colorPattern, int shutBtnColor);
// Repainters that apply SchemeColors (main window, viewer and register frames, shared controls);
// SetColorScheme calls each registered one in order of registration. Registering twice is
// harmless.
using ColorSchemeHook = void (*)();
void AddColorSchemeHook(ColorSchemeHook hook);
void RemoveColorSchemeHook(ColorSchemeHook hook);

struct GridMetrics {
  int CharWidth = 0, CharHeight = 0, RowHeight = 0, Level0RowHeight = 0, Level1RowHeight = 0, RegisterRowHeight = 0,
      ValueColWidth = 0, RatioColWidth = 0, NameColWidth = 0, BoldCharWidth = 0, BoldCharHeight = 0;
};
// The metrics from the digit sizes and the width settings (the arithmetic of CalcGridMetrics).
GridMetrics ComputeGridMetrics(int charWidth, int charHeight, int boldCharWidth, int boldCharHeight, int fldLength,
                               int baseNameSize, int accSTypeMode);

}  // namespace nk
