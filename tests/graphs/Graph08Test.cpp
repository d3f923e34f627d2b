// The month-by-month year-over-year graph: each month slot's pair against the month sums the test
// takes from its own lines, running totals, the bars' pixels, the hover over the month labels,
// and the printed page.
#include <gtest/gtest.h>

#include <QProcess>
#include <QLabel>
#include <QtTest/QTest>

#include "controls/CompoEsControls.h"
#include "graphs/Graph08.h"
#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/BarFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

// Lines of the fiscal year before (April 2023 .. March 2024) beside the fixture's of 2024.
const std::vector<FixtureLine> kEarlierLines = {
    {"2023/05/10", "7A000001", -20000}, {"2023/07/01", "7A000001", -5000}, {"2024/03/15", "7A000001", -1000},
    {"2023/04/20", "7A000002", -2500},  {"2023/06/30", "7A000002", 400},
};

class YearOverYearTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    for (const FixtureLine& l : kEarlierLines)
      Store(Line(QString::fromLatin1(l.date), QStringLiteral("1A000001"), QString::fromLatin1(l.cat), l.amount));
    engine_->ViewerMake(false);
    HandKind(Kind::YearOverYearGraph);
    // The host sends the year's first day; the library widens it to the two fiscal years.
    Prepare(kYearOverYear, {Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002"))}, QStringLiteral("2024/01/01"),
            QString());
  }
  // The month sum of a category in fiscal month m (0 = April) of the year (0 earlier, 1 later),
  // an expense turned positive, from every line the test stored.
  static double MonthSum(const char* cat, int year, int m) {
    const int y = 2023 + year + (m >= 9 ? 1 : 0);
    const int month = (m + 3) % 12 + 1;
    const QString prefix = QStringLiteral("%1/%2/").arg(y).arg(month, 2, 10, QLatin1Char('0'));
    double s = 0;
    for (const auto* lines : {&BarLines(), &kEarlierLines})
      for (const FixtureLine& l : *lines)
        if (QString::fromLatin1(l.cat) == QLatin1String(cat) && QString::fromLatin1(l.date).startsWith(prefix)) s += l.amount;
    return -s;
  }
  std::unique_ptr<TGraph08Form> OpenForm() {
    auto form = Open<TGraph08Form>(QSize(1000, 600));
    return form;
  }
};

TEST_F(YearOverYearTest, SlotsHoldTheMonthSumsAndRunningTotals) {
  auto form = OpenForm();
  ASSERT_EQ(form->PageCount, 2);  // one key a page
  EXPECT_EQ(form->SeriesLegend->NameLabel1->text(), QStringLiteral("2023年度"));
  EXPECT_EQ(form->SeriesLegend->NameLabel2->text(), QStringLiteral("2024年度"));
  const char* cats[] = {"7A000001", "7A000002"};
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(cats[page]);
    form->PageIndex = page;
    for (bool total : {false, true}) {
      SCOPED_TRACE(total);
      form->TotalCheckBox->setChecked(total);
      form->GraphDisp();
      const QImage image = Picture(*form);
      double run[2] = {0, 0};
      for (int m = 0; m < 12; ++m)
        for (int s = 0; s < 2; ++s) {
          const double sum = MonthSum(cats[page], s, m);
          run[s] = total ? run[s] + sum : sum;
          ASSERT_EQ(form->Values()[m][s], Currency::FromDouble(run[s])) << m << ' ' << s;
          // The bar stands from zero to the amount's height.
          const TRect r = form->BarRect(m, s);
          const TRect& g = form->PlotRect();
          const double max = form->AxisMax().ToDouble(), min = form->AxisMin().ToDouble();
          const int y = g.Bottom - static_cast<int>(std::lrint(g.Height() / (max - min) * (run[s] - min)));
          EXPECT_EQ(r.Bottom, y) << m;
          if (std::abs(r.Bottom - r.Top) > 4)
            EXPECT_NE(image.pixelColor(r.Left + 2, (r.Top + r.Bottom) / 2), QColor(Qt::white)) << m << ' ' << s;
        }
      if (total) {
        // The last slot holds each year's total.
        double year[2] = {0, 0};
        for (int m = 0; m < 12; ++m)
          for (int s = 0; s < 2; ++s) year[s] += MonthSum(cats[page], s, m);
        EXPECT_EQ(form->Values()[11][0], Currency::FromDouble(year[0]));
        EXPECT_EQ(form->Values()[11][1], Currency::FromDouble(year[1]));
      }
    }
  }
  EXPECT_EQ(form->MonthText(0), QStringLiteral("4月"));
  EXPECT_EQ(form->MonthText(11), QStringLiteral("3月"));
  // 交通費's refund of 400 in June 2023 makes that month negative: the band below zero is shaded.
  form->TotalCheckBox->setChecked(false);
  form->GraphDisp();
  ASSERT_LT(form->AxisMin(), Currency());
  const QImage image = Picture(*form);
  const TRect& g = form->PlotRect();
  EXPECT_EQ(image.pixelColor(g.Left + 2, g.Bottom - 2), QColor(0xF8, 0xF8, 0xF8));
}

// The user ticks "累積", points at a slot, at the month labels below the plot and right of the
// last slot's bars.
TEST_F(YearOverYearTest, UserTicksRunningTotalsAndHovers) {
  TGraph08Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 600);
  QString heading, type;
  QStringList lines;
  int labelSlot = -1, rightSlot = -1, rightSeries = 0, rightOfBars = 0, plotRight = 0;
  const auto waitTip = [&](QPoint at, int slot) {
    for (int k = 0; k < 200 && !(form.TipShown() && form.HoverPeriod() == slot); ++k) {
      UserMove(form.GraphPaintBox, at + QPoint(k % 2, 0));
      QTest::qWait(10);
    }
  };
  RunModal(&form, {
      [&] {},
      [&] { UserClick(form.TotalCheckBox); },
      [&] {
        type = form.TypeLabel->text();
        const TRect r = form.BarRect(2, 1);
        waitTip(QPoint(r.Left + 1, std::min(r.Top, r.Bottom) + 2), 2);
        heading = form.TipHeading();
        for (int l = 0; l < 3; ++l) lines << form.TipLine(l).simplified();
        Shot(&form, QStringLiteral("月別前年比_累積.png"));
        waitTip(QPoint(form.SlotX(5) + 3, form.PlotRect().Bottom + 10), 5);
        labelSlot = form.HoverPeriod();
        // A pixel right of the last bar: how far that is from the plot's edge follows the widths
        // of the value labels, so the point is taken from the bar.
        rightOfBars = form.BarRect(11, 1).Right + 1;
        waitTip(QPoint(rightOfBars, form.PlotRect().Top + 20), 11);
        plotRight = form.PlotRect().Right;
        rightSlot = form.HoverPeriod();
        rightSeries = form.HoverGraph();
      },
  });
  EXPECT_TRUE(type.startsWith(u'支') && type.endsWith(QStringLiteral("：名前 7A000001"))) << type.toStdString();
  EXPECT_EQ(heading, QStringLiteral("4月～6月"));
  const double earlier = MonthSum("7A000001", 0, 0) + MonthSum("7A000001", 0, 1) + MonthSum("7A000001", 0, 2);
  const double later = MonthSum("7A000001", 1, 0) + MonthSum("7A000001", 1, 1) + MonthSum("7A000001", 1, 2);
  const auto text = [](double v) { return QLocale(QLocale::English).toString(static_cast<int>(v)); };
  EXPECT_EQ(lines, QStringList({QStringLiteral("2023年度 ") + text(earlier), QStringLiteral("2024年度 ") + text(later),
                                QStringLiteral("差 ") + text(later - earlier)}))
      << lines.join(u'|').toStdString();
  EXPECT_EQ(labelSlot, 5);
  ASSERT_LT(rightOfBars, plotRight);
  EXPECT_EQ(rightSlot, 11);
  EXPECT_EQ(rightSeries, -1);
}

// Pointing near the top of the plot: the tip stops at the paint box's top edge, below the series
// legend's labels (which stand over the box), so its month and the previous year's line show.
TEST_F(YearOverYearTest, ATipNearTheTopStaysInsideThePaintBox) {
  TGraph08Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 600);
  bool shown = false;
  QRect tip, legend;
  int top = 0;
  RunModal(&form, {
      [&] { ASSERT_TRUE(QTest::qWaitFor([&] { return form.HoverReady(); }, 60000)); },
      [&] {
        top = form.PlotRect().Top;
        const QPoint at(form.SlotX(3) + 3, top + 4);
        shown = QTest::qWaitFor(
            [&, k = 0]() mutable {
              UserMove(form.GraphPaintBox, at + QPoint(++k % 2, 0));
              return form.TipShown() && form.HoverPeriod() == 3;
            },
            3000);
        tip = form.TipRect();
        const QPoint box = form.GraphPaintBox->pos();
        for (const QWidget* l : {form.SeriesLegend->ColorLabel1, form.SeriesLegend->NameLabel1, form.SeriesLegend->ColorLabel2,
                                 form.SeriesLegend->NameLabel2})
          legend |= l->geometry().translated(-box);
        Shot(&form, QStringLiteral("月別前年比_上端.png"));
      },
  });
  ASSERT_TRUE(shown);
  ASSERT_LT(top + 4 - tip.height() - 2, 0);  // above the pointer there is no room for it
  EXPECT_GE(tip.top(), 0);
  EXPECT_FALSE(tip.intersects(legend));
  EXPECT_GT(tip.bottom(), top + 4);
}

// Twelve months of 100,000,000,000,000 spent in the later year against a refund of
// 900,000,000,000,000 in the earlier one, 累積 ticked: from the tenth month the running total
// stops at the range's end and its bars stand above zero; the tip's 差, from a total past the range,
// shows the "#" marks, never a figure; none wraps round to the other sign.
TEST_F(YearOverYearTest, RunningTotalsPastTheAmountRangeStopAtItsEnd) {
  for (int m = 0; m < 12; ++m) {
    const QString date = QStringLiteral("%1/%2/03").arg(m < 9 ? 2024 : 2025).arg((m + 3) % 12 + 1, 2, 10, QLatin1Char('0'));
    Store(Line(date, QStringLiteral("1A000001"), QStringLiteral("7A000001"), -1e14));
  }
  Store(Line(QStringLiteral("2023/04/03"), QStringLiteral("1A000001"), QStringLiteral("7A000001"), 9e14));
  engine_->ViewerMake(false);
  Prepare(kYearOverYear, {Key(QStringLiteral("7A000001"))}, QStringLiteral("2024/01/01"), QString());
  TGraph08Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 600);
  QString later, difference;
  std::vector<TGraph08Form::TValueArray> values;
  Currency axisMax;
  RunModal(&form, {
      [&] { UserClick(form.TotalCheckBox); },
      [&] {
        values = form.Values();
        axisMax = form.AxisMax();
        const TRect r = form.BarRect(11, 1);
        const QPoint at(r.Left + 1, std::min(r.Top, r.Bottom) + 2);
        ASSERT_TRUE(QTest::qWaitFor(
            [&, k = 0]() mutable {
              UserMove(form.GraphPaintBox, at + QPoint(++k % 2, 0));
              return form.TipShown() && form.HoverPeriod() == 11;
            },
            3000))
            << "no tip over the twelfth month's bar";
        later = form.TipLine(1).simplified();
        difference = form.TipLine(2).simplified();
        Shot(&form, QStringLiteral("月別前年比_累積_範囲の端.png"));
      },
  });
  const Currency end = Currency::FromRaw(INT64_MAX);
  ASSERT_EQ(values.size(), 12u);
  for (int m = 0; m < 12; ++m) {
    EXPECT_GT(values[m][1], Currency()) << m;
    if (m >= 9) EXPECT_EQ(values[m][1], end) << m;
  }
  EXPECT_LT(values[0][0], Currency());
  EXPECT_GE(axisMax, values[11][1]);
  // The later year's total stands at the range's end; the difference from it is no figure.
  EXPECT_TRUE(later.section(u' ', 1).startsWith(u"922,337,203,685,47")) << later.toStdString();
  EXPECT_EQ(difference.section(u' ', 1), QString(17, u'#')) << difference.toStdString();
}

TEST_F(YearOverYearTest, PrintedPagesNameTheYearsAndMonths) {
  ScopedPdfPrinter printer(600, QMarginsF(5, 5, 5, 5));
  const QString pdf = UserPath + QStringLiteral("yoy.pdf");
  printer->Printer().setOutputFileName(pdf);
  auto form = OpenForm();
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  EXPECT_EQ(preview.PageCount, 2);
  ASSERT_TRUE(preview.Print(1, 2));
  if (!qEnvironmentVariable("NK_SHOT_DIR").isEmpty())
    QFile::copy(pdf, qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/月別前年比_印刷.pdf"));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2"), pdf,
                                        QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
  for (const QString& want : {QStringLiteral("2023年度"), QStringLiteral("2024年度"), QStringLiteral("4月"),
                              QStringLiteral("3月"), QStringLiteral("名前7A000002"), QStringLiteral("ページ:2")})
    EXPECT_TRUE(text.contains(want)) << want.toStdString() << '\n' << text.toStdString();
}

}  // namespace
}  // namespace nktest
