#pragma once
// What the data module's open, save and settings operations need of the windows and of later
// layers, as links the program sets at start-up (the engine holds no widget of its own):
//   - the main window, whose Enabled, caption and drawing lock the operations switch and whose
//     centre picks the monitor for the password and progress windows;
//   - the main window's show handler, which DBLoad calls after every opening attempt;
//   - rebuilds of later layers (trades, the journal's derived lines) that the table check runs;
//   - the few fields of the main window and register that the settings read and write;
//   - the open and save file dialogs, so that tests answer them instead of a person.
// An unset link does nothing (a rebuild is skipped). The rebuilds default to those of the data
// module in DataForm; the window fields fall back to values kept here, so settings still
// round-trip without a main window.
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/DateTime.h"
#include "store/TypeDef.h"

class QPrinter;
class QWidget;

namespace nk {

// One open or save dialog as the data module sets it up.
struct FileDialogRequest {
  bool save = false;            // a save dialog (asks before overwriting), else an open dialog
  QString title;                // window title; empty for the platform's default
  QString filter;               // "データ (*.bts)|*.bts|..." as the program writes it
  int filterIndex = 1;          // 1-based
  QString defaultExt;           // without the dot
  QString startFolder;
  QString fileName;             // proposed name, may be empty
  QStringList filterExts;       // when set, the default extension of each filter, in filter order:
                                // the default extension follows the filter the user chooses
  int* chosenFilter = nullptr;  // when set, receives the 1-based index of the filter chosen
};

// Answers a dialog: the chosen path, or empty when cancelled.
using FileDialogFn = std::function<QString(const FileDialogRequest&)>;

// One print dialog with a page range, as the report library's printing sets it up.
struct PrintDialogRequest {
  QPrinter* printer = nullptr;  // the printer the dialog sets up; its choice becomes the printer's
  int minPage = 1;
  int maxPage = 100;
  int fromPage = 1;  // in: the range proposed; out: the range chosen (when confirmed)
  int toPage = 100;
  QString title;       // the dialog's title; empty: the platform's
  QString acceptText;  // the caption of its confirming button; empty: the platform's ("印刷")
};

// Answers a print dialog: true when confirmed.
using PrintDialogFn = std::function<bool(PrintDialogRequest&)>;

// A filter as the program writes it ("name|*.a;*.b|...") in Qt's form: one entry per name, the
// name followed by its own patterns in parentheses, separated by blanks as Qt reads them (the
// dialog hides that part and shows the name as written). Entries without patterns are dropped.
QStringList QtNameFilters(const QString& filter);

// The title of the save dialogs, as a Japanese system names a save dialog that was given none.
QString SaveDialogTitle();

struct DataLifecycleLinks {
  QWidget* MainWindow = nullptr;                 // the main window (TMainForm)
  std::function<void()> FormShow;                // TMainForm.FormShow
  std::function<void()> TradeRemake;             // TDataForm.TradeRemake
  std::function<void()> ActualRemake;            // TDataForm.ActualRemake
  // Writes one day of the diary during an upgrade; unset, the upgrading module's own DiaryWrite.
  std::function<void(const QString& DDate, const QString& DText)> DiaryWrite;
  // Resize handlers of the main window and of the money viewer: detached while the settings are
  // read; only the viewer's is attached again.
  std::function<void()> DetachResizeHandlers;
  std::function<void()> AttachViewerResizeHandler;
  // The main window's button panel height, and the register's current check number.
  std::function<void(int)> SetButtonPanelHeight;
  std::function<int()> ButtonPanelHeight;
  std::function<void(int)> SetCurCheckNo;
  std::function<int()> CurCheckNo;
  // The open and save dialogs. The default shows a QFileDialog; with NK_NO_MODAL=1 it cancels.
  FileDialogFn FileDialog;
  // The print dialog. The default shows a QPrintDialog (the PDF printer when no printer is
  // installed); with NK_NO_MODAL=1 it cancels.
  PrintDialogFn PrintDialog;
};

// The links in use.
DataLifecycleLinks& LifecycleLinks();
// Puts the defaults back (tests).
void ResetLifecycleLinks();

// Disables the main window (when one is set) for the life of the object, also when an
// exception passes.
class MainWindowDisabler {
 public:
  MainWindowDisabler();
  ~MainWindowDisabler();
  MainWindowDisabler(const MainWindowDisabler&) = delete;
  MainWindowDisabler& operator=(const MainWindowDisabler&) = delete;

 private:
  QWidget* window_;
};

// The centre of the main window in screen coordinates; (-9999, 0) without one (SelectMonitor
// then takes the primary monitor).
void MainWindowCentre(int& X, int& Y);
// Sets the main window's caption to ProgramTitle + "：" + DataUserName + " - " + dataFile.
void SetMainCaption(const QString& dataFile);

// The start of the fiscal month or year (duMonthly, duYearly) that holds Date, moved by N
// periods, by the program-wide fiscal settings.
TDateTime FiscalPeriodStart(TDispUnit Unit, int N, TDateTime Date);

// [SYSTEM] TotalMode: text -> bits (32 always) and bits -> text ("構成比" first).
uint8_t TotalModeFromText(const QString& text);
QString TotalModeToText(uint8_t bits);

// Names of a data set's files (Windows names of the program, joined with "/" here).
QString TempPackName(const QString& dataFile);                     // UserPath + "Temp/<name>.tmp"
QString AutoBackupName(const QString& dataFile, TDateTime day);    // UserPath + "Backup/..._Backup_yyyymmdd.btk"
QString MonthBackupName(const QString& dataFile, TDateTime month); // ..._Month_Backup_yyyymm.btk
QString AutoBackupFolder();                                        // UserPath + "Backup/"

// What opening does with a data set of a recorded [SYSTEM] DataVersion (compared exactly).
enum class VersionHandling { Open62, Upgrade61, Upgrade60, Convert, Damaged, Foreign };
// convertName receives the edition's name for a version that needs the outside converter.
VersionHandling DataVersionHandling(const QString& version, QString* convertName = nullptr);

// The settings file of the work folder.
QString WorkSettingsFile();  // TempDBPath + "Nokaru.BTF"

// The folder the exports propose: [SYSTEM] OutputPath of the settings file, or the default
// UserPath + "Output/".
QString ExportOutputFolder();
// Remembers the folder of FileName after an export whose dialog started in StartFolder: nothing
// when it is the same folder (compared without case); else [SYSTEM] OutputPath := the folder, or
// the key deleted when it is the default folder. True when the settings file was changed.
bool RememberExportFolder(const QString& StartFolder, const QString& FileName);

// The amount rules of [SYSTEM] that the program and the report library apply alike: MinusCheck
// 0 shows negative amounts red (255), any other value black; a negative TaxRate becomes 0; the
// tax rate and mode go to the shared calculator; DecimalMode becomes the rounding mode.
void ApplyAmountSettings(int MinusCheck, int Tax, int Mode, int Decimals);

}  // namespace nk
