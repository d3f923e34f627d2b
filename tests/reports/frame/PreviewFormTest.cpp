// The report library's print preview: its rules as tables, the window driven by a user's clicks
// and keys inside its modal loop, and its pages printed into a PDF file named in the save dialog
// (no printer installed), read back with poppler's pdfinfo and pdftotext.
#include "reports/frame/ReportCall.h"
#include "reports/frame/PreviewForm.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>

#include "PdfPrinterFixture.h"
#include "common/TestSupport.h"
#include "common/UserInput.h"
#include "controls/ProgBar.h"
#include "platform/Fonts.h"
#include "reports/frame/PagePlacement.h"
#include "reports/frame/TypeDef.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"

using namespace nk;
using namespace nk::repo;

namespace {

// The preview's rules are checked first as plain functions; after that the form runs in exec()
// while RunOnModal plays a list of steps, each a click, a key or a check of what the form shows.
// WritePages records pages through BeginDoc and EndDoc, which leave them as files in the user's
// Temp directory, and Print turns those files into a PDF. The file and print dialogs are replaced
// by lambdas of the fixture that note what was asked and answer from its fields, so a test sets
// those fields before it prints. The report comes from request_, which the tests shape before they
// make the form.
const QString kBlanks(20, u' ');
const QString kDetail = QStringLiteral("アカウント(口座)の明細　報告書");

// The title is first turned into a kind, and the kind together with the investment type picks the
// unit. Titles must match to the character: with an ASCII blank in place of the wide one the
// account detail finds no unit. The investment analysis has a unit for type 2 but none for 3 and
// 4.
TEST(PreviewFormRules, FileOutputByReportName) {
  using W = nk::ReportWindow;
  struct Case {
    const char* name;
    int invType;
    W unit;
  } cases[] = {
      {"アカウント(口座)の明細　報告書", 0, W::Report02}, {"キャッシュフロー　詳細　報告書", 0, W::Report05},
      {"銘柄別譲渡損益明細　報告書", 0, W::Report24},     {"ローン明細　報告書", 0, W::Report10},
      {"投資の分析　報告書", 2, W::Report35},             {"投資の分析　報告書", 3, W::None},
      {"投資の分析　報告書", 4, W::None},                 {"アカウント(口座)の明細 報告書", 0, W::None},  // ASCII blank
      {"口座推移グラフ", 0, W::None},                     {"アカウント(口座)推移グラフ", 0, W::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PreviewFileOutUnit(nk::KindOfTitle(QString::fromUtf8(c.name)), c.invType), c.unit)
        << c.name << " " << c.invType;
}

// The first place is the settings button's, -1 when the report has none. When it is there, it
// takes 72 pixels and the other places move right by that much: 0 becomes 72, 96 becomes 168, and
// the last value, the panel's width, goes from 354 to 426.
TEST(PreviewFormRules, TheViewerReportsShowTheSettingsButtonFirst) {
  EXPECT_EQ(PreviewTextButtonLayout(nk::KindOfTitle(kDetail)), (PreviewTextButtonPlaces{-1, 0, 96, 168, 264, 354}));
  EXPECT_EQ(PreviewTextButtonLayout(nk::KindOfTitle(QStringLiteral("予算ビュアー　報告書"))),
            (PreviewTextButtonPlaces{0, 72, 168, 240, 336, 426}));
}

// Page 1 is the floor even for a report of no pages: page 5 of 0 shows 1, so the lower limit wins
// over the upper one.
TEST(PreviewFormRules, PagesStayWithinTheReport) {
  struct Case {
    int page, count, shown;
  } cases[] = {{0, 12, 1}, {13, 12, 12}, {3, 12, 3}, {5, 0, 1}, {-4, 1, 1}};
  for (const Case& c : cases) EXPECT_EQ(ClampPreviewPage(c.page, c.count), c.shown) << c.page << " of " << c.count;
}

class PreviewFormTest : public ::testing::Test {
 protected:
  nk::repo::ReportCall request_;  // the request the test shapes and hands on
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    // The progress bar works without a window of its own, so none comes between the steps and the
    // form.
    nk::SetProgBarWindowless(true);
    const QString user = nktest::MakeScratchSubdir(QStringLiteral("preview"));
    // Has to be set before SetUserPaths, so that UserPath leads into the scratch directory; the
    // lines below build on that path.
    qputenv("NK_USER_PATH", user.toLocal8Bit());
    StartReportLibrary();
    nk::SetUserPaths();
    // The recorded pages are filed here as Repo0001.qpic and so on.
    QDir().mkpath(UserPath + QStringLiteral("Temp"));
    request_.SetTitle(kDetail);
    request_.InvType = 0;
    request_.Bounds = {10, 10, 760, 560};
    // 600 dpi with edges of 5 mm, whatever printers the machine has. It stays in place until the
    // fixture is destroyed, after TearDown.
    printer_ = std::make_unique<nktest::ScopedPdfPrinter>(600, QMarginsF(5, 5, 5, 5));
    pdf_ = UserPath + QStringLiteral("明細.pdf");
    // The answer is read when the dialog is asked for, not now, so a test can still change
    // pdfAnswer_ later; an empty answer stands for a cancelled dialog.
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest& r) {
      pdfRequests_.push_back(r);
      return pdfAnswer_;
    };
    // Notes the range the form offers, then fills in the test's choice and accepts. The request is
    // passed by reference, which is how the choice gets back to the form.
    nk::LifecycleLinks().PrintDialog = [this](nk::PrintDialogRequest& r) {
      ranges_.push_back({r.minPage, r.maxPage});
      r.fromPage = chosenFrom_;
      r.toPage = chosenTo_;
      return true;
    };
    pdfAnswer_ = pdf_;
  }
  void TearDown() override {
    // The links hold lambdas that capture this fixture, so they must go before it does.
    nk::ResetLifecycleLinks();
    request_.InvType = 0;
  }

  // The page of an account detail: its title, the page counter and the page's account.
  static void DrawPage(TCanvas& c, int page, int count) {
    c.Font.Name = QStringLiteral("ＭＳ ゴシック");
    c.Font.Size = 16;
    c.TextOut(300, 200, QStringLiteral("アカウントの明細 2024年"));
    c.Font.Size = 10;
    c.TextOut(300, 500, QStringLiteral("頁 %1 / %2").arg(page).arg(count));
    // Letter and balance follow the page number, so text read from a PDF tells which page it came
    // from: page 2 has Ｂ and 2000.
    c.TextOut(300, 700, QStringLiteral("普通預金%1 残高 %2円").arg(QChar(u'Ａ' + page - 1)).arg(page * 1000));
    c.Brush.Color = RGBColor(0x30, 0x60, 0xC0);
    // The bar grows by 200 with each page, so pages differ in their drawing as well as in their
    // text.
    c.Rectangle(300, 1000, 300 + 200 * page, 1400);
  }
  // Records pages 1 to count, then sets the form's counters and title by hand. A page that EndDoc
  // can't file ends the helper before the counters are set.
  void WritePages(TPreviewForm& form, int count) {
    for (int page = 1; page <= count; ++page) {
      DrawPage(form.BeginDoc(), page, count);
      ASSERT_TRUE(form.EndDoc(page));
    }
    form.PageCount = count;
    form.FromPage = 1;
    form.ToPage = count;
    form.setWindowTitle(request_.Title);
  }

  // Reads pages first to last of the PDF. The layout mode pads with blanks to keep the columns, so
  // all ASCII blanks are taken out and expected strings are written without them: "頁 2 / 4" is
  // looked for as "頁2/4".
  QString PdfText(int first, int last) const {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(first), QStringLiteral("-l"),
                                          QString::number(last), QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdftotext (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).remove(u' ');
  }
  int PdfPages() const {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf_});
    EXPECT_TRUE(p.waitForStarted(10000)) << "pdfinfo (poppler-utils) is needed";
    p.waitForFinished(30000);
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
      if (line.startsWith(QStringLiteral("Pages:"))) return line.mid(6).trimmed().toInt();
    // Matches no page count a test expects, so output without a "Pages:" line fails the
    // comparison.
    return -1;
  }
  // Pixels of a widget's picture darker than the greyed look of a disabled button.
  static int DarkPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) dark += image.pixelColor(x, y).lightness() < 100;
    return dark;
  }
  static void Grab(QWidget* w, const QString& name) {
    // Pictures are saved only when this variable names a directory; no check depends on them.
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + name);
  }

  // Made in SetUp rather than with the fixture, so the library is started before the printer is
  // swapped.
  std::unique_ptr<nktest::ScopedPdfPrinter> printer_;
  // pdf_ is the file the tests read back, pdfAnswer_ what the save dialog returns. They are equal
  // unless a test changes the answer.
  QString pdf_, pdfAnswer_;
  std::vector<nk::FileDialogRequest> pdfRequests_;
  std::vector<std::pair<int, int>> ranges_;
  // The range the print dialog answers with; page 1 alone unless a test sets it.
  int chosenFrom_ = 1, chosenTo_ = 1;
};

// The steps walk from page 1 by buttons and keys and check the form after each move. Moves past an
// end are included: Page Down on page 12 and Page Up on page 1 must leave the page where it is.
TEST_F(PreviewFormTest, ButtonsCounterAndPagesFollowTheUser) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(request_);
  WritePages(form, 12);
  int fileOuts = 0;
  form.FileOut = [&] { ++fileOuts; };
  // Returns a step that checks the page shown. The page is captured by value, because the step
  // runs long after this call has returned.
  const auto at = [&](int page) {
    return [&form, page](QWidget*) {
      EXPECT_EQ(form.PageIndex(), page);
      EXPECT_EQ(form.PagePanel->text(), QStringLiteral("ﾍﾟｰｼﾞ: %1 / 12").arg(page) + kBlanks);
      // The expected states come from the rule itself, so this checks that the buttons follow it
      // on each page, not that the rule is right.
      const PreviewButtons on = PreviewButtonStates(page, 12);
      EXPECT_EQ(form.SpeedButton4->isEnabled(), on.first);
      EXPECT_EQ(form.SpeedButton5->isEnabled(), on.previous);
      EXPECT_EQ(form.SpeedButton6->isEnabled(), on.next);
      EXPECT_EQ(form.SpeedButton7->isEnabled(), on.last);
    };
  };
  const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [k, m](QWidget* w) { nktest::UserKey(w, k, m); };
  };
  int result = -1;
  const bool ran = nktest::RunOnModal(
      [&] { result = form.exec(); },
      {at(1),
       [&](QWidget*) {
         // An account detail isn't a viewer report, so the settings button is hidden. The file
         // button is on because the FileOut hook was set before exec().
         EXPECT_FALSE(form.BaseViewSetBtn->isVisible());
         EXPECT_FALSE(form.LayoutBtn->isEnabled());
         EXPECT_FALSE(form.PreviewBtn->isEnabled());
         for (QWidget* b : std::initializer_list<QWidget*>{form.PrintBtn, form.PrinterBtn, form.FileOutBtn, form.CloseBtn})
           EXPECT_TRUE(b->isEnabled());
         nktest::UserClick(form.SpeedButton6);
       },
       at(2), [&](QWidget*) { nktest::UserClick(form.SpeedButton6); }, at(3),
       [&](QWidget* w) { Grab(w, QStringLiteral("report_preview_page3.png")); },
       [&](QWidget*) { nktest::UserClick(form.SpeedButton7); }, at(12), key(Qt::Key_PageDown), at(12),
       [&](QWidget*) { nktest::UserClick(form.SpeedButton5); }, at(11), key(Qt::Key_Home), at(1), key(Qt::Key_PageUp),
       at(1), key(Qt::Key_End), at(12), key(Qt::Key_PageUp, Qt::ControlModifier), at(1),
       key(Qt::Key_Down, Qt::ControlModifier), at(2),
       [&](QWidget*) { nktest::UserClick(form.FileOutBtn); }, at(2),
       // Keys reach the form first even when a button has the focus.
       [&](QWidget*) { form.CloseBtn->setFocus(); }, key(Qt::Key_PageDown), at(3), key(Qt::Key_Escape)});
  EXPECT_TRUE(ran);
  // The Escape at the end of the steps is what closes the form and gives this result.
  EXPECT_EQ(result, mrCancel);
  // One click, one call; the step after the click also checks that the page stayed at 2.
  EXPECT_EQ(fileOuts, 1);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(PreviewFormTest, PageKeysTakeTheirModifiersAsInTheReportWindow) {
  TPreviewForm form(request_);
  WritePages(form, 12);
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                              alt = Qt::AltModifier;
  // Each press starts from the page the one before it left, so the order of the table matters:
  // Page Down with Ctrl goes to 12, and the Page Up after it therefore shows 11.
  struct Press {
    int key;
    Qt::KeyboardModifiers mods;
    int page;  // shown afterwards
  };
  // Ctrl decides before Shift; Shift and Alt change nothing; an arrow pages only with Ctrl.
  const Press presses[] = {
      {Qt::Key_PageDown, shift, 2},        {Qt::Key_PageDown, alt, 3},      {Qt::Key_PageDown, ctrl | shift, 12},
      {Qt::Key_PageUp, shift, 11},         {Qt::Key_Home, alt, 1},          {Qt::Key_End, shift, 12},
      {Qt::Key_Home, ctrl, 1},             {Qt::Key_End, ctrl | alt, 12},   {Qt::Key_Up, ctrl | shift, 11},
      {Qt::Key_Up, alt, 11},               {Qt::Key_Up, shift, 11},         {Qt::Key_PageUp, ctrl | shift, 1},
      {Qt::Key_Down, shift, 1},            {Qt::Key_Down, ctrl | alt, 2},   {Qt::Key_PageDown, none, 3},
  };
  std::vector<std::function<void(QWidget*)>> steps;
  // The step keeps its own copy of the press and holds only the form by reference.
  for (const Press& p : presses)
    steps.push_back([&form, p](QWidget* w) {
      nktest::UserKey(w, p.key, p.mods);
      EXPECT_EQ(form.PageIndex(), p.page) << "key " << p.key << " modifiers " << p.mods;
      EXPECT_EQ(form.PagePanel->text(), QStringLiteral("ﾍﾟｰｼﾞ: %1 / 12").arg(p.page) + kBlanks);
    });
  // Must come last: it ends the modal loop, and exec() returns only then.
  steps.push_back([](QWidget* w) { nktest::UserKey(w, Qt::Key_Escape, Qt::ShiftModifier); });
  int result = -1;
  const bool ran = nktest::RunOnModal([&] { result = form.exec(); }, steps);
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, mrCancel);  // Esc closes with a modifier too
}

TEST_F(PreviewFormTest, OnePageTurnsThePageButtonsOff) {
  TPreviewForm form(request_);
  WritePages(form, 1);
  int result = -1;
  nktest::RunOnModal([&] { result = form.exec(); },
                     {[&](QWidget* w) {
                        // Off, and drawn as off: their pictures greyed, where the print button's has
                        // its dark ink.
                        for (QToolButton* b : {form.SpeedButton4, form.SpeedButton5, form.SpeedButton6, form.SpeedButton7}) {
                          EXPECT_FALSE(b->isEnabled());
                          // No pixel of a disabled button's picture may be dark. The count for the
                          // print button below shows that the measure does find ink where there is
                          // some.
                          EXPECT_EQ(DarkPixels(b), 0) << b->toolTip().toStdString();
                        }
                        EXPECT_GT(DarkPixels(form.PrintBtn), 10);
                        Grab(form.BtnPanel, QStringLiteral("report_preview_one_page_buttons.png"));
                        EXPECT_EQ(form.PagePanel->text(), QStringLiteral("ﾍﾟｰｼﾞ: 1 / 1") + kBlanks);
                        // No file output hook: the file button stays off.
                        EXPECT_FALSE(form.FileOutBtn->isEnabled());
                        // With a single page the End key has nowhere to go; the next step reads
                        // the page after the key has been handled.
                        nktest::UserKey(w, Qt::Key_End);
                      },
                      [&](QWidget*) { EXPECT_EQ(form.PageIndex(), 1); },
                      [&](QWidget*) { nktest::UserClick(form.CloseBtn); }});
  EXPECT_EQ(result, mrCancel);
}

TEST_F(PreviewFormTest, TheFileButtonIsOffForTheInvestmentGraphs) {
  request_.SetTitle(QStringLiteral("投資の分析　報告書"));
  // The hook is set for both types, so the type alone decides: with 0 the report has a unit for
  // file output and the button is on, with 3 it has none.
  for (int type : {0, 3}) {
    request_.InvType = static_cast<uint8_t>(type);
    TPreviewForm form(request_);
    WritePages(form, 2);
    form.FileOut = [] {};
    nktest::RunOnModal([&] { form.exec(); }, {[&, type](QWidget*) {
                                                EXPECT_EQ(form.FileOutBtn->isEnabled(), type == 0) << type;
                                                nktest::UserClick(form.CloseBtn);
                                              }});
  }
}

// The settings button is shown but can't be pressed in the preview. The places are those of the
// layout rule for viewer reports: the layout button at 72 and a panel 426 wide.
TEST_F(PreviewFormTest, TheViewerReportsShowTheirSettingsButton) {
  request_.SetTitle(QStringLiteral("マネービュアー　報告書"));
  TPreviewForm form(request_);
  WritePages(form, 2);
  nktest::RunOnModal([&] { form.exec(); }, {[&](QWidget* w) {
                                              EXPECT_TRUE(form.BaseViewSetBtn->isVisible());
                                              EXPECT_FALSE(form.BaseViewSetBtn->isEnabled());
                                              EXPECT_EQ(form.LayoutBtn->x(), 72);
                                              EXPECT_EQ(form.SBtnPanel->width(), 426);
                                              Grab(w, QStringLiteral("report_preview_viewer.png"));
                                              nktest::UserClick(form.CloseBtn);
                                            }});
}

TEST_F(PreviewFormTest, TheBackButtonRemembersWhereThePreviewWas) {
  TPreviewForm form(request_);
  WritePages(form, 2);
  // Both kept values are reset first, so what is read after the run was put there by the click.
  SavedWindowState = Qt::WindowNoState;
  SavedBounds = TRect();
  int result = -1;
  nktest::RunOnModal([&] { result = form.exec(); },
                     {[&](QWidget* w) {
                        // The window leaves any maximised state before it gets its size, so that
                        // the size is the one that counts.
                        w->setWindowState(Qt::WindowNoState);
                        w->setGeometry(30, 40, 700, 500);
                      },
                      [&](QWidget*) { nktest::UserClick(form.FormBtn); }});
  // The back button ends the loop with a result of its own, which tells it from closing with
  // mrCancel.
  EXPECT_EQ(result, mrRetry);
  EXPECT_EQ(SavedWindowState, Qt::WindowNoState);
  // Right is the edge just past the window, so the difference is the full width: 730 - 30 = 700.
  EXPECT_EQ(SavedBounds.Right - SavedBounds.Left, 700);
}

TEST_F(PreviewFormTest, PrintingWithoutAPrinterWritesThePdfTheUserNames) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(request_);
  WritePages(form, 4);
  // The printer button opens the dialog, which answers with page 2 alone; the print button then
  // prints that range without asking for it again.
  chosenFrom_ = 2;
  chosenTo_ = 2;
  nktest::RunOnModal([&] { form.exec(); },
                     {[&](QWidget*) { nktest::UserClick(form.PrinterBtn); },
                      [&](QWidget*) { nktest::UserClick(form.PrintBtn); },
                      [&](QWidget*) {
                        EXPECT_EQ(form.PageIndex(), 1);  // still the page shown before printing
                        nktest::UserClick(form.CloseBtn);
                      }});
  ASSERT_EQ(ranges_.size(), 1u);
  // The dialog was offered the whole report, pages 1 to 4, before the choice narrowed it.
  EXPECT_EQ(ranges_[0], std::make_pair(1, 4));
  ASSERT_EQ(pdfRequests_.size(), 1u);
  EXPECT_TRUE(pdfRequests_[0].save);
  EXPECT_EQ(pdfRequests_[0].defaultExt, QStringLiteral("pdf"));
  // One page in the file, and its text below is that of page 2, so the choice made in the dialog
  // reached the job.
  EXPECT_EQ(PdfPages(), 1);
  const QString text = PdfText(1, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("普通預金Ｂ残高2000円"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("アカウントの明細2024年")));
  EXPECT_TRUE(text.contains(QStringLiteral("頁2/4")));
  // The whole range, each page in order.
  ASSERT_TRUE(form.Print(1, 4));
  // Print takes its range from its arguments, so the earlier choice of page 2 doesn't hold it
  // back, and the PDF of the same name now has four pages.
  EXPECT_EQ(PdfPages(), 4);
  EXPECT_TRUE(PdfText(4, 4).contains(QStringLiteral("頁4/4")));
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// Printing shows the wait box "印刷中..." (its text in bold on the grey box, no progress window)
// while it records the pages not recorded yet and prints them; the box goes with the job.
TEST_F(PreviewFormTest, PrintingShowsTheWaitBoxWithItsText) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(request_);
  // No page is recorded beforehand; the counters are set by hand and Print has to ask PageSource
  // for each page.
  form.PageCount = 3;
  form.FromPage = 1;
  form.ToPage = 3;
  form.setWindowTitle(request_.Title);
  std::vector<bool> boxShown;
  QImage box;
  // Called while the job runs, which makes it the place to look at the wait box. It records the
  // page the same way as WritePages and reports whether that worked.
  form.PageSource = [&](int page) {
    QWidget* w = nk::WaitBoxWidget();
    boxShown.push_back(w != nullptr && w->isVisible() && nk::ProgBarWindow() == nullptr);
    // The picture is taken at the first page only, since the box may be gone once Print returns.
    if (w != nullptr && box.isNull()) {
      box = w->grab().toImage();
      Grab(w, QStringLiteral("report_print_wait_box.png"));
    }
    DrawPage(form.BeginDoc(), page, 3);
    return form.EndDoc(page);
  };
  ASSERT_TRUE(form.Print(1, 3));
  // Three entries mean that each of the three pages was asked for once, and true in each that the
  // box was up without a progress window.
  EXPECT_EQ(boxShown, std::vector<bool>(3, true));
  EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
  // Level 0 shows that each wait begun during the job was ended as well.
  EXPECT_EQ(nk::WaitLevel(), 0);
  EXPECT_EQ(PdfPages(), 3);
  // The caption is drawn: dark pixels, centred, well inside the box.
  ASSERT_EQ(box.size(), QSize(nk::kWaitBoxWidth, nk::kWaitBoxHeight));
  QRect ink;
  int dark = 0;
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x)
      if (box.pixelColor(x, y).lightness() < 96) {
        ++dark;
        // Joining an empty rectangle with a pixel gives just that pixel, so ink grows from the
        // first dark one into the bounds of the whole caption.
        ink |= QRect(x, y, 1, 1);
      }
  EXPECT_GT(dark, 60);
  EXPECT_GT(ink.left(), 40);
  EXPECT_LT(ink.right(), box.width() - 40);
  EXPECT_NEAR(ink.center().y(), box.height() / 2, 6);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// The pages go to the printer without the event loop: the wait box is on screen and drawn before
// the first page, and drawn again while the job runs, up to its last page (a box drawn only
// before its window was on screen stays blank).
TEST_F(PreviewFormTest, TheWaitBoxIsDrawnOnScreenBeforeTheFirstPageAndUntilTheLast) {
  nktest::ScopedMessageResponder messages;
  TPreviewForm form(request_);
  WritePages(form, 4);
  // Counts the paint events of the wait box, split by whether the printer was already active when
  // they came. As a filter on the application it sees the box without knowing it in advance.
  struct PaintWatch : QObject {
    int beforeJob = 0, duringJob = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
      // Looked up at each event, because the box exists only while the job has it open.
      QWidget* box = nk::WaitBoxWidget();
      if (event->type() != QEvent::Paint || box == nullptr || watched != box) return false;
      // A paint before the window is exposed doesn't reach the screen and so doesn't count.
      if (box->windowHandle() == nullptr || !box->windowHandle()->isExposed()) return false;
      ++(CreatePrinterEx().Printer().printerState() == QPrinter::Active ? duringJob : beforeJob);
      // The filter only watches; returning true would keep the event from the widget.
      return false;
    }
  } watch;
  qApp->installEventFilter(&watch);
  // The print dialog isn't opened here, so the print button takes the range WritePages set, pages
  // 1 to 4.
  nktest::RunOnModal([&] { form.exec(); }, {[&](QWidget*) { nktest::UserClick(form.PrintBtn); },
                                            [&](QWidget*) { nktest::UserClick(form.CloseBtn); }});
  qApp->removeEventFilter(&watch);
  EXPECT_GE(watch.beforeJob, 1);
  // At least one paint for each of the four pages.
  EXPECT_GE(watch.duringJob, 4);
  EXPECT_EQ(PdfPages(), 4);
  EXPECT_EQ(nk::WaitBoxWidget(), nullptr);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

TEST_F(PreviewFormTest, ACancelledPdfNamePrintsNothing) {
  TPreviewForm form(request_);
  WritePages(form, 2);
  // Set after the form is made, which works because the dialog's lambda reads the field when it is
  // called.
  pdfAnswer_.clear();
  EXPECT_FALSE(form.Print(1, 2));
  EXPECT_FALSE(QFile::exists(pdf_));
  // Neither the PDF nor a ".printing" file may be left in the directory; hidden names are searched
  // too.
  EXPECT_TRUE(QDir(UserPath).entryList({QStringLiteral("*.printing")}, QDir::Files | QDir::Hidden).isEmpty());
}

// Page 1 can still be read, so the job is under way when page 2 fails. The PDF that was there
// before must come out of it byte for byte the same, with one message that names the page file.
TEST_F(PreviewFormTest, AnUnreadablePageAbortsTheJobAndKeepsTheEarlierPdf) {
  nktest::ScopedMessageResponder messages;
  ASSERT_TRUE(nktest::WriteAllBytes(pdf_, "an earlier, good file"));
  TPreviewForm form(request_);
  WritePages(form, 3);
  ASSERT_TRUE(QFile::remove(PreviewPageFile(2)));
  EXPECT_FALSE(form.Print(1, 3));
  EXPECT_EQ(nktest::ReadAllBytes(pdf_), QByteArray("an earlier, good file"));
  EXPECT_TRUE(QDir(UserPath).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".printing")).isEmpty());
  EXPECT_EQ(nk::ProgBarWindow(), nullptr);
  // Checked with ASSERT because the lines below index the list, which an empty one wouldn't allow.
  ASSERT_EQ(messages.Texts().size(), 1);
  EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("印刷ページを読み込めませんでした。印刷を中止します。")));
  EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("Repo0002.qpic")));
  // A damaged first page starts no job at all.
  ASSERT_TRUE(nktest::WriteAllBytes(PreviewPageFile(1), "damaged"));
  EXPECT_FALSE(form.Print(1, 1));
  EXPECT_EQ(nktest::ReadAllBytes(pdf_), QByteArray("an earlier, good file"));
}

TEST_F(PreviewFormTest, ANewPreviewDeletesTheOldPageFiles) {
  {
    // The form goes out of scope at the end of this block, yet its twelve files stay, as the list
    // below shows.
    TPreviewForm form(request_);
    WritePages(form, 12);
  }
  QStringList names = QDir(UserPath + QStringLiteral("Temp")).entryList({QStringLiteral("Repo*")}, QDir::Files);
  ASSERT_EQ(names.size(), 12);
  // The number is padded to four digits, so sorting by name is also sorting by page.
  EXPECT_EQ(names.first(), QStringLiteral("Repo0001.qpic"));
  EXPECT_EQ(names.last(), QStringLiteral("Repo0012.qpic"));
  TPreviewForm second(request_);
  WritePages(second, 3);
  names = QDir(UserPath + QStringLiteral("Temp")).entryList({QStringLiteral("Repo*")}, QDir::Files);
  // Three pages overwrite only three files; the other nine are gone because the new preview
  // deleted them.
  EXPECT_EQ(names, QStringList({"Repo0001.qpic", "Repo0002.qpic", "Repo0003.qpic"}));
}

}  // namespace
