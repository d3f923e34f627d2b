// The price-history report: its value axis and periods as tables, then the window opened by the
// program's request routine over a work copy with a month of prices and rates: every plotted
// day's value is the stored value in force, the lines are drawn where the values lie, the legend
// reads the holding row, and the printed page carries the names, amounts and dates.
#include <QLabel>

#include <cmath>

#include "common/DrawnTexts.h"
#include "common/Pixels.h"
#include "controls/CompoEsControls.h"
#include "platform/PaintBox.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "reports/views/GraphReportPrn.h"
#include "reports/views/Report38.h"
#include "tests/reports/frame/PdfPrinterFixture.h"
#include "tests/reports/views/InvestGraphFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

TEST(Report38Axis, AxisRangeRoundsToWholeStepsForEveryDecimalCount) {
  struct Case {
    double max, min;
    int decimals;
    double top, bottom, step;
  } cases[] = {
      {1230, 950, 0, 1300, 900, 100},        // prices from 950 to 1,230
      {1000, 1000, 0, 1200, 800, 100},       // equal prices are widened
      {152.37, 141.02, 2, 160, 140, 10},
      {1.2345, 1.2301, 4, 1.3, 1.2, 0.1},    // four decimals end
      {0.004567, 0.004123, 6, 0.0046, 0.0041, 0.0001},  // six decimals end with the finest step
      {0.00005, 0.00002, 6, 0.001, 0, 0.0001},
      {0, 0, 0, 1, 0, 0.1},                  // a brand priced 0 throughout
  };
  for (const Case& c : cases) {
    double interval = 0, top = c.max, bottom = c.min;
    AxisRange(interval, top, bottom, c.decimals);
    EXPECT_NEAR(top, c.top, 1e-9) << c.max << ".." << c.min << " d" << c.decimals;
    EXPECT_NEAR(bottom, c.bottom, 1e-9) << c.max << ".." << c.min << " d" << c.decimals;
    EXPECT_NEAR(interval, c.step, 1e-9) << c.max << ".." << c.min << " d" << c.decimals;
  }
}

TEST(Report38Axis, PeriodsEndOnTheValuationDate) {
  const auto day = [](int y, int m, int d) { return nk::EncodeDate(y, m, d); };
  struct Case {
    TBRateDateType type;
    TDateTime start;
  } cases[] = {
      {dtWeek, day(2024, 3, 25)},  {dtMonth, day(2024, 3, 1)},   // back to 29 February, then a day on
      {dt3Month, day(2024, 1, 1)}, {dt6Month, day(2023, 10, 1)}, {dtYear, day(2023, 4, 1)},
      {dt2Year, day(2022, 4, 1)},  {dt3Year, day(2021, 4, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(nk::BRatePeriodStart(day(2024, 3, 31), c.type), c.start) << c.type;
}

TEST(Report38Legend, HeldAmountsShowTheirFigureOrMarksPastTheRange) {
  // The held row's fields 8, 10, 11, 14, 15, 17 as the investment list writes them (a sum past what
  // an amount holds with all its digits) or as an outside file may hold them. The investment, value
  // and profit show "#" marks where their figure is past the range or stopped at its end, as the
  // analysis window and the investment list do; the quantity and prices are numbers, not amounts,
  // and show their figure; a field no number holds is 0, never thousands of digits or "inf".
  const QString marks(17, u'#');
  struct Case {
    QString field;
    int legendRow;
    QString text;
    bool loss;  // when the field is the gain or loss
  } cases[] = {
      {"1,180", 6, "1,180", false},
      {"0.000001", 3, "0.000001", false},
      {"910,000,000,000,000", 4, "910,000,000,000,000", false},
      {"-922,337,203,685,477", 8, "-922,337,203,685,477", true},
      {"922337203685477.5806", 7, "922,337,203,685,478", false},  // just inside the range
      {"922337203685477.5807", 7, marks, false},                  // stopped at the range's end
      {"-922337203685477.5808", 8, marks, true},
      {"1800000000000000", 4, marks, false},                      // two purchases of 900 trillion
      {"2000000000000000", 7, marks, false},
      {"12345678901234567890123.5", 7, marks, false},
      {"-1200000000000000", 8, marks, true},
      {"1e400", 7, marks, false},
      {"-1e30", 8, marks, true},
      {"1e99999", 8, "0", false},  // beyond any number: 0, not a loss
      {"-12,500", 8, "-12,500", true},
      {"2e+18", 3, "2,000,000,000,000,000,000", false},  // a quantity past the amount range
      {"1.8e+15", 5, "1,800,000,000,000,000", false},    // an average price past it
      {"1e99999", 6, "0", false},
  };
  static constexpr int kField[] = {0, 0, 0, 8, 10, 11, 14, 15, 17};
  for (const Case& c : cases) {
    QStringList fields(17, QStringLiteral("0"));
    fields[kField[c.legendRow] - 1] = c.field;
    const QString row = fields.join(u'\t');
    EXPECT_EQ(BRateHoldingText(row, c.legendRow, 0), c.text) << c.field.toStdString();
    if (c.legendRow == 8) {
      EXPECT_EQ(BRateHoldingLoss(row), c.loss) << c.field.toStdString();
    }
  }
}

// A legend amount too wide for its label on the printed page (a 192-dpi page: two page pixels a
// screen pixel): only whole "#" marks, inside the label, however many of them the label holds.
TEST(Report38Legend, PrintedAmountTooWideShowsOnlyWholeMarksInsideItsLabel) {
  nk::InstallFontSubstitutions();
  ScopedPdfPrinter printer(192);
  QWidget band;
  band.setGeometry(0, 0, 400, 100);
  TLabel label(&band);
  label.setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 18));
  const int mark = QFontMetrics(label.font()).horizontalAdvance(u'#');
  for (const double marks : {3.5, 5.3, 9.7}) {
    SCOPED_TRACE(marks);
    const int width = static_cast<int>(marks * mark);
    label.setGeometry(20, 10, width, 30);
    const TRect column = PrinterRectOf(20, 10, 20 + width, 40, &band, 0, 0);
    QImage page(column.Right + 100, column.Bottom + 40, QImage::Format_RGB32);
    const auto draw = [&](const QString& text) {
      page.fill(Qt::white);
      TCanvas canvas(&page);
      canvas.PixelsPerInch = 192;
      DrawInLabel(canvas, &label, text, 0, DT_RIGHT, clBlack);
    };
    // The ink of one whole mark, and the step from one mark to the next.
    const auto inkOf = [&](const QString& text) {
      draw(text);
      const auto runs = InkColumns(page, page.rect());
      return runs.empty() ? -1 : runs.back().second - runs.front().first + 1;
    };
    const int whole = inkOf(QStringLiteral("#"));
    const int step = inkOf(QStringLiteral("##")) - whole;
    ASSERT_GT(whole, 0);
    ASSERT_GT(step, 3);
    draw(QStringLiteral("123,456,789,012,345,678"));
    const auto ink = InkColumns(page, page.rect());
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.front().first, column.Left);
    EXPECT_LT(ink.back().second, column.Right);
    // k whole marks: one mark's ink and k - 1 steps, give or take a pixel of rounding.
    const int span = ink.back().second - ink.front().first + 1;
    const int k = (span - whole + step / 2) / step + 1;
    EXPECT_LE(std::abs(span - whole - (k - 1) * step), 1)
        << "the first mark is cut: " << span << " pixels of ink, " << whole << " a mark, " << step << " a step";
  }
}

// An amount its label shows whole in the window reaches the 192-dpi page whole, as a legend's
// amount and as a band label's (the printer's digits may come out a little wider than the
// window's): never as the "#" marks of a figure too wide for the label.
TEST(Report38Legend, PrintedAmountTheWindowShowsWholeIsPrintedWhole) {
  nk::InstallFontSubstitutions();
  ScopedPdfPrinter printer(192);
  QWidget band;
  band.setGeometry(0, 0, 1200, 100);
  enum class Way { Legend, BandLabel };
  for (const Way way : {Way::Legend, Way::BandLabel})
    for (const int points : {9, 10, 11, 12, 18})
      for (const char* figure : {"1,234,567", "12,345,678,901", "123,456,789,012,345"}) {
        SCOPED_TRACE(testing::Message() << (way == Way::Legend ? "legend " : "band label ") << points << " " << figure);
        TLabel label(&band);
        label.setFont(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), points));
        label.Transparent = true;
        label.Alignment = taRightJustify;
        label.Holds = TLabel::Fit::Amount;
        const QString text = QString::fromLatin1(figure);
        label.setGeometry(20, 10, QFontMetrics(label.font()).horizontalAdvance(text), 30);
        label.SetCaption(text);
        ASSERT_EQ(label.ShownCaption(), text) << "whole in the window";
        TextRecordingDevice page(2600, 200);
        {
          TCanvas canvas(&page);
          canvas.PixelsPerInch = 192;
          if (way == Way::Legend) DrawInLabel(canvas, &label, text, 0, DT_RIGHT, clBlack);
          else DrawBandControls(canvas, &band, 0, 0);
        }
        QStringList drawn;
        for (const DrawnText& t : page.Texts()) drawn << t.text;
        EXPECT_EQ(drawn.join(u'|'), text);
      }
}

class Report38Test : public InvestGraphTest {
 protected:
  void SetUp() override {
    InvestGraphTest::SetUp();
    const auto day = [](int m, int d) { return nk::EncodeDate(2024, m, d); };
    // The stock: a price before the month, then five changes within it.
    PutBRate("10001", day(2, 20), 1000);
    PutBRate("10001", day(3, 4), 950);
    PutBRate("10001", day(3, 8), 1100);
    PutBRate("10001", day(3, 15), 1230);
    PutBRate("10001", day(3, 22), 1010);
    PutBRate("10001", day(3, 27), 1180);
    PutMRate("US", day(2, 1), 148.5);
    PutMRate("US", day(3, 11), 151.25);
    PutMRate("US", day(3, 25), 149.8);
  }
  QList<QPair<QString, QString>> Keys(int dateType) const {
    return {{"BRateIndex", "0"},         {"BRateBrand", "10001"}, {"BRateMType", "US"},
            {"BRateDateType", QString::number(dateType)}, {"BrandName", "トヨタ"}, {"MTypeName", "米ドル"}};
  }
  // A held brand's row: quantity 300, invested 315,000, average 1,050, price 1,180, valuation
  // 354,000, gain GainText.
  static QStringList Rows(const QString& gain) {
    QStringList f(17, QStringLiteral("0"));
    f[0] = QStringLiteral(".210001");
    f[1] = QStringLiteral("トヨタ");
    f[7] = QStringLiteral("300");
    f[9] = QStringLiteral("315,000");
    f[10] = QStringLiteral("1,050");
    f[13] = QStringLiteral("1,180");
    f[14] = QStringLiteral("354,000");
    f[16] = gain;
    return {f.join(u'\t')};
  }
};

TEST_F(Report38Test, EachPlottedDayIsTheStoredValueInForceAndIsDrawnThere) {
  ScopedMessageResponder messages;
  QStringList captions, legend;
  bool checked = false;
  const bool opened = Open(3, Keys(dtMonth), "BRATE", Rows("39,000"), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport38Form*>(w);
    ASSERT_NE(form, nullptr);
    captions << form->InvestDateLabel->text() << form->TypeLabel->text() << form->MTypeNameLabel->text();
    EXPECT_EQ(form->PeriodStart, nk::EncodeDate(2024, 3, 1));
    ASSERT_EQ(form->PeriodSize, 31);
    ASSERT_EQ(form->BRate.Value.size(), 31u);
    for (int i = 0; i < 31; ++i) {
      EXPECT_EQ(form->BRate.Value[i], InForce("10001", form->PeriodStart + i)) << i;
      EXPECT_EQ(form->MRate.Value[i], InForce("US", form->PeriodStart + i)) << i;
    }
    EXPECT_EQ(form->BRate.Max, 1300);
    EXPECT_EQ(form->BRate.Min, 900);
    EXPECT_EQ(form->BRate.Interval, 100);
    // The lines pass through each day's point (width 2: the pixel or its neighbour below).
    const QImage image = form->GraphPaintBox1->grab().toImage();
    const TRect& R = form->BRateGraphRect;
    for (int i = 0; i < 31; i += 5) {
      const int x = form->DayX(R, i);
      const int y = R.Bottom - static_cast<int>(std::lrint((R.Bottom - R.Top) / 400.0 * (form->BRate.Value[i] - 900)));
      const bool blue = image.pixelColor(x, y) == QColor(0, 0, 255) || image.pixelColor(x, y + 1) == QColor(0, 0, 255);
      EXPECT_TRUE(blue) << "day " << i << " at " << x << "," << y;
    }
    for (int row = 1; row <= 8; ++row) legend << form->GetLegendCells(1, row);
    Screenshot(w, QStringLiteral("report38.png"));
    checked = true;
  },
  [&](QWidget* w) { UserClick(dynamic_cast<TReport38Form*>(w)->PrintBtn); },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_TRUE(checked);
  EXPECT_EQ(captions, QStringList({"評価日:2024/03/31", "相場価格の推移：トヨタ", "米ドル"}));
  EXPECT_EQ(legend, QStringList({"株式", "円", "300", "315,000", "1,050", "1,180", "354,000", "39,000"}));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'/').toStdString();

  const QString text = PdfText(QStringLiteral("report38.pdf"));
  for (const char* want : {"評価日:2024/03/31", "相場価格の推移：トヨタ", "米ドル", "315,000", "354,000", "39,000",
                           "1,300", "24/03/01", "24/03/31", "150.00", "時価評価額は評価日の相場価格で計"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
}

// A holding valued past what an amount holds, as the investment list writes it: 2,000,000,000,000
// units bought for 800,000,000,000,000 and priced 1,000, its value and profit written with all their
// digits. The legend shows the investment and prices as digits and "#" marks for the value and profit,
// as the analysis window does, on the screen and on the printed page; never the range's end. The
// report writes no files.
TEST_F(Report38Test, AHoldingValuedPastTheRangeShowsMarks) {
  QStringList f(17, QStringLiteral("0"));
  f[0] = QStringLiteral(".210001");
  f[1] = QStringLiteral("トヨタ");
  f[7] = QStringLiteral("2000000000000");
  f[9] = QStringLiteral("800000000000000");
  f[10] = QStringLiteral("400");
  f[13] = QStringLiteral("1000");
  f[14] = QStringLiteral("2000000000000000");
  f[16] = QStringLiteral("1200000000000000");
  ScopedMessageResponder messages;
  QStringList legend;
  bool fileOut = true;
  const bool opened = Open(3, Keys(dtMonth), "BRATE", {f.join(u'\t')}, {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport38Form*>(w);
    ASSERT_NE(form, nullptr);
    for (int row = 3; row <= 8; ++row) legend << form->GetLegendCells(1, row);
    EXPECT_FALSE(form->LegendCellRed(8));
    fileOut = form->FileOutBtn->isEnabled();
    Screenshot(w, QStringLiteral("report38_past_the_range.png"));
  },
  [&](QWidget* w) { UserClick(dynamic_cast<TReport38Form*>(w)->PrintBtn); },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  const QString marks(17, u'#');
  EXPECT_EQ(legend, QStringList({"2,000,000,000,000", "800,000,000,000,000", "400", "1,000", marks, marks}));
  EXPECT_FALSE(fileOut);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'/').toStdString();
  const QString text = PdfText(QStringLiteral("report38_past_the_range.pdf"));
  EXPECT_TRUE(text.contains(QStringLiteral("#####"))) << text.toStdString();
  for (const char* absent : {"922,337", "2,000,000,000,000,000", "1,200,000,000,000,000"})
    EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << "\n" << text.toStdString();
}

// Three months to 2024/03/31: the days before the first stored price (2024/02/20) and before the
// first stored rate (2024/02/01) are 0, which pulls each axis down to 0, and the line runs there.
TEST_F(Report38Test, DaysBeforeTheFirstStoredValueAreZero) {
  ScopedMessageResponder messages;
  bool checked = false;
  const bool opened = Open(3, Keys(dt3Month), "BRATE", Rows("39,000"), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport38Form*>(w);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PeriodStart, nk::EncodeDate(2024, 1, 1));
    const struct {
      const char* key;
      TDateTime first;
      const RateSeries& series;
    } cases[] = {{"10001", nk::EncodeDate(2024, 2, 20), form->BRate}, {"US", nk::EncodeDate(2024, 2, 1), form->MRate}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.key);
      ASSERT_EQ(c.series.Value.size(), size_t(form->PeriodSize));
      for (int i = 0; i < form->PeriodSize; ++i) {
        const TDateTime day = form->PeriodStart + i;
        EXPECT_EQ(c.series.Value[i], day < c.first ? 0.0 : InForce(c.key, day)) << nk::DateToText(day).toStdString();
      }
      EXPECT_LE(c.series.Min, 0.0);
    }
    // The brand's line lies on the zero line on the first day.
    const QImage image = form->GraphPaintBox1->grab().toImage();
    const TRect& R = form->BRateGraphRect;
    const RateSeries& b = form->BRate;
    const int x = form->DayX(R, 0);
    const int y = R.Bottom - static_cast<int>(std::lrint((R.Bottom - R.Top) / (b.Max - b.Min) * (0 - b.Min)));
    const bool blue = image.pixelColor(x, y) == QColor(0, 0, 255) || image.pixelColor(x, y + 1) == QColor(0, 0, 255);
    EXPECT_TRUE(blue) << x << "," << y;
    Screenshot(w, QStringLiteral("report38_before_first.png"));
    checked = true;
  },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'/').toStdString();
}

TEST_F(Report38Test, DateLabelsFallOnTheTickDaysOfEachPeriod) {
  struct Case {
    TBRateDateType type;
    QStringList inner;  // labelled days between the first and the last, in a wide plot
  } cases[] = {
      {dtWeek, {"24/03/26", "24/03/27", "24/03/28", "24/03/29", "24/03/30"}},
      {dtMonth, {"24/03/06", "24/03/11", "24/03/16", "24/03/21", "24/03/26"}},
      {dt3Month, {"24/01/11", "24/01/21", "24/02/01", "24/02/11", "24/02/21", "24/03/01", "24/03/11", "24/03/21"}},
      {dtYear, {"23/05/01", "23/07/01", "23/09/01", "23/11/01", "24/01/01", "24/03/01"}},
      {dt3Year, {"21/07/01", "22/01/01", "22/07/01", "23/01/01", "23/07/01", "24/01/01"}},
  };
  for (const Case& c : cases) {
    QStringList got;
    Open(3, Keys(c.type), "BRATE", {}, {[&](QWidget* w) {
      auto* form = dynamic_cast<TReport38Form*>(w);
      ASSERT_NE(form, nullptr);
      const std::vector<int> days = form->LabelledDays(TRect(0, 0, 100000, 100));
      for (size_t k = 1; k + 1 < days.size(); ++k)
        got << nk::FormatDateTime(u"yy/mm/dd", form->PeriodStart + days[k]);
      ASSERT_FALSE(days.empty());
      EXPECT_EQ(days.front(), 0);
      EXPECT_EQ(days.back(), form->PeriodSize - 1);
    }});
    EXPECT_EQ(got, c.inner) << c.type;
  }
}

TEST_F(Report38Test, ALossIsRedOnlyWhileMinusColorIsRedAndABrandWithoutPricesIsFlat) {
  QStringList legend;
  bool red = false;
  Open(3, Keys(dtWeek), "BRATE", Rows("-12,500"), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport38Form*>(w);
    red = form->LegendCellRed(8);
    legend << form->GetLegendCells(1, 8);
  }});
  EXPECT_EQ(legend, QStringList({"-12,500"}));

  // A bond first priced within the period: the days before show 0.
  PutBRate("30001", nk::EncodeDate(2024, 3, 20), 98.5);
  PutBRate("30001", nk::EncodeDate(2024, 3, 28), 99.25);
  Open(3, {{"BRateIndex", "-1"}, {"BRateBrand", "30001"}, {"BRateMType", "US"}, {"BRateDateType", "1"}}, "BRATE", {},
       {[&](QWidget* w) {
         auto* form = dynamic_cast<TReport38Form*>(w);
         for (int i = 0; i < form->PeriodSize; ++i) {
           const TDateTime day = form->PeriodStart + i;
           EXPECT_EQ(form->BRate.Value[i], day < nk::EncodeDate(2024, 3, 20) ? 0.0 : InForce("30001", day)) << i;
         }
         EXPECT_EQ(form->BRate.Value[0], 0.0);
       }});
  EXPECT_EQ(red, nk::ColorToRGB(MinusColor) == clRed);

  // A brand without prices and no holding row: a flat 0 on -1 .. 1, the price of the day shown.
  QList<QPair<QString, QString>> keys = {{"BRateIndex", "-1"}, {"BRateBrand", "40001"}, {"BRateMType", "EU"},
                                         {"BRateDateType", "9"}};
  Open(3, keys, "BRATE", {}, {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport38Form*>(w);
    EXPECT_EQ(form->BRateDateType, dt3Month) << "an unknown period reads as three months";
    EXPECT_EQ(form->BRate.Max, 1);
    EXPECT_EQ(form->BRate.Min, -1);
    EXPECT_EQ(form->BRate.Interval, 1);
    for (double v : form->BRate.Value) EXPECT_EQ(v, 0);
    EXPECT_EQ(form->GetLegendCells(1, 3), "0");
    EXPECT_EQ(form->GetLegendCells(1, 4), "");
    EXPECT_EQ(form->GetLegendCells(1, 1), "その他");
    EXPECT_EQ(form->MRate.Max, 1) << "a currency without rates is flat too";
  }});
}

// The analysis with its date emptied sends no date: the report then shows what an empty analysis
// shows (no day of 1899 under the graphs, no stored price or rate on them, an empty legend), also
// when the request names a brand and a currency with stored values.
TEST_F(Report38Test, WithoutAValuationDateTheGraphsAreThoseOfNoData) {
  investDate_.clear();
  const QList<QPair<QString, QString>> requests[] = {
      {{"BRateIndex", "-1"}, {"BRateBrand", ""}, {"BRateMType", "US"}, {"BRateDateType", "2"}},
      Keys(dtMonth),
  };
  for (const auto& keys : requests) {
    SCOPED_TRACE(keys[1].second.toStdString());
    bool checked = false;
    Open(3, keys, "BRATE", Rows("39,000"), {[&](QWidget* w) {
      auto* form = dynamic_cast<TReport38Form*>(w);
      ASSERT_NE(form, nullptr);
      EXPECT_EQ(form->InvestDateLabel->text(), "評価日:");
      for (const RateSeries* s : {&form->BRate, &form->MRate}) {
        EXPECT_EQ(s->Max, 1);
        EXPECT_EQ(s->Min, -1);
        EXPECT_EQ(s->Interval, 1);
        for (double v : s->Value) EXPECT_EQ(v, 0);
      }
      EXPECT_TRUE(form->LabelledDays(form->BRateGraphRect).empty());
      for (int row = 1; row <= 8; ++row) EXPECT_EQ(form->GetLegendCells(1, row), "") << row;
      Screenshot(w, QStringLiteral("report38_no_date.png"));
      checked = true;
    },
    [&](QWidget* w) { UserClick(dynamic_cast<TReport38Form*>(w)->PrintBtn); },
    [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
    EXPECT_TRUE(checked);
    const QString text = PdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("相場価格の推移"))) << text.toStdString();
    for (const char* absent : {"99/", "00/01/", "1,000", "148.5", "株式"})
      EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << "\n" << text.toStdString();
  }
}

}  // namespace
}  // namespace nktest
