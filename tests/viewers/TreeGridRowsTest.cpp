// The shared tree rows of the viewers' grid pairs, on a tree of four sections (more headings
// than the budget viewer's usual three), once as the money viewer lays it out (no row above the
// tree, the bar from 1) and once as the budget viewer does (a column-title row above the tree,
// the bar from 2): for each bar position the headings of the sections above stay as fixed rows,
// the other rows of those sections have height 0 and the top row is the right one.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "platform/DrawGrid.h"
#include "store/Common.h"
#include "store/TypeDef.h"
#include "viewers/TreeGridRows.h"

namespace {

const QStringList kTree = {
    QStringLiteral("-05H900000\tカテゴリー"),  // 0 title
    QStringLiteral("-16H900000\t収入"),        // 1 heading A
    QStringLiteral(".26A000001\t給与"),        // 2
    QStringLiteral(".26A000002\t賞与"),        // 3
    QStringLiteral("-17H900000\t支出"),        // 4 heading B
    QStringLiteral(".27A000001\t食費"),        // 5
    QStringLiteral(".27A000002\t住居費"),      // 6
    QStringLiteral(".27A000003\t通信費"),      // 7
    QStringLiteral("-17H800000\t特別支出"),    // 8 heading C
    QStringLiteral(".27A000004\t旅行"),        // 9
    QStringLiteral("-19H900000\t計算"),        // 10 heading D
    QStringLiteral(".29A600001\t収支"),        // 11
    QStringLiteral(".29A600002\t貯蓄率"),      // 12
};

struct Layout {
  int offset;
  int barMinimum;
};

class TreeGridRowsTest : public ::testing::TestWithParam<Layout> {
 protected:
  void SetUp() override {
    FontSize = 10;
    CalcGridMetrics();
    for (TDrawGrid* g : {&grid, &gridS}) {
      g->resize(300, 600);
      g->SetScrollBars(ssNone);
      g->SetGridLineWidth(0);
      g->SetRowCount(3);
      g->SetFixedRows(2);
    }
    grid.SetColCount(3);
    grid.SetFixedCols(2);
    bar.resize(17, 600);
    rows = {&grid, &gridS, &bar, GetParam().offset, GetParam().barMinimum, &index, &heads};
    QObject::connect(&bar, &QScrollBar::valueChanged, [this] { rows.BarChange(kTree, 4); });
  }
  // Grid row of list line i.
  int Row(int i) const { return i + GetParam().offset; }

  TDrawGrid grid, gridS;
  QScrollBar bar{Qt::Vertical};
  std::vector<Integer> index, heads;
  nk::TTreeGridRows rows;
};

TEST_P(TreeGridRowsTest, HeadingsOfTheSectionsAboveStayAsFixedRows) {
  int page = 0;
  EXPECT_EQ(rows.SetIndexList(kTree, 4, page), 13);
  EXPECT_EQ(heads, (std::vector<Integer>{Row(1), Row(4), Row(8), Row(10), 999999}));
  EXPECT_EQ(bar.minimum(), GetParam().barMinimum);
  EXPECT_EQ(grid.RowCount(), Row(13));

  struct Case {
    int step;                  // bar steps from its minimum
    int topLine;               // list line at the top
    int lastFixedLine;         // the heading just above it
    std::vector<int> hidden;   // list lines of height 0
  };
  const Case cases[] = {
      {0, 2, 1, {}},
      {1, 3, 1, {}},
      {2, 5, 4, {2, 3}},                 // into B: A's rows go, A stays
      {4, 7, 4, {2, 3}},
      {5, 9, 8, {2, 3, 5, 6, 7}},        // into C
      {6, 11, 10, {2, 3, 5, 6, 7, 9}},   // into D: four headings on top
      {7, 12, 10, {2, 3, 5, 6, 7, 9}},
      {0, 2, 1, {}},                     // back at the top: everything shows again
  };
  for (const Case& c : cases) {
    bar.setValue(GetParam().barMinimum + c.step);
    SCOPED_TRACE(c.step);
    EXPECT_EQ(grid.TopRow(), Row(c.topLine));
    EXPECT_EQ(grid.FixedRows(), Row(c.lastFixedLine) + 1);
    EXPECT_EQ(gridS.TopRow(), grid.TopRow());
    EXPECT_EQ(gridS.FixedRows(), grid.FixedRows());
    for (int i = 1; i < 13; ++i) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end();
      EXPECT_EQ(grid.RowHeights(Row(i)) == 0, hidden) << "line " << i;
      EXPECT_EQ(gridS.RowHeights(Row(i)), grid.RowHeights(Row(i))) << "line " << i;
    }
    // The bar's position of the top row is the position that put it there.
    EXPECT_EQ(rows.BarPosition(grid.TopRow(), 4), bar.value());
  }
  EXPECT_EQ(rows.ListIndex(Row(5)), 5);
  EXPECT_EQ(rows.ListIndex(Row(13)), -1);
  if (GetParam().offset > 0) {
    EXPECT_EQ(rows.ListIndex(0), -1);
  }
}

TEST_P(TreeGridRowsTest, ShowRowBringsBackARowHiddenUnderTheHeadings) {
  int page = 0;
  rows.SetIndexList(kTree, 4, page);
  bar.setValue(GetParam().barMinimum + 6);  // section D on top
  ASSERT_EQ(grid.RowHeights(Row(3)), 0);
  rows.ShowRow(Row(3), 4);
  EXPECT_EQ(grid.TopRow(), Row(3));
  EXPECT_EQ(grid.FixedRows(), Row(1) + 1);
  EXPECT_GT(grid.RowHeights(Row(3)), 0);
  // A heading is always in sight: nothing moves.
  const int value = bar.value();
  rows.ShowRow(Row(4), 4);
  EXPECT_EQ(bar.value(), value);
}

TEST_P(TreeGridRowsTest, AClosedBranchLeavesItsRowsOut) {
  QStringList tree = kTree;
  tree[4][0] = u'+';  // 支出 closed
  int page = 0;
  EXPECT_EQ(rows.SetIndexList(tree, 4, page), 10);
  EXPECT_EQ(heads, (std::vector<Integer>{Row(1), Row(4), Row(5), Row(7), 999999}));
  EXPECT_EQ(rows.ListIndex(Row(5)), 8);
  EXPECT_GE(index.size(), std::size_t(tree.size()));  // the index list stays as long as the list
}

INSTANTIATE_TEST_SUITE_P(MoneyAndBudgetLayouts, TreeGridRowsTest,
                         ::testing::Values(Layout{0, 1}, Layout{1, 2}),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                           return info.param.offset == 0 ? std::string("NoRowAbove") : std::string("TitleRowAbove");
                         });

}  // namespace
