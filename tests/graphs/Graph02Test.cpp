// The composition-ratio trend graphs: each period's bar divided among the accounts (or
// categories) of a group by their shares of its positive amounts, worked out here from the
// fixture's own lines; the bars' pixels; the tip's shares; and the windows driven by a user.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <cmath>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "graphs/Graph02.h"
#include "print/EditLabel.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/ShareFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class ShareTrendTest : public ShareTest {
 protected:
  static QImage Picture(TGraph02Form& f, QSize size = QSize(700, 400)) {
    return PaintBoxPicture(f, size);
  }
  // y of the share `part / total` of the plot's height, measured up from its bottom.
  static int ShareY(const TGraph02Form& f, double part, double total) {
    const TRect& g = f.PlotRect();
    return g.Bottom - static_cast<int>(std::lrint(g.Height() / total * part));
  }
  // The owner of each pixel two rows above and below every y of Edges in the middle of the bar
  // of Period (the bar's left quarter, clear of the gradient's right-hand steps).
  static std::vector<std::pair<int, int>> Around(const QImage& image, const TGraph02Form& f, int Period,
                                                 const std::vector<int>& Edges) {
    const TRect r = f.BarRect(Period, 0);
    const int x = r.Left + (r.Right - r.Left) / 4;
    std::vector<std::pair<int, int>> out;
    for (int y : Edges) out.push_back({Owner(image, x, y - 3), Owner(image, x, y + 3)});
    return out;
  }
  // Its hover polled: a move is handled once the window's hover has started.
  // (A move to where the pointer already is brings no event: it steps a pixel to and fro.)
  static bool HoverUntil(TGraphForm& f, QPoint at) {
    int step = 0;
    return QTest::qWaitFor(
        [&] {
          UserMove(f.GraphPaintBox, at + QPoint(++step % 2, 0));
          return f.TipShown();
        },
        3000);
  }
};

// April: 600, 300 and 100 on three asset accounts; nothing moves afterwards.
TEST_F(ShareTrendTest, SegmentsStackFromTheTopByShare) {
  Balances(QStringLiteral("2024/04/05"), {600, 300, 100});
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {AccKey(0), AccKey(1), AccKey(2)});
  auto form = Open<TGraph02Form>();
  ASSERT_EQ(form->PeriodType(), ptMonth);
  EXPECT_EQ(form->PageCount, 1);
  ASSERT_EQ(form->GraphCount, 3);
  const QImage image = Picture(*form);
  ASSERT_EQ(form->PeriodSizeOf(), 3);
  const double total = 600 + 300 + 100;
  for (int p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    // The balances run on: every month shows April's figures.
    EXPECT_EQ(form->Shares()[p], (TGraph02Form::TValueArray{Yen(600), Yen(300), Yen(100)}));
    EXPECT_EQ(form->PeriodTotal(p), Yen(total));
    const int y40 = ShareY(*form, 300 + 100, total), y10 = ShareY(*form, 100, total);
    EXPECT_EQ(form->BarRect(p, 0).Top, form->PlotRect().Top);
    EXPECT_EQ(form->BarRect(p, 0).Bottom, y40);
    EXPECT_EQ(form->BarRect(p, 1).Bottom, y10);
    EXPECT_EQ(form->BarRect(p, 2).Bottom, form->PlotRect().Bottom);
    const auto owners = Around(image, *form, p, {y40, y10, form->PlotRect().Top + 3});
    EXPECT_EQ(owners[0], std::make_pair(0, 1));
    EXPECT_EQ(owners[1], std::make_pair(1, 2));
    EXPECT_EQ(owners[2].second, 0);
  }
  EXPECT_EQ(form->TipShareText(0, 0), QStringLiteral(" 60.0%"));
  EXPECT_EQ(form->TipShareText(1, 1), QStringLiteral(" 30.0%"));
  EXPECT_EQ(form->TipShareText(2, 2), QStringLiteral(" 10.0%"));
}

TEST_F(ShareTrendTest, ANegativeBalanceHasNoSegmentAndNoShare) {
  Balances(QStringLiteral("2024/04/05"), {500, -200, 500});
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {AccKey(0), AccKey(1), AccKey(2)});
  auto form = Open<TGraph02Form>();
  const QImage image = Picture(*form);
  EXPECT_EQ(form->PeriodTotal(0), Yen(1000));  // -200 takes no part
  EXPECT_EQ(form->BarRect(0, 1).Top, form->BarRect(0, 1).Bottom);
  EXPECT_EQ(form->TipShareText(0, 1), QStringLiteral("  ---"));
  const int y50 = ShareY(*form, 500, 1000);
  EXPECT_EQ(form->BarRect(0, 2).Top, y50);
  EXPECT_EQ(Around(image, *form, 0, {y50})[0], std::make_pair(0, 2));
  // No pixel of the bar carries the second account's colour.
  const TRect r = form->BarRect(0, 0);
  for (int y = form->PlotRect().Top; y < form->PlotRect().Bottom; ++y) ASSERT_NE(Owner(image, r.Left + 3, y), 1) << y;
}

// Balances whose period total passes what an amount holds: the total stays exact, so every
// segment is drawn at its true share from the top, and the tip (under a real pointer) reads the
// true shares.
TEST_F(ShareTrendTest, ATotalPastTheAmountRangeKeepsEverySegmentTrue) {
  struct Case {
    const char* name;
    std::vector<double> balances;
    std::vector<const char*> shares;  // as the tip reads them
  };
  const std::vector<Case> cases = {
      {"three of 900 trillion", {9e14, 9e14, 9e14}, {" 33.3%", " 33.3%", " 33.3%"}},
      {"two of 900 trillion", {9e14, 9e14}, {" 50.0%", " 50.0%"}},
      {"900 trillion and 300 trillion", {9e14, 3e14}, {" 75.0%", " 25.0%"}},
  };
  // Each case on accounts of its own, all stored before the first window opens.
  std::vector<QList<QStringList>> keys(cases.size());
  int account = 0;
  for (size_t k = 0; k < cases.size(); ++k)
    for (double b : cases[k].balances) {
      Store(Line(QStringLiteral("2024/04/05"), Acc(account), QStringLiteral("6A000001"), b));
      keys[k].push_back(AccKey(account++));
    }
  engine_->ViewerMake(false);
  HandKind(Kind::AccountShareTrendGraph);
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    Prepare(kAccShareTrend, keys[k]);
    auto form = Open<TGraph02Form>();
    const QImage image = Picture(*form);
    double sum = 0;
    nk::WideSum total;
    for (double b : c.balances) {
      sum += b;
      total += Yen(b);
    }
    const int n = static_cast<int>(c.balances.size());
    std::vector<int> edges;  // between a segment and the next, from the top
    double above = sum;
    for (int i = 0; i + 1 < n; ++i) edges.push_back(ShareY(*form, above -= c.balances[i], sum));
    for (int p = 0; p < form->PeriodSizeOf(); ++p) {
      SCOPED_TRACE(p);
      EXPECT_EQ(form->PeriodTotal(p), total);
      EXPECT_EQ(form->BarRect(p, 0).Top, form->PlotRect().Top);
      EXPECT_EQ(form->BarRect(p, n - 1).Bottom, form->PlotRect().Bottom);
      for (int i = 0; i + 1 < n; ++i) {
        EXPECT_EQ(form->BarRect(p, i).Bottom, edges[i]);
        EXPECT_EQ(form->BarRect(p, i + 1).Top, edges[i]);
        EXPECT_EQ(Around(image, *form, p, {edges[i]})[0], std::make_pair(i, i + 1));
      }
    }
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      const TRect r = form->BarRect(0, i);
      ASSERT_TRUE(HoverUntil(*form, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)));
      EXPECT_EQ(form->HoverPeriod(), 0);
      EXPECT_EQ(form->HoverGraph(), i);
      EXPECT_EQ(form->TipShareText(form->HoverPeriod(), form->HoverGraph()), QString::fromLatin1(c.shares[i]));
    }
    if (k == 0) Shot(form.get(), QStringLiteral("graph04_past_range.png"));
  }
}

TEST_F(ShareTrendTest, ADebtCountsAsAPositiveShareAndAllZeroDrawsNothing) {
  Store(Line(QStringLiteral("2024/05/20"), QStringLiteral("2A000007"), QStringLiteral("7A000011"), -3000));
  engine_->ViewerMake(false);
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {Key(QStringLiteral("2A000007"))});
  auto form = Open<TGraph02Form>();
  Picture(*form);
  // The fixture's card owes 8,000 from May 10; this test adds 3,000 on May 20.
  EXPECT_EQ(form->PeriodTotal(0), Yen(0));
  EXPECT_EQ(form->BarRect(0, 0).Top, form->PlotRect().Bottom);
  EXPECT_EQ(form->TipShareText(0, 0), QStringLiteral("  ---"));
  EXPECT_EQ(form->Shares()[1][0], Yen(11000));
  EXPECT_EQ(form->BarRect(1, 0).Top, form->PlotRect().Top);
}

TEST_F(ShareTrendTest, PeriodTypesFollowTheRange) {
  const struct {
    const char16_t *from, *to;
    std::array<bool, 3> enabled;
    int type, periods;
  } cases[] = {
      {u"2024/04/10", u"2024/04/25", {true, true, true}, ptDay, 16},
      {u"2024/04/10", u"2024/06/05", {false, true, true}, ptMonth, 3},
      {u"2024/04/10", u"2026/04/01", {false, false, true}, ptYear, 3},
  };
  Balances(QStringLiteral("2024/04/05"), {600});
  HandKind(Kind::AccountShareTrendGraph);
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.to).toStdString());
    Prepare(kAccShareTrend, {AccKey(0)}, QString::fromUtf16(c.from), QString::fromUtf16(c.to));
    auto form = Open<TGraph02Form>();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form->PeriodTypeGroup->Buttons(i)->isEnabled(), c.enabled[i]) << i;
    EXPECT_EQ(form->PeriodType(), c.type);
    EXPECT_EQ(form->PeriodSizeOf(), c.periods);
  }
  // A period that ends before it starts never reaches the window: the request is refused.
  Request(kAccShareTrend, QStringLiteral("2024/06/05"), QStringLiteral("2024/06/01"), {AccKey(0)});
  ScopedMessageResponder answers;
  EXPECT_FALSE(PrepareRequest());
  EXPECT_EQ(answers.Texts().size(), 1);
}

// A request made by hand past NK6's limit of ten: the graph keeps the group's first ten
// accounts, the eleventh is left out of the bars and of the total.
TEST_F(ShareTrendTest, ElevenAccountsOfOneGroupKeepTheFirstTen) {
  std::vector<double> amounts;
  QList<QStringList> keys;
  for (int i = 0; i < 11; ++i) {
    amounts.push_back(100 * (i + 1));
    keys << AccKey(i);
  }
  Balances(QStringLiteral("2024/04/05"), amounts);
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, keys);
  auto form = Open<TGraph02Form>();
  const QImage image = Picture(*form);
  ASSERT_EQ(form->GraphCount, 10);
  ASSERT_EQ(form->Shares()[0].size(), 10u);
  EXPECT_EQ(form->PeriodTotal(0), Yen(5500));
  double below = 5500;
  for (int i = 0; i < 10; ++i) {
    below -= amounts[i];
    const TRect r = form->BarRect(0, i);
    EXPECT_EQ(r.Bottom, ShareY(*form, below, 5500)) << i;
    EXPECT_EQ(Owner(image, r.Left + 2, r.Bottom - 3), i % 8) << i;  // series 8 and 9 repeat 0 and 1
  }
}

class CategoryShareTrendTest : public ShareTrendTest {
 protected:
  void SetUp() override {
    ShareTrendTest::SetUp();
    HandKind(Kind::CategoryShareTrendGraph);
  }
};

// Expenses 3,000 and 1,000 in April; in May a refund of 500 on the first; the second only in April.
TEST_F(CategoryShareTrendTest, ExpensesCountPositiveAndTheRunningTotalKeepsApril) {
  Spend(QStringLiteral("2024/04/12"), {3000, 1000});
  Spend(QStringLiteral("2024/05/12"), {-500, 0});
  Spend(QStringLiteral("2024/05/20"), {0, 0, 200});
  Prepare(kCatShareTrend, {CatKey(0), CatKey(1), CatKey(2)});
  auto form = Open<TGraph02Form>();
  ASSERT_EQ(form->GraphCount, 3);
  const QImage image = Picture(*form);
  EXPECT_EQ(form->Shares()[0], (TGraph02Form::TValueArray{Yen(3000), Yen(1000), Yen(0)}));
  EXPECT_EQ(form->PeriodTotal(0), Yen(4000));
  const int y25 = ShareY(*form, 1000, 4000);
  EXPECT_EQ(form->BarRect(0, 0).Bottom, y25);
  EXPECT_EQ(Around(image, *form, 0, {y25})[0], std::make_pair(0, 1));
  // May on its own: the refund is negative, no segment, "   ---"; the second has nothing.
  EXPECT_EQ(form->Shares()[1], (TGraph02Form::TValueArray{Yen(-500), Yen(0), Yen(200)}));
  EXPECT_EQ(form->PeriodTotal(1), Yen(200));
  EXPECT_EQ(form->TipShareText(1, 0), QStringLiteral("   ---"));
  EXPECT_EQ(form->BarRect(1, 1).Top, form->BarRect(1, 1).Bottom);
  EXPECT_EQ(form->BarRect(1, 2).Top, form->PlotRect().Top);
}

TEST_F(CategoryShareTrendTest, UserTogglesTheRunningTotalAndHoversASegment) {
  Spend(QStringLiteral("2024/04/12"), {3000, 1000});
  Spend(QStringLiteral("2024/06/02"), {0, 0, 1000});
  Prepare(kCatShareTrend, {CatKey(0), CatKey(1), CatKey(2)}, QStringLiteral("2024/04/01"), QStringLiteral("2024/06/30"),
          {{QStringLiteral("SELECTGROUP"), QStringLiteral("家族")}});
  TGraph02Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  nk::WideSum mayAlone, mayRunning, juneRunningTotal;
  QString title, plainTitle;
  bool tipShown = false, segmentHovered = false;
  RunModal(&form, {
      [&] {},
      [&] {
        mayAlone = form.PeriodTotal(1);
        UserClick(form.TotalCheckBox);
      },
      [&] {
        mayRunning = form.PeriodTotal(1);
        juneRunningTotal = form.PeriodTotal(2);
        // The third category's segment in June: 1,000 of 5,000, at the bottom of the bar.
        const TRect r = form.BarRect(2, 2);
        tipShown = HoverUntil(form, QPoint((r.Left + r.Right) / 2, r.Bottom - 2));
      },
      [&] {
        segmentHovered = form.HoverPeriod() == 2 && form.HoverGraph() == 2;
        title = form.TipTitleText();
        Shot(&form, QStringLiteral("graph04_tip.png"));
        UserClick(form.TotalCheckBox);
      },
      [&] {
        const TRect r = form.BarRect(0, 0);
        HoverUntil(form, QPoint((r.Left + r.Right) / 2, r.Top + 5));
      },
      [&] {
        plainTitle = form.TipTitleText();
        Shot(&form, QStringLiteral("graph04_plain.png"));
        UserKey(&form, Qt::Key_Escape);
      },
  });
  EXPECT_EQ(mayAlone, Yen(0));
  EXPECT_EQ(mayRunning, Yen(4000));
  EXPECT_EQ(juneRunningTotal, Yen(5000));
  EXPECT_TRUE(tipShown);
  EXPECT_TRUE(segmentHovered);
  EXPECT_EQ(title, QStringLiteral("2024年4月～2024年6月"));
  EXPECT_EQ(plainTitle, QStringLiteral("2024年4月"));
}

// A click on the graph while a header label is edited: the account graph keeps the edit open,
// the category graph ends it as a click on the panels does.
TEST_F(ShareTrendTest, AClickOnTheGraphEndsTheHeaderEditOnlyInTheCategoryGraph) {
  Balances(QStringLiteral("2024/04/05"), {600, 300, 100});
  Spend(QStringLiteral("2024/04/12"), {3000, 1000});
  const struct {
    Kind kind;
    bool ends;
  } cases[] = {{Kind::AccountShareTrendGraph, false}, {Kind::CategoryShareTrendGraph, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    HandKind(c.kind);
    if (c.kind == Kind::AccountShareTrendGraph) Prepare(kAccShareTrend, {AccKey(0), AccKey(1), AccKey(2)});
    else Prepare(kCatShareTrend, {CatKey(0), CatKey(1)});
    TGraph02Form form(request_, work_);
    form.setWindowState(Qt::WindowNoState);
    form.resize(1000, 700);
    bool editing = false, openAfterClick = true;
    RunModal(&form, {
        [&] {},
        [&] { UserClick(form.ReportTitleLabel, QPoint(5, 5)); },
        [&] {
          editing = form.LabelEdit->isVisible();
          const TRect& g = form.PlotRect();
          UserClick(form.GraphPaintBox, QPoint(g.Left + 10, g.Top + 10));
        },
        [&] { openAfterClick = form.LabelEdit->isVisible(); },
    });
    ASSERT_TRUE(editing);
    EXPECT_EQ(openAfterClick, !c.ends);
  }
}

// The options and the header of both composition-ratio trend windows: the period type at
// (10, 2) (the category graph's at (72, 2), right of "累積" at (12, 13), 51 by 17), 169 by 29; the page's group at
// (8, 47), its 17-pixel line ending with the header.
TEST_F(ShareTrendTest, OptionsAndTypeLabelStandInTheirPlaces) {
  Balances(QStringLiteral("2024/04/05"), {600, 300, 100});
  Spend(QStringLiteral("2024/04/12"), {3000, 1000});
  const struct {
    Kind kind;
    QRect periods;
  } cases[] = {{Kind::AccountShareTrendGraph, QRect(10, 2, 169, 29)}, {Kind::CategoryShareTrendGraph, QRect(72, 2, 169, 29)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    HandKind(c.kind);
    if (c.kind == Kind::AccountShareTrendGraph) Prepare(kAccShareTrend, {AccKey(0)});
    else Prepare(kCatShareTrend, {CatKey(0)});
    auto form = Open<TGraph02Form>();
    EXPECT_EQ(form->PeriodTypeGroup->geometry(), c.periods);
    if (c.kind == Kind::CategoryShareTrendGraph) EXPECT_EQ(form->TotalCheckBox->geometry(), QRect(12, 13, 51, 17));
    EXPECT_EQ(form->TypeLabel->geometry().topLeft(), QPoint(8, 47));
    EXPECT_EQ(form->TypeLabel->geometry().bottom() + 1, form->HeaderPanel->height());
  }
}

TEST_F(ShareTrendTest, UserHoversASegmentOfTheAccountsAndClicksTheLegend) {
  Balances(QStringLiteral("2024/04/05"), {600, 300, 100});
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {AccKey(0), AccKey(1), AccKey(2), Key(QStringLiteral("2A000007"))});
  TGraph02Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  int hoveredSeries = -1, pageAfterClick = -1;
  bool tipShown = false;
  QStringList tip;
  RunModal(&form, {
      [&] {},
      [&] {
        EXPECT_EQ(form.PageCount, 2);
        const TRect r = form.BarRect(1, 1);
        tipShown = HoverUntil(form, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
      },
      [&] {
        hoveredSeries = form.HoverGraph();
        for (const QString& line : form.TipText()) tip << line.simplified();
        Shot(&form, QStringLiteral("graph02_tip.png"));
        // The card's row of the legend: its group's page.
        const int row = static_cast<int>(work_.KeyList.size()) - 1;
        const TRect cell = form.LegendGrid->CellRect(1, row);
        UserClick(form.LegendGrid->viewport(), QPoint(cell.Left + 5, cell.Top + 5));
      },
      [&] {
        pageAfterClick = form.PageIndex;
        Shot(&form, QStringLiteral("graph02_debt.png"));
        UserClick(form.CloseBtn);
      },
  });
  EXPECT_EQ(hoveredSeries, 1);
  // May's balances (April's, run on), each with its share of the group's total.
  EXPECT_TRUE(tipShown);
  EXPECT_EQ(tip, QStringList({QStringLiteral("2024年5月"), kShareAccounts[0] + QStringLiteral(" 600 60.0%"),
                              kShareAccounts[1] + QStringLiteral(" 300 30.0%"),
                              kShareAccounts[2] + QStringLiteral(" 100 10.0%")}));
  EXPECT_EQ(pageAfterClick, 1);
}

// The calculated group's heading stands a point above the other headings of the legend: the
// same heading drawn under another group's key takes fewer pixels.
// An account named at length in a narrow window: the tip, wider than the room left of the
// pointer, turns left and stops at the paint box's left edge; wider than the whole box, it ends at
// the box's right edge too (the name shortened, the figures whole or "#"), so no glyph is cut
// there: its right margin stays blank.
TEST_F(ShareTrendTest, AWideTipStaysInsideThePaintBox) {
  Balances(QStringLiteral("2024/04/05"), {900000000000000.0, 300, 100});
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {{Acc(0), QStringLiteral("三井住友銀行東京中央支店普通預金口座（給与振込用）"), Acc(0)}, AccKey(1), AccKey(2)});
  for (const int width : {800, 520}) {
    SCOPED_TRACE(width);
    TGraph02Form form(request_, work_);
    form.setWindowState(Qt::WindowNoState);
    form.resize(width, 700);
    bool tipShown = false;
    QRect tip;
    QPoint at;
    QImage box;
    RunModal(&form, {
        [&] {},
        [&] {
          const TRect r = form.BarRect(2, 0);
          at = QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
          tipShown = HoverUntil(form, at);
          tip = form.TipRect();
          box = form.GraphPaintBox->grab().toImage();
          Shot(&form, QStringLiteral("graph02_wide_tip_%1.png").arg(width));
        },
    });
    ASSERT_TRUE(tipShown);
    EXPECT_LT(at.x() + 10 - tip.width() - 12, 0);  // no room for it left of the pointer
    EXPECT_GE(tip.left(), 0);
    EXPECT_LE(tip.right(), box.width() - 1);
    // The margin inside the tip's frame (its last 3 pixels), at the right edge of what shows.
    const int right = std::min(tip.right(), box.width() - 1) - 3;
    int ink = 0;
    for (int y = tip.top() + 8; y < tip.bottom() - 4; ++y)
      for (int x = right - 4; x <= right; ++x)
        if (qGray(box.pixel(x, y)) < 128) ++ink;
    EXPECT_EQ(ink, 0);
  }
}

TEST_F(ShareTrendTest, CalculatedHeadingIsAPointLarger) {
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {Key(QStringLiteral("4A100001"), QStringLiteral("1A000001;2A000007"))});
  int header = -1;
  for (int i = 0; i < work_.KeyList.size(); ++i)
    if (work_.KeyList[i].startsWith(QStringLiteral("4H"))) header = i;
  ASSERT_GE(header, 0);
  ASSERT_TRUE(work_.KeyList[header].startsWith(QStringLiteral("4H3")));
  // The height of the heading's ink (the name runs past the cell at either size, so its
  // length says nothing).
  const auto inkHeight = [&] {
    auto form = Open<TGraph02Form>();
    const QImage image = form->LegendGrid->viewport()->grab().toImage();
    const TRect r = form->LegendGrid->CellRect(0, header);
    int top = r.Bottom, bottom = r.Top - 1;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Left + 208 && x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return bottom - top + 1;
  };
  const int calculated = inkHeight();
  work_.KeyList[header].replace(2, 1, u'1');
  const int plain = inkHeight();
  EXPECT_GT(plain, 8);
  EXPECT_GT(calculated, plain);
}

}  // namespace
}  // namespace nktest
