// The pie graphs: sector boundaries from the shares the test works out from the fixture's own
// lines, sampled at radius 100 either side of each ray; the lines gathered under 2 %; the hit
// circle; the monochrome fills; and the windows driven by a user (hover, the legend).
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <cmath>
#include <numbers>

#include "graphs/Graph06.h"
#include "graphs/SeriesTable.h"
#include "print/EditLabel.h"
#include "print/Hatching.h"
#include "tests/common/UserInput.h"
#include "tests/graphs/ShareFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class PieTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    HandKind(Kind::AbcGraph);
  }
  static QImage Picture(TGraph06Form& f, QSize size = QSize(700, 500)) {
    return PaintBoxPicture(f, size);
  }
  // The point at `degrees` clockwise from 12 o'clock, `radius` pixels out along the pie's own
  // (elliptic) radius of that angle.
  static QPoint At(const TGraph06Form& f, double degrees, double radius) {
    const double a = degrees * std::numbers::pi / 180;
    const TPoint c = f.Center();
    return QPoint(c.X + static_cast<int>(std::lrint(std::sin(a) * radius)),
                  c.Y - static_cast<int>(std::lrint(std::cos(a) * radius * kPieRadiusY / kPieRadiusX)));
  }
  static QColor Series(int i) { return nk::ToQColor(GraphColors[i % 8]); }
  // A key list made by hand: one group of expenses with these totals, its header the sum of
  // the positive ones.
  void HandMadeGroup(const std::vector<double>& totals) {
    double sum = 0;
    for (double v : totals) sum += std::max(v, 0.0);
    work_.ClearKeyLines(1);
    work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {Currency::FromDouble(sum)});
    for (size_t i = 0; i < totals.size(); ++i)
      work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t費目%2\t7A%1").arg(100 + i, 6, 10, QLatin1Char('0')).arg(i + 1),
                 {Currency::FromDouble(totals[i])});
  }
  // Its hover polled: a move is handled once the window's hover has started.
  static bool HoverUntil(TGraph06Form& f, QPoint at) {
    int step = 0;
    return QTest::qWaitFor(
        [&] {
          UserMove(f.GraphPaintBox, at + QPoint(++step % 2, 0));
          return f.SectorTipShown();
        },
        3000);
  }
};

// 600, 250, 100 and 50 of 1,000: rays at 216°, 306° and 342°, the last sector closing at 12.
TEST_F(PieTest, SectorsTurnClockwiseByShareFromTwelve) {
  const std::vector<double> spent = {600, 250, 100, 50};
  Spend(QStringLiteral("2024/05/10"), spent);
  Prepare(kAbc, {CatKey(3), CatKey(1), CatKey(0), CatKey(2)});
  auto form = Open<TGraph06Form>();
  ASSERT_EQ(form->GraphCount, 4);
  EXPECT_EQ(form->GroupTotal(), Yen(1000));
  const QImage image = Picture(*form);
  double edge = 0;
  for (size_t i = 0; i < spent.size(); ++i) {
    SCOPED_TRACE(i);
    const double from = edge;
    edge += 360 * spent[i] / 1000;
    EXPECT_EQ(form->SectorValue(static_cast<int>(i)), Yen(spent[i]));
    EXPECT_EQ(image.pixelColor(At(*form, from + 3, 100)), Series(static_cast<int>(i)));
    EXPECT_EQ(image.pixelColor(At(*form, edge - 3, 100)), Series(static_cast<int>(i)));
  }
  const QString shares[] = {QStringLiteral("(60.00%)"), QStringLiteral("(25.00%)"), QStringLiteral("(10.00%)"),
                            QStringLiteral("(5.00%)")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form->TipShareText(i), shares[i]);
  EXPECT_EQ(form->NameLabel1->text(), QStringLiteral("総額：1,000"));
  // Beyond the rim the page is white.
  EXPECT_EQ(image.pixelColor(At(*form, 100, 200)), QColor(Qt::white));
}

// Totals ranked largest first over the whole amount range: 900,000,000,000,000 (above 10^14)
// comes before 600 and 300, which gather into the other-line after it.
TEST_F(PieTest, ATotalAboveTenToTheFourteenthRanksFirst) {
  Spend(QStringLiteral("2024/05/10"), {600, 9e14, 300});
  Prepare(kAbc, {CatKey(0), CatKey(1), CatKey(2)});
  auto form = Open<TGraph06Form>();
  EXPECT_EQ(GetTabField(form->Work().KeyList[form->StartIndex], 1), Cat(1));
  EXPECT_EQ(form->SectorValue(0), Yen(9e14));
  EXPECT_EQ(form->SectorValue(1), Yen(900));  // the other-line: 600 and 300
  EXPECT_EQ(GetTabField(form->Work().KeyList[form->StartIndex + 2], 1), Cat(0));
  EXPECT_EQ(GetTabField(form->Work().KeyList[form->StartIndex + 3], 1), Cat(2));
}

// Amounts of 9 to 15 digits (the two smaller gathered under the other-line): each legend row's
// share and amount stay two words, a blank between, however long the amount (the printed legend
// writes the same second line).
TEST_F(PieTest, ALegendShareNeverRunsIntoALongAmount) {
  Spend(QStringLiteral("2024/05/10"), {9e14, 99e10, 9e8});
  Prepare(kAbc, {CatKey(0), CatKey(1), CatKey(2)});
  auto form = Open<TGraph06Form>();
  const struct {
    int row;
    const char* amount;
  } cases[] = {{0, "900,000,000,000,000"}, {1, "990,900,000,000"}, {2, "990,000,000,000"}, {3, "900,000,000"}};
  for (const auto& c : cases) {
    const QStringList words = form->LegendValueText(form->StartIndex + c.row).simplified().split(u' ');
    ASSERT_EQ(words.size(), 2) << form->LegendValueText(form->StartIndex + c.row).toStdString();
    EXPECT_TRUE(words[0].endsWith(u'%')) << c.amount;
    EXPECT_EQ(words[1], QString::fromLatin1(c.amount));
  }
}

TEST_F(PieTest, OneCategoryIsAWholeDiscAlsoWithARefundAfterIt) {
  for (const std::vector<double>& spent : {std::vector<double>{800}, std::vector<double>{800, -200}}) {
    SCOPED_TRACE(spent.size());
    Spend(QStringLiteral("2024/05/10"), spent);
    QList<QStringList> keys;
    for (size_t i = 0; i < spent.size(); ++i) keys << CatKey(static_cast<int>(i));
    Prepare(kAbc, keys);
    auto form = Open<TGraph06Form>();
    const QImage image = Picture(*form);
    EXPECT_EQ(form->GroupTotal(), Yen(spent.size() == 1 ? 800 : 1600));  // the first pass's 800 stays
    ASSERT_TRUE(form->SectorDrawn(0));
    // (12 o'clock itself carries the outline's radius.)
    for (double a = 15; a < 360; a += 30) EXPECT_EQ(image.pixelColor(At(*form, a, 100)), Series(0)) << a;
    if (spent.size() == 2) EXPECT_FALSE(form->SectorDrawn(1));
  }
}

// One category beside another too small to show (its sector thinner than a pixel): the first
// sector's rays meet at twelve o'clock, and it is still the whole disc.
TEST_F(PieTest, ACategoryBesideOneThinnerThanAPixelIsTheWholeDisc) {
  Spend(QStringLiteral("2024/05/10"), {99999999, 1});
  Prepare(kAbc, {CatKey(0), CatKey(1)});
  auto form = Open<TGraph06Form>();
  const QImage image = Picture(*form);
  ASSERT_TRUE(form->SectorDrawn(0));
  for (double a = 15; a < 360; a += 30) EXPECT_EQ(image.pixelColor(At(*form, a, 100)), Series(0)) << a;
}

// 700, 290, 6 and 4: the last two (0.6 % and 0.4 %) gather under the W line of 10.
TEST_F(PieTest, SmallSharesGatherIntoOneSectorAndMinorRows) {
  Spend(QStringLiteral("2024/05/10"), {700, 290, 6, 4});
  Prepare(kAbc, {CatKey(0), CatKey(1), CatKey(2), CatKey(3)});
  auto form = Open<TGraph06Form>();
  ASSERT_EQ(form->GraphCount, 3);
  EXPECT_EQ(form->GridGraphCount, 5);
  EXPECT_EQ(form->SectorValue(2), Yen(10));
  EXPECT_EQ(RowKey(work_.KeyList, form->StartIndex + 2).mid(1, 1), QStringLiteral("W"));
  const int heights[] = {kHeaderRowHeight, kMajorRowHeight, kMajorRowHeight, kMajorRowHeight, kMinorRowHeight,
                         kMinorRowHeight};
  for (int row = 0; row < 6; ++row) EXPECT_EQ(form->LegendGrid->RowHeights(row), heights[row]) << row;
  EXPECT_EQ(form->LegendValueText(4).simplified(), QStringLiteral("0.60% 6"));
  EXPECT_EQ(form->LegendValueText(3).simplified(), QStringLiteral("1.00% 10"));
  // The gathered sector: 3.6° from 356.4° up to 12 o'clock.
  const QImage image = Picture(*form);
  EXPECT_EQ(image.pixelColor(At(*form, 358, 100)), Series(2));
  EXPECT_EQ(image.pixelColor(At(*form, 354, 100)), Series(1));
}

TEST_F(PieTest, TheHitCircleAndTheAngles) {
  HandMadeGroup({600, 250, 100, 50});
  auto form = std::make_unique<TGraph06Form>(request_, work_);
  form->GraphPaintBox->resize(700, 500);  // room for the full-size pie
  form->PrepareOffScreen();
  const struct {
    int dx, dy, want;
  } cases[] = {
      {0, -100, 0},   {100, 0, 0},    {0, 100, 0},  {-100, 1, 1},  // 6 o'clock is 180°, still the first
      {-100, -20, 1}, {-60, -60, 2},  {-20, -100, 3}, {-181, 0, -1}, {0, -178, 0}, {0, -179, -1}, {0, 0, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(form->HitTest(c.dx, c.dy), c.want) << c.dx << ',' << c.dy;
  // A sector of exactly 0.1 % is not drawn but keeps its place among the angles.
  HandMadeGroup({998, 1, 1});
  form->GraphDisp();
  EXPECT_TRUE(form->SectorDrawn(0));
  EXPECT_FALSE(form->SectorDrawn(1));
  // 359.28° .. 359.64° is the second's, hovered like any other; 359.64° .. 360° the third's.
  EXPECT_EQ(form->HitTest(-1, -100), 1);  // 359.43°
  EXPECT_EQ(form->HitTest(-1, -170), 2);  // 359.66°
  EXPECT_DOUBLE_EQ(PointAngle(0, -5), 0);
  EXPECT_DOUBLE_EQ(PointAngle(5, 0), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(PointAngle(0, 5), std::numbers::pi);
  EXPECT_DOUBLE_EQ(PointAngle(-5, 0), 3 * std::numbers::pi / 2);
}

// Nine sectors: the ninth would take the first one's colour right beside it; it takes the third
// series' colour, the others keep their own. Eight sectors keep theirs.
TEST_F(PieTest, TheLastSectorNeverTakesTheColourOfTheFirstBesideIt) {
  const struct {
    int sectors;
    int lastSeries;
  } cases[] = {{9, 2}, {8, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sectors);
    HandMadeGroup(std::vector<double>(static_cast<size_t>(c.sectors), 100));
    auto form = std::make_unique<TGraph06Form>(request_, work_);
    form->PrepareOffScreen();
    ASSERT_EQ(form->GraphCount, c.sectors);
    const QImage image = Picture(*form);
    const double span = 360.0 / c.sectors;
    for (int i = 0; i + 1 < c.sectors; ++i) EXPECT_EQ(image.pixelColor(At(*form, span * i + span / 2, 100)), Series(i)) << i;
    EXPECT_EQ(image.pixelColor(At(*form, 360 - span / 2, 100)), Series(c.lastSeries));
  }
}

// On a monochrome printer the sectors take grey fills by series: 6 none (an outline), 7 grey,
// 8 light grey, 9 silver. Drawn on a page of a 96 dpi printer, so page pixels are screen pixels.
TEST_F(PieTest, MonochromePagesFillTheLastSeriesInGreys) {
  ScopedPdfPrinter printer(96);
  const int keptType = nk::PrinterType;
  nk::PrinterType = 0;
  HandMadeGroup(std::vector<double>(10, 100));
  auto form = std::make_unique<TGraph06Form>(request_, work_);
  form->PrepareOffScreen();
  QWidget page;
  page.resize(700, 500);
  form->MakePageData(&page);
  QImage image(page.size(), QImage::Format_RGB32);
  {
    TCanvas canvas(&image);
    form->DrawPaintBox(&page, canvas, &page);
  }
  nk::PrinterType = keptType;
  if (!qEnvironmentVariable("NK_SHOT_DIR").isEmpty())
    image.save(qEnvironmentVariable("NK_SHOT_DIR") + QStringLiteral("/graph06_monochrome.png"));
  const struct {
    int sector;
    QColor fill;
  } cases[] = {{6, Qt::white}, {7, QColor(128, 128, 128)}, {8, QColor(0xE0, 0xE0, 0xE0)}, {9, QColor(0xC0, 0xC0, 0xC0)}};
  for (const auto& c : cases) EXPECT_EQ(image.pixelColor(At(*form, 36 * c.sector + 18, 100)), c.fill) << c.sector;
  // The outline of sector 6 is dark across the rim (black, smoothed at its edges).
  const QPoint rim = At(*form, 36 * 6 + 18, kPieRadiusX - 1);
  int darkest = 255;
  for (int d = -3; d <= 3; ++d) darkest = std::min(darkest, image.pixelColor(rim + QPoint(0, d)).lightness());
  EXPECT_LT(darkest, 100);
}

TEST_F(PieTest, UserHoversASectorAndPagesByTheLegend) {
  Spend(QStringLiteral("2024/05/10"), {600, 250, 100, 50});
  Store(Line(QStringLiteral("2024/05/25"), QStringLiteral("1A000001"), QStringLiteral("6A000001"), 300000));
  engine_->ViewerMake(false);
  Prepare(kAbc, {Key(QStringLiteral("6A000001")), CatKey(0), CatKey(1), CatKey(2), CatKey(3)},
          QStringLiteral("2024/04/01"), QStringLiteral("2024/06/30"), {{QStringLiteral("SELECTGROUP"), QStringLiteral("家族")}});
  TGraph06Form form(request_, work_);
  form.setWindowState(Qt::WindowNoState);
  form.resize(1000, 700);
  int hovered = -1, atCentre = -1, farLeft = 0, pageAfterClick = -1;
  int beyondRim = -1;
  QColor afterLeave;
  QPoint probe;
  RunModal(&form, {
      [&] {},
      [&] {
        // The expense page: the second sector, 250 of 1,000, between 216° and 306°.
        UserClick(form.SpeedButton6);
      },
      [&] {
        ASSERT_EQ(form.GroupTotal(), Yen(1000));
        HoverUntil(form, At(form, 261, 120));
      },
      [&] {
        hovered = form.HoverSector();
        // Pulled out 16 pixels along its middle radius: its colour now stands past the rim.
        probe = At(form, 261, kPieRadiusX + 8);
        const QImage shown = form.GraphPaintBox->grab().toImage();
        beyondRim = Owner(shown, probe.x(), probe.y());
        Shot(&form, QStringLiteral("graph06_hover.png"));
        UserMove(form.GraphPaintBox, QPoint(form.Center().X, form.Center().Y));
      },
      [&] {
        atCentre = form.HoverSector();
        UserMove(form.GraphPaintBox, QPoint(form.Center().X - 181, form.Center().Y));
      },
      [&] {
        farLeft = form.HoverSector();
        afterLeave = form.GraphPaintBox->grab().toImage().pixelColor(probe);
        // The income header's row: back to the first page.
        const TRect cell = form.LegendGrid->CellRect(1, 0);
        UserClick(form.LegendGrid->viewport(), QPoint(cell.Left + 30, cell.Top + 5));
      },
      [&] {
        pageAfterClick = form.PageIndex;
        Shot(&form, QStringLiteral("graph06_income.png"));
        UserClick(form.CloseBtn);
      },
  });
  EXPECT_EQ(hovered, 1);
  EXPECT_EQ(beyondRim, 1);
  EXPECT_EQ(atCentre, 1);
  EXPECT_EQ(farLeft, -1);
  EXPECT_EQ(afterLeave, QColor(Qt::white));
  EXPECT_EQ(pageAfterClick, 0);
}

// Both pies in a window too narrow for the pie's ellipse: the pie gets smaller, in the same
// proportions, and stays whole inside its paint box (a disc cut at both sides would show wrong
// shares), its hit circle with it; a window with room keeps the full-size ellipse.
TEST_F(PieTest, ANarrowWindowShowsTheWholePieSmaller) {
  Spend(QStringLiteral("2024/05/10"), {600, 250, 100, 50});
  Balances(QStringLiteral("2024/04/05"), {5000000, 2000000, 3000000});
  const struct {
    Kind kind;
    int width, height;
    bool fullSize;
  } cases[] = {{Kind::AbcGraph, 520, 600, false},           {Kind::AbcGraph, 800, 600, true},
               {Kind::AbcGraph, 1400, 900, true},           {Kind::AccountShareGraph, 520, 600, false},
               {Kind::AccountShareGraph, 800, 600, true},   {Kind::AccountShareGraph, 800, 380, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << ' ' << c.width << 'x' << c.height);
    HandKind(c.kind);
    if (c.kind == Kind::AbcGraph)
      Prepare(kAbc, {CatKey(0), CatKey(1), CatKey(2), CatKey(3)});
    else
      Prepare(kAccShare, {AccKey(0), AccKey(1), AccKey(2)}, QStringLiteral("2024/06/30"), QString());
    auto form = Open<TGraph06Form>(QSize(c.width, c.height));
    const QImage shown = form->GraphPaintBox->grab().toImage();
    const TRect& pie = form->PieRect();
    const TPoint centre = form->Center();
    const int rx = (pie.Right - pie.Left) / 2;
    if (c.fullSize) {
      EXPECT_EQ(pie.Right - pie.Left, 2 * kPieRadiusX);
      EXPECT_EQ(pie.Bottom - pie.Top, 2 * kPieRadiusY);
    } else {
      EXPECT_LT(rx, kPieRadiusX);
      EXPECT_GT(rx, 50);
      // The ellipse's proportions within a pixel.
      EXPECT_NEAR((pie.Bottom - pie.Top) / 2.0, rx * double(kPieRadiusY) / kPieRadiusX, 1.0);
    }
    EXPECT_GE(pie.Left, 0);
    EXPECT_LE(pie.Right, shown.width());
    EXPECT_GE(pie.Top, 0);
    EXPECT_LE(pie.Bottom, shown.height());
    // Both ends of the disc drawn, white beyond them at the box's edges.
    EXPECT_NE(shown.pixelColor(centre.X - rx + 4, centre.Y), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(centre.X + rx - 4, centre.Y), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(1, centre.Y), QColor(Qt::white));
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, centre.Y), QColor(Qt::white));
    // The hit circle follows the pie: inside its rim a sector, beyond it none.
    EXPECT_GE(form->HitTest(-(rx - 6), 0), 0);
    EXPECT_EQ(form->HitTest(-(rx + 4), 0), -1);
    Shot(form.get(), QStringLiteral("graph06_%1_%2x%3.png").arg(static_cast<int>(c.kind)).arg(c.width).arg(c.height));
  }
}

class AccountPieTest : public PieTest {
 protected:
  void SetUp() override {
    PieTest::SetUp();
    HandKind(Kind::AccountShareGraph);
  }
  // Pixels of the header row's caption in the grid's picture that are exactly `colour`.
  static int HeaderInk(TGraph06Form& f, int row, QColor colour) {
    const QImage image = f.LegendGrid->viewport()->grab().toImage();
    const TRect r = f.LegendGrid->CellRect(0, row);
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
      for (int x = r.Left; x < r.Left + 208 && x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  }
};

// 5,000,000, 2,000,000 and 30,000 (0.43 %): the smallest gathered into the other sector; a debt
// of 800,000 is a positive sector of its own group.
TEST_F(AccountPieTest, SmallBalancesGatherAndDebtsCountPositive) {
  Balances(QStringLiteral("2024/04/05"), {5000000, 2000000, 30000});
  Store(Line(QStringLiteral("2024/04/06"), QStringLiteral("2A000007"), QStringLiteral("7A000011"), -792000));
  engine_->ViewerMake(false);
  Prepare(kAccShare, {AccKey(0), AccKey(1), AccKey(2), Key(QStringLiteral("2A000007"))}, QStringLiteral("2024/06/30"),
          QString());
  auto form = Open<TGraph06Form>();
  EXPECT_EQ(form->PeriodLabel->Caption(), QStringLiteral("日付：2024/06/30"));
  ASSERT_EQ(form->GraphCount, 3);
  EXPECT_EQ(form->GroupTotal(), Yen(7030000));
  EXPECT_EQ(form->SectorValue(2), Yen(30000));
  const QColor maroon(128, 0, 0), grey(128, 128, 128);
  const int debtHeader = form->StartIndex + form->GridGraphCount;
  EXPECT_GT(HeaderInk(*form, 0, maroon), 0);
  EXPECT_EQ(HeaderInk(*form, debtHeader, maroon), 0);
  UserClick(form->SpeedButton6);
  ASSERT_EQ(form->PageIndex, 1);
  // The fixture's card owes 8,000 from May 10 as well.
  EXPECT_EQ(form->GroupTotal(), Yen(800000));
  EXPECT_EQ(form->SectorValue(0), Yen(800000));
  EXPECT_EQ(HeaderInk(*form, 0, maroon), 0);
  EXPECT_GT(HeaderInk(*form, 0, grey), 0);
  EXPECT_GT(HeaderInk(*form, debtHeader, maroon), 0);
  Shot(form.get(), QStringLiteral("graph10_debt.png"));
}

// Balances whose group total passes what an amount holds: the total stays exact, so every
// sector is drawn at its true share, and the tip (under a real pointer) and the legend read the
// true shares; the total's label, too wide a figure for an amount, shows "#" marks. A total just
// inside the range shows its figure.
TEST_F(AccountPieTest, AGroupTotalPastTheAmountRangeKeepsEveryShareTrue) {
  struct Case {
    const char* name;
    std::vector<double> balances;
    std::vector<const char*> shares;  // as the tip and the legend read them, largest first
    QString total;
  };
  const QString marks = QStringLiteral("総額：") + QString(17, u'#');
  const std::vector<Case> cases = {
      {"three of 900 trillion", {9e14, 9e14, 9e14}, {"33.33", "33.33", "33.33"}, marks},
      {"two of 900 trillion", {9e14, 9e14}, {"50.00", "50.00"}, marks},
      {"900 trillion and 300 trillion", {9e14, 3e14}, {"75.00", "25.00"}, marks},
      {"910 trillion, inside the range", {9e14, 1e13}, {"98.90", "1.10"}, QStringLiteral("総額：910,000,000,000,000")},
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
  for (size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.name);
    Prepare(kAccShare, keys[k], QStringLiteral("2024/06/30"), QString());
    auto form = Open<TGraph06Form>();
    const int n = static_cast<int>(c.balances.size());
    ASSERT_EQ(form->GraphCount, n);
    EXPECT_EQ(form->NameLabel1->text(), c.total);
    double sum = 0;
    for (double b : c.balances) sum += b;
    const QImage image = Picture(*form);
    double edge = 0;
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      const double from = edge;
      edge += 360 * c.balances[i] / sum;
      const double middle = (from + edge) / 2;
      EXPECT_TRUE(form->SectorDrawn(i));
      EXPECT_EQ(image.pixelColor(At(*form, from + 1, 100)), Series(i));
      EXPECT_EQ(image.pixelColor(At(*form, edge - 1, 100)), Series(i));
      const QString share = QString::fromLatin1(c.shares[i]);
      EXPECT_EQ(form->LegendValueText(form->StartIndex + i).simplified().section(u' ', 0, 0), share + u'%');
      ASSERT_TRUE(HoverUntil(*form, At(*form, middle, 120)));
      EXPECT_EQ(form->HoverSector(), i);
      EXPECT_EQ(form->TipShareText(form->HoverSector()), u'(' + share + QStringLiteral("%)"));
    }
    if (k == 0) Shot(form.get(), QStringLiteral("graph10_past_range.png"));
  }
}

// An account whose balance stopped at the negative end of the range (two lines of
// -900,000,000,000,000) ranks after an account of 5,000,000, as the smallest, never first.
TEST_F(AccountPieTest, ABalanceStoppedAtTheNegativeEndRanksLast) {
  Balances(QStringLiteral("2024/04/05"), {-9e14, 5000000});
  Balances(QStringLiteral("2024/05/05"), {-9e14});
  Prepare(kAccShare, {AccKey(0), AccKey(1)}, QStringLiteral("2024/06/30"), QString());
  const auto at = [&](const QString& code) {
    for (qsizetype i = 0; i < work_.KeyList.size(); ++i)
      if (work_.KeyList[i].startsWith(code)) return i;
    return qsizetype(-1);
  };
  ASSERT_GE(at(Acc(0)), 0) << work_.KeyList.join(u'|').toStdString();
  EXPECT_LT(at(Acc(1)), at(Acc(0))) << work_.KeyList.join(u'|').toStdString();
}


// A hand-made group whose gathered rest (60 lines of 40 trillion) passes what an amount holds:
// in a legend cell too narrow for the whole text, the rest's row keeps its true share and shows
// as many "#" marks beside it as fit; a row of figures inside the range keeps its text whole.
TEST_F(PieTest, ALegendRowPastTheRangeKeepsItsShareBesideTheMarks) {
  HandKind(Kind::AbcGraph);
  const Currency big = Currency::FromInt(900'000'000'000'000), small = Currency::FromInt(40'000'000'000'000);
  const nk::WideSum rest = nk::WideSum(small) * 60, total = nk::WideSum(big) * 3 + rest;
  work_.ClearKeyLines(1);
  work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {total.Within()});
  work_.Series.SetSum(0, total);
  for (int i = 0; i < 3; ++i)
    work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t費目%2\t7A%1").arg(200 + i, 6, 10, QLatin1Char('0')).arg(i + 1), {big});
  work_.AddKeyLine(request_.Kind, QStringLiteral("7W700000\tその他(占有率2％未満のｶﾃｺﾞﾘｰ)\t"), {rest.Within()});
  work_.Series.SetSum(4, rest);
  for (int i = 0; i < 60; ++i)
    work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t小費目%2\t7A%1").arg(300 + i, 6, 10, QLatin1Char('0')).arg(i + 1), {small});
  TGraph06Form form(request_, work_);
  form.PrepareOffScreen();
  QImage image(10, 10, QImage::Format_RGB32);
  TCanvas canvas(&image);
  canvas.Font.Assign(form.LegendGrid->font());
  canvas.Font.Name = kPlotFont;
  const QString marks(17, u'#');
  EXPECT_EQ(form.LegendValueText(4), QStringLiteral("47.06% ") + marks);
  const int narrow = canvas.TextWidth(form.LegendValueText(4)) - 1;
  const QString shown = form.LegendValueShown(4, canvas, narrow);
  EXPECT_TRUE(shown.startsWith(QStringLiteral("47.06% #"))) << shown.toStdString();
  EXPECT_LE(canvas.TextWidth(shown), narrow);
  EXPECT_EQ(form.LegendValueShown(4, canvas, narrow + 1), form.LegendValueText(4));
  const QString ordinary = form.LegendValueText(1);
  EXPECT_EQ(ordinary, QStringLiteral("17.65% 900,000,000,000,000"));
  EXPECT_EQ(form.LegendValueShown(1, canvas, canvas.TextWidth(ordinary)), ordinary);
}

}  // namespace
}  // namespace nktest
