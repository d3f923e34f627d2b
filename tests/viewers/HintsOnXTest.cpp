// The screen hints on a real X server: a hint never takes the pointer from what it describes. With
// the pointer moved by the server onto the hint's letters (or into a box hint), the window beneath
// gets the move and keeps the pointer, and the hint stays up. Each kind is shown as its view shows
// it: at every move over the described area, placed from the pointer, and taken down when the
// pointer leaves. The figures follow the pointer, so that each move shapes the hint anew.
#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/ScreenHint.h"
#include "viewers/GraphTip.h"
#include "viewers/PieHoverLabel.h"

namespace {

// Black letters on white, as the investment views compose their hints.
QImage Letters() {
  QImage image(120, 16, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = 2; x < 110; x += 9)
    for (int y = 3; y < 13; ++y)
      for (int dx = 0; dx < 3; ++dx) image.setPixel(x + dx, y, qRgb(0, 0, 0));
  return image;
}

// The described area: a window that shows its hint at each move and hides it when the pointer
// leaves, as the views do.
class Described : public QWidget {
 public:
  std::function<void(Described*, const QPoint&)> showHint;  // shows the hint for a pointer at a global point
  TScreenHint* hint = nullptr;
  QPoint lastMove{-1, -1};
  int leaves = 0;

  Described() {
    setMouseTracking(true);
    resize(600, 400);
  }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    lastMove = event->position().toPoint();
    showHint(this, event->globalPosition().toPoint());
  }
  void leaveEvent(QEvent*) override {
    ++leaves;
    if (hint) hint->hide();
  }
};

// A pixel of the hint's ink (black for letters, any for a box), in global coordinates, inside the
// described window and away from the pointer.
QPoint InkPoint(const TScreenHint* hint, const QWidget* under, const QPoint& pointer, bool letters) {
  const QImage& picture = hint->Picture();
  const QRect inside(under->mapToGlobal(QPoint(0, 0)), under->size());
  for (int y = picture.height() - 1; y >= 0; --y)
    for (int x = 0; x < picture.width(); ++x) {
      const QPoint at = hint->geometry().topLeft() + QPoint(x, y);
      if (letters && qGray(picture.pixel(x, y)) != 0) continue;
      if (inside.contains(at) && (at - pointer).manhattanLength() > 2) return at;
    }
  return QPoint(-1, -1);
}

TEST(HintsOnX, TheWindowBeneathKeepsThePointerOverAHintsLetters) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("HintsOnX.TheWindowBeneathKeepsThePointerOverAHintsLetters"));
    return;
  }
  const struct {
    const char* what;
    bool letters;  // the hint is shaped to its letters; otherwise a whole box
    std::function<TScreenHint*(QWidget*)> make;
    std::function<void(TScreenHint*, const QPoint&)> show;
  } kinds[] = {
      {"the balance graph's tip", false, [](QWidget* w) -> TScreenHint* { return new nk::GraphTipBox(w); },
       [](TScreenHint* h, const QPoint& p) { static_cast<nk::GraphTipBox*>(h)->ShowAt(p, QStringLiteral("5月20日 %1").arg(p.x())); }},
      {"today's status pie label", true, [](QWidget* w) -> TScreenHint* { return new nk::PieHoverLabel(w); },
       [](TScreenHint* h, const QPoint& p) {
         static_cast<nk::PieHoverLabel*>(h)->ShowAt(p, QStringLiteral("医療費/薬品"), QStringLiteral("    %1 (41.11%)").arg(p.x()));
       }},
      {"an investment graph's hint", true, [](QWidget* w) { return new TScreenHint(w); },
       [](TScreenHint* h, const QPoint& p) { h->ShowImage(p + QPoint(2, -18), Letters()); }},
      {"a box hint", false, [](QWidget* w) { return new TScreenHint(w, false); },
       [](TScreenHint* h, const QPoint& p) { h->ShowImage(p + QPoint(6, 6), Letters()); }},
  };
  int step = 0;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.what);
    auto window = std::make_unique<Described>();
    window->hint = kind.make(window.get());
    window->showHint = [&kind](Described* d, const QPoint& at) { kind.show(d->hint, at); };
    window->move(100, 100);
    window->show();
    ASSERT_TRUE(nktest::ActivateOnServer(window.get()));

    // Onto the window, a few pixels apart each time so that the server sends a move.
    const QPoint start = window->mapToGlobal(QPoint(200 + step++ % 3, 200));
    nktest::XDoTool({"mousemove", QString::number(start.x()), QString::number(start.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->lastMove == window->mapFromGlobal(start) && window->hint->isVisible(); },
                                nktest::kWindowWaitMs));
    const int leaves = window->leaves;

    const QPoint ink = InkPoint(window->hint, window.get(), start, kind.letters);
    ASSERT_NE(ink, QPoint(-1, -1)) << "no ink of the hint over the window";
    nktest::XDoTool({"mousemove", QString::number(ink.x()), QString::number(ink.y())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->lastMove == window->mapFromGlobal(ink); }, nktest::kWindowWaitMs))
        << "the window beneath did not get the move onto the hint";
    EXPECT_TRUE(window->hint->isVisible()) << "the hint went";
    EXPECT_TRUE(window->underMouse()) << "the window beneath lost the pointer";
    EXPECT_EQ(window->leaves, leaves) << "the pointer left the window for the hint";
    // A further move from there reaches the window too, and the hint stays.
    const QPoint next = ink + QPoint(1, 0);
    nktest::XDoTool({"mousemove", QString::number(next.x()), QString::number(next.y())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->lastMove == window->mapFromGlobal(next); }, nktest::kWindowWaitMs));
    EXPECT_TRUE(window->hint->isVisible());
    EXPECT_EQ(window->leaves, leaves);
  }
}

}  // namespace
