/*
 * Shows the data rebuild dialog and runs what it offers. Its main button runs a fixed list of
 * rebuild steps inside the program and then redraws the main window, while the pop-up menu on the
 * same button starts an outside maintenance program that repairs or checks the data set's file. A
 * repair goes through argument building, the start and wait, and the reading of a result file
 * whose first line names the data set to open next. Both kinds of work keep the main window and
 * the dialog disabled through scoped guards, so the closing braces of the inner blocks decide when
 * input is possible again.
 */
#include "shell/DialogHeader.h"
#include "shell/Mente.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStringDecoder>

#include "platform/Cp932.h"
#include "platform/MessageDlg.h"
#include "shell/DataToolCalls.h"
#include "shell/MainForm.h"
#include "shell/MainFormCalls.h"
#include "store/Common.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "store/TypeDef.h"

namespace {

// Layout (pixels at 96 dpi).
constexpr int kClientWidth = 420;
constexpr int kClientHeight = 178;
constexpr int kHeaderHeight = 48;
constexpr int kButtonTop = 138;
constexpr int kButtonHeight = 26;

const QString kRepairWarning = QStringLiteral(
    "この処理はデータを直接修正できるため、データが破壊される危険性があります。\r\r"
    "事前にデータをバックアップしてからこの処理を行なってください。\r\r処理を続行してもいいですか？");
const QString kSaveFirst = QStringLiteral(
    "データが変更されています。\r\rデータベースの保守はファイルに保存されたデータを修正します。"
    "先にデータを上書き保存してから実行してください。");

// Minimises the main window for the life of the object; restores it however the block is left.
class MainWindowMinimized {
 public:
  // The state is kept before the minimized flag is added, so a maximized window goes to maximized
  // plus minimized and comes back maximized.
  MainWindowMinimized() : window_(LifecycleWindow()) {
    if (window_ != nullptr) {
      state_ = window_->windowState();
      window_->setWindowState(state_ | Qt::WindowMinimized);
    }
  }
  ~MainWindowMinimized() {
    if (window_ == nullptr) return;
    // The flag is cleared rather than the old state set as it was, so a window already minimized
    // at the start is shown as well.
    window_->setWindowState(state_ & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
  }
  // A copy would restore the window a second time, when the first of the two objects ends.
  MainWindowMinimized(const MainWindowMinimized&) = delete;
  MainWindowMinimized& operator=(const MainWindowMinimized&) = delete;

 private:
  static QWidget* LifecycleWindow() { return nk::LifecycleLinks().MainWindow; }
  QWidget* window_;
  Qt::WindowStates state_;
};

}  // namespace

namespace nk {

// The caller runs the steps in list order and uses only their functions, not their names;
// ViewerMake comes last, after the write, remake and reorder steps.
std::vector<RebuildStep> DataRebuildSteps() {
  // Each step looks its call up when it runs, so a table member replaced meanwhile is the one run.
  return {
      {"AccountWrite", [] { DataToolServices().AccountWrite(); }},
      {"CategoryWrite", [] { DataToolServices().CategoryWrite(); }},
      {"DBFormatCheck", [] { DataToolServices().DBFormatCheck(); }},
      {"TradeRemake", [] { DataToolServices().TradeRemake(); }},
      {"ActualRemake", [] { DataToolServices().ActualRemake(); }},
      {"ActualReorder", [] { DataToolServices().ActualReorder(); }},
      {"BudgetReorder", [] { DataToolServices().BudgetReorder(); }},
      {"NotesClear", [] { DataToolServices().NotesClear(0); }},
      {"NotesReorder", [] { DataToolServices().NotesReorder(0); }},
      {"ViewerMake", [] { MainFormServices().ViewerMake(); }},
  };
}

QString MaintenanceProgram() { return ProgramPath + QStringLiteral("Maintenance"); }

// RunMaintenance removes this file before each start, so that an older run's result is not taken
// for the new one.
QString MaintenanceResultFile() { return UserPath + QStringLiteral("Temp/Maintenance.TXT"); }

QStringList MaintenanceRepairArguments(const QString& dataFile, bool maintenanceMode) {
  QStringList arguments{QStringLiteral("/DATAFILE=") + dataFile};
  if (maintenanceMode) arguments << QStringLiteral("/S");
  return arguments;
}

QStringList MaintenanceCheckArguments(const QString& dataFile) {
  return {QStringLiteral("/DATAFILE=") + dataFile, QStringLiteral("/CHECK")};
}

// A file that cannot be opened and an empty file both give an empty list, which the repair command
// takes as no new path.
QStringList ReadMaintenanceResult(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  QString text;
  // The encoding is found by trial: a UTF-16 little-endian mark decides at once, otherwise the
  // bytes are tried as UTF-8, with or without its mark, and only a decoding error sends them to
  // the ANSI code page. UTF-8 has to come first because it can report bytes that do not fit.
  if (bytes.startsWith("\xFF\xFE")) {
    text = FromUtf16LE(bytes.constData() + 2, bytes.size() - 2);
  } else {
    QStringDecoder utf8(QStringDecoder::Utf8);
    text = utf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (utf8.hasError()) text = FromAnsi(bytes);
  }
  // The pairs go first, or each would become two line ends. "A\r\nB\r" turns into "A\nB\n", splits
  // into "A", "B" and an empty piece, and loses that piece below. Only one trailing empty piece is
  // dropped, so blank lines before it stay.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar(u'\r'), QChar(u'\n'));
  QStringList lines = text.split(QChar(u'\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace nk

// ---------------------------------------------------------------------------------------------

TMenteForm::TMenteForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MenteForm"));
  setWindowTitle(ProgramTitle);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedSize(kClientWidth, kClientHeight);

  HeaderPanel = nk::MakeDialogHeader(this, QStringLiteral("データの再構築"), kClientWidth, kHeaderHeight, 56, true);

  Image4 = new QLabel(this);
  Image4->setObjectName(QStringLiteral("Image4"));
  Image4->setGeometry(12, 8, 32, 32);
  Image4->setPixmap(nk::DialogTitleMark());

  Label2 = new QLabel(QStringLiteral("マネービュアーが正しく表示されない場合、またはアクチュアルデータが正しく検索されない場合は、"
                                     "データの再構築を実行してください。　　　"),
                      this);
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setGeometry(24, kHeaderHeight + 16, kClientWidth - 48, 56);
  Label2->setWordWrap(true);
  Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  OkBtn = new QPushButton(QStringLiteral("データの再構築"), this);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  // With a width of 420 this button spans 148 to 268 and Cancel 284 to 396, which leaves the same
  // 24 pixels at the right as the label has.
  OkBtn->setGeometry(kClientWidth - 2 * 128 - 16, kButtonTop, 120, kButtonHeight);
  OkBtn->setDefault(true);
  CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  CancelBtn->setGeometry(kClientWidth - 128 - 16 + 8, kButtonTop, 112, kButtonHeight);

  // The pop-up menu of the rebuild button (its right button).
  MentePopMenu = new QMenu(this);
  MentePopMenu->setObjectName(QStringLiteral("MentePopMenu"));
  BDMentePopMenu = MentePopMenu->addAction(QStringLiteral("データベースの保守．．．"));
  BDMentePopMenu->setObjectName(QStringLiteral("BDMentePopMenu"));
  BDCheckPopMenu = MentePopMenu->addAction(QStringLiteral("データベースのチェック．．．"));
  BDCheckPopMenu->setObjectName(QStringLiteral("BDCheckPopMenu"));
  // Without this policy Qt does not emit customContextMenuRequested; the point it passes is in the
  // button's coordinates, hence the mapping to the screen.
  OkBtn->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(OkBtn, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { MentePopMenu->popup(OkBtn->mapToGlobal(at)); });

  connect(OkBtn, &QPushButton::clicked, this, [this] { nk::RunGuarded([this] { OkBtnClick(OkBtn); }); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(BDMentePopMenu, &QAction::triggered, this,
          [this] { nk::RunGuarded([this] { BDMentePopMenuClick(BDMentePopMenu); }); });
  connect(BDCheckPopMenu, &QAction::triggered, this,
          [this] { nk::RunGuarded([this] { BDCheckPopMenuClick(BDCheckPopMenu); }); });
}

// Escape and the window's close box arrive here and give the same result as the Cancel button.
void TMenteForm::reject() { done(mrCancel); }

void TMenteForm::OkBtnClick(QObject*) {
  {
    nk::MainAndDialogDisabled disabled(this);
    for (const nk::RebuildStep& step : nk::DataRebuildSteps()) step.run();
    nk::MainFormServices().FrameReshow();
    // Events that piled up during the rebuild are handled while the guard still holds. If a step
    // throws, the remaining steps and the closing of the dialog are skipped.
    QApplication::processEvents();
  }
  done(mrOk);
}

// False means the program did not start and the user has been told. True with ended false means it
// started but gave a negative exit code; zero and every positive code count as an ordinary end.
bool TMenteForm::RunMaintenance(const QStringList& arguments, bool& ended) {
  ended = false;
  const QString program = nk::MaintenanceProgram();
  QFile::remove(nk::MaintenanceResultFile());
  const QFileInfo info(program);
  nk::ProcessResult result;
  if (info.isFile() && info.isExecutable()) result = RunAndWait(program, arguments);
  QApplication::processEvents();
  if (!result.started) {
    // Said, and the dialog stays open: ending quietly as after a repair would hide that nothing ran.
    ShowInfoMessage(QStringLiteral("保守プログラム「%1」を起動できませんでした。\r\r"
                                   "プログラムがインストールされているか確認してください。")
                        .arg(program),
                    ProgramTitle);
    return false;
  }
  // A program that crashed may have left a half-written result: only an ordinary end is read.
  ended = result.exitCode >= 0;
  return true;
}

void TMenteForm::BDMentePopMenuClick(QObject*) {
  // The repair rewrites the file on disk and the data set is opened again from it: unsaved work
  // would be lost without a word.
  if (DataChanged) {
    ShowInfoMessage(kSaveFirst, ProgramTitle);
    return;
  }
  if (MessageDlg(kRepairWarning, mtWarning, mbOKCancel) != mrOk) return;

  QString newPath;
  {
    // Declared before the disabling guard and so destroyed after it: the windows accept input
    // again before the main window is raised and activated.
    MainWindowMinimized minimized;
    // The main window too: the outside program works on the data set's file meanwhile.
    nk::MainAndDialogDisabled disabled(this);
    bool ended = false;
    if (!RunMaintenance(nk::MaintenanceRepairArguments(DataFileName, MaintenanceMode == 9), ended)) return;
    if (ended) {
      WorkList = nk::ReadMaintenanceResult(nk::MaintenanceResultFile());
      if (!WorkList.isEmpty()) newPath = WorkList.first().trimmed();
    }
  }
  // An abnormal end, a missing result or a blank first line all lead here, and the data set in
  // memory stays open under its present name.
  if (newPath.isEmpty()) {
    done(mrOk);
    return;
  }
  // The close call needs the old file name, so it must come before DataFileName is overwritten.
  nk::MainFormServices().DBConfigClose(DataFileName);
  DataFileName = newPath;
  nk::DataToolServices().DBLoad(DataFileName);
  // An empty name after loading counts as no data set being open, so the money viewer is not
  // drawn.
  if (!DataFileName.isEmpty()) {
    nk::MainFormServices().BaseViewDisp();
    done(mrOk);
    return;
  }
  nk::DataToolServices().ShowNoDataSet();
}

// Works on the file as last saved, so unsaved changes are not part of the check. The result file
// is not read and the dialog stays open.
void TMenteForm::BDCheckPopMenuClick(QObject*) {
  {
    // The main window too: the outside program reads the data set's file meanwhile.
    nk::MainAndDialogDisabled disabled(this);
    bool ended = false;
    if (!RunMaintenance(nk::MaintenanceCheckArguments(DataFileName), ended)) return;
  }
  // Brought back to the front after the program's own window.
  MainWindowMinimized minimized;
}

int ExecuteMente() {
  auto* form = new TMenteForm(MainForm);
  const int result = form->exec();
  delete form;
  QApplication::processEvents();
  return result;
}
