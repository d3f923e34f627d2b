// A hint over the screen, owned by a view inside a window: it shows only while that window is the
// one in front, and whatever puts the view out of sight, or brings another window to the front,
// takes the hint down with it. A hint of letters lets the screen show between them; a box hint
// shows whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "controls/ScreenHint.h"
#include "tests/common/UserInput.h"

namespace {

// Black letters on white: the picture a graph composes for its hint.
QImage Letters() {
  QImage image(60, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = 4; x < 50; x += 6) image.setPixel(x, 8, qRgb(0, 0, 0));
  return image;
}

void Activate(QWidget* w) {
  w->show();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, nktest::kWindowWaitMs));
}

struct Scene {
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  QWidget* view = new QWidget(window.get());
  TScreenHint* hint = new TScreenHint(view);
  Scene() {
    window->resize(300, 200);
    view->setGeometry(10, 10, 200, 150);
  }
};

TEST(ScreenHint, GoesWithWhatPutsItsViewOutOfSightOrItsWindowBehind) {
  QWidget other;
  other.resize(100, 100);
  const struct {
    const char* what;
    std::function<void(Scene&)> step;
  } cases[] = {
      {"the view hidden", [](Scene& s) { s.view->hide(); }},
      {"the view's parent hidden", [](Scene& s) {
         auto* holder = new QWidget(s.window.get());
         s.view->setParent(holder);
         holder->show();
         s.view->show();
         holder->hide();
       }},
      {"the window hidden", [](Scene& s) { s.window->hide(); }},
      {"another window in front", [&](Scene&) { Activate(&other); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    Activate(s.window.get());
    s.hint->ShowImage(s.window->mapToGlobal(QPoint(20, 20)), Letters());
    ASSERT_TRUE(s.hint->isVisible());
    c.step(s);
    QApplication::processEvents();
    EXPECT_FALSE(s.hint->isVisible());
    other.hide();
  }
}

TEST(ScreenHint, ShowsOnlyWhileItsWindowIsInFront) {
  Scene s;
  QWidget other;
  other.resize(100, 100);
  Activate(s.window.get());
  Activate(&other);
  s.hint->ShowImage(s.window->mapToGlobal(QPoint(20, 20)), Letters());
  EXPECT_FALSE(s.hint->isVisible()) << "another window of ours in front";
  Activate(s.window.get());
  s.hint->ShowImage(s.window->mapToGlobal(QPoint(20, 20)), Letters());
  EXPECT_TRUE(s.hint->isVisible());
  EXPECT_EQ(s.hint->geometry(), QRect(s.window->mapToGlobal(QPoint(20, 20)), QSize(60, 16)));
}

TEST(ScreenHint, LettersLetTheScreenThroughABoxShowsWhole) {
  for (const bool seeThrough : {true, false}) {
    SCOPED_TRACE(seeThrough ? "letters" : "box");
    Scene s;
    delete s.hint;
    s.hint = new TScreenHint(s.view, seeThrough);
    Activate(s.window.get());
    s.hint->ShowImage(s.window->mapToGlobal(QPoint(20, 20)), Letters());
    ASSERT_TRUE(s.hint->isVisible());
    const QRegion shape = s.hint->mask();
    if (seeThrough) {
      EXPECT_TRUE(shape.contains(QPoint(4, 8)));
      EXPECT_FALSE(shape.contains(QPoint(5, 8)));
    } else {
      EXPECT_TRUE(shape.isEmpty()) << "no shape: the whole box shows";
    }
  }
}

}  // namespace
