// The money viewer under a moving mouse: the period column of the hovered cell is marked by a bar
// along the bottom of the date header, and the total arrow under the mouse gets a raised frame;
// both go away when the mouse moves on or leaves.
#include "BaseViewFixture.h"

#include "common/UserInput.h"
#include "viewers/BaseViewRules.h"

namespace {

const QColor kHover(255, 255, 184);

class BaseViewHoverTest : public BaseViewFrameTest {
 protected:
  void SetUp() override {
    BaseViewFrameTest::SetUp();
    frame->FrameInit();
    QApplication::setActiveWindow(frame);
  }

  static QPoint CellCentre(TDrawGrid* g, int col, int row) {
    const TRect r = g->CellRect(col, row);
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  void MoveTo(QWidget* w, QPoint at) {
    Run([&] { nktest::UserMove(w, at); });
    QApplication::processEvents();
  }
  void Shot(QWidget* w, const char* name) {
    w->grab().save(QStringLiteral("/tmp/nk_baseview_%1.png").arg(QLatin1String(name)));
  }
  // The header columns (from the left visible period column on) whose bottom bar shows the hover
  // colour, judged at the middle of the bar's bottom and top pixel rows.
  std::vector<int> MarkedColumns() {
    const QImage header = frame->DatePaintBox->grab().toImage();
    std::vector<int> marked;
    const int w = ValueColWidth;
    for (int i = 0; i * w + w / 2 < header.width(); ++i) {
      const int x = i * w + w / 2;
      const bool bottom = header.pixelColor(x, header.height() - 1) == kHover;
      const bool top = header.pixelColor(x, header.height() - CharHeight / 3) == kHover;
      const bool above = header.pixelColor(x, header.height() - CharHeight / 3 - 1) == kHover;
      if (bottom && top && !above) marked.push_back(i);
      else EXPECT_FALSE(bottom || top) << "column " << i << ": a partial bar";
    }
    return marked;
  }
};

TEST_F(BaseViewHoverTest, TheHoveredPeriodColumnIsMarkedUnderTheDateHeader) {
  const int cash = GridRowOf("1A000001", false);
  const int food = GridRowOf("7A000001", true);
  ASSERT_GT(cash, 0);
  ASSERT_GT(food, 0);
  TDrawGrid* acc = frame->AccGrid;
  TDrawGrid* cat = frame->CatGrid;
  const int left = acc->LeftCol();
  ASSERT_EQ(cat->LeftCol(), left);
  struct Case {
    const char* name;
    QWidget* widget;
    QPoint at;
    std::vector<int> marked;
  } cases[] = {
      {"account cell", acc->viewport(), CellCentre(acc, left + 1, cash), {1}},
      {"category cell further right", cat->viewport(), CellCentre(cat, left + 3, food), {3}},
      {"first visible column", acc->viewport(), CellCentre(acc, left, cash), {0}},
      {"name column", acc->viewport(), CellCentre(acc, 0, cash), {}},
      {"category cell again", cat->viewport(), CellCentre(cat, left + 2, food), {2}},
      {"the same grid's title row: the hover stays", cat->viewport(), CellCentre(cat, left + 1, 0), {2}},
      {"summary cell", frame->CatGridS->viewport(), CellCentre(frame->CatGridS, 0, food), {}},
      {"title row", acc->viewport(), CellCentre(acc, left + 2, 0), {}},
      {"account cell before leaving", acc->viewport(), CellCentre(acc, left + 4, cash), {4}},
      {"left for the date header", frame->DatePaintBox, QPoint(10, 10), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(c.widget, c.at);
    EXPECT_EQ(MarkedColumns(), c.marked);
    if (c.marked == std::vector<int>{3}) Shot(frame, "datemark");
  }
  // A cell cut off at the grid's right edge is not hovered, so no column is marked for it.
  int cut = -1;
  for (int c = left; c < acc->ColCount(); ++c) {
    const TRect r = acc->CellRect(c, cash);
    if (!r.IsEmpty() && r.Right > acc->ClientWidth() && r.Left < acc->ClientWidth() - 4) cut = c;
  }
  if (cut >= 0) {
    const TRect r = acc->CellRect(cut, cash);
    MoveTo(acc->viewport(), QPoint(r.Left + 2, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(frame->CurCell.Grid, nullptr);
    EXPECT_TRUE(MarkedColumns().empty());
  }
}

// The left edge of the cell under the mouse in the first visible period column and in the first
// summary column: silver only where the line mode draws vertical lines; without them the hover
// colour runs to the edge. The plain cell below keeps its silver edge in every mode.
TEST_F(BaseViewHoverTest, TheHoveredCellHasASilverEdgeOnlyWithVerticalLines) {
  const int cash = GridRowOf("1A000001", false);
  const int bank = GridRowOf("1A000002", false);
  ASSERT_GT(cash, 0);
  ASSERT_EQ(bank, cash + 1);
  TDrawGrid* acc = frame->AccGrid;
  TDrawGrid* sum = frame->AccGridS;
  const QColor silver(192, 192, 192);
  struct Place {
    const char* name;
    TDrawGrid* grid;
    int col;
  } places[] = {{"first visible period column", acc, acc->LeftCol()}, {"first summary column", sum, 0}};
  for (int mode = 0; mode <= 3; ++mode)
    for (const Place& p : places) {
      SCOPED_TRACE(std::string(p.name) + ", line mode " + std::to_string(mode));
      ViewLineMode = mode;
      MoveTo(frame->DatePaintBox, QPoint(2, 2));
      frame->update();
      MoveTo(p.grid->viewport(), CellCentre(p.grid, p.col, cash));
      ASSERT_EQ(frame->CurCell.Grid, p.grid);
      const QImage image = p.grid->viewport()->grab().toImage();
      if (const QString shots = qEnvironmentVariable("NK_SCREENSHOT"); !shots.isEmpty() && p.grid == acc)
        frame->grab().save(shots + QStringLiteral("/moneyview_hover_mode%1.png").arg(mode));
      const TRect hovered = p.grid->CellRect(p.col, cash), plain = p.grid->CellRect(p.col, bank);
      const int y = (hovered.Top + hovered.Bottom) / 2;
      EXPECT_EQ(image.pixelColor(hovered.Left, y), mode >= 2 ? silver : kHover);
      EXPECT_EQ(image.pixelColor(hovered.Left + 1, y), kHover);
      EXPECT_EQ(image.pixelColor(plain.Left, (plain.Top + plain.Bottom) / 2), silver);
    }
}

TEST_F(BaseViewHoverTest, TheTotalArrowUnderTheMouseGetsARaisedFrame) {
  TDrawGrid* g = frame->AccGridS;
  ASSERT_GE(g->ColCount(), 3);
  const QRect arrow0 = TotalArrowRect(g->CellRect(0, 0), false).adjusted(-1, -1, 1, 1);
  const QRect arrow1 = TotalArrowRect(g->CellRect(1, 0), false).adjusted(-1, -1, 1, 1);
  // Which of the two close arrows shows the frame: white above and left, grey below and right.
  const auto framed = [&](const QRect& f) {
    const QImage image = g->viewport()->grab().toImage();
    const QColor white(255, 255, 255), grey(128, 128, 128);
    const int cx = f.center().x(), cy = f.center().y();
    const bool on = image.pixelColor(cx, f.top()) == white && image.pixelColor(f.left(), cy) == white &&
                    image.pixelColor(cx, f.bottom()) == grey && image.pixelColor(f.right(), cy) == grey;
    const bool off = image.pixelColor(cx, f.top()) != white && image.pixelColor(f.left(), cy) != white &&
                     image.pixelColor(cx, f.bottom()) != grey && image.pixelColor(f.right(), cy) != grey;
    EXPECT_TRUE(on || off) << "a partial frame";
    return on;
  };
  const int cash = GridRowOf("1A000001", false);
  struct Case {
    const char* name;
    QWidget* widget;
    QPoint at;
    bool first, second;
  } cases[] = {
      {"first arrow", g->viewport(), arrow0.center(), true, false},
      {"its frame's edge", g->viewport(), arrow0.topLeft(), true, false},
      {"title text between the arrows", g->viewport(), QPoint(g->CellRect(1, 0).Left + 20, arrow1.center().y()), false, false},
      {"second arrow", g->viewport(), arrow1.center(), false, true},
      {"straight from one arrow to the other", g->viewport(), arrow0.center(), true, false},
      {"value cell below", g->viewport(), CellCentre(g, 0, cash), false, false},
      {"second arrow again", g->viewport(), arrow1.center(), false, true},
      {"left for the account grid", frame->AccGrid->viewport(), CellCentre(frame->AccGrid, frame->AccGrid->LeftCol(), cash),
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MoveTo(c.widget, c.at);
    EXPECT_EQ(framed(arrow0), c.first);
    EXPECT_EQ(framed(arrow1), c.second);
    if (c.second && !c.first) Shot(g->viewport(), "arrowframe");
  }
  // A click on the framed arrow switches the column off and leaves no frame behind on the new columns.
  MoveTo(g->viewport(), arrow1.center());
  Run([&] { nktest::UserClick(g->viewport(), arrow1.center()); });
  QApplication::processEvents();
  EXPECT_EQ(TotalMode & 4, 0);
  EXPECT_FALSE(framed(arrow0));
}

// While another program is in front nothing follows the mouse: no hover cell, no date-column
// bar, no arrow frame, no sizing cursors. Once the program is in front again the next move acts.
TEST_F(BaseViewHoverTest, NothingFollowsTheMouseWhileAnotherProgramIsInFront) {
  TDrawGrid* acc = frame->AccGrid;
  TDrawGrid* cat = frame->CatGrid;
  TDrawGrid* sum = frame->AccGridS;
  const int cash = GridRowOf("1A000001", false);
  const int left = acc->LeftCol();
  const TRect edgeCell = acc->CellRect(left + 1, 0);
  struct Case {
    const char* name;
    TDrawGrid* grid;
    QPoint at;
    // What the move shows while the program is in front.
    bool hover;
    bool arrowFrame;
    Qt::CursorShape cursor;
  } cases[] = {
      {"a period cell", acc, CellCentre(acc, left + 1, cash), true, false, Qt::ArrowCursor},
      {"a total arrow", sum, TotalArrowRect(sum->CellRect(0, 0), false).center(), false, true, Qt::ArrowCursor},
      {"a column edge of the account title row", acc, QPoint(edgeCell.Right - 1, 4), false, false, Qt::SplitHCursor},
      {"the category title row", cat, CellCentre(cat, left + 1, 0), false, false, Qt::SizeVerCursor},
  };
  for (const bool inFront : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inFront ? ", program in front" : ", another program in front"));
      // Start from a clean state: the mouse left the grids, the program in front or not.
      QApplication::setActiveWindow(frame);
      MoveTo(frame->DatePaintBox, QPoint(2, 2));
      ASSERT_EQ(frame->CurCell.Grid, nullptr);
      for (TDrawGrid* g : {acc, cat, sum}) g->viewport()->unsetCursor();
      if (!inFront) QApplication::setActiveWindow(nullptr);
      MoveTo(c.grid->viewport(), c.at);
      const bool shown = inFront;
      EXPECT_EQ(frame->CurCell.Grid != nullptr, shown && c.hover);
      EXPECT_EQ(!MarkedColumns().empty(), shown && c.hover);
      const QImage image = sum->viewport()->grab().toImage();
      const QRect f = TotalArrowRect(sum->CellRect(0, 0), false).adjusted(-1, -1, 1, 1);
      EXPECT_EQ(image.pixelColor(f.center().x(), f.top()) == QColor(255, 255, 255), shown && c.arrowFrame);
      EXPECT_EQ(c.grid->viewport()->cursor().shape(), shown ? c.cursor : Qt::ArrowCursor);
    }
  }
  QApplication::setActiveWindow(frame);
}

}  // namespace
