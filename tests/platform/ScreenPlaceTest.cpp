// Where a window with a stored place and size opens: on the current screens, at a usable size,
// with a value no screen can hold taken as no value.
#include "platform/ScreenPlace.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include <memory>
#include <vector>

#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"

namespace {

TEST(ScreenPlace, StoredBoundsComeOntoTheScreensAtAUsableSize) {
  // A 1920 x 1080 primary screen with a 40-pixel panel at its foot, and a 1280 x 1024 screen to
  // its right.
  const std::vector<nk::ScreenArea> screens = {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
                                               {QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)}};
  const QRect fallback(320, 173, 1280, 692);
  struct Case {
    const char* what;
    QRect stored;
    QMargins frame;
    QRect placed;
  };
  const Case cases[] = {
      {"on the primary screen", QRect(100, 100, 500, 300), {}, QRect(100, 100, 500, 300)},
      {"on the second screen", QRect(2000, 50, 800, 600), {}, QRect(2000, 50, 800, 600)},
      {"no size", QRect(0, 0, 0, 0), {}, fallback},
      {"a negative size", QRect(10, 10, -640, 480), {}, fallback},
      {"larger than any screen", QRect(0, 0, 20000, 20000), {}, fallback},
      {"wider than any screen", QRect(0, 0, 3000, 500), {}, fallback},
      {"a screen that is gone", QRect(-100000, -100000, 640, 480), {}, QRect(0, 0, 640, 480)},
      {"too small to use", QRect(-100000, -100000, 40, 40), {}, QRect(0, 0, 200, 120)},
      {"title bar above the screen", QRect(100, -290, 500, 300), {}, QRect(100, 0, 500, 300)},
      {"across two screens, onto the one it lies on most", QRect(1700, 100, 500, 300), {}, QRect(1920, 100, 500, 300)},
      {"larger than the second screen's work area", QRect(1900, 0, 1800, 1000), {}, QRect(1920, 0, 1280, 1000)},
      {"close button past the last screen's right edge", QRect(3000, 100, 500, 300), {}, QRect(2700, 100, 500, 300)},
      {"below the panel", QRect(100, 1000, 500, 300), {}, QRect(100, 740, 500, 300)},
      {"the screen's size on its work area", QRect(0, 0, 1920, 1080), {}, QRect(0, 0, 1920, 1040)},
      {"the frame counts", QRect(0, 0, 500, 300), QMargins(4, 30, 4, 4), QRect(4, 30, 500, 300)},
      {"the frame shrinks a full-size window", QRect(0, 0, 1920, 1040), QMargins(4, 30, 4, 4),
       QRect(4, 30, 1912, 1006)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::PlaceOnScreens(c.stored, fallback, screens, nk::kUsableWindowMinimum, c.frame), c.placed) << c.what;

  // A fallback no screen holds either: two thirds of the primary work area, centred.
  EXPECT_EQ(nk::PlaceOnScreens(QRect(), QRect(0, 0, 0, 0), screens), QRect(320, 173, 1280, 693));
  // No screens at all: a value with a size is kept.
  EXPECT_EQ(nk::PlaceOnScreens(QRect(5, 5, 640, 480), fallback, {}), QRect(5, 5, 640, 480));
  EXPECT_EQ(nk::PlaceOnScreens(QRect(5, 5, 0, 480), fallback, {}), fallback);
}

// On an X server with a window manager: a window placed by the rule from a stored place comes up
// with its whole frame (title bar and borders) on the screen, whether it is the first window of
// the program (the frame is known only once it shows) or another one opens beside it (the frame
// of the shown window counts before it shows), and also when it is maximised and then restored.
TEST(ScreenPlaceOnX, AStoredPlaceComesUpWithItsWholeFrameOnTheScreen) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("ScreenPlaceOnX.*"));
    return;
  }
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* what;
    QRect stored;
  } cases[] = {{"title bar above the screen", QRect(100, -290, 500, 300)},
               {"past the screen's right and bottom", QRect(5000, 5000, 500, 300)},
               {"left of the screen", QRect(-600, 100, 500, 300)},
               {"the screen's own size", QRect(100, 100, work.width(), work.height())},
               {"larger than the screen", QRect(-50, -50, 3000, 3000)},
               {"inside", QRect(200, 150, 500, 300)}};
  for (const bool another : {false, true}) {
    std::unique_ptr<QWidget> first;
    if (another) {
      first = std::make_unique<QWidget>();
      first->setGeometry(300, 300, 300, 200);
      first->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(first.get(), nktest::kWindowWaitMs));
      ASSERT_TRUE(QTest::qWaitFor([&] { return first->frameGeometry() != first->geometry(); }, nktest::kWindowWaitMs));
    }
    for (const bool maximised : {false, true}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << (another ? ", beside another window" : ", the first window")
                                        << (maximised ? ", maximised and restored" : ""));
        QWidget w;
        w.setGeometry(nk::PlaceOnCurrentScreens(c.stored, QRect(0, 0, 640, 480)));
        nk::KeepFrameOnScreen(&w);
        if (maximised) w.setWindowState(Qt::WindowMaximized);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, nktest::kWindowWaitMs));
        if (maximised) {
          ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized() && w.frameGeometry() != w.geometry(); }, nktest::kWindowWaitMs));
          w.setWindowState(Qt::WindowNoState);
        }
        const bool whole = QTest::qWaitFor(
            [&] { return !w.isMaximized() && w.frameGeometry() != w.geometry() && work.contains(w.frameGeometry()); },
            nktest::kWindowWaitMs);
        const QRect f = w.frameGeometry();
        EXPECT_TRUE(whole) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
      }
    }
  }
}

}  // namespace
