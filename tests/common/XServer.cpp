#include "common/XServer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

#include "common/UserInput.h"

namespace nktest {

bool OnXServer() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void ExpectPassesOnXServer(const QString& filter) {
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
  // The window manager runs its start-up command once it manages the screen: the tests start
  // only then, so that their windows are framed and activated as a user's are.
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString ready = scratch.filePath(QStringLiteral("ready"));
  QProcess manager;
  manager.setProcessEnvironment(env);
  manager.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
  ASSERT_TRUE(manager.waitForStarted(30000));
  const bool managing = QTest::qWaitFor([&] { return QFileInfo::exists(ready); }, kWindowWaitMs);
  EXPECT_TRUE(managing) << "openbox did not start: " << manager.readAllStandardError().toStdString();

  if (managing) {
    QProcess test;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    test.setProcessEnvironment(env);
    test.setProcessChannelMode(QProcess::MergedChannels);
    test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
    const bool finished = test.waitForFinished(180000);
    QByteArray output = test.readAll();
    const QByteArray skippedMark = QByteArrayLiteral("[  SKIPPED ]");
    const bool ran = finished && test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0;
    const bool passed = output.contains("[  PASSED  ]") && !output.contains("[  FAILED  ]") && !output.contains(skippedMark);
    // CTest takes any output holding GoogleTest's skip mark for a skipped test, a failure too: the
    // run on the server is shown without it, so that its failure stays a failure.
    output.replace(skippedMark, QByteArrayLiteral("[  skipped ]"));
    EXPECT_TRUE(ran) << output.toStdString();
    EXPECT_TRUE(passed) << output.toStdString();
    if (!finished) test.kill();
  }
  for (QProcess* p : {&manager, &server}) {
    p->terminate();
    if (!p->waitForFinished(10000)) p->kill();
    p->waitForFinished(10000);
  }
}

namespace {

// The top-left of `window`'s own area on the root window as the server has it, asked each time.
bool PlaceOnServer(const QWidget* window, QPoint& place) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr || window->windowHandle() == nullptr) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
      connection, xcb_translate_coordinates(connection, xcb_window_t(window->winId()), screen->root, 0, 0), nullptr);
  if (reply == nullptr) return false;
  place = QPoint(reply->dst_x, reply->dst_y);
  std::free(reply);
  return true;
}

// Whether the server's keyboard focus is `window`'s own X window, asked each time.
bool FocusOnServer(const QWidget* window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection == nullptr || window->windowHandle() == nullptr) return false;
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  if (reply == nullptr) return false;
  const bool ours = reply->focus == xcb_window_t(window->winId());
  std::free(reply);
  return ours;
}

}  // namespace

bool WaitForActiveOnServer(const QWidget* widget) {
  const QWidget* window = widget->window();
  if (!OnXServer()) return QTest::qWaitForWindowActive(const_cast<QWidget*>(window), kWindowWaitMs);
  // The focus event the server sent before its answer is read in the turn after it.
  const bool focused = QTest::qWaitFor([&] { return FocusOnServer(window); }, kWindowWaitMs);
  QCoreApplication::processEvents();
  return focused && QTest::qWaitFor([&] { return window->isActiveWindow() && FocusOnServer(window); }, kWindowWaitMs) &&
         WaitForPlaceOnServer(window);
}

bool ActivateOnServer(QWidget* widget) {
  QWidget* window = widget->window();
  window->activateWindow();
  if (!OnXServer()) return WaitForActiveOnServer(window);
  QElapsedTimer asked;
  asked.start();
  const bool focused = QTest::qWaitFor([&] {
    if (FocusOnServer(window)) return true;
    if (asked.elapsed() >= 2000) {
      window->activateWindow();
      asked.restart();
    }
    return false;
  }, kWindowWaitMs);
  if (!focused) return false;
  // Under load Qt may take the server's focus for its focus window without making the widget its
  // active window (seen: the focus window ours, no active window, for a minute): the state Qt
  // reaches on the same focus when it is not late, set here.
  QCoreApplication::processEvents();
  if (QApplication::activeWindow() == nullptr && QGuiApplication::focusWindow() == window->windowHandle())
    QApplication::setActiveWindow(window);
  return WaitForActiveOnServer(window);
}

bool WaitForPlaceOnServer(const QWidget* widget) {
  const QWidget* window = widget->window();
  if (!OnXServer()) return true;  // no window manager: the place is the one asked
  QPoint onServer;
  return QTest::qWaitFor([&] { return PlaceOnServer(window, onServer) && onServer == window->mapToGlobal(QPoint(0, 0)); },
                         kWindowWaitMs);
}

void XDoTool(const QStringList& args) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  ASSERT_FALSE(tool.isEmpty()) << "xdotool is not installed; it is listed in scripts/packages.txt";
  QProcess p;
  p.start(tool, args);
  ASSERT_TRUE(p.waitForStarted(30000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, kWindowWaitMs));
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void XDoToolAnsweringBoxes(const QStringList& args, QStringList& texts) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  ASSERT_FALSE(tool.isEmpty()) << "xdotool is not installed; it is listed in scripts/packages.txt";
  const auto openBox = [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isVisible() ? box : nullptr;
  };
  // Boxes open in loops of their own, inside the handler of the input: they are looked for on
  // a timer, which turns in those loops too. A box is answered once the input is over (a key
  // still held, Alt of Alt+F4, would go with the answer).
  QProcess p;
  QPointer<QMessageBox> answered;
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&] {
    QMessageBox* box = openBox();
    if (!box || box == answered || !box->isActiveWindow() || p.state() != QProcess::NotRunning) return;
    answered = box;
    texts << box->text();
    XDoTool({QStringLiteral("key"), QStringLiteral("Escape")});
  });
  look.start();
  p.start(tool, args);
  ASSERT_TRUE(p.waitForStarted(30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning && !openBox(); }, kWindowWaitMs));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // Every event of the input has been read once a later pointer move has come through.
  const QPoint at = QCursor::pos();
  XDoTool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x() + 1), QString::number(at.y())});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !openBox(); }, kWindowWaitMs));
}

void StartOtherProgram(QProcess& program) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  ASSERT_FALSE(python.isEmpty()) << "python3 is not installed; it is listed in scripts/packages.txt";
  program.start(python, {QStringLiteral(NK_FIXTURE_DIR "/other_program.py")});
}

}  // namespace nktest
