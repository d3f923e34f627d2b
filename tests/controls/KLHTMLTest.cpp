// The help-page renderer: the subset's own rules (FONT sizes, P with and without attributes,
// list bullets, OLINE connectors, table cells), the fallback page, damaged descriptions, links
// and their pop-up, and scrolling.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/KLHTML.h"

namespace {

// Writes a page as the help files are stored: UTF-16 LE with a byte-order mark.
QString WriteHelpFile(const QString& dir, const QString& name, const QString& html) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : html) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  const QString path = dir + "/" + name;
  EXPECT_TRUE(nktest::WriteAllBytes(path, bytes));
  return path;
}

QString Body(const QString& inner) { return "<HTML><BODY>" + inner + "</BODY></HTML>"; }

class KLHTMLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int n = 0;
    dir_ = nktest::MakeScratchSubdir(QStringLiteral("help%1").arg(++n));
    html_.resize(400, 300);
  }
  // Loads a page made of the given markup and returns its objects.
  const std::vector<THtmlObject>& Load(const QString& markup) {
    html_.GetDoc(WriteHelpFile(dir_, QStringLiteral("page.htm"), markup));
    return html_.ObjectList;
  }
  // The first body text object whose text is s.
  const THtmlObject* Run(const QString& s) const {
    for (const THtmlObject& o : html_.ObjectList)
      if (o.contType == 1 && o.s == s) return &o;
    return nullptr;
  }
  int Width(const QString& s, int points = 12) const {
    return QFontMetrics(nk::MakeFont(html_.font().family(), points)).horizontalAdvance(s);
  }
  int Height(int points = 12) const { return QFontMetrics(nk::MakeFont(html_.font().family(), points)).height(); }

  QString dir_;
  TKLHTML html_;
};

TEST_F(KLHTMLTest, FontSizeRuleGivesThePointSizes) {
  nktest::ScopedMessageResponder responder;
  struct Case {
    const char* size;
    int points;
  } cases[] = {{"3", 16}, {"+1", 14}, {"-1", 10}, {"1", 12}, {"\"+2\"", 16}, {"-7", 1}};
  for (const Case& k : cases) {
    Load(Body(QStringLiteral("<FONT SIZE=%1>abc</FONT>after").arg(QLatin1String(k.size))));
    ASSERT_NE(Run("abc"), nullptr) << k.size;
    EXPECT_EQ(Run("abc")->fontsize, k.points) << k.size;
    EXPECT_EQ(Run("after")->fontsize, k.points) << "closing FONT keeps the size";
  }
  EXPECT_TRUE(responder.Shown().empty());

  // Not a number: reported, and the size stays.
  Load(Body("<BIG><FONT SIZE=X1>abc"));
  EXPECT_EQ(Run("abc")->fontsize, 14);
  ASSERT_EQ(responder.Texts(), QStringList{QStringLiteral("ヘルプの記述に誤りがあります->X1")});
}

TEST_F(KLHTMLTest, BareParagraphBreaksAndParagraphWithAttributesDoesNot) {
  Load(Body("one<P>two"));
  EXPECT_EQ(Run("one")->Left, html_.LeftMargin);
  EXPECT_EQ(Run("one")->top, html_.TopMargin);
  EXPECT_EQ(Run("two")->Left, html_.LeftMargin);
  EXPECT_EQ(Run("two")->top, html_.TopMargin + Height());

  Load(Body("one<P ALIGN=CENTER>two</P>three"));
  EXPECT_EQ(Run("two")->top, Run("one")->top);
  EXPECT_EQ(Run("two")->Left, Run("one")->Left + Run("one")->width);
  EXPECT_GT(Run("three")->top, Run("two")->top);  // the closing P breaks
}

TEST_F(KLHTMLTest, ListRunsGetBulletsAndEndTheirLines) {
  Load(Body("<UL> <LI>first<LI>second</UL>after"));
  const THtmlObject* first = Run(QStringLiteral("・first"));
  const THtmlObject* second = Run(QStringLiteral("・second"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->width, Width("first"));  // measured before the bullet went in
  EXPECT_GT(second->top, first->top);
  EXPECT_EQ(second->Left, html_.LeftMargin);
  EXPECT_NE(Run("after"), nullptr);                         // outside the list: no bullet
  EXPECT_NE(Run(" "), nullptr);                             // a blank run gets none either
  EXPECT_EQ(Run("after")->top, second->top + Height());      // the bullet run ended its line
}

TEST_F(KLHTMLTest, DefinitionListIndentsTheDescription) {
  Load(Body("<DL><DT>term<DD>text</DL>"));
  const int tabs = QFontMetrics(html_.font()).horizontalAdvance(QStringLiteral("\t\t"));
  EXPECT_EQ(Run(QStringLiteral("・term"))->offset, 0);
  EXPECT_EQ(Run(QStringLiteral("・text"))->offset, tabs);
  EXPECT_EQ(Run(QStringLiteral("・text"))->Left, html_.LeftMargin + tabs);
}

TEST_F(KLHTMLTest, OlineDrawsLinesThroughEndPointsWithDots) {
  // Points at line starts, far right of the text, so their pixels are the connector's only.
  Load(Body("<OLINE KIND=START X=300 Y=0 NUM=1>a<BR>b<BR><OLINE KIND=END X=300 Y=8 NUM=1>c<BR>"
            "<OLINE KIND=END X=340 Y=8 NUM=1>d<OLINE KIND=END X=200 Y=0 NUM=2>"));
  ASSERT_EQ(html_.LineList.size(), 4u);
  const TOrvikLine& s = html_.LineList[0];
  const TOrvikLine& e1 = html_.LineList[1];
  const TOrvikLine& e2 = html_.LineList[2];
  EXPECT_EQ(s.Kind, 0);
  EXPECT_EQ(e1.Kind, 1);
  EXPECT_EQ((TPoint{s.x, s.y}), (TPoint{html_.LeftMargin, html_.TopMargin}));
  EXPECT_EQ((TPoint{e1.x, e1.y}), (TPoint{html_.LeftMargin, html_.TopMargin + 2 * Height()}));
  EXPECT_EQ(e1.YOff, 8);
  EXPECT_EQ(e2.num, 1);

  const QImage& img = html_.HelpBackBmp;
  const QColor black(Qt::black);
  const int sx = s.x + s.XOff, sy = s.y + s.YOff;
  const int ex = e1.x + e1.XOff, ey = e1.y + e1.YOff;
  for (int y = sy; y < ey; ++y) EXPECT_EQ(img.pixelColor(sx, y), black) << "vertical line at y " << y;
  EXPECT_EQ(img.pixelColor(ex - 1, ey - 1), black);  // the dot
  EXPECT_EQ(img.pixelColor(ex + 1, ey - 2), black);
  // The second END continues from the first: a horizontal run between them.
  const int fx = e2.x + e2.XOff, fy = e2.y + e2.YOff;
  EXPECT_EQ(fy, ey + Height());
  bool crossed = false;
  for (int y = ey; y <= fy; ++y) crossed = crossed || img.pixelColor((ex + fx) / 2, y) == black;
  EXPECT_TRUE(crossed);
  // NUM 2 has no START: nothing drawn at its point.
  const TOrvikLine& lone = html_.LineList[3];
  EXPECT_NE(img.pixelColor(lone.x + lone.XOff - 1, lone.y + lone.YOff - 1), black);
}

TEST_F(KLHTMLTest, TitleTextIsNotDrawn) {
  Load("<HTML><HEAD><TITLE>Hidden title</TITLE></HEAD><BODY BGCOLOR=#FFFFFF></BODY></HTML>");
  bool found = false;
  for (const THtmlObject& o : html_.ObjectList)
    if (o.s == "Hidden title") {
      found = true;
      EXPECT_EQ(o.contType, 0);
    }
  EXPECT_TRUE(found);
  const QImage& img = html_.HelpBackBmp;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) ASSERT_EQ(img.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
}

TEST_F(KLHTMLTest, BackgroundColour) {
  Load("<HTML><BODY BGCOLOR=\"#FF8000\">x</BODY></HTML>");
  EXPECT_EQ(html_.Color, RGBColor(255, 128, 0));
  EXPECT_EQ(html_.HelpBackBmp.pixelColor(1, 1), QColor(255, 128, 0));
  Load("<HTML><BODY BGCOLOR=#GREEN>x</BODY></HTML>");
  EXPECT_EQ(html_.Color, clBlack);
}

TEST_F(KLHTMLTest, TableCellsArePlacedSideBySide) {
  // Text after the cells (outside any cell) shows where the row's flow stands.
  Load(Body("<TABLE><TR><TD>AAA</TD><TD>BB<BR>B</TD>X</TR></TABLE>after"));
  EXPECT_EQ(Run("X")->Left, html_.LeftMargin + Width("AAA") + Width("BB"));
  EXPECT_EQ(Run("X")->top, html_.TopMargin);
  EXPECT_EQ(Run("after")->top, html_.TopMargin + 2 * Height());  // the taller cell's height
  EXPECT_EQ(Run("AAA")->Left, 0);                                // cell-relative positions
  EXPECT_EQ(Run("B")->top, Height());
}

TEST_F(KLHTMLTest, SecondLineWidensTheCellWhenItReachesPastIt) {
  // Cell width grows by a run's width whenever the flow plus that width passes it.
  Load(Body("<TR><TD>MMMMMMMM<BR>MMMMM</TD>X</TR><TR><TD>MMMMMMMM<BR>MMM</TD>Y</TR>"));
  EXPECT_EQ(Run("X")->Left, html_.LeftMargin + Width("MMMMMMMM") + Width("MMMMM"));
  EXPECT_EQ(Run("Y")->Left, html_.LeftMargin + Width("MMMMMMMM"));
}

// A rule inside a cell is drawn once, into the cell: measuring the cell draws nothing on the
// page (its positions are cell-relative, so a groove there would cross the lines above the
// table). A rule outside the table still crosses the page.
TEST_F(KLHTMLTest, ARuleInACellIsNotDrawnWhileTheCellIsMeasured) {
  Load(Body("一<BR>二<BR>三<BR><TR><TD>セル<BR><HR>下</TD></TR>後<HR>終"));
  const QImage& img = html_.HelpBackBmp;
  ASSERT_GT(img.width(), 200);
  const QColor ground = img.pixelColor(img.width() - 1, 0);
  const auto marked = [&](int y) {
    int n = 0;
    for (int x = 60; x < img.width(); ++x) n += img.pixelColor(x, y) != ground;
    return n;
  };
  // In the cell the rule stands two lines down: on the page that is a row of the first lines,
  // where right of their short texts nothing is drawn.
  // (The empty run between the line break and the rule takes a line of its own.)
  const int cellRule = 2 * Height() + 12 / 2;
  EXPECT_EQ(marked(cellRule), 0) << "silver line of the cell's rule on the page";
  EXPECT_EQ(marked(cellRule + 1), 0) << "dark line of the cell's rule on the page";
  const int pageRule = Run("後")->top + Height() + 12 / 2;
  EXPECT_EQ(img.pixelColor(100, pageRule), QColor(192, 192, 192));  // silver
  EXPECT_EQ(img.pixelColor(100, pageRule + 1), QColor(80, 80, 80));
}

TEST_F(KLHTMLTest, ReferencesStayAsTypedAndLineEndsVanish) {
  Load(Body("a&amp;b\r\nc"));
  EXPECT_NE(Run("a&amp;bc"), nullptr);
}

TEST_F(KLHTMLTest, MissingPageFallsBackToPMinusOne) {
  nktest::ScopedMessageResponder responder;
  WriteHelpFile(dir_, "p-1.htm", Body("fallback"));
  html_.GetDoc(dir_ + "/h99.htm");
  EXPECT_TRUE(html_.HaveDoc);
  EXPECT_NE(Run("fallback"), nullptr);
  EXPECT_EQ(html_.curDoc, dir_ + "/h99.htm");
  EXPECT_TRUE(responder.Shown().empty());

  const QString empty = nktest::MakeScratchSubdir("nohelp");
  TKLHTML other;
  other.GetDoc(empty + "/h99.htm");
  EXPECT_FALSE(other.HaveDoc);
  EXPECT_EQ(responder.Texts(), QStringList{empty + "/h99.htm" + QStringLiteral("を開けませんでした")});
}

TEST_F(KLHTMLTest, PathsAreMatchedWithoutRegardToCase) {
  WriteHelpFile(dir_, "h21.htm", Body("page"));
  html_.GetDoc(dir_ + "\\H21.HTM");
  EXPECT_NE(Run("page"), nullptr);
  EXPECT_EQ(nk::ResolvePathNoCase(dir_ + "/H21.HTM"), dir_ + "/h21.htm");
  EXPECT_EQ(nk::ResolvePathNoCase(dir_ + "/NONE/H21.HTM"), dir_ + "/NONE/H21.HTM");
}

TEST_F(KLHTMLTest, Images) {
  nktest::ScopedMessageResponder responder;
  QImage pic(7, 5, QImage::Format_RGB32);
  pic.fill(Qt::red);
  ASSERT_TRUE(pic.save(dir_ + "/pic.bmp", "BMP"));
  ASSERT_TRUE(pic.save(dir_ + "/pic.png", "PNG"));
  nktest::WriteAllBytes(dir_ + "/bad.bmp", "not a bitmap");

  Load(Body("<IMG SRC=\"pic.bmp\">x<IMG SRC=pic.bmp WIDTH=20 HEIGHT=Q><IMG SRC=bad.bmp><IMG SRC=pic.png>"
            "<IMG SRC=gone.bmp>"));
  std::vector<const THtmlObject*> images;
  for (const THtmlObject& o : html_.ObjectList)
    if (o.contType == 2) images.push_back(&o);
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ((TPoint{images[0]->width, images[0]->height}), (TPoint{7, 5}));
  EXPECT_EQ((TPoint{images[1]->width, images[1]->height}), (TPoint{20, 5}));
  EXPECT_EQ((TPoint{images[2]->width, images[2]->height}), (TPoint{0, 0}));
  EXPECT_EQ(Run("x")->Left, html_.LeftMargin + 7);
  EXPECT_EQ(html_.HelpBackBmp.pixelColor(html_.LeftMargin + 3, html_.TopMargin + 2), QColor(Qt::red));
  EXPECT_EQ(responder.Texts(), (QStringList{QStringLiteral("ヘルプの記述に誤りがあります->Q"),
                                            "imageFile(" + dir_ + "/PIC.PNG)", "imageFile(" + dir_ + "/GONE.BMP)"}));
}

TEST_F(KLHTMLTest, LinksAreBlueAndOpenTheirPageInAPopup) {
  WriteHelpFile(dir_, "h58.htm", Body("popup page"));
  html_.show();
  Load(Body("see <A HREF=\"h58.htm\">names</A> here"));
  const THtmlObject* link = Run("names");
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE(link->haveLink);
  EXPECT_EQ(link->LinkString, "H58.HTM");
  EXPECT_FALSE(Run("see ")->haveLink);
  const int lx = link->Left + link->width / 2, ly = link->top + link->height / 2;
  EXPECT_EQ(html_.LinkAt(lx, ly), static_cast<int>(link - html_.ObjectList.data()));
  EXPECT_EQ(html_.LinkAt(link->Left, ly), -1);  // edges are outside
  bool blue = false;
  for (int x = link->Left; x < link->Left + link->width; ++x)
    for (int y = link->top; y < link->top + link->height; ++y)
      if (html_.HelpBackBmp.pixelColor(x, y) == QColor(Qt::blue)) blue = true;
  EXPECT_TRUE(blue);

  QString popupDoc;
  QColor band;
  bool stillOpen = false;
  QTimer::singleShot(0, [&] {
    ASSERT_TRUE(html_.ShowPopup);
    ASSERT_NE(html_.htmlOnPopup, nullptr);
    popupDoc = html_.htmlOnPopup->curDoc;
    band = html_.htmlOnPopup->HelpBackBmp.pixelColor(5, 2);
    // Mouse moves keep it open; a key ends it.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(html_.PopupForm, &move);
    stillOpen = html_.ShowPopup;
    QCoreApplication::postEvent(html_.PopupForm, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  });
  QTest::mouseClick(&html_, Qt::LeftButton, Qt::NoModifier, QPoint(lx, ly));
  EXPECT_EQ(popupDoc, dir_ + "/h58.htm");
  EXPECT_EQ(band, QColor(Qt::yellow));
  EXPECT_TRUE(stillOpen);
  EXPECT_FALSE(html_.ShowPopup);
  EXPECT_EQ(html_.PopupForm, nullptr);
}

// In a help page shown inside a modal dialog, the link's pop-up takes the user's click (which
// ends it) instead of being blocked by the dialog's loop.
TEST_F(KLHTMLTest, LinkPopupInsideAModalDialogEndsAtTheUsersClick) {
  WriteHelpFile(dir_, "h58.htm", Body("popup page"));
  QDialog dialog;
  dialog.setGeometry(100, 100, 400, 300);
  auto* html = new TKLHTML(&dialog);
  html->setGeometry(0, 0, 400, 300);
  html->GetDoc(WriteHelpFile(dir_, QStringLiteral("page.htm"), Body("see <A HREF=\"h58.htm\">names</A> here")));
  QPoint at;
  for (const THtmlObject& o : html->ObjectList)
    if (o.contType == 1 && o.s == "names") at = QPoint(o.Left + o.width / 2, o.top + o.height / 2);
  ASSERT_FALSE(at.isNull());
  bool opened = false;
  qint64 shownMs = -1;
  QTimer::singleShot(30, &dialog, [&] {
    QElapsedTimer shown;
    shown.start();
    nktest::UserClick(html, at);  // waits while the pop-up shows
    shownMs = shown.elapsed();
    dialog.accept();
  });
  QTimer::singleShot(300, &dialog, [&] {
    opened = html->PopupForm != nullptr;
    if (html->PopupForm) nktest::UserClick(html->PopupForm, QPoint(5, 5));
  });
  // A pop-up that the click did not reach is ended here, so that the test cannot hang.
  QTimer::singleShot(3000, &dialog, [&] {
    if (html->PopupForm) QCoreApplication::postEvent(html->PopupForm, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  });
  dialog.exec();
  EXPECT_TRUE(opened);
  EXPECT_LT(shownMs, 2000) << "the click on the pop-up ended it";
  EXPECT_FALSE(html->ShowPopup);
}

TEST_F(KLHTMLTest, ScrollingIsGuarded) {
  QString lines;
  for (int i = 0; i < 60; ++i) lines += QStringLiteral("line %1<BR>").arg(i);
  Load(Body(lines));
  const int range = html_.TotalHeight - html_.height();
  ASSERT_GT(range, 0);
  html_.ScrollH1(50, 100);
  EXPECT_EQ(html_.HSCurr, range / 2);
  html_.ScrollH1(100, 100);
  EXPECT_EQ(html_.HSCurr, range);
  html_.ScrollH1(5, 0);
  EXPECT_EQ(html_.HSCurr, 0);
  html_.ScrollH1(300, 100);
  EXPECT_EQ(html_.HSCurr, range);

  Load(Body("short"));  // a page shorter than the control does not scroll
  html_.ScrollH1(50, 100);
  EXPECT_EQ(html_.HSCurr, 0);
}

TEST_F(KLHTMLTest, MeasureDocGivesThePageSize) {
  WriteHelpFile(dir_, "m.htm", Body("wide text<BR>x"));
  TKLHTML m;
  const TPoint size = m.MeasureDoc(dir_ + "/m.htm");
  EXPECT_EQ(size.X, m.LeftMargin + Width("wide text") + m.RightMargin);
  EXPECT_EQ(size.Y, m.TopMargin + 2 * Height());
  EXPECT_TRUE(m.HelpBackBmp.isNull());
}

}  // namespace
