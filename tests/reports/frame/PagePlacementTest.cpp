// Report pages: the key list cut into pages, column boundaries, the page placed in its window,
// depth choices, text wrapping and the placement kept around the preview.
#include "reports/frame/PagePlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include "PdfPrinterFixture.h"
#include "print/PagePanels.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/ReportLayout.h"
#include "reports/frame/TypeDef.h"
#include "tests/common/RestoredPlace.h"
#include "tests/common/XServer.h"

using namespace nk::repo;

namespace {

// Tables of inputs and expected results drive the routines that cut, measure and place report
// pages, and pairs of windows check the placement kept between forms. The layout routines read the
// globals ReportLayout and ReportCharWidth, which the tests overwrite; the fixture keeps both
// before a test and puts them back after it, so no margin or field length leaks into the next
// test. Its PDF printer stands in PrinterEx from the fixture's construction to its destruction,
// thus around SetUp and TearDown. Several routines rewrite their argument in place, so the loops
// build that argument anew for each case.
class PagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartReportLibrary();
    // Kept after the library has started, so TearDown goes back to the state that start left
    // behind.
    keptLayout_ = ReportLayout;
    keptWidth_ = ReportCharWidth;
    // The column table counts on 6 pixels a character: a column of 10 takes 10 * 6 + 2 = 62
    // pixels, from 52 to 114.
    ReportCharWidth = 6;
  }
  void TearDown() override {
    ReportLayout = keptLayout_;
    ReportCharWidth = keptWidth_;
  }
  // Key lines of one kind (first character) with the given row counts in field 4.
  static QStringList Lines(const QString& kinds, const std::vector<int>& rows) {
    QStringList out;
    // kinds is indexed along with rows, so it needs at least as many characters. Kinds "..." with
    // rows {5, 3} give ".2A000000" and ".2A000001", with 5 and 3 after the third tab.
    for (std::size_t i = 0; i < rows.size(); ++i)
      out << QStringLiteral("%1%2A00000%3\t名前\t\t%4").arg(kinds[int(i)]).arg(2).arg(i).arg(rows[i]);
    return out;
  }
  TReportLayout keptLayout_;
  int keptWidth_ = 0;
  nktest::ScopedPdfPrinter printer_{600};
};

TEST_F(PagesTest, PageListEntries) {
  struct Case {
    const char* what;
    QString kinds;
    std::vector<int> rows;
    bool pageBreak;
    // Each entry names the page's first line, the row of that line where the page begins, and the
    // rows that line still has from there, counting its separator.
    QStringList want;
  };
  const Case cases[] = {
      {"lines and separators fill a page", "...", {5, 3, 8}, false, {"0;0;6", "2;0;8"}},
      {"with page breaks every line starts a page without its heading", "...", {5, 3, 8}, true,
       {"0;0;4", "1;0;2", "2;0;7"}},
      {"a long line continues over pages", ".", {25}, true, {"0;0;24", "0;10;14", "0;20;4"}},
      {"another kind starts a new page", "..-", {2, 2, 2}, false, {"0;0;3", "2;0;2"}},
      {"a line ending at a page's bottom has its separator first on the next page", "...", {10, 3, 8}, false,
       {"0;0;11", "0;10;1", "2;5;3"}},
      {"but not when the separator would stand alone there: the next line is of another kind", "..-", {3, 6, 2}, false,
       {"0;0;4", "2;0;2"}},
      {"or no line with rows follows", "...", {3, 6, 0}, false, {"0;0;4"}},
      {"lines without rows add nothing", "...", {0, 1, 0}, true, {}},
  };
  for (const Case& c : cases) {
    const QStringList keys = Lines(c.kinds, c.rows);
    // The leftover entry proves that MakePageList replaces the list instead of adding to it.
    QStringList pages = {"stale"};
    MakePageList(keys, pages, 10, c.pageBreak);
    EXPECT_EQ(pages, c.want) << c.what;
  }
}

TEST_F(PagesTest, ColumnPositions) {
  ReportLayout.LeftMargin = ReportLayout.RightMargin = 10;  // 38 screen pixels each
  struct Case {
    const char* what;
    QString id;
    std::vector<int> lengths;
    int width;
    // One position more than there are lengths: the left edge of each column, then the right
    // margin's edge, 794 - 38 = 756 on the wide page.
    std::vector<int> want;
  };
  const Case cases[] = {
      {"wide page: every column as long as it asks", "REPORT01", {2, 10, 10, 2}, 794, {38, 52, 114, 176, 756}},
      // 17 characters fit: the blank 2, column 1 takes 10, column 2 the 5 left, column 3 none.
      {"narrow page: the last columns shrink, then vanish", "REPORT01", {2, 10, 10, 5, 2}, 190,
       {38, 52, 114, 146, 146, 152}},
      {"zero widths take no room", "REPORT01", {0, 10, 0, 2}, 794, {38, 38, 100, 100, 756}},
      // A negative width (a layout fitted to very narrow paper) takes no room and gives none.
      {"negative widths take no room", "REPORT01", {2, -3, 20, 2}, 190, {38, 52, 52, 144, 152}},
      // The diary counts characters of 6.1 pixels: 708 / 6.1 = 116 fit.
      {"diary", "REPORT11", {2, 10, 10, 2}, 794, {38, 52, 115, 178, 756}},
  };
  for (const Case& c : cases) {
    ReportLayout.LayoutID = c.id;
    // The first and last lengths are the blanks at the two ends and don't count as fields.
    ReportLayout.FieldCount = static_cast<int>(c.lengths.size()) - 2;
    // The lengths of the case before would otherwise remain behind a shorter list.
    ReportLayout.FieldLength.fill(0);
    std::copy(c.lengths.begin(), c.lengths.end(), ReportLayout.FieldLength.begin());
    EXPECT_EQ(CalcColumnPositions(c.width), c.want) << c.what;
  }
}

// The panels leave 800 x 540 of the form. A 500 x 400 page is centred there at (800 - 500) / 2 =
// 150 and (540 - 400) / 2 = 70. A bar takes 16 pixels off the other direction, and a page too
// large for its direction starts at 4.
TEST_F(PagesTest, PagePlacedWithTheBarsItNeeds) {
  QWidget form;
  form.resize(800, 600);
  QWidget btnPanel(&form), statusPanel(&form), corner(&form), reportPanel(&form), page(&reportPanel);
  QScrollBar hbar(Qt::Horizontal, &form), vbar(Qt::Vertical, &form);
  btnPanel.resize(800, 40);
  statusPanel.resize(800, 20);
  vbar.resize(16, 100);
  hbar.resize(100, 16);
  // isVisible() is true only below a shown parent. Showing the form also shows the bars and the
  // corner, so the first case proves that they get hidden again.
  form.show();
  struct Case {
    const char* what;
    QSize page;
    bool v, h, c;
    QRect panel;
    QPoint at;
  };
  const Case cases[] = {
      {"smaller than the window: centred", {500, 400}, false, false, false, {0, 40, 800, 540}, {150, 70}},
      {"taller: a vertical bar", {500, 700}, true, false, false, {0, 40, 784, 540}, {142, 4}},
      {"wider: a horizontal bar", {900, 400}, false, true, false, {0, 40, 800, 524}, {4, 62}},
      {"both: both bars and the corner", {900, 700}, true, true, true, {0, 40, 784, 524}, {4, 4}},
  };
  // The widgets are shared by the cases, so the third one also checks that the vertical bar of the
  // second goes away.
  for (const Case& c : cases) {
    page.resize(c.page);
    PlaceReportPage(&form, &page, &btnPanel, &corner, &hbar, &vbar, &reportPanel, &statusPanel);
    EXPECT_EQ(vbar.isVisible(), c.v) << c.what;
    EXPECT_EQ(hbar.isVisible(), c.h) << c.what;
    EXPECT_EQ(corner.isVisible(), c.c) << c.what;
    EXPECT_EQ(reportPanel.geometry(), c.panel) << c.what;
    EXPECT_EQ(page.pos(), c.at) << c.what;
    if (c.v) {
      EXPECT_EQ(vbar.geometry(), QRect(784, 40, 16, c.panel.height())) << c.what;
      // The bar scrolls over the page and 4 pixels above and below it: 700 + 8 - 540 = 168 for the
      // taller page.
      EXPECT_EQ(vbar.maximum(), c.page.height() + 8 - c.panel.height()) << c.what;
      EXPECT_EQ(vbar.singleStep(), 24);
    }
    if (c.c) {
      EXPECT_EQ(corner.geometry(), QRect(784, 564, 16, 16)) << c.what;
    }
  }
}

// Layout margins are millimetres, page margins screen pixels at 96 to the inch: 20 mm gives 75.6,
// rounded to 76, and 12.5 mm gives 47.2, rounded to 47.
TEST_F(PagesTest, MarginsMoveBetweenLayoutAndPages) {
  ReportLayout.LeftMargin = 10;
  ReportLayout.TopMargin = 20;
  ReportLayout.RightMargin = 0;
  ReportLayout.BottomMargin = 12.5f;
  TPreviewReport page, copy;
  ApplyMargins(&page);
  EXPECT_EQ(page.RepoPage.LeftMargin, 38);
  EXPECT_EQ(page.RepoPage.TopMargin, 76);
  EXPECT_EQ(page.RepoPage.RightMargin, 0);
  EXPECT_EQ(page.RepoPage.BottomMargin, 47);
  // The target comes first, the source second.
  CopyPageMargins(&copy, &page);
  EXPECT_EQ(copy.RepoPage.TopMargin, 76);
  EXPECT_EQ(copy.RepoPage.BottomMargin, 47);
}

// A higher level turns more of the F lines to "-": 2F at level 1, 3F too at level 3. The H lines
// come out as "-" at each level tried, while the "." line and the X line stay as they are.
TEST_F(PagesTest, CategoryLevelsExpandAndCollapse) {
  const QStringList lines = {"-2F000001", "+1H000000", "-1H000001", "+3F000002", ".3A000001", "+9X000000"};
  struct Case {
    int level;
    QStringList want;
  };
  const Case cases[] = {
      {0, {"+2F000001", "-1H000000", "-1H000001", "+3F000002", ".3A000001", "+9X000000"}},
      {1, {"-2F000001", "-1H000000", "-1H000001", "+3F000002", ".3A000001", "+9X000000"}},
      {3, {"-2F000001", "-1H000000", "-1H000001", "-3F000002", ".3A000001", "+9X000000"}},
  };
  for (const Case& c : cases) {
    QStringList keys = lines;
    ApplyCategoryLevel(keys, c.level);
    EXPECT_EQ(keys, c.want) << c.level;
  }
}

TEST_F(PagesTest, WrappingEndsAtAnyWidth) {
  QStringList one = {"日記の本文", "", "ab"};
  WrapTextLines(one, 1);  // narrower than any character: one character a line
  EXPECT_EQ(one, QStringList({"日", "記", "の", "本", "文", "", "a", "b"}));
  // The first character takes two UTF-16 units; cutting by units would tear it apart even at width
  // 0.
  QStringList none = {"𠮷野"};
  WrapTextLines(none, 0);
  EXPECT_EQ(none, QStringList({"𠮷", "野"}));
  QStringList wide = {"今日は晴れ"};
  WrapTextLines(wide, 2000);
  EXPECT_EQ(wide, QStringList({"今日は晴れ"}));
  // Two characters a piece: every piece fits the width the rule measures.
  QString probe = QStringLiteral("今日は晴れ"), head;
  // The cut is made on a copy, because probe is needed whole for the comparison at the end.
  QString copy = probe;
  SplitAtWidth(copy, 25, head);
  QStringList cut = {probe};
  WrapTextLines(cut, 25);
  EXPECT_EQ(cut.first(), head);
  // Joined again, the pieces give the text back with nothing lost or doubled.
  EXPECT_EQ(cut.join(QString()), probe);
}

TEST_F(PagesTest, MaximisedPlacementOnlyMaximises) {
  QWidget first, second;
  first.setGeometry(100, 100, 300, 200);
  first.showMaximized();
  SaveFormBounds(&first);
  second.setGeometry(50, 60, 320, 240);
  second.show();
  RestoreFormBounds(&second);
  EXPECT_TRUE(second.windowState() & Qt::WindowMaximized);

  // Back to normal first, so that the bounds saved next belong to a window that isn't maximised.
  first.showNormal();
  first.setGeometry(100, 110, 300, 200);
  SaveFormBounds(&first);
  QWidget third;
  // Starting maximised, this window must lose that state as well as take the saved bounds.
  third.showMaximized();
  RestoreFormBounds(&third);
  EXPECT_FALSE(third.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(third.geometry(), QRect(100, 110, 300, 200));
}

// The report window and its preview take each other's place; the screens may have changed since.
TEST_F(PagesTest, AKeptPlaceTheScreensNoLongerHoldComesBackOnThem) {
  nktest::ExpectKeptPlacesComeBackOnTheScreen(
      {[](const QWidget& w) { SaveFormBounds(&w); }, [](QWidget* w) { RestoreFormBounds(w); }, nullptr});
}

// With a window manager's frame (title bar and borders) on a real X server.
TEST_F(PagesTest, OnTheXServerAKeptPlaceComesBackWithItsWholeFrameOnTheScreen) {
  // Without an X server the test hands its own name pattern to ExpectPassesOnXServer and returns;
  // the check with frames below runs only where there is one.
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("PagesTest.OnTheXServer*"));
    return;
  }
  nktest::ExpectKeptPlacesComeBackOnTheScreen(
      {[](const QWidget& w) { SaveFormBounds(&w); }, [](QWidget* w) { RestoreFormBounds(w); }, nullptr});
}

TEST_F(PagesTest, ButtonHints) {
  QPushButton layout, preview;
  SetButtonHints(&layout, &preview);
  EXPECT_EQ(layout.toolTip(), QStringLiteral("レイアウト編集"));
  EXPECT_EQ(preview.toolTip(), QStringLiteral("印刷プレビュー"));
  // Clearing has to leave both tool tips empty, not just one.
  ClearButtonHints(&layout, &preview);
  EXPECT_TRUE(layout.toolTip().isEmpty());
  EXPECT_TRUE(preview.toolTip().isEmpty());
}

}  // namespace
