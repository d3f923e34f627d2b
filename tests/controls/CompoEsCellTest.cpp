#include <gtest/gtest.h>

#include "controls/CompoEsCell.h"
#include "platform/DrawGrid.h"

namespace {

TEST(CellRecords, ClearMakesTheRecordNoneAndKeepsItsCode) {
  TDrawGrid grid;
  TSelectCell select;
  EXPECT_TRUE(select.IsEqual(nullptr, 0, 0)) << "a new record holds grid null, column and row 0";
  select.SetCell(&grid, 2, 3, "00001234");
  EXPECT_TRUE(select.IsEqual(&grid, 2, 3));
  EXPECT_FALSE(select.IsEqual(&grid, 2, 4));
  select.Clear();
  EXPECT_TRUE(select.IsEqual(nullptr, -1, -1));
  EXPECT_FALSE(select.IsEqual(&grid, 2, 3));
  EXPECT_EQ(select.Code(), "00001234");
  select.SetCell(&grid, 1, 1, "00005678");
  EXPECT_EQ(select.Code(), "00005678");

  TKeyDownCell down;
  down.SetCell(&grid, 0, 4, "k", 15, 30);
  down.SetVisibleMode(vmShow);
  down.Clear();
  EXPECT_TRUE(down.IsEqual(nullptr, -1, -1));
  EXPECT_EQ(down.X(), 15);
  EXPECT_EQ(down.Y(), 30);
  EXPECT_EQ(down.VisibleMode(), vmShow) << "Clear keeps the drop fields";
}

TEST(CellRecords, MoveCellStartsAtColumnZeroIndentedByLevel) {
  TDrawGrid grid;
  grid.setFrameShape(QFrame::NoFrame);
  grid.SetScrollBars(ssNone);
  grid.resize(300, 300);
  grid.SetColWidths(0, 40);
  grid.SetFixedCols(0);
  TKeyDownCell down;
  down.SetVisibleMode(vmShow);
  down.SetMoveCell(&grid, 3, '5', 0, 4);
  EXPECT_EQ(down.VisibleMode(), vmNone);
  EXPECT_EQ(down.Left(), 4) << "no indent unit: the level does not count";
  EXPECT_EQ(down.Top(), grid.CellRect(0, 3).Top);
  down.SetMoveCell(&grid, 2, '1', 7, 4);
  EXPECT_EQ(down.Left(), 21 + 4);
  EXPECT_EQ(down.Top(), grid.CellRect(0, 2).Top);
}

}  // namespace
