// The budget-against-actual graph: its amounts against the fixture's own sums, bars ending at
// the pixel of their amount, paging by the window's height and by group, the hover tip, and the
// window driven by a user inside its modal loop.
#include <gtest/gtest.h>

#include <QTimer>
#include <QtTest/QTest>

#include <cmath>
#include <functional>
#include <iterator>

#include "controls/EditEs.h"
#include "print/EditLabel.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/BarFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class BudgetGraphTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    HandKind(Kind::BudgetActualGraph);
  }
  void PrepareQuarter() {
    Prepare(kBudget, {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002")),
                      Key(QStringLiteral("7A000003")), Key(QStringLiteral("7A000004"))});
  }
  static bool White(const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::white); }
};

TEST(BarGraphRows, OneRowForEveryFortyPixelsBeyondThirtyTwo) {
  const struct {
    int height, rows;
  } cases[] = {{0, 1}, {40, 1}, {71, 1}, {72, 1}, {111, 1}, {112, 2}, {632, 15}};
  for (const auto& c : cases) EXPECT_EQ(BarRowsPerPage(c.height), c.rows) << c.height;
}

// Each category's pair against the sums of the fixture's lines and budgets; the bars' ends stand
// at the pixel of their amount.
TEST_F(BudgetGraphTest, BarsEndAtTheirAmounts) {
  PrepareQuarter();
  auto form = Open<TGraph05Form>(QSize(1000, 700));
  ASSERT_EQ(form->PageCount, 2);  // income, then expenses
  const struct {
    int page;
    std::vector<const char*> cats;
  } pages[] = {{0, {"6A000001"}}, {1, {"7A000001", "7A000002", "7A000003", "7A000004"}}};
  for (const auto& pg : pages) {
    SCOPED_TRACE(pg.page);
    form->PageIndex = pg.page;
    form->GraphDisp();
    const QImage image = Picture(*form);
    ASSERT_EQ(form->Values().size(), pg.cats.size());
    for (size_t i = 0; i < pg.cats.size(); ++i) {
      SCOPED_TRACE(pg.cats[i]);
      const double budget = BudgetOf(pg.cats[i], "2024/04", "2024/06");
      const double actual = ActualOf(pg.cats[i], "2024/04/01", "2024/06/30");
      EXPECT_EQ(form->Values()[i][0], Currency::FromDouble(budget));
      EXPECT_EQ(form->Values()[i][1], Currency::FromDouble(actual));
      for (int s = 0; s < 2; ++s) {
        const double v = s == 0 ? budget : actual;
        const TRect r = form->BarRect(static_cast<int>(i), s);
        EXPECT_EQ(r.Left, X(*form, 0));
        EXPECT_EQ(r.Right, X(*form, v));
        if (v == 0) continue;
        const int y = (r.Top + r.Bottom) / 2;
        const int end = X(*form, v);
        // Inside the bar just short of its end, white just past it.
        if (v > 0) {
          EXPECT_FALSE(White(image, end - 2, y)) << s;
          EXPECT_TRUE(White(image, end + 2, y)) << s;
        } else {
          EXPECT_FALSE(White(image, end + 2, y)) << s;
          EXPECT_EQ(image.pixelColor(end - 2, y), QColor(0xF8, 0xF8, 0xF8)) << s;
        }
      }
    }
  }
  // 雑費's refund: its actual amount is -3,000, so the expense page's axis reaches below zero and
  // the band left of zero is shaded.
  EXPECT_LT(form->AxisMin(), Currency());
  const QImage image = Picture(*form);
  const TRect& g = form->PlotRect();
  EXPECT_EQ(image.pixelColor(g.Left + 1, g.Top + 3), QColor(0xF8, 0xF8, 0xF8));
  EXPECT_TRUE(White(image, X(*form, 0) + 3, g.Bottom - 3));  // below the last category
}

TEST_F(BudgetGraphTest, PositiveAmountsKeepAnUnshadedAxisFromZero) {
  SyntheticRows(2, 0);
  work_.KeyList[1] = QStringLiteral("6A000001\t給与\t6A000001");
  work_.KeyList[2] = QStringLiteral("6A000002\t賞与\t6A000002");
  work_.Series.At(1, 0) = Currency::FromInt(2500);
  work_.Series.At(1, 1) = Currency::FromInt(7000);
  work_.Series.At(2, 0) = Currency();
  work_.Series.At(2, 1) = Currency::FromInt(300);
  auto form = Open<TGraph05Form>();
  EXPECT_EQ(form->AxisMin(), Currency());
  EXPECT_EQ(form->AxisMax(), Currency::FromInt(10000));
  EXPECT_EQ(form->AxisStep(), Currency::FromInt(1000));
  const QImage image = Picture(*form);
  const TRect& g = form->PlotRect();
  EXPECT_TRUE(White(image, g.Left + 3, g.Bottom - 3));
  // The zero-length actual bar of 賞与 draws nothing beyond the zero line.
  const TRect r = form->BarRect(1, 1);
  EXPECT_EQ(r.Left, r.Right);
  EXPECT_TRUE(White(image, r.Left + 3, (r.Top + r.Bottom) / 2));
}

// Rows per page follow the window; groups never share a page; the page shown survives a resize
// while it exists.
// A budget of 900,000,000,000,000: in a narrow picture each value label is wider than the step
// between grid lines, so labels stand only on every so many lines, from zero; in a wide one on
// every line. In the label strip under the plot no run of ink is wider than one label (two
// labels running into each other would make one).
TEST_F(BudgetGraphTest, ValueLabelsOfHugeAmountsNeverRunIntoEachOther) {
  Budget(QStringLiteral("2024/04"), QStringLiteral("6A000001"), 9e14);
  engine_->ViewerMake(false);
  PrepareQuarter();
  auto form = Open<TGraph05Form>(QSize(1000, 700));
  for (const auto& [size, crowded] : {std::pair{QSize(800, 500), true}, std::pair{QSize(1600, 500), false}}) {
    SCOPED_TRACE(size.width());
    const QImage image = Picture(*form, size);
    const nkgrf::TBarPlot& bars = form->Bars();
    // Whether a label is wider than the step between two grid lines.
    ASSERT_EQ(X(*form, form->AxisStep().ToDouble()) - X(*form, 0) < bars.ValueTitleSize, crowded);
    // Runs of columns with ink, split where five blank columns or more stand between them.
    std::vector<std::pair<int, int>> runs;
    int blank = 5;
    for (int x = 0; x < image.width(); ++x) {
      bool ink = false;
      for (int y = bars.Rect.Bottom + 2; y < bars.Rect.Bottom + 15 && !ink; ++y) ink = image.pixelColor(x, y) != QColor(Qt::white);
      if (!ink) {
        ++blank;
        continue;
      }
      if (blank >= 5) runs.push_back({x, x});
      runs.back().second = x;
      blank = 0;
    }
    ASSERT_GE(runs.size(), 2u);  // zero and at least one more label
    for (const auto& [from, to] : runs) EXPECT_LE(to - from + 1, bars.ValueTitleSize) << from;
  }
}

// A category named at length keeps its name left of the plot, cut between whole characters and
// ending in "…": no ink in the two columns before the plot's edge, and the name's start shows.
TEST_F(BudgetGraphTest, ALongCategoryNameStaysLeftOfThePlot) {
  const QString name = QStringLiteral("食費外食交際費冠婚葬祭贈答品日用品消耗品家具家電購入費用予備");
  Prepare(kBudget, {Key(QStringLiteral("6A000001")), {QStringLiteral("7A000001"), name, QStringLiteral("7A000001")},
                    Key(QStringLiteral("7A000002"))});
  auto form = Open<TGraph05Form>(QSize(1000, 700));
  form->PageIndex = 1;
  form->GraphDisp();
  for (const int width : {800, 420}) {
    SCOPED_TRACE(width);
    const QImage image = Picture(*form, QSize(width, 500));
    const nkgrf::TBarPlot& bars = form->Bars();
    ASSERT_LT(bars.Rect.Left, bars.Rect.Right - 100);  // the plot keeps its room
    const int y0 = bars.RowY(0), y1 = bars.RowY(1);
    int edge = 0, start = 0;
    for (int y = y0 + 2; y < y1 - 1; ++y) {
      for (int x = bars.Rect.Left - 2; x < bars.Rect.Left; ++x) edge += qGray(image.pixel(x, y)) < 160;
      for (int x = 0; x < 20; ++x) start += qGray(image.pixel(x, y)) < 160;
    }
    EXPECT_EQ(edge, 0);
    EXPECT_GT(start, 0);
  }
}

TEST_F(BudgetGraphTest, PagingFollowsTheWindowHeight) {
  SyntheticRows(3, 30);
  auto form = Open<TGraph05Form>(QSize(900, 500));
  const int rows = BarRowsPerPage(form->GraphPaintBox->height());
  ASSERT_GE(rows, 3);
  EXPECT_EQ(form->GraphSize, rows);
  const int expensePages = (30 + rows - 1) / rows;
  EXPECT_EQ(form->PageCount, 1 + expensePages);
  // The income page ends with its group.
  EXPECT_EQ(form->GraphCount, 3);
  form->PageIndex = 1;
  form->GraphDisp();
  EXPECT_EQ(form->StartIndex, 5);  // past the income rows and the expense header
  // The lowest window (its paint box 160 high) holds three categories a page; the page index stays.
  form->resize(900, 200);
  QApplication::processEvents();
  EXPECT_EQ(form->GraphPaintBox->height(), 160);
  EXPECT_EQ(form->GraphSize, 3);
  EXPECT_EQ(form->PageCount, 11);
  EXPECT_EQ(form->PageIndex, 1);
  // Growing lowers the page count below the page shown: the last page is shown.
  form->PageIndex = 10;
  form->GraphDisp();
  form->resize(900, 900);
  QApplication::processEvents();
  const int many = BarRowsPerPage(form->GraphPaintBox->height());
  const int pages = 1 + (30 + many - 1) / many;
  EXPECT_EQ(form->PageCount, pages);
  EXPECT_EQ(form->PageIndex, pages - 1);
  // The print range counts the printed pages (14 categories each: 3 income, 14 + 14 + 2 expense).
  EXPECT_EQ(form->FromPage, 1);
  EXPECT_EQ(form->ToPage, 4);
  EXPECT_EQ(form->PrintPageCount(), 4);
  EXPECT_EQ(RowKey(work_.KeyList, form->StartIndex).left(1), QStringLiteral("7"));  // never row 0's group
}

TEST_F(BudgetGraphTest, TipLinesShowBudgetActualAndDifference) {
  PrepareQuarter();
  auto form = Open<TGraph05Form>();
  form->PageIndex = 1;
  form->GraphDisp();
  // 食費: budget 40,000, actual 30,000, so the difference is -10,000.
  const TRect r = form->BarRect(0, 1);
  int index = -1, series = -1;
  form->HitTest(r.Left + 5, (r.Top + r.Bottom) / 2, index, series);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(series, 1);
  // Between the bars or right of them: the category without a bar.
  const TRect b = form->BarRect(0, 0);
  form->HitTest(form->PlotRect().Right - 2, b.Bottom + 1, index, series);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(series, -1);
  // Below the last category of a short page: nothing.
  form->HitTest(r.Left + 5, form->RowY(4) + 3, index, series);
  EXPECT_EQ(index, -1);
}

// Home or Ctrl+PageUp on the first page, End or Ctrl+PageDown on the last: the page stays and is
// shown again, which brings the legend the user scrolled away back to the page's rows.
TEST_F(BudgetGraphTest, FirstAndLastPageKeysOnTheirPageBringTheLegendBack) {
  SyntheticRows(3, 30);
  TGraph05Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(900, 500);
  const struct {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    bool last;
  } cases[] = {{"Home", Qt::Key_Home, Qt::NoModifier, false},
               {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, false},
               {"End", Qt::Key_End, Qt::NoModifier, true},
               {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, true}};
  struct Seen {
    int pages = 0, page = -1, wantPage = -2;
    bool awayBefore = false, inViewAfter = false;
  };
  std::vector<Seen> seen(std::size(cases));
  const auto inView = [&form] {
    const int top = form.LegendGrid->TopRow();
    return top <= form.StartIndex && form.StartIndex < top + form.LegendGrid->VisibleRowCount();
  };
  std::vector<std::function<void()>> steps{[] {}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    steps.push_back([&form, c] {
      if (c.last) UserClick(form.SpeedButton7);
      else UserClick(form.SpeedButton4);
    });
    steps.push_back([&form, c] { UserWheel(form.LegendGrid->viewport(), c.last ? 30 : -30); });
    steps.push_back([&form, &seen, &inView, c, i] {
      seen[i].pages = form.PageCount;
      seen[i].wantPage = c.last ? form.PageCount - 1 : 0;
      seen[i].awayBefore = !inView();
      UserKey(form.LegendGrid, c.key, c.mods);
    });
    steps.push_back([&form, &seen, &inView, i] {
      seen[i].page = form.PageIndex;
      seen[i].inViewAfter = inView();
    });
  }
  RunModal(&form, steps);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    ASSERT_GE(seen[i].pages, 3);
    ASSERT_TRUE(seen[i].awayBefore);  // the wheel took the page's rows out of view
    EXPECT_EQ(seen[i].page, seen[i].wantPage);
    EXPECT_TRUE(seen[i].inViewAfter);
  }
}

// An income budgeted at 900,000,000,000,000 that came in at -900,000,000,000,000: the tip's
// difference, -1,800,000,000,000,000, lies past what an amount holds and shows the "#" marks,
// never a figure (neither one wrapped round to the other sign nor one stopped at the range's end).
TEST_F(BudgetGraphTest, ADifferencePastTheAmountRangeShowsTheMarks) {
  Budget(QStringLiteral("2024/05"), QStringLiteral("6A000001"), 9e14);
  Store(Line(QStringLiteral("2024/05/20"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), -9e14));
  engine_->ViewerMake(false);
  PrepareQuarter();
  TGraph05Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  QStringList lines;
  RunModal(&form, {
      [&] {},
      [&] {
        const TRect r = form.BarRect(0, 1);
        const QPoint at(std::min(r.Left, r.Right) + 4, (r.Top + r.Bottom) / 2);
        for (int i = 0; i < 200 && !form.TipShown(); ++i) {
          UserMove(form.GraphPaintBox, at + QPoint(i % 2, 0));
          QTest::qWait(10);
        }
        for (int i = 0; i < 3; ++i) lines << form.TipLine(i).simplified();
        Shot(&form, QStringLiteral("予算実績_ヒント_範囲の端.png"));
      },
  });
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines[0].section(u' ', -1).startsWith(u"900,000,000,"));
  EXPECT_TRUE(lines[1].section(u' ', -1).startsWith(u"-899,999,999,"));
  EXPECT_EQ(lines[2].section(u' ', -1), QString(17, u'#')) << lines.join(u'|').toStdString();
}

// The user's steps inside the window's own loop: the hover tip and its placement, the page keys,
// a resize that lowers the page count.
TEST_F(BudgetGraphTest, UserHoversPagesAndResizes) {
  PrepareQuarter();
  TGraph05Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  QStringList lines;
  QString heading;
  QRect tipNearRight, tipNearTop;
  QPoint nearRight, nearTop;
  int pageAfterKey = -1, pagesLow = -1, pageAtEnd = -1, pageAfterGrow = -1;
  const auto barMiddle = [&](int index, int series) {
    const TRect r = form.BarRect(index, series);
    return QPoint(std::min(r.Left, r.Right) + 4, (r.Top + r.Bottom) / 2);
  };
  RunModal(&form, {
      [&] {},
      [&] { UserKey(form.LegendGrid, Qt::Key_PageDown); },
      [&] {
        pageAfterKey = form.PageIndex;
        // The hover starts a moment after the first page: the pointer moves until the tip answers.
        for (int i = 0; i < 200 && !form.TipShown(); ++i) {
          UserMove(form.GraphPaintBox, barMiddle(0, 1) + QPoint(i % 2, 0));
          QTest::qWait(10);
        }
        heading = form.TipHeading();
        for (int i = 0; i < 3; ++i) lines << form.TipLine(i).simplified();
        Shot(&form, QStringLiteral("予算実績_ヒント.png"));
        nearRight = QPoint(form.PlotRect().Right - 3, barMiddle(0, 0).y());
        UserMove(form.GraphPaintBox, nearRight);
      },
      [&] {
        tipNearRight = form.TipRect();
        nearTop = QPoint(barMiddle(0, 0).x(), form.BarRect(0, 0).Top + 1);
        UserMove(form.GraphPaintBox, nearTop);
      },
      [&] {
        tipNearTop = form.TipRect();
        form.resize(1000, 200);  // the lowest window: three categories a page
      },
      [&] {
        pagesLow = form.PageCount;
        UserKey(form.LegendGrid, Qt::Key_End);
      },
      [&] {
        pageAtEnd = form.PageIndex;
        form.resize(1000, 700);  // two pages again: the last one is shown
      },
      [&] {
        pageAfterGrow = form.PageIndex;
        Shot(&form, QStringLiteral("予算実績_画面.png"));
      },
  });
  EXPECT_EQ(pageAfterKey, 1);
  EXPECT_EQ(heading, QStringLiteral("名前 7A000001"));
  EXPECT_EQ(lines, QStringList({QStringLiteral("予算 40,000"), QStringLiteral("実績 30,000"), QStringLiteral("差 -10,000")}))
      << lines.join(u'|').toStdString();
  // Near the right edge the tip turns left of the pointer; near the top it drops below it.
  EXPECT_LT(tipNearRight.right(), nearRight.x());
  EXPECT_GT(tipNearTop.top(), nearTop.y());
  EXPECT_EQ(pagesLow, 3);
  EXPECT_EQ(pageAtEnd, 2);
  EXPECT_EQ(pageAfterGrow, 1);
}

}  // namespace
}  // namespace nktest
