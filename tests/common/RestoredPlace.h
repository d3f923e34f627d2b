#pragma once
// A window that goes back to a place kept earlier in the session (a report or graph window and
// its print preview taking each other's place): the screens may have changed since the place was
// kept, so a place they no longer hold must come back on them with the window's whole frame.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include "tests/common/UserInput.h"

namespace nktest {

struct PlaceKeeper {
  std::function<void(const QWidget&)> save;  // keeps the place of a window
  std::function<void(QWidget*)> restore;     // puts a window at the kept place
  // A window of the kind that takes the place before it shows (a preview); a plain one if none.
  std::function<std::unique_ptr<QWidget>()> unshown;
};

// Each kept place restored onto a window before it shows and onto one already shown (beside a
// shown window, as the preview opens over its report): the whole frame lies on the primary work
// area, a place and size the screen holds are kept as they were, a place off the screen keeps its
// size, and one larger than the screens fills the work area rather than taking a default size.
inline void ExpectKeptPlacesComeBackOnTheScreen(const PlaceKeeper& keeper) {
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget beside;
  beside.setGeometry(work.left() + 60, work.top() + 80, 300, 200);
  beside.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&beside, kWindowWaitMs));
  (void)QTest::qWaitFor([&] { return beside.frameGeometry() != beside.geometry(); }, kWindowWaitMs);
  // How the kept place comes back.
  enum Back {
    Same,   // the screen holds it as it is
    Moved,  // moved onto the screen, its size kept
    Fills,  // shrunk onto the work area at its place, frame and all (not a default size)
  };
  const struct {
    const char* what;
    QRect kept;
    Back back;
  } cases[] = {
      {"on the screen", QRect(work.left() + 100, work.top() + 120, 400, 300), Same},
      {"smaller than a window from a settings file may open", QRect(work.left() + 100, work.top() + 120, 160, 90), Same},
      {"on a screen right of this one that is gone", QRect(work.right() + 400, work.top() + 100, 400, 300), Moved},
      {"below the screen", QRect(work.left() + 100, work.bottom() + 500, 400, 300), Moved},
      {"title bar above the screen", QRect(work.left() + 100, work.top() - 280, 400, 300), Moved},
      {"left of the screen", QRect(work.left() - 1000, work.top() + 100, 400, 300), Moved},
      {"the screen's whole size at its corner", QRect(work.left(), work.top(), work.width(), work.height()), Fills},
      {"larger than the screens hold (a screen gone or made smaller)",
       QRect(work.left() + 40, work.top() + 30, work.width() + 400, work.height() + 300), Fills},
  };
  for (const bool shown : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (shown ? ", onto a shown window" : ", before it shows"));
      QWidget from;
      from.setGeometry(c.kept);
      keeper.save(from);
      std::unique_ptr<QWidget> w = shown || !keeper.unshown ? std::make_unique<QWidget>() : keeper.unshown();
      if (shown) {
        w->setGeometry(work.left() + 20, work.top() + 40, 320, 240);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kWindowWaitMs));
        (void)QTest::qWaitFor([&] { return w->frameGeometry() != w->geometry(); }, kWindowWaitMs);
      }
      keeper.restore(w.get());
      if (!shown) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get(), kWindowWaitMs));
      }
      const bool whole = QTest::qWaitFor(
          [&] { return !w->isMaximized() && w->frameGeometry() != w->geometry() && work.contains(w->frameGeometry()); },
          kWindowWaitMs);
      const QRect f = w->frameGeometry();
      EXPECT_TRUE(whole) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height();
      switch (c.back) {
        case Same: EXPECT_EQ(w->geometry(), c.kept); break;
        case Moved: EXPECT_EQ(w->size(), c.kept.size()); break;
        case Fills: EXPECT_EQ(f.size(), work.size()) << f.width() << "x" << f.height(); break;
      }
      w->hide();
    }
  }
}

}  // namespace nktest
