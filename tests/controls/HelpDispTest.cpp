// The help window: its shared, ever-growing history stepped through by the back and forward
// buttons, windows that go with their owner, pages or pictures that are missing, and its frame
// at the screen's right edge, also under a real window manager.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "common/XServer.h"
#include "controls/HelpDisp.h"
#include "controls/KLHTML.h"
#include "store/TypeDef.h"

namespace {

void WriteHelpPage(const QString& path, const QString& html) {
  QByteArray bytes("\xFF\xFE", 2);
  for (QChar c : html) {
    bytes.append(static_cast<char>(c.unicode() & 0xFF));
    bytes.append(static_cast<char>(c.unicode() >> 8));
  }
  ASSERT_TRUE(nktest::WriteAllBytes(path, bytes));
}

class HelpDispTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = ProgramPath;
    ProgramPath = nktest::MakeScratchSubdir(QStringLiteral("program%1").arg(++count_)) + "/";
    nktest::MakeScratchSubdir(QStringLiteral("program%1/Help").arg(count_));
    for (const char* topic : {"h21", "h58", "h1", "h63"})
      WriteHelpPage(ProgramPath + "Help/" + topic + ".htm",
                QStringLiteral("<HTML><BODY>ページ %1 の説明</BODY></HTML>").arg(QLatin1String(topic)));
  }
  void TearDown() override {
    owner_.reset();
    ProgramPath = saved_;
  }
  THelpDisplay* Open(const QString& topic) {
    ExecuteHelpDisp(topic, owner_.get());
    const auto windows = owner_->findChildren<THelpDisplay*>(Qt::FindDirectChildrenOnly);
    return windows.isEmpty() ? nullptr : windows.last();
  }
  static QString Shown(THelpDisplay* w) { return w->WebBrowser1->toPlainText(); }

  static int count_;
  QString saved_;
  std::unique_ptr<QWidget> owner_ = std::make_unique<QWidget>();
};
int HelpDispTest::count_ = 0;

TEST_F(HelpDispTest, FirstWindowShowsItsPageWithBothButtonsDisabled) {
  const qsizetype before = nk::HelpHistory().size();
  THelpDisplay* w = Open("h1");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Shown(w), QStringLiteral("ページ h1 の説明"));  // the UTF-16 page, decoded
  EXPECT_EQ(w->windowTitle(), QStringLiteral("ヘルプ"));
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(w->SpeedButton1->isEnabled(), before > 0);  // disabled for the first page since start
  EXPECT_FALSE(w->SpeedButton2->isEnabled());
  EXPECT_EQ(nk::HelpHistory().size(), before + 1);
  EXPECT_EQ(nk::HelpHistory().last(), ProgramPath + "Help/h1.htm");
  EXPECT_EQ(w->CurDocNum, before);
}

TEST_F(HelpDispTest, BackAndForwardStepThroughPagesOfEarlierWindows) {
  Open("h21");
  THelpDisplay* w = Open("h58");
  EXPECT_TRUE(w->SpeedButton1->isEnabled());
  EXPECT_FALSE(w->SpeedButton2->isEnabled());

  w->SpeedButton1->click();
  EXPECT_EQ(Shown(w), QStringLiteral("ページ h21 の説明"));
  EXPECT_TRUE(w->SpeedButton2->isEnabled());

  w->SpeedButton2->click();
  EXPECT_EQ(Shown(w), QStringLiteral("ページ h58 の説明"));
  EXPECT_FALSE(w->SpeedButton2->isEnabled());
  EXPECT_TRUE(w->SpeedButton1->isEnabled());
}

TEST_F(HelpDispTest, OpeningAfterSteppingBackAppendsAndKeepsTheRest) {
  const qsizetype before = nk::HelpHistory().size();
  THelpDisplay* w = Open("h1");
  w->GetDoc(ProgramPath + "Help/h21.htm");
  w->GetDoc(ProgramPath + "Help/h58.htm");
  w->SpeedButton1->click();
  w->SpeedButton1->click();
  EXPECT_EQ(Shown(w), QStringLiteral("ページ h1 の説明"));
  EXPECT_EQ(w->SpeedButton1->isEnabled(), before > 0);

  w->GetDoc(ProgramPath + "Help/h63.htm");
  ASSERT_EQ(nk::HelpHistory().size(), before + 4);
  EXPECT_EQ(nk::HelpHistory().mid(before, 4),
            (QStringList{ProgramPath + "Help/h1.htm", ProgramPath + "Help/h21.htm", ProgramPath + "Help/h58.htm",
                         ProgramPath + "Help/h63.htm"}));
  EXPECT_EQ(w->CurDocNum, before + 3);
  EXPECT_FALSE(w->SpeedButton2->isEnabled());
  // Stepping back from the end passes the pages kept after the former position.
  w->SpeedButton1->click();
  EXPECT_EQ(Shown(w), QStringLiteral("ページ h58 の説明"));
}

TEST_F(HelpDispTest, WindowGoesAwayWhenClosedOrWithItsOwner) {
  QPointer<THelpDisplay> closed = Open("h1");
  closed->Close1->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());

  QPointer<THelpDisplay> owned = Open("h21");
  QPointer<THelpDisplay> second = Open("h21");
  EXPECT_NE(owned, second);  // each call makes a new window
  owner_.reset();
  EXPECT_TRUE(owned.isNull());
  EXPECT_TRUE(second.isNull());
}

TEST_F(HelpDispTest, MissingPageAndPicturesStillOpenTheWindow) {
  // No Resource folder at all: the buttons fall back to standard arrows.
  THelpDisplay* w = Open("h99");
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->SpeedButton1->icon().isNull());
  EXPECT_TRUE(Shown(w).contains(QStringLiteral("ページを表示できません")));
  EXPECT_TRUE(Shown(w).contains(ProgramPath + "Help/h99.htm"));
  EXPECT_EQ(nk::HelpHistory().last(), ProgramPath + "Help/h99.htm");
}

// The frame, whatever its margins, ends at the screen's right edge, starts at its top and is as
// high as the screen less 24 pixels; the client area keeps the designed width.
TEST(HelpWindowPlace, ClientRectForTheFrameMargins) {
  struct Case {
    const char* what;
    QRect screen;
    QMargins frame;
    QRect client;
  };
  const Case cases[] = {
      {"no frame known yet", {0, 0, 1280, 1024}, {}, {656, 0, 624, 1000}},
      {"a title bar and thin borders", {0, 0, 1280, 1024}, {1, 24, 1, 1}, {655, 24, 624, 975}},
      {"even borders", {0, 0, 1024, 768}, {4, 4, 4, 4}, {396, 4, 624, 736}},
      {"a primary screen right of another", {1920, 0, 1280, 1024}, {1, 24, 1, 1}, {2575, 24, 624, 975}},
  };
  for (const Case& c : cases) {
    const QRect client = nk::HelpWindowClientRect(c.screen, c.frame);
    EXPECT_EQ(client, c.client) << c.what;
    const QRect frame = client.marginsAdded(c.frame);
    EXPECT_EQ(frame.right(), c.screen.right()) << c.what;
    EXPECT_EQ(frame.top(), c.screen.top()) << c.what;
    EXPECT_EQ(frame.height(), c.screen.height() - 24) << c.what;
  }
}

// The shown window's frame stands at the right edge of the screen from its top, as high as the
// screen less 24 pixels, once the platform knows the frame (the offscreen platform gives every
// window a 2-pixel frame; a window manager frames the window some time after it is shown).
TEST(HelpWindowPlace, FrameStandsAtTheScreensRightEdge) {
  QWidget owner;
  auto* w = new THelpDisplay(&owner);
  w->show();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const auto framed = [&] {
    const QMargins m = w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
    return !m.isNull() && w->frameGeometry() == nk::HelpWindowClientRect(screen, m).marginsAdded(m);
  };
  EXPECT_TRUE(QTest::qWaitFor(framed, nktest::kWindowWaitMs));
  const QRect frame = w->frameGeometry();
  EXPECT_EQ(frame.right(), screen.right()) << "frame " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                           << frame.height() << " on " << screen.width() << "x" << screen.height();
  EXPECT_EQ(frame.top(), screen.top());
  EXPECT_EQ(frame.height(), screen.height() - 24);
  EXPECT_EQ(w->width(), 624);
}

// The same under a real window manager (openbox on an Xvfb screen of 1280 x 1024): this test
// program runs the test above there.
TEST(HelpWindowPlace, FrameStandsAtTheScreensRightEdgeUnderAWindowManager) {
  nktest::ExpectPassesOnXServer(QStringLiteral("HelpWindowPlace.FrameStandsAtTheScreensRightEdge"));
}

}  // namespace

namespace {

// Every topic a window of the program opens has a page of ours, and each page reads cleanly in
// both the renderer (no description errors) and the browser.
TEST(HelpPages, EveryTopicHasAPageThatReadsCleanly) {
  const QString folder = QStringLiteral(NK_SOURCE_DIR "/resources/Help/");
  const char* topics[] = {"h1",  "h02", "h21", "h23", "h24", "h25", "h26", "h28", "h29", "h35", "h36", "h37",
                          "h38", "h39", "h40", "h41", "h42", "h43", "h45", "h47", "h50", "h51", "h52", "h53",
                          "h54", "h55", "h56", "h57", "h58", "h59", "h63", "h65", "h67", "h68", "h69", "h70",
                          "h71", "h72", "h73", "h74", "h75", "h76", "h77", "h78", "h79", "h80", "h81", "h82",
                          "p-1"};
  nktest::ScopedMessageResponder responder;
  for (const char* topic : topics) {
    const QString path = folder + topic + ".htm";
    ASSERT_TRUE(QFileInfo(path).isFile()) << topic;
    TKLHTML html;
    html.GetDoc(path);
    EXPECT_TRUE(html.HaveDoc) << topic;
    QString title;
    int bodyRuns = 0;
    for (const THtmlObject& o : html.ObjectList) {
      if (o.contType == 0 && !o.s.trimmed().isEmpty()) title += o.s;
      if (o.contType == 1 && !o.s.trimmed().isEmpty()) ++bodyRuns;
      // Links lead to pages that exist.
      if (o.haveLink) {
        EXPECT_TRUE(QFileInfo(nk::ResolvePathNoCase(html.CurDir + o.LinkString)).isFile()) << o.LinkString.toStdString();
      }
    }
    EXPECT_FALSE(title.isEmpty()) << topic;
    EXPECT_GT(bodyRuns, 1) << topic;
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
    EXPECT_TRUE(browser.toPlainText().startsWith(title)) << topic;
  }
  EXPECT_TRUE(responder.Shown().empty()) << responder.Texts().join("\n").toStdString();
}

// The pages of the rate and price file import carry the windows' titles and tell the form of the
// file the window reads.
TEST(HelpPages, TheRateFileImportPagesDescribeTheFile) {
  const QString folder = QStringLiteral(NK_SOURCE_DIR "/resources/Help/");
  const struct {
    const char* topic;
    const char* title;
  } pages[] = {{"h24", "通貨レートファイルの読み込み"}, {"h71", "相場価格ファイルの読み込み"}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.topic);
    QTextBrowser browser;
    browser.setSource(QUrl::fromLocalFile(folder + p.topic + ".htm"), QTextDocument::HtmlResource);
    const QString text = browser.toPlainText();
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(p.title))) << text.left(40).toStdString();
    for (const char* part : {"ファイルの形式", "TXT", "CSV", "タブ", "カンマ", "2024/05/01"})
      EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  }
}

}  // namespace
