#include "launcher/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <cstdio>

#include "platform/MessageDlg.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace nk {
namespace {

QString WithFinalSlash(QString path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

// The boxes are captioned with the launcher's own file path.
void ShowLauncherBox(const QString& executable, const QString& text) {
  MessageBoxCaption(text, QDir::toNativeSeparators(executable), mtCustom, mbOK);
}

}  // namespace

QString LauncherAlreadyRunningText() {
  return QStringLiteral("すでに「ノカル６」は起動しています。\r「ノカル６」は同時に２つ起動することはできません。");
}

QString LauncherNoWriteRightsText() {
  return QStringLiteral(
      "「コンピュータの管理者」のユーザーアカウントではありません。\r"
      "システムを更新する場合は、「コンピュータの管理者」のアカウントでログインしてください。");
}

QString LauncherUserName() { return LoginUserNameFrom(SystemUserName()); }

QString LauncherRoot(const QString& resourceBase) {
  QString root = RegReadString(HKEY_CURRENT_USER, ProgramRegistryKey() + QStringLiteral("\\RootPath"));
  if (root.isEmpty()) {
    root = IniReadString(ResolveFileCase(resourceBase + QStringLiteral("Resource/SYSTEM.BTF")), QStringLiteral("SYSTEM"),
                         QStringLiteral("RootPath"), QString());
  }
  if (root.isEmpty()) root = FallbackRootPath();
  return WithFinalSlash(root);
}

QString LauncherUserFolder(const QString& root, const QString& userName) {
  const QString overridden = qEnvironmentVariable("NK_USER_PATH");
  if (!overridden.isEmpty()) return WithFinalSlash(QDir::cleanPath(QDir(overridden).absolutePath()));
  return WithFinalSlash(root) + ProgramTitle + QLatin1Char('/') + userName + QLatin1Char('/');
}

bool WriteTestNeeded(const QString& resourceBase, const QStringList& arguments) {
  if (QFileInfo::exists(resourceBase + QStringLiteral("Update/NKUpdate.dat"))) return true;
  for (const QString& argument : arguments) {
    if (argument.startsWith(QLatin1String("/ROOTPATH")) || argument == QLatin1String("/UNINSTALL")) return true;
  }
  return false;
}

bool WriteTestPasses(const QString& resourceBase) {
  const QString folder = resourceBase + QStringLiteral("Resource/");
  const QString source = ResolveFileCase(folder + QStringLiteral("System.BTF"));
  const QString copy = folder + QStringLiteral("xxx.BTF");
  QFile::remove(copy);
  bool written = false;
  // Without the settings file to copy, the rights are tested by writing the copy's name itself:
  // a missing file is not a missing right.
  if (QFileInfo::exists(source)) {
    written = QFile::copy(source, copy);
  } else {
    QFile probe(copy);
    written = probe.open(QIODevice::WriteOnly);
  }
  if (written) QFile::remove(copy);
  return written;
}

// An argument list, not a command line: each argument arrives whole, as the quoting of a
// Windows command line would deliver it.
QStringList MainProgramArguments(const QStringList& arguments, bool shiftHeld) {
  QStringList result{QStringLiteral("/ORVIK")};
  result += arguments;
  if (shiftHeld) result << QStringLiteral("/NODATA");
  return result;
}

LaunchOutcome RunLauncher(const LauncherSetup& setup, const ProgramStarter& start) {
  const QString userFolder = LauncherUserFolder(LauncherRoot(setup.resourceBase), setup.userName);
  if (InstanceRunning(InstanceLockPath(userFolder))) {
    ShowLauncherBox(setup.executable, LauncherAlreadyRunningText());
    return LaunchOutcome::AlreadyRunning;
  }
  if (WriteTestNeeded(setup.resourceBase, setup.arguments) && !WriteTestPasses(setup.resourceBase)) {
    ShowLauncherBox(setup.executable, LauncherNoWriteRightsText());
    return LaunchOutcome::NoWriteRights;
  }
  const QString program = setup.programFolder + QStringLiteral("NK6");
  if (!start(program, MainProgramArguments(setup.arguments, setup.shiftHeld))) {
    std::fprintf(stderr, "Nokaru6: %s could not be started\n", QFile::encodeName(program).constData());
    return LaunchOutcome::StartFailed;
  }
  return LaunchOutcome::Started;
}

int LauncherMain(const QStringList& arguments) {
  LauncherSetup setup;
  setup.executable = QCoreApplication::applicationFilePath();
  setup.programFolder = WithFinalSlash(QCoreApplication::applicationDirPath());
  // NK_ROOT_PATH moves the main program's "Resource/" folder; the launcher reads the same one.
  const QString relocated = qEnvironmentVariable("NK_ROOT_PATH");
  setup.resourceBase =
      relocated.isEmpty() ? setup.programFolder : WithFinalSlash(QDir::cleanPath(QDir(relocated).absolutePath()));
  setup.userName = LauncherUserName();
  setup.arguments = arguments;
  // Some desktops do not tell a program without a window which keys are held; "/NODATA" given
  // on the command line has the same effect.
  setup.shiftHeld = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
  RunLauncher(setup, [](const QString& program, const QStringList& arguments) { return QProcess::startDetached(program, arguments); });
  return 0;
}

}  // namespace nk
