// Scrolling the budget viewer's tree as a user does: the wheel, Page Down and Home on the bar, a
// click into the bar's track and the arrow keys, with the section headings of the sections
// above the top staying on screen as fixed rows; and the slides: a branch opened by its tree
// mark or closed by "-", and the period buttons scrolling one period group column by column.
// Screenshots go to /tmp/budview_*.png.
#include "BudViewFixture.h"
#include "SlidePictures.h"
#include "store/FuncsScreen.h"

namespace {

class BudViewScrollTest : public BudViewFrameTest {};

// The grid row under a point of the grid's name column, as a click finds it.
int RowAt(TGridEs* g, int y) {
  int col = -1, row = -1;
  g->MouseToCell(4, y, col, row);
  return row;
}

void Wheel(QWidget* w, int delta) {
  QWheelEvent e(QPointF(40, 40), w->mapToGlobal(QPointF(40, 40)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

int Covers(TGridEs* g) {
  int n = 0;
  for (QObject* child : g->viewport()->children())
    if (dynamic_cast<TSlideCover*>(child) != nullptr) ++n;
  return n;
}

TEST_F(BudViewScrollTest, SectionHeadingsStayOnTopWhileTheirRowsScrollAway) {
  frame->resize(1100, 260);  // room for about six rows below the headings
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  TGridEs* s = frame->BudGridS;
  QScrollBar* bar = frame->BudBar;
  const int income = RowOf("6H900000"), expense = RowOf("7H900000"), calc = RowOf("9H900000");
  const int pay = RowOf("6A000001"), bonus = RowOf("6A000002"), meal = RowOf("7A000001"), net = RowOf("9A600001");
  ASSERT_EQ(pay, income + 1);
  // At the top: the titles, the root line and the first heading are fixed, the rows follow.
  EXPECT_EQ(g->FixedRows(), income + 1);
  EXPECT_EQ(g->TopRow(), pay);
  EXPECT_EQ(bar->value(), bar->minimum());

  // Three wheel steps: past 給与, 賞与 and the 支出 heading, which joins the fixed rows.
  Run([&] {
    for (int i = 0; i < 3; ++i) Wheel(g->viewport(), -120);
  });
  EXPECT_EQ(bar->value(), bar->minimum() + 3);
  EXPECT_EQ(g->FixedRows(), expense + 1);
  EXPECT_EQ(g->TopRow(), meal);
  EXPECT_EQ(g->RowHeights(pay), 0);
  EXPECT_EQ(g->RowHeights(bonus), 0);
  // On screen from the top: 収入, 支出, then 食材; the summary grid shows the same rows.
  const int headY = g->CellRect(0, income).ToQRect().center().y();
  const int expenseBottom = g->CellRect(0, expense).Bottom;
  EXPECT_EQ(RowAt(g, headY), income);
  EXPECT_EQ(RowAt(g, expenseBottom - 2), expense);
  EXPECT_EQ(RowAt(g, expenseBottom + 2), meal);
  EXPECT_EQ(s->FixedRows(), g->FixedRows());
  EXPECT_EQ(s->TopRow(), g->TopRow());
  EXPECT_EQ(s->RowHeights(pay), 0);
  // A click right under the headings lands on 食材.
  Run([&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->CellRect(g->LeftCol(), meal).ToQRect().center())); });
  EXPECT_EQ(frame->SelectCell.Code(), QStringLiteral("7A000001"));
  Shot("frozen_expenses");

  // Page Down on the bar into the last section: all three headings on top, then 収支.
  Run([&] {
    for (int i = 0; i < 5 && bar->value() < bar->maximum(); ++i) QTest::keyClick(bar, Qt::Key_PageDown);
  });
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_EQ(g->FixedRows(), calc + 1);
  EXPECT_EQ(g->TopRow(), net);
  for (int r = pay; r < calc; ++r) {
    if (r != expense) {
      EXPECT_EQ(g->RowHeights(r), 0) << r;
    }
  }
  EXPECT_EQ(RowAt(g, g->CellRect(0, calc).Bottom - 2), calc);
  EXPECT_EQ(RowAt(g, g->CellRect(0, calc).Bottom + 2), net);
  // The selected 食材, hidden now, leaves no trace of its frame along the bottom of the 支出
  // heading above which it lies.
  const QRect head = g->CellRect(frame->SelectCell.Col(), expense).ToQRect();
  const QImage shown = Picture(g);
  for (int y = head.bottom() - 3; y <= head.bottom(); ++y)
    EXPECT_EQ(shown.pixelColor(head.center().x(), y), shown.pixelColor(head.center().x(), head.top() + 3)) << y;
  Shot("frozen_calc");

  // Home: back to the top, every row shown again.
  Run([&] { QTest::keyClick(bar, Qt::Key_Home); });
  EXPECT_EQ(g->FixedRows(), income + 1);
  EXPECT_EQ(g->TopRow(), pay);
  for (int r = 1; r < g->RowCount(); ++r) EXPECT_GT(g->RowHeights(r), 0) << r;
  EXPECT_EQ(RowAt(g, g->CellRect(0, income).Bottom + 2), pay);

  // A click into the bar's track below the slider pages down as Page Down does.
  Run([&] { QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - bar->width() - 4)); });
  EXPECT_GT(bar->value(), bar->minimum());
  EXPECT_GT(g->FixedRows(), income + 1);
  EXPECT_EQ(s->TopRow(), g->TopRow());
}

TEST_F(BudViewScrollTest, ArrowKeysBringBackARowHiddenUnderTheHeadings) {
  frame->resize(1100, 260);
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  const int bonus = RowOf("6A000002"), expense = RowOf("7H900000"), folder = RowOf("7F000001"),
            meal = RowOf("7A000001");
  Run([&] {
    for (int i = 0; i < 3; ++i) Wheel(g->viewport(), -120);
  });
  ASSERT_EQ(g->TopRow(), meal);
  const int col = g->LeftCol();
  Run([&] {
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, meal).ToQRect().center());
    QTest::keyClick(g, Qt::Key_Up);  // 食費, just above the top
  });
  EXPECT_EQ(frame->SelectCell.Row(), folder);
  EXPECT_EQ(g->TopRow(), folder);
  Run([&] {
    QTest::keyClick(g, Qt::Key_Up);  // the 支出 heading, in sight already
    QTest::keyClick(g, Qt::Key_Up);  // 賞与, hidden under the headings
  });
  EXPECT_EQ(frame->SelectCell.Row(), bonus);
  EXPECT_GT(g->RowHeights(bonus), 0);
  EXPECT_FALSE(g->CellRect(col, bonus).IsEmpty());
  EXPECT_EQ(RowAt(g, g->CellRect(0, bonus).ToQRect().center().y()), bonus);
  EXPECT_LT(g->FixedRows(), expense);
}

TEST_F(BudViewScrollTest, OpeningABranchSlidesTheRowsBelowDownOverALightGreyStrip) {
  const int food = CategoryList->IndexOfKey(QStringLiteral("7F000001"));
  CategoryList->Put(food, u'+' + (*CategoryList)[food].mid(1));
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  TGridEs* s = frame->BudGridS;
  const int folder = RowOf("7F000001");
  ASSERT_EQ(RowOf("7A000001"), -1);
  const QRect name = g->CellRect(0, folder).ToQRect();
  const QPoint mark(name.left() + LevelIndent(QLatin1Char('2'), CharWidth, 0) - 10, name.center().y());
  const int top = g->CellRect(0, folder).Bottom;  // the slide moves what lies below the folder
  const int step = RowHeight / 2;
  const QPoint inGrid(g->CellRect(g->LeftCol(), folder).ToQRect().center().x(), top + 2);
  const QPoint inSum(s->CellRect(0, folder).ToQRect().center().x(), top + 2);
  const QImage before = Picture(g);
  std::vector<QImage> grid, sum;
  nk::GridSlides().OnStep = [&] {
    grid.push_back(Picture(g));
    sum.push_back(Picture(s));
  };
  Run([&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, mark); });
  // Two lines come in: two slides of two steps each.
  ASSERT_EQ(grid.size(), 4u);
  for (std::size_t i = 0; i < grid.size(); ++i) {
    EXPECT_EQ(grid[i].pixelColor(inGrid), QColor(240, 240, 240)) << i;
    EXPECT_EQ(sum[i].pixelColor(inSum), QColor(240, 240, 240)) << i;
  }
  // After the first step the rows below the folder stand half a row lower.
  const int h = before.height() - top - step;
  EXPECT_TRUE(SamePixels(grid[0].copy(0, top + step, before.width(), h), before.copy(0, top, before.width(), h)));
  grid.front().save(QStringLiteral("/tmp/budview_slide_open_step1.png"));
  // The end: 食材 and 外食 under 食費, the grids draw themselves again.
  EXPECT_EQ(RowOf("7A000001"), folder + 1);
  EXPECT_EQ(RowOf("7A000002"), folder + 2);
  EXPECT_EQ(RowOf("7A000003"), folder + 3);
  EXPECT_EQ(Covers(g) + Covers(s), 0);
  EXPECT_EQ(Picture(g).pixelColor(inGrid), QColor(Qt::white));
  Shot("slide_open_end");
}

TEST_F(BudViewScrollTest, MinusClosesABranchSlidingAtMostFiveRowsUp) {
  Open(duYearly);
  TGridEs* g = frame->BudGrid;
  const int expense = RowOf("7H900000");
  const int col = g->LeftCol();
  Run([&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRect(col, expense).ToQRect().center()); });
  ASSERT_EQ(frame->SelectCell.Row(), expense);
  const int top = g->CellRect(0, expense).Bottom;
  const int step = RowHeight / 2;
  const QImage before = Picture(g);
  std::vector<QImage> frames;
  nk::GridSlides().OnStep = [&] { frames.push_back(Picture(g)); };
  Run([&] { QTest::keyClick(g, Qt::Key_Minus); });
  // Seven lines go (食費 with 食材 and 外食, 住居費 ... 娯楽費); the slide stops after five.
  EXPECT_EQ(frames.size(), 10u);
  ASSERT_FALSE(frames.empty());
  const int h = before.height() - top - step;
  EXPECT_TRUE(SamePixels(frames[0].copy(0, top, before.width(), h), before.copy(0, top + step, before.width(), h)));
  EXPECT_EQ(RowOf("7F000001"), -1);
  EXPECT_EQ(RowOf("9H900000"), expense + 1);
  EXPECT_EQ(frame->SelectCell.Row(), expense);
  // "+" opens it again (without looking at the slide).
  nk::GridSlides().On = false;
  Run([&] { QTest::keyClick(g, Qt::Key_Plus); });
  EXPECT_EQ(RowOf("7F000001"), expense + 1);
  EXPECT_EQ(frames.size(), 10u);
}

TEST_F(BudViewScrollTest, PeriodButtonsSlideTheColumnsOneGroupAtATime) {
  Open(duYearly);  // mode 5: budget, actual and rate for each month
  TGridEs* g = frame->BudGrid;
  const int left = g->LeftCol();
  ASSERT_LT(left, frame->LeftColMax);
  const int x0 = NameColWidth;
  const int step = ValueColWidth / 2;
  const QImage before = Picture(g);
  const int w = before.width() - x0 - step - 2;
  std::vector<QImage> frames;
  nk::GridSlides().OnStep = [&] { frames.push_back(Picture(g)); };
  Run([&] { QTest::mouseClick(frame->NextDateBtn, Qt::LeftButton); });
  // Three columns, two steps each; the first step moved the columns half a column left.
  EXPECT_EQ(frames.size(), 6u);
  ASSERT_FALSE(frames.empty());
  EXPECT_TRUE(SamePixels(frames[0].copy(x0, 0, w, before.height()), before.copy(x0 + step, 0, w, before.height())));
  frames[0].save(QStringLiteral("/tmp/budview_slide_next_step1.png"));
  EXPECT_EQ(g->LeftCol(), left + 3);
  for (int c = left; c < left + 3; ++c) EXPECT_EQ(g->ColWidths(c), c % 3 == 1 ? RatioColWidth : ValueColWidth) << c;
  EXPECT_TRUE(frame->NextDateBtn->isEnabled());
  Shot("slide_next_end");

  // Back: the columns slide right, the rate column of the month before coming in first.
  const QImage later = Picture(g);
  const int rateStep = RatioColWidth / 2;
  const int wr = later.width() - x0 - rateStep - 2;
  frames.clear();
  Run([&] { QTest::mouseClick(frame->PrevDateBtn, Qt::LeftButton); });
  EXPECT_EQ(frames.size(), 6u);
  ASSERT_FALSE(frames.empty());
  EXPECT_TRUE(SamePixels(frames[0].copy(x0 + rateStep + 2, 0, wr, later.height()), later.copy(x0 + 2, 0, wr, later.height())));
  EXPECT_EQ(g->LeftCol(), left);
  EXPECT_TRUE(SamePixels(Picture(g), before));  // as before the round trip
}

// A window that leaves room for part of a period group besides the whole groups at the end of
// the year: the viewer shows the last groups whole from the start of a group, and keeps them so
// when the window is resized (the grid does not pull the budget column of the group before in
// and show that group cut on its left).
TEST_F(BudViewScrollTest, TheLastPeriodsStayWholeGroupsWhenTheWindowIsResized) {
  ViewDate = D("2025/03/15");  // the last month of the fiscal year
  Open(duYearly);              // mode 5: budget, actual and rate for each month
  TGridEs* g = frame->BudGrid;
  const int group = 2 * ValueColWidth + RatioColWidth;
  // A width whose room for the periods holds whole groups and the actual and rate columns of one
  // more.
  const int room = g->ClientWidth() - NameColWidth;
  const int wanted = (room / group) * group + ValueColWidth + RatioColWidth + 4;
  ASSERT_LT(wanted - (room / group) * group, group);
  Run([&] { frame->resize(frame->width() + wanted - room, frame->height()); });
  ASSERT_EQ(g->ClientWidth() - NameColWidth, wanted);
  // The frame puts the year's last groups in view, from the start of a group.
  Run([&] { frame->DispUnitChange(); });
  const int left = g->LeftCol();
  EXPECT_EQ((left - 2) % 3, 0) << left;
  EXPECT_EQ(left, frame->LeftColMax);
  // A few pixels more or less: the same columns.
  for (int dw : {3, -2}) {
    SCOPED_TRACE(dw);
    Run([&] { frame->resize(frame->width() + dw, frame->height()); });
    EXPECT_EQ(g->LeftCol(), left);
  }
  Shot("last_groups_whole");
}

}  // namespace

namespace {

// A window made wider after the viewer opened narrow on its last years: the years before come in
// as far as the room allows, so no room is left empty right of the last year while a year that
// would fit stays hidden on the left.
TEST_F(BudViewScrollTest, AWiderWindowBringsInTheYearsBeforeTheLeftOne) {
  Open(duAllYear);  // three fiscal years, 2023 to 2025
  TGridEs* g = frame->BudGrid;
  ASSERT_EQ(frame->FColSize, 3);
  const int group = nk::BudGroupWidth(BudActMode);  // the column widths follow the font, set on opening
  ASSERT_GT(group, 0);
  Run([&] { frame->resize(NameColWidth + group + group + nk::kBudBarWidth + group / 2, frame->height()); });
  const int narrowLeft = g->LeftCol();
  ASSERT_GT(narrowLeft, 2);
  Run([&] { frame->resize(NameColWidth + 4 * group + nk::kBudBarWidth + 10, frame->height()); });  // all three years
  EXPECT_EQ(frame->LeftColMax, 2);
  EXPECT_EQ(g->LeftCol(), 2);
  EXPECT_FALSE(frame->PrevDateBtn->isEnabled());
  Shot("wider_year_view");
}

}  // namespace
