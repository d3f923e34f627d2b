// The graph preview: its rules as tables, the window driven by a user's clicks and keys inside
// its modal loop, the page files it keeps, and its pages printed into a PDF file read back with
// poppler's pdftotext and pdfinfo.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>

#include "controls/ProgBar.h"
#include "data/ReportRequest.h"
#include "graphs/GrfData.h"
#include "graphs/GrfGlobals.h"
#include "graphs/GrfPreview.h"
#include "graphs/GrfStart.h"
#include "print/PageRecorder.h"
#include "store/DataLifecycle.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"
#include "tests/common/RestoredPlace.h"
#include "tests/common/UserInput.h"
#include "tests/common/XServer.h"
#include "tests/reports/frame/PdfPrinterFixture.h"

using namespace nkgrf;

namespace {

// Checks the graph preview from its plain rules up to the finished PDF. The rule tests run free
// functions over tables of cases. The window tests first record pages with BeginDoc and EndDoc and
// set the form's page fields, then let RunOnModal work through a list of steps while the form is
// in exec. The fixture answers the file and print dialogs itself: its chosen pages and PDF path
// steer a print, and its vectors keep what the form asked for. Printed pages are recognised by the
// counter text that DrawPage put on them.
const QString kBlanks(20, u' ');
// Where the request puts the graph window, and with it the preview.
constexpr QRect kRequestBounds(10, 10, 760, 560);

// ---- rules ----------------------------------------------------------------------------------

TEST(GrfPreviewRules, MarginIsTheLeastOfFortyAndATwentiethOfEachSide) {
  // The divisions drop the remainder: 1000 x 599 gives 1000 / 20 = 50 and 599 / 20 = 29, so 29 is
  // the least. A side below 20 gives a margin of 0, as 19 x 900 shows.
  struct Case {
    int width, height, margin;
  } cases[] = {
      {800, 800, 40}, {600, 800, 30}, {800, 1000, 40}, {2000, 500, 25}, {1000, 599, 29}, {0, 0, 0}, {19, 900, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewMargin(c.width, c.height), c.margin) << c.width << " x " << c.height;
}

TEST(GrfPreviewRules, ThePageKeepsThePapersAspectAndFitsBothWays) {
  // W and H are the area in pixels, pw and ph the paper in inches. In the first case the margins
  // leave 940 x 540; the full height of 540 needs a width of 540 x 8.27 / 11.69 = 382, which fits.
  // In the second they leave 360 x 960, and the full width of 360 gives a height of 509. In the
  // last, margins of 40 on both sides exceed the 60 pixels, so the size is zero and not negative.
  struct Case {
    int W, H, margin;
    double pw, ph;
    QSize size;
  } cases[] = {
      // A4 portrait, 8.27 x 11.69 inches: the height decides in a wide area, the width in a tall one.
      {1000, 600, 30, 8.27, 11.69, QSize(382, 540)},
      {400, 1000, 20, 8.27, 11.69, QSize(360, 509)},
      // Landscape in a square area: the width decides.
      {700, 700, 35, 11.69, 8.27, QSize(630, 446)},
      // Letter in a wide area: 583 x 8.5 / 11 = 450.5, a half, goes to the even 450.
      {2000, 663, 40, 8.5, 11, QSize(450, 583)},
      // No printer metrics: nothing shown, nothing divided by zero.
      {800, 800, 40, 0, 0, QSize(0, 0)},
      {60, 60, 40, 8.27, 11.69, QSize(0, 0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FittedPageSize(c.W, c.H, c.margin, c.pw, c.ph), c.size) << c.W << " x " << c.H;
}

TEST(GrfPreviewRules, ButtonsFollowThePageAndThePageCount) {
  // The flags stand in the order first, previous, next, last, print. The first two need a page
  // before the current one and the next two a page after it, while the fifth needs only that there
  // is a page at all, so it is the one flag set at 1 of 1.
  struct Case {
    int index, count;
    PreviewButtons on;
  } cases[] = {
      {1, 0, {false, false, false, false, false}},
      {1, 1, {false, false, false, false, true}},
      {1, 5, {false, false, true, true, true}},
      {3, 5, {true, true, true, true, true}},
      {5, 5, {true, true, false, false, true}},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewButtonStates(c.index, c.count), c.on) << c.index << " / " << c.count;
  // The counter text ends in twenty blanks, which belong to the expected string here and wherever
  // the panel's text is compared.
  EXPECT_EQ(PageCounterText(1, 1), QStringLiteral("ﾍﾟｰｼﾞ: 1 / 1") + kBlanks);
  EXPECT_EQ(PageCounterText(12, 40), QStringLiteral("ﾍﾟｰｼﾞ: 12 / 40") + kBlanks);
}

TEST(GrfPreviewRules, KeysTable) {
  const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
  // Ctrl is decisive and the other modifiers are ignored: PageDown with Ctrl and Shift goes to the
  // last page like Ctrl alone, while PageDown with Alt goes to the next page like the plain key.
  // The arrows Up and Down act only with Ctrl, so Shift and Up gives None.
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    PreviewKey action;
  } cases[] = {
      {Qt::Key_Home, none, PreviewKey::First},       {Qt::Key_PageUp, ctrl, PreviewKey::First},
      {Qt::Key_End, none, PreviewKey::Last},         {Qt::Key_PageDown, ctrl, PreviewKey::Last},
      {Qt::Key_PageUp, none, PreviewKey::Previous},  {Qt::Key_Up, ctrl, PreviewKey::Previous},
      {Qt::Key_PageDown, none, PreviewKey::Next},    {Qt::Key_Down, ctrl, PreviewKey::Next},
      {Qt::Key_Escape, none, PreviewKey::Close},     {Qt::Key_Up, none, PreviewKey::None},
      {Qt::Key_Down, none, PreviewKey::None},        {Qt::Key_Left, ctrl, PreviewKey::None},
      {Qt::Key_PageUp, Qt::ShiftModifier, PreviewKey::Previous},
      {Qt::Key_PageDown, Qt::AltModifier, PreviewKey::Next},
      {Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, PreviewKey::Last},
      {Qt::Key_Home, ctrl, PreviewKey::First},
      {Qt::Key_Up, Qt::ShiftModifier, PreviewKey::None},
      {Qt::Key_Escape, Qt::ShiftModifier, PreviewKey::Close},
  };
  for (const Case& c : cases) EXPECT_EQ(PreviewKeyAction(c.key, c.mods), c.action) << c.key << " " << c.mods;
}

// ---- the window -----------------------------------------------------------------------------

class GrfPreviewTest : public ::testing::Test {
 protected:
  // The order matters: the user folder goes into the environment before the library is restarted,
  // and UserPath is read only after that, for the Temp folder of the page files and for the PDF
  // path.
  void SetUp() override {
    nk::SetProgBarWindowless(true);
    const QString user = nktest::MakeScratchSubdir(QStringLiteral("preview"));
    qputenv("NK_USER_PATH", user.toLocal8Bit());
    RestartGraphLibrary();
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
    // The margins give the printer a printable area that starts inside the paper, so tests that
    // compare the sheet with recorded coordinates have to add OffsetX and OffsetY.
    printer_ = std::make_unique<nktest::ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    pdf_ = UserPath + QStringLiteral("out.pdf");
    // No printer is installed: every print asks for the PDF file first.
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      // Each request is kept before it is answered, so a test can check both how often the form
      // asked and what it proposed.
      pdfRequests_.push_back(r);
      return pdf_;
    };
    nk::LifecycleLinks().PrintDialog = [this](nk::PrintDialogRequest& r) {
      ranges_.push_back({r.minPage, r.maxPage});
      printers_.push_back(r.printer);
      // The request comes by reference, so the chosen pages travel back to the form inside it. The
      // offered range and the printer are recorded above, before anything is changed.
      r.fromPage = chosenFrom_;
      r.toPage = chosenTo_;
      return true;
    };
  }
  void TearDown() override {
    // The links set in SetUp hold this fixture's pointer; left in place they would be called after
    // the fixture is gone.
    nk::ResetLifecycleLinks();
  }

  // The page of an account list: a title, the page counter and the page's account names.
  static void DrawPage(TCanvas& c, int page, int count) {
    c.Font.Size = 20;
    c.TextOut(200, 200, QStringLiteral("口座推移グラフ 2024年"));
    c.Font.Size = 10;
    // The sign before the numbers is the mark that PdfPageCounters searches for, so it must stay
    // the only one on the page.
    c.TextOut(200, 600, QStringLiteral("頁 %1 / %2").arg(page).arg(count));
    // The letter tells the pages apart in the PDF text: page 1 ends in Ａ, page 2 in Ｂ.
    c.TextOut(200, 800, QStringLiteral("普通預金%1").arg(QChar(u'Ａ' + page - 1)));
    c.Brush.Color = RGBColor(0x30, 0x60, 0xC0);
    // The bar grows by 400 with each page: on page 2 it runs from 200 to 1000, on page 3 to 1400.
    // A pixel just right of 1000 therefore shows which page is on the sheet.
    c.Rectangle(200, 1000, 200 + 400 * page, 1600);
  }

  // Writes `count` pages as a print layout does and sets the window's page fields.
  void WritePages(TPreviewForm& form, int count) {
    for (int page = 1; page <= count; ++page) {
      DrawPage(form.BeginDoc(), page, count);
      // An ASSERT leaves only this helper, so after a page that fails to be written the page
      // fields below stay unset and the calling test goes on.
      ASSERT_TRUE(form.EndDoc(page));
    }
    form.PageCount = count;
    form.FromPage = 1;
    form.ToPage = count;
    form.setWindowTitle(QStringLiteral("アカウント(口座)推移グラフ"));
  }

  static QString Counter(TPreviewForm& form) { return form.PagePanel->text(); }

  // Takes the text of the pages first to last, both included; the final dash sends it to standard
  // output instead of a file. A tool that does not start leaves an empty string, so a check that
  // some text is absent proves nothing without one that finds other text.
  QString PdfText(int first, int last) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                                          QString::number(last), QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  int PdfPages() const {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    // Minus one marks an unreadable or absent PDF, which no expected count can equal; the loop in
    // PdfPageCounters then runs no round and the list stays empty.
    return -1;
  }
  // The printed pages in order, each known by its counter text (blanks dropped: pdftotext
  // does not keep them between the characters of a CJK font).
  QStringList PdfPageCounters() const {
    QStringList out;
    for (int page = 1; page <= PdfPages(); ++page) {
      const QString text = PdfText(page, page);
      const int at = text.indexOf(QStringLiteral("頁"));
      // A page without the mark still adds an empty entry, so the list keeps one entry a page and
      // the positions stay right. The text runs from the mark to the end of its line, and 頁 2 / 5
      // becomes 頁2/5.
      out << (at < 0 ? QString() : text.mid(at, text.indexOf(u'\n', at) - at).remove(u' '));
    }
    return out;
  }

  // The graph window's place kept and given to a preview or back to the window.
  static nktest::PlaceKeeper Keeper() {
    // Saving and restoring go through the same two functions for any widget. The factory builds a
    // preview at the request's bounds but does not show it.
    return {[](const QWidget& w) { SaveFormBounds(&w); }, [](QWidget* w) { RestoreFormBounds(w); },
            [] { return std::unique_ptr<QWidget>(std::make_unique<TPreviewForm>(nullptr, kRequestBounds)); }};
  }

  void Grab(QWidget* w, const QString& name) {
    // Without the variable nothing is written, so the pictures are an extra for someone looking at
    // the window and no part of the checks.
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }

  std::unique_ptr<nktest::ScopedPdfPrinter> printer_;
  // The answer of the file dialog and the file the PDF helpers read. A test that prints more than
  // once removes it in between.
  QString pdf_;
  // The lowest and highest page that each print dialog offered.
  std::vector<std::pair<int, int>> ranges_;
  std::vector<QPrinter*> printers_;
  std::vector<nk::FileDialogRequest> pdfRequests_;
  int chosenFrom_ = 1;
  int chosenTo_ = 1;
};

TEST_F(GrfPreviewTest, OnePageHasTheFourButtonsOffAndTheCounterOneOfOne) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 1);
  int result = -1;
  const bool ran = nktest::RunOnModal([&] { result = form.exec(); },
                                      {[&](QWidget* w) {
                                         EXPECT_EQ(w, &form);
                                         EXPECT_EQ(Counter(form), QStringLiteral("ﾍﾟｰｼﾞ: 1 / 1") + kBlanks);
                                         for (QToolButton* b : {form.SpeedButton4, form.SpeedButton5,
                                                                form.SpeedButton6, form.SpeedButton7})
                                           EXPECT_FALSE(b->isEnabled());
                                         EXPECT_TRUE(form.PrintBtn->isEnabled());
                                         EXPECT_TRUE(form.PrinterBtn->isEnabled());
                                         EXPECT_FALSE(form.PreviewBtn->isEnabled());
                                         Grab(w, QStringLiteral("graph_preview_one.png"));
                                         nktest::UserKey(w, Qt::Key_PageDown);
                                       },
                                       [&](QWidget*) {
                                         // The step before sent PageDown. On the only page that
                                         // must change nothing, and the check sits in a step of
                                         // its own so that the key has been handled first.
                                         EXPECT_EQ(form.PageIndex(), 1);
                                         nktest::UserClick(form.CloseBtn);
                                       }});
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(GrfPreviewTest, PageButtonsAndKeysWalkThePages) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 5);
  const auto at = [&](int page) {
    // The page is captured by value because the step runs long after the call that made it has
    // returned; the form outlives all steps and can be held by reference.
    return [&form, page](QWidget*) {
      EXPECT_EQ(form.PageIndex(), page);
      EXPECT_EQ(Counter(form), QStringLiteral("ﾍﾟｰｼﾞ: %1 / 5").arg(page) + kBlanks);
      const PreviewButtons on = PreviewButtonStates(page, 5);
      EXPECT_EQ(form.SpeedButton4->isEnabled(), on.first);
      EXPECT_EQ(form.SpeedButton7->isEnabled(), on.last);
    };
  };
  const auto click = [](QToolButton* TPreviewForm::*button) {
    // The button is looked up on the window the step receives. The cast holds because the only
    // modal window here is the form itself.
    return [button](QWidget* w) { nktest::UserClick(static_cast<TPreviewForm*>(w)->*button); };
  };
  const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [k, m](QWidget* w) { nktest::UserKey(w, k, m); };
  };
  int result = -1;
  // Moves and checks alternate, so a wrong move is caught at the step that follows it. The
  // sequence also covers moves that must do nothing: plain Up on page 3, PageDown on page 5 and
  // PageUp on page 1.
  const bool ran = nktest::RunOnModal(
      [&] { result = form.exec(); },
      {at(1), click(&TPreviewForm::SpeedButton6), at(2), click(&TPreviewForm::SpeedButton7), at(5),
       [&](QWidget* w) { Grab(w, QStringLiteral("graph_preview_last.png")); },
       click(&TPreviewForm::SpeedButton5), at(4), click(&TPreviewForm::SpeedButton4), at(1),
       key(Qt::Key_PageDown), key(Qt::Key_PageDown), at(3), key(Qt::Key_Up), at(3),
       key(Qt::Key_Up, Qt::ControlModifier), at(2), key(Qt::Key_Down, Qt::ControlModifier), at(3),
       key(Qt::Key_End), at(5), key(Qt::Key_PageDown), at(5), key(Qt::Key_Home), at(1),
       key(Qt::Key_PageDown, Qt::ControlModifier), at(5), key(Qt::Key_PageUp, Qt::ControlModifier), at(1),
       key(Qt::Key_PageUp), at(1),
       // Shift and Alt change nothing; Ctrl is looked at first.
       key(Qt::Key_PageDown, Qt::ShiftModifier), at(2), key(Qt::Key_PageDown, Qt::AltModifier), at(3),
       key(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier), at(1), key(Qt::Key_End, Qt::ShiftModifier), at(5),
       key(Qt::Key_Home, Qt::AltModifier), at(1),
       // Keys reach the form first even when a button has the focus.
       [&](QWidget*) { form.CloseBtn->setFocus(); }, key(Qt::Key_PageDown), at(2), key(Qt::Key_Escape)});
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, mrCancel);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(GrfPreviewTest, TheLayoutButtonGoesBackToTheGraphWhereThePreviewWas) {
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 2);
  // Emptied first, so that a valid placement at the end can only come from this run of the form.
  SavedFormPlacement() = SavedPlacement();
  int result = -1;
  nktest::RunOnModal([&] { result = form.exec(); },
                     {[&](QWidget*) { nktest::UserClick(form.FormBtn); }});
  // The result tells the caller which way the user left: mrRetry for going back to the graph,
  // mrCancel for closing.
  EXPECT_EQ(result, mrRetry);
  EXPECT_TRUE(SavedFormPlacement().valid);
}

// The graph window and its preview take each other's place; the screens may have changed since.
// The preview opens maximised unless the window it replaces was not.
TEST_F(GrfPreviewTest, AKeptPlaceTheScreensNoLongerHoldComesBackOnThem) {
  nktest::ExpectKeptPlacesComeBackOnTheScreen(Keeper());
}

// With a window manager's frame (title bar and borders) on a real X server.
TEST_F(GrfPreviewTest, OnTheXServerAKeptPlaceComesBackWithItsWholeFrameOnTheScreen) {
  // The filter passed on names this very test. The return has to follow, or the checks below would
  // also run here, without a window manager's frame.
  if (!nktest::OnXServer()) {
    nktest::ExpectPassesOnXServer(QStringLiteral("GrfPreviewTest.OnTheXServer*"));
    return;
  }
  // Plain windows: the frame the window manager gives them is what counts here.
  nktest::PlaceKeeper plain = Keeper();
  plain.unshown = nullptr;
  nktest::ExpectKeptPlacesComeBackOnTheScreen(plain);
}

TEST_F(GrfPreviewTest, MarginsAndTheFittedSheetFollowTheWindowSize) {
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 1);
  // The page area is the form's height less the two bars. The cases add the bars to their heights,
  // so the areas are 800 x 800, 600 x 800 and 900 x 400, with a twentieth of the shorter side as
  // margin: 40, 30 and 20.
  const int bars = kPreviewToolBarHeight + kPreviewStatusHeight;
  struct Case {
    int width, height, margin;
  } cases[] = {{800, 800 + bars, 40}, {600, 800 + bars, 30}, {900, 400 + bars, 20}};
  std::vector<std::function<void(QWidget*)>> steps;
  for (const Case& c : cases) {
    // Each case takes two steps, one that resizes and one that checks, so the form can lay itself
    // out in between. The window state is reset first because a maximised window would not keep
    // the size it is given.
    steps.push_back([c](QWidget* w) {
      w->setWindowState(Qt::WindowNoState);
      w->resize(c.width, c.height);
    });
    steps.push_back([&form, c, bars](QWidget*) {
      ASSERT_EQ(form.size(), QSize(c.width, c.height));
      EXPECT_EQ(form.PrevOffSet(), c.margin);
      const TPrinterEx& p = *PrinterEx;
      const QSize sheet = FittedPageSize(c.width, c.height - bars, c.margin, p.PrinterWidth(), p.PrinterHeight());
      const QRect box = form.PreviewPaintBox->geometry();
      EXPECT_EQ(box.size(), sheet);
      // The sheet is centred in the area; whole-number division puts an odd pixel on the right and
      // below.
      EXPECT_EQ(box.left(), (c.width - sheet.width()) / 2);
      EXPECT_EQ(box.top(), (c.height - bars - sheet.height()) / 2);
      // The sheet keeps A4's aspect and lies inside the margins.
      EXPECT_GE(box.left(), c.margin);
      EXPECT_GE(box.top(), c.margin);
      // The sheet has whole pixels, so its aspect can only come near 297 / 210; the tolerance
      // covers that rounding.
      EXPECT_NEAR(static_cast<double>(sheet.height()) / sheet.width(), 297.0 / 210.0, 0.01);
      // The ratio is measured against the whole paper's width, not the printable width, since the
      // sheet stands for the whole paper.
      EXPECT_NEAR(form.RatioX(), static_cast<double>(sheet.width()) / p.PhysWidth(), 1e-9);
    });
  }
  steps.push_back([&](QWidget* w) { Grab(w, QStringLiteral("graph_preview_600.png")); });
  EXPECT_TRUE(nktest::RunOnModal([&] { form.exec(); }, steps));
}

TEST_F(GrfPreviewTest, TheShownPageIsTheRecordedPageScaledOntoTheSheet) {
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 3);
  form.setWindowState(Qt::WindowNoState);
  QImage shot;
  nktest::RunOnModal([&] { form.exec(); },
                     {[&](QWidget* w) {
                        w->setWindowState(Qt::WindowNoState);
                        w->resize(700, 900);
                      },
                      [&](QWidget*) { nktest::UserClick(form.SpeedButton6); },
                      [&](QWidget*) { shot = form.PreviewPaintBox->grab().toImage(); }});
  ASSERT_FALSE(shot.isNull());
  const TPrinterEx& p = *PrinterEx;
  // Page 2's bar: printer pixels (200, 1000) .. (1000, 1600) of the printable area.
  const auto onSheet = [&](int x, int y) {
    // Recorded coordinates start at the corner of the printable area and the sheet at the corner
    // of the paper, so the offset is added before scaling.
    return QPoint(static_cast<int>((p.OffsetX() + x) * form.RatioX()), static_cast<int>((p.OffsetY() + y) * form.RatioY()));
  };
  // The middle of page 2's bar, far from its edges, where rounding cannot matter.
  const QPoint inside = (onSheet(200, 1000) + onSheet(1000, 1600)) / 2;
  EXPECT_EQ(shot.pixelColor(inside), QColor(0x30, 0x60, 0xC0)) << inside.x() << "," << inside.y();
  // Three sheet pixels beyond page 2's bar. Page 3's longer bar would colour this point, so white
  // here shows that the click moved on by exactly one page.
  const QPoint right = onSheet(1000, 1300) + QPoint(3, 0);
  EXPECT_EQ(shot.pixelColor(right), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(0, shot.height() / 2), QColor(Qt::black));  // the sheet's frame
}

// ---- page files -----------------------------------------------------------------------------

TEST_F(GrfPreviewTest, PageFilesOfAnEarlierCallAreDeletedBeforeTheFirstPage) {
  const QString temp = UserPath + QStringLiteral("Temp/");
  // The names to be deleted: four digits and the ending qpic, in upper or lower case, with gaps in
  // the numbering allowed.
  for (const char* name : {"Repo0001.qpic", "Repo0002.qpic", "Repo0017.qpic", "REPO0003.QPIC"})
    ASSERT_TRUE(nktest::WriteAllBytes(temp + QString::fromLatin1(name), "old"));
  // Near misses that must survive: too few digits, another ending, another name.
  for (const char* name : {"Repo1.qpic", "Repo0001.emf", "Report.BTF"})
    ASSERT_TRUE(nktest::WriteAllBytes(temp + QString::fromLatin1(name), "keep"));
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 1);
  DrawPage(form.BeginDoc(), 9, 9);  // a second page does not delete the first
  ASSERT_TRUE(form.EndDoc(2));
  QStringList names = QDir(temp).entryList(QDir::Files);
  names.sort();
  // Repo0001 and Repo0002 are the newly written pages; the old 0017 and the upper-case 0003 are
  // gone.
  EXPECT_EQ(names, QStringList({"Repo0001.emf", "Repo0001.qpic", "Repo0002.qpic", "Repo1.qpic", "Report.BTF"}));
  QPicture page;
  // Loading it as a picture shows that the file holds the new page and not the old bytes written
  // above.
  EXPECT_TRUE(LoadPageFile(page, PreviewPageFile(1)));
  EXPECT_EQ(PreviewPageFile(1), temp + QStringLiteral("Repo0001.qpic"));
}

TEST_F(GrfPreviewTest, APageThatCannotBeWrittenIsReported) {
  nktest::ScopedMessageResponder messages;
  QDir().mkpath(UserPath + QStringLiteral("Temp/Repo0002.qpic"));  // a folder in the page's place
  TPreviewForm form(nullptr, kRequestBounds);
  DrawPage(form.BeginDoc(), 1, 2);
  EXPECT_TRUE(form.EndDoc(1));
  DrawPage(form.BeginDoc(), 2, 2);
  EXPECT_FALSE(form.EndDoc(2));
  // Page 1 was written without a word, so the single message belongs to page 2.
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("印刷ページ 2 を保存できませんでした。")));
}

TEST_F(GrfPreviewTest, APageThatCannotBeReadEndsThePrintWithAMessage) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 3);
  // Two pages are spoilt in different ways, and the message checked below must name page 2, the
  // first of them in printing order.
  ASSERT_TRUE(nktest::WriteAllBytes(PreviewPageFile(3), "damaged"));
  ASSERT_TRUE(QFile::remove(PreviewPageFile(2)));
  EXPECT_FALSE(form.Print(1, 3));
  EXPECT_FALSE(QFile::exists(pdf_));  // nothing printed, not even page 1
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("印刷ページを読み込めませんでした。")));
  EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("Repo0002.qpic")));
  // Shown, the missing page is a blank sheet after the same kind of message.
  messages.Texts();
  // Drops the message of the failed print, so that the count below covers only what showing the
  // page brings up.
  nk::ClearShownMessages();
  nktest::RunOnModal([&] { form.exec(); }, {[&](QWidget* w) { nktest::UserKey(w, Qt::Key_PageDown); }, [&](QWidget*) {
                                              // The page number moves on even though the page
                                              // could not be loaded.
                                              EXPECT_EQ(form.PageIndex(), 2);
                                            }});
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("印刷ページ 2 を読み込めませんでした。")));
}

// ---- printing -------------------------------------------------------------------------------

TEST_F(GrfPreviewTest, PrintMakesOneJobWithEveryPageInOrder) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 5);
  struct Case {
    int from, to;
    QStringList counters;
  } cases[] = {
      {2, 4, {"頁2/5", "頁3/5", "頁4/5"}},
      {1, 5, {"頁1/5", "頁2/5", "頁3/5", "頁4/5", "頁5/5"}},
      {5, 5, {"頁5/5"}},
  };
  for (const Case& c : cases) {
    // Without this a print that wrote nothing would be judged by the file of the case before.
    QFile::remove(pdf_);
    ASSERT_TRUE(form.Print(c.from, c.to));
    EXPECT_EQ(PdfPages(), c.counters.size()) << c.from << ".." << c.to;
    // The pages keep the counter they were recorded with: printing 2 to 4 of five gives 頁2/5
    // first, not 頁1/3.
    EXPECT_EQ(PdfPageCounters(), c.counters);
  }
  // The account names land on their own pages; the title is kept as text.
  QFile::remove(pdf_);
  ASSERT_TRUE(form.Print(1, 3));
  const QString second = PdfText(2, 2);
  EXPECT_TRUE(second.contains(QStringLiteral("普通預金Ｂ"))) << second.toStdString();
  EXPECT_FALSE(second.contains(QStringLiteral("普通預金Ａ")));
  EXPECT_TRUE(second.contains(QStringLiteral("口座推移グラフ 2024年")));
  // Index2 before Index1 prints nothing.
  QFile::remove(pdf_);
  // An empty range counts as success, unlike a cancelled file dialog or an unreadable page, which
  // return false.
  EXPECT_TRUE(form.Print(3, 2));
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(GrfPreviewTest, ThePrintButtonsPrintTheRangeTheUserChose) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(nullptr, kRequestBounds, QStringLiteral("アカウント(口座)推移グラフ"));  // the graph's title
  WritePages(form, 4);
  // The answer differs from the full range of 1 to 4 that WritePages set, so the checks can tell
  // the user's choice from the default.
  chosenFrom_ = 3;
  chosenTo_ = 4;
  int result = -1;
  // The page is moved to 2 before printing so that the last step can see whether printing
  // disturbed it. The clicks on PrinterBtn and PrintBtn together may open the print dialog only
  // once, and the range chosen there must still hold for the print.
  nktest::RunOnModal([&] { result = form.exec(); },
                     {[&](QWidget*) { nktest::UserClick(form.SpeedButton6); },
                      [&](QWidget*) { nktest::UserClick(form.PrinterBtn); },
                      [&](QWidget*) { nktest::UserClick(form.PrintBtn); },
                      [&](QWidget*) {
                        // Still on the page shown before printing.
                        EXPECT_EQ(Counter(form), QStringLiteral("ﾍﾟｰｼﾞ: 2 / 4") + kBlanks);
                        nktest::UserClick(form.CloseBtn);
                      }});
  EXPECT_EQ(result, mrCancel);
  ASSERT_EQ(ranges_.size(), 1u);
  EXPECT_EQ(ranges_[0], std::make_pair(1, 4));
  EXPECT_EQ(form.FromPage, 3);
  EXPECT_EQ(form.ToPage, 4);
  EXPECT_EQ(PdfPageCounters(), QStringList({"頁3/4", "頁4/4"}));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
  // One printer set-up for both libraries: the dialog set up the print engine's printer, and with
  // no printer installed the print asked for the PDF file, proposing the graph's title.
  ASSERT_EQ(printers_.size(), 1u);
  // Compared by address: it has to be the same printer object, not one with equal settings.
  EXPECT_EQ(printers_[0], &PrinterEx->Printer());
  ASSERT_EQ(pdfRequests_.size(), 1u);
  EXPECT_TRUE(pdfRequests_[0].save);
  EXPECT_EQ(pdfRequests_[0].fileName, QStringLiteral("アカウント(口座)推移グラフ"));
  EXPECT_EQ(pdfRequests_[0].defaultExt, QStringLiteral("pdf"));
}

TEST_F(GrfPreviewTest, CancellingThePdfFilePrintsNothing) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(nullptr, kRequestBounds);
  WritePages(form, 2);
  // Replaces the answer from SetUp; an empty name is how the dialog reports that the user
  // cancelled.
  nk::LifecycleLinks().FileDialog = [](const nk::FileDialogRequest&) { return QString(); };
  // Cancelling returns false like a failed print, but as it is the user's own choice no message
  // may appear.
  EXPECT_FALSE(form.Print(1, 2));
  EXPECT_FALSE(QFile::exists(pdf_));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

}  // namespace
