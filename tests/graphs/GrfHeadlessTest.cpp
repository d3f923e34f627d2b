// A graph drawn without its window: the request read and the data built as GraphExec does, the
// first page into an image and the printed pages through the preview into one PDF file.
#include <QImage>
#include <QPainter>
#include <QProcess>

#include "graphs/GrfHeadless.h"
#include "graphs/GrfPreview.h"
#include "print/Printer.h"
#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GrfHeadlessTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    if (const HeadlessGraph* built = FindHeadlessGraph(Kind::CategoryTrendGraph)) kept_ = *built;
    MakeMarchData();
    Request(kCatTrend, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"),
            {Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002"))});
  }
  void TearDown() override {
    SetHeadlessGraph(Kind::CategoryTrendGraph, kept_);
    GraphTest::TearDown();
  }
  HeadlessGraph kept_;  // the graph's own drawing
  static int PdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    return -1;
  }
};

// A graph's drawing stands in: one page per key, the first page a black square; each sees the
// data the request built.
TEST_F(GrfHeadlessTest, TheFirstPageGoesIntoTheImageAndEveryPageIntoThePdf) {
  int keysSeen = 0;
  SetHeadlessGraph(Kind::CategoryTrendGraph, HeadlessGraph{[&](const GraphRequest&, const GraphWork& work, QImage& image) {
                                              keysSeen = static_cast<int>(work.KeyList.size());
                                              QPainter(&image).fillRect(10, 10, 20, 20, Qt::black);
                                              return true;
                                            },
                                            [&](const GraphRequest&, const GraphWork& work, TPreviewForm& preview) {
                                              for (int page = 1; page <= keysSeen; ++page) {
                                                preview.BeginDoc().TextOut(100, 100, work.KeyList[page - 1]);
                                                if (!preview.EndDoc(page)) return false;
                                              }
                                              preview.PageCount = keysSeen;
                                              return true;
                                            }});
  const QString png = UserPath + QStringLiteral("first.png");
  const QString pdf = UserPath + QStringLiteral("pages.pdf");
  ScopedMessageResponder answers;
  const HeadlessResult r = RunGraphHeadless(png, QSize(320, 200), pdf);
  FreePrinterEx();
  ASSERT_TRUE(r.ok) << r.error.toStdString();
  EXPECT_GE(keysSeen, 2);
  EXPECT_EQ(r.pages, keysSeen);
  const QImage image(png);
  EXPECT_EQ(image.size(), QSize(320, 200));
  EXPECT_EQ(image.pixelColor(15, 15), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(100, 100), QColor(Qt::white));
  EXPECT_EQ(PdfPages(pdf), keysSeen);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

TEST_F(GrfHeadlessTest, AGraphWithoutItsDrawingIsRefused) {
  // The graph's drawing taken out for the test.
  const HeadlessGraph* built = FindHeadlessGraph(Kind::AbcGraph);
  const HeadlessGraph kept = built != nullptr ? *built : HeadlessGraph{};
  SetHeadlessGraph(Kind::AbcGraph, HeadlessGraph{});
  Request(kAbc, QStringLiteral("2020/03/01"), QStringLiteral("2020/03/31"), {Key(QStringLiteral("7A000001"))});
  ScopedMessageResponder answers;
  const HeadlessResult r = RunGraphHeadless(UserPath + QStringLiteral("x.png"), QSize(100, 100), QString());
  SetHeadlessGraph(Kind::AbcGraph, kept);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, QStringLiteral("no drawing for the graph: ") + kAbc);
  EXPECT_FALSE(QFile::exists(UserPath + QStringLiteral("x.png")));
}

}  // namespace
}  // namespace nktest

namespace nktest {
namespace {

// The trend graphs draw their first page headless with the window's own drawing: the image is
// the window's plot (not blank, framed by the white page) at the size asked.
TEST_F(GrfHeadlessTest, TheTrendGraphsDrawTheirFirstPage) {
  struct Case {
    QString name;
    QList<QStringList> keys;
  } cases[] = {
      {kCatTrend, {Key(QStringLiteral("7A000001")), Key(QStringLiteral("7A000002"))}},
      {kAccTrend, {Key(QStringLiteral("1A000001")), Key(QStringLiteral("2A000007"))}},
  };
  for (const Case& c : cases) {
    Request(c.name, QStringLiteral("2020/01/01"), QStringLiteral("2020/06/30"), c.keys);
    const QString png = UserPath + QStringLiteral("trend.png");
    QFile::remove(png);
    ScopedMessageResponder answers;
    const HeadlessResult r = RunGraphHeadless(png, QSize(800, 450), QString());
    ASSERT_TRUE(r.ok) << c.name.toStdString() << ": " << r.error.toStdString();
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(800, 450));
    // The series are drawn in colour; axes, grid and labels are black and grey.
    int coloured = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor p = image.pixelColor(x, y);
        if (p.red() != p.green() || p.green() != p.blue()) ++coloured;
      }
    EXPECT_GT(coloured, 300) << c.name.toStdString();
    EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) QFile::copy(png, dir + QStringLiteral("/headless_") + QString::number(&c - cases) + QStringLiteral(".png"));
  }
}

}  // namespace
}  // namespace nktest
