// The portfolio report: the pie's boundaries and the printed legend as tables, then the window
// opened by the program's request routine with 27 groups (a sell position, a group of 0 and 25
// of growing value): the largest group first at twelve o'clock, the shares adding up to 100 % of
// an independently summed total, the printed legend of 20 lines and the rest summed up, and the
// grey fills of a black-and-white page.
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "common/DrawnTexts.h"
#include "common/Pixels.h"
#include "controls/CompoEsControls.h"
#include "platform/Fonts.h"
#include "platform/PaintBox.h"
#include "reports/views/Report39.h"
#include "tests/reports/views/InvestGraphFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

// A [PFOLIO] row: key, name, quantity, amount invested, valuation, gain.
QString Row(const QString& name, int64_t invested, int64_t valuation) {
  return QStringList{QStringLiteral("1"), name, QStringLiteral("100"), QString::number(invested),
                     QString::number(valuation), QStringLiteral("0")}
      .join(u'\t');
}

TEST(Report39Pie, ReversedOrderAndTheTenthOfAPercentRule) {
  // Ascending rows: the last one is sector 0 from twelve o'clock.
  const QStringList rows = {Row("小", 0, 9), Row("中", 0, 10), Row("大", 0, 9981)};
  const PieData pie = MakePieData(rows, 1);
  ASSERT_EQ(pie.PositionList.size(), 4u);
  EXPECT_EQ(pie.PositionList[0], (TPoint{0, 176}));
  EXPECT_EQ(pie.Wedges.Value[0], Currency::FromInt(9981));
  EXPECT_EQ(pie.PieGraph, (std::vector<bool>{true, true, false})) << "exactly 0.1 % is drawn, 0.09 % is not";
  EXPECT_NE(pie.PositionList[2], pie.PositionList[1]) << "an undrawn sector still advances";
  EXPECT_EQ(pie.PositionList[3], (TPoint{-1, 176})) << "the last boundary closes the pie left of twelve";
  // By the amount invested (order 0) the same rows have no positive amount: no sectors at all.
  const PieData none = MakePieData(rows, 0);
  EXPECT_TRUE(none.Wedges.TotalValue.IsZero());
  EXPECT_EQ(none.PieGraph, (std::vector<bool>{false, false, false}));

  // An empty portfolio: the top boundary only, no sector, no printed line.
  const PieData empty = MakePieData({}, 1);
  EXPECT_EQ(empty.PositionList.size(), 1u);
  EXPECT_TRUE(empty.PieGraph.empty());
  EXPECT_TRUE(PFolioLegendLines({}, 1, Currency(), 654, 32, 14, 12).empty());

  // A group without a positive amount between others keeps the boundary where it was.
  const PieData gap = MakePieData({Row("A", 0, 300), Row("B", 0, -50), Row("C", 0, 700)}, 1);
  EXPECT_EQ(gap.PositionList[2], gap.PositionList[1]);
  EXPECT_FALSE(gap.PieGraph[1]);
}

TEST(Report39Pie, PrintedLegendHoldsTwentyLinesThenTheRestSummedUp) {
  QStringList rows;
  int64_t total = 0;
  for (int k = 1; k <= 25; ++k) {
    rows << Row(QStringLiteral("銘柄%1").arg(k, 2, 10, QChar(u'0')), 0, 1000 * k);
    total += 1000 * k;
  }
  // The default landscape page: a band of 654, lines 32 apart, swatch 14 and name 12 below.
  const auto lines = PFolioLegendLines(rows, 1, Currency::FromInt(total), 654, 32, 14, 12);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0].Name, "銘柄25");
  EXPECT_EQ(lines[19].Name, "銘柄06");
  EXPECT_TRUE(lines[19].Swatch);
  EXPECT_EQ(lines[20].Name, "    他5件");
  EXPECT_FALSE(lines[20].Swatch);
  EXPECT_TRUE(lines[20].Overflow);
  // The rest: 1,000 + ... + 5,000 of 325,000.
  EXPECT_EQ(lines[20].Value, QStringLiteral("4.62 %") + QStringLiteral("%1").arg("15,000", 16));
  // A band that holds them all: no summing line, the last one always with its swatch.
  const auto all = PFolioLegendLines(rows.mid(0, 3), 1, Currency::FromInt(6000), 654, 32, 14, 12);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[2].Name, "銘柄01");
  EXPECT_TRUE(all[2].Swatch);
  EXPECT_EQ(PFolioShareText(Currency::FromInt(-5), Currency::FromInt(6000)),
            QStringLiteral("-- %") + QStringLiteral("%1").arg("-5", 16));
}

TEST(Report39Pie, MonochromeFillsByTens) {
  struct Case {
    int i;
    TColor colour;
    TBrushStyle style;
  } cases[] = {{0, 0x808080, bsBDiagonal}, {6, 0x808080, bsClear}, {7, 0x808080, bsSolid},
               {8, 0x02E0E0E0, bsSolid},   {9, 0xC0C0C0, bsSolid},  {18, 0x02E0E0E0, bsSolid}};
  for (const Case& c : cases) {
    const TBrush b = MonochromeBrush(c.i);
    EXPECT_EQ(b.Color, c.colour) << c.i;
    EXPECT_EQ(b.Style, c.style) << c.i;
  }
}

class Report39Test : public InvestGraphTest {
 protected:
  // A sell position, a group of 0, then 25 groups of k^2 thousand yen, ascending.
  QStringList Rows() {
    QStringList rows = {Row("信用売り", -5000, -5000), Row("評価ゼロ", 1000, 0)};
    total_ = 0;
    for (int k = 1; k <= 25; ++k) {
      const int64_t v = 1000LL * k * k;
      rows << Row(QStringLiteral("銘柄%1").arg(k, 2, 10, QChar(u'0')), v - 100, v);
      total_ += v;
    }
    return rows;
  }
  QList<QPair<QString, QString>> Keys() const { return {{"PFolioType", "0"}, {"PFolioOrder", "1"}}; }
  static QColor At(const QImage& image, TPoint centre, double angle, int radius) {
    return image.pixelColor(centre.X + static_cast<int>(std::lround(std::sin(angle) * radius)),
                            centre.Y - static_cast<int>(std::lround(std::cos(angle) * radius * 176.0 / 182.0)));
  }
  int64_t total_ = 0;
};

TEST_F(Report39Test, LargestFirstSharesAddUpAndThePrintedLegendSumsUpTheRest) {
  ScopedMessageResponder messages;
  QString caption;
  double shares = 0;
  bool checked = false;
  const bool opened = Open(4, Keys(), "PFOLIO", Rows(), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport39Form*>(w);
    ASSERT_NE(form, nullptr);
    caption = form->TypeLabel->text();
    EXPECT_EQ(form->InvestDateLabel->text(), "評価日:2024/03/31");
    EXPECT_EQ(form->TotalValue, Currency::FromInt(total_));
    const int count = form->PFolioList.size();
    ASSERT_EQ(count, 27);
    for (int i = 0; i < count; ++i) {
      const QString text = PFolioShareText(PFolioAmount(form->PFolioList[count - 1 - i], 1), form->TotalValue);
      if (!text.startsWith(QStringLiteral("--"))) shares += text.section(u' ', 0, 0).toDouble();
    }
    // Sector 0 is the largest group (k = 25), from twelve o'clock; k = 1 and 2 are under 0.1 %.
    EXPECT_EQ(form->Pie.Wedges.Value[0], Currency::FromInt(625000));
    EXPECT_TRUE(form->Pie.PieGraph[22]);
    EXPECT_FALSE(form->Pie.PieGraph[23]);
    EXPECT_FALSE(form->Pie.PieGraph[24]);
    EXPECT_FALSE(form->Pie.PieGraph[25]);
    EXPECT_FALSE(form->Pie.PieGraph[26]);
    const QImage image = form->GraphPaintBox->grab().toImage();
    const TPoint c = form->GraphCenter;
    EXPECT_EQ(At(image, c, 0.05, 120), nk::ToQColor(GraphColors[0])) << "just after twelve o'clock";
    const double middle1 = (form->Pie.Wedges.StartAngle[1] + form->Pie.Wedges.EndAngle[1]) / 2;
    EXPECT_EQ(At(image, c, middle1, 120), nk::ToQColor(GraphColors[1]));
    EXPECT_EQ(At(image, c, 0.05, 200), QColor(Qt::white)) << "outside the pie";
    Screenshot(w, QStringLiteral("report39.png"));
    checked = true;
  },
  [&](QWidget* w) { UserClick(dynamic_cast<TReport39Form*>(w)->PrintBtn); },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_TRUE(checked);
  EXPECT_EQ(caption, "ポートフォリオ：銘柄別(評価額順)");
  EXPECT_NEAR(shares, 100, 0.005 * 25);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'/').toStdString();

  const QString text = PdfText(QStringLiteral("report39.pdf"));
  for (const char* want : {"評価日:2024/03/31", "ポートフォリオ：銘柄別(評価額順)", "銘柄25", "625,000", "11.31 %",
                           "他7件", "55,000", "外貨建て銘柄は、それぞれの購入日の通貨レートを元に円換算しています。"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
  EXPECT_LT(text.indexOf(QStringLiteral("銘柄25")), text.indexOf(QStringLiteral("銘柄24")));
  EXPECT_FALSE(text.contains(QStringLiteral("銘柄05"))) << "summed up in the last line";
}

// The legend opens at its top left: the largest group first, with its swatch in the first column.
TEST_F(Report39Test, LegendOpensOnTheLargestGroupWithItsSwatch) {
  bool checked = false;
  const bool opened = Open(4, Keys(), "PFOLIO", Rows(), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport39Form*>(w);
    ASSERT_NE(form, nullptr);
    const QImage image = form->LegendGrid->viewport()->grab().toImage();
    // Row 0's swatch: (left + 5, top + 5) to (left + 20, top + 13) in the first column.
    EXPECT_EQ(image.pixelColor(12, 9), nk::ToQColor(GraphColors[0])) << "the first swatch";
    EXPECT_EQ(image.pixelColor(12, 36 + 9), nk::ToQColor(GraphColors[1])) << "the second swatch";
    std::vector<DrawnText> texts = TextsDrawnBy(form->LegendGrid->viewport());
    ASSERT_FALSE(texts.empty());
    std::sort(texts.begin(), texts.end(), [](const DrawnText& a, const DrawnText& b) { return a.at.y() < b.at.y(); });
    EXPECT_EQ(texts[0].text, QStringLiteral("銘柄25"));
    EXPECT_GE(texts[0].at.x(), 30 + 6) << "the name stands in the second column";
    // The share and amount of the first group end inside the grid's view, clear of its scroll bar.
    const QFontMetrics metrics(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9));
    const auto amount = std::find_if(texts.begin(), texts.end(), [](const DrawnText& t) { return t.text.contains(u'%'); });
    ASSERT_NE(amount, texts.end());
    EXPECT_TRUE(amount->text.endsWith(QStringLiteral("625,000"))) << amount->text.toStdString();
    EXPECT_LE(amount->at.x() + metrics.horizontalAdvance(amount->text), form->LegendGrid->viewport()->width() - 4 + 1)
        << amount->text.toStdString();
    checked = true;
  },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_TRUE(checked);
}

// The window draws no rule under its header (the printed page carries one at the top of the graph
// band): the band's last rows are as white as the page, across its width.
TEST_F(Report39Test, TheWindowShowsNoRuleUnderTheHeader) {
  int inked = -1;
  const bool opened = Open(4, Keys(), "PFOLIO", Rows(), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport39Form*>(w);
    ASSERT_NE(form, nullptr);
    const QImage page = form->ReportPagePanel->grab().toImage();
    const QRect band = form->HeaderPanel->geometry();
    inked = InkCount(page, QRect(band.left(), band.bottom() - 2, band.width(), 3));
  },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_EQ(inked, 0);
}

// The button bar holds no separator between the print button and the buttons on the right.
TEST_F(Report39Test, TheButtonBarHasNoSeparators) {
  int marks = -1;
  const bool opened = Open(4, Keys(), "PFOLIO", Rows(), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport39Form*>(w);
    ASSERT_NE(form, nullptr);
    const QImage bar = form->BtnPanel->grab().toImage();
    const int from = form->PrintBtn->geometry().right() + 2;
    marks = MarksOnPlain(bar, QRect(from, 2, form->SBtnPanel->x() - from - 2, bar.height() - 4));
  },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_TRUE(opened);
  EXPECT_EQ(marks, 0);
}

// Holdings whose total passes what an amount holds: each one's share is of the true total (two
// of 900 trillion hold half each), never of a total stopped at the range's end.
TEST_F(Report39Test, SharesOfATotalPastTheRangeAreOfTheTrueTotal) {
  constexpr int64_t kHuge = 900'000'000'000'000;
  const QStringList rows = {Row("銘柄Ａ", kHuge, kHuge), Row("銘柄Ｂ", kHuge, kHuge), Row("銘柄Ｃ", 1000, 0)};
  ScopedMessageResponder messages;
  Open(4, Keys(), "PFOLIO", rows, {[&](QWidget* w) { UserClick(dynamic_cast<TReport39Form*>(w)->PrintBtn); },
                                   [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  const QString text = PdfText(QStringLiteral("report39huge.pdf"));
  EXPECT_EQ(text.count(QStringLiteral("50.00 %")), 2) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("900,000,000,000,000"))) << text.toStdString();
}

// A short list leaves the note on paper where the window shows it, under the legend: its first
// characters are printed at the window's note place.
TEST_F(Report39Test, AShortListPrintsTheNoteUnderTheLegendAsTheWindowShowsIt) {
  const QStringList rows = {Row("銘柄Ａ", 1000, 3000), Row("銘柄Ｂ", 2000, 2000), Row("銘柄Ｃ", 500, 1000)};
  QRect note;
  Open(4, Keys(), "PFOLIO", rows, {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport39Form*>(w);
    note = form->PFolioLabel->geometry();
    UserClick(form->PrintBtn);
  },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  ASSERT_TRUE(PdfText(QStringLiteral("report39short.pdf")).contains(QStringLiteral("外貨建て銘柄は")));
  const QString png = UserPath + QStringLiteral("short");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf_, png});
  ASSERT_TRUE(p.waitForStarted(10000)) << "pdftoppm (poppler-utils) is needed";
  p.waitForFinished(30000);
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  // The graph band starts below the 10 mm margin and the 64-pixel header.
  const QPoint band(38, 38 + 64);
  const QRect underLegend(band + QPoint(note.x(), note.y()), QSize(60, note.height()));
  EXPECT_GT(InkCount(page, underLegend), 20);
  page.save(QStringLiteral("/tmp/gd/report39short.png"));
}

// A page band narrower or lower than the pie's ellipse (a narrow paper or wide margins): the pie
// gets smaller in its proportions and stays whole inside its paint box; with room the full
// ellipse stays.
TEST_F(Report39Test, ANarrowPageShowsTheWholePieSmaller) {
  const struct {
    int width, height;
    bool fullSize;
  } cases[] = {{0, 0, true}, {560, 600, false}, {900, 300, false}};
  int checked = 0;
  Open(4, Keys(), "PFOLIO", Rows(), {[&](QWidget* w) {
    auto* form = dynamic_cast<TReport39Form*>(w);
    ASSERT_NE(form, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.width << 'x' << c.height);
      if (c.width > 0) form->DetailPanel->resize(c.width, c.height);
      form->ReportDisp();
      const QImage shown = form->GraphPaintBox->grab().toImage();
      const TRect& pie = form->GraphRect;
      const TPoint centre = form->GraphCenter;
      const int rx = (pie.Right - pie.Left) / 2, ry = (pie.Bottom - pie.Top) / 2;
      if (c.fullSize) {
        EXPECT_EQ(rx, nk::kPieRadiusX);
        EXPECT_EQ(ry, nk::kPieRadiusY);
      } else {
        EXPECT_LT(rx, nk::kPieRadiusX);
        EXPECT_GT(rx, 40);
        EXPECT_NEAR(ry, rx * double(nk::kPieRadiusY) / nk::kPieRadiusX, 1.0);
      }
      EXPECT_GE(pie.Left, 0);
      EXPECT_GE(pie.Top, 0);
      EXPECT_LE(pie.Right, shown.width());
      EXPECT_LE(pie.Bottom, shown.height());
      // Both ends of the disc drawn, white beyond them at the box's edges; the largest sector
      // just after twelve o'clock on the smaller ellipse.
      EXPECT_NE(shown.pixelColor(centre.X - rx + 4, centre.Y), QColor(Qt::white));
      EXPECT_NE(shown.pixelColor(centre.X + rx - 4, centre.Y), QColor(Qt::white));
      EXPECT_EQ(shown.pixelColor(1, centre.Y), QColor(Qt::white));
      EXPECT_EQ(shown.pixelColor(shown.width() - 2, centre.Y), QColor(Qt::white));
      EXPECT_EQ(At(shown, centre, 0.05, rx * 2 / 3), nk::ToQColor(GraphColors[0]));
      Screenshot(w, QStringLiteral("report39_%1x%2.png").arg(c.width).arg(c.height));
      ++checked;
    }
  },
  [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  EXPECT_EQ(checked, 3);
}

class Report39MonochromeTest : public Report39Test {
 protected:
  void SetUp() override {
    printerType_ = 0;
    Report39Test::SetUp();
  }
};

TEST_F(Report39MonochromeTest, TheNinthAndTenthSwatchesAreLightGreyAndSilverTheSeventhAnOutline) {
  Open(4, Keys(), "PFOLIO", Rows(), {[&](QWidget* w) { UserClick(dynamic_cast<TReport39Form*>(w)->PrintBtn); },
                                     [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  PdfText(QStringLiteral("report39mono.pdf"));
  // The page at screen scale: the swatch of line i is at (16, 14) + i x 32 in the graph band,
  // which starts below the 10 mm margin and the 64-pixel header.
  const QString png = UserPath + QStringLiteral("mono");
  QProcess p;
  p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                       QStringLiteral("-singlefile"), pdf_, png});
  ASSERT_TRUE(p.waitForStarted(10000)) << "pdftoppm (poppler-utils) is needed";
  p.waitForFinished(30000);
  const QImage page(png + QStringLiteral(".png"));
  ASSERT_FALSE(page.isNull());
  const auto swatch = [&](int i) { return page.pixelColor(38 + 16 + 16, 38 + 64 + 14 + 4 + i * 32); };
  EXPECT_EQ(swatch(8), QColor(224, 224, 224));
  EXPECT_EQ(swatch(9), QColor(192, 192, 192));
  EXPECT_EQ(swatch(7), QColor(128, 128, 128));
  EXPECT_EQ(swatch(6), QColor(Qt::white)) << "outlined only";
}

}  // namespace
}  // namespace nktest
