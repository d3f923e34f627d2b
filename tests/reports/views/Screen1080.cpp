// The viewer reports' windows open maximised and their drill-down lists place themselves on the
// monitor: their tests run on one offscreen screen of 1920 x 1080 pixels at 96 dpi. The platform
// is chosen before the test main makes the application.
#include <QByteArray>

#include <cstdlib>

namespace {

struct Screen1080 {
  Screen1080() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || QByteArray(platform) == "offscreen")
      setenv("QT_QPA_PLATFORM", "offscreen:configfile=" NK_SOURCE_DIR "/tests/fixtures/Screen1920x1080.json", 1);
  }
} screen1080;

}  // namespace
