// Test entry point: every test process gets its own scratch folder that stands in for the
// user's home, configuration, runtime and per-user program folders, and a QApplication on the
// offscreen platform, so no test touches the real home folder or needs a display; and one locale,
// so that no test depends on the desktop's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/TickClock.h"

namespace {

// The program's dispatch turns an exception raised in an event handler into an error box; in a
// test such an exception is a failure of the test unless the test took it itself.
class DispatchErrorCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { nk::TakeDispatchErrors(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    EXPECT_EQ(nk::TakeDispatchErrors(), 0) << "an event handler raised an exception (see the error box text above)";
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);

  QTemporaryDir scratch(QDir::tempPath() + "/nktest-XXXXXX");
  if (!scratch.isValid()) return 2;
  QByteArray root = scratch.path().toLocal8Bit();
  // The gallery compares pictures of two runs: a fixed scratch folder keeps the paths the windows
  // show the same in both (NK_TEST_SCRATCH_DIR, emptied first; one run at a time uses it).
  if (const char* fixed = getenv("NK_TEST_SCRATCH_DIR"); fixed && *fixed) {
    QDir dir(QString::fromLocal8Bit(fixed));
    if (dir.exists() && !dir.removeRecursively()) return 2;
    if (!QDir().mkpath(dir.path())) return 2;
    root = QByteArray(fixed);
  }
  auto sub = [&](const char* name) {
    QByteArray p = root + "/" + name;
    QDir().mkpath(QString::fromLocal8Bit(p));
    return p;
  };
  setenv("NK_TEST_SCRATCH", root.constData(), 1);
  setenv("HOME", sub("home").constData(), 1);
  setenv("XDG_CONFIG_HOME", sub("config").constData(), 1);
  setenv("XDG_RUNTIME_DIR", sub("runtime").constData(), 1);
  setenv("NK_USER_PATH", sub("user").constData(), 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The desktop's locale picks the fonts a family name falls back to (fontconfig prefers the
  // locale's language) and Qt's system locale: every run measures and draws as on the same
  // desktop, whatever the user's locale (the tests run in the child processes they start too).
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  unsetenv("FC_LANG");
  // The engine's messages go to the test responder, never to a modal window.
  setenv("NK_NO_MODAL", "1", 1);

  // The program's own application object, so that events reach windows as they do in the program.
  nk::TApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new DispatchErrorCheck);
  // Windows that pace themselves (the packed file's progress window) take no real time here.
  nk::UseInstantTicks();
  return RUN_ALL_TESTS();
}
