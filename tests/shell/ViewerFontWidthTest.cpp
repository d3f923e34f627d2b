// The money and budget viewers at the largest font, chosen through the View menu, in a window
// whose width leaves the name column (with the carry column) and the summary columns too little
// room for a whole period: the name column gives way, so that a whole period column (in the
// budget viewer a whole period group: budget, actual and rate) stands beside it under its whole
// date title; where the room suffices the name column keeps its width.
#include "tests/shell/ViewsFixture.h"

#include "common/DrawnTexts.h"
#include "viewers/BudViewRules.h"

namespace nktest {
namespace {

class ViewerFontWidthTest : public ViewsTest {
 protected:
  // The guide's data set (the wallet with 1,000) in a window Width pixels wide, at 180 %.
  void OpenAt(int width) {
    const QString file = DataSet(QStringLiteral("font_width.bts"));
    MakeWindow();
    OpenInWindow(file);
    form->resize(width, 900);
    ASSERT_TRUE(QTest::qWaitFor([this, width] { return form->width() == width; }, 2000));
    ASSERT_TRUE(Choose("ViewerMenu", {"FontMenu", "Font18Menu"}));
    ASSERT_TRUE(QTest::qWaitFor([] { return FontSize == 18; }, 2000));
  }
  void ChooseUnit(int item) {
    ASSERT_TRUE(Choose("ViewerMenu", {"DispUnitMenu", QStringLiteral("DispUnit%1Menu").arg(item)}));
    QApplication::processEvents();
  }
};

struct WidthCase {
  int width;
  int unitItem;  // the View menu's display-unit item
  bool narrowed;  // the name column's own width leaves no room for a whole period there
  bool carry = true;  // the carry column keeps its width (it gives way only after the names)
  bool period = true;  // a whole period column fits beside the narrowest names
};

TEST_F(ViewerFontWidthTest, TheMoneyViewerShowsAWholePeriodColumnBesideTheNames) {
  const WidthCase cases[] = {{1024, 0, true, false}, {1024, 1, true, false, false}, {1280, 0, true}, {1280, 1, true},
                             {1280, 5, true},        {1920, 0, false},               {1920, 1, false}};
  int opened = 0;
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " unit " << c.unitItem);
    if (opened != c.width) {
      CloseWindow();
      OpenAt(c.width);
      opened = c.width;
    }
    ChooseUnit(c.unitItem);
    TBaseViewFrame* f = form->BaseView;
    ASSERT_NE(f, nullptr);
    TDrawGrid* g = f->AccGrid;
    const int room = g->viewport()->width();
    const int names = g->ColWidths(0) + g->ColWidths(1);
    EXPECT_EQ(NameColWidth + ValueColWidth > room, c.narrowed) << NameColWidth << " " << room;
    if (!c.narrowed) EXPECT_EQ(names, NameColWidth);
    // The carry column (where it stays) and the first period column are whole, and so is the
    // first period's title.
    EXPECT_EQ(g->ColWidths(1), c.carry ? ValueColWidth : 0);
    if (!c.period) {
      // No period column fits: the names take the grid, and nothing is shown cut beside them.
      EXPECT_EQ(names, room);
      EXPECT_EQ(f->CatGrid->ColWidths(0), names);
      continue;
    }
    EXPECT_LE(names + ValueColWidth, room);
    const TRect first = g->CellRect(g->LeftCol(), 1);
    EXPECT_EQ(first.Width(), ValueColWidth);
    EXPECT_EQ(f->CatGrid->ColWidths(0), names);
    EXPECT_EQ(f->DatePaintBox->x(), names);
    EXPECT_GE(f->DatePaintBox->width(), ValueColWidth);
    EXPECT_LE(f->PrevDateBtn->geometry().right(), names);
    // In a narrowed name column the wallet keeps its name; its type mark gives way.
    int wallet = -1;
    for (int r = 1; r < g->RowCount() && r < int(AccIndexList.size()); ++r)
      if (GetTabField((*AccountList)[AccIndexList[std::size_t(r)]], 2) == QStringLiteral("財布")) wallet = r;
    ASSERT_GT(wallet, 0);
    const QString drawn = TextsIn(TextsDrawnBy(g->viewport()), g->CellRect(0, wallet).ToQRect());
    EXPECT_TRUE(drawn.contains(QStringLiteral("財布"))) << drawn.toStdString();
  }
}

TEST_F(ViewerFontWidthTest, TheBudgetViewerShowsAWholePeriodGroupBesideTheNames) {
  const WidthCase cases[] = {{1280, 2, true}, {1280, 3, true}, {1280, 5, true}, {1920, 2, false}};
  int opened = 0;
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " unit " << c.unitItem);
    if (opened != c.width) {
      CloseWindow();
      OpenAt(c.width);
      opened = c.width;
      Enter(kBud);
      ASSERT_TRUE(InView(kBud));
    }
    ChooseUnit(c.unitItem);
    TBudViewFrame* f = form->BudView;
    ASSERT_NE(f, nullptr);
    TGridEs* g = f->BudGrid;
    const int group = nk::BudGroupWidth(BudActMode);
    ASSERT_EQ(nk::BudGroupSize(BudActMode), 3);  // budget, actual and rate
    const int room = g->ClientWidth();
    EXPECT_EQ(NameColWidth + group > room, c.narrowed) << NameColWidth << " " << room;
    if (!c.narrowed) EXPECT_EQ(g->ColWidths(0), NameColWidth);
    EXPECT_LE(g->ColWidths(0) + group, room);
    // The first group's three columns are shown whole, their title over them.
    const int left = g->LeftCol();
    EXPECT_EQ((left - 2) % 3, 0);
    int shown = 0;
    for (int col = left; col < left + 3; ++col) shown += g->CellRect(col, 1).Width();
    EXPECT_EQ(shown, group);
    EXPECT_EQ(f->DatePaintBox->x(), g->ColWidths(0));
    EXPECT_GE(f->DatePaintBox->width(), group);
  }
}

// The today mark and the year label both stand at the top of a period title; in a title as narrow
// as one column at the largest font the mark moves right of the label instead of covering its end.
TEST_F(ViewerFontWidthTest, TheTodayMarkKeepsClearOfTheYearLabel) {
  OpenAt(1280);
  // The label's strokes do not reach into the columns the mark spans, both in the first title.
  const auto check = [](QWidget* box, int titleWidth) {
    const QImage title = box->grab().toImage();
    const QColor fuchsia = nk::ToQColor(clFuchsia);
    int left = title.width(), right = -1;
    for (int y = 0; y < CharHeight; ++y)
      for (int x = 0; x < title.width(); ++x)
        if (title.pixelColor(x, y) == fuchsia) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, 0) << "no today mark";
    int ink = 0;
    for (int y = 0; y < CharHeight; ++y)
      for (int x = left; x <= right; ++x) {
        const QColor c = title.pixelColor(x, y);
        ink += c != fuchsia && c.lightness() < 110;
      }
    EXPECT_EQ(ink, 0) << left << ".." << right;
    EXPECT_LT(right, titleWidth);
  };
  for (int item : {3, 4}) {  // quarters and half-years: the label "yy年度"
    SCOPED_TRACE(item);
    ChooseUnit(item);
    check(form->BaseView->DatePaintBox, ValueColWidth);
  }
  // The budget viewer showing budgets only (one column per period), its titles moved on with the
  // next button until today's period stands first, with the year label.
  Enter(kBud);
  ASSERT_TRUE(InView(kBud));
  ASSERT_TRUE(Choose("ViewerMenu", {"BudActModeMenu", "BudActMode0Menu"}));
  ASSERT_TRUE(QTest::qWaitFor([] { return BudActMode == 0; }, 2000));
  for (int item : {3, 4}) {
    SCOPED_TRACE(testing::Message() << "budget " << item);
    ChooseUnit(item);
    TBudViewFrame* f = form->BudView;
    int today = 0;
    while (today + 1 < f->FColSize && f->DateL[std::size_t(today + 1)] <= nk::Today()) ++today;
    for (int i = 0; i < 20 && f->BudGrid->LeftCol() - 2 < today; ++i) {
      const int left = f->BudGrid->LeftCol();
      UserClick(f->NextDateBtn);
      ASSERT_TRUE(QTest::qWaitFor([&] { return f->BudGrid->LeftCol() != left; }, 2000));
    }
    ASSERT_EQ(f->BudGrid->LeftCol() - 2, today);
    check(f->DatePaintBox, nk::BudGroupWidth(BudActMode));
  }
}

}  // namespace
}  // namespace nktest
