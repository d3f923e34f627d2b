// The investment analysis' graph hints on a real X server: the pointer moved by the server onto a
// letter of the portfolio's hint or of the price graph's hint stays with the graph beneath, which
// gets the move and shows the hint again beside it, and the hint stays up while the pointer rests.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

#include <functional>

#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/ScreenHint.h"
#include "invest/BRateView.h"
#include "invest/PFolioView.h"
#include "tests/invest/InvGraphFixture.h"

namespace nktest {
namespace {

// What reaches the program: the graph's moves and leaves, and any key's release.
struct Heard : QObject {
  QWidget* graph = nullptr;
  QPoint lastMove{-1, -1};
  int leaves = 0, releases = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == graph && e->type() == QEvent::MouseMove) lastMove = static_cast<QMouseEvent*>(e)->position().toPoint();
    if (o == graph && e->type() == QEvent::Leave) ++leaves;
    if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) ++releases;
    return false;
  }
};

class GraphHintsOnXTest : public InvGraphFixture {
 protected:
  // Points at `start` of `graph` (its own coordinates), then at the dark pixel of the hint nearest
  // to the pointer among those `keeps` (the graph's coordinates) says still bring a hint up.
  void PointOntoTheLetters(const QString& name, QWidget* graph, TScreenHint* hint, const QPoint& start, const std::function<bool(const QPoint&)>& keeps) {
    // Left where the window manager placed it: a move now would land after the pointer's.
    ASSERT_TRUE(ActivateOnServer(window_.get()));
    Heard heard;
    heard.graph = graph;
    qApp->installEventFilter(&heard);
    const QPoint from = graph->mapToGlobal(start);
    XDoTool({"mousemove", QString::number(from.x()), QString::number(from.y())});
    // The window may have come up under the pointer: the hint is the one of this move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.lastMove == start && hint->isVisible(); }, kWindowWaitMs));
    const int leaves = heard.leaves;
    const QPoint offset = hint->geometry().topLeft() - from;
    QPoint ink(-1, -1);
    const QImage& picture = hint->Picture();
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const QPoint at = hint->geometry().topLeft() + QPoint(x, y);
        const QPoint local = graph->mapFromGlobal(at);
        if (qGray(picture.pixel(x, y)) >= 128 || !graph->rect().contains(local) || !keeps(local)) continue;
        const int distance = (at - from).manhattanLength();
        if (distance > 2 && (ink.x() < 0 || distance < (ink - from).manhattanLength())) ink = at;
      }
    ASSERT_NE(ink, QPoint(-1, -1)) << "no letter of the hint over the graph";
    XDoTool({"mousemove", QString::number(ink.x()), QString::number(ink.y())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.lastMove == graph->mapFromGlobal(ink); }, kWindowWaitMs))
        << "the graph did not get the move onto the hint";
    EXPECT_TRUE(hint->isVisible() && hint->geometry().topLeft() == ink + offset) << "the hint did not follow the pointer";
    EXPECT_TRUE(graph->underMouse()) << "the hint took the pointer";
    // Resting there: whatever the server sent after the move has arrived once a key pressed after
    // it has (Shift alone does nothing here).
    XDoTool({"key", "shift"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.releases > 0; }, kWindowWaitMs));
    EXPECT_TRUE(hint->isVisible()) << "the hint went while the pointer rested";
    EXPECT_EQ(heard.leaves, leaves) << "the pointer left the graph for the hint";
    qApp->removeEventFilter(&heard);
    if (qEnvironmentVariableIsSet("NK_SCREENSHOT"))
      graph->screen()->grabWindow(0).save(qEnvironmentVariable("NK_SCREENSHOT") + u'-' + name + QStringLiteral(".png"));
  }
};

TEST_F(GraphHintsOnXTest, ThePointerOnThePortfolioHintsLettersStaysWithThePie) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("GraphHintsOnXTest.ThePointerOnThePortfolioHintsLettersStaysWithThePie"));
    return;
  }
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 4)});
  TPFolioView* v = frame_->PFolioView;
  const QPoint centre(v->GraphCenter.X, v->GraphCenter.Y);
  // Left of and below the centre: the hint stands right of the pointer and above it, over the pie.
  PointOntoTheLetters(QStringLiteral("pfolio-hint"), v->PFolioGraphPaintBox, v->Hint, centre + QPoint(-60, 50), [&](const QPoint& p) {
    return nk::PieIndexAt(v->Wedges, p.x() - centre.x(), p.y() - centre.y(), v->GraphIndex) >= 0;
  });
}

TEST_F(GraphHintsOnXTest, ThePointerOnThePriceHintsLettersStaysWithTheGraph) {
  if (!OnXServer()) {
    ExpectPassesOnXServer(QStringLiteral("GraphHintsOnXTest.ThePointerOnThePriceHintsLettersStaysWithTheGraph"));
    return;
  }
  frame_->FrameInit();
  Run({Choose(frame_->InvTypeCombo, 3), Choose(frame_->BRateView->BRateDateTypeCombo, 0)});
  TBRateView* v = frame_->BRateView;
  const TRect g = v->BRateGraphRect;
  // A third into the plot: the hint stands right of the pointer and above it, over the plot.
  PointOntoTheLetters(QStringLiteral("brate-hint"), v->BRateGraphPaintBox, v->Hint, QPoint(g.Left + (g.Right - g.Left) / 3, (g.Top + g.Bottom) / 2),
                      [&](const QPoint& p) { return p.x() >= g.Left && p.x() <= g.Right && p.y() >= g.Top && p.y() <= g.Bottom; });
}

}  // namespace
}  // namespace nktest
