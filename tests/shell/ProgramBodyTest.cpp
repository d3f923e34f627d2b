// NK6's program body: the set-up switch, and the built program started as the launcher starts it
// (the gate, one copy per user folder, set-up runs beside a running copy).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <optional>

#include "common/TestSupport.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/SingleInstance.h"
#include "shell/ProgramBody.h"
#include "store/Common.h"
#include "store/TypeDef.h"

namespace {

const QString kRootKey = QStringLiteral("\\SOFTWARE\\ORVIK\\ノカル６\\RootPath");

QString RegistryRoot() {
  QString value;
  nk::RegistryReadDefault(HKEY_CURRENT_USER, kRootKey, value);
  return value;
}

TEST(SetupSwitch, RootPathStoredWithAndWithoutFinalSeparator) {
  struct Case {
    const char* argument;
    const char* stored;    // [SYSTEM] RootPath of SYSTEM.BTF
    const char* registry;  // registry value RootPath
  };
  const Case cases[] = {
      {"/ROOTPATH/srv/Money", "/srv/Money/", "/srv/Money"},
      {"/ROOTPATH/srv/Money/", "/srv/Money/", "/srv/Money"},
      {"/ROOTPATH/srv/マネー 2", "/srv/マネー 2/", "/srv/マネー 2"},
      {"/ROOTPATH", "/", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("setup-%1").arg(++n)) + QLatin1Char('/');
    nk::ApplySetupSwitches({QStringLiteral("NK6"), QStringLiteral("/ORVIK"), QString::fromUtf8(c.argument)});
    EXPECT_EQ(IniReadString(ResourcePath + QStringLiteral("SYSTEM.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("RootPath"), QStringLiteral("<none>")),
              QString::fromUtf8(c.stored))
        << c.argument;
    EXPECT_EQ(RegistryRoot(), QString::fromUtf8(c.registry)) << c.argument;
    EXPECT_EQ(RootPath, QString::fromUtf8(c.stored));
  }
}

TEST(SetupSwitch, UpdatesTheSettingsFileWhateverItsCaseAndKeepsItsOtherKeys) {
  ResourcePath = nktest::MakeScratchSubdir(QStringLiteral("setup-case")) + QLatin1Char('/');
  nktest::WriteAllBytes(ResourcePath + QStringLiteral("System.BTF"), "[SYSTEM]\r\nVersion=6\r\nRootPath=/old/\r\n");
  nk::ApplySetupSwitches({QStringLiteral("NK6"), QStringLiteral("/ORVIK"), QStringLiteral("a.bts"), QStringLiteral("/ROOTPATH/new")});
  EXPECT_EQ(QDir(ResourcePath).entryList(QDir::Files), QStringList{"System.BTF"});
  const nk::MemIniFile ini(ResourcePath + QStringLiteral("System.BTF"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("RootPath"), QString()), QStringLiteral("/new/"));
  EXPECT_EQ(ini.ReadString(QStringLiteral("SYSTEM"), QStringLiteral("Version"), QString()), QStringLiteral("6"));
}

// The built NK6 in a program folder of its own (NK_ROOT_PATH), with this test's per-user folders.
class MainProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = QStringLiteral(NK_PROGRAM_DIR "/NK6");
    ASSERT_TRUE(QFileInfo::exists(program_)) << "build the NK6 target";
    folder_ = nktest::MakeScratchSubdir(QStringLiteral("program-%1").arg(++counter_)) + QLatin1Char('/');
    QDir().mkpath(folder_ + QStringLiteral("Resource"));
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("NK_ROOT_PATH"), folder_);
    env_.insert(QStringLiteral("NK_NO_MODAL"), QStringLiteral("1"));
    lockPath_ = nk::InstanceLockPath(QDir::cleanPath(qEnvironmentVariable("NK_USER_PATH")) + QLatin1Char('/'));
  }
  void TearDown() override {
    for (QProcess* p : running_) {
      p->kill();
      p->waitForFinished(10000);
      delete p;
    }
  }

  // Runs NK6 to its end, in env (the fixture's when not given); returns its standard error. An
  // end by a signal gives the exit code -1.
  QString RunToEnd(const QStringList& arguments, int* exitCode = nullptr,
                   const std::optional<QProcessEnvironment>& env = std::nullopt) {
    QProcess p;
    p.setProcessEnvironment(env.value_or(env_));
    p.start(program_, arguments);
    EXPECT_TRUE(p.waitForFinished(30000)) << arguments.join(' ').toStdString();
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardError());
  }
  // Starts NK6 and waits until it holds the single-instance lock.
  void StartHolding(const QStringList& arguments) {
    auto* p = new QProcess;
    running_ << p;
    p->setProcessEnvironment(env_);
    p->start(program_, arguments);
    ASSERT_TRUE(p->waitForStarted(10000));
    QElapsedTimer waited;
    waited.start();
    while (!nk::InstanceRunning(lockPath_) && waited.elapsed() < 30000) QThread::msleep(20);
    ASSERT_TRUE(nk::InstanceRunning(lockPath_));
  }

  QString program_, folder_, lockPath_;
  QProcessEnvironment env_;
  QList<QProcess*> running_;
  static int counter_;
};
int MainProgram::counter_ = 0;

TEST_F(MainProgram, EndsSilentlyWithoutTheLaunchersMarker) {
  for (const QStringList& arguments : {QStringList{}, QStringList{"/orvik"}, QStringList{"x.bts", "/ORVIK"}}) {
    int exitCode = -1;
    const QString errors = RunToEnd(arguments, &exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(errors.contains(QStringLiteral("[message]"))) << errors.toStdString();
    EXPECT_FALSE(nk::InstanceRunning(lockPath_));
  }
}

TEST_F(MainProgram, SecondCopyIsRefusedAndSetupStillRuns) {
  StartHolding({QStringLiteral("/ORVIK"), QStringLiteral("/NODATA")});

  int exitCode = -1;
  const QString errors = RunToEnd({QStringLiteral("/ORVIK")}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  const QString caption = QFileInfo(program_).canonicalFilePath();
  EXPECT_TRUE(errors.contains(QStringLiteral("[message] (%1) すでに「ノカル６」は起動しています。").arg(caption)))
      << "the program file's path as the caption: " << errors.toStdString();

  // A set-up run takes no lock and ends at once, beside the running copy.
  EXPECT_FALSE(RunToEnd({QStringLiteral("/ORVIK"), QStringLiteral("/ROOTPATH") + folder_ + QStringLiteral("root")}).contains(QStringLiteral("[message]")));
  EXPECT_EQ(IniReadString(folder_ + QStringLiteral("Resource/SYSTEM.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("RootPath"), QString()),
            folder_ + QStringLiteral("root/"));
  EXPECT_TRUE(nk::InstanceRunning(lockPath_));
  EXPECT_EQ(running_.first()->state(), QProcess::Running);
}

// A copy started from a login without a runtime folder (a console beside the desktop) works on
// the same work folder as the running one: it is refused all the same.
TEST_F(MainProgram, SecondCopyFromAnotherEnvironmentIsRefused) {
  ASSERT_FALSE(env_.value(QStringLiteral("XDG_RUNTIME_DIR")).isEmpty());
  StartHolding({QStringLiteral("/ORVIK"), QStringLiteral("/NODATA")});

  QProcessEnvironment console = env_;
  console.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  int exitCode = -1;
  const QString errors = RunToEnd({QStringLiteral("/ORVIK"), QStringLiteral("/NODATA")}, &exitCode, console);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(errors.contains(QStringLiteral("すでに「ノカル６」は起動しています。"))) << errors.toStdString();
  EXPECT_EQ(running_.first()->state(), QProcess::Running);
}

// An installer or a console sets the root folder where there is no display at all: the switch is
// carried out, no window system is asked for, and the program ends normally.
TEST_F(MainProgram, RootPathSwitchNeedsNoDisplay) {
  QProcessEnvironment console = env_;
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) console.remove(QString::fromLatin1(name));
  int exitCode = -1;
  const QString errors =
      RunToEnd({QStringLiteral("/ORVIK"), QStringLiteral("/ROOTPATH") + folder_ + QStringLiteral("家計")}, &exitCode, console);
  EXPECT_EQ(exitCode, 0) << errors.toStdString();
  EXPECT_EQ(IniReadString(folder_ + QStringLiteral("Resource/SYSTEM.BTF"), QStringLiteral("SYSTEM"), QStringLiteral("RootPath"), QString()),
            folder_ + QStringLiteral("家計/"));
  EXPECT_EQ(RegistryRoot(), folder_ + QStringLiteral("家計"));
  EXPECT_FALSE(nk::InstanceRunning(lockPath_));
}

TEST_F(MainProgram, UninstallSwitchChangesNothing) {
  ASSERT_TRUE(nk::RegistryWriteDefault(HKEY_CURRENT_USER, kRootKey, QStringLiteral("/srv/kept")));
  const QByteArray registryBefore = nktest::ReadAllBytes(nk::RegistryFilePath());
  int exitCode = -1;
  RunToEnd({QStringLiteral("/ORVIK"), QStringLiteral("/UNINSTALL")}, &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(nktest::ReadAllBytes(nk::RegistryFilePath()), registryBefore);
  EXPECT_TRUE(QDir(folder_ + QStringLiteral("Resource")).isEmpty());
  EXPECT_FALSE(nk::InstanceRunning(lockPath_));
}

}  // namespace
