// The main window's File menu: data-set files (new, open, reopen, save, save as, close), the
// password, the settings dialogs, the backups, the skeleton copy and the end of the program.
// Every command that replaces or closes the data set first leaves the view (LeaveView) and asks
// to save the changes of the open one; a failed open leaves no data set open.
#include "shell/MainFormFileMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "controls/CompoEsControls.h"
#include "platform/MessageDlg.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "shell/Mente.h"
#include "shell/RootSet.h"
#include "shell/Skeleton.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/PassWord.h"
#include "store/TypeDef.h"
#include "viewers/BaseView.h"
#include "viewers/BudView.h"

namespace {

// The section that holds both the password and the backup folder; reads and writes have to use the
// same section and key names or a stored value is not found again.
const QString kSystem = QStringLiteral("SYSTEM");
const QString kUserBkPath = QStringLiteral("UserBkPath");
// GetOpenFileName answers with this text instead of a path when the open failed. It is not empty,
// so OpenAnswer has to test for it before it takes the answer as a file.
const QString kOpenError = QStringLiteral("__OPENERROR");

// UserPath is joined without a separator, so it has to end with a slash. The result ends with one
// too, like that of FolderOf, which lets the two be compared as text.
QString DefaultUserBackupFolder() { return UserPath + QStringLiteral("Data/Backup/"); }

// The folder of user backups remembered in the work copy's settings ([SYSTEM] UserBkPath), else
// the default. The work copy stays when a data set is closed, so its folder is proposed then too.
QString UserBackupFolder() {
  // A missing key yields the default. UserBackupSaveMenuClick relies on this: it deletes the key
  // when the default folder is chosen.
  return IniReadString(nk::WorkSettingsFile(), kSystem, kUserBkPath, DefaultUserBackupFolder());
}

// absolutePath() drops the file name and the slash after the folder, so the slash is put back:
// "D:/bk/a.btk" gives "D:/bk/".
QString FolderOf(const QString& file) { return QFileInfo(file).absolutePath() + QLatin1Char('/'); }

// The hook is a plain function with no window of its own, so it goes through the global MainForm
// and does nothing while that is null.
void ApplyRecentMenuHook(const nk::RecentMenuState& state) {
  if (MainForm != nullptr) MainForm->ShowRecentMenu(state);
}

}  // namespace

namespace nk {

// Reduces the state to three facts and derives each flag from them. The view counts only for a
// viewer, and budgetMode and actualListType only for the register, because those fields can still
// hold the values of an earlier frame.
FileMenuEnabling FileMenuEnabledFor(const FrameState& state, bool importWired, bool exportWired) {
  FileMenuEnabling e;
  const bool open = state.frame == ftViewer || state.frame == ftActual;
  const bool moneyViewer = state.frame == ftViewer && state.view == vtBase;
  const bool actualRegister = state.frame == ftActual && state.budgetMode == amActual;
  e.restore = open;
  e.store = open;
  e.passWord = moneyViewer;
  e.init = moneyViewer;
  // Also allowed with no data set open; RootSetMenuClick then skips the reload.
  e.rootSet = state.frame == ftNone || moneyViewer;
  e.mente = moneyViewer;
  // List type 7 is the one ImportCommand opens the register with. A register of type 6, the Edy
  // list, leaves the import item disabled but still allows the export.
  e.actImport = importWired && (moneyViewer || (actualRegister && state.actualListType == 7 && state.importBtnReady));
  e.actExport = exportWired && (moneyViewer || actualRegister);
  e.userBackupSave = moneyViewer;
  e.userBackupOpen = state.frame == ftNone || moneyViewer;
  e.systemBackupOpen = e.userBackupOpen;
  // Has to come after the three flags it combines: the submenu can be entered as soon as one of
  // its items is usable. With no data set open, the two open items keep it enabled.
  e.backup = e.userBackupSave || e.userBackupOpen || e.systemBackupOpen;
  e.skeleton = moneyViewer;
  e.dbClose = moneyViewer;
  return e;
}

// The date prefix takes 12 characters: 10 for yyyy/mm/dd and 2 for the brackets.
// "<2024/05/01>D:/a.bts" gives "D:/a.bts", and an empty entry gives an empty path.
QString RecentEntryPath(const QString& entry) { return entry.mid(12); }

// Looks at entry 0 alone. The result is added to the index wherever a menu number is turned into
// an entry, as in DataFileMenuClick.
int RecentSkip() { return IsSameFile(DataFileName, RecentEntryPath(RecentDataFiles[0])) ? 1 : 0; }

}  // namespace nk

// --- The menu ------------------------------------------------------------------------------

void TMainForm::BuildFileMenu() {
  // FileMenuClick uses FileItems without a test, so this has to run before the menu can open;
  // ShowRecentMenu returns early while it is null.
  FileItems = new TFileMenuItems;
  TFileMenuItems& m = *FileItems;
  // Makes one item and connects it to a method of the window. A null handler leaves the item
  // unconnected: the import and export items get their commands in BuildExchangeCommands.
  auto item = [this](QMenu* menu, const char* name, const QString& caption, void (TMainForm::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    if (handler != nullptr) connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  m.CreateMenu = item(FileMenu, "CreateMenu", QStringLiteral("新しいデータを作成する(&N)．．．"), &TMainForm::CreateMenuClick);
  m.CreateMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  OpenMenu = item(FileMenu, "OpenMenu", QStringLiteral("他のデータを開く(&O)．．．"), &TMainForm::OpenMenuClick);
  OpenMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  m.ReopenSubMenu = FileMenu->addMenu(QStringLiteral("他のデータを開き直す(&R)"));
  m.ReopenSubMenu->setObjectName(QStringLiteral("ReopenMenu"));
  // A submenu is shown, hidden, enabled and captioned through its action, so that action is kept
  // as ReopenMenu beside the QMenu itself.
  ReopenMenu = m.ReopenSubMenu->menuAction();
  ReopenMenu->setObjectName(QStringLiteral("ReopenMenu"));
  // n is captured by value, so each item keeps its own number. The digit after & is its access
  // key, and the caption is a placeholder until ShowRecentMenu sets the real one.
  for (int n = 1; n <= 9; ++n) {
    QAction* action = m.ReopenSubMenu->addAction(QStringLiteral("&%1 マネーデータベース").arg(n));
    action->setObjectName(QStringLiteral("DataFileMenu%1").arg(n));
    connect(action, &QAction::triggered, this, [this, n] { DataFileMenuClick(n); });
    m.DataFileMenu[n] = action;
  }
  m.ReopenSubMenu->addSeparator();
  // Slot 0 is the last item of the submenu, which leaves slots 1 to 9 equal to the numbers shown
  // to the user.
  m.DataFileMenu[0] = item(m.ReopenSubMenu, "DataFileMenu0", QStringLiteral("参照履歴を消去する(&X)"), &TMainForm::DataFileMenu0Click);
  FileMenu->addSeparator();
  m.RestoreMenu = item(FileMenu, "RestoreMenu", QStringLiteral("上書き保存(&S)"), &TMainForm::RestoreMenuClick);
  m.RestoreMenu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  m.StoreMenu = item(FileMenu, "StoreMenu", QStringLiteral("名前を付けて保存(&A)．．．"), &TMainForm::StoreMenuClick);
  FileMenu->addSeparator();
  m.PassWordMenu = item(FileMenu, "PassWordMenu", QStringLiteral("パスワードの設定(&P)．．．"), &TMainForm::PassWordMenuClick);
  m.InitMenu = item(FileMenu, "InitMenu", QStringLiteral("環境設定(&K)．．．"), &TMainForm::InitMenuClick);
  m.RootSetMenu = item(FileMenu, "RootSetMenu", QStringLiteral("システムファイルの保存先の変更．．．"), &TMainForm::RootSetMenuClick);
  m.MenteMenu = item(FileMenu, "MenteMenu", QStringLiteral("データの再構築--保守--(&M)．．．"), &TMainForm::MenteMenuClick);
  FileMenu->addSeparator();
  m.ActImportMenu = item(FileMenu, "ActImportMenu", QStringLiteral("外部ファイルを取り込む--Import--(&I)．．．"), nullptr);
  m.ActExportMenu = item(FileMenu, "ActExportMenu", QStringLiteral("外部ファイルへ書き出す--Export--(&E)．．．"), nullptr);
  FileMenu->addSeparator();
  m.BackupMenu = FileMenu->addMenu(QStringLiteral("バックアップファイルの管理(&B)"));
  m.BackupMenu->setObjectName(QStringLiteral("BackupMenu"));
  m.BackupMenu->menuAction()->setObjectName(QStringLiteral("BackupMenu"));
  m.UserBackupSaveMenu = item(m.BackupMenu, "UserBackupSaveMenu", QStringLiteral("任意バックアップファイルを作成する(&W)．．．"),
                              &TMainForm::UserBackupSaveMenuClick);
  m.UserBackupOpenMenu = item(m.BackupMenu, "UserBackupOpenMenu", QStringLiteral("任意バックアップファイルを開く(&U)．．．"),
                              &TMainForm::UserBackupOpenMenuClick);
  m.SystemBackupOpenMenu = item(m.BackupMenu, "SystemBackupOpenMenu", QStringLiteral("自動バックアップファイルを開く(&S)．．．"),
                                &TMainForm::SystemBackupOpenMenuClick);
  m.SkeletonMenu = item(FileMenu, "SkeletonMenu", QStringLiteral("ﾃﾞｰﾀを削除して、ｱｶｳﾝﾄとｶﾃｺﾞﾘｰだけのﾃﾞｰﾀを作る(&C)．．．"),
                        &TMainForm::SkeletonMenuClick);
  FileMenu->addSeparator();
  m.DBCloseMenu = item(FileMenu, "DBCloseMenu", QStringLiteral("現在のデータを閉じる(&Z)"), &TMainForm::DBCloseMenuClick);
  m.CloseMenu = item(FileMenu, "CloseMenu", QStringLiteral("終了(&X)"), &TMainForm::CloseMenuClick);

  // The enabling is worked out afresh at each opening, so a frame switch does not have to update
  // these items.
  connect(FileMenu, &QMenu::aboutToShow, this, [this] { FileMenuClick(); });
  nk::SetRecentMenuHook(&ApplyRecentMenuHook);
  // Replaces the placeholder captions at once instead of waiting for the hook or the first opening
  // of the menu.
  ShowRecentMenu(nk::ComputeRecentMenu());
}

void TMainForm::FileMenuClick() {
  nk::FrameState state;
  state.frame = FrameType;
  state.view = ViewType;
  state.budgetMode = BudgetMode;
  state.actualListType = ActualListType;
  nk::MainFormCalls& calls = nk::MainFormServices();
  // The register's import button is asked about only while the register is shown and the call is
  // set; otherwise it counts as not ready.
  state.importBtnReady = FrameType == ftActual && calls.ActualImportBtnReady && calls.ActualImportBtnReady();
  const nk::FileMenuEnabling e = nk::FileMenuEnabledFor(state, true, true);
  TFileMenuItems& m = *FileItems;
  m.CreateMenu->setEnabled(true);
  OpenMenu->setEnabled(true);
  ReopenMenu->setEnabled(true);
  m.RestoreMenu->setEnabled(e.restore);
  m.StoreMenu->setEnabled(e.store);
  m.PassWordMenu->setEnabled(e.passWord);
  m.InitMenu->setEnabled(e.init);
  m.RootSetMenu->setEnabled(e.rootSet);
  m.MenteMenu->setEnabled(e.mente);
  m.ActImportMenu->setEnabled(e.actImport);
  m.ActExportMenu->setEnabled(e.actExport);
  m.BackupMenu->menuAction()->setEnabled(e.backup);
  m.UserBackupSaveMenu->setEnabled(e.userBackupSave);
  m.UserBackupOpenMenu->setEnabled(e.userBackupOpen);
  m.SystemBackupOpenMenu->setEnabled(e.systemBackupOpen);
  m.SkeletonMenu->setEnabled(e.skeleton);
  m.DBCloseMenu->setEnabled(e.dbClose);
  m.CloseMenu->setEnabled(true);
  ShowRecentMenu(nk::ComputeRecentMenu());
}

// The state's arrays start at 0 and the items at 1, hence n - 1. Item 0, which clears the history,
// is left alone.
void TMainForm::ShowRecentMenu(const nk::RecentMenuState& state) {
  if (FileItems == nullptr) return;
  for (int n = 1; n <= 9; ++n) {
    FileItems->DataFileMenu[n]->setText(state.captions[n - 1]);
    FileItems->DataFileMenu[n]->setVisible(state.visible[n - 1]);
  }
  ReopenMenu->setVisible(state.reopenVisible);
}

// --- Opening -------------------------------------------------------------------------------

// The end of every open: the refilled money viewer, or no data set after a failure.
void TMainForm::EndOpen() {
  // The name is the sign of success: callers do not test a result of DBLoad, so an empty
  // DataFileName here means that no data set is open.
  if (!DataFileName.isEmpty()) {
    BtnPanel->update();
    nk::MainFormServices().BaseViewDisp();
    return;
  }
  setWindowTitle(ProgramTitle);
  FrameTypeChange(ftNone, vtBase);
}

// DBConfigClose is given the name of the data set, so it has to run before the name is cleared.
void TMainForm::OpenError() {
  nk::MainFormServices().DBConfigClose(DataFileName);
  DataFileName.clear();
  setWindowTitle(ProgramTitle);
  FrameTypeChange(ftNone, vtBase);
}

// saveAsked is true when the caller has already put the save question, so the user is not asked
// twice. A cancel returns before anything is closed and the open data set stays. The old settings
// are closed under the old name, then the name changes and the new file is loaded.
void TMainForm::OpenChosenFile(const QString& file, bool saveAsked) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (!saveAsked && calls.DBConfirmSave(DataFileName) == mrCancel) return;
  calls.DBConfigClose(DataFileName);
  DataFileName = file;
  ClearUndoInfo();
  DataForm->DBLoad(DataFileName);
  EndOpen();
}

// What an open dialog answered: the open error, nothing, or a file to open.
void TMainForm::OpenAnswer(const QString& answer) {
  if (answer == kOpenError) return OpenError();
  if (answer.isEmpty()) return;
  OpenChosenFile(answer, false);
}

void TMainForm::CreateMenuClick() {
  if (!LeaveView()) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.DBConfirmSave(DataFileName) == mrCancel) return;
  ClearUndoInfo();
  // FormShow runs again only for the answer 1; any other answer ends the command here.
  if (calls.ExecuteStart(3) == 1) FormShow(this);
}

// The save question is not put here but in OpenChosenFile, once a file has been picked, so leaving
// the dialog without a choice asks nothing.
void TMainForm::OpenMenuClick() {
  if (!LeaveView() || DataForm == nullptr) return;
  OpenAnswer(DataForm->GetOpenFileName(DataFileName, UserPath + QStringLiteral("Data/"), 1));
}

// n runs from 1 to 9. With the open data set in entry 0 the skip is 1, so item 1 means entry 1 and
// item 9 means entry 9; the list therefore needs ten entries. Without a skip, item 1 means entry
// 0.
void TMainForm::DataFileMenuClick(int n) {
  if (!LeaveView() || DataForm == nullptr) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  // The entry is taken before the save question: saving reorders the recent list.
  const QString path = nk::RecentEntryPath(RecentDataFiles[n - 1 + nk::RecentSkip()]);
  if (calls.DBConfirmSave(DataFileName) == mrCancel) return;
  ClearUndoInfo();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    ShowInfoMessage(QStringLiteral("指定のデータは存在しません。"));
    return;
  }
  // suffix() returns the text after the last dot, without the dot. "a.bts" becomes ".BTS" and
  // passes in any letter case; "a.bts.old" becomes ".OLD" and is refused.
  if (QLatin1Char('.') + QFileInfo(path).suffix().toUpper() != QLatin1String(".BTS")) {
    ShowInfoMessage(QStringLiteral("データは拡張子が bts のファイルです。"));
    return;
  }
  // The data set is already open, so closing and loading it again is spared.
  if (path == DataFileName) return;
  OpenChosenFile(path, true);
}

void TMainForm::DataFileMenu0Click() {
  const int skip = nk::RecentSkip();
  // Starts after the entry of the open data set, which therefore stays. Entries are emptied rather
  // than removed, so the list keeps the length that DataFileMenuClick indexes into.
  for (int i = skip; i < int(RecentDataFiles.size()); ++i) RecentDataFiles[i].clear();
  UpdateRecentFiles();
}

// The dialog starts in the remembered backup folder with no file proposed. The answer goes the
// same way as that of OpenMenuClick, save question included.
void TMainForm::UserBackupOpenMenuClick() {
  if (DataForm == nullptr) return;
  OpenAnswer(DataForm->GetOpenFileName(QString(), UserBackupFolder(), 2));
}

// Automatic backups lie in Backup/ directly below UserPath, a fixed folder that the remembered
// user folder does not affect.
void TMainForm::SystemBackupOpenMenuClick() {
  if (DataForm == nullptr) return;
  OpenAnswer(DataForm->GetOpenFileName(QString(), UserPath + QStringLiteral("Backup/"), 2));
}

// --- Saving and closing --------------------------------------------------------------------

void TMainForm::MoneyViewerRefresh() {
  BaseViewFrame->update();
  // The budget viewer is repainted and focused on its own; without a selected cell the focus goes
  // to BudGrid.
  if (FrameType == ftViewer && ViewType == vtBud && BudView != nullptr) {
    BudView->BudGrid->InvalidateGrid();
    BudView->BudGridS->InvalidateGrid();
    QWidget* selected = BudView->SelectCell.Grid();
    (selected != nullptr ? selected : BudView->BudGrid)->setFocus();
    return;
  }
  // With the register or another viewer in front, the update of BaseViewFrame above is all that
  // happens and the focus stays where it is.
  if (FrameType != ftViewer || ViewType != vtBase || BaseView == nullptr) return;
  for (TDrawGrid* g : {BaseView->AccGrid, BaseView->AccGridS, BaseView->CatGrid, BaseView->CatGridS}) g->InvalidateGrid();
  TDrawGrid* focus = BaseView->SelectCell.Grid;
  // No cell is selected, so the focus goes to the grid of the side that was last active.
  if (focus == nullptr) focus = BaseView->ActiveGrid == btCat ? BaseView->CatGrid : BaseView->AccGrid;
  focus->setFocus();
}

// Despite its name this is the overwriting save behind Ctrl+S. The viewer is refreshed only when
// DBRestore reports success.
void TMainForm::RestoreMenuClick() {
  if (!LeaveView() || DataForm == nullptr) return;
  ClearUndoInfo();
  if (DataForm->DBRestore(DataFileName)) MoneyViewerRefresh();
}

void TMainForm::StoreMenuClick() {
  if (!LeaveView() || DataForm == nullptr) return;
  ClearUndoInfo();
  if (DataForm->DBStore(DataFileName)) MoneyViewerRefresh();
}

// The save question comes first, as a cancel must leave everything open. The name is cleared
// before UpdateRecentFiles because RecentSkip compares the first entry with DataFileName.
void TMainForm::DBCloseMenuClick() {
  if (!LeaveView()) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (calls.DBConfirmSave(DataFileName) == mrCancel) return;
  calls.DBConfigClose(DataFileName);
  DataFileName.clear();
  ClearUndoInfo();
  UpdateRecentFiles();
  setWindowTitle(ProgramTitle);
  FrameTypeChange(ftNone, vtBase);
}

// close() sends the window a close event, which can still be refused, so nothing is asked here.
void TMainForm::CloseMenuClick() { close(); }

// --- Settings, backups, tools --------------------------------------------------------------

void TMainForm::PassWordMenuClick() {
  const QString settings = nk::WorkSettingsFile();
  const QString old = IniReadString(settings, kSystem, QStringLiteral("PassWord"), QString());
  // ChangePassWord takes the current value in this variable and leaves the new one in it; old is
  // kept to tell whether anything changed.
  QString stored = old;
  const QRect g = geometry();
  // The dialog is given the centre of the window: left 100 and width 800 give x = 500. A negative
  // result or an unchanged password ends the command without marking the data set as changed.
  if (ChangePassWord(ProgramTitle, stored, g.left() + g.width() / 2, g.top() + g.height() / 2) < 0 || stored == old) return;
  // The new password holds only once it is in the data set's settings.
  if (!IniWriteString(settings, kSystem, QStringLiteral("PassWord"), stored)) {
    MessageDlg(QStringLiteral("パスワードを保存できませんでした。"), mtError, mbOK);
    return;
  }
  // The password was written to the work copy's settings, so the data set itself has it only after
  // a save.
  DataChanged = true;
}

void TMainForm::RootSetMenuClick() {
  if (ExecuteRootSet() != 1) return;
  // The settings are closed and the folders made before the data set is loaded again under the
  // same name. With no data set open, the folders are all that is needed.
  nk::MainFormServices().DBConfigClose(DataFileName);
  MakeUserFolders();
  if (DataFileName.isEmpty() || DataForm == nullptr) return;
  DataForm->DBLoad(DataFileName);
  EndOpen();
}

void TMainForm::MenteMenuClick() { ExecuteMente(); }

void TMainForm::UserBackupSaveMenuClick() {
  if (DataForm == nullptr) return;
  const QString folder = UserBackupFolder();
  // completeBaseName() cuts only the last suffix: "home.2024.bts" is proposed as "home.2024.btk".
  const QString proposed = folder + QFileInfo(DataFileName).completeBaseName() + QStringLiteral(".btk");
  const QString target = DataForm->GetBackupSaveFileName(proposed);
  if (target.isEmpty()) return;
  const bool changed = DataChanged;
  const bool written = DataForm->DBBackupSave(target);
  // A backup neither changes nor saves the data set.
  DataChanged = changed;
  // Only a folder the backup was written to is remembered: one that failed is not proposed again.
  if (written) {
    // The data set remembers the folder of its user backups when it is not the default one.
    const QString chosen = FolderOf(target);
    // Compared without regard to case, so a folder that differs only in its letters' case does not
    // rewrite the setting or mark the data set as changed.
    if (chosen.toUpper() != folder.toUpper()) {
      const QString settings = nk::WorkSettingsFile();
      // The default folder is stored as a missing key, so it keeps following UserPath.
      if (chosen.toUpper() != DefaultUserBackupFolder().toUpper()) IniWriteString(settings, kSystem, kUserBkPath, chosen);
      else IniDeleteKey(settings, kSystem, kUserBkPath);
      // Has to stay below the line that puts the old flag back, which would otherwise wipe out
      // this change.
      DataChanged = true;
    }
  }
  // Reached after a failed backup too, but not when the dialog was left without a file.
  MoneyViewerRefresh();
}

void TMainForm::SkeletonMenuClick() {
  ExecuteSkeleton();
  MoneyViewerRefresh();
}
