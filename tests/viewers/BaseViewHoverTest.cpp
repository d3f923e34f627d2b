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

}  // namespace
