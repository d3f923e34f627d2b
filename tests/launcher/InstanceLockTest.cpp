// The single-instance lock between two processes: the holder is a second copy of this test
// program, started on a test that only runs when asked to hold a lock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QFile>
#include <QProcessEnvironment>

#include <cstdio>
#include <string>

#include "common/TestSupport.h"
#include "platform/SingleInstance.h"

namespace {

const char* const kHoldEnv = "NK_TEST_HOLD_LOCK";

// Runs only in the child: takes the lock, says so, and keeps it until its input closes.
TEST(InstanceLockChild, HoldUntilInputCloses) {
  const QString path = qEnvironmentVariable(kHoldEnv);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the lock holder of InstanceLock.SecondProcessIsRefused";
  nk::InstanceLock lock;
  ASSERT_EQ(lock.Acquire(path), nk::InstanceLock::Result::Acquired);
  std::printf("held\n");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
}

TEST(InstanceLock, SecondProcessIsRefusedUntilTheFirstEnds) {
  const QString path = nktest::ScratchDir() + QStringLiteral("/locks/instance.lock");
  EXPECT_FALSE(nk::InstanceRunning(path));

  QProcess holder;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kHoldEnv), path);
  holder.setProcessEnvironment(env);
  holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=InstanceLockChild.*")});
  ASSERT_TRUE(holder.waitForStarted(10000));
  while (!holder.readAllStandardOutput().contains("held")) ASSERT_TRUE(holder.waitForReadyRead(20000));

  EXPECT_TRUE(nk::InstanceRunning(path));
  nk::InstanceLock second;
  EXPECT_EQ(second.Acquire(path), nk::InstanceLock::Result::AlreadyRunning);
  EXPECT_FALSE(second.Held());

  holder.closeWriteChannel();
  ASSERT_TRUE(holder.waitForFinished(20000));
  EXPECT_EQ(holder.exitCode(), 0);

  EXPECT_FALSE(nk::InstanceRunning(path));
  EXPECT_EQ(second.Acquire(path), nk::InstanceLock::Result::Acquired);
  EXPECT_TRUE(nk::InstanceRunning(path));
  second.Release();
  EXPECT_FALSE(nk::InstanceRunning(path));
}

TEST(InstanceLock, LookingNeverCreatesTheFile) {
  const QString path = nktest::ScratchDir() + QStringLiteral("/look/instance.lock");
  EXPECT_FALSE(nk::InstanceRunning(path));
  EXPECT_FALSE(QFile::exists(path));
}

// The lock file belongs to the user folder, beside the Temp/ folder that holds the work folder:
// the same file whatever runtime folder a copy's environment names, and not inside Temp/, which
// closing a data set removes.
TEST(InstanceLock, LockFileInTheUserFolderWhateverTheEnvironment) {
  const QString userFolder = QStringLiteral("/srv/ORVIK/ノカル６/u/");
  const QString expected = userFolder + QStringLiteral(".nokaru6-instance.lock");
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  for (const char* runtime : {saved.constData(), "relative/run", ""}) {
    SCOPED_TRACE(runtime);
    qputenv("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(nk::InstanceLockPath(userFolder), expected);
    EXPECT_EQ(nk::InstanceLockPath(QStringLiteral("/srv/ORVIK/ノカル６/u")), expected);
  }
  qputenv("XDG_RUNTIME_DIR", saved);
}

}  // namespace
