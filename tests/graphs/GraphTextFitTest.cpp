// Every graph window, opened over the quarter's Japanese data, passes the text-fit check of the
// dialogs: no label of its header, legend or options is cut, wider than itself or drawn over
// another. And the texts the windows paint themselves: the value axis of the horizontal bar
// graphs keeps its end labels inside the paint box, the printed pie labels cover no other.
#include <gtest/gtest.h>

#include <QLabel>

#include <functional>
#include <memory>

#include "common/TextFit.h"
#include "graphs/Graph01.h"
#include "graphs/Graph02.h"
#include "graphs/Graph05.h"
#include "graphs/Graph06.h"
#include "graphs/Graph08.h"
#include "graphs/Graph09.h"
#include "graphs/GraphPage.h"
#include "graphs/SeriesTable.h"
#include "platform/Fonts.h"
#include "store/FuncsScreen.h"
#include "tests/graphs/BarFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GraphTextFitTest : public BarTest {
 protected:
  void SetUp() override {
    BarTest::SetUp();
    nk::InstallFontSubstitutions();
  }
 public:
  template <typename Form>
  std::unique_ptr<TGraphForm> OpenWindow() {
    return Open<Form>();
  }
  // The faults of the window, opened at the size given, with its picture kept (NK_SHOT_DIR).
  template <typename Form>
  QStringList Faults(const QString& name, QSize size) {
    auto form = Open<Form>(size);
    EXPECT_GT(form->PageCount, 0) << name.toStdString();
    Shot(form.get(), QStringLiteral("textfit_%1_%2.png").arg(name).arg(size.width()));
    QStringList faults;
    for (const QString& f : nktest::TextFitFaults(form.get())) faults << name + QStringLiteral(": ") + f;
    return faults;
  }
};

// The ten windows at two common screen sizes.
TEST_F(GraphTextFitTest, EveryGraphWindowsLabelsFit) {
  LoanPayments();
  engine_->ViewerMake(false);
  const QList<QStringList> categories = {Key(QStringLiteral("6A000001")), Key(QStringLiteral("7A000001")),
                                         Key(QStringLiteral("7A000002")), Key(QStringLiteral("7A000003")),
                                         Key(QStringLiteral("7A000004"))};
  const QList<QStringList> accounts = {Key(QStringLiteral("1A000001")), Key(QStringLiteral("2A000007"))};
  const QList<QPair<QString, QString>> second = {{QStringLiteral("REPORTSDATE1"), QStringLiteral("2024/05/01")},
                                                 {QStringLiteral("REPORTSDATE2"), QStringLiteral("2024/06/30")}};
  const QString from = QStringLiteral("2024/04/01"), to = QStringLiteral("2024/06/30");
  struct Case {
    QString name;
    std::function<void()> prepare;
    std::function<QStringList(GraphTextFitTest&, const QString&, QSize)> faults;
  };
  const std::vector<Case> cases = {
      {kAccTrend, [&] { Prepare(kAccTrend, accounts); }, &GraphTextFitTest::Faults<TGraph01Form>},
      {kCatTrend, [&] { Prepare(kCatTrend, categories); }, &GraphTextFitTest::Faults<TGraph01Form>},
      {kAccShareTrend, [&] { Prepare(kAccShareTrend, accounts); }, &GraphTextFitTest::Faults<TGraph02Form>},
      {kCatShareTrend, [&] { Prepare(kCatShareTrend, categories); }, &GraphTextFitTest::Faults<TGraph02Form>},
      {kAbc, [&] { Prepare(kAbc, categories); }, &GraphTextFitTest::Faults<TGraph06Form>},
      {kAccShare, [&] { Prepare(kAccShare, accounts, to, QString()); }, &GraphTextFitTest::Faults<TGraph06Form>},
      {kBudget, [&] { Prepare(kBudget, categories); }, &GraphTextFitTest::Faults<TGraph05Form>},
      {kCompare, [&] { Prepare(kCompare, categories, from, QStringLiteral("2024/04/30"), second); },
       &GraphTextFitTest::Faults<TGraph05Form>},
      {kYearOverYear, [&] { Prepare(kYearOverYear, categories, QStringLiteral("2024/01/01"), QString()); },
       &GraphTextFitTest::Faults<TGraph08Form>},
      {kLoan, [&] { Prepare(kLoan, {{QStringLiteral("2A000008"), QStringLiteral("住宅ローン"), QStringLiteral("2A000008")}}); },
       &GraphTextFitTest::Faults<TGraph09Form>},
  };
  QStringList faults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    HandKind(*nk::KindOfTitle(c.name));
    c.prepare();
    for (const QSize size : {QSize(1280, 760), QSize(1024, 600)}) faults += c.faults(*this, c.name, size);
  }
  EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// A name longer than its legend cell, in the trend, bar and pie windows: it ends in "…" inside the
// cell, so no glyph is cut at the cell's edge. (Two names of squares half a square apart: cut at
// the edge, at least one of them would leave ink in the cell's last column.)
TEST_F(GraphTextFitTest, LongLegendNamesEndInsideTheirCells) {
  const QString squares(40, QChar(0x25A0));
  struct Case {
    QString name;
    std::function<std::unique_ptr<TGraphForm>(GraphTextFitTest&)> open;
  };
  const std::vector<Case> cases = {{kCatTrend, &GraphTextFitTest::OpenWindow<TGraph01Form>},
                                   {kBudget, &GraphTextFitTest::OpenWindow<TGraph05Form>},
                                   {kAbc, &GraphTextFitTest::OpenWindow<TGraph06Form>}};
  for (const Case& c : cases) {
    for (const QString& name : {squares, QStringLiteral("a") + squares}) {
      SCOPED_TRACE(c.name.toStdString() + " " + std::to_string(name.size()));
      HandKind(*nk::KindOfTitle(c.name));
      Prepare(c.name, {{QStringLiteral("7A000001"), name, QStringLiteral("7A000001")}});
      const std::unique_ptr<TGraphForm> form = c.open(*this);
      int row = -1;
      for (int i = 0; i < work_.KeyList.size(); ++i)
        if (work_.Series.Name(i) == name) row = i;
      ASSERT_GE(row, 0);
      const QImage image = form->LegendGrid->viewport()->grab().toImage();
      const TRect cell = form->LegendGrid->CellRect(form->LegendGrid->ColCount() - 1, row);
      // The cell as far as the grid shows it; its last column.
      const int last = std::min<int>(cell.Right, image.width()) - 1;
      int ink = 0, inkInside = 0;
      for (int y = cell.Top; y < std::min<int>(cell.Bottom, image.height()); ++y) {
        ink += qGray(image.pixel(last, y)) < 160;
        for (int x = cell.Left; x < last; ++x) inkInside += qGray(image.pixel(x, y)) < 160;
      }
      EXPECT_EQ(ink, 0);
      EXPECT_GT(inkInside, 0);
      Shot(form.get(), QStringLiteral("legend_%1_%2.png").arg(c.name).arg(name.size()));
    }
  }
}

// Category rows whose amounts run into tens of millions, with the names of a household's budget.
void MillionRows(GraphWork& work, const QString& name) {
  work.ClearKeyLines(2);
  work.AddKeyLine(nk::KindOfTitle(name), QStringLiteral("7H900000\t支  出"), {});
  const QStringList names = {QStringLiteral("住居費"), QStringLiteral("教育費"), QStringLiteral("自動車関連費")};
  for (int i = 0; i < names.size(); ++i)
    work.AddKeyLine(nk::KindOfTitle(name), QStringLiteral("7A%1\t%2\t7A%1").arg(i + 1, 6, 10, QLatin1Char('0')).arg(names[i]),
               {Currency::FromInt(25000000 - i * 4000000),
                Currency::FromInt(name == kBudget ? 18000000 : 21000000 - i * 1000000)});
}

// The two horizontal bar graphs: drawn into a picture wider than their paint box, no axis label
// reaches past the box's right edge (where the window would cut "30,000,000" to "30,000,00").
TEST_F(GraphTextFitTest, TheValueAxisLabelsStayInsideThePaintBox) {
  for (const QString& name : {kBudget, kCompare}) {
    SCOPED_TRACE(name.toStdString());
    HandKind(*nk::KindOfTitle(name));
    Prepare(name, {Key(QStringLiteral("7A000001"))});
    auto form = name == kBudget ? Open<TGraph05Form>() : Open<TGraph05Form>();
    MillionRows(work_, name);
    form->StartIndex = 1;
    form->GraphCount = 3;
    for (const int width : {500, 760, 1100}) {
      SCOPED_TRACE(width);
      QWidget area;
      area.resize(width, 400);
      form->MakePageData(&area);
      ASSERT_EQ(form->AxisMax(), Currency::FromInt(30000000));
      QImage image(width + 80, 400, QImage::Format_RGB32);
      image.fill(Qt::white);
      {
        TCanvas canvas(&image);
        form->DrawPaintBox(&area, canvas, nullptr);
      }
      int inkBeyond = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = width; x < image.width(); ++x) inkBeyond += image.pixelColor(x, y) != QColor(Qt::white);
      EXPECT_EQ(inkBeyond, 0);
      // The last label is drawn whole: its text, measured in the axis font, ends inside.
      const QFontMetrics fm(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9));
      const int right = form->PlotRect().Right + (fm.horizontalAdvance(QStringLiteral("30,000,000")) + 1) / 2;
      EXPECT_LE(right, width);
      if (const QString dir = qEnvironmentVariable("NK_SHOT_DIR"); !dir.isEmpty() && width == 760)
        image.save(dir + QStringLiteral("/axis_%1.png").arg(name));
    }
  }
}

// Many small sectors side by side: the printed labels, moved apart, cover no other's text (their
// white margins may meet) and each stays on its sector's side of the pie.
TEST_F(GraphTextFitTest, PrintedPieLabelsCoverNoOther) {
  HandKind(Kind::AbcGraph);
  Prepare(kAbc, {Key(QStringLiteral("7A000001"))});
  auto form = Open<TGraph06Form>();
  // One large share and eighteen of 2.5 % to 3 %: their labels would stand over each other.
  std::vector<double> totals = {440000};
  for (int i = 0; i < 18; ++i) totals.push_back(30000 - i * 300);
  double sum = 0;
  for (double v : totals) sum += v;
  work_.ClearKeyLines(1);
  work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {Currency::FromDouble(sum)});
  const QStringList names = {QStringLiteral("住居費"), QStringLiteral("食費"), QStringLiteral("水道光熱費"),
                             QStringLiteral("通信費"), QStringLiteral("交通費"), QStringLiteral("日用品")};
  for (size_t i = 0; i < totals.size(); ++i)
    work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t%2%3\t7A%1").arg(100 + i, 6, 10, QLatin1Char('0')).arg(names[i % names.size()]).arg(i),
               {Currency::FromDouble(totals[i])});
  form->StartIndex = 1;
  form->GraphCount = static_cast<int>(totals.size());
  // The printed page's paint box, and one so low that the labels can only be moved apart upright.
  for (const QSize size : {QSize(767, 619), QSize(767, 420)}) {
    SCOPED_TRACE(size.height());
    QWidget area;
    area.resize(size);
    form->MakePageData(&area);
    const std::vector<TPieLabel> labels =
        PieLabels(form->Work().Series, form->Pie(), form->StartIndex, TRect(0, 0, area.width(), area.height()));
    ASSERT_EQ(labels.size(), totals.size());
    for (size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE(labels[i].Name.toStdString());
      const QRect a = labels[i].Box.ToQRect();
      // On the side of the pie its sector is on, and inside the paint box from top to bottom.
      EXPECT_EQ(a.center().x() >= form->Center().X, labels[i].Rim.X >= form->Center().X);
      EXPECT_GE(a.top(), 0);
      EXPECT_LE(a.bottom(), area.height());
      // The leader ends in its own box.
      EXPECT_TRUE(a.adjusted(-1, -1, 1, 1).contains(QPoint(labels[i].End.X, labels[i].End.Y)));
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(a.adjusted(2, 2, -2, -2).intersects(labels[j].Box.ToQRect().adjusted(2, 2, -2, -2)))
            << labels[j].Name.toStdString();
    }
  }
}

// Sectors near three, nine and ten o'clock with long names, the legend beside the pie's box: each
// printed label stays inside the band's width and clear of the legend's lines, its share whole;
// a name that had no room ends in "…" after its own first characters.
TEST_F(GraphTextFitTest, PrintedPieLabelsStayInsideTheBandAndClearOfTheLegend) {
  HandKind(Kind::AbcGraph);
  Prepare(kAbc, {Key(QStringLiteral("7A000001"))});
  auto form = Open<TGraph06Form>();
  const QStringList names = {QStringLiteral("住宅ローン返済及び固定資産税・管理費・修繕積立金・火災保険料"),
                             QStringLiteral("食費"),
                             QStringLiteral("教育費（学費・塾・習い事・教材・制服・給食費・修学旅行積立）"),
                             QStringLiteral("自動車関連費（ガソリン・駐車場・保険・車検・税金・ローン）")};
  const std::vector<int> totals = {300, 200, 250, 150};
  work_.ClearKeyLines(1);
  work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {Currency::FromInt(900)});
  for (int i = 0; i < names.size(); ++i)
    work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t%2\t7A%1").arg(100 + i, 6, 10, QLatin1Char('0')).arg(names[i]),
                     {Currency::FromInt(totals[static_cast<size_t>(i)])});
  form->StartIndex = 1;
  form->GraphCount = static_cast<int>(totals.size());
  QWidget area;
  area.resize(767, 619);
  form->MakePageData(&area);
  // The band reaches 272 left of the box; a legend of a dozen lines runs down to 400 in the box.
  const TRect bounds(-272, 0, area.width(), area.height());
  const TRect legend(-272, -32, -8, 400);
  const std::vector<TPieLabel> labels = PieLabels(form->Work().Series, form->Pie(), form->StartIndex, bounds, legend);
  ASSERT_EQ(labels.size(), totals.size());
  int shortened = 0;
  for (size_t i = 0; i < labels.size(); ++i) {
    const TPieLabel& l = labels[i];
    SCOPED_TRACE(l.Name.toStdString());
    EXPECT_GE(l.Box.Left, bounds.Left);
    EXPECT_LE(l.Box.Right, bounds.Right);
    EXPECT_FALSE(l.Box.ToQRect().intersects(legend.ToQRect()));
    EXPECT_EQ(l.Share, QString::number(totals[i] * 100.0 / 900, 'f', 2) + QStringLiteral(" %"));
    // The box holds its texts: the name, the gap, the share.
    int w = 0, h = 0;
    MeasureText(QStringLiteral("ＭＳ Ｐゴシック"), 9, 0, w, h, l.Name);
    EXPECT_LE(w + kPieLabelTextGap + l.ShareWidth, l.Box.Width() + 1);
    if (l.Name != names[static_cast<int>(i)]) {
      ++shortened;
      ASSERT_TRUE(l.Name.endsWith(QChar(0x2026)));
      EXPECT_TRUE(names[static_cast<int>(i)].startsWith(l.Name.chopped(1)));
    }
  }
  EXPECT_EQ(shortened, 2);  // beside three o'clock at the band's edge, beside nine at the legend
}

// Boxes of one side stacked where they stood, pushed apart in their order and kept inside.
TEST(PieLabelSpread, BoxesMoveApartInTheirOrder) {
  std::vector<TRect> boxes = {TRect(300, 10, 380, 30), TRect(300, 15, 380, 35), TRect(300, 20, 380, 40),
                              TRect(290, 385, 370, 405), TRect(280, 395, 360, 415), TRect(10, 100, 90, 120)};
  const std::vector<bool> right = {true, true, true, true, true, false};
  SpreadPieLabels(boxes, right, TRect(0, 0, 400, 410), 2);
  EXPECT_EQ(boxes[0].Top, 10);
  EXPECT_EQ(boxes[1].Top, 32);
  EXPECT_EQ(boxes[2].Top, 54);
  EXPECT_EQ(boxes[4].Bottom, 410);  // pushed up from the bottom edge
  EXPECT_EQ(boxes[3].Bottom, 410 - 20 - 2);
  EXPECT_EQ(boxes[5].Top, 100);  // alone on its side: left where it stood
  // Near twelve o'clock a right box that meets a left one at its height moves right of it.
  std::vector<TRect> top = {TRect(180, 5, 260, 25), TRect(150, 8, 230, 28)};
  SpreadPieLabels(top, {false, true}, TRect(0, 0, 400, 400), 2);
  EXPECT_EQ(top[0].Left, 180);
  EXPECT_EQ(top[1].Left, 262);
}

// Printed labels of neighbouring sectors: boxes that meet only in their white margins stay
// where their sectors put them; one that would cover the other's text moves just clear of it.
TEST(PieLabelSpread, OnlyALabelOverAnothersTextMoves) {
  const struct {
    int secondTop;  // the second box's top; the first runs from 100 to 120
    int expected;   // where it ends
  } cases[] = {{130, 130}, {120, 120}, {118, 118}, {116, 116}, {115, 116}, {104, 116}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondTop);
    std::vector<TRect> boxes = {TRect(300, 100, 380, 120), TRect(310, c.secondTop, 390, c.secondTop + 20)};
    SpreadPieLabels(boxes, {true, true}, TRect(0, 0, 600, 600), kPieLabelGap);
    EXPECT_EQ(boxes[0].Top, 100);
    EXPECT_EQ(boxes[1].Top, c.expected);
  }
  // Side by side the texts reach the boxes' edges: a right label over a left one's end, at its
  // height, moves clear of it.
  std::vector<TRect> side = {TRect(180, 100, 260, 120), TRect(257, 101, 337, 121)};
  SpreadPieLabels(side, {false, true}, TRect(0, 0, 600, 600), kPieLabelGap);
  EXPECT_EQ(side[1].Left, 260 + kPieLabelSideGap);
}

}  // namespace
}  // namespace nktest
