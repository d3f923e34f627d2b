// The money viewer's category tree scrolled past its first section: the 収入 heading stays on
// top, and the arrow keys bring back a row hidden under it. A click in the bar's trough pages by
// one row less than the rows a page holds.
#include "BaseViewFixture.h"
#include "common/UserInput.h"

namespace {

class BaseViewScrollTest : public BaseViewFrameTest {};

TEST_F(BaseViewScrollTest, ArrowKeysBringBackARowHiddenUnderTheHeadings) {
  frame->FrameInit();
  Run([] {});
  TDrawGrid* cat = frame->CatGrid;
  const int pay = GridRowOf("6A000001", true), expense = GridRowOf("7H900000", true);
  const int living = GridRowOf("7F000001", true);
  Run([&] { QTest::keyClick(frame->CatBar, Qt::Key_Down); });  // one row: past 給与
  ASSERT_EQ(cat->TopRow(), living);
  EXPECT_EQ(cat->FixedRows(), expense + 1);
  EXPECT_EQ(cat->RowHeights(pay), 0);
  const int col = cat->LeftCol();
  Run([&] {
    QTest::mouseClick(cat->viewport(), Qt::LeftButton, {}, cat->CellRect(col, living).ToQRect().center());
    QTest::keyClick(cat, Qt::Key_Up);  // the 支出 heading
    QTest::keyClick(cat, Qt::Key_Up);  // 給与, under the headings
  });
  EXPECT_EQ(frame->SelectCell.Row, pay);
  EXPECT_GT(cat->RowHeights(pay), 0);
  EXPECT_FALSE(cat->CellRect(col, pay).IsEmpty());
  EXPECT_EQ(frame->CatBar->value(), frame->CatBar->minimum());
}

TEST_F(BaseViewScrollTest, AClickInTheBarsTroughKeepsTheLastRowOfThePageInSight) {
  frame->resize(1100, 440);
  frame->FrameInit();
  Run([] {});
  QScrollBar* bar = frame->CatBar;
  const int page = bar->pageStep();
  ASSERT_GT(page, 2);
  ASSERT_GE(bar->maximum() - bar->minimum(), page);
  const int w = bar->width(), h = bar->height();
  // Just above the lower arrow, then just below the upper one.
  Run([&] { nktest::UserClick(bar, QPoint(w / 2, h - w - 3)); });
  EXPECT_EQ(bar->value(), bar->minimum() + page - 1);
  Run([&] { nktest::UserClick(bar, QPoint(w / 2, w + 3)); });
  EXPECT_EQ(bar->value(), bar->minimum());
}

}  // namespace
