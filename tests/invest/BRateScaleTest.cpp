// The price history's arithmetic: the value axis of its graphs and the first day of each period.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "invest/BRateView.h"
#include "platform/DateTime.h"

namespace nktest {
namespace {

TEST(BRateScale, CalcAxisScaleRoundsToWholeSteps) {
  struct Case {
    double max, min;
    int dec;
    double top, bottom, step;
  } cases[] = {
      // Equal values open to 1.2 and 0.8 of the value before rounding to steps.
      {1000, 1000, 0, 1200, 800, 100},
      {1.2345, 1.2345, 4, 1.5, 0.9, 0.1},
      // A maximum below one unit of the smallest digit: the top is that unit.
      {0.004, 0.002, 2, 0.01, 0.002, 0.001},
      {0.3, 0.1, 0, 1, 0.1, 0.1},
      {0.00005, 0.00002, 4, 0.001, 0, 0.0001},
      // Ordinary prices.
      {1800, 1500, 1, 1800, 1500, 100},
      {1834, 1502, 0, 1900, 1500, 100},
      {152.37, 141.02, 2, 160, 140, 10},
      // A bottom far below a top of one unit or less still gets about ten steps (a step of one
      // unit gave thousands of grid lines).
      {0, -7, 2, 0.01, -7, 0.701},
      {0.5, -2500, 0, 1, -2500, 250.1},
      {-3, -3, 4, 0.001, -3.6, 0.3601},
  };
  for (const Case& c : cases) {
    double top = c.max, bottom = c.min, step = 0;
    nk::CalcAxisScale(top, bottom, step, c.dec);
    EXPECT_NEAR(top, c.top, 1e-9) << c.max << " " << c.min << " d=" << c.dec;
    EXPECT_NEAR(bottom, c.bottom, 1e-9) << c.max << " " << c.min << " d=" << c.dec;
    EXPECT_NEAR(step, c.step, 1e-9) << c.max << " " << c.min << " d=" << c.dec;
  }
}

TEST(BRateScale, EveryDecimalCountEndsWithAPositiveStepCoveringTheValues) {
  // Four decimals used to give a step of 0 and a search that never ended.
  for (int d = 0; d <= 4; ++d)
    for (double v : {0.00001, 0.0123, 1.0, 149.87, 98765.4321, 1e12}) {
      double top = v * 1.05, bottom = v * 0.9, step = 0;
      nk::CalcAxisScale(top, bottom, step, d);
      EXPECT_GT(step, 0) << d << " " << v;
      EXPECT_GE(top, v * 1.05 - 1e-12) << d << " " << v;
      EXPECT_LE(bottom, v * 0.9 + 1e-12) << d << " " << v;
      const double steps = (top - bottom) / step;
      EXPECT_NEAR(steps, std::round(steps), 1e-6) << d << " " << v;
      EXPECT_LE(steps, 21) << d << " " << v;
    }
  double top = NAN, bottom = 0, step = 0;
  nk::CalcAxisScale(top, bottom, step, 2);
  EXPECT_EQ(step, 1);
}

TEST(BRateScale, SeriesValuesThatAreNotNumbersShowAsZeroAndHugeOnesAtTheAmountLimit) {
  // A damaged price table can hold any Double: the line and the axis must agree on every value.
  struct Case {
    std::vector<double> values, shown;
    double top, bottom, step;
  } cases[] = {
      {{100, NAN, 120}, {100, 0, 120}, 120, 0, 20},
      {{INFINITY, 5}, {0, 5}, 5, 0, 0.5},
      {{-INFINITY, -5}, {0, -5}, 1, -5, 0.6},
      // Beyond what an amount holds: the largest whole figure it holds on each side.
      {{1e300, -1e300}, {922337203685477, -922337203685477}, 9.3e14, -9.7e14, 1.9e14},
      {{9.1e14, 0}, {9.1e14, 0}, 9.1e14, -9e13, 1e14},  // within: as it is
      {{-30, -10}, {-30, -10}, 1, -30, 3.1},  // the top is at least 0
  };
  for (const Case& c : cases) {
    std::vector<double> values = c.values;
    double top = 0, bottom = 0, step = 0;
    nk::SeriesAxis(values, top, bottom, step, 0);
    EXPECT_EQ(values, c.shown) << c.values[0];
    EXPECT_NEAR(top, c.top, 1e-6) << c.values[0];
    EXPECT_NEAR(bottom, c.bottom, 1e-6) << c.values[0];
    EXPECT_NEAR(step, c.step, 1e-6) << c.values[0];
    for (double v : values) EXPECT_TRUE(v >= bottom && v <= top) << v;
  }
}

TEST(BRateScale, LabelsShowAtLeastTheGraphsDecimals) {
  // The rate graph of a currency without decimals labels with two.
  std::vector<nk::AxisLabel> labels = nk::AxisLabels(1.2, 0.8, 0.1, 2);
  QStringList texts;
  for (const auto& l : labels) texts << l.Text;
  EXPECT_EQ(texts, QStringList({"0.80", "0.90", "1.00", "1.10", "1.20"}));
  labels = nk::AxisLabels(1900, 1500, 100, 0);
  ASSERT_EQ(labels.size(), 5u);
  EXPECT_EQ(labels.back().Text, "1,900");
  EXPECT_EQ(nk::AxisLabels(0.001, 0, 0.0001, 4).at(3).Text, "0.0003");
  EXPECT_TRUE(nk::AxisLabels(1, 2, 0.5, 0).empty());
}

TEST(BRateScale, PeriodsStartTheDayAfterTheSameDayBackClampedToTheMonthsEnd) {
  const auto day = [](int y, int m, int d) { return nk::EncodeDate(y, m, d); };
  struct Case {
    TDateTime date;
    TBRateDateType type;
    TDateTime start;
  } cases[] = {
      {day(2024, 3, 31), dtWeek, day(2024, 3, 25)},
      {day(2024, 3, 31), dtMonth, day(2024, 3, 1)},   // back to 2/29, then the day after
      {day(2023, 3, 29), dtMonth, day(2023, 3, 1)},   // 2/28 of a common year
      {day(2024, 5, 15), dtMonth, day(2024, 4, 16)},
      {day(2024, 3, 31), dt3Month, day(2024, 1, 1)},
      {day(2024, 3, 31), dt6Month, day(2023, 10, 1)},
      {day(2024, 2, 29), dtYear, day(2023, 3, 1)},
      {day(2024, 3, 31), dt2Year, day(2022, 4, 1)},
      {day(2024, 1, 10), dt3Year, day(2021, 1, 11)},
      {day(2024, 1, 10), static_cast<TBRateDateType>(9), day(2023, 10, 11)},  // unknown: 3 months
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::BRatePeriodStart(c.date, c.type), c.start) << nk::DateToText(c.date).toStdString() << " " << c.type;
}

TEST(BRateScale, TickDaysByPeriod) {
  const auto day = [](int y, int m, int d) { return nk::EncodeDate(y, m, d); };
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 3, 7), dtWeek));
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 3, 26), dtMonth));
  EXPECT_FALSE(nk::BRateTickDay(day(2024, 3, 27), dtMonth));
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 3, 21), dt3Month));
  EXPECT_FALSE(nk::BRateTickDay(day(2024, 3, 16), dt3Month));
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 3, 16), dt6Month));
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 11, 1), dtYear));
  EXPECT_FALSE(nk::BRateTickDay(day(2024, 12, 1), dtYear));
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 10, 1), dt2Year));
  EXPECT_FALSE(nk::BRateTickDay(day(2024, 11, 1), dt2Year));
  EXPECT_TRUE(nk::BRateTickDay(day(2024, 7, 1), dt3Year));
  EXPECT_FALSE(nk::BRateTickDay(day(2024, 4, 1), dt3Year));
}

}  // namespace
}  // namespace nktest
