#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include <set>
#include <utility>

#include "platform/DrawGrid.h"
#include "tests/common/UserInput.h"

namespace {

// 4 columns of 50 and 20 rows of 20 pixels with one fixed row and column, in a client area of
// 203 x 100 (no frame, no scroll bars): columns 0..3 and the fixed row plus rows 1..3 fit.
struct GridFixture : ::testing::Test {
  TDrawGrid grid;
  void SetUp() override {
    grid.setFrameShape(QFrame::NoFrame);
    grid.SetScrollBars(ssNone);
    grid.SetColCount(4);
    grid.SetRowCount(20);
    grid.SetDefaultColWidth(50);
    grid.SetDefaultRowHeight(20);
    grid.resize(4 * 51 - 1, 100);  // the last column's grid line lies outside
  }
};

TEST_F(GridFixture, CellRectAndMouseToCellAgreeAcrossScrolling) {
  EXPECT_EQ(grid.CellRect(0, 0), Bounds(0, 0, 50, 20));
  EXPECT_EQ(grid.CellRect(2, 3), Bounds(102, 63, 50, 20));
  grid.SetTopRow(5);
  EXPECT_TRUE(grid.CellRect(2, 3).IsEmpty()) << "row scrolled away";
  EXPECT_EQ(grid.CellRect(2, 5), Bounds(102, 21, 50, 20)) << "top row follows the fixed row";
  EXPECT_EQ(grid.CellRect(1, 0), Bounds(51, 0, 50, 20)) << "fixed row stays";

  struct Case {
    int x, y, col, row;
  } cases[] = {
      {0, 0, 0, 0},    {49, 19, 0, 0},  {50, 20, 0, 0},   // the grid line belongs to the cell before it
      {51, 21, 1, 5},  {160, 90, 3, 8}, {-1, 5, -1, -1},  //
      {5, 200, -1, -1}, {500, 5, -1, -1},
  };
  for (const Case& c : cases) {
    int col = 0, row = 0;
    grid.MouseToCell(c.x, c.y, col, row);
    EXPECT_EQ(std::make_pair(col, row), std::make_pair(c.col, c.row)) << c.x << "," << c.y;
  }
}

TEST_F(GridFixture, VisibleCountsAndScrollLimits) {
  EXPECT_EQ(grid.VisibleRowCount(), 3);  // 21 + 3 * 21 = 84; a fourth row would end at 104
  EXPECT_EQ(grid.VisibleColCount(), 3);
  grid.SetTopRow(50);
  EXPECT_EQ(grid.TopRow(), 19) << "clamped to the last row";
  grid.SetRowCount(10);
  EXPECT_EQ(grid.TopRow(), 7) << "after a change of counts the rows fill the client area";
  grid.SetRowCount(1);
  EXPECT_EQ(grid.FixedRows(), 0) << "a fixed count stays below the row count";
  EXPECT_EQ(grid.Row(), 0);
}

TEST_F(GridFixture, ChangingTheFixedCountsStartsAtTheFirstScrollableCell) {
  grid.SetCol(2);
  grid.SetRow(6);
  grid.SetTopRow(5);
  struct Case {
    int fixedCols, fixedRows;
  } cases[] = {{0, 1}, {0, 0}, {2, 3}};
  for (const Case& c : cases) {
    grid.SetFixedCols(c.fixedCols);
    grid.SetFixedRows(c.fixedRows);
    EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(c.fixedCols, c.fixedRows)) << c.fixedCols << c.fixedRows;
    EXPECT_EQ(std::make_pair(grid.LeftCol(), grid.TopRow()), std::make_pair(c.fixedCols, c.fixedRows));
    grid.SetRow(9);
  }
}

TEST_F(GridFixture, KeysMoveCurrentCellScrollAndAskSelectCell) {
  int topLeftChanges = 0;
  grid.OnTopLeftChanged = [&](QObject*) { ++topLeftChanges; };
  std::set<int> refused = {6};
  grid.OnSelectCell = [&](QObject*, int, int row, bool& can) { can = !refused.count(row); };
  grid.show();
  grid.setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 4);
  EXPECT_EQ(grid.TopRow(), 2) << "row 4 is scrolled into view";
  EXPECT_EQ(topLeftChanges, 1);
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Down);
  EXPECT_EQ(grid.Row(), 5) << "row 6 refused by OnSelectCell";
  QTest::keyClick(&grid, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.TopRow(), 1);
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Right);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Selection(), (TGridRect{3, 1, 3, 1}));
}

TEST_F(GridFixture, KeyDownHandlerCanSwallowNavigation) {
  grid.OnKeyDown = [](QObject*, int& key, TShiftState) {
    if (key == Qt::Key_Down) key = 0;
  };
  QChar typed;
  grid.OnKeyPress = [&](QObject*, QChar& key) { typed = key; };
  grid.show();
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_A);
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(typed, QChar('a'));
}

// Delete comes with the text U+007F on X11: it reaches the key-down handler as the key and is no
// typed character; Backspace, Esc and the letters are.
TEST_F(GridFixture, DeleteIsAKeyAndNoCharacter) {
  QList<int> down;
  QList<QChar> typed;
  grid.OnKeyDown = [&](QObject*, int& key, TShiftState) { down << key; };
  grid.OnKeyPress = [&](QObject*, QChar& key) { typed << key; };
  grid.show();
  for (int key : {int(Qt::Key_Delete), int(Qt::Key_Backspace), int(Qt::Key_Escape), int(Qt::Key_A)})
    QTest::sendKeyEvent(QTest::Click, &grid, Qt::Key(key), nktest::X11KeyText(key), Qt::NoModifier);
  EXPECT_EQ(down, (QList<int>{Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_A}));
  EXPECT_EQ(typed, (QList<QChar>{QChar(8), QChar(27), QChar('a')}));
}

TEST_F(GridFixture, ClickSelectsCellBeforeMouseDownEvent) {
  int rowAtMouseDown = -1;
  grid.OnMouseDown = [&](QObject*, TMouseButton, TShiftState, int, int) { rowAtMouseDown = grid.Row(); };
  grid.show();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(60, 50));
  EXPECT_EQ(grid.Col(), 1);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(rowAtMouseDown, 2);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(grid.Row(), 2) << "a click on a fixed cell does not move the current cell";
}

// Column sizing: an edge is taken in the fixed row only, the nearest within 3 pixels; a hidden
// column has none, nor has a fixed column when fixed columns are not sized. A drag sizes the
// column while it moves, down to the minimum width, and leaves the current cell where it was.
TEST_F(GridFixture, ColumnSizingTakesTheNearestShownEdgeOfTheTitleRowAndKeepsTheMinimum) {
  grid.SetColWidths(2, 0);  // columns 0, 1 and 3 at 0..49, 51..100 and 103..152
  EXPECT_EQ(grid.ColSizingEdgeAt(50, 10), -1) << "off by default";
  grid.SetOptions(grid.Options() | goColSizing);
  struct Case {
    int x, y, col;
  } cases[] = {{50, 10, 0}, {53, 10, 0}, {54, 10, -1}, {98, 10, 1}, {102, 10, 1}, {155, 10, 3}, {50, 25, -1}};
  for (const Case& c : cases) EXPECT_EQ(grid.ColSizingEdgeAt(c.x, c.y), c.col) << c.x << "," << c.y;
  grid.SetFixedColSizing(false);
  EXPECT_EQ(grid.ColSizingEdgeAt(50, 10), -1) << "column 0 is fixed";

  int sized = 0;
  grid.OnColSized = [&](QObject*) { ++sized; };
  grid.show();
  QWidget* view = grid.viewport();
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(101, 10));
  EXPECT_EQ(grid.SizingCol(), 1);
  QTest::mouseMove(view, QPoint(121, 60));
  EXPECT_EQ(grid.ColWidths(1), 70);
  EXPECT_EQ(view->cursor().shape(), Qt::SplitHCursor) << "away from the edge during the drag";
  QTest::mouseMove(view, QPoint(20, 60));
  EXPECT_EQ(grid.ColWidths(1), 8);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(20, 60));
  EXPECT_EQ(grid.SizingCol(), -1);
  EXPECT_EQ(sized, 2);
  EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), std::make_pair(1, 1)) << "no cell was chosen";
  EXPECT_NE(view->cursor().shape(), Qt::SplitHCursor);
}

TEST_F(GridFixture, WheelMovesRowUnlessHandled) {
  grid.show();
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(60, 50), grid.viewport()->mapToGlobal(QPointF(60, 50)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &e);
  };
  wheel(-120);
  EXPECT_EQ(grid.Row(), 2);
  grid.OnMouseWheelDown = [](QObject*, TShiftState, int, int, bool& handled) { handled = true; };
  wheel(-120);
  EXPECT_EQ(grid.Row(), 2);
  wheel(120);
  EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridFixture, PaintsOnlyShownCellsWithTheirRects) {
  grid.SetTopRow(10);
  std::set<std::pair<int, int>> drawn;
  bool rectsMatch = true;
  grid.OnDrawCell = [&](QObject*, int c, int r, const TRect& rect, TGridDrawState state) {
    drawn.insert({c, r});
    rectsMatch = rectsMatch && rect == grid.CellRect(c, r) && grid.Canvas() != nullptr &&
                 ((state & gdFixed) != 0) == (c == 0 || r == 0);
  };
  grid.grab();
  EXPECT_TRUE(rectsMatch);
  EXPECT_TRUE(drawn.count({3, 13})) << "the partly shown last row is drawn";
  EXPECT_FALSE(drawn.count({1, 9}));
  EXPECT_FALSE(drawn.count({1, 14}));
  EXPECT_TRUE(drawn.count({0, 0}));
  EXPECT_EQ(grid.Canvas(), nullptr);
}

}  // namespace
