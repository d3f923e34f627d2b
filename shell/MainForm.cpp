#include "shell/MainForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

#include "controls/CompoEsControls.h"
#include "controls/ControlColors.h"
#include "platform/ErrorText.h"
#include "platform/Exception.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/MessageDlg.h"
#include "platform/ScreenPlace.h"
#include "platform/StrToInt.h"
#include "store/Common.h"
#include "store/FuncsDate.h"
#include "store/FuncsScreen.h"
#include "shell/Calc.h"
#include "shell/Init.h"
#include "shell/DialogLinks.h"
#include "shell/MainFormCalls.h"
#include "viewers/BaseView.h"
#include "shell/MainFormEditMenu.h"
#include "shell/MainFormFileMenu.h"
#include "shell/Mente.h"

TMainForm* MainForm = nullptr;

namespace {

const QString kFormSection = QStringLiteral("FORM");
const QString kFormBoundsKey = QStringLiteral("FormBounds");
const QString kFormStateKey = QStringLiteral("FormState");
const QString kStartPanelKey = QStringLiteral("StartPanel");

// Start-panel modes.
constexpr int kStartFirstRun = 1;
constexpr int kStartNormal = 2;

// Answers of DBConfirmSave.
constexpr int kSaveCancelled = 2;
constexpr int kSaveDeclined = 7;

// Disables a window for the length of a step and enables it again, also when the step throws.
class DisabledWindow {
 public:
  explicit DisabledWindow(QWidget* window) : window_(window) { window_->setEnabled(false); }
  ~DisabledWindow() { window_->setEnabled(true); }
  DisabledWindow(const DisabledWindow&) = delete;
  DisabledWindow& operator=(const DisabledWindow&) = delete;

 private:
  QWidget* window_;
};

QFrame* OnePixelLine(const QColor& color, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, color);
  line->setPalette(palette);
  return line;
}

// An error that escaped an event handler is shown to the user, as the application shows any
// error no handler caught, instead of ending the program in the middle of the event.
void ShowEscapedError(const std::exception& error) {
  ShowMessage(nk::ErrorBoxText(error));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

namespace nk {

QRect DefaultFormBounds(const QRect& workArea) {
  const int w = workArea.width();
  const int h = workArea.height();
  return QRect(workArea.left() + w / 6, workArea.top() + h / 6, (w / 6) * 4, (h / 6) * 4);
}

QRect ParseFormBounds(const QString& text, const QRect& defaults) {
  const QStringList fields = text.split(QLatin1Char(','));
  const int fallback[4] = {defaults.left(), defaults.top(), defaults.width(), defaults.height()};
  int value[4];
  for (int i = 0; i < 4; ++i) value[i] = i < fields.size() ? StrToIntDef(fields.at(i), fallback[i]) : fallback[i];
  return QRect(value[0], value[1], value[2], value[3]);
}

QString FormBoundsText(const QRect& bounds) {
  return QStringLiteral("%1,%2,%3,%4").arg(bounds.left()).arg(bounds.top()).arg(bounds.width()).arg(bounds.height());
}

QString UserIniFileName() { return UserPath + QStringLiteral("Nokaru6.ini"); }

TDateTime MonthlyBackupDue(const QString& settingsFile, TDateTime curMonthStart) {
  const QString defaultDate = QStringLiteral("1980/01/01");
  const TDateTime accessDate = ParseDate(IniReadString(settingsFile, QStringLiteral("SYSTEM"), QStringLiteral("AccessDate"), defaultDate));
  const TDateTime monthStart = MainFormServices().FiscalMonthStart(accessDate);
  return monthStart < curMonthStart ? monthStart : 0;
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(ProgramTitle);
  // Laid out for 96 dpi in "ＭＳ ゴシック" 13 pixels high, placed by its own stored bounds.
  QFont font(QStringLiteral("ＭＳ ゴシック"));
  font.setPixelSize(13);
  setFont(font);
  BuildMenus();

  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  BuildSpeedBar();
  layout->addWidget(BtnPanel);
  // The bar's bottom edge: silver, gray and white lines inside its height, so that a hidden bar
  // is just this separator and the frames keep every other pixel.
  auto* barEdge = new QVBoxLayout(BtnPanel);
  barEdge->setContentsMargins(0, 0, 0, 0);
  barEdge->setSpacing(0);
  barEdge->addStretch(1);
  for (const QColor& color : {QColor(192, 192, 192), QColor(128, 128, 128), QColor(255, 255, 255)})
    barEdge->addWidget(OnePixelLine(color, BtnPanel));
  FramePanel = new QStackedWidget(central);
  FramePanel->setObjectName(QStringLiteral("FramePanel"));
  NoFramePage = new QWidget(FramePanel);
  FramePanel->addWidget(NoFramePage);
  BuildFrames();
  BuildBaseView();
  layout->addWidget(FramePanel, 1);
  setCentralWidget(central);

  StatusBar1 = new QStatusBar(this);
  setStatusBar(StatusBar1);
  StatusBar1->hide();

  BuildSpeedBarMenus();
  BuildMainMenus();
  BuildExchangeCommands();
  WireDownLoad();
  BuildEdyCommand();
  BuildMasterDataCommands();
  BuildRowPositionCommands();
  nk::WireDialogLinks();
  // Drawn pictures at once; the creation handler loads them again from the resource folder.
  LoadSpeedBarGlyphs();
  LinkButtonPanelHeight();
  // Keys and the wheel reach the form before its controls.
  qApp->installEventFilter(this);
  SetSpeedBarEnabled();
}

TMainForm::~TMainForm() {
  qApp->removeEventFilter(this);
  UnlinkButtonPanelHeight();
  FormDestroy(this);
  if (MainForm == this) MainForm = nullptr;
  delete FileItems;
  delete EditItems;
}

void TMainForm::BuildMenus() {
  MainMenu = menuBar();
  auto add = [this](QMenu*& menu, const char* name, const QString& caption) {
    menu = MainMenu->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
  };
  add(FileMenu, "FileMenu", QStringLiteral("ﾌｧｲﾙ(&F)"));
  add(EditMenu, "EditMenu", QStringLiteral("編集(&E)"));
  add(ViewerMenu, "ViewerMenu", QStringLiteral("表示(&V)"));
  add(ReportMenu0, "ReportMenu0", QStringLiteral("ﾚﾎﾟｰﾄ＆ｸﾞﾗﾌ(&R)"));
  add(BudgetMenu, "BudgetMenu", QStringLiteral("予算(&B)"));
  add(MTypeMenu, "MTypeMenu", QStringLiteral("通貨(&M)"));
  add(TradeMenu, "TradeMenu", QStringLiteral("投資(&I)"));
  add(DiaryMenu, "DiaryMenu", QStringLiteral("日記(&D)"));
  add(OptionMenu, "OptionMenu", QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
  add(HelpMenu, "HelpMenu", QStringLiteral("ﾍﾙﾌﾟ(&H)"));

  // The File and Edit menus, and the calculator command of the View menu.
  auto item = [](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
  };
  BuildFileMenu();
  BuildEditMenu();
  connect(item(ViewerMenu, "CalcuratorMenu", QStringLiteral("電卓を表示する(&C)")), &QAction::triggered, this,
          [this] { CalcuratorMenuClick(); });
  BuildDiaryItems();
}

void TMainForm::InitMenuClick() {
  ClearUndoInfo();
  if (ExecuteInit() != 1) return;
  ApplySpeedBarCaptions();
  setWindowTitle(ProgramTitle + QStringLiteral("：") + DataUserName + QStringLiteral(" - ") + GetLongFileName(DataFileName));
  // The settings may change the month display and the period rules: the viewer lays itself out again.
  if (BaseView != nullptr) BaseView->DispUnitChange();
}

void TMainForm::CalcuratorMenuClick() {
  // Centred below the speed bar's calculator button.
  const QRect rect(CalcuratorBtn->mapToGlobal(QPoint(0, 0)), CalcuratorBtn->size());
  const QPoint at = nk::CalcPlaceBelow(rect);
  ExecuteCalc(at.x(), at.y(), TaxRate, TaxMode);
}

// --- Creation ----------------------------------------------------------------------------

void TMainForm::FormCreate(QObject*) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  // The input method starts closed; Qt opens it only for widgets that take text input.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  LoadSpeedBarGlyphs();

  UpdateFileName.clear();
  // The program ends for the update only once the updater runs: when it cannot start, the user
  // is told and the start goes on, the work copy kept.
  if (calls.ExecuteVerUpdate(0, UpdateFileName) == 1 && StartUpdaterIfPrepared()) {
    calls.NKDataClear();
    TerminateAtStart = true;
    return;
  }
  UpdateFileName.clear();

  FirstRun = !QFileInfo::exists(nk::UserIniFileName());
  nk::AddColorSchemeHook(&nk::ApplySchemeToControls);  // before the first scheme is set
  const bool fromCommandLine = LoadDataFileList();

  SelectMonitor(-9999, 0);
  TRect workArea;
  GetWorkArea(workArea);
  const QRect defaultBounds = nk::DefaultFormBounds(workArea.ToQRect());

  if (FirstRun && DataFileName.isEmpty()) {
    MainFormBounds = nk::FormBoundsText(defaultBounds);
    setGeometry(defaultBounds);
    setWindowState(Qt::WindowMaximized);
    if (calls.ExecuteStart(kStartFirstRun) != 1) EndStart();
    return;
  }

  ApplyFormSettings(defaultBounds);
  if (fromCommandLine || IniReadInteger(nk::UserIniFileName(), kFormSection, kStartPanelKey, 0) != 0) {
    if (!DataFileName.isEmpty() && QFileInfo(DataFileName).isFile()) {
      calls.NKDataLoad(DataFileName);  // a failed open empties DataFileName: the window shows no data set
    } else {
      DataFileName.clear();
    }
  } else if (calls.ExecuteStart(kStartNormal) != 1) {
    EndStart();
  }
}

void TMainForm::ApplyFormSettings(const QRect& defaultBounds) {
  const nk::MemIniFile ini(nk::UserIniFileName());
  const QRect bounds = nk::PlaceOnCurrentScreens(
      nk::ParseFormBounds(ini.ReadString(kFormSection, kFormBoundsKey, QString()), defaultBounds), defaultBounds);
  MainFormBounds = nk::FormBoundsText(bounds);
  setGeometry(bounds);
  nk::KeepFrameOnScreen(this);  // the first window: its frame is known only once it shows
  const QString state = ini.ReadString(kFormSection, kFormStateKey, QStringLiteral("Max"));
  if (state == QLatin1String("Max")) {
    setWindowState(Qt::WindowMaximized);
  } else if (state == QLatin1String("Min")) {
    setWindowState(Qt::WindowMinimized);
  } else {
    setWindowState(Qt::WindowNoState);
  }
}

// The start ends without showing the window: the program body skips the message loop.
void TMainForm::EndStart() {
  nk::MainFormServices().NKDataClear();
  TerminateAtStart = true;
}

// --- Showing -----------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // A window restored from the task bar is shown again by the system; only the program's own
  // show counts as the form being shown.
  if (event->spontaneous()) return;
  try {
    FormShow(this);
  } catch (const std::exception& error) {
    ShowEscapedError(error);
  }
}

void TMainForm::FormShow(QObject*) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  ClearUndoInfo();
  ClearLineClip();
  UpdateRecentFiles();

  // No data set, or one whose tables the check refused (it was closed then).
  if (DataFileName.isEmpty() || !calls.ReadOpenedDataSet()) {
    DataFileName.clear();
    setWindowTitle(ProgramTitle);
    FrameTypeChange(ftNone, vtBase);
    return;
  }

  setWindowTitle(ProgramTitle + QStringLiteral("：") + DataUserName + QStringLiteral(" - ") + GetLongFileName(DataFileName));
  ApplySpeedBarCaptions();
  MonthlySave();
  LayoutSpeedBar();
  ShowDispUnitCaption();
  ShowFontSizeItem();
  calls.ExecuteSchedule();
  calls.BaseViewFrameInit();
  FrameTypeChange(ftViewer, vtBase);
}

// The monthly backup of the month last worked in, once that month has passed, and the viewer
// table made for the new month (unless the open has just made it). The rebuild leaves the data
// set unchanged: the carries are derived, and until a save every open of the month makes them
// again, so a close after only looking asks nothing.
void TMainForm::MonthlySave() {
  const TDateTime backupMonth = nk::MonthlyBackupDue(TempDBPath + QStringLiteral("Nokaru.BTF"), CurMonthStart);
  if (backupMonth == 0) return;
  nk::MainFormCalls& calls = nk::MainFormServices();
  DisabledWindow disabled(this);
  const bool changed = DataChanged;
  calls.NKDataMonthSave(backupMonth, DataFileName);
  if (!calls.ViewerMadeByOpen || !calls.ViewerMadeByOpen()) calls.ViewerMake();
  DataChanged = changed;
  QApplication::processEvents();
}

// --- Closing -----------------------------------------------------------------------------

void TMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  try {
    FormCloseQuery(this, canClose);
  } catch (const std::exception& error) {
    // A close that failed half-way (a save that could not be written) keeps the window and the
    // data set open, so nothing is lost.
    ShowEscapedError(error);
    canClose = false;
  }
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  emit FormClosed();
}

void TMainForm::FormCloseQuery(QObject*, bool& CanClose) {
  nk::MainFormCalls& calls = nk::MainFormServices();
  if (FrameType == ftNone) {
    {
      DisabledWindow disabled(this);
      calls.DBConfigClose(DataFileName);
      calls.NKDataClear();
      QApplication::processEvents();
    }
    hide();
    StartUpdaterIfPrepared();
    return;
  }
  if (!LeaveView()) {
    CanClose = false;
    return;
  }

  WritePlacement();

  const int answer = calls.DBConfirmSave(DataFileName);
  if (answer == kSaveCancelled) {
    CanClose = false;
    return;
  }
  if (answer == kSaveDeclined && FirstRun) {
    // A first run left unsaved leaves no trace: the next start is a first run again.
    QFile::remove(nk::UserIniFileName());
    calls.NKDataClear();
  } else {
    calls.DBConfigClose(DataFileName);
    calls.NKDataClear();
  }
  hide();
  StartUpdaterIfPrepared();
}

void TMainForm::WritePlacement() {
  QString state;
  if (isMinimized()) {
    state = QStringLiteral("Min");
  } else if (isMaximized()) {
    state = QStringLiteral("Max");
  } else {
    MainFormBounds = nk::FormBoundsText(geometry());
    state = QStringLiteral("Normal");
  }
  // A placement that cannot be written never stops the close.
  nk::MemIniFile ini(nk::UserIniFileName());
  ini.WriteString(kFormSection, kFormBoundsKey, MainFormBounds);
  ini.WriteString(kFormSection, kFormStateKey, state);
  ini.UpdateFile();
}

bool TMainForm::StartUpdaterIfPrepared() {
  if (UpdateFileName.isEmpty() || !QFileInfo(UpdateFileName).isFile()) return false;
  if (nk::MainFormServices().StartUpdater(UpdateFileName, ProgramPath)) return true;
  ShowInfoMessage(QStringLiteral("アップデートプログラムを起動できませんでした。\rアップデートは行われません。\r\r") + UpdateFileName,
                  ProgramTitle);
  return false;
}

void TMainForm::FormDestroy(QObject*) {}

// --- Placement ---------------------------------------------------------------------------

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (FormResizeAttached) FormResize(this);
}

// A move alone changes the normal placement too; without this a window moved and then
// maximized would come back at its old place. Once the money viewer's layout keeps the size, a
// move takes only the place, with the size that layout last kept.
void TMainForm::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  if (FormResizeAttached) return FormResize(this);
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  QRect kept = nk::ParseFormBounds(MainFormBounds, geometry());
  kept.moveTopLeft(geometry().topLeft());
  MainFormBounds = nk::FormBoundsText(kept);
}

void TMainForm::FormResize(QObject*) {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  MainFormBounds = nk::FormBoundsText(geometry());
}

// --- Steps of the money viewer -----------------------------------------------------------

// The money viewer's display-unit combo shows GetDispUnitName(DispUnit).
void TMainForm::ShowDispUnitCaption() {}
