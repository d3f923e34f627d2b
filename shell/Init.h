#pragma once
// TInitForm: the environment settings of the open data set, on five pages: the user name and the
// fiscal calendar; the viewer's grid lines, the schedule period, the order of groups and memos
// and the start panel; the colours; the automatic backups; graph printing, the calculator's tax
// and the rounding of amounts below one yen.
//
// The dialog reads [SYSTEM] of the work folder's "Nokaru.BTF" and the program-wide settings when
// it is shown and changes nothing before OK. OK applies what changed, recomputes what depends on
// it (memo lists, colours, stored trade and journal lines, the viewer table, the money viewer;
// through nk::DataToolServices() and nk::MainFormServices()) and writes all seventeen keys of
// [SYSTEM] in one go; the start-panel choice goes to "Nokaru6.ini" [FORM] StartPanel at every OK.
#include <QDialog>
#include <QString>

#include "platform/Events.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TCheckBoxEs;
class TEditEs;
class TRadioGroupEs;

class TInitForm : public QDialog {
  Q_OBJECT

 public:
  explicit TInitForm(QWidget* parent = nullptr);

  // Event handlers.
  void FormShow(QObject* Sender);
  void OkBtnClick(QObject* Sender);
  void ViewHLineLabelClick(QObject* Sender);
  void ViewVLineLabelClick(QObject* Sender);
  void EditExit(QObject* Sender);
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void PopupBtnClick(QObject* Sender);
  void PopupSelected(QObject* Sender, int Index);
  void PageControl1Change(QObject* Sender);
  void HelpBtnClick(QObject* Sender);

  // Components.
  QLabel* HeaderPanel = nullptr;
  QTabWidget* PageControl1 = nullptr;
  TEditEs* UserNameEdit = nullptr;
  TEditEs* StartMonthOfYearEdit = nullptr;
  TEditEs* StartDayOfMonthEdit = nullptr;
  TEditEs* StartDayOfWeekEdit = nullptr;
  QToolButton* StartMonthOfYearBtn = nullptr;
  QToolButton* StartDayOfMonthBtn = nullptr;
  QToolButton* StartDayOfWeekBtn = nullptr;
  TRadioGroupEs* MonthOfStartDayGroup = nullptr;
  TCheckBoxEs* ViewHLineCheckBox = nullptr;
  TCheckBoxEs* ViewVLineCheckBox = nullptr;
  QLabel* ViewHLineLabel = nullptr;
  QLabel* ViewVLineLabel = nullptr;
  TEditEs* SchedulePeriodEdit = nullptr;
  QToolButton* SchedulePeriodBtn = nullptr;
  TRadioGroupEs* GroupOrderGroup = nullptr;
  TRadioGroupEs* NotesOrderGroup = nullptr;
  TRadioGroupEs* StartPanelGroup = nullptr;
  TRadioGroupEs* MinusCheckGroup = nullptr;
  TRadioGroupEs* ColorPatternGroup = nullptr;
  TRadioGroupEs* ShutBtnColorGroup = nullptr;
  TEditEs* BackupCountEdit = nullptr;
  QToolButton* BackupCountBtn = nullptr;
  QLineEdit* BackupPathEdit = nullptr;
  TRadioGroupEs* PrinterTypeGroup = nullptr;
  TEditEs* TaxRateEdit = nullptr;
  TRadioGroupEs* TaxModeGroup = nullptr;
  TRadioGroupEs* DecimalModeGroup = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildBasicPage();
  void BuildViewPage();
  void BuildColorPage();
  void BuildBackupPage();
  void BuildOtherPage();
  void BuildButtons();
  void MonthOfStartDayChange();
  // The pick field a button or field stands for, with its list kind; nullptr when none.
  TEditEs* PickField(QObject* Sender, int* kind, QToolButton** button = nullptr) const;
  // Steps of OK: the display settings and the calendar settings; each true when it changed one.
  bool ApplyDisplaySettings(int viewLineMode, int schedulePeriod, int backupCount);
  bool ApplyCalendarSettings();
  void WriteSettings();

  bool FShown = false;
  // The values read from the settings file when the dialog was shown.
  int SchedulePeriod = 7;
  int MinusCheck = 0;
  int ColorPattern = 1;
  int ShutBtnColor = 0;
  int BackupCount = 7;
  int PrinterType = 0;
  // The choices being edited.
  int S_StartMonthOfYear = 4;
  int S_StartDayOfMonth = 1;
  int S_StartDayOfWeek = 2;
  int S_SchedulePeriod = 7;
  int S_BackupCount = 7;
};

// Shows the environment settings modally: 1 when something was changed and written, else 2.
int ExecuteInit();
