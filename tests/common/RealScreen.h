#pragma once
// Runs one test of the running test program again on a real X server: a fresh Xvfb screen of
// 1280 x 1024 with openbox managing it, QT_QPA_PLATFORM=xcb. For what only a window system shows:
// a window of its own over others, a shaped window, pointer motion from the server (xdotool).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "common/UserInput.h"

namespace nktest {

// Runs the test Filter names (one test) under Xvfb and openbox and fails the calling test when it
// does not pass there.
inline void RunOnRealScreen(const QString& Filter) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  ASSERT_FALSE(xvfb.isEmpty()) << "Xvfb is not installed; it is listed in scripts/packages.txt";
  ASSERT_FALSE(openbox.isEmpty()) << "openbox is not installed; it is listed in scripts/packages.txt";
  QProcess server;
  // The server picks a free display and writes its number on its standard output.
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(30000));
  QByteArray number;
  while (!number.contains('\n') && server.state() == QProcess::Running && server.waitForReadyRead(30000))
    number += server.readAllStandardOutput();
  ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display: " << server.readAllStandardError().toStdString();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), u':' + QString::fromLatin1(number.trimmed()));
  // The window manager runs its start-up command once it manages the screen: the test starts then.
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString ready = scratch.filePath(QStringLiteral("ready"));
  QProcess manager;
  manager.setProcessEnvironment(env);
  manager.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
  ASSERT_TRUE(manager.waitForStarted(30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(ready); }, kWindowWaitMs))
      << "openbox did not start: " << manager.readAllStandardError().toStdString();

  QProcess test;
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  test.setProcessEnvironment(env);
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Filter});
  const bool finished = test.waitForFinished(120000);
  const QByteArray output = test.readAll();
  EXPECT_TRUE(finished && test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0) << output.toStdString();
  EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
  if (!finished) test.kill();
  for (QProcess* p : {&manager, &server}) {
    p->terminate();
    if (!p->waitForFinished(10000)) p->kill();
    p->waitForFinished(10000);
  }
}

}  // namespace nktest
