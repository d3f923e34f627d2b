// The loan payment trend graph: the stacked bars and the balance line against the principal and
// interest the test sums from the loan's own lines (written through the loan engine calls), the
// two axes sharing their grid lines, running totals, the period types a period allows, the loan
// labels, the window driven by a user, and the printed page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QLabel>
#include <QtTest/QTest>

#include <functional>

#include "controls/CompoEsControls.h"
#include "controls/TStringListEs.h"
#include "graphs/Graph09.h"
#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "platform/Fonts.h"
#include "tests/common/DrawnTexts.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/BarFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

// One month's payment: the principal line (the loan account's side of the transfer from the
// savings account) and the interest line, on the 27th.
struct Payment {
  const char* date;
  double principal, interest;
};
const Payment kPayments[] = {
    {"2024/04/27", 50000, 800}, {"2024/05/27", 50000, 790}, {"2024/06/27", 50000, 3000},
    {"2024/07/27", 50000, 770}, {"2024/08/27", 50000, 760}, {"2024/09/27", 50000, 750},
};
constexpr double kOpening = 30000000;  // the loan account's opening balance, as a debt

TEST(LoanGraphRules, MonthsOnlyWithinFiveFiscalYears) {
  StartMonthOfYear = 4;
  StartDayOfMonth = 1;
  MonthOfStartDay = QStringLiteral("Current");
  const auto D = [](int y, int m, int d) { return nk::EncodeDate(y, m, d); };
  const struct {
    TDateTime d1, d2;
    bool months;
  } cases[] = {{D(2020, 4, 1), D(2025, 3, 31), true},   // five fiscal years
               {D(2020, 4, 1), D(2025, 4, 1), false},   // a sixth begins
               {D(2020, 3, 31), D(2024, 3, 31), true},  // fiscal 2019 to 2023
               {D(2020, 3, 31), D(2024, 4, 1), false}};
  for (const auto& c : cases) EXPECT_EQ(LoanMonthsAllowed(c.d1, c.d2), c.months) << nk::DateToText(c.d2).toStdString();
}

TEST(LoanGraphRules, BalanceAxisTakesAWholeMultipleOfTheBarAxis) {
  const auto Y = [](double v) { return Currency::FromDouble(v); };
  const struct {
    double max1, min1, max2;
    int64_t b;
  } cases[] = {{100000, 0, 230000, 3}, {100000, -20000, 230000, 3}, {50000, 0, 50000, 1}, {10000, 0, 10000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max2);
    const LoanAxes a = LoanAxisScale(Y(c.max1), Y(c.min1), Y(c.max2));
    Currency max1 = Y(c.max1), min1 = Y(c.min1);
    const Currency step1 = ValueAxisStep(max1, min1);
    EXPECT_EQ(a.Max1, max1);
    EXPECT_EQ(a.Step1, step1);
    EXPECT_EQ(a.Max2, max1 * c.b);
    EXPECT_EQ(a.Min2, min1 * c.b);
    EXPECT_EQ(a.Step2, step1 * c.b);
    EXPECT_GE(a.Max2, Y(c.max2));
  }
}

// A balance near the range's end: the right axis still holds it, and each of its grid figures is
// the left one's times the ratio, its end stopped at the range's end.
TEST(LoanGraphRules, BalanceAxisHoldsABalanceNearTheRangesEnd) {
  const struct {
    int64_t max1, max2;  // ten-thousandths
  } cases[] = {{100'000'000, 9'000'000'002'858'200'000},
               {123'456'789'000, INT64_MAX},
               {9'000'000'000'000'000'000, INT64_MAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.max2);
    const LoanAxes a = LoanAxisScale(Currency::FromRaw(c.max1), Currency(), Currency::FromRaw(c.max2));
    EXPECT_GE(a.Max2.raw, c.max2);
    EXPECT_GE(a.Max1.raw, c.max1);
    EXPECT_GT(a.Ratio, 0);
    EXPECT_GE(static_cast<__int128>(a.Max1.raw) * a.Ratio, static_cast<__int128>(c.max2));
    EXPECT_GT(a.Step2.raw, 0);
  }
}

// A month whose interest and principal are each 900,000,000,000,000: the stacked bar's sum stops
// at the range's end, the left axis reaches it, nothing lies below zero and the bar stays in the
// plot.
TEST(LoanGraphRules, AStackedBarPastTheAmountRangeStaysInThePlot) {
  const Currency huge = Currency::FromInt(900'000'000'000'000);
  TLoanPlot plot;
  plot.Values = {{huge, huge, huge}, {Currency::FromInt(1000), Currency::FromInt(2000), huge}};
  plot.LayOut(800, 400);
  EXPECT_EQ(plot.Max1.raw, INT64_MAX);
  EXPECT_EQ(plot.Min1, Currency());
  const TRect& g = plot.Rect;
  for (int bar = 0; bar < 2; ++bar) {
    SCOPED_TRACE(bar);
    const TRect r = plot.BarRect(0, bar);
    EXPECT_GE(std::min(r.Top, r.Bottom), g.Top);
    EXPECT_LE(std::max(r.Top, r.Bottom), g.Bottom);
  }
  EXPECT_LT(plot.BarRect(0, 0).Top, plot.BarRect(0, 1).Top);  // interest stacked over principal
}

class LoanGraphTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("2020/03/01\t30000000\t00000123")));
    {
      nk::OpenedTable open(*engine_->ActualTable, 2);
      int n = 1;
      for (const Payment& p : kPayments) {
        const QString date = QString::fromLatin1(p.date);
        engine_->LoanActualWrite(QStringLiteral("00000123%1").arg(n++, 4, 10, QLatin1Char('0')),
                                 Line(date, QStringLiteral("2A000008"), QStringLiteral("1A000001"), p.principal,
                                      QStringLiteral("2000000"), -p.principal));
        engine_->LoanActualWrite(QStringLiteral("00000123%1").arg(n++, 4, 10, QLatin1Char('0')),
                                 Line(date, QStringLiteral("2A000008"), QStringLiteral("7A000004"), -p.interest,
                                      QStringLiteral("3000000")));
      }
    }
    engine_->ViewerMake(false);
    HandKind(Kind::LoanGraph);
  }
  void PrepareLoan(const QString& from = QStringLiteral("2024/04/01"), const QString& to = QStringLiteral("2024/09/30")) {
    Prepare(kLoan, {{QStringLiteral("2A000008"), QStringLiteral("住宅ローン"), QStringLiteral("2A000008")}}, from, to);
  }
  static QImage LoanPicture(TGraph09Form& f, QSize size = QSize(900, 500)) {
    return PaintBoxPicture(f, size);
  }
  // y on an axis from its ends, as the test works it out.
  static int Y(const TGraph09Form& f, double v, Currency max, Currency min) {
    const TRect& g = f.PlotRect();
    return g.Bottom - static_cast<int>(std::lrint(g.Height() / (max.ToDouble() - min.ToDouble()) * (v - min.ToDouble())));
  }
  static bool Dark(const QImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      if (qGray(image.pixel(x, y + dy)) < 60) return true;
    return false;
  }
};

TEST_F(LoanGraphTest, StackedBarsAndTheBalanceLine) {
  PrepareLoan();
  auto form = Open<TGraph09Form>(QSize(1100, 650));
  ASSERT_EQ(form->PageCount, 1);
  ASSERT_EQ(form->LoanPeriodType(), ptMonth);
  for (bool total : {false, true}) {
    SCOPED_TRACE(total);
    form->TotalCheckBox->setChecked(total);
    form->GraphDisp();
    const QImage image = LoanPicture(*form);
    ASSERT_EQ(form->Periods(), 6);
    double interest = 0, principal = 0, balance = kOpening;
    for (int p = 0; p < 6; ++p) {
      SCOPED_TRACE(p);
      const Payment& pay = kPayments[p];
      interest = total ? interest + pay.interest : pay.interest;
      principal = total ? principal + pay.principal : pay.principal;
      // The interest line on the loan account raises the balance by its amount.
      balance = balance - pay.principal + pay.interest;
      const auto& v = form->LoanValues()[p];
      EXPECT_EQ(v[0], Currency::FromDouble(interest));
      EXPECT_EQ(v[1], Currency::FromDouble(principal));
      EXPECT_EQ(v[2], Currency::FromDouble(balance));
      // The principal bar from zero, the interest bar stacked on it.
      const TRect b1 = form->LoanBarRect(p, 1), b0 = form->LoanBarRect(p, 0);
      EXPECT_EQ(b1.Top, Y(*form, principal, form->Loan().Max1, form->Loan().Min1));
      EXPECT_EQ(b1.Bottom, Y(*form, 0, form->Loan().Max1, form->Loan().Min1));
      EXPECT_EQ(b0.Top, Y(*form, principal + interest, form->Loan().Max1, form->Loan().Min1));
      EXPECT_EQ(b0.Bottom, b1.Top);
      // The balance's point in the slot's middle, on the right axis.
      const TPoint pt = form->BalancePoint(p);
      const TRect& g = form->PlotRect();
      EXPECT_EQ(pt.X, g.Left + static_cast<int>(std::lrint(g.Width() / 6.0 * (p + 0.5))));
      EXPECT_EQ(pt.Y, Y(*form, balance, form->Loan().Max2, form->Loan().Min2));
      if (p > 0 && p < 5) EXPECT_TRUE(Dark(image, pt.X, pt.Y));
    }
    // The June interest of 3,000 stands 3,000 above the principal.
    EXPECT_EQ(form->LoanValues()[2][0] - (total ? form->LoanValues()[1][0] : Currency()), Currency::FromInt(3000));
    // The grid lines of both axes coincide.
    EXPECT_EQ(form->Loan().Max2.raw % form->Loan().Max1.raw, 0);
    const int64_t b = form->Loan().Max2.raw / form->Loan().Max1.raw;
    EXPECT_EQ(form->Loan().Step2, form->Loan().Step1 * b);
  }
}

TEST_F(LoanGraphTest, LoanLabelsFollowTheAccountsStart) {
  PrepareLoan();
  auto form = Open<TGraph09Form>();
  EXPECT_TRUE(form->LoanLabelsPlain());
  EXPECT_EQ(form->NameLabel4->text(), QStringLiteral("借入日：2020/03/01"));
  EXPECT_EQ(form->NameLabel5->text(), QStringLiteral("借入額：30,000,000"));
  EXPECT_TRUE(form->NameLabel4S->text().isEmpty());
  // An account that starts after the loan: its start and opening balance, the loan in brackets.
  ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("2010/03/01\t35000000\t00000123")));
  form->GraphDisp();
  EXPECT_FALSE(form->LoanLabelsPlain());
  EXPECT_EQ(form->NameLabel4->text(), QStringLiteral("開始日：2015/04/01"));
  EXPECT_EQ(form->NameLabel5->text(), QStringLiteral("開始残高：30,000,000"));
  EXPECT_EQ(form->NameLabel4S->text(), QStringLiteral("(借入日：2010/03/01)"));
  EXPECT_EQ(form->NameLabel5S->text(), QStringLiteral("(借入額：35,000,000)"));
  Shot(form.get(), QStringLiteral("ローン_開始残高.png"));
  // Without its entry the loan shows no date and no interest, and nothing breaks.
  ASSERT_TRUE(nk::DeleteAccInfo(QStringLiteral("2A000008")));
  form->GraphDisp();
  EXPECT_EQ(form->Loan().LoanDate, 0);
  EXPECT_EQ(form->Loan().LoanCarry, Currency());
}

// A loan amount the heading's room on the panel cannot hold gives way to the "#" marks; the
// figure is never shown cut by the panel's edge.
TEST_F(LoanGraphTest, AHugeLoanAmountInAHeadingCutByThePanelShowsTheMark) {
  PrepareLoan();
  ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("2020/03/01\t900000000000000\t00000123")));
  auto form = Open<TGraph09Form>();
  form->show();
  const struct {
    int width;
    bool whole;
  } cases[] = {{1400, true}, {860, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    form->resize(c.width, 600);
    QApplication::processEvents();
    form->GraphDisp();
    QLabel* label = form->NameLabel5;
    const int room = std::min(label->width(), form->GraphPanel->width() - label->x());
    const QString text = label->text();
    ASSERT_TRUE(text.startsWith(QStringLiteral("借入額："))) << text.toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(text), room) << text.toStdString();
    const QString figure = text.mid(4);
    if (c.whole)
      EXPECT_EQ(figure, QStringLiteral("900,000,000,000,000"));
    else
      EXPECT_TRUE(!figure.isEmpty() && figure.count(u'#') == figure.size()) << text.toStdString();
  }
}

// In a narrow window the balance's swatch and name and the loan's headings beside the series
// legend stop at the paint box's right edge: each text drawn there ends inside it, a name cut short
// ends in "…", a date or amount that has no room shows the "#" marks, and what has no room at all
// is left out. A wide window shows them all whole.
TEST_F(LoanGraphTest, HeadingsOfANarrowWindowStayInsideThePanel) {
  PrepareLoan();
  auto form = Open<TGraph09Form>();
  form->show();
  const struct {
    int width;
    bool accountLater;  // the account starts after the loan: four headings
    bool whole;
  } cases[] = {{520, false, false}, {520, true, false}, {800, false, false}, {800, true, false},
               {1400, false, true}, {1400, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.accountLater ? " later" : " plain"));
    ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), c.accountLater ? QStringLiteral("2010/03/01\t35000000\t00000123")
                                                                           : QStringLiteral("2020/03/01\t30000000\t00000123")));
    form->resize(c.width, 600);
    QApplication::processEvents();
    form->GraphDisp();
    QApplication::processEvents();
    const QRect pb = form->GraphPaintBox->geometry();
    const int right = pb.x() + pb.width();
    const auto drawn = TextsDrawnBy(form->GraphPanel);
    const struct {
      QLabel* label;
      QString whole;
    } headings[] = {{form->NameLabel3, QStringLiteral("残　高")},
                    {form->NameLabel4, form->LoanLabel(4)},
                    {form->NameLabel5, form->LoanLabel(5)},
                    {form->NameLabel4S, form->LoanLabel(40)},
                    {form->NameLabel5S, form->LoanLabel(50)}};
    if (form->ColorLabel3->isVisible()) EXPECT_LE(form->ColorLabel3->geometry().right(), right);
    for (const auto& h : headings) {
      SCOPED_TRACE(h.whole.toStdString());
      if (h.whole.isEmpty()) continue;
      if (c.whole) {
        EXPECT_TRUE(h.label->isVisible());
        EXPECT_EQ(h.label->text(), h.whole);
      }
      if (!h.label->isVisible()) continue;
      const QString text = h.label->text();
      if (text != h.whole) {
        if (h.label == form->NameLabel3) {
          EXPECT_TRUE(text.endsWith(u'…')) << text.toStdString();
        } else {
          const int colon = text.lastIndexOf(u'：');
          ASSERT_GE(colon, 0) << text.toStdString();
          EXPECT_EQ(text.left(colon + 1), h.whole.left(h.whole.lastIndexOf(u'：') + 1));
          const QString figure = text.mid(colon + 1).remove(u')');
          EXPECT_TRUE(!figure.isEmpty() && figure.count(u'#') == figure.size()) << text.toStdString();
        }
      }
      // What the panel draws on the label's line (in runs of one script each): the whole shown
      // text, ending inside the paint box's right edge.
      QString joined;
      int end = 0;
      for (const DrawnText& t : drawn) {
        const QPoint at = t.at.toPoint();
        if (at.y() < h.label->y() || at.y() > h.label->y() + h.label->height() || at.x() < h.label->x() - 2 ||
            at.x() > h.label->x() + h.label->width())
          continue;
        joined += t.text;
        end = std::max(end, qRound(t.at.x()) + h.label->fontMetrics().horizontalAdvance(t.text));
      }
      EXPECT_EQ(joined, text);
      EXPECT_LE(end, right) << text.toStdString();
    }
    Shot(form.get(), QStringLiteral("ローン_幅%1_%2.png").arg(c.width).arg(c.accountLater ? u"開始残高" : u"借入"));
  }
}

// A paint box so narrow that the plot is thinner than two period labels, in the loan graph and in
// a line graph of the account trend: the first period's label stands alone, the last one's is not
// drawn over it.
TEST_F(LoanGraphTest, APlotNarrowerThanTwoLabelsShowsTheFirstAlone) {
  const auto picture = [](TGraphForm& f, QSize size) { return PaintBoxPicture(f, size); };
  nk::InstallFontSubstitutions();  // the program's fonts, as at its start
  const int title = PlotLabelWidth(QStringLiteral("99/99")) + 6;  // by month
  for (const bool loan : {true, false}) {
    SCOPED_TRACE(loan);
    std::unique_ptr<TGraphForm> form;
    if (loan) {
      PrepareLoan();
      form = Open<TGraph09Form>();
    } else {
      HandKind(Kind::AccountTrendGraph);
      Prepare(kAccTrend, {Key(QStringLiteral("1A000001"))});
      auto trend = Open<TGraph01Form>();
      UserClick(trend->GraphTypeGroup->Buttons(gtLine));
      ASSERT_EQ(trend->GraphType(), gtLine);
      form = std::move(trend);
    }
    // The box that leaves the plot two thirds of a label wide.
    picture(*form, QSize(400, 300));
    const QImage image = picture(*form, QSize(400 - form->PlotRect().Width() + title * 2 / 3, 300));
    const TRect& g = form->PlotRect();
    ASSERT_GT(g.Width(), 4);
    ASSERT_LT(g.Width(), title);  // the last label's centre lies less than a label from the first's
    int left = image.width(), right = -1;
    for (int y = g.Bottom + 9; y < g.Bottom + 15; ++y)  // below the value axes' "0" labels
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_GE(right, left);
    EXPECT_LT(right - left + 1, title - 4);  // the ink of one label
  }
}

// A balance below zero (a loan paid off past its amount, an account in credit): the right axis
// reaches down to the smallest balance, so the line stays inside the plot, clear of the period
// labels below it, and both axes keep sharing their grid lines.
TEST_F(LoanGraphTest, ABalanceBelowZeroStaysInsideThePlot) {
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"paid off past its amount",
       [this] {
         nk::OpenedTable open(*engine_->ActualTable, 2);
         engine_->LoanActualWrite(QStringLiteral("000001230099"),
                                  Line(QStringLiteral("2024/09/28"), QStringLiteral("2A000008"), QStringLiteral("1A000001"),
                                       29800000, QStringLiteral("2000000"), -29800000));
       }},
      {"in credit from its start",
       [this] {
         const int row = AccountList->IndexOfKey(QStringLiteral("2A000008"));
         ASSERT_GE(row, 0);
         AccountList->Put(row, QStringLiteral(".22A000008\t住宅ローン\t\t22\tJP\t2015/04/01\t50000"));
         WriteSettings({});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    engine_->ViewerMake(false);
    PrepareLoan();
    auto form = Open<TGraph09Form>(QSize(1100, 650));
    const QImage image = LoanPicture(*form);
    Shot(form.get(), QStringLiteral("ローン_残高マイナス_%1.png").arg(&c - cases));
    const TRect& g = form->PlotRect();
    Currency lowest;
    for (int p = 0; p < form->Periods(); ++p) lowest = std::min(lowest, form->LoanValues()[p][2]);
    ASSERT_LT(lowest, Currency());
    EXPECT_LE(form->Loan().Min2, lowest);
    for (int p = 0; p < form->Periods(); ++p) {
      SCOPED_TRACE(p);
      const TPoint pt = form->BalancePoint(p);
      EXPECT_GE(pt.Y, g.Top);
      EXPECT_LE(pt.Y, g.Bottom);
      if (p > 0 && p < form->Periods() - 1 && pt.Y < g.Bottom) EXPECT_TRUE(Dark(image, pt.X, pt.Y));
    }
    EXPECT_EQ(form->Loan().Max2, form->Loan().Max1 * form->Loan().Ratio);
    EXPECT_EQ(form->Loan().Min2, form->Loan().Min1 * form->Loan().Ratio);
    EXPECT_EQ(form->Loan().Step2, form->Loan().Step1 * form->Loan().Ratio);
  }
}

// A loan account kept in dollars: its movements, its interest, its amount and every figure of the
// page read in dollars with their two decimals, not the movements turned into yen beside interest
// in dollars.
TEST_F(LoanGraphTest, ADollarLoanShowsDollarsThroughout) {
  const int row = AccountList->IndexOfKey(QStringLiteral("2A000008"));
  ASSERT_GE(row, 0);
  AccountList->Put(row, QStringLiteral(".22A000008\t住宅ローン\t\t22\tUS\t2015/04/01\t-300000"));
  WriteSettings({});
  engine_->PutMRate(QStringLiteral("US"), QStringLiteral("2015/01/01"), 150);
  MRateCacheClear();
  engine_->ViewerMake(false);
  PrepareLoan();
  auto form = Open<TGraph09Form>(QSize(1100, 650));
  ASSERT_EQ(form->Periods(), 6);
  double balance = 300000;
  for (int p = 0; p < 6; ++p) {
    SCOPED_TRACE(p);
    balance += kPayments[p].interest - kPayments[p].principal;
    const auto& v = form->LoanValues()[p];
    EXPECT_EQ(v[0], Currency::FromDouble(kPayments[p].interest));
    EXPECT_EQ(v[1], Currency::FromDouble(kPayments[p].principal));
    EXPECT_EQ(v[2], Currency::FromDouble(balance));
  }
  EXPECT_EQ(form->LoanText(form->Loan().Max1), QLocale(QLocale::English).toString(form->Loan().Max1.ToDouble(), 'f', 2));
  EXPECT_EQ(form->NameLabel5->text(), QStringLiteral("借入額：30,000,000.00"));
}

// The period labels under the plot: the first and the last period always carry theirs, no two
// labels stand over each other, and none runs under the value axes' figures of the bottom line
// ("0" at the left and at the right), over two years by month in every width of the window and
// over 120 years by year.
TEST_F(LoanGraphTest, PeriodLabelsKeepClearOfEachOtherAndOfTheAxesFigures) {
  nk::InstallFontSubstitutions();
  const struct {
    const char* from;
    const char* to;
    int type;
    int periods;
    int width0, width1, step;
  } cases[] = {{"2024/04/01", "2026/03/31", 0, 24, 300, 1010, 5}, {"1980/04/01", "2100/03/31", 1, 120, 400, 1400, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    PrepareLoan(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
    auto form = Open<TGraph09Form>(QSize(1100, 650));
    if (form->PeriodTypeGroup->ItemIndex() != c.type) {
      form->PeriodTypeGroup->SetItemIndex(c.type);
      form->GraphDisp();
    }
    Shot(form.get(), QStringLiteral("ローン_期間%1.png").arg(c.periods));
    for (int width = c.width0; width <= c.width1; width += c.step) {
      SCOPED_TRACE(width);
      QWidget area;
      area.resize(width, 400);
      form->MakePageData(&area);
      ASSERT_EQ(form->Periods(), c.periods);
      TextRecordingDevice device(width, 400);
      {
        TCanvas canvas(&device);
        form->DrawPaintBox(&area, canvas, nullptr);
      }
      const TRect& g = form->PlotRect();
      const TLoanPlot& plot = form->Loan();
      QStringList periodTexts;
      for (int i = 0; i < c.periods; ++i) {
        QString t;
        PeriodLabelText(plot.PeriodType, i, t, plot.StartDate);
        periodTexts << t;
      }
      struct Box {
        QString text;
        int left, right;
      };
      std::vector<Box> labels, figures;
      for (const DrawnText& t : device.Texts()) {
        const Box b{t.text, qRound(t.at.x()), qRound(t.at.x()) + PlotLabelWidth(t.text)};
        if (periodTexts.contains(t.text) && t.at.y() > g.Bottom) labels.push_back(b);
        else if (t.text == u"0" && std::abs(t.at.y() - (g.Bottom + 5)) <= 8) figures.push_back(b);
      }
      ASSERT_FALSE(labels.empty());
      EXPECT_EQ(labels.front().text, periodTexts.front());
      EXPECT_EQ(labels.back().text, periodTexts.back());
      EXPECT_EQ(figures.size(), 2u);
      for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_LE(labels[i - 1].right, labels[i].left) << labels[i - 1].text.toStdString() << " over " << labels[i].text.toStdString();
      for (const Box& l : labels)
        for (const Box& f : figures)
          EXPECT_TRUE(l.right <= f.left || f.right <= l.left) << l.text.toStdString() << " under the figure at " << f.left;
    }
  }
}

// The window's legend above the plot: the balance's swatch 32 by 4, the loan's date and amount at
// top 24 (or the account's start at 18, the loan's in brackets at 32).
TEST_F(LoanGraphTest, LoanLegendStandsInItsPlaces) {
  PrepareLoan();
  auto form = Open<TGraph09Form>(QSize(1400, 650));
  EXPECT_EQ(form->ColorLabel3->size(), QSize(32, 4));
  EXPECT_EQ(form->NameLabel4->y(), 24);
  EXPECT_EQ(form->NameLabel5->y(), 24);
  ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000008"), QStringLiteral("2010/03/01\t35000000\t00000123")));
  form->GraphDisp();
  for (QLabel* l : {form->NameLabel4, form->NameLabel5}) EXPECT_EQ(l->y(), 18);
  for (QLabel* l : {form->NameLabel4S, form->NameLabel5S}) EXPECT_EQ(l->y(), 32);
}

TEST_F(LoanGraphTest, SixFiscalYearsAllowOnlyYears) {
  PrepareLoan(QStringLiteral("2019/04/01"), QStringLiteral("2024/09/30"));
  auto form = Open<TGraph09Form>();
  EXPECT_EQ(form->LoanPeriodType(), ptYear);
  EXPECT_FALSE(form->PeriodTypeGroup->Buttons(0)->isEnabled());
  EXPECT_EQ(form->Periods(), 6);
}

// The user's steps inside the window's loop: running totals, pointing at the interest bar and
// below the zero line, years instead of months.
TEST_F(LoanGraphTest, UserHoversAndSwitchesPeriods) {
  PrepareLoan();
  TGraph09Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1100, 650);
  QString heading;
  QStringList lines;
  int interestBar = -2, belowBar = -2, belowPeriod = -2, yearPeriods = 0;
  RunModal(&form, {
      [&] {},
      [&] { UserClick(form.TotalCheckBox); },
      [&] {
        const TRect r = form.LoanBarRect(2, 0);
        const QPoint at((r.Left + r.Right) / 2, std::min(r.Top, r.Bottom) + 1);
        for (int k = 0; k < 200 && !(form.TipShown() && form.HoverPeriod() == 2); ++k) {
          UserMove(form.GraphPaintBox, at + QPoint(k % 2, 0));
          QTest::qWait(10);
        }
        interestBar = form.HoverGraph();
        heading = form.TipHeading();
        for (int l = 0; l < 3; ++l) lines << form.TipLine(l).simplified();
        Shot(&form, QStringLiteral("ローン_累積.png"));
        UserMove(form.GraphPaintBox, QPoint(at.x(), form.PlotRect().Bottom + 8));
      },
      [&] {
        belowPeriod = form.HoverPeriod();
        belowBar = form.HoverGraph();
        UserClick(form.PeriodTypeGroup->Buttons(1));
      },
      [&] {
        yearPeriods = form.Periods();
        Shot(&form, QStringLiteral("ローン_年別.png"));
      },
  });
  EXPECT_EQ(interestBar, 0);
  EXPECT_EQ(heading, QStringLiteral("2024/04～2024年6月"));
  double interest = 0, principal = 0, balance = kOpening;
  for (int p = 0; p < 3; ++p) {
    interest += kPayments[p].interest;
    principal += kPayments[p].principal;
    balance += kPayments[p].interest - kPayments[p].principal;
  }
  const auto text = [](double v) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(v)); };
  // (simplified() turns the captions' ideographic blanks into plain ones.)
  EXPECT_EQ(lines, QStringList({QStringLiteral("利 息 ") + text(interest), QStringLiteral("元金返済額 ") + text(principal),
                                QStringLiteral("残 高 ") + text(balance)}))
      << lines.join(u'|').toStdString();
  EXPECT_EQ(belowPeriod, 2);  // the tip still shows
  EXPECT_EQ(belowBar, -1);    // but no bar is lightened
  EXPECT_EQ(yearPeriods, 1);  // April to September: one fiscal year
}

// Two loans, one a page: a click on a loan's name in the legend shows that loan, each row its own.
TEST_F(LoanGraphTest, UserPicksALoanInTheLegend) {
  ASSERT_TRUE(nk::WriteAccInfo(QStringLiteral("2A000007"), QStringLiteral("2021/01/01\t100000\t00000456")));
  Prepare(kLoan,
          {{QStringLiteral("2A000008"), QStringLiteral("住宅ローン"), QStringLiteral("2A000008")},
           {QStringLiteral("2A000007"), QStringLiteral("カード"), QStringLiteral("2A000007")}},
          QStringLiteral("2024/04/01"), QStringLiteral("2024/09/30"));
  TGraph09Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1100, 650);
  const auto clickRow = [&](int row) {
    const TRect cell = form.LegendGrid->CellRect(0, row);
    UserClick(form.LegendGrid->viewport(), QPoint(cell.Left + 5, cell.Top + 5));
  };
  int pages = 0;
  std::vector<std::pair<int, QString>> shown;
  const auto note = [&] { shown.push_back({form.PageIndex, form.TypeLabel->text()}); };
  RunModal(&form, {
      [&] { pages = form.PageCount; },
      [&] { clickRow(1); },
      [&] { note(); clickRow(0); },
      [&] { note(); clickRow(1); },
      [&] { note(); },
  });
  EXPECT_EQ(pages, 2);
  const std::vector<std::pair<int, QString>> want{
      {1, QStringLiteral("カード")}, {0, QStringLiteral("住宅ローン")}, {1, QStringLiteral("カード")}};
  EXPECT_EQ(shown, want);
}

// A repayment whose principal is negative (the loan window takes one) counts as the loan report
// counts it: October's principal is -2,000, the running total with 累積 300,000 - 2,000, the bar
// hangs below zero, and the tip over it reads the same figures.
TEST_F(LoanGraphTest, ANegativePrincipalHangsBelowZeroAndCountsInTheTotals) {
  {
    nk::OpenedTable open(*engine_->ActualTable, 2);
    engine_->LoanActualWrite(QStringLiteral("000001230099"),
                             Line(QStringLiteral("2024/10/27"), QStringLiteral("2A000008"), QStringLiteral("1A000001"),
                                  -2000, QStringLiteral("2000000"), 2000));
  }
  engine_->ViewerMake(false);
  PrepareLoan(QStringLiteral("2024/04/01"), QStringLiteral("2024/10/31"));
  TGraph09Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1100, 650);
  struct Seen {
    Currency principal;
    TRect bar;
    int zero = 0, minus = 0;  // y of 0 and of -2,000 on the left axis
    QStringList tip;
    QImage picture;
  } plain, total;
  const auto hoverOctober = [&](Seen& seen) {
    seen.principal = form.LoanValues()[6][1];
    seen.bar = form.LoanBarRect(6, 1);
    seen.zero = Y(form, 0, form.Loan().Max1, form.Loan().Min1);
    seen.minus = Y(form, -2000, form.Loan().Max1, form.Loan().Min1);
    seen.picture = form.GraphPaintBox->grab().toImage();
    const QPoint at((seen.bar.Left + seen.bar.Right) / 2, (seen.bar.Top + seen.bar.Bottom) / 2);
    for (int k = 0; k < 200 && !(form.TipShown() && form.HoverPeriod() == 6); ++k) {
      UserMove(form.GraphPaintBox, at + QPoint(k % 2, 0));
      QTest::qWait(10);
    }
    for (int l = 0; l < 3; ++l) seen.tip << form.TipLine(l).simplified();
    Shot(&form, QStringLiteral("ローン_元金マイナス_%1.png").arg(&seen == &plain ? 0 : 1));
  };
  RunModal(&form, {
      [&] { hoverOctober(plain); },
      [&] { UserClick(form.TotalCheckBox); },
      [&] { hoverOctober(total); },
  });
  EXPECT_EQ(plain.principal, Currency::FromInt(-2000));
  EXPECT_EQ(total.principal, Currency::FromInt(300000 - 2000));
  EXPECT_EQ(plain.tip.value(1), QStringLiteral("元金返済額 -2,000")) << plain.tip.join(u'|').toStdString();
  EXPECT_EQ(total.tip.value(1), QStringLiteral("元金返済額 298,000")) << total.tip.join(u'|').toStdString();
  // The bar runs from the zero line down, and it is drawn there.
  EXPECT_EQ(plain.bar.Top, plain.zero);
  EXPECT_EQ(plain.bar.Bottom, plain.minus);
  ASSERT_GT(plain.bar.Bottom, plain.bar.Top + 2);
  const QColor inside = plain.picture.pixelColor((plain.bar.Left + plain.bar.Right) / 2, (plain.bar.Top + plain.bar.Bottom) / 2);
  EXPECT_NE(inside, QColor(Qt::white)) << "no bar below zero";
  EXPECT_NE(inside, QColor(0xF8, 0xF8, 0xF8)) << "no bar below zero";
}

TEST_F(LoanGraphTest, PrintedPageCarriesTheLoanLabelsAndAxes) {
  ScopedPdfPrinter printer(600, QMarginsF(5, 5, 5, 5));
  const QString pdf = UserPath + QStringLiteral("loan.pdf");
  printer->Printer().setOutputFileName(pdf);
  PrepareLoan();
  auto form = Open<TGraph09Form>();
  TPreviewForm preview;
  {
    TGraphPage layout(form.get());
    ASSERT_TRUE(layout.PrevReport(preview));
  }
  ASSERT_EQ(preview.PageCount, 1);
  ASSERT_TRUE(preview.Print(1, 1));
  if (!qEnvironmentVariable("NK_SHOT_DIR").isEmpty())
    QFile::copy(pdf, qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/ローン_印刷.pdf"));
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  p.waitForFinished(30000);
  const QString text = QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
  for (const QString& want :
       {QStringLiteral("借入日：2020/03/01"), QStringLiteral("借入額：30,000,000"), QStringLiteral("住宅ローン"),
        QStringLiteral("元金返済額"),
        QLocale(QLocale::English).toString(static_cast<qlonglong>(form->Loan().Max1.ToDouble())),
        QLocale(QLocale::English).toString(static_cast<qlonglong>(form->Loan().Max2.ToDouble()))})
    EXPECT_TRUE(text.contains(QString(want).remove(u' '))) << want.toStdString() << '\n' << text.toStdString();
}

}  // namespace
}  // namespace nktest
