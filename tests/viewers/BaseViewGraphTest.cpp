// The money viewer's balance graph under the mouse, in the year unit around today: the tip of the
// date under the pointer shows as soon as the pointer moves there and goes when it leaves, and a
// click opens the days of the clicked date, with no cell selected.
#include "BaseViewFixture.h"

#include <QLabel>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"

#include "platform/DateTime.h"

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
  // The texts drawn over the frame within Area (the frame's coordinates), joined.
  QString TextIn(const QRect& Area) {
    QString text;
    for (const nktest::DrawnText& t : nktest::TextsDrawnBy(frame))
      if (Area.contains(t.at.toPoint())) text += t.text;
    return text;
  }
};

TEST_F(BaseViewGraphTest, TheTipFollowsThePointerAtOnceAndGoesWhenItLeaves) {
  QWidget* graph = frame->AccGraphPaintBox;
  ASSERT_TRUE(graph->isVisible());
  for (int col : {0, 1}) {
    SCOPED_TRACE(col);
    const QPoint at = GraphPoint(col);
    const TDateTime date = frame->GraphPosToDate(at.x());
    ASSERT_GT(date, 0);
    QString shown;
    Run([&] {
      nktest::UserMove(graph, at);
      shown = TextIn(QRect(graph->mapTo(frame, at) - QPoint(0, 40), QSize(200, 40)));
      if (qEnvironmentVariableIsSet("NK_SCREENSHOT")) frame->grab().save(qEnvironmentVariable("NK_SCREENSHOT") + QStringLiteral("-graphtip.png"));
    });
    EXPECT_EQ(shown, frame->GraphTipText(date));
    EXPECT_TRUE(shown.startsWith(nk::FormatDateTime(u"m\"月\"d\"日\"", date))) << shown.toStdString();
  }
  // Over the grid above the graph the tip is gone.
  const QString tip = frame->GraphTipText(frame->GraphPosToDate(GraphPoint(1).x()));
  Run([&] { nktest::UserMove(frame->AccGrid->viewport(), QPoint(100, 40)); });
  bool drawn = false;
  for (const nktest::DrawnText& t : nktest::TextsDrawnBy(frame)) drawn = drawn || t.text.contains(tip);
  EXPECT_FALSE(drawn);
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
