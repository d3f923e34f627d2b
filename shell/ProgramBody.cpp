#include "shell/ProgramBody.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

#include "controls/CompoEsPopup.h"
#include "platform/Fonts.h"
#include "platform/MessageDlg.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "shell/MainForm.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

const QString kRootPathSwitch = QStringLiteral("/ROOTPATH");

// The data module and the viewers' cell pop-up list are made with the main window; they join
// here as their units come into the program (DataForm := TDataForm before the main window,
// ViewPopForm := TViewPopForm after it).
void CreateDataForm() {}
void CreateViewPopForm() {}
void FreeViewPopForm() {}
void FreeDataForm() {}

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

int RunProgramBody(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  // Only the launcher starts the program; anything else ends here, before a window system is
  // even asked for.
  if (arguments.size() < 2 || arguments.at(1) != QLatin1String("/ORVIK")) return 0;

  // Qt is given only the program name, so no argument of the user is taken as a Qt option.
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  app.setQuitOnLastWindowClosed(false);
  InstallFontSubstitutions();
  SetStartupPopupCreator(&CreateSharedPopups);
  const TypeDefStart start = InitializeTypeDef(arguments);
  if (start == TypeDefStart::NotLaunched) return 0;

  ApplySetupSwitches(arguments);
  if (SetupSwitchMode) {
    FinalizeTypeDef();
    return 0;
  }

  InstanceLock instance;
  const InstanceLock::Result locked = instance.Acquire(InstanceLockPath(UserPath));
  if (locked == InstanceLock::Result::AlreadyRunning) {
    MessageBoxCaption(AlreadyRunningText(), QCoreApplication::applicationFilePath(), mtCustom, mbOK);
    FinalizeTypeDef();
    return 0;
  }
  if (locked == InstanceLock::Result::Unavailable) {
    // Without the lock a second copy is not refused; the data set's own in-use file still
    // guards the data.
    std::fprintf(stderr, "NK6: the single-instance lock could not be taken\n");
  }

  // Only the name: a display name would be appended to every window caption.
  app.setApplicationName(ProgramTitle);

  CreateDataForm();
  MainForm = new TMainForm;
  QObject::connect(MainForm, &TMainForm::FormClosed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  MainForm->FormCreate(MainForm);
  CreateViewPopForm();

  if (!TerminateAtStart) {
    MainForm->show();
    app.exec();
  }
  instance.Release();

  FreeViewPopForm();
  delete MainForm;
  FreeDataForm();
  FinalizeTypeDef();
  return 0;
}

}  // namespace nk
