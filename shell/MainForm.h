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
// Calls into the data module and into windows of other units go through nk::MainFormServices()
// (shell/MainFormCalls.h).
#include <QMainWindow>
#include <QRect>
#include <QString>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QAction;
class QFrame;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QStatusBar;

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

  // Brings the frame of FT / VT to the front and records them in FrameType and ViewType; ftNone
  // hides every frame.
  void FrameTypeChange(TFrameType FT, TViewType VT);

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
  QWidget* BtnPanel = nullptr;          // the speed bar across the top
  QStackedWidget* FramePanel = nullptr; // the client area below it, where the view frames stack
  QWidget* NoFramePage = nullptr;       // what the client area shows while no frame is in front
  QStatusBar* StatusBar1 = nullptr;     // kept hidden

 signals:
  // The close query let the window close: the program's message loop ends.
  void FormClosed();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildMenus();
  void BuildSpeedBar();
  // The calendar and diary items (shell/MainFormDiary.cpp).
  void BuildDiaryItems();
  void CalendarMenuClick();
  void DiaryMenuClick();
  void ApplyFormSettings(const QRect& defaultBounds);
  void MonthlySave();
  void WritePlacement();
  void StartUpdaterIfPrepared();
  void EndStart();
  // Steps of other parts of the main window that the lifecycle runs in its order; they fill
  // in as the speed bar and the money viewer join the window.
  void LoadSpeedBarGlyphs();
  void ApplySpeedBarCaptions();
  void LayoutSpeedBar();
  void ShowDispUnitCaption();
  void ShowFontSizeItem();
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
