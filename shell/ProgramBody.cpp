#include "shell/ProgramBody.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>


#include "controls/CompoEsPopup.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/MessageDlg.h"
#include "platform/QtTranslation.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "shell/MainForm.h"
#include "shell/StartToPaint.h"
#include "store/Common.h"
#include "store/Data.h"
#include "store/DataLifecycle.h"
#include "store/SetupSwitch.h"
#include "store/TypeDef.h"
#include "viewers/ViewPop.h"

namespace nk {
namespace {

const QString kRootPathSwitch = QStringLiteral("/ROOTPATH");

// The viewers' cell pop-up list, made after the main window and freed at exit.
void CreateViewPopForm() { ViewPopForm = new TViewPopForm(MainForm); }
void FreeViewPopForm() {
  delete ViewPopForm;
  ViewPopForm = nullptr;
}

// The data module reaches the main window through its links: DBLoad shows the opened data set
// with the main window's show handler, and its long operations disable the window.
void LinkDataModuleToMainForm() {
  DataLifecycleLinks& links = LifecycleLinks();
  links.MainWindow = MainForm;
  links.FormShow = [] {
    if (MainForm != nullptr) MainForm->FormShow(MainForm);
  };
}

void UnlinkDataModule() {
  LifecycleLinks().MainWindow = nullptr;
  LifecycleLinks().FormShow = nullptr;
}

}  // namespace

void ApplySetupSwitches(const QStringList& arguments) {
  for (qsizetype i = 2; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (!argument.startsWith(kRootPathSwitch)) continue;
    QString folder = argument.mid(kRootPathSwitch.size());
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    RootPath = folder;
    IniWriteString(ResolveFileCase(ResourcePath + QStringLiteral("SYSTEM.BTF")), QStringLiteral("SYSTEM"),
                   QStringLiteral("RootPath"), folder);
    RegWriteString(HKEY_CURRENT_USER, ProgramRegistryKey() + QStringLiteral("\\RootPath"), folder.chopped(1));
  }
}

QString AlreadyRunningText() {
  return QStringLiteral("すでに「ノカル６」は起動しています。\r「ノカル６」は同時に２つ起動することはできません。");
}

QString LockUnavailableText(const QString& lockPath) {
  return QStringLiteral("「ノカル６」の起動を確認するファイルを作成できないため、「ノカル６」を起動できません。\r\r") +
         QDir::toNativeSeparators(lockPath) + QStringLiteral("\r\rユーザーフォルダのアクセス許可を確認してください。");
}

int RunProgramBody(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  // Only the launcher starts the program; anything else ends here, before a window system is
  // even asked for.
  if (arguments.size() < 2 || arguments.at(1) != QLatin1String("/ORVIK")) return 0;

  // A set-up run is made by an installer or from a console, often without any display: it is
  // carried out before a window system is asked for, which would abort the program there.
  if (HasSetupSwitch(arguments)) {
    InitializeTypeDef(arguments);
    ApplySetupSwitches(arguments);
    FinalizeTypeDef();
    return 0;
  }

  // Qt is given only the program name, so no argument of the user is taken as a Qt option.
  int qtArgc = 1;
  TApplication app(qtArgc, argv);
  app.setQuitOnLastWindowClosed(false);
  InstallStartToPaintProbe(app);
  InstallFontSubstitutions();
  InstallQtTranslation(QLocale::system());
  SetStartupPopupCreator(&CreateSharedPopups);
  const TypeDefStart start = InitializeTypeDef(arguments);
  if (start != TypeDefStart::Ready) {
    FinalizeTypeDef();
    return 0;
  }

  InstanceLock instance;
  const InstanceLock::Result locked = instance.Acquire(InstanceLockPath(UserPath));
  if (locked == InstanceLock::Result::AlreadyRunning) {
    // The running program file's full path as the caption.
    MessageBoxCaption(AlreadyRunningText(), QCoreApplication::applicationFilePath(), mtCustom, mbOK);
    FinalizeTypeDef();
    return 0;
  }
  if (locked == InstanceLock::Result::Unavailable) {
    // Unguarded, a second copy would work on the same work folder and a save could pack its
    // tables into this copy's data set: without the lock the program does not run.
    MessageBoxCaption(LockUnavailableText(InstanceLockPath(UserPath)), QCoreApplication::applicationFilePath(), mtCustom,
                      mbOK);
    FinalizeTypeDef();
    return 0;
  }

  // Only the name: a display name would be appended to every window caption.
  app.setApplicationName(ProgramTitle);

  DataForm = new TDataForm;
  MainForm = new TMainForm;
  LinkDataModuleToMainForm();
  QObject::connect(MainForm, &TMainForm::FormClosed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  MainForm->FormCreate(MainForm);
  CreateViewPopForm();

  if (!TerminateAtStart) {
    MainForm->show();
    app.exec();
  }
  instance.Release();

  FreeViewPopForm();
  UnlinkDataModule();
  delete MainForm;
  delete DataForm;
  DataForm = nullptr;
  FinalizeTypeDef();
  return 0;
}

}  // namespace nk
