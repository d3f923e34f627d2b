// The money viewer's balance graph under the mouse, in the year unit around today: the tip of the
// date under the pointer shows as soon as the pointer moves there and goes when it leaves, and a
// click opens the days of the clicked date, with no cell selected.
#include "BaseViewFixture.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

#include <cmath>

#include "common/Pixels.h"
#include "common/UserInput.h"
#include "common/XServer.h"

#include "platform/DateTime.h"
#include "platform/Fonts.h"
#include "viewers/GraphTip.h"

namespace {

class BaseViewGraphTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    nk::ViewerServices().LastDataDate = [] { return nk::Today(); };
    ViewDate = nk::Today();
    DispUnit = duYearly;
    frame->AccGraphMode = true;
    frame->AccGraphIndex = 0;
    frame->FrameInit();
    frame->DispUnitChange();
    QApplication::setActiveWindow(frame);
  }
  // A point of the graph (its own coordinates) in the visible period column Col, a third in.
  QPoint GraphPoint(int Col) const { return QPoint(ValueColWidth * Col + ValueColWidth / 3, frame->AccGraphPaintBox->height() / 2); }
};

// The tip stands over the screen with its top-left just past the pointer, in a window of its own,
// the date under the pointer and its balance written in it.
TEST_F(BaseViewGraphTest, TheTipFollowsThePointerAtOnceAndGoesWhenItLeaves) {
  QWidget* graph = frame->AccGraphPaintBox;
  nk::GraphTipBox* tip = frame->AccGraphTip;
  ASSERT_TRUE(graph->isVisible());
  for (int col : {0, 1}) {
    SCOPED_TRACE(col);
    const QPoint at = GraphPoint(col);
    const TDateTime date = frame->GraphPosToDate(at.x());
    ASSERT_GT(date, 0);
    Run([&] {
      nktest::UserMove(graph, at);
      if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) tip->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-graphtip.png"));
    });
    ASSERT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->isWindow());
    EXPECT_EQ(tip->geometry(), QRect(graph->mapToGlobal(at) + QPoint(1, 1), QSize(nk::GraphTipBox::kWidth, nk::GraphTipBox::kHeight)));
    EXPECT_EQ(tip->Text(), frame->GraphTipText(date));
    EXPECT_TRUE(tip->Text().startsWith(nk::FormatDateTime(u"m\"月\"d\"日\"", date))) << tip->Text().toStdString();
    // A white box with the text in black, nothing of the graph showing through.
    const QImage drawn = tip->grab().toImage();
    EXPECT_GT(nktest::InkCount(drawn, drawn.rect(), [](QRgb p) { return qGray(p) < 128; }), 20);
    EXPECT_EQ(QColor(drawn.pixel(0, 0)), QColor(Qt::white));
    EXPECT_TRUE(tip->mask().isEmpty());
  }
  // Over the grid above the graph the tip is gone.
  Run([&] { nktest::UserMove(frame->AccGrid->viewport(), QPoint(100, 40)); });
  EXPECT_FALSE(tip->isVisible());
}

// The tip shows only over the window in front: with another window active a move over the graph
// brings none up; and it goes with the view when the view is put away.
TEST_F(BaseViewGraphTest, TheTipShowsOnlyOverTheWindowInFrontAndGoesWithTheView) {
  QWidget* graph = frame->AccGraphPaintBox;
  nk::GraphTipBox* tip = frame->AccGraphTip;
  QWidget other;
  other.setGeometry(frame->window()->geometry().translated(40, 40));
  other.show();
  ASSERT_TRUE(nktest::ActivateOnServer(&other));
  Run([&] { nktest::UserMove(graph, GraphPoint(0)); });
  EXPECT_FALSE(tip->isVisible()) << "over the window in front";
  other.hide();
  ASSERT_TRUE(nktest::ActivateOnServer(frame->window()));
  Run([&] { nktest::UserMove(graph, GraphPoint(1)); });
  ASSERT_TRUE(tip->isVisible());
  Run([&] { frame->hide(); });
  EXPECT_FALSE(tip->isVisible()) << "the view put away";
}

// Under a window manager, with the pointer and the keys of the X server: while the tip shows the
// viewer keeps the activation and the keyboard, so Down typed with the pointer resting on the
// graph moves the selected cell.
TEST_F(BaseViewGraphTest, KeysTypedWhileTheTipShowsGoToTheViewer) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("BaseViewGraphTest.KeysTypedWhileTheTipShowsGoToTheViewer"));
    return;
  }
  QWidget* graph = frame->AccGraphPaintBox;
  nk::GraphTipBox* tip = frame->AccGraphTip;
  ASSERT_TRUE(nktest::ActivateOnServer(frame->window()));
  const auto pointer = [](const QPoint& at) { nktest::XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y())}); };
  const int bank = GridRowOf("1A000002", false), card = GridRowOf("2A000007", false);
  const TRect cell = frame->AccGrid->CellRect(0, bank);
  pointer(frame->AccGrid->viewport()->mapToGlobal(QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2)));
  nktest::XDoTool({"click", "1"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->SelectCell.Row == bank; }, nktest::kWindowWaitMs));

  pointer(graph->mapToGlobal(GraphPoint(1)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, nktest::kWindowWaitMs));
  EXPECT_TRUE(frame->window()->isActiveWindow()) << "the tip took the activation";
  EXPECT_EQ(QGuiApplication::focusWindow(), frame->window()->windowHandle());
  nktest::XDoTool({"key", "Down"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame->SelectCell.Row == card; }, nktest::kWindowWaitMs)) << "the key went elsewhere";
}

// Under a window manager, the pointer moved by the X server in steps of one pixel down and to the
// right, each onto the tip's first pixel, and then resting there: the graph gets every move, the
// tip follows it and stays up; minimising the window takes the tip down.
TEST_F(BaseViewGraphTest, TheTipStaysAsThePointerStepsOntoItAndRests) {
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("BaseViewGraphTest.TheTipStaysAsThePointerStepsOntoItAndRests"));
    return;
  }
  QWidget* graph = frame->AccGraphPaintBox;
  nk::GraphTipBox* tip = frame->AccGraphTip;
  // What reaches the program: the graph panel's leaves, and any key's release.
  struct Heard : QObject {
    QWidget* panel = nullptr;
    int leaves = 0, releases = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
      if (o == panel && e->type() == QEvent::Leave) ++leaves;
      if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat()) ++releases;
      return false;
    }
  } heard;
  heard.panel = frame->AccGraphPanel;
  qApp->installEventFilter(&heard);
  ASSERT_TRUE(nktest::ActivateOnServer(frame->window()));
  QPoint at = graph->mapToGlobal(GraphPoint(1));
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    nktest::XDoTool({"mousemove", QString::number(at.x()), QString::number(at.y())});
    EXPECT_TRUE(QTest::qWaitFor([&] { return tip->isVisible() && tip->geometry().topLeft() == at + QPoint(1, 1); },
                                nktest::kWindowWaitMs))
        << "the graph did not get the move onto the tip";
    if (step == 0) heard.leaves = 0;  // the window may have come up under the pointer
    EXPECT_TRUE(graph->underMouse()) << "the tip took the pointer";
    EXPECT_EQ(heard.leaves, 0) << "the pointer left the graph for the tip";
    if (testing::Test::HasFailure()) break;
    at += QPoint(1, 1);  // the tip's top-left pixel
  }
  // Resting there: whatever the server sent after the last move has arrived once a key pressed
  // after it has (Shift alone does nothing in the viewer); the tip is still up.
  nktest::XDoTool({"key", "shift"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return heard.releases > 0; }, nktest::kWindowWaitMs));
  EXPECT_TRUE(tip->isVisible()) << "the tip went while the pointer rested";
  EXPECT_EQ(heard.leaves, 0);
  qApp->removeEventFilter(&heard);
  nktest::XDoTool({"windowminimize", "--sync", QString::number(frame->window()->winId())});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !tip->isVisible(); }, nktest::kWindowWaitMs)) << "left over the screen";
}

// The balance in the tip is shown whole or as "#" marks, never cut at the box's edge: the largest
// balances the range holds are wider than the box beside the date, an ordinary one fits.
TEST_F(BaseViewGraphTest, ABalanceTooWideForTheTipShowsTheMark) {
  QWidget* graph = frame->AccGraphPaintBox;
  nk::GraphTipBox* tip = frame->AccGraphTip;
  const QPoint at = GraphPoint(1);
  const TDateTime date = frame->GraphPosToDate(at.x());
  ASSERT_GT(date, 0);
  const int point = int(std::floor(date - ColDates[0])) + 1;
  const QFontMetrics metrics(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), nk::GraphTipBox::kFontPoints));
  const QString day = nk::FormatDateTime(u"m\"月\"d\"日\" ", date);
  const struct {
    int64_t balance;
    const char* shown;  // the amount beside the date, or nullptr for the marks
  } cases[] = {
      {-900000000000000LL, nullptr},
      {900000000000000LL, nullptr},
      {-1234567LL, "-1,234,567"},
      {0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance);
    SetAccGraphValue(0, point, Currency::FromInt(c.balance));
    // Off the graph and back: a move to the same place again is no move.
    Run([&] {
      nktest::UserMove(frame->AccGrid->viewport(), QPoint(100, 40));
      nktest::UserMove(graph, at);
    });
    ASSERT_TRUE(tip->isVisible());
    const QString text = tip->Text();
    ASSERT_TRUE(text.startsWith(day)) << text.toStdString();
    const QString amount = text.mid(day.size());
    if (c.shown != nullptr) {
      EXPECT_EQ(amount, QString::fromUtf8(c.shown));
    } else {
      EXPECT_FALSE(amount.isEmpty());
      EXPECT_EQ(amount.count(u'#'), amount.size()) << amount.toStdString();
    }
    EXPECT_LE(metrics.horizontalAdvance(text), nk::GraphTipBox::kWidth) << text.toStdString();
    if (qEnvironmentVariableIsSet("NK_SCREENSHOT") && c.shown == nullptr)
      tip->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-graphtip-mark.png"));
  }
}

// The tip is kept whole on the screen and off the pointer's own pixel: just right of and below the
// pointer, or before it where the screen's edge leaves no room after it; the viewer's edge does
// not move it.
TEST(GraphTipPlace, StaysBesideThePointerAndTurnsAtTheScreensEdge) {
  const QRect screen(0, 0, 1280, 1024);
  const int w = nk::GraphTipBox::kWidth, h = nk::GraphTipBox::kHeight;
  const struct {
    const char* where;
    QRect screen;
    QPoint pointer, place;
  } cases[] = {
      {"room to the right and below", screen, {600, 500}, {601, 501}},
      {"just room at the right edge", screen, {1279 - w, 500}, {1280 - w, 501}},
      {"a pixel short at the right edge", screen, {1280 - w, 500}, {1280 - 2 * w, 501}},
      {"near the right edge", screen, {1270, 500}, {1270 - w, 501}},
      {"near the bottom", screen, {600, 1020}, {601, 1020 - h}},
      {"the bottom-right corner", screen, {1279, 1023}, {1279 - w, 1023 - h}},
      {"the top-left corner", screen, {0, 0}, {1, 1}},
      {"a second screen to the right", QRect(1280, 0, 1920, 1080), {3190, 1075}, {3190 - w, 1075 - h}},
      {"a screen above the first", QRect(0, -768, 1024, 768), {1000, -5}, {1000 - w, -5 - h}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const QPoint place = nk::GraphTipPlace(c.pointer, c.screen);
    EXPECT_EQ(place, c.place);
    const QRect box(place, QSize(w, h));
    EXPECT_TRUE(c.screen.contains(box));
    EXPECT_FALSE(box.contains(c.pointer));
  }
}

// Through the viewer: with the pointer at the graph's bottom the tip reaches past the viewer's
// bottom edge; with the graph's end at the screen's right edge the tip stands left of the pointer,
// whole on the screen.
TEST_F(BaseViewGraphTest, TheTipPassesTheViewersEdgeButNotTheScreens) {
  QWidget* graph = frame->AccGraphPaintBox;
  nk::GraphTipBox* tip = frame->AccGraphTip;
  const QRect screen = frame->screen()->geometry();
  // Under a window manager the window is placed as it is mapped: the pointer's place on the screen
  // is read once the window is up and active.
  ASSERT_TRUE(nktest::ActivateOnServer(frame->window()));
  // On a screen the pointer itself goes there: the server tells the window where its pointer
  // really is, and a move made up by the program alone may be followed by the server's leave.
  const auto pointAt = [&](const QPoint& at) {
    if (!nktest::OnXServer()) {
      Run([&] { nktest::UserMove(graph, at); });
      return;
    }
    const QPoint global = graph->mapToGlobal(at);
    nktest::XDoTool({"mousemove", QString::number(global.x()), QString::number(global.y())});
    const QString text = frame->GraphTipText(frame->GraphPosToDate(at.x()));
    (void)QTest::qWaitFor([&] { return tip->isVisible() && tip->Text() == text; }, nktest::kWindowWaitMs);
  };
  const QPoint low(GraphPoint(0).x(), graph->height() - 2);
  ASSERT_GT(frame->GraphPosToDate(low.x()), 0);
  pointAt(low);
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->geometry().topLeft(), graph->mapToGlobal(low) + QPoint(1, 1));
  EXPECT_GT(tip->geometry().bottom(), frame->mapToGlobal(QPoint(0, frame->height() - 1)).y()) << "past the viewer";
  // The window moved so that the graph's last column ends at the screen's right edge.
  const QPoint end(graph->width() - 3, graph->height() / 2);
  ASSERT_GT(frame->GraphPosToDate(end.x()), 0);
  frame->window()->move(frame->window()->pos() + QPoint(screen.right() - graph->mapToGlobal(end).x(), 0));
  // Under a window manager the window lands there once the server has moved it: the pointer goes
  // there only then (moved under a resting pointer, the window gets a crossing and no move).
  ASSERT_TRUE(QTest::qWaitFor([&] { return graph->mapToGlobal(end).x() == screen.right(); }, nktest::kWindowWaitMs));
  ASSERT_TRUE(nktest::WaitForPlaceOnServer(frame->window()));
  pointAt(end);
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->geometry().topLeft(), QPoint(screen.right() - nk::GraphTipBox::kWidth, graph->mapToGlobal(end).y() + 1));
  EXPECT_TRUE(screen.contains(tip->geometry()));
  if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) {
    (void)QTest::qWaitForWindowExposed(tip->windowHandle(), nktest::kWindowWaitMs);
    frame->screen()->grabWindow(0).save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-graphtip-edge.png"));
  }
}

// Without a selected cell the click's date stays: the day unit opens on the clicked date's
// month, also when today lies among the year's columns.
TEST_F(BaseViewGraphTest, AClickOpensTheDaysOfTheClickedDate) {
  ASSERT_EQ(frame->SelectCell.Grid, nullptr);
  ASSERT_TRUE(ColDates[0] <= nk::Today() && nk::Today() < ColDates[std::size_t(ColSize)]);
  int y = 0, today = 0, d = 0;
  nk::DecodeDate(nk::Today(), y, today, d);
  QPoint at = GraphPoint(0);
  TDateTime date = frame->GraphPosToDate(at.x());
  int month = 0;
  nk::DecodeDate(date, y, month, d);
  if (month == today) {
    at = GraphPoint(1);
    date = frame->GraphPosToDate(at.x());
  }
  Run([&] { nktest::UserClick(frame->AccGraphPaintBox, at); });
  EXPECT_EQ(DispUnit, int(duMonthly));
  EXPECT_EQ(ViewDate, date);
  EXPECT_LE(ColDates[0], date);
  EXPECT_GT(ColDates[1], ColDates[0]);
}

}  // namespace

namespace {

// The graph spans the period columns in use: once the next button has brought the last day into
// view, it ends with that day's column instead of running on under the part of a column left.
TEST_F(BaseViewGraphTest, TheGraphEndsWithTheLastColumnOnceItScrolledIntoView) {
  DispUnit = duMonthly;
  frame->DispUnitChange();
  Run([] {});
  const int room = frame->AccGrid->width() - NameColWidth;
  ASSERT_NE(room % ValueColWidth, 0);
  ASSERT_EQ(frame->AccGraphPaintBox->width(), room);
  for (int i = 0; i < 40 && frame->AccGrid->LeftCol() < frame->LeftColMax; ++i)
    Run([&] { nktest::UserClick(frame->NextDateBtn); });
  ASSERT_EQ(frame->AccGrid->LeftCol(), frame->LeftColMax);
  EXPECT_EQ(frame->AccGraphPaintBox->width(), (frame->AccGrid->ColCount() - frame->AccGrid->LeftCol()) * ValueColWidth);
}

// The graph's combo reaches from its left edge to 16 pixels before the upper scale label's text,
// at most 160 pixels, with a short name column and with a wide one.
TEST_F(BaseViewGraphTest, TheComboEndsBeforeTheUpperLabel) {
  for (int nameSize : {8, 40}) {
    SCOPED_TRACE(nameSize);
    BaseNameSize = nameSize;
    Run([&] { frame->FrameReshow(); });
    ASSERT_TRUE(frame->AccGraphCombo->isVisible());
    const QRect combo = frame->AccGraphCombo->geometry();
    const QLabel* label = frame->AccGraphLabel2;
    const int textLeft = label->geometry().right() + 1 - label->fontMetrics().horizontalAdvance(label->text());
    // 4 pixels left of the name column as laid out (narrower than NameColWidth for 40 characters).
    EXPECT_EQ(label->geometry().right() + 1, frame->NameColShown - 4);
    EXPECT_EQ(combo.width(), std::min(textLeft - 16 - combo.left(), 160)) << frame->NameColShown;
    if (qEnvironmentVariableIsSet("NK_SHOT_DIR"))
      frame->AccGraphPanel->grab().save(qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/graphpanel_%1.png").arg(nameSize));
  }
}

}  // namespace

namespace {

// On a screen under a window manager the tip is a window the manager leaves where it is put: at
// the pointer, left of it at the screen's edge, and only over the window in front.
TEST(GraphTipOnScreen, StandsAtThePointerOverTheWindowInFrontUnderAWindowManager) {
  nktest::ExpectPassesOnXServer(QStringLiteral("BaseViewGraphTest.TheTipPassesTheViewersEdgeButNotTheScreens:"
                                               "BaseViewGraphTest.TheTipShowsOnlyOverTheWindowInFrontAndGoesWithTheView"));
}

}  // namespace

