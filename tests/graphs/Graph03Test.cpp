// The category trend graph: bars by period, expenses below zero, running totals on "累積" and the
// tip titled with the range they cover, the group filter in the header.
#include <gtest/gtest.h>

#include <cmath>

#include "controls/CompoEsControls.h"
#include "print/EditLabel.h"
#include "tests/common/Steps.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/TrendFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class CategoryTrendTest : public TrendTest {
 protected:
  void SetUp() override {
    TrendTest::SetUp();
    HandKind(Kind::CategoryTrendGraph);
  }
  // The figures of graph i of the page, period by period.
  static std::vector<double> Column(const TGraph01Form& f, int i) {
    std::vector<double> out;
    for (const TValueArray& v : f.Values()) out.push_back(v[i].ToDouble());
    return out;
  }
  static QImage Picture(TGraph01Form& f) {
    return PaintBoxPicture(f, QSize(700, 400));
  }
};

// 給与 +250,000 in April; 交通費 -1,500 in April and -12,000 in June; 食費 -30,000 in May.
TEST_F(CategoryTrendTest, ExpensesGoDownAndRunningTotalsFollowTheBox) {
  Prepare(kCatTrend, {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000002")), Key(QStringLiteral("7A000001"))});
  auto form = Open<TGraph01Form>();
  EXPECT_EQ(form->GraphType(), gtBar);  // it opens as a bar graph
  EXPECT_EQ(form->PeriodType(), ptMonth);
  EXPECT_FALSE(form->PeriodTypeGroup->Buttons(ptDay)->isEnabled());
  // Two pages: income, then the expenses.
  EXPECT_EQ(form->PageCount, 2);
  Picture(*form);
  EXPECT_EQ(Column(*form, 0), (std::vector<double>{250000, 0, 0}));
  UserClick(form->SpeedButton6);
  QImage image = Picture(*form);
  EXPECT_EQ(Column(*form, 0), (std::vector<double>{-1500, 0, -12000}));
  EXPECT_EQ(Column(*form, 1), (std::vector<double>{0, -30000, 0}));
  // Below zero: the bar hangs from the zero line over the shaded band.
  const TRect june = form->BarRect(2, 0);
  const TRect& g = form->PlotRect();
  const double max = form->AxisMax().ToDouble(), min = form->AxisMin().ToDouble();
  EXPECT_EQ(min, -30000);
  EXPECT_EQ(max, 10000);
  const int zero = g.Bottom - static_cast<int>(std::lrint(g.Height() / (max - min) * (0 - min)));
  EXPECT_EQ(june.Top, zero);
  EXPECT_EQ(june.Bottom, g.Bottom - static_cast<int>(std::lrint(g.Height() / (max - min) * (-12000 - min))));
  EXPECT_EQ(image.pixelColor(june.Left + 2, (june.Top + june.Bottom) / 2), nk::ToQColor(GraphColors[0]));
  EXPECT_EQ(image.pixelColor(june.Right + 1, zero + 2), QColor(0xF8, 0xF8, 0xF8));

  UserClick(form->TotalCheckBox);
  ASSERT_TRUE(form->TotalCheckBox->isChecked());
  Picture(*form);
  EXPECT_EQ(Column(*form, 0), (std::vector<double>{-1500, -1500, -13500}));
  EXPECT_EQ(Column(*form, 1), (std::vector<double>{0, -30000, -30000}));
}

TEST_F(CategoryTrendTest, TipNamesTheRangeOfARunningTotal) {
  Prepare(kCatTrend, {Key(QStringLiteral("7A000002")), Key(QStringLiteral("7A000001"))}, QStringLiteral("2024/04/01"),
          QStringLiteral("2024/06/30"), {{QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")}});
  TGraph01Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  bool plainShown = false, rangeShown = false;
  RunModal(&form, {
      // The hover starts a moment after the window's first activation, which comes when the
      // window system gets to it.
      [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return form.HoverReady(); }, 60000)); },
      [&] {
        const TRect r = form.BarRect(2, 0);
        UserMove(form.GraphPaintBox, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
      },
      [&] {
        plainShown = form.TipShown() && form.HoverPeriod() == 2 && form.HoverGraph() == 0;
        UserClick(form.TotalCheckBox);
      },
      [&] {
        const TRect r = form.BarRect(2, 0);
        UserMove(form.GraphPaintBox, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 + 1));
      },
      [&] {
        rangeShown = form.TipShown() && form.TipTitleText() == QStringLiteral("2024年4月～2024年6月");
        Shot(&form, QStringLiteral("graph03_total.png"));
      },
  });
  EXPECT_TRUE(plainShown);
  EXPECT_TRUE(rangeShown);
}

TEST_F(CategoryTrendTest, GroupFilterShowsOnlyWhenGiven) {
  Prepare(kCatTrend, {Key(QStringLiteral("7A000002"))});
  EXPECT_FALSE(Open<TGraph01Form>()->SelectGroupLabel->isVisible());
  Prepare(kCatTrend, {Key(QStringLiteral("7A000002"))}, QStringLiteral("2024/04/01"), QStringLiteral("2024/06/30"),
          {{QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")}});
  auto form = Open<TGraph01Form>();
  EXPECT_TRUE(form->SelectGroupLabel->isVisible());
  EXPECT_EQ(form->SelectGroupLabel->Caption(), QStringLiteral("グループ：家族"));
}

TEST_F(CategoryTrendTest, ThreeFiscalYearsOpenByYear) {
  Prepare(kCatTrend, {Key(QStringLiteral("7A000002"))}, QStringLiteral("2022/04/01"), QStringLiteral("2024/06/30"));
  auto form = Open<TGraph01Form>();
  EXPECT_EQ(form->PeriodType(), ptYear);
  EXPECT_FALSE(form->PeriodTypeGroup->Buttons(ptDay)->isEnabled());
  EXPECT_FALSE(form->PeriodTypeGroup->Buttons(ptMonth)->isEnabled());
}

}  // namespace
}  // namespace nktest
