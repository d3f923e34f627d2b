// The composition graphs' printed pages, printed into a PDF file and read back with poppler's
// pdftotext: the trend bars' legend of every account of a group, the pies' two-line legend with
// the rest of a long group summed into one row, the total, and a label beside every sector.
#include <gtest/gtest.h>

#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>

#include "graphs/Graph02.h"
#include "graphs/Graph06.h"
#include "graphs/GrfPreview.h"
#include "graphs/GraphPage.h"
#include "graphs/SeriesTable.h"
#include "graphs/ShareTrendKeys.h"
#include "print/EditLabel.h"
#include "print/PageRecorder.h"
#include "print/PreviewPages.h"
#include "tests/graphs/ShareFixture.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class SharePrintTest : public ShareTest {
 protected:
  void SetUp() override {
    ShareTest::SetUp();
    printer_ = std::make_unique<ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    pdf_ = UserPath + QStringLiteral("out.pdf");
    (*printer_)->Printer().setOutputFileName(pdf_);
  }
  // The page's text with the blanks taken out.
  QString PdfText(int page) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), pdf_, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
  }
  template <typename Layout, typename Form>
  void Print(Form& form, int expectPages) {
    TPreviewForm preview;
    {
      Layout layout(&form);
      ASSERT_TRUE(layout.PrevReport(preview));
    }
    ASSERT_EQ(preview.PageCount, expectPages);
    ASSERT_TRUE(preview.Print(1, preview.PageCount));
    const QString dir = qEnvironmentVariable("NK_SHOT_DIR");
    if (!dir.isEmpty()) QFile::copy(pdf_, dir + u'/' + request_.Title + QStringLiteral(".pdf"));
  }
  std::unique_ptr<ScopedPdfPrinter> printer_;
  QString pdf_;
};

TEST_F(SharePrintTest, TrendPagesListEveryAccountOfTheirGroup) {
  Balances(QStringLiteral("2024/04/05"), {600, 300, 100});
  HandKind(Kind::AccountShareTrendGraph);
  Prepare(kAccShareTrend, {AccKey(0), AccKey(1), AccKey(2), Key(QStringLiteral("2A000007"))});
  auto form = Open<TGraph02Form>();
  Print<TGraphPage>(*form, 2);
  const QString first = PdfText(1), second = PdfText(2);
  for (const QString& name : {kShareAccounts[0], kShareAccounts[1], kShareAccounts[2], QStringLiteral("100%"),
                              QStringLiteral("ページ:1"), QStringLiteral("資産")})
    EXPECT_TRUE(first.contains(name)) << name.toStdString() << '\n' << first.toStdString();
  EXPECT_TRUE(second.contains(QStringLiteral("負債"))) << second.toStdString();
  EXPECT_FALSE(second.contains(kShareAccounts[0]));
}

// Eleven asset accounts where the option page lets the user pick ten a group: the graph keeps
// the first ten, on screen and on paper, and the liability beside them.
TEST_F(SharePrintTest, TrendPagesKeepTenAccountsAGroup) {
  std::vector<double> balances;
  for (int i = 0; i < 11; ++i) balances.push_back(1000 * (11 - i));
  Balances(QStringLiteral("2024/04/05"), balances);
  HandKind(Kind::AccountShareTrendGraph);
  QList<QStringList> keys;
  for (int i = 0; i < 11; ++i) keys << AccKey(i);
  keys << Key(QStringLiteral("2A000007"));
  Prepare(kAccShareTrend, keys);
  auto form = Open<TGraph02Form>();
  ASSERT_EQ(form->PageCount, 2);
  EXPECT_EQ(form->GraphCount, kShareTrendKeysPerGroup);
  Print<TGraphPage>(*form, 2);
  const QString first = PdfText(1);
  EXPECT_TRUE(first.contains(kShareAccounts[9])) << first.toStdString();
  EXPECT_FALSE(first.contains(kShareAccounts[10])) << first.toStdString();
  EXPECT_TRUE(PdfText(2).contains(QStringLiteral("負債")));
}

TEST_F(SharePrintTest, CategoryTrendPagesPrintTheGroupFilter) {
  Spend(QStringLiteral("2024/04/12"), {3000, 1000});
  HandKind(Kind::CategoryShareTrendGraph);
  Prepare(kCatShareTrend, {CatKey(0), CatKey(1)}, QStringLiteral("2024/04/01"), QStringLiteral("2024/06/30"),
          {{QStringLiteral("SELECTGROUP"), QStringLiteral("グループ：家族")}});
  auto form = Open<TGraph02Form>();
  Print<TGraphPage>(*form, 1);
  const QString page = PdfText(1);
  EXPECT_TRUE(page.contains(QStringLiteral("グループ：家族"))) << page.toStdString();
  EXPECT_TRUE(page.contains(kShareCategories[1]));
}

TEST_F(SharePrintTest, ThePiePageCarriesTotalLegendAndSectorLabels) {
  Spend(QStringLiteral("2024/05/10"), {600, 250, 100, 50});
  HandKind(Kind::AbcGraph);
  Prepare(kAbc, {CatKey(0), CatKey(1), CatKey(2), CatKey(3)});
  auto form = Open<TGraph06Form>();
  Print<TGraphPage>(*form, 1);
  const QString page = PdfText(1);
  for (const QString& text : {QStringLiteral("総額：1,000"), QStringLiteral("60.00%"), QStringLiteral("25.00%"),
                              QStringLiteral("10.00%"), QStringLiteral("5.00%"), kShareCategories[0], kShareCategories[3]})
    EXPECT_TRUE(page.contains(text)) << text.toStdString() << '\n' << page.toStdString();
  // A share shows twice: in the legend and on the sector's label.
  EXPECT_EQ(page.count(QStringLiteral("25.00%")), 2);
}

// A name longer than its legend row (the pie's and the trend's) is printed cut between whole
// characters: the page carries its start but not its end, never half of a glyph past the row.
TEST_F(SharePrintTest, ALongLegendNameIsCutBetweenWholeCharacters) {
  const QString name = QStringLiteral("三井住友銀行東京中央支店普通預金口座給与振込用生活費引落口座家計管理用予備");
  struct Case {
    Kind kind;
    bool pie;
  };
  for (const Case& c : {Case{Kind::AbcGraph, true}, Case{Kind::AccountShareTrendGraph, false}}) {
    SCOPED_TRACE(c.pie);
    HandKind(c.kind);
    if (c.pie) {
      work_.ClearKeyLines(1);
      work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {Currency::FromInt(300)});
      work_.AddKeyLine(request_.Kind, QStringLiteral("7A000200\t") + name + QStringLiteral("\t7A000200"), {Currency::FromInt(200)});
      work_.AddKeyLine(request_.Kind, QStringLiteral("7A000201\t食費\t7A000201"), {Currency::FromInt(100)});
      TGraph06Form form(request_, work_);
      form.PrepareOffScreen();
      Print<TGraphPage>(form, 1);
    } else {
      Balances(QStringLiteral("2024/04/05"), {600, 300, 100});
      Prepare(kAccShareTrend, {{Acc(0), name, Acc(0)}, AccKey(1), AccKey(2)});
      auto form = Open<TGraph02Form>();
      Print<TGraphPage>(*form, 1);
    }
    const QString page = PdfText(1);
    EXPECT_TRUE(page.contains(name.left(6))) << page.toStdString();
    EXPECT_FALSE(page.contains(name.right(6))) << page.toStdString();
  }
}

// 40 categories of 100 each (2.5 % apiece, so every one is a sector): rows 32 apart from 12 on
// a band 635 high hold 19 of them; the 20th row stands for the other 21 and their 2,100.
TEST_F(SharePrintTest, ALongGroupEndsWithTheRestInOneRow) {
  HandKind(Kind::AbcGraph);
  double total = 0;
  work_.ClearKeyLines(1);
  work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {Currency::FromInt(4000)});
  for (int i = 0; i < 40; ++i) {
    work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t費目%2\t7A%1").arg(200 + i, 6, 10, QLatin1Char('0')).arg(i + 1), {Currency::FromInt(100)});
    total += 100;
  }
  TGraph06Form form(request_, work_);
  form.PrepareOffScreen();
  ASSERT_EQ(form.GraphCount, 40);
  const int fit = (635 - 12) / 32;  // rows whose successor still starts inside the band
  Print<TGraphPage>(form, 1);
  const QString page = PdfText(1);
  const QString rest = QStringLiteral("他%1件").arg(40 - fit);
  EXPECT_TRUE(page.contains(rest)) << page.toStdString();
  const QString restAmount = QString::number((total - 100 * fit) / 1000, 'f', 3).replace(u'.', u',');
  EXPECT_TRUE(page.contains(restAmount)) << restAmount.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("52.50%")));
  EXPECT_TRUE(page.contains(QStringLiteral("総額：4,000")));
}

// A pie of figures near the largest amount, with long names, printed at 300 and 600 dpi, in yen
// and in a currency of two decimals: the total above the pie is printed whole with its caption
// (as the window shows it), and every share reaches the page whole on its sector's label (a long
// name beside a sector near three o'clock loses its end for "…") and in the legend, so each
// share shows twice; no figure is cut.
TEST_F(SharePrintTest, HugeFiguresAndLongNamesPrintWhole) {
  const QStringList names = {QStringLiteral("住宅ローン返済及び固定資産税・管理費・修繕積立金・火災保険料"),
                             QStringLiteral("食費・外食費・日用品費・その他生活費全般（家族四人分）"),
                             QStringLiteral("教育費（学費・塾・習い事・教材・制服・給食費）"),
                             QStringLiteral("自動車関連費（ガソリン・駐車場・保険・車検）")};
  const std::vector<int64_t> amounts = {300, 200, 250, 150};  // million millions
  const QStringList shares = {QStringLiteral("33.33%"), QStringLiteral("22.22%"), QStringLiteral("27.78%"),
                              QStringLiteral("16.67%")};
  const QString million = QStringLiteral(",000,000,000,000");
  for (const int decimals : {0, 2}) {
    for (const int dpi : {300, 600}) {
      SCOPED_TRACE(QStringLiteral("%1 decimals, %2 dpi").arg(decimals).arg(dpi).toStdString());
      BaseMTypeDecimals = decimals;
      ScopedPdfPrinter printer(dpi, QMarginsF(5, 5, 5, 5));
      printer->Printer().setOutputFileName(pdf_);
      HandKind(Kind::AbcGraph);
      work_.ClearKeyLines(1);
      work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {Currency::FromInt(900'000'000'000'000)});
      for (int i = 0; i < names.size(); ++i)
        work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t%2\t7A%1").arg(300 + i, 6, 10, QLatin1Char('0')).arg(names[i]),
                         {Currency::FromInt(amounts[static_cast<size_t>(i)] * 1'000'000'000'000)});
      TGraph06Form form(request_, work_);
      form.PrepareOffScreen();
      Print<TGraphPage>(form, 1);
      const QString page = PdfText(1);
      const QString cents = decimals == 2 ? QStringLiteral(".00") : QString();
      EXPECT_TRUE(page.contains(QStringLiteral("総額：900") + million + cents)) << page.toStdString();
      for (int i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(page.contains(QString::number(amounts[static_cast<size_t>(i)]) + million + cents)) << i;
        EXPECT_EQ(page.count(shares[i]), 2) << shares[i].toStdString() << '\n' << page.toStdString();
      }
      // Every figure on the page is one the page means: a share, an amount, the date or page.
      static const QRegularExpression figure(QStringLiteral("[0-9][0-9,.]*"));
      for (const QRegularExpressionMatch& m : figure.globalMatch(page)) {
        const QString f = m.captured();
        EXPECT_FALSE(f.startsWith(u',') || f.startsWith(QStringLiteral("0,")) || f.startsWith(QStringLiteral("00")))
            << "a cut figure: " << f.toStdString();
      }
    }
  }
}

// What a printed page fills, in its order: every filled shape (a rectangle, or the outline of a
// line the painter strokes) with its colour, as the page file plays it.
class ShapeRecordingEngine : public QPaintEngine {
 public:
  struct Shape {
    QPolygonF outline;
    QColor colour;
  };
  ShapeRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush();
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
    if (state.state() & QPaintEngine::DirtyTransform) transform_ = state.transform();
  }
  void drawPath(const QPainterPath& path) override { Add(path.toFillPolygon(), false); }
  void drawPolygon(const QPointF* points, int n, PolygonDrawMode mode) override {
    Add(QPolygonF(QList<QPointF>(points, points + n)), mode == PolylineMode);
  }
  void drawRects(const QRectF* rects, int n) override {
    for (int i = 0; i < n; ++i) Add(QPolygonF(rects[i]), false);
  }
  // A line the painter does not stroke itself: its two ends, in the pen's colour.
  void drawLines(const QLineF* lines, int n) override {
    for (int i = 0; i < n; ++i)
      if (pen_.style() != Qt::NoPen) shapes.push_back({transform_.map(QPolygonF({lines[i].p1(), lines[i].p2()})), pen_.color()});
  }
  void drawLines(const QLine* lines, int n) override {
    for (int i = 0; i < n; ++i) {
      const QLineF l(lines[i]);
      drawLines(&l, 1);
    }
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  Type type() const override { return QPaintEngine::User; }
  std::vector<Shape> shapes;

 private:
  // Filled in the brush's colour, or (a polyline, or a shape without a brush) drawn in the pen's.
  void Add(const QPolygonF& p, bool Polyline) {
    if (!Polyline && brush_.style() == Qt::SolidPattern) shapes.push_back({transform_.map(p), brush_.color()});
    else if (pen_.style() != Qt::NoPen) shapes.push_back({transform_.map(p), pen_.color()});
  }
  QBrush brush_;
  QPen pen_;
  QTransform transform_;
};

class ShapeRecordingDevice : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine_; }
  std::vector<ShapeRecordingEngine::Shape>& Shapes() { return engine_.shapes; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: case PdmHeight: return 20000;
      case PdmWidthMM: case PdmHeightMM: return 800;
      case PdmNumColors: return 0x7fffffff;
      case PdmDepth: return 32;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 600;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  mutable ShapeRecordingEngine engine_;
};

// Whether an outline runs through the inside of a rectangle (its edges shrunk by Inset).
bool Crosses(const QPolygonF& outline, QRectF r, qreal Inset) {
  r.adjust(Inset, Inset, -Inset, -Inset);
  if (r.isEmpty()) return false;
  for (int i = 0; i + 1 < outline.size(); ++i)
    for (int k = 0; k <= 50; ++k)
      if (r.contains(outline[i] + (outline[i + 1] - outline[i]) * (k / 50.0))) return true;
  return false;
}

// Small sectors side by side on the printed pie: their labels are moved apart, and each sector's
// grey leader line runs visibly to its own label: it passes under or through no other label's
// white box (it ends inside its own, which covers its end).
TEST_F(SharePrintTest, EachLeaderLineRunsClearToItsOwnLabel) {
  HandKind(Kind::AccountShareGraph);
  Balances(QStringLiteral("2024/04/05"), {5000000, 2000000, 30000});
  Prepare(kAccShare, {AccKey(0), AccKey(1), AccKey(2)}, QStringLiteral("2024/06/30"), QString());
  const QStringList accounts = {QStringLiteral("普通預金"), QStringLiteral("ゆうせい銀行"), QStringLiteral("ネット証券"),
                                QStringLiteral("財布"), QStringLiteral("定期預金"), QStringLiteral("外貨預金")};
  // A household's expenses: four small sectors with long names just left of twelve o'clock.
  const QStringList expenses = {QStringLiteral("住居費/家賃"), QStringLiteral("食費/食料品"),
                                QStringLiteral("日用品/衣料品"), QStringLiteral("水道光熱費/電気代"),
                                QStringLiteral("交際・娯楽/交際費"), QStringLiteral("通信費/携帯電話"),
                                QStringLiteral("利息・手数料など/借入金利息"), QStringLiteral("その他の支出")};
  const struct {
    const char* what;
    std::vector<double> amounts;
    QStringList names;
  } cases[] = {
      {"one large, eighteen small", [] {
         std::vector<double> v = {440000};
         for (int i = 0; i < 18; ++i) v.push_back(30000 - i * 300);
         return v;
       }(), accounts},
      {"a few between 2 and 5 %", {8200000, 900000, 420000, 300000, 285000, 250000, 220000}, accounts},
      {"small sectors with long names beside twelve o'clock",
       {680000, 236050, 161400, 87500, 48261, 42600, 30154, 21950}, expenses},
      {"two small beside one large", {6570547, 302000, 209239}, accounts},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double sum = 0;
    for (double v : c.amounts) sum += v;
    work_.ClearKeyLines(1);
    work_.AddKeyLine(request_.Kind, QStringLiteral("1H900000\t資  産"), {Currency::FromDouble(sum)});
    for (size_t i = 0; i < c.amounts.size(); ++i) {
      const QString name = c.names == expenses ? c.names[int(i)] : c.names[int(i % c.names.size())] + QString::number(i);
      work_.AddKeyLine(request_.Kind, QStringLiteral("1A%1\t%2\t1A%1").arg(100 + i, 6, 10, QLatin1Char('0')).arg(name),
                       {Currency::FromDouble(c.amounts[i])});
    }
    TGraph06Form form(request_, work_);
    form.PrepareOffScreen();
    Print<TGraphPage>(form, 1);
    QPicture page;
    ASSERT_TRUE(LoadPageFile(page, nk::PreviewPageFile(1)));
    ShapeRecordingDevice device;
    {
      QPainter painter(&device);
      PlayPageOnPrinter(painter, page);
    }
    const auto& shapes = device.Shapes();
    qreal ground = 0;
    for (const auto& sh : shapes)
      if (sh.colour == QColor(Qt::white)) ground = std::max(ground, sh.outline.boundingRect().height());
    // The labels' white boxes: not the page's or the plot's ground, nor the legend's swatches
    // (about a third of a label's height).
    std::vector<QRectF> boxes;
    for (const auto& sh : shapes) {
      const QRectF box = sh.outline.boundingRect();
      if (sh.colour == QColor(Qt::white) && sh.outline.size() == 5 && QPolygonF(box) == sh.outline &&
          box.height() < ground / 8 && box.height() > 80)
        boxes.push_back(box);
    }
    EXPECT_EQ(boxes.size(), c.amounts.size());
    // A leader may graze a box's corner by two screen pixels (12 at the page's 600 dpi).
    const qreal graze = 12;
    int leaders = 0, hidden = 0;
    for (const auto& sh : shapes) {
      if (sh.colour != QColor(128, 128, 128) || sh.outline.size() != 2) continue;  // a grey sector's fill
      ++leaders;
      for (const QRectF& box : boxes) {
        bool own = false;
        for (const QPointF& p : sh.outline) own = own || box.adjusted(-1, -1, 1, 1).contains(p);
        if (!own && Crosses(sh.outline, box, graze)) ++hidden;
      }
    }
    EXPECT_EQ(leaders, static_cast<int>(c.amounts.size()));
    EXPECT_EQ(hidden, 0);
  }
}

// Group totals past what an amount holds, on paper: every share the legend and the sector labels
// print is the true one (never a share of the range's end), an amount too wide shows "#" marks,
// and the figure at the range's end shows nowhere. Three balances of 900 trillion from the data
// read; then a hand-made group whose gathered rest (2,400 trillion of 40 trillion lines) and the
// legend's summary row (1,800 trillion) pass the range as well.
TEST_F(SharePrintTest, PieTotalsPastTheAmountRangePrintTrueSharesAndMarks) {
  const QString marks = QString(17, u'#');
  const QString rangeEnd = QStringLiteral("922,337");
  {
    SCOPED_TRACE("three of 900 trillion");
    Balances(QStringLiteral("2024/04/05"), {9e14, 9e14, 9e14});
    HandKind(Kind::AccountShareGraph);
    Prepare(kAccShare, {AccKey(0), AccKey(1), AccKey(2)}, QStringLiteral("2024/06/30"), QString());
    auto form = Open<TGraph06Form>();
    Print<TGraphPage>(*form, 1);
    const QString page = PdfText(1);
    EXPECT_TRUE(page.contains(QStringLiteral("総額：") + marks)) << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("33.33%")), 6) << page.toStdString();  // legend and labels
    EXPECT_EQ(page.count(QStringLiteral("900,000,000,000,000")), 3) << page.toStdString();
    EXPECT_FALSE(page.contains(rangeEnd)) << page.toStdString();
  }
  {
    SCOPED_TRACE("a gathered rest past the range");
    HandKind(Kind::AbcGraph);
    const Currency big = Currency::FromInt(900'000'000'000'000), small = Currency::FromInt(40'000'000'000'000);
    const nk::WideSum total = nk::WideSum(big) * 3 + nk::WideSum(small) * 60;  // 5,100 trillion
    work_.ClearKeyLines(1);
    work_.AddKeyLine(request_.Kind, QStringLiteral("7H900000\t支  出"), {total.Within()});
    work_.Series.SetSum(0, total);
    for (int i = 0; i < 3; ++i)
      work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t費目%2\t7A%1").arg(200 + i, 6, 10, QLatin1Char('0')).arg(i + 1), {big});
    const nk::WideSum rest = nk::WideSum(small) * 60;  // 2,400 trillion
    work_.AddKeyLine(request_.Kind, QStringLiteral("7W700000\tその他(占有率2％未満のｶﾃｺﾞﾘｰ)\t"), {rest.Within()});
    work_.Series.SetSum(4, rest);
    for (int i = 0; i < 60; ++i)
      work_.AddKeyLine(request_.Kind, QStringLiteral("7A%1\t小費目%2\t7A%1").arg(300 + i, 6, 10, QLatin1Char('0')).arg(i + 1), {small});
    TGraph06Form form(request_, work_);
    form.PrepareOffScreen();
    ASSERT_EQ(form.GraphCount, 4);
    Print<TGraphPage>(form, 1);
    const QString page = PdfText(1);
    EXPECT_TRUE(page.contains(QStringLiteral("総額：") + marks)) << page.toStdString();
    EXPECT_EQ(page.count(QStringLiteral("17.65%")), 6) << page.toStdString();  // 900 of 5,100: legend and labels
    EXPECT_EQ(page.count(QStringLiteral("47.06%")), 2) << page.toStdString();  // the rest: its row and "その他"
    // Rows from 12 on a band 635 high: 4 sector rows 32 apart, then rows 28 apart; the 22nd row
    // stands for the other 43 gathered lines: 1,720 trillion, 33.73 %.
    EXPECT_TRUE(page.contains(QStringLiteral("他43件"))) << page.toStdString();
    // The rest's row and the summary row: the share, then as many marks as the row has room for.
    EXPECT_TRUE(page.contains(QStringLiteral("47.06%#"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("33.73%#"))) << page.toStdString();
    EXPECT_FALSE(page.contains(rangeEnd)) << page.toStdString();
  }
}

TEST_F(SharePrintTest, TheAccountPieNamesTheGatheredSectorAndItsDate) {
  Balances(QStringLiteral("2024/04/05"), {5000000, 2000000, 30000});
  HandKind(Kind::AccountShareGraph);
  Prepare(kAccShare, {AccKey(0), AccKey(1), AccKey(2)}, QStringLiteral("2024/06/30"), QString());
  auto form = Open<TGraph06Form>();
  Print<TGraphPage>(*form, 1);
  const QString page = PdfText(1);
  for (const QString& text : {QStringLiteral("日付：2024/06/30"), QStringLiteral("その他"), QStringLiteral("0.43%"),
                              QStringLiteral("総額：7,030,000"), QStringLiteral("71.12%")})
    EXPECT_TRUE(page.contains(text)) << text.toStdString() << '\n' << page.toStdString();
}

}  // namespace
}  // namespace nktest
