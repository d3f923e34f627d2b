#pragma once
// TMainForm: the one main window. This file holds its components and its life: creation (update
// check, placement from the per-user settings file "Nokaru6.ini", the last data set or the start
// panel), the show handler that loads an opened data set and makes the monthly backup, the close
// query that closes the view and the data set and stores the placement, and the resize handler
// that remembers the normal placement.
//
// Per-user settings, UserPath + "Nokaru6.ini", section [FORM]:
//   FormBounds  left,top,width,height of the normal placement (client geometry); a missing or
//               malformed field takes the default placement's value
//   FormState   "Max" (default), "Min" or "Normal"
//   StartPanel  0 (default): show the start panel; other: open the last data set directly
//
// Frame switching lives in MainFormFrames.cpp, key and wheel routing in MainFormKeys.cpp, the
// speed bar in SpeedBar.cpp. Calls into the data module, the view frames and windows of other
// units go through nk::MainFormServices() (shell/MainFormCalls.h).
#include <QMainWindow>
#include <QRect>
#include <QString>

#include <functional>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QAction;
class QFrame;
class QKeyEvent;
class QWheelEvent;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;
class TBaseViewFrame;
class TComboEs;
class TBudViewFrame;
class TPanelEs;
class TSpeedButtonEs;
struct TEditMenuItems;
struct TFileMenuItems;
namespace nk {
struct MenuState;
struct RecentMenuState;
}

class TInfoViewFrame;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Event handlers. FormShow is also called directly after a data set was opened or created.
  void FormCreate(QObject* Sender);
  void FormShow(QObject* Sender);
  void FormCloseQuery(QObject* Sender, bool& CanClose);
  void FormDestroy(QObject* Sender);
  void FormResize(QObject* Sender);
  // The window's own resizes and moves reach FormResize until a data set's settings are read;
  // from then on only the money viewer's layout calls it (a move still takes the place).
  bool FormResizeAttached = true;

  // --- Frames and keys (MainFormFrames.cpp, MainFormKeys.cpp) ---
  // The only change of FrameType / ViewType: brings that frame to the front and enables only it,
  // sets the speed bar's enabled states, SearchBtn's hint and the File menu's open captions.
  void FrameTypeChange(TFrameType FT, TViewType VT);
  // Puts the register into the ActualFrame slot and fills the calls that reach it
  // (MainFormActual.cpp).
  void BuildActualFrame();
  // View commands (View menu items and speed buttons).
  void BaseViewMenuClick();
  void BudViewMenuClick();
  void InfoMenuClick();
  void InvestMenuClick();
  // Today's status (MainFormInfoView.cpp): the view in the InfoViewFrame slot.
  TInfoViewFrame* InfoView = nullptr;
  QAction* InfoMenu = nullptr;
  // The steps that leave the current view before a data-set command or the close: false when
  // the command must stop (a register being filled or bulk-deleted, or one that stays open).
  bool LeaveView();
  // Key and wheel routing; the form sees keys and the wheel before its controls. Key is a Qt
  // key code; setting it to 0 swallows the key.
  void FormKeyDown(int& Key, unsigned Shift);
  void FormKeyUp(int& Key, unsigned Shift);
  void FormMouseWheelDown(unsigned Shift, bool& Handled);
  void FormMouseWheelUp(unsigned Shift, bool& Handled);

  // --- Speed bar (SpeedBar.cpp) ---
  void ApplyBtnCaption();
  void ApplyIconLayout();
  void CenterBtnLabel(QWidget* Label, QWidget* Control);
  void BtnPanelMenuClick();
  void BtnCaptionMenuClick();
  void BtnPopMenuPopup();
  // Option menu: the tool-bar layout dialog; on OK the bar is laid out again.
  void IconSetMenuClick();
  // Speed-bar control k (1..12, the numbers of IconIndex1..12) and its caption label.
  QWidget* SpeedBarControl(int k) const;
  QLabel* SpeedBarLabel(int k) const;

  // --- File menu (MainFormFileMenu.cpp); DataFileMenuClick takes the item's number 1..9 ---
  void FileMenuClick();
  void CreateMenuClick();
  void OpenMenuClick();
  void DataFileMenuClick(int n);
  void DataFileMenu0Click();
  void RestoreMenuClick();
  void StoreMenuClick();
  void PassWordMenuClick();
  void RootSetMenuClick();
  void MenteMenuClick();
  void UserBackupSaveMenuClick();
  void UserBackupOpenMenuClick();
  void SystemBackupOpenMenuClick();
  void SkeletonMenuClick();
  void DBCloseMenuClick();
  void CloseMenuClick();
  // Relabels the reopen items (the hook of UpdateRecentFiles).
  void ShowRecentMenu(const nk::RecentMenuState& state);
  // --- Edit menu (MainFormEditMenu.cpp) ---
  void EditMenuClick();
  void UndoMenuClick();
  // The register-line items: wired to the register's line commands, enabled by the register's
  // line rules (MainFormLines.cpp).
  void WireRegisterLines();
  void EnableRegisterLines();
  // Undo of the register's last cell edit ("ActGridEditChange"); false when it is not the
  // register's.
  bool UndoRegisterEdit();
  void CutMenuClick();
  // True when the key is the shortcut of an Edit-menu item that the menu's rules enable now.
  bool EditShortcutOverride(const QKeyEvent* Event);
  // When the key is the shortcut of any menu's item, every menu's enabling rules run first, as
  // when the menu opens, so the key works exactly when its item would.
  void MenuShortcutRules(const QKeyEvent* Event);
  void CopyMenuClick();
  void PasteMenuClick();
  // Account commands (MainFormAccount.cpp): the account wizard on the selected viewer row.
  void AccAddMenuClick();
  void AccRepMenuClick();
  void AccDelMenuClick();
  // The brand-holding row selected in the money viewer (MainFormBrandRow.cpp): its brand in the
  // brand dialog, its removal from the investment account, and its move under the account's
  // clean-up row (AccMovMenu, the viewer's AccMovPopMenu).
  void BrandRowChange(const QString& Row);
  void BrandRowDelete(const QString& Row);
  void AccMovMenuClick();
  void ApplyAccountItems();
  // The money viewer after an account was stored: the selection cleared, the viewer shown again
  // (its columns made anew when the years changed), a new row (newCode) opened and selected.
  void AccountChanged(const QString& newCode);
  // Category commands (MainFormCategory.cpp): the category dialog on the selected viewer row;
  // calculation rows go to CalcRowMenuClick.
  // Class '6' or '7'; Place: the class's end (CatAdd1Menu, CatAdd2Menu), after the selected
  // category (CatAdd11Menu, CatAdd21Menu) or as its child (CatAdd12Menu, CatAdd22Menu).
  enum class TCatAddPlace { ClassEnd, SameLevel, Child };
  void CatAddMenuClick(QChar Class, TCatAddPlace Place = TCatAddPlace::ClassEnd);
  void CatRepMenuClick();
  void CatDelMenuClick();
  void ApplyCategoryItems();
  bool SelectedCategoryRow(QString& row, int& index) const;
  // The currency of the account whose cell is selected in the money viewer's AccGrid; empty
  // without one.
  QString SelectedAccountMType() const;
  // The account row selected in the money viewer's account grids; empty without one.
  QString SelectedAccountRow() const;
  TFileMenuItems* FileItems = nullptr;  // the File and Edit menus' items
  TEditMenuItems* EditItems = nullptr;

  // Commands: the environment settings (File menu) and the calculator (View menu, speed bar).
  void InitMenuClick();
  void CalcuratorMenuClick();
  void CalendarMenuClick();

  // --- The View, report, Budget, Currency, Investment, Option and Help menus (MainFormMenus.cpp) ---
  void ViewerMenuClick();
  void FontMenuClick(QAction* item);
  void FontSizeComboSelected(int Index);
  void AccLenMenuClick(int Tag);  // Tag -1: the automatic width
  void FldLenMenuClick(int Tag);  // Tag -1: the automatic width
  void AccSTypeMenuClick();
  void ViewLevelMenuClick(int Tag);
  // Display unit item 0..5 (daily .. yearly), budget columns item 0..5, the column-width reset
  // and the balance graph on/off (MainFormViewItems.cpp).
  void DispUnitMenuClick(int Item);
  void BudActModeMenuClick(int Mode);
  void ColWidthResetMenuClick();
  void AccGraphDispMenuClick();
  // The Edit menu's position items of the account and category rows (MainFormRowPosition.cpp):
  // Key is the arrow of the same move in the viewer.
  void BuildRowPositionCommands();
  void ApplyRowPositionItems();
  void AccCatPosChangeMenuClick(bool Categories, int Key);
  void MRateMenuClick();
  void BRateMenuClick();
  // The day's rates, rate import and export (MainFormRates.cpp).
  void RateUpdateMenuClick(TRateType type);
  void RateImportMenuClick(TRateType type);
  void RateExportMenuClick(TRateType type);
  void ReportMenuClick(const QString& reportName);
  void ManualMenuClick();
  void WebMenuClick();
  void VerUpdateMenuClick();
  void AboutMenuClick();
  // Periodic entry, periodic budget entry, budget copy and automatic budget (MainFormBulk.cpp).
  void FixationMenuClick();
  void BudFixaMenuClick();
  void BudCopyMenuClick();
  void BudMakeMenuClick();
  void WireBulkEntry();
  // The search of journal lines into the register's search-result list (MainFormSearch.cpp).
  void SearchMenuClick();
  void BudSearchMenuClick();
  void SearchBtnClick();
  void WireSearch();
  // The menu item of that object name, anywhere in the main menu.
  QAction* MenuItem(const char* name) const;

  // The master-data dialogs: calculation rows, balance graphs, groups, memos and cash-flow
  // accounts (MainFormMasterData.cpp).
  void BuildMasterDataCommands();
  void MasterDataMenuEnabling();
  void AccGraphMenuClick();
  void CashSetMenuClick();
  void GroupSetMenuClick();
  void NotesSetMenuClick();
  // The add (calculation row only), change and delete commands of accounts and categories.
  void CalcRowMenuClick(bool Accounts, TEditMode EditMode);
  // A calculation row is selected in the money viewer's account (category) names; Leaf: it has
  // no rows below it.
  bool SelectedCalcRow(bool Accounts, bool& Leaf);

  // Path of the updater the update check prepared; empty when none.
  QString UpdateFileName;

  // Components.
  QMenuBar* MainMenu = nullptr;
  QMenu* FileMenu = nullptr;
  QMenu* EditMenu = nullptr;
  QMenu* ViewerMenu = nullptr;
  QMenu* ReportMenu0 = nullptr;
  QMenu* BudgetMenu = nullptr;
  QMenu* MTypeMenu = nullptr;
  QMenu* TradeMenu = nullptr;
  QMenu* DiaryMenu = nullptr;
  QMenu* OptionMenu = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* CalendarMenu = nullptr;      // View menu: the jump-to-date calendar
  QAction* DiaryTodayMenu = nullptr;    // Diary menu: today's diary, the list, the search
  QAction* DiaryListMenu = nullptr;
  QAction* DiarySearchMenu = nullptr;
  TPanelEs* BtnPanel = nullptr;         // the speed bar across the top
  QStackedWidget* FramePanel = nullptr; // the client area below it, where the view frames stack
  QWidget* NoFramePage = nullptr;       // what the client area shows while no frame is in front
  // The five view frames stacked in FramePanel (empty stand-ins until their units join).
  QWidget* BaseViewFrame = nullptr;
  TBaseViewFrame* BaseView = nullptr;  // the money viewer inside BaseViewFrame (MainFormBaseView.cpp)
  QWidget* BudViewFrame = nullptr;
  QWidget* InfoViewFrame = nullptr;
  QWidget* InvViewFrame = nullptr;
  QWidget* ActualFrame = nullptr;
  // The budget viewer inside BudViewFrame (shell/MainFormBudView.cpp).
  TBudViewFrame* BudView = nullptr;
  // File menu items whose captions follow the frame state (their commands join with the File menu).
  QAction* OpenMenu = nullptr;
  QAction* ReopenMenu = nullptr;
  // View menu and bar pop-up items of the speed bar; Option menu item of the layout dialog.
  QAction* BtnPanelMenu = nullptr;
  QAction* BtnCaptionMenu = nullptr;
  QMenu* BtnPopMenu = nullptr;
  QAction* BtnPanelPopMenu = nullptr;
  QAction* BtnCaptionPopMenu = nullptr;
  QAction* IconSetMenu = nullptr;
  // Speed-bar controls and their caption labels.
  TSpeedButtonEs* AccountBtn = nullptr;
  TSpeedButtonEs* CalendarBtn = nullptr;
  TSpeedButtonEs* BudViewBtn = nullptr;
  TSpeedButtonEs* InfoBtn = nullptr;
  TSpeedButtonEs* ReportBtn = nullptr;
  TSpeedButtonEs* BRateBtn = nullptr;
  TComboEs* FontSizeCombo = nullptr;
  TSpeedButtonEs* SearchBtn = nullptr;
  TSpeedButtonEs* CalcuratorBtn = nullptr;
  TSpeedButtonEs* PalmBtn = nullptr;
  TSpeedButtonEs* NetBankBtn = nullptr;
  TSpeedButtonEs* AgurippaBtn = nullptr;
  QLabel* AccountBtnLabel = nullptr;
  QLabel* CalendarBtnLabel = nullptr;
  QLabel* BudViewBtnLabel = nullptr;
  QLabel* InfoBtnLabel = nullptr;
  QLabel* ReportBtnLabel = nullptr;
  QLabel* BRateBtnLabel = nullptr;
  QLabel* FontSizeLabel = nullptr;
  QLabel* SearchBtnLabel = nullptr;
  QLabel* CalcuratorBtnLabel = nullptr;
  QLabel* PalmBtnLabel = nullptr;
  QLabel* NetBankBtnLabel = nullptr;
  QLabel* AgurippaBtnLabel = nullptr;
  QWidget* BtnPanelPaintBox = nullptr;  // nothing draws on it
  QStatusBar* StatusBar1 = nullptr;     // kept hidden

 signals:
  // The close query let the window close: the program's message loop ends.
  void FormClosed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool RouteShortcutOverride(QObject* watched, QKeyEvent* event);

 private:
  void BuildMenus();
  void BuildFileMenu();
  void BuildEditMenu();
  // Steps of the open commands (MainFormFileMenu.cpp).
  void OpenAnswer(const QString& answer);
  void OpenChosenFile(const QString& file, bool saveAsked);
  void EndOpen();
  void OpenError();
  void MoneyViewerRefresh();
  void BuildSpeedBar();
  void BuildFrames();
  static QWidget* MakeInvViewFrame(QWidget* parent);  // shell/MainFormInvest.cpp
  void BuildBaseView();
  void BuildInfoView();
  void BuildSpeedBarMenus();
  void LinkButtonPanelHeight();
  void UnlinkButtonPanelHeight();
  void SetSpeedBarEnabled();
  void SpeedBarMenuItems(QAction* panelItem, QAction* captionItem) const;
  bool RouteKey(QKeyEvent* event);
  bool RouteWheel(QWheelEvent* event);
  // The calendar and diary items (shell/MainFormDiary.cpp).
  void BuildDiaryItems();
  // The budget viewer in its slot (shell/MainFormBudView.cpp).
  void BuildBudView();
  void BuildMainMenus();
  // The import and export commands and the register's file buttons (shell/MainFormExchange.cpp).
  void BuildExchangeCommands();
  // Statement and handheld imports (shell/MainFormDownLoad.cpp).
  void WireDownLoad();
  void DownLoadCommand(int listType);
  void ImportCommand(TActualMode mode);
  void ExportCommand(TActualMode mode);
  // The Edy import command (shell/MainFormEdy.cpp).
  void BuildEdyCommand();
  void EdyCommand();
  void MenuOpening();
  nk::MenuState CurrentMenuState() const;
  void DiaryMenuClick();
  void ApplyFormSettings(const QRect& defaultBounds);
  void MonthlySave();
  void WritePlacement();
  // Starts the prepared updater; false when none is prepared, or (the user told) when it cannot
  // start.
  bool StartUpdaterIfPrepared();
  void EndStart();
  // Steps of other parts of the main window that the lifecycle runs in its order; they fill
  // in as the speed bar and the money viewer join the window.
  void LoadSpeedBarGlyphs();
  void ApplySpeedBarCaptions();
  void LayoutSpeedBar();
  void ShowDispUnitCaption();
  void ShowFontSizeItem();

  QWidget* controls_[12] = {};  // SpeedBarControl(k) is controls_[k - 1]
  QLabel* labels_[12] = {};
  // The lifecycle links' button-panel height calls in place before this window linked its own.
  std::function<void(int)> previousSetPanelHeight_;
  std::function<int()> previousPanelHeight_;
};

// The main window; made by the program body.
extern TMainForm* MainForm;

namespace nk {

// A placement is the window's left, top, width and height (a QRect of those values).
// The default placement: two thirds of the work area, one sixth margin on every side.
QRect DefaultFormBounds(const QRect& workArea);
// FormBounds text -> placement; each missing or malformed field keeps the default's value.
QRect ParseFormBounds(const QString& text, const QRect& defaults);
// Placement -> "left,top,width,height".
QString FormBoundsText(const QRect& bounds);
// The per-user settings file, UserPath + "Nokaru6.ini".
QString UserIniFileName();
// The month start whose monthly backup is due: the fiscal month holding [SYSTEM] AccessDate of
// the settings file (1980/01/01 when missing or unreadable), when it lies before curMonthStart;
// 0 when no backup is due.
TDateTime MonthlyBackupDue(const QString& settingsFile, TDateTime curMonthStart);

}  // namespace nk
