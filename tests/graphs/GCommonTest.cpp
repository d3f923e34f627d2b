// The graphs' shared routines: paging the key list, period texts, the value axis, period label
// spacing, bar geometry, the gradient painter and printed legend lines.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include <algorithm>

#include "graphs/GCommon.h"
#include "print/Hatching.h"
#include "print/PagePanels.h"
#include "store/FuncsScreen.h"
#include "tests/common/Pixels.h"
#include "tests/graphs/GraphFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GraphCommonTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    HandKind(Kind::AccountTrendGraph);
    // Three asset accounts and four liabilities, each group after its header row.
    work_.KeyList = GraphRows({u"1H900000|資  産", u"1A000001|普通預金", u"1A000002|ドル預金", u"1A000010|新口座",
                         u"2H900000|負  債", u"2A000007|カード", u"2A000008|住宅ローン", u"2A000009|車ローン",
                         u"2A000010|奨学金"});
  }
};

TEST_F(GraphCommonTest, PagesHoldOneGroupEach) {
  const struct {
    int perPage;
    int pages;
    std::vector<int> firsts;  // first row of each page
    std::vector<int> counts;
  } cases[] = {
      {5, 2, {1, 5}, {3, 4}},
      {3, 3, {1, 5, 8}, {3, 3, 1}},
      {1, 7, {1, 2, 3, 5, 6, 7, 8}, {1, 1, 1, 1, 1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.perPage);
    EXPECT_EQ(GroupPageCount(request_.Kind, work_.KeyList, c.perPage), c.pages);
    for (int p = 0; p < c.pages; ++p) {
      int count = 0;
      EXPECT_EQ(PageKeyRange(request_.Kind, work_.KeyList, p, count, c.perPage), c.firsts[p]) << "page " << p;
      EXPECT_EQ(count, c.counts[p]) << "page " << p;
      // Every row of the page, and the header before a group's first page, lead back to it.
      for (int i = c.firsts[p]; i < c.firsts[p] + c.counts[p]; ++i) EXPECT_EQ(PageOfKey(request_.Kind, work_.KeyList, i, c.perPage), p) << i;
    }
  }
  EXPECT_EQ(PageOfKey(request_.Kind, work_.KeyList, 4, 3), 1);  // the liabilities' header row: their first page
  EXPECT_EQ(PageOfKey(request_.Kind, work_.KeyList, 0, 3), 0);
  EXPECT_EQ(PageOfKey(request_.Kind, work_.KeyList, 99, 3), 2);  // past the end: the last row's page
  int count = 0;
  EXPECT_EQ(PageKeyRange(request_.Kind, work_.KeyList, 9, count, 3), 0);  // no such page
  work_.KeyList.clear();
  EXPECT_EQ(GroupPageCount(request_.Kind, work_.KeyList, 5), 0);
  EXPECT_EQ(PageKeyRange(request_.Kind, work_.KeyList, 0, count, 5), 0);
  EXPECT_EQ(count, 1);
}

TEST_F(GraphCommonTest, PieAndLoanGraphsCountTheirOwnWay) {
  HandKind(Kind::AccountShareGraph);
  work_.KeyList = GraphRows({u"1H900000|資  産", u"1A000001|普通預金", u"1W000000|その他", u"1A000002|ドル預金"});
  int count = 0;
  EXPECT_EQ(PageKeyRange(request_.Kind, work_.KeyList, 0, count, kAllOnOnePage), 1);
  EXPECT_EQ(count, 2);  // counting stops after the row of small shares
  HandKind(Kind::LoanGraph);
  work_.KeyList = GraphRows({u"2A000008|住宅ローン"});
  EXPECT_EQ(PageKeyRange(request_.Kind, work_.KeyList, 0, count, 3), 0);
  EXPECT_EQ(count, 3);
}

TEST_F(GraphCommonTest, PeriodTexts) {
  const TDateTime april = nk::EncodeDate(2024, 4, 1);
  const TDateTime jan31 = nk::EncodeDate(2024, 1, 31);
  const struct {
    int type;
    int n;
    TDateTime start;
    const char16_t* label;
    const char16_t* tip;
  } cases[] = {
      {ptMonth, 13, april, u"25/05", u"2025年5月"},
      {ptMonth, 1, jan31, u"24/02", u"2024年2月"},  // 31 January + 1 month: 29 February
      {ptDay, 40, april, u"24/05/11", u"2024年5月11日"},
      {ptYear, 3, april, u"2027", u"2027年"},
      {3, 1, april, u"", u""},
  };
  for (const auto& c : cases) {
    QString label, tip;
    PeriodLabelText(c.type, c.n, label, c.start);
    PeriodTipText(c.type, c.n, tip, c.start);
    EXPECT_EQ(label, QString::fromUtf16(c.label)) << c.type << ' ' << c.n;
    EXPECT_EQ(tip, QString::fromUtf16(c.tip)) << c.type << ' ' << c.n;
  }
}

TEST_F(GraphCommonTest, ValueAxisEndsAndStep) {
  const struct {
    int decimals;
    double max, min, wantMax, wantMin, step;
  } cases[] = {
      {0, 7500, 0, 10000, 0, 1000},        {0, 10000, 0, 10000, 0, 1000},
      {0, 20001, 0, 30000, 0, 5000},       {0, 123456, -20000, 200000, -20000, 20000},
      {0, 0, -35000, 0, -40000, 5000},     {0, 0, 0, 0, 0, 1000},
      {0, 9000000, -1, 9000000, -1000000, 1000000},
      {2, 7.5, 0, 100, 0, 10},             {2, 1234.56, -0.01, 2000, -200, 200},
  };
  for (const auto& c : cases) {
    BaseMTypeDecimals = c.decimals;
    Currency max = Currency::FromDouble(c.max), min = Currency::FromDouble(c.min);
    const Currency step = ValueAxisStep(max, min);
    EXPECT_EQ(step, Currency::FromDouble(c.step)) << c.max << ' ' << c.min;
    EXPECT_EQ(max, Currency::FromDouble(c.wantMax)) << c.max << ' ' << c.min;
    EXPECT_EQ(min, Currency::FromDouble(c.wantMin)) << c.max << ' ' << c.min;
  }
}

// Up to the range's end the axis holds the page's values: its ends lie outside them with the
// right signs, and its grid lines stay within the ends on the multiples of the step.
TEST_F(GraphCommonTest, ValueAxisHoldsAmountsUpToTheRangesEnd) {
  const int64_t kTop = INT64_MAX, kBottom = INT64_MIN;
  const struct {
    int decimals;
    int64_t max, min;  // ten-thousandths
  } cases[] = {
      {0, 9'000'000'002'858'200'000, 0},      // 900,000,000,285,820
      {0, 9'000'000'000'000'000'000, 0},      // 900,000,000,000,000
      {0, 9'100'000'000'000'000'001, -1},
      {2, 9'000'000'002'858'200'000, -123},
      {0, kTop, 0},
      {2, kTop, kBottom + 1},
      {0, 0, kBottom},
      {0, 10'000 * 10'000, kBottom},
      {3, 5'000'000'000'000'000'000, -9'200'000'000'000'000'000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.min) + " decimals " + std::to_string(c.decimals));
    BaseMTypeDecimals = c.decimals;
    Currency max = Currency::FromRaw(c.max), min = Currency::FromRaw(c.min);
    const Currency step = ValueAxisStep(max, min);
    EXPECT_GE(max.raw, c.max);
    EXPECT_GE(max.raw, 0);
    EXPECT_LE(min.raw, c.min);
    EXPECT_LE(min.raw, 0);
    EXPECT_GT(step.raw, 0);
    const std::vector<Currency> grid = AxisGridValues(min, max, step);
    ASSERT_FALSE(grid.empty());
    // The lines stand on round figures, the zero line among them, also below an end held at the
    // range's end.
    EXPECT_GE(grid.front(), min);
    EXPECT_LT(static_cast<__int128>(grid.front().raw) - step.raw, static_cast<__int128>(min.raw));
    for (const Currency v : grid) EXPECT_EQ(v.raw % step.raw, 0) << v.raw;
    EXPECT_NE(std::find(grid.begin(), grid.end(), Currency()), grid.end());
    EXPECT_LE(grid.back(), max);
    EXPECT_LT(grid.size(), 30u);
  }
}

TEST_F(GraphCommonTest, PeriodLabelSpacing) {
  const TDateTime periodEnd = nk::EncodeDate(2025, 3, 31);
  const int april2024 = 2024 * 12 + 4;
  const struct {
    int graph, period, count, label, area, want;
    DayTickSet days;
    MonthTickSet months;
  } cases[] = {
      {gtLine, ptMonth, 36, 40, 300, 6, kAllDays, kAllMonths},    // 5 periods a label: every 6th
      {gtLine, ptMonth, 36, 40, 100, 24, kAllDays, kAllMonths},   // 14: a multiple of 12
      {gtBar, ptMonth, 12, 40, 480, 1, kAllDays, kAllMonths},
      {gtBar, ptYear, 12, 40, 60, 10, kAllDays, kAllMonths},
      {gtLine, ptYear, 6, 40, 60, 4, kAllDays, kAllMonths},
      {gtLine, ptDay, 31, 50, 1000, 2, DayTicks({1, 6, 11, 16, 21, 26}), kAllMonths},
      {gtLine, ptDay, 31, 50, 200, 8, DayTicks({1, 11, 21}), kAllMonths},
      {gtLine, ptDay, 31, 50, 120, 13, DayTicks({1, 16}), kAllMonths},
      {gtLine, ptDay, 365, 50, 500, 37, DayTicks({1}), MonthTicks({1, 3, 5, 7, 9, 11})},
      {gtLine, ptDay, 365, 50, 50, 364, DayTicks({1}), MonthTicks({1})},
      {gtBar, ptMonth, 1, 40, 0, 1, kAllDays, kAllMonths},        // no plot width yet
  };
  for (const auto& c : cases) {
    DayTickSet days = 0;
    MonthTickSet months = 0;
    EXPECT_EQ(PeriodTickStep(c.graph, c.period, c.count, april2024, periodEnd, c.label, c.area, days, months), c.want)
        << c.count << ' ' << c.area;
    EXPECT_EQ(days, c.days) << c.count << ' ' << c.area;
    EXPECT_EQ(months, c.months) << c.count << ' ' << c.area;
  }
}

TEST(GraphBars, SlotGeometry) {
  const struct {
    int width, periods, bars, barWidth, margin;
  } cases[] = {
      {700, 12, 5, 8, 3},   {700, 2, 1, 48, 151}, {700, 0, 5, 48, 3},
      {60, 12, 5, 1, -6},   // too narrow: each bar still one pixel
      {100, 1, 3, 29, 3},
  };
  for (const auto& c : cases) {
    int w = 0, m = 0, g = 0;
    BarLayout(c.width, c.periods, c.bars, w, m, g);
    EXPECT_EQ(w, c.barWidth) << c.width << '/' << c.periods << '/' << c.bars;
    EXPECT_EQ(m, c.margin) << c.width << '/' << c.periods << '/' << c.bars;
    EXPECT_EQ(g, 3);
  }
}

// The slots under a bar plot: however many periods share a pixel, the picture is the one every
// slot's edge line drawn one after another and the labels make (only what shows is drawn).
TEST(GraphSlots, ManyPeriodsDrawWhatEverySlotDrawnWholeWould) {
  const TRect plot(40, 10, 740, 70);
  const auto picture = [&](int periods, bool everySlot) {
    QImage image(800, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas c(&image);
    StartPlot(c, false, TRect(), nullptr);
    const TDateTime start = nk::EncodeDate(1, 1, 1);
    if (!everySlot) {
      DrawPeriodSlots(c, plot, plot.Width(), periods, ptYear, start, nullptr);
      return image;
    }
    const auto x = [&](int i) { return plot.Left + RoundPixel(static_cast<double>(plot.Width()) / periods * i); };
    for (int p = 0; p < periods; ++p) DottedPageLine(c, clGray, x(p + 1), plot.Bottom, x(p + 1), plot.Top, nullptr);
    DrawSlotLabels(c, plot, periods, x, [&](int p) {
      QString text;
      PeriodLabelText(ptYear, p, text, start);
      return text;
    }, nullptr);
    return image;
  };
  for (int periods : {12, 350, 700, 1500, 9999}) EXPECT_EQ(picture(periods, false), picture(periods, true)) << periods;
}

class GraphShapeTest : public GraphTest {
 protected:
  QImage Draw(int series, bool lighten, const QWidget* control, TRect bar = TRect(10, 10, 60, 90)) {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(&image);
    DrawGradientShape(canvas, gsVerticalBar, TRect(), bar, series, lighten, control);
    return image;
  }
  static QColor Rgb(TColor c) { return nk::ToQColor(c); }
};

TEST_F(GraphShapeTest, BarsFadeIntoTheirSeriesColour) {
  const struct {
    int width;
    int shapes;
  } steps[] = {{10, 5}, {30, 9}, {40, 17}, {200, 17}};
  for (const auto& s : steps) EXPECT_EQ(GradientSteps(gsVerticalBar, TRect(0, 0, s.width, 50)) + 1, s.shapes) << s.width;
  EXPECT_EQ(GradientSteps(gsPie, TRect(0, 0, 5, 5)) + 1, 17);

  const TColor base = GraphColors[2];
  QImage plain = Draw(2, false, nullptr);
  // The bar's core is the series colour exactly; its outline the colour darkened by 48.
  EXPECT_EQ(plain.pixelColor(20, 80), Rgb(base));
  EXPECT_EQ(plain.pixelColor(10, 50), Rgb(ShiftColor(base, -48, -48, -48)));
  EXPECT_EQ(plain.pixelColor(59, 50), Rgb(ShiftColor(base, -48, -48, -48)));
  EXPECT_EQ(plain.pixelColor(60, 50), QColor(Qt::white));
  // Lightened: the core is 48 lighter, the outline the series colour.
  QImage light = Draw(2, true, nullptr);
  EXPECT_EQ(light.pixelColor(20, 80), Rgb(ShiftColor(base, 48, 48, 48)));
  EXPECT_EQ(light.pixelColor(10, 50), Rgb(base));
  // A bar given upside down (a negative value) is the same bar.
  EXPECT_EQ(Draw(2, false, nullptr, TRect(10, 90, 60, 10)), plain);
  // Series wrap around the eight colours.
  EXPECT_EQ(Draw(10, false, nullptr), plain);
}

TEST_F(GraphShapeTest, MonochromePagesHatchBySeries) {
  ScopedPdfPrinter printer(96);
  QWidget page;
  page.setGeometry(0, 0, 100, 100);
  nk::PrinterType = 0;
  const QImage clear = Draw(6, false, &page);
  EXPECT_EQ(clear.pixelColor(30, 50), QColor(Qt::white));  // series 6: outline only
  EXPECT_EQ(clear.pixelColor(10, 50), QColor(Qt::black));
  EXPECT_EQ(Draw(8, false, &page).pixelColor(30, 50), Rgb(kLightGrey));
  EXPECT_EQ(Draw(9, false, &page).pixelColor(30, 50), Rgb(clSilver));
  EXPECT_EQ(Draw(7, false, &page).pixelColor(30, 50), Rgb(clGray));
  // A colour printer, and the screen always, take the series colours.
  nk::PrinterType = 1;
  EXPECT_EQ(Draw(8, false, &page).pixelColor(20, 80), Rgb(GraphColors[0]));
  nk::PrinterType = 0;
  EXPECT_EQ(Draw(8, false, nullptr).pixelColor(20, 80), Rgb(GraphColors[0]));
}

TEST_F(GraphShapeTest, LegendLinesOnAPage) {
  ScopedPdfPrinter printer(96);
  QWidget layout;
  layout.setGeometry(0, 0, 300, 60);
  TReportBand band(&layout);
  band.setGeometry(0, 0, 300, 60);
  TLabel swatch(&band);
  swatch.setGeometry(10, 10, 32, 8);
  TLabel name(&band);
  name.setGeometry(50, 5, 200, 20);
  const struct {
    int printerType, series;
    QColor fill;
  } cases[] = {{1, 3, Rgb(GraphColors[3])}, {0, 9, Rgb(clSilver)}, {1, -1, QColor(Qt::black)}};
  for (const auto& c : cases) {
    nk::PrinterType = c.printerType;
    QImage image(300, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      TCanvas canvas(&image);
      DrawLegendSwatch(canvas, &swatch, &name, c.series, QStringLiteral("住宅ローン"), &band);
    }
    EXPECT_EQ(image.pixelColor(25, 14), c.fill) << c.series;
    EXPECT_GT(InkCount(image, QRect(50, 5, 200, 20)), 20) << c.series;
  }
}

}  // namespace
}  // namespace nktest
