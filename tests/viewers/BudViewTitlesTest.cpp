// The budget viewer's period titles and the period beside the summary columns, as the user sees
// them: every period that reaches into the room left of the summary columns shows its whole
// columns and its title there, and a title wider than its period shows its middle, cut at the
// period's edges. Screenshots go to /tmp/budview_*.png.
#include "BudViewFixture.h"
#include "viewers/BudViewRules.h"

namespace {

class BudViewTitlesTest : public BudViewFrameTest {};

// Dark pixels (text) of `image` inside `r`.
int DarkIn(const QImage& image, const QRect& r) {
  int n = 0;
  const QRect in = r.intersected(image.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += image.pixelColor(x, y).lightness() < 128;
  return n;
}

// A window whose room for the periods ends inside a period group: the columns of that period
// that stand whole show their amounts, only the column the summary columns cut shows nothing;
// where the budget and actual columns stand whole the period's title shows over them.
TEST_F(BudViewTitlesTest, ThePeriodBesideTheSummaryShowsItsWholeColumns) {
  Open(duYearly);  // mode 5: budget, actual and rate for each month
  TGridEs* g = frame->BudGrid;
  const int group = nk::BudGroupWidth(BudActMode);
  const int pay = RowOf("6A000001");
  const struct {
    const char* what;
    int extra;      // room past the whole groups
    int wholeCols;  // columns of the cut period that stand whole
  } cases[] = {{"budget and actual", 2 * ValueColWidth + RatioColWidth / 2, 2},
               {"budget", ValueColWidth + ValueColWidth / 2, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int room = g->ClientWidth() - frame->NameColShown;
    const int fit = std::max(room / group, 1);
    Run([&] { frame->resize(frame->width() + fit * group + c.extra - room, frame->height()); });
    ASSERT_EQ(g->ClientWidth() - frame->NameColShown, fit * group + c.extra);
    Run([&] { g->SetLeftCol(2); });
    const int first = 2 + fit * 3;  // the budget column of the cut period
    ASSERT_LT(first + 2, g->ColCount());
    const QImage cells = g->viewport()->grab().toImage();
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const QRect cell = g->CellRect(first + k, pay).ToQRect();
      if (k < c.wholeCols) EXPECT_GT(DarkIn(cells, cell), 0) << "an amount stands whole beside the summary";
      else EXPECT_EQ(DarkIn(cells, cell), 0) << "a cut column shows nothing";
    }
    if (c.wholeCols == 2) {
      const QImage titles = frame->DatePaintBox->grab().toImage();
      const int th = frame->DatePaintBox->height(), ch = std::max(CharHeight, 12);
      EXPECT_GT(DarkIn(titles, QRect(fit * group, (th - ch) / 2 + 2, 2 * ValueColWidth, ch)), 0) << "its title";
    }
    Shot(c.wholeCols == 2 ? "cut_period_two_columns" : "cut_period_budget");
  }
}

// Titles wider than their period (a narrow amount width, the budget alone): each period shows
// the middle of its title, cut at its edges, and the first period of each fiscal year its year
// label, in the quarter and the half-year views.
TEST_F(BudViewTitlesTest, TitlesWiderThanTheirPeriodShowCutInEachPeriod) {
  FldLength = 4;
  BudActMode = 0;
  for (int unit : {int(duQuarter), int(duHalfYear)}) {
    SCOPED_TRACE(unit);
    Open(unit);
    Run([&] { frame->BudGrid->SetLeftCol(2); });
    const int W = nk::BudGroupWidth(BudActMode);
    const QImage titles = frame->DatePaintBox->grab().toImage();
    const int th = frame->DatePaintBox->height(), ch = std::max(CharHeight, 12);
    ASSERT_GT(QFontMetrics(frame->DatePaintBox->font()).horizontalAdvance(QStringLiteral("10月～12月")), W);
    const int perYear = unit == duQuarter ? 4 : 2;
    int periods = 0;
    for (int i = 0; (i + 1) * W <= frame->DatePaintBox->width() && i < frame->FColSize; ++i, ++periods) {
      SCOPED_TRACE(i);
      // A few pixels in from both edges: the lines between the periods are white.
      EXPECT_GT(DarkIn(titles, QRect(i * W + 2, (th - ch) / 2 + 2, W - 4, ch)), 0) << "the title's middle";
      if (i % perYear == 0) EXPECT_GT(DarkIn(titles, QRect(i * W + 2, 1, W - 4, (th - ch) / 2)), 0) << "the year label";
    }
    EXPECT_GT(periods, perYear);  // a later fiscal year's first period among them
    Shot(unit == duQuarter ? "narrow_quarter_titles" : "narrow_half_titles");
  }
}

}  // namespace

namespace {

// Fuchsia pixels (the today mark) of `image` inside `r`.
int TodayMarkIn(const QImage& image, const QRect& r) {
  int n = 0;
  const QRect in = r.intersected(image.rect());
  for (int y = in.top(); y <= in.bottom(); ++y)
    for (int x = in.left(); x <= in.right(); ++x) n += image.pixelColor(x, y) == QColor(255, 0, 255);
  return n;
}

// Today's month beside the summary columns: the today mark points at its title over the columns
// the period shows, never over the cut columns; a month whose first column is cut shows neither.
TEST_F(BudViewTitlesTest, TheTodayMarkStandsOverTheColumnsACutPeriodShows) {
  int y = 0, m = 0, d = 0;
  nk::DecodeDate(nk::Today(), y, m, d);
  StartMonthOfYear = (m + 3) % 12 + 1;  // today's month is the fiscal year's ninth
  SystemStartDate = D("2001/01/01");
  ViewDate = nk::Today();
  Open(duYearly);  // mode 5: budget, actual and rate for each month
  TGridEs* g = frame->BudGrid;
  const int group = nk::BudGroupWidth(BudActMode);
  const struct {
    const char* what;
    int extra;      // room past the whole groups
    int shownCols;  // columns of today's month that stand whole
  } cases[] = {{"budget", ValueColWidth + ValueColWidth / 2, 1},
               {"budget and actual", 2 * ValueColWidth + RatioColWidth / 2, 2},
               {"none", ValueColWidth / 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int room = g->ClientWidth() - frame->NameColShown;
    const int fit = std::max(room / group, 1);
    ASSERT_LE(fit, 8);
    Run([&] { frame->resize(frame->width() + fit * group + c.extra - room, frame->height()); });
    ASSERT_EQ(g->ClientWidth() - frame->NameColShown, fit * group + c.extra);
    Run([&] { g->SetLeftCol(2 + (8 - fit) * 3); });  // today's month right after the whole ones
    ASSERT_EQ(g->LeftCol(), 2 + (8 - fit) * 3);
    ASSERT_LE(frame->DateL[8], nk::Today());
    ASSERT_GT(frame->DateL[9], nk::Today());
    const QImage titles = frame->DatePaintBox->grab().toImage();
    const int x = fit * group, shownRight = x + c.shownCols * ValueColWidth;
    EXPECT_EQ(TodayMarkIn(titles, QRect(0, 0, x, titles.height())), 0) << "before today's month";
    EXPECT_EQ(TodayMarkIn(titles, QRect(shownRight, 0, titles.width(), titles.height())), 0) << "over the cut columns";
    if (c.shownCols > 0) EXPECT_GT(TodayMarkIn(titles, QRect(x, 0, shownRight - x, titles.height())), 0) << "over its title";
    Shot(c.shownCols == 2 ? "today_cut_two_columns" : c.shownCols == 1 ? "today_cut_budget" : "today_cut_away");
  }
}

}  // namespace
