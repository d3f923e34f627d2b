// The launcher's decisions: which arguments the main program receives, which per-user folder and
// instance name it derives, when it tests write rights, and what a run does in each case.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include "common/TestSupport.h"
#include "launcher/Launcher.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace {

const QString kRootKey = QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\RootPath");

// A program folder with "Resource/" (and optionally "Update/NKUpdate.dat").
QString MakeInstall(const QString& name, bool withSystemFile, bool withUpdateMarker) {
  const QString folder = nktest::MakeScratchSubdir(name) + QLatin1Char('/');
  QDir().mkpath(folder + QStringLiteral("Resource"));
  if (withSystemFile) nktest::WriteAllBytes(folder + QStringLiteral("Resource/SYSTEM.BTF"), "[SYSTEM]\r\nRootPath=/srv/ini-root/\r\n\r\n");
  if (withUpdateMarker) {
    QDir().mkpath(folder + QStringLiteral("Update"));
    nktest::WriteAllBytes(folder + QStringLiteral("Update/NKUpdate.dat"), "x");
  }
  return folder;
}

// Clears NK_USER_PATH for a test that needs the folder built from the root.
class WithoutUserPathOverride {
 public:
  WithoutUserPathOverride() : saved_(qgetenv("NK_USER_PATH")) { qunsetenv("NK_USER_PATH"); }
  ~WithoutUserPathOverride() { qputenv("NK_USER_PATH", saved_); }

 private:
  QByteArray saved_;
};

TEST(LauncherArguments, MainProgramReceivesMarkerThenArgumentsUnchanged) {
  struct Case {
    QStringList given;
    bool shift;
    QStringList expected;
  };
  const Case cases[] = {
      {{}, false, {"/ORVIK"}},
      {{}, true, {"/ORVIK", "/NODATA"}},
      {{"/home/u/My Data/a.bts"}, false, {"/ORVIK", "/home/u/My Data/a.bts"}},
      {{"a\" /S \"b"}, false, {"/ORVIK", "a\" /S \"b"}},
      {{"", "  "}, false, {"/ORVIK", "", "  "}},
      {{"/NODATA"}, false, {"/ORVIK", "/NODATA"}},
      {{"x.bts", "/s"}, true, {"/ORVIK", "x.bts", "/s", "/NODATA"}},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::MainProgramArguments(c.given, c.shift), c.expected) << c.given.join('|').toStdString();
}

TEST(LauncherRoot, RegistryThenSettingsFileThenFallback) {
  const QString install = MakeInstall(QStringLiteral("root-install"), true, false);
  // No registry value: the settings file's root.
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRootKey, QString()));
  EXPECT_EQ(nk::LauncherRoot(install), QStringLiteral("/srv/ini-root/"));
  // The registry value wins, with or without its final separator.
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRootKey, QStringLiteral("/srv/reg-root")));
  EXPECT_EQ(nk::LauncherRoot(install), QStringLiteral("/srv/reg-root/"));
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRootKey, QStringLiteral("/srv/reg-root/")));
  EXPECT_EQ(nk::LauncherRoot(install), QStringLiteral("/srv/reg-root/"));
  // Neither: the main program's fallback root.
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRootKey, QString()));
  EXPECT_EQ(nk::LauncherRoot(MakeInstall(QStringLiteral("root-bare"), false, false)), nk::FallbackRootPath());
}

TEST(LauncherRoot, SettingsFileFoundWhateverItsCase) {
  const QString install = nktest::MakeScratchSubdir(QStringLiteral("root-case")) + QLatin1Char('/');
  QDir().mkpath(install + QStringLiteral("Resource"));
  nktest::WriteAllBytes(install + QStringLiteral("Resource/System.btf"), "[SYSTEM]\r\nRootPath=/srv/mixed\r\n");
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRootKey, QString()));
  EXPECT_EQ(nk::LauncherRoot(install), QStringLiteral("/srv/mixed/"));
}

TEST(LauncherInstance, NameOfTheUserFolderOfARoot) {
  WithoutUserPathOverride plain;
  const QString folder = nk::LauncherUserFolder(QStringLiteral("/srv/Apps"), QStringLiteral("user1"));
  EXPECT_EQ(folder, QStringLiteral("/srv/Apps/ノカル６/user1/"));
  EXPECT_EQ(nk::InstanceName(folder), QStringLiteral("[BKSL]srv[BKSL]Apps[BKSL]ノカル６[BKSL]user1[BKSL] Nokaru6 with ORVIK"));
  // The Windows spelling of the same name, as the other side of the guard has always built it.
  EXPECT_EQ(nk::InstanceName(QStringLiteral("C:\\ORVIK\\ノカル６\\user1\\")),
            QStringLiteral("C[COLON][BKSL]ORVIK[BKSL]ノカル６[BKSL]user1[BKSL] Nokaru6 with ORVIK"));
  // Two users, or two roots, never share a lock file.
  const QString other = nk::LauncherUserFolder(QStringLiteral("/srv/Apps/"), QStringLiteral("user2"));
  EXPECT_NE(nk::InstanceLockPath(folder), nk::InstanceLockPath(other));
  EXPECT_NE(nk::InstanceLockPath(folder), nk::InstanceLockPath(nk::LauncherUserFolder(QStringLiteral("/srv/B"), QStringLiteral("user1"))));
}

TEST(LauncherWriteTest, NeededForSetupSwitchesAndPendingUpdate) {
  const QString plain = MakeInstall(QStringLiteral("wt-plain"), true, false);
  const QString updating = MakeInstall(QStringLiteral("wt-update"), true, true);
  struct Case {
    QStringList arguments;
    bool needed;
  };
  const Case cases[] = {
      {{}, false},
      {{"/ROOTPATH/srv/money"}, true},
      {{"a.bts", "/ROOTPATH"}, true},
      {{"/rootpath/srv/money"}, false},
      {{"/UNINSTALL"}, true},
      {{"/UNINSTALLX"}, false},
      {{"/uninstall"}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::WriteTestNeeded(plain, c.arguments), c.needed) << c.arguments.join('|').toStdString();
  EXPECT_TRUE(nk::WriteTestNeeded(updating, {}));
}

TEST(LauncherWriteTest, PassesInWritableFolderAndLeavesNoCopy) {
  const QString install = MakeInstall(QStringLiteral("wt-write"), true, false);
  EXPECT_TRUE(nk::WriteTestPasses(install));
  EXPECT_FALSE(QFileInfo::exists(install + QStringLiteral("Resource/xxx.BTF")));
  const QString bare = MakeInstall(QStringLiteral("wt-bare"), false, false);
  EXPECT_TRUE(nk::WriteTestPasses(bare));
  EXPECT_FALSE(QFileInfo::exists(bare + QStringLiteral("Resource/xxx.BTF")));
}

// A copy that cannot be written (here: a folder sits where the copy would go, which stops the
// superuser too).
void BlockCopy(const QString& install) { QDir().mkpath(install + QStringLiteral("Resource/xxx.BTF")); }

TEST(LauncherWriteTest, FailsWhenTheCopyCannotBeWritten) {
  const QString install = MakeInstall(QStringLiteral("wt-blocked"), true, false);
  BlockCopy(install);
  EXPECT_FALSE(nk::WriteTestPasses(install));
  const QString bare = MakeInstall(QStringLiteral("wt-blocked-bare"), false, false);
  BlockCopy(bare);
  EXPECT_FALSE(nk::WriteTestPasses(bare));
}

struct StartRecord {
  int calls = 0;
  QString program;
  QStringList arguments;
};

nk::ProgramStarter Recorder(StartRecord& record, bool succeed = true) {
  return [&record, succeed](const QString& program, const QStringList& arguments) {
    ++record.calls;
    record.program = program;
    record.arguments = arguments;
    return succeed;
  };
}

TEST(LauncherRun, StartsMainProgramFromItsOwnFolder) {
  nktest::ScopedMessageResponder answers;
  nk::LauncherSetup setup;
  setup.programFolder = QStringLiteral("/opt/nokaru/");
  setup.resourceBase = MakeInstall(QStringLiteral("run-start"), true, false);
  setup.userName = QStringLiteral("user1");
  setup.arguments = {QStringLiteral("data.bts")};
  setup.shiftHeld = true;
  StartRecord started;
  EXPECT_EQ(nk::RunLauncher(setup, Recorder(started)), nk::LaunchOutcome::Started);
  EXPECT_EQ(started.calls, 1);
  EXPECT_EQ(started.program, QStringLiteral("/opt/nokaru/NK6"));
  EXPECT_EQ(started.arguments, QStringList({"/ORVIK", "data.bts", "/NODATA"}));
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST(LauncherRun, RefusesWhileMainProgramHoldsTheLock) {
  nktest::ScopedMessageResponder answers;
  nk::LauncherSetup setup;
  setup.programFolder = QStringLiteral("/opt/nokaru/");
  setup.executable = QStringLiteral("/opt/nokaru/Nokaru6");
  setup.resourceBase = MakeInstall(QStringLiteral("run-refuse"), true, false);
  setup.userName = QStringLiteral("user1");
  nk::InstanceLock held;
  const QString userFolder = nk::LauncherUserFolder(nk::LauncherRoot(setup.resourceBase), setup.userName);
  ASSERT_EQ(held.Acquire(nk::InstanceLockPath(userFolder)), nk::InstanceLock::Result::Acquired);

  StartRecord started;
  EXPECT_EQ(nk::RunLauncher(setup, Recorder(started)), nk::LaunchOutcome::AlreadyRunning);
  EXPECT_EQ(started.calls, 0);
  ASSERT_EQ(answers.Shown().size(), 1u);
  EXPECT_EQ(answers.Shown()[0].text, nk::LauncherAlreadyRunningText());
  EXPECT_EQ(answers.Shown()[0].caption, setup.executable);
  EXPECT_EQ(answers.Shown()[0].buttons, static_cast<TMsgDlgButtons>(mbOK));
  EXPECT_EQ(answers.Shown()[0].type, mtCustom);

  held.Release();
  EXPECT_EQ(nk::RunLauncher(setup, Recorder(started)), nk::LaunchOutcome::Started);
}

TEST(LauncherRun, FailedWriteTestStartsNothing) {
  nktest::ScopedMessageResponder answers;
  nk::LauncherSetup setup;
  setup.programFolder = QStringLiteral("/opt/nokaru/");
  setup.executable = QStringLiteral("/opt/nokaru/Nokaru6");
  setup.resourceBase = MakeInstall(QStringLiteral("run-rights"), true, false);
  setup.userName = QStringLiteral("user1");
  setup.arguments = {QStringLiteral("/UNINSTALL")};
  BlockCopy(setup.resourceBase);
  StartRecord started;
  EXPECT_EQ(nk::RunLauncher(setup, Recorder(started)), nk::LaunchOutcome::NoWriteRights);
  EXPECT_EQ(started.calls, 0);
  EXPECT_EQ(answers.Texts(), QStringList{nk::LauncherNoWriteRightsText()});
  EXPECT_EQ(answers.Shown()[0].caption, QStringLiteral("/opt/nokaru/Nokaru6"));
}

// The real launcher, copied beside a stand-in main program that records the argv it receives:
// what arrives is exactly the list, whatever blanks and quotes the arguments hold.
TEST(LauncherProgram, StandInMainProgramReceivesTheArgumentList) {
  const QString built = QStringLiteral(NK_PROGRAM_DIR "/Nokaru6");
  ASSERT_TRUE(QFileInfo::exists(built)) << "build the Nokaru6 target";
  const QString folder = nktest::MakeScratchSubdir(QStringLiteral("program")) + QLatin1Char('/');
  ASSERT_TRUE(QFile::copy(built, folder + QStringLiteral("Nokaru6")));
  const QString record = folder + QStringLiteral("argv.txt");
  nktest::WriteAllBytes(folder + QStringLiteral("NK6"),
                        "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"[$a]\"; done > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                            QFile::encodeName(record) + "\"\n");
  QFile::setPermissions(folder + QStringLiteral("NK6"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  QProcess launcher;
  launcher.start(folder + QStringLiteral("Nokaru6"), {QStringLiteral("My Data/a b.bts"), QStringLiteral("x\" /S \"y"), QString()});
  ASSERT_TRUE(launcher.waitForFinished(20000));
  EXPECT_EQ(launcher.exitCode(), 0);
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(record) && waited.elapsed() < 20000) QThread::msleep(20);
  EXPECT_EQ(QString::fromUtf8(nktest::ReadAllBytes(record)), QStringLiteral("[/ORVIK]\n[My Data/a b.bts]\n[x\" /S \"y]\n[]\n"));
}

}  // namespace
