#pragma once
// TStartForm: the start panel, through which a user who has no data set open gets one. At the
// first start it offers a new data set or the conversion of an older one; at a normal start also
// the data set used last and any other; from the New command it goes straight into the guide of
// four pages (basic settings, calendar and user name, a first cash account, a category template)
// that writes the new data set into the work folder (shell/NewDataSet.h) and reads it.
//
// Pages, one shown at a time: Panel01 (first run), Panel02 (normal start), then the guide
// Panel03 (introduction) -> Panel1 -> Panel2 -> Panel3. Next on Panel3 ("完了") creates the data
// set and ends the panel with 1; Cancel or Esc ends it with 2 from any page.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

#include "controls/TStringListEs.h"
#include "platform/DateTime.h"
#include "platform/Events.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;
class TCheckBoxEs;
class TEditEs;
class TRadioGroupEs;
class TShortHelpBtn;
class TShutGridFrame;

class TStartForm : public QDialog {
  Q_OBJECT

 public:
  explicit TStartForm(QWidget* parent = nullptr);
  ~TStartForm() override;

  // The mode: 1 first run, 2 normal start, 3 new data set (the New command).
  int StartType() const { return FStartType; }
  void SetStartType(int value) { FStartType = value; }
  // The result the panel ended with so far: 1 when a data set was created or opened (or the
  // last one was tried), else 2.
  int ModalResult() const { return FModalResult; }
  // Whether the panel has ended (a choice, the guide's end, or Cancel).
  bool Ended() const { return FEnded; }
  // The page shown.
  QWidget* ActivePage() const;
  // What the calendar page holds: month 1..12, day 1..31 (31 the month's last day), weekday
  // 1 Sunday .. 7 Saturday.
  int StartMonthOfYearValue() const { return S_StartMonthOfYear; }
  int StartDayOfMonthValue() const { return S_StartDayOfMonth; }
  int StartDayOfWeekValue() const { return S_StartDayOfWeek; }
  // The rows of the template shown on the last page, and its position (-1 none).
  const TStringListEs& CatRows() const { return CatList; }
  int CatPtnIndexValue() const { return CatPtnIndex; }
  // The data set used last, remembered when the panel was shown.
  const QString& LastDataFile() const { return CDataFile; }

  // Event handlers; public so that tests drive the panel as a user would.
  void FormCreate(QObject* Sender);
  void FormDestroy(QObject* Sender);
  void FormShow(QObject* Sender);
  void NewDBBtnClick(QObject* Sender);
  void CurrentDBBtnClick(QObject* Sender);
  void OtherBDBtnClick(QObject* Sender);
  void ConvertBtnClick(QObject* Sender);
  void StartPanelCheckBoxClick(QObject* Sender);
  void NextBtnClick(QObject* Sender);
  void PrevBtnClick(QObject* Sender);
  void EditExit(QObject* Sender);
  void EditKeyDown(QObject* Sender, int& Key, TShiftState Shift);
  void PopupBtnClick(QObject* Sender);
  void PopupSelected(QObject* Sender, int Index);
  void CalBtnClick(QObject* Sender);
  void CalSelected(QObject* Sender, TDateTime V);
  void CalcBtnClick(QObject* Sender);
  void Calcurated(QObject* Sender, long double V);
  void CatPtnListBoxClick(QObject* Sender);
  void CatPtnListBoxKeyPress(QObject* Sender, QChar& Key);
  void HelpBtnClick(QObject* Sender);

  // Components, by their names.
  QWidget* Panel01 = nullptr;
  QWidget* Panel02 = nullptr;
  QWidget* Panel03 = nullptr;
  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  QWidget* Panel3 = nullptr;
  QPushButton* NewDBBtn0 = nullptr;
  QPushButton* ConvertBtn0 = nullptr;
  QPushButton* NewDBBtn = nullptr;
  QPushButton* ConvertBtn = nullptr;
  QPushButton* OtherBDBtn = nullptr;
  QPushButton* CurrentDBBtn = nullptr;
  TCheckBoxEs* StartPanelCheckBox = nullptr;
  TEditEs* UserNameEdit = nullptr;
  TEditEs* StartMonthOfYearEdit = nullptr;
  TEditEs* StartDayOfMonthEdit = nullptr;
  TEditEs* StartDayOfWeekEdit = nullptr;
  QToolButton* StartMonthOfYearBtn = nullptr;
  QToolButton* StartDayOfMonthBtn = nullptr;
  QToolButton* StartDayOfWeekBtn = nullptr;
  TRadioGroupEs* MonthOfStartDayGroup = nullptr;
  TEditEs* NameEdit = nullptr;
  TEditEs* CommentEdit = nullptr;
  TEditEs* DateEdit = nullptr;
  QToolButton* CalBtn = nullptr;
  TEditEs* CarryEdit = nullptr;
  QToolButton* CalcBtn = nullptr;
  QLabel* MTypeText = nullptr;
  QListWidget* CatPtnListBox = nullptr;
  TShutGridFrame* CatFrame = nullptr;
  QPushButton* PrevBtn = nullptr;
  QPushButton* NextBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildOpeningPages();
  void BuildGuidePages();
  void BuildButtons();
  void ShowPage(QWidget* page);
  void MonthOfStartDayChange();
  void OpenChosen(int filterIndex, const QString& startFolder);
  void CreateDataSet();
  // Says so, naming the file, and returns false when the templates file cannot make a data set.
  bool TemplatesFileWhole();
  void EndWith(int result);
  void PlaceOnMainWindowMonitor();
  // The pick field a button or field stands for, with its list kind; null when none.
  TEditEs* PickField(QObject* Sender, int* kind) const;

  int FStartType = 2;
  int FModalResult = 2;
  bool FShown = false;
  QString CDataFile;
  int S_StartMonthOfYear = 4;
  int S_StartDayOfMonth = 1;
  int S_StartDayOfWeek = 2;
  TStringListEs CatList;
  int CatPtnIndex = -1;
  // The lines CatFrame shows: a copy of CatList, so that opening and closing its groups leaves
  // the template's rows as they are written into the new data set.
  QStringList FCatLines;
  bool FEnded = false;
  // The currency list of the data set that was open when the panel was shown: the panel shows
  // the templates' currencies, and a panel that ends without a new or opened data set puts the
  // open data set's own list back.
  QStringList FKeptMTypes;
  bool FMTypesReplaced = false;
};

// Shows the start panel in mode StartType (1 first run, 2 normal start, 3 new data set) and
// returns 1 when a data set was created, opened or converted (and after any attempt to open the
// data set used last), else 2. A process that may not show modal windows (NK_NO_MODAL=1) and has
// no responder gets no panel: it goes on without a data set (1) at start, and keeps the open one
// (2) for the New command.
int ExecuteStart(int StartType);

namespace nk {

// Answers the start panel in place of the user (tests): called with the panel shown (its show
// handler has run); it drives the panel through its handlers. An empty function restores the
// window.
using StartFormResponder = std::function<void(TStartForm& form)>;
void SetStartFormResponder(StartFormResponder responder);

// The two choices of the month display for a month starting on dayOfMonth (2..31), built from
// today: "m/d～m/d を m月分として表示" naming this month, then naming the next month.
QStringList MonthDisplayChoices(TDateTime today, int dayOfMonth);

// The small button of kFieldHeight (22) pixels beside a field at (x, y) of page that opens its
// pick list (picture 0), calendar (1) or calculator (2).
QToolButton* MakePickButton(QWidget* page, int x, int y, int picture);

// Where the open dialogs start: UserPath + "Data/" when that folder exists, else RootPath; and
// for older versions the root of the file system that holds RootPath.
QString OtherDataStartFolder();
QString ConvertStartFolder();

}  // namespace nk
