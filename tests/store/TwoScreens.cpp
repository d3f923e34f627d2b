// The storage tests run on two offscreen screens side by side, the first the size of the default
// offscreen screen, so that a window centred on a chosen monitor can be told from one centred on
// its owner's. The platform is chosen before the test main makes the application.
#include <QByteArray>

#include <cstdlib>

namespace {

struct TwoScreens {
  TwoScreens() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || QByteArray(platform) == "offscreen")
      setenv("QT_QPA_PLATFORM", "offscreen:configfile=" NK_SOURCE_DIR "/tests/fixtures/TwoScreens.json", 1);
  }
} twoScreens;

}  // namespace
