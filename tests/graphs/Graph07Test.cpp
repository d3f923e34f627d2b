// The period comparison graph: the two periods' amounts against the fixture's own sums, the
// legend and tip naming the periods, and the group filter label.
#include <gtest/gtest.h>

#include <QLabel>
#include <QtTest/QTest>

#include "print/EditLabel.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/BarFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class CompareGraphTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    HandKind(Kind::PeriodCompareGraph);
  }
  void PrepareCompare(const QList<QPair<QString, QString>>& extra = {}) {
    QList<QPair<QString, QString>> keys = {{QStringLiteral("REPORTSDATE1"), QStringLiteral("2024/05/01")},
                                           {QStringLiteral("REPORTSDATE2"), QStringLiteral("2024/06/30")}};
    keys += extra;
    Prepare(kCompare, {Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002")), Key(QStringLiteral("7A000004"))},
            QStringLiteral("2024/04/01"), QStringLiteral("2024/04/30"), keys);
  }
};

// Each category's first and second period against the fixture's lines; the tip's third line is
// the second minus the first, and the user finds it by pointing at the rows.
TEST_F(CompareGraphTest, PeriodsAndTheirDifferenceInTheTip) {
  PrepareCompare();
  TGraph05Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 600);
  const char* cats[] = {"7A000001", "7A000002", "7A000004"};
  std::vector<QStringList> tips(3);
  QString legend1, legend2;
  bool groupShown = true;
  RunModal(&form, {
      [&] {},
      [&] {
        legend1 = form.SeriesLegend->NameLabel1->text();
        legend2 = form.SeriesLegend->NameLabel2->text();
        groupShown = form.SelectGroupLabel->isVisible();
        for (int i = 0; i < 3; ++i) {
          const TRect b = form.BarRect(i, 0);
          const QPoint at(form.PlotRect().Right - 5, b.Bottom + 1);  // between the two bars
          for (int k = 0; k < 200 && !(form.TipShown() && form.HoverPeriod() == i); ++k) {
            UserMove(form.GraphPaintBox, at + QPoint(0, k % 2));
            QTest::qWait(10);
          }
          EXPECT_EQ(form.HoverGraph(), -1) << i;  // no bar under the pointer
          for (int l = 0; l < 3; ++l) tips[i] << form.TipLine(l).simplified();
        }
        Shot(&form, QStringLiteral("期間比較_ヒント.png"));
      },
  });
  EXPECT_EQ(legend1, QStringLiteral("2024/04/01 ～ 2024/04/30"));
  EXPECT_EQ(legend2, QStringLiteral("2024/05/01 ～ 2024/06/30"));
  EXPECT_FALSE(groupShown);  // no group filter in the request
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(cats[i]);
    const double first = ActualOf(cats[i], "2024/04/01", "2024/04/30");
    const double second = ActualOf(cats[i], "2024/05/01", "2024/06/30");
    EXPECT_EQ(form.Values()[i][0], Currency::FromDouble(first));
    EXPECT_EQ(form.Values()[i][1], Currency::FromDouble(second));
    const auto text = [](double v) { return QLocale(QLocale::English).toString(static_cast<int>(v)); };
    ASSERT_EQ(tips[i].size(), 3);
    EXPECT_EQ(tips[i][0], QStringLiteral("2024/04/01 ～ 2024/04/30 ") + text(first));
    EXPECT_EQ(tips[i][1], QStringLiteral("2024/05/01 ～ 2024/06/30 ") + text(second));
    EXPECT_EQ(tips[i][2], QStringLiteral("差 ") + text(second - first));
  }
  // 食費 only in the second period: its first bar has no length.
  const TRect empty = form.BarRect(0, 0);
  EXPECT_EQ(empty.Left, empty.Right);
}

TEST_F(CompareGraphTest, GroupFilterStandsInThePeriodsPlace) {
  PrepareCompare({{QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")}});
  auto form = Open<TGraph05Form>();
  EXPECT_TRUE(form->SelectGroupLabel->isVisible());
  EXPECT_EQ(form->SelectGroupLabel->Caption(), QStringLiteral("グループ：家族"));
  EXPECT_FALSE(form->PeriodLabel->isVisible());
  // The legend names fit their labels.
  const TSeriesLegend& legend = *form->SeriesLegend;
  EXPECT_LE(legend.NameLabel2->fontMetrics().horizontalAdvance(legend.NameLabel2->text()), legend.NameLabel2->width());
  EXPECT_LT(legend.NameLabel1->geometry().right(), legend.ColorLabel2->x());
  Shot(form.get(), QStringLiteral("期間比較_画面.png"));
}

// A narrow window: the second period's name would reach past the paint box, where the panel's
// edge would cut a character in half; it ends in "…" at the box's edge instead, and the printed
// legend still takes it whole.
TEST_F(CompareGraphTest, ANarrowWindowShortensThePeriodInTheLegend) {
  PrepareCompare();
  for (const int width : {520, 800, 1000}) {
    SCOPED_TRACE(width);
    auto form = Open<TGraph05Form>(QSize(width, 600));
    const TSeriesLegend& legend = *form->SeriesLegend;
    const QRect box = form->GraphPaintBox->geometry();
    for (QLabel* name : {legend.NameLabel1, legend.NameLabel2}) {
      EXPECT_LE(name->geometry().right(), box.right());
      EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width()) << name->text().toStdString();
    }
    const QString second = legend.NameLabel2->text();
    EXPECT_TRUE(second == QStringLiteral("2024/05/01 ～ 2024/06/30") || second.endsWith(QChar(0x2026)) || second.isEmpty())
        << second.toStdString();
    EXPECT_EQ(legend.SeriesName(1), QStringLiteral("2024/05/01 ～ 2024/06/30"));
    Shot(form.get(), QStringLiteral("期間比較_凡例_%1.png").arg(width));
  }
}

}  // namespace
}  // namespace nktest
