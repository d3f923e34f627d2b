#pragma once
// The main window's File menu: its items, and which of them are enabled for a frame state.
// The commands are methods of TMainForm (shell/MainFormFileMenu.cpp).
#include <QString>

#include "shell/MainFormFrames.h"

class QAction;
class QMenu;

namespace nk {

// Which File items are enabled when the menu opens. CreateMenu, OpenMenu, ReopenMenu and
// CloseMenu are always enabled.
struct FileMenuEnabling {
  bool restore = false;           // RestoreMenu: save
  bool store = false;             // StoreMenu: save as
  bool passWord = false;          // PassWordMenu
  bool init = false;              // InitMenu: environment settings
  bool rootSet = false;           // RootSetMenu: system folder
  bool mente = false;             // MenteMenu: data rebuild
  bool actImport = false;         // ActImportMenu
  bool actExport = false;         // ActExportMenu
  bool userBackupSave = false;    // UserBackupSaveMenu
  bool userBackupOpen = false;    // UserBackupOpenMenu
  bool systemBackupOpen = false;  // SystemBackupOpenMenu
  bool backup = false;            // BackupMenu: any of its three items
  bool skeleton = false;          // SkeletonMenu
  bool dbClose = false;           // DBCloseMenu
};

// The rules of the menu for state; importWired / exportWired tell whether the import and export
// windows are part of the program (their items stay disabled until they are).
FileMenuEnabling FileMenuEnabledFor(const FrameState& state, bool importWired, bool exportWired);

// The path of recent entry text ("<yyyy/mm/dd>" + path).
QString RecentEntryPath(const QString& entry);
// The entries the reopen items skip: 1 when the first entry is the open data set, else 0.
int RecentSkip();

}  // namespace nk

// The File menu's items, in menu order.
struct TFileMenuItems {
  QAction* CreateMenu = nullptr;
  QAction* RestoreMenu = nullptr;
  QAction* StoreMenu = nullptr;
  QAction* PassWordMenu = nullptr;
  QAction* InitMenu = nullptr;
  QAction* RootSetMenu = nullptr;
  QAction* MenteMenu = nullptr;
  QAction* ActImportMenu = nullptr;
  QAction* ActExportMenu = nullptr;
  QMenu* BackupMenu = nullptr;
  QAction* UserBackupSaveMenu = nullptr;
  QAction* UserBackupOpenMenu = nullptr;
  QAction* SystemBackupOpenMenu = nullptr;
  QAction* SkeletonMenu = nullptr;
  QAction* DBCloseMenu = nullptr;
  QAction* CloseMenu = nullptr;
  QMenu* ReopenSubMenu = nullptr;
  QAction* DataFileMenu[10] = {};  // [1]..[9] the recent data sets, [0] clear the history
};
