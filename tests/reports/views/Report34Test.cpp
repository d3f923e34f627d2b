// The today's-status report: the 66 lines read into the page (labels, the change rule, the
// colour rule, shares), the pie's boundaries and pixels, the window opened by today's status'
// own report button and driven in its loop, printed to PDF, and the four file formats.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include "common/Pixels.h"
#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "data/AmountRange.h"
#include "data/ReportKind.h"
#include "data/ReportRequest.h"
#include "platform/AmountFit.h"
#include "platform/Color.h"
#include "platform/Cp932.h"
#include "print/EditLabel.h"
#include "print/ExportWriter.h"
#include "print/PagePanels.h"
#include "reports/frame/ReportDispatch.h"
#include "reports/views/Report34.h"
#include "reports/views/Report34File.h"
#include "reports/views/ViewReports.h"
#include "store/FuncsDate.h"
#include "tests/reports/views/StatusFixture.h"
#include "tests/viewers/InfoFixture.h"
#include "viewers/InfoView.h"
#include "viewers/InfoViewReport.h"

using namespace nk::repo;

namespace nktest {
namespace {

// A status as the main program writes it: dates and modes, balances, the change, income and
// cash flow with bracketed previous values, two budget-over rows, three expense rows.
QStringList SampleLines() {
  QStringList l = {"2024/05/20", "0", "0", "3", "2024/05/01", "2024/05/31",
                   "41,800", "1,285,500", "310,000", "----- ", "1,637,300", "23,800", "15,000,000", "----- ",
                   "15,023,800", "118500",
                   "300,000", "(300,000)", "186,500", "(115,000)", "113,500", "(185,000)",
                   "50,000", "(0)", "68,200", "(25,000)", "-18,200", "(-25,000)",
                   "7A000006", "5,000", "15,000", "300.00", "7A000001", "10,000", "17,000", "170.00"};
  for (int i = 0; i < 12; ++i) l << QString();
  l << "41449699" << "7A000001" << "50,000" << "16711680" << "7A000002" << "25,000" << "65280" << "7A000003"
    << "25,000";
  for (int i = 0; i < 3; ++i) l << "16777215" << QString() << QString();
  return l;
}

std::array<nk::WideSum, 6> Values(std::initializer_list<int64_t> v) {
  std::array<nk::WideSum, 6> out{};
  size_t i = 0;
  for (int64_t x : v) out[i++] = Currency::FromInt(x);
  return out;
}

class Report34Test : public StatusLibraryTest {
 protected:
  void SetUp() override {
    StatusLibraryTest::SetUp();
    MinusColor = clRed;
    BaseMTypeDecimals = 0;
    UseLayout(QStringLiteral("今日の状況　報告書"), "REPORT34");
  }
};

TEST_F(Report34Test, LinesFillThePageInTheirOrder) {
  const std::optional<StatusPage> p = ReadStatusPage(SampleLines());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->InfoDate, "2024/05/20");
  EXPECT_EQ(p->AccMode, "前月末日と比べて");
  EXPECT_EQ(p->LastTerm, "(前 月)");
  EXPECT_EQ(p->TermDate, "月間（2024年5月1日～2024年5月31日）");
  EXPECT_EQ(p->Carry[0], "41,800");
  EXPECT_EQ(p->Carry[8], "15,023,800");
  EXPECT_EQ(p->NetWorth, "-13,386,500");
  EXPECT_EQ(p->Change, "118,500 ↑UP");
  EXPECT_EQ(p->ChangeColor, TColor(0xFF0000));
  EXPECT_EQ(p->Payment[1], "(300,000)");
  EXPECT_EQ(p->Cash[5], "(-25,000)");
  EXPECT_EQ(p->Budget[1].Code, "7A000001");
  EXPECT_EQ(p->Budget[1].Rate, "170.00");
  EXPECT_FALSE(p->Budget[2].Set());
  EXPECT_EQ(p->Expense[0].Color, TColor(0x027878E3));
  EXPECT_EQ(p->TotalGValue, Currency::FromInt(100000));
  EXPECT_EQ(p->Expense[0].Share, "50.00");
  EXPECT_EQ(p->Expense[2].Share, "25.00");
  EXPECT_EQ(p->Expense[3].Share, "");
  // Taken by position: one line short is no page.
  EXPECT_FALSE(ReadStatusPage(SampleLines().mid(1)));
}

TEST_F(Report34Test, ModesChangeAndColoursFollowTheirRules) {
  struct Case {
    const char* base;
    const char* kind;
    const char* change;
    const char* accMode;
    const char* lastTerm;
    const char* prefix;
    const char* changeText;
    TColor changeColour;
  };
  const Case cases[] = {
      {"1", "1", "0", "前年同月末日と比べて", "(前年同月)", "月間", "増減なし", clBlack},
      {"4", "3", "-5000", "前々年末日と比べて", "(前年度)", "年間", "5,000 ↓DOWN", TColor(255)},
      {"5", "4", "1", "", "(前々年度)", "年間", "1 ↑UP", TColor(0xFF0000)},
      {"-1", "7", "abc", "", "", "年間", "増減なし", clBlack},
      // A change past what an amount holds comes as the marks and stays so.
      {"0", "0", "#################", "前月末日と比べて", "(前 月)", "月間", "#################", clBlack},
  };
  for (const Case& c : cases) {
    QStringList lines = SampleLines();
    lines[1] = c.base;
    lines[2] = c.kind;
    lines[15] = c.change;
    const StatusPage p = *ReadStatusPage(lines);
    EXPECT_EQ(p.AccMode, c.accMode) << c.base;
    EXPECT_EQ(p.LastTerm, c.lastTerm) << c.kind;
    EXPECT_TRUE(p.TermDate.startsWith(QString::fromUtf8(c.prefix))) << c.kind;
    EXPECT_EQ(p.Change, c.changeText) << c.change;
    EXPECT_EQ(p.ChangeColor, c.changeColour) << c.change;
  }
  // The net worth of totals whose true value is lost (the marks), or itself past the range, is the
  // marks; one worked from totals that come whole past the range and back inside is true.
  const QString marks = QStringLiteral("#################");
  const struct {
    const char* assets;
    const char* liabilities;
    const char* worth;
  } worths[] = {{"#################", "15,023,800", nullptr},
                {"1,637,300", "#################", nullptr},
                {"900,000,000,000,000", "-900,000,000,000,000", nullptr},
                {"1000000000000000", "900,000,000,000,000", "100,000,000,000,000"},
                {"1800000000000000.25", "1700000000000000", "100,000,000,000,000"},
                {"1000000000000000", "-900,000,000,000,000", nullptr}};
  for (const auto& w : worths) {
    QStringList lines = SampleLines();
    lines[10] = w.assets;
    lines[14] = w.liabilities;
    const StatusPage p = *ReadStatusPage(lines);
    EXPECT_EQ(p.NetWorth, w.worth != nullptr ? QString::fromUtf8(w.worth) : marks) << w.assets << " " << w.liabilities;
    // A total past the range is shown as the marks itself.
    if (QString::fromUtf8(w.assets).startsWith(u'1') && !QString::fromUtf8(w.assets).contains(u','))
      EXPECT_EQ(p.Carry[4], marks) << w.assets;
  }
  // The figures of the period, the budget rows and the top five: one past the range shows the
  // marks (in its brackets), one inside as written; the shares are of the rows' true total.
  {
    QStringList lines = SampleLines();
    lines[16] = "1800000000000000";
    lines[17] = "(1800000000000000)";
    lines[18] = "1700000000000000";
    lines[20] = "100,000,000,000,000";
    lines[23] = "(-1800000000000000)";
    lines[30] = "1000000000000000";
    lines[50] = "1800000000000000";
    lines[53] = "900,000,000,000,000";
    lines[56] = "900000000000000";
    const StatusPage p = *ReadStatusPage(lines);
    EXPECT_EQ(p.Payment[0], marks);
    EXPECT_EQ(p.Payment[1], u'(' + marks + u')');
    EXPECT_EQ(p.Payment[2], marks);
    EXPECT_EQ(p.Payment[4], "100,000,000,000,000");
    EXPECT_EQ(p.Cash[1], u'(' + marks + u')');
    EXPECT_EQ(p.Budget[0].Actual, marks);
    EXPECT_EQ(p.Expense[0].Amount, marks);
    EXPECT_EQ(p.Expense[1].Amount, "900,000,000,000,000");
    EXPECT_EQ(p.Expense[0].Share, "50.00");
    EXPECT_EQ(p.Expense[1].Share, "25.00");
  }
  // Negative amounts are red only while MinusColor is red; brackets are looked inside.
  EXPECT_EQ(AmountTextColor(QStringLiteral("(-25,000)")), TColor(255));
  EXPECT_EQ(AmountTextColor(QStringLiteral("-18,200")), TColor(255));
  EXPECT_EQ(AmountTextColor(QStringLiteral("(300,000)")), TColor(0xFF000008));
  EXPECT_EQ(AmountTextColor(QStringLiteral("----- ")), TColor(0xFF000008));
  MinusColor = clBlack;
  EXPECT_EQ(AmountTextColor(QStringLiteral("-18,200")), TColor(0xFF000008));
}

// Lines the main program never writes so (the file is read as outside input): a bracket round a
// balance or an expense row's amount is no number (0, as the lenient reader takes it), and a plain
// figure of any number of digits past the range shows the marks on the page and in the files,
// never its digits; leading zeros do not make a figure large.
TEST_F(Report34Test, OutsideFiguresOfAnyLengthReadAsNumbersOrMarks) {
  const QString marks = nk::AmountOverflowText();
  const QString digits31 = QStringLiteral("1") + QString(30, u'0');
  const QString digits400 = QString(400, u'9');
  struct Case {
    const char* what;
    int line;          // 10 the asset total, 16 this period's income, 50 the first expense row
    QString text;
    QString shown;     // as the page and the files show it
    QString worth;     // the net worth
    QString share;     // the first expense row's share
  };
  const Case cases[] = {
      {"a bracketed asset total", 10, "(5,000)", "(5,000)", "-15,023,800", "50.00"},
      {"a bracketed expense", 50, "(50,000)", "(50,000)", "-13,386,500", ""},
      {"an asset total of 31 digits", 10, digits31, marks, marks, "50.00"},
      {"an asset total of 400 digits", 10, digits400, marks, marks, "50.00"},
      {"a negative asset total of 31 digits", 10, u'-' + digits31, marks, marks, "50.00"},
      {"an income of 31 digits in brackets", 17, u'(' + digits31 + u')', u'(' + marks + u')', "-13,386,500", "50.00"},
      {"an expense of 31 digits", 50, digits31, marks, "-13,386,500", "100.00"},
      {"an asset total after 35 zeros", 10, QString(35, u'0') + QStringLiteral("1,637,300"),
       QString(35, u'0') + QStringLiteral("1,637,300"), "-13,386,500", "50.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QStringList lines = SampleLines();
    lines[c.line] = c.text;
    const StatusPage p = *ReadStatusPage(lines);
    const QString shown = c.line == 10 ? p.Carry[4] : c.line == 17 ? p.Payment[1] : p.Expense[0].Amount;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(p.NetWorth, c.worth);
    EXPECT_EQ(p.Expense[0].Share, c.share);
  }
}

TEST_F(Report34Test, PieBoundariesRunClockwiseFromTwelve) {
  struct Case {
    const char* what;
    std::array<nk::WideSum, 6> values;
    std::vector<TPoint> points;
    std::vector<bool> drawn;
  };
  const Case cases[] = {
      {"50/25/25", Values({50, 25, 25}), {{0, 96}, {0, -96}, {-102, 0}, {-1, 96}}, {true, true, true}},
      // 0.1 % is not drawn but advances; the last row closes left of twelve.
      {"0.1 %", Values({999, 1}), {{0, 96}, {-1, 96}, {-1, 96}}, {true, false}},
      // A negative row between positives keeps the boundary where the last sector ended.
      {"negative between", Values({50, -10, 60}), {{0, 96}, {0, -96}, {0, -96}, {-1, 96}}, {true, false, true}},
      // A zero row ends the pie (the total still counts the rows after it); a zero total draws
      // nothing.
      {"zero ends", Values({60, 40, 0, 30}), {{0, 96}, {24, -93}, {-1, 96}}, {true, true}},
      {"zero total", Values({10, -10}), {{0, 96}, {0, 96}, {0, 96}}, {false, false}},
      // Three of 900,000,000,000,000: their total is past the range; each takes a third of it.
      {"past the range", Values({900000000000000, 900000000000000, 900000000000000}),
       {{0, 96}, {88, -48}, {-88, -48}, {-1, 96}}, {true, true, true}},
      // Rows of both signs whose sum passes the range's end on the way and comes back: the total
      // is their true sum, so the first two rows each take the whole of it.
      {"past the range and back", Values({900000000000000, 900000000000000, -900000000000000}),
       {{0, 96}, {0, 96}, {-1, 96}, {-1, 96}}, {true, true, false}},
  };
  for (const Case& c : cases) {
    const std::vector<StatusPiePoint> points = StatusPiePoints(c.values);
    ASSERT_EQ(points.size(), c.points.size()) << c.what;
    for (size_t k = 0; k < points.size(); ++k) {
      EXPECT_EQ(points[k].P, c.points[k]) << c.what << " P" << k;
      if (k > 0) EXPECT_EQ(points[k].Drawn, c.drawn[k - 1]) << c.what << " row " << k;
    }
  }
  // No share without a total.
  QStringList lines = SampleLines();
  lines[50] = "10";
  lines[53] = "-10";
  lines[56] = "";
  const StatusPage p = *ReadStatusPage(lines);
  EXPECT_EQ(p.TotalGValue, Currency());
  EXPECT_EQ(p.Expense[0].Share, "");
  // A total past what an amount holds is the true sum; each share is of it.
  for (int i : {50, 53, 56}) lines[i] = "900000000000000";
  const StatusPage huge = *ReadStatusPage(lines);
  EXPECT_EQ(huge.TotalGValue, Currency::FromInt(900000000000000) * 3);
  EXPECT_EQ(huge.Expense[0].Share, "33.33");
  // One that passes it on the way and comes back is the true sum; the shares are of it.
  lines[56] = "-900000000000000";
  const StatusPage back = *ReadStatusPage(lines);
  EXPECT_EQ(back.TotalGValue, Currency::FromInt(900000000000000));
  EXPECT_EQ(back.Expense[0].Share, "100.00");
  EXPECT_EQ(back.Expense[2].Share, "-100.00");
}

TEST_F(Report34Test, PieSectorsCarryTheSwatchColoursInside) {
  TReport34Form form(request_, *ReadStatusPage(SampleLines()));
  QImage image(kStatusPieBox.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas canvas(&image);
    form.GrawInfoGraph(canvas, TRect(0, 0, image.width(), image.height()), nullptr);
  }
  const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
  if (!dir.isEmpty()) image.save(dir + QStringLiteral("/status_pie.png"));
  const int cx = image.width() / 2, cy = image.height() / 2;
  const QRgb c1 = nk::ToQColor(0x027878E3).rgb(), c2 = nk::ToQColor(16711680).rgb(), c3 = nk::ToQColor(65280).rgb();
  struct Probe {
    int dx, dy;
    QRgb colour;
  };
  // Sector 1 from twelve to six o'clock, 2 from six to nine, 3 from nine to twelve.
  const Probe probes[] = {{60, 0, c1}, {3, 60, c1}, {-3, 60, c2}, {-60, 3, c2}, {-60, -3, c3}, {-3, -60, c3}, {3, -60, c1}};
  for (const Probe& p : probes)
    EXPECT_EQ(image.pixel(cx + p.dx, cy + p.dy), p.colour) << p.dx << "," << p.dy;
  // The rim is darker than the inside; outside the ellipse stays white.
  EXPECT_NE(image.pixel(cx + 101, cy), c1);
  EXPECT_EQ(image.pixel(cx + 110, cy), qRgb(255, 255, 255));
}

// A rank thinner than a pixel whose boundaries round to one point, drawn before the larger ranks:
// it is no sector at all, never a whole disc over "その他" drawn before it. Ranks 2 to 5 of 0.15 %
// each after a first of 60.15 %; "その他" holds the remaining 39.25 % (from 218 to 360 degrees).
TEST_F(Report34Test, AThinRankWhoseBoundariesMeetLeavesTheOtherSectorsTheirColours) {
  StatusPage page = *ReadStatusPage(SampleLines());
  const long long values[] = {601500, 1500, 1500, 1500, 1500, 392500};
  const TColor colours[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00};
  for (std::size_t k = 0; k < 6; ++k) {
    page.Expense[k].Value = Currency::FromInt(values[k]);
    page.Expense[k].Color = colours[k];
  }
  page.TotalGValue = Currency::FromInt(1000000);
  std::array<nk::WideSum, 6> shown;
  for (std::size_t k = 0; k < 6; ++k) shown[k] = page.Expense[k].Value;
  const std::vector<StatusPiePoint> points = StatusPiePoints(shown);
  ASSERT_EQ(points[1].P, points[2].P) << "the second rank's boundaries meet";
  ASSERT_TRUE(points[2].Drawn);
  TReport34Form form(request_, page);
  QImage image(kStatusPieBox.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    TCanvas canvas(&image);
    form.GrawInfoGraph(canvas, TRect(0, 0, image.width(), image.height()), nullptr);
  }
  const int cx = image.width() / 2, cy = image.height() / 2;
  // Radius 40 lies inside every shaded ring: the sector's own colour.
  const auto at = [&](double degrees) {
    const double a = degrees * M_PI / 180;
    return image.pixel(cx + int(std::lround(std::sin(a) * 40)), cy - int(std::lround(std::cos(a) * 40)));
  };
  for (const double d : {240.0, 300.0, 350.0}) EXPECT_EQ(at(d), nk::ToQColor(colours[5]).rgb()) << d;
  for (const double d : {10.0, 100.0, 200.0}) EXPECT_EQ(at(d), nk::ToQColor(colours[0]).rgb()) << d;
}

// A figure past what an amount holds, with the report reached as a request reaches it (the
// dispatcher, then the window): the viewers' message of a stopped sum once, over the window;
// nothing over the sample's amounts, nor over rows whose true total (not shown) is past the range.
TEST_F(Report34Test, AStoppedTotalIsToldOnceOverTheWindowAndNoneOtherwise) {
  ResetReportUnits();
  RegisterViewReports();
  const std::optional<nk::ReportKind> kind = nk::KindOfTitle(request_.Title);
  ASSERT_TRUE(kind);
  const struct {
    const char* what;
    std::vector<int> at;  // the lines given the figure
    const char* figure;
    int told;
  } cases[] = {{"a balance past the range", {10}, "1000000000000000", 1},
               // The window's marks for a figure whose true value is lost: the page shows them too.
               {"a balance the window shows as the marks", {10}, "#################", 1},
               {"a comparison the window shows as the marks", {17}, "(#################)", 1},
               {"expense rows whose total is past the range", {50, 53, 56}, "900000000000000", 0},
               {"sample", {}, nullptr, 0}};
  for (const auto& c : cases) {
    QStringList lines = SampleLines();
    for (int i : c.at) lines[i] = QString::fromLatin1(c.figure);
    WriteRows(lines);
    ReportWork work;
    ScopedMessageResponder messages;
    const auto told = [&] { return int(messages.Texts().count(nk::SumBeyondRangeMessage())); };
    bool toldOverWindow = false;
    const bool ran = RunOnModal([&] { RunReportWindow(*kind, request_, work); },
                                {[&](QWidget* w) {
                                  EXPECT_TRUE(w->isVisible()) << c.what;
                                  if (c.told > 0) toldOverWindow = QTest::qWaitFor([&] { return told() > 0; }, 10000);
                                  UserClick(static_cast<TReport34Form*>(w)->CloseBtn);
                                }});
    EXPECT_TRUE(ran) << c.what;
    EXPECT_EQ(toldOverWindow, c.told > 0) << c.what;
    EXPECT_EQ(told(), c.told) << c.what << "\n" << messages.Texts().join(u'\n').toStdString();
  }
  ResetReportUnits();
}

TEST_F(Report34Test, ShortRowsFileGivesAMessageAndNoWindow) {
  WriteRows(SampleLines().mid(0, 65));
  ScopedMessageResponder ok;
  bool opened = RunOnModal([this] { Report34::ShowReport(request_); }, {[](QWidget*) {}});
  // The message box is answered by the responder; no report window ran.
  EXPECT_FALSE(opened);
  ASSERT_EQ(ok.Texts().size(), 1);
  EXPECT_TRUE(ok.Texts()[0].contains(QStringLiteral("65")));
}

// The previous-period captions over the income and the cash-flow columns: each whole, its right
// edge on the previous values' right edge, in the window and on the printed page.
TEST_F(Report34Test, PreviousPeriodCaptionsShowWhole) {
  const char* const kinds[] = {"0", "1", "2", "3", "4"};
  for (const char* kind : kinds) {
    QStringList lines = SampleLines();
    lines[2] = kind;
    WriteRows(lines);
    QFile::remove(pdf_);
    TReport34Form* form = nullptr;
    const bool ran = RunOnModal([this] { Report34::ShowReport(request_); },
                                {[&](QWidget* w) {
                                   form = dynamic_cast<TReport34Form*>(w);
                                   ASSERT_NE(form, nullptr);
                                   for (TLabel* label : {form->LastTermTitleLabel, form->CLastTermTitleLabel}) {
                                     const QString caption = form->Page().LastTerm;
                                     ASSERT_EQ(label->Caption(), caption) << kind;
                                     const TLabel* values = form->PaymentLabels[1];
                                     EXPECT_EQ(label->geometry().right(), values->geometry().right()) << kind;
                                     const std::vector<DrawnText> drawn = TextsDrawnBy(label);
                                     ASSERT_EQ(drawn.size(), 1u) << kind;
                                     const int width = QFontMetrics(label->font()).horizontalAdvance(drawn[0].text);
                                     EXPECT_GE(drawn[0].at.x(), 0) << kind << " cut at the left";
                                     EXPECT_LE(drawn[0].at.x() + width, label->width() + 1) << kind;
                                   }
                                   Grab(form->ReportPagePanel, QStringLiteral("status_page_%1.png").arg(kind));
                                   UserClick(form->PrintBtn);
                                 },
                                 [&](QWidget*) { UserClick(form->CloseBtn); }});
    ASSERT_TRUE(ran) << kind;
    const QString text = PdfText();
    const QString caption = ReadStatusPage(lines)->LastTerm;
    EXPECT_EQ(text.count(caption), 2) << kind << "\n" << text.toStdString();
  }
}

// Figures wider than their fixed labels: an amount shows the "#" mark, never its last digits; a
// rate keeps its whole number and leading digit in its 49 pixels ("3626.10" loses decimals
// only); in the window and on the printed page.
TEST_F(Report34Test, FiguresTooWideForTheirLabelsAreNeverCut) {
  QStringList lines = SampleLines();
  lines[6] = QStringLiteral("900,000,000,000,000");   // a balance
  lines[30] = QStringLiteral("900,000,000,000,000");  // the first budget-over row's actual
  lines[31] = QStringLiteral("3626.10");              // its over rate
  WriteRows(lines);
  QFile::remove(pdf_);
  TReport34Form* form = nullptr;
  const bool ran = RunOnModal([this] { Report34::ShowReport(request_); },
                              {[&](QWidget* w) {
                                 form = dynamic_cast<TReport34Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 const auto drawn = [](TLabel* label) {
                                   const std::vector<DrawnText> t = TextsDrawnBy(label);
                                   return t.size() == 1 ? t[0].text : QString();
                                 };
                                 const QString rate = drawn(form->SRateLabels[0]);
                                 EXPECT_TRUE(rate.startsWith(QStringLiteral("3626"))) << rate.toStdString();
                                 EXPECT_TRUE(QStringLiteral("3626.10").startsWith(rate)) << rate.toStdString();
                                 EXPECT_LE(QFontMetrics(form->SRateLabels[0]->font()).horizontalAdvance(rate),
                                           form->SRateLabels[0]->width());
                                 EXPECT_EQ(drawn(form->SRateLabels[1]), QStringLiteral("170.00")) << "a rate that fits";
                                 for (TLabel* label : {form->CarryLabels[0], form->CValueLabels[0]})
                                   EXPECT_TRUE(drawn(label).startsWith(QStringLiteral("#####"))) << drawn(label).toStdString();
                                 EXPECT_EQ(drawn(form->CarryLabels[1]), QStringLiteral("1,285,500")) << "an ordinary figure";
                                 Grab(form->ReportPagePanel, QStringLiteral("status_page_large_figures.png"));
                                 UserClick(form->PrintBtn);
                               },
                               [&](QWidget*) { UserClick(form->CloseBtn); }});
  ASSERT_TRUE(ran);
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("#####"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("00,000,000,000"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("3626"))) << text.toStdString();
}

// The page of the household fixture, opened by today's status' report button.
class Report34WindowTest : public Report34Test {
 protected:
  void SetUp() override {
    Report34Test::SetUp();
    data_ = std::make_unique<infotest::InfoDataSet>();
    window_ = std::make_unique<QWidget>();
    window_->resize(840, 680);
    frame_ = new TInfoViewFrame(window_.get());
    frame_->setGeometry(0, 0, 840, 680);
    window_->show();
    (void)QTest::qWaitForWindowExposed(window_.get(), nktest::kWindowWaitMs);
  }
  void TearDown() override {
    nk::ResetReportLibraryCalls();
    window_.reset();
    data_.reset();
    Report34Test::TearDown();
  }
  void Run(std::vector<std::function<void()>> steps) {
    QEventLoop loop;
    auto next = std::make_shared<std::function<void(size_t)>>();
    *next = [&, next](size_t i) {
      if (i >= steps.size()) {
        loop.quit();
        return;
      }
      steps[i]();
      QTimer::singleShot(20, [next, i] { (*next)(i + 1); });
    };
    QTimer::singleShot(0, [next] { (*next)(0); });
    loop.exec();
  }
  // Clicks the status' report button; the library's call opens the report window in-process and
  // runs Steps on it.
  bool OpenReport(const std::vector<std::function<void(QWidget*)>>& steps) {
    bool ran = false;
    nk::ReportLibraryServices().Call = [&](nk::ReportLibrary, intptr_t, QString&) {
      UseLayout(QStringLiteral("今日の状況　報告書"), "REPORT34");
      ran = RunOnModal([this] { Report34::ShowReport(request_); }, steps);
      return 0;
    };
    frame_->FrameInit();
    Run({[&] {
           frame_->DateEdit->setFocus();
           frame_->DateEdit->selectAll();
           QTest::keyClicks(frame_->DateEdit, QStringLiteral("2024/05/20"));
           QTest::keyClick(frame_->DateEdit, Qt::Key_Return);
         },
         [&] { UserClick(frame_->ReportBtn); }});
    return ran;
  }
  std::unique_ptr<infotest::InfoDataSet> data_;
  std::unique_ptr<QWidget> window_;
  TInfoViewFrame* frame_ = nullptr;
};

TEST_F(Report34WindowTest, StatusButtonOpensThePageItHandsOver) {
  TReport34Form* form = nullptr;
  QStringList handed;
  const bool ran = OpenReport({[&](QWidget* w) {
                                 form = dynamic_cast<TReport34Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 handed = nk::InfoViewReportLines(*frame_);
                                 Grab(form, QStringLiteral("status_window.png"));
                                 Grab(form->ReportPagePanel, QStringLiteral("status_page.png"));
                                 // No separator on the button bar after the print button.
                                 const QImage bar = form->BtnPanel->grab().toImage();
                                 const int from = form->PrintBtn->geometry().right() + 2;
                                 EXPECT_EQ(MarksOnPlain(bar, QRect(from, 2, form->SBtnPanel->x() - from - 2, bar.height() - 4)), 0);
                               },
                               [&](QWidget*) {
                                 // One page: paging off, the actions on.
                                 EXPECT_EQ(form->PageCount, 1);
                                 EXPECT_FALSE(form->SpeedButton6->isEnabled());
                                 EXPECT_TRUE(form->PrintBtn->isEnabled());
                                 EXPECT_EQ(form->InfoDateLabel->Caption(), handed.value(0));
                                 EXPECT_EQ(form->CarryLabels[0]->Caption(), handed.value(6));
                                 EXPECT_EQ(form->SCarryLabel->Caption(), form->Page().Change);
                                 // Names come from the categories, the shares from the amounts.
                                 EXPECT_EQ(form->GNameLabels[0]->Caption(), form->ExpenseName(0));
                                 EXPECT_FALSE(form->GNameLabels[0]->Caption().isEmpty());
                                 EXPECT_FALSE(form->GRateLabels[0]->Caption().isEmpty());
                                 UserClick(form->PrintBtn);
                               },
                               [&](QWidget*) { UserClick(form->CloseBtn); }});
  EXPECT_TRUE(ran);
  ASSERT_EQ(handed.size(), kStatusLineCount);
  const QString text = PdfText();
  EXPECT_TRUE(text.contains(QStringLiteral("現在のマネー状況"))) << text.toStdString();
  EXPECT_TRUE(text.contains(handed.value(10))) << "the asset total " << handed.value(10).toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("支出トップ５")));
}

// ---- files ----

// The file with the creation date masked (it is today's).
QString WrittenFile(const QString& path) {
  const QByteArray bytes = ReadAllBytes(path);
  QString text = bytes.startsWith("\xFF\xFE")
                     ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2)
                     : nk::FromAnsi(bytes.constData(), bytes.size());
  return text.replace(FormatDateText(nk::Today()), QStringLiteral("<today>"));
}

TEST_F(Report34WindowTest, FilesMatchTheirGoldenCopies) {
  WriteRows(SampleLines());
  for (const char* ext : {"slk", "txt", "csv", "htm"}) {
    const QString out = UserPath + QStringLiteral("status.") + QString::fromLatin1(ext);
    QString error;
    ASSERT_TRUE(Report34::WriteReportFile(request_, out, error)) << error.toStdString();
    const QString golden = QStringLiteral(NK_SOURCE_DIR "/tests/fixtures/reports/views/status.") + QString::fromLatin1(ext);
    if (qEnvironmentVariableIsSet("NK_UPDATE_GOLDEN")) {
      QFile f(golden);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(WrittenFile(out).toUtf8());
    }
    QFile f(golden);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << golden.toStdString();
    EXPECT_EQ(WrittenFile(out), QString::fromUtf8(f.readAll())) << ext;
  }
}

// Assets of 1,000 trillion in the wallet and debts of 900 trillion on the loan, the date typed into
// today's status: the report's page and its four files show the true net worth and balance of
// the period the window shows, and the marks for the totals past the range (never their digits).
TEST_F(Report34WindowTest, TotalsPastTheRangeReachThePageAndTheFilesWhole) {
  nk::ResetSumBeyondRangeTold();
  ScopedMessageResponder answers(mrOk);
  constexpr long long T = 1000000000000LL;
  data_->form->ActualTable->Open(2);
  data_->Line("2024/05/13", "1A000001", "6A000001", 500 * T);
  data_->Line("2024/05/14", "1A000001", "6A000001", 500 * T);
  data_->Line("2024/05/15", "2A000008", "7A000003", -450 * T);
  data_->Line("2024/05/16", "2A000008", "7A000003", -450 * T);
  data_->form->ActualTable->Close();
  data_->form->ViewerMake(false);
  const QString marks = nk::AmountOverflowText();
  QString worth, balance;
  const bool ran = OpenReport({[&](QWidget* w) {
                                 auto* form = dynamic_cast<TReport34Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 worth = frame_->CarryLabel->text();
                                 balance = frame_->ValueLabels[2][0]->text();
                                 EXPECT_EQ(worth, QStringLiteral("99,999,986,613,500"));  // 100 trillion less 13,386,500
                                 EXPECT_EQ(form->CarryLabel->Caption(), worth);
                                 EXPECT_EQ(form->PaymentLabels[4]->Caption(), balance);
                                 EXPECT_EQ(form->CarryLabels[4]->Caption(), marks);
                                 EXPECT_EQ(form->PaymentLabels[0]->Caption(), marks);
                                 Grab(form->ReportPagePanel, QStringLiteral("status_page_past_range.png"));
                                 UserClick(form->CloseBtn);
                               }});
  ASSERT_TRUE(ran);
  for (const char* ext : {"slk", "txt", "csv", "htm"}) {
    SCOPED_TRACE(ext);
    const QString out = UserPath + QStringLiteral("status_past.") + QString::fromLatin1(ext);
    QString error;
    ASSERT_TRUE(Report34::WriteReportFile(request_, out, error)) << error.toStdString();
    QString text = WrittenFile(out);
    text.remove(u',');
    EXPECT_TRUE(text.contains(QString(worth).remove(u','))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString(balance).remove(u','))) << text.toStdString();
    EXPECT_TRUE(text.contains(marks));
    EXPECT_FALSE(text.contains(QStringLiteral("1000000000"))) << "the digits of a total past the range";
  }
  nk::ResetSumBeyondRangeTold();
}

}  // namespace
}  // namespace nktest
