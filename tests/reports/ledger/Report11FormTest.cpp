// The diary report window driven by a user's mouse and keys while it runs its modal loop: a long
// day running on to the next page without its date, a day without text, titles only with the
// pop-up of a day (closed by a key, a button or the wheel; a long day's kept on the screen), the
// text column narrowed and widened by its splitter (text re-wrapped, the last page shown when the
// report got shorter), and the pages printed to PDF; with screenshots (NK_SCREENSHOT_DIR).
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>

#include <numeric>
#include <QFontMetrics>
#include <QProcess>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "controls/ProgBar.h"
#include "platform/DrawGrid.h"
#include "print/PagePanels.h"
#include "print/Printer.h"
#include "reports/frame/LayoutForm.h"
#include "reports/frame/ReportFileDialogs.h"
#include "reports/ledger/Report11.h"
#include "store/DataLifecycle.h"
#include "store/Funcs.h"
#include "tests/reports/ledger/Report11Fixture.h"
#include "viewers/DiaryPreview.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// Opens the diary report on four days in its modal loop and plays a user's steps on it, each step
// a lambda that gets a window to work on. What one step triggers, such as a key or a click on a
// title, is usually checked in the next one. Values that must outlive a window or pop-up are
// copied into locals of the test. The screen tests read the form's rows, page count and widths;
// the print tests send the pages to a PDF and read it back with command line tools. The days and
// the key list are written by SetUp, after the base class has opened the scratch tables.
class Report11FormTest : public Report11Test {
 protected:
  // The base SetUp must run first: it creates the diary table that Write needs and clears the key
  // list filled here. Unwrapped, the days give 2, 1, 71 and 2 rows, 76 in all, with the third
  // day's 71 being its title and 70 numbered lines. Several tests count on these numbers and on
  // 05/02 having no text.
  void SetUp() override {
    Report11Test::SetUp();
    nk::SetProgBarWindowless(true);
    Write(QStringLiteral("2024/05/01"), QStringLiteral("ゴールデンウィーク\r\n家族で動物園へ行った。パンダの赤ちゃんが見られた。"));
    Write(QStringLiteral("2024/05/03"), QStringLiteral("長い一日\r\n") + LongText(70, 30, QStringLiteral("行")));
    Write(QStringLiteral("2024/05/05"), QStringLiteral("こどもの日\r\n柏餅を食べた"));
    work_.KeyList = QStringList{"2024/05/01", "2024/05/02", "2024/05/03", "2024/05/05"};  // 05/02: no diary
  }
  // Gives null when the window is of another class, which is why the first step of several tests
  // asserts on the result before using it.
  static TReport11Form* Form(QWidget* w) { return qobject_cast<TReport11Form*>(w); }
  // Does nothing unless NK_SCREENSHOT_DIR is set, and the result of the save is not looked at, so
  // screenshots cannot make a test fail.
  static void Grab(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty() && w != nullptr) w->grab().save(dir + u'/' + name);
  }
  // A row is date, TAB, text, with fields counted from 1. The row "\t柏餅を食べた" therefore gives an
  // empty date, which is how the tests recognise a continuation line.
  static QString Date(const QString& row) { return GetTabField(row, 1); }
  static QString Text(const QString& row) { return GetTabField(row, 2); }
  // The centre of a cell, to be used with the grid's viewport as the target of the mouse. Column 2
  // holds the diary text; columns 0 and 1 lie to its left.
  static QPoint CellPoint(TReport11Form& f, int col, int row) {
    const TRect c = f.DetailGrid->CellRect(col, row);
    return QPoint((c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
  }
  // Pixel width of the widest text among the rows, without their dates, measured in the 9 point
  // font; 0 for no rows. Compared with DiaryWidth() it shows whether the wrapping kept inside the
  // column.
  static int Widest(const QStringList& rows) {
    const QFontMetrics m(nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 9));
    int w = 0;
    for (const QString& r : rows) w = std::max(w, m.horizontalAdvance(Text(r)));
    return w;
  }
  // Moves splitter i to x. The title row has to be in its adjustment mode before the splitter is
  // pressed, hence the first move. The drag itself is sent to TitlePanel, so x is a position in
  // the panel and not a distance from the splitter.
  static void Drag(TReport11Form* f, int i, int x) {
    UserMove(f->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
    UserPress(f->Splitter[i], QPoint(3, 5));
    UserMove(f->TitlePanel, QPoint(x, 5));
    UserRelease(f->TitlePanel, QPoint(x, 5));
  }
};

// With no line wrapped the report has 76 rows, so it takes two pages as long as a page holds 38 to
// 75 rows. The break then falls inside the long day, which begins at row 3 and ends two rows
// before the end.
TEST_F(Report11FormTest, ALongDayRunsOnToTheNextPageWithoutItsDate) {
  const bool ran = RunOnModal([this] { ShowReport11(request_, work_); },
                              {[&](QWidget* w) {
                                 TReport11Form* f = Form(w);
                                 // An ASSERT inside a step leaves only that lambda; the test
                                 // itself goes on to its remaining checks.
                                 ASSERT_NE(f, nullptr);
                                 EXPECT_EQ(f->windowTitle(), "日記　報告書");
                                 EXPECT_FALSE(f->TitleCheckBox->isChecked());
                                 EXPECT_TRUE(f->TypeLabel->isHidden());
                                 ASSERT_GE(f->LinePerPage, 30);
                                 EXPECT_EQ(f->PageCount, 2);
                                 const QStringList& rows = f->ValueList;
                                 // A day is not kept together: its lines fill the page to the last
                                 // row, and the rest moves on to the next page.
                                 ASSERT_EQ(rows.size(), f->LinePerPage) << "the long day fills page 1";
                                 EXPECT_EQ(rows[0], "2024/05/01\tゴールデンウィーク");
                                 EXPECT_EQ(Date(rows[2]), "2024/05/02") << "a day without text";
                                 EXPECT_EQ(Text(rows[2]), "");
                                 EXPECT_EQ(rows[3], "2024/05/03\t長い一日");
                                 EXPECT_LE(Widest(rows), f->DiaryWidth());
                                 Grab(f->ReportPagePanel, QStringLiteral("report11_page1.png"));
                                 // The page turn is the step's last act; its result is checked in
                                 // the next step.
                                 UserKey(w, Qt::Key_PageDown);
                               },
                               [&](QWidget* w) {
                                 TReport11Form* f = Form(w);
                                 // PageIndex counts from 0, so 1 is the second page.
                                 EXPECT_EQ(f->PageIndex, 1);
                                 const QStringList& rows = f->ValueList;
                                 ASSERT_GE(rows.size(), 3);
                                 EXPECT_EQ(Date(rows[0]), "") << "the continuation shows no date";
                                 EXPECT_TRUE(Text(rows[0]).startsWith(QStringLiteral("行"))) << Text(rows[0]).toStdString();
                                 // The last two rows are the whole of 05/05. They show that the
                                 // day after the long one follows directly on the same page, with
                                 // its date on its first line only.
                                 EXPECT_EQ(rows[rows.size() - 2], "2024/05/05\tこどもの日");
                                 EXPECT_EQ(rows.back(), "\t柏餅を食べた");
                                 Grab(f->ReportPagePanel, QStringLiteral("report11_page2.png"));
                                 UserKey(w, Qt::Key_Escape);
                               }});
  EXPECT_TRUE(ran);
}

TEST_F(Report11FormTest, TitlesOnlyShowADayInAPopUpUntilAnyKeyButtonOrWheel) {
  // Filled while the pop-up is open and read one step later, when the pop-up is closed and must
  // not be touched any more.
  QStringList shown;
  // Each way of closing the pop-up, one after another.
  const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> closers = {
      {"a key", [](QWidget* p) { UserKey(p, Qt::Key_A); }},
      {"the left button", [](QWidget* p) { UserClick(p, QPoint(10, 5)); }},
      {"the right button", [](QWidget* p) { UserClick(p, QPoint(10, 5), Qt::RightButton); }},
      {"the wheel", [](QWidget* p) { UserWheel(p, -1, QPoint(10, 5)); }},
  };
  // The list is built before the window opens and runs in order: tick the box, check the titles,
  // three steps for each way of closing, then untick, check and leave, 17 steps in all.
  std::vector<std::function<void(QWidget*)>> steps = {[&](QWidget* w) {
    TReport11Form* f = Form(w);
    ASSERT_NE(f, nullptr);
    UserClick(f->TitleCheckBox);
  }};
  steps.push_back([&](QWidget* w) {
    TReport11Form* f = Form(w);
    EXPECT_TRUE(f->TitleCheckBox->isChecked());
    EXPECT_EQ(f->PageCount, 1);
    EXPECT_EQ(f->PageIndex, 0);
    // One row a day, whatever its length, so four days fit one page. A day without text keeps its
    // row, with a date and nothing after the TAB.
    EXPECT_EQ(f->ValueList, QStringList({"2024/05/01\tゴールデンウィーク", "2024/05/02\t", "2024/05/03\t長い一日",
                                         "2024/05/05\tこどもの日"}));
    // A title under the mouse is hot; none outside the text column.
    UserMove(f->DetailGrid->viewport(), CellPoint(*f, 0, 2));
    // The mouse is on the row of 05/03 but outside the text column, and -1 stands for no hot
    // title. Two columns further right the same row gives its index, 2.
    EXPECT_EQ(f->GridIndex, -1);
    UserMove(f->DetailGrid->viewport(), CellPoint(*f, 2, 2));
    EXPECT_EQ(f->GridIndex, 2);
    Grab(f->ReportPagePanel, QStringLiteral("report11_titles.png"));
  });
  for (const auto& [what, close] : closers) {
    steps.push_back([&](QWidget* w) {
      TReport11Form* f = Form(w);
      // The pointer left the grid for the pop-up: it comes back over the title first.
      UserMove(f->DetailGrid->viewport(), CellPoint(*f, 1, 2));
      UserMove(f->DetailGrid->viewport(), CellPoint(*f, 2, 2));
      // The click comes last, so that the pop-up it opens is met by the next step.
      UserClick(f->DetailGrid->viewport(), CellPoint(*f, 2, 2));
    });
    // The loop variables are captured by value because the step runs long after this pass of the
    // loop is over; shown stays a reference, as the following step reads it.
    steps.push_back([&, what = what, close = close](QWidget*) {
      // The cast gives null both when no pop-up is open and when the open one is of another class,
      // so one check covers both.
      auto* popup = qobject_cast<nk::DiaryPreviewPopup*>(OpenPopup());
      ASSERT_NE(popup, nullptr) << what;
      shown = popup->Lines;
      // Compares the characters and not the pointers. The picture is taken for the first way of
      // closing only, as the pop-up looks the same for the others.
      if (std::string(what) == "a key") Grab(popup, QStringLiteral("report11_popup.png"));
      // Closing comes after the lines are copied, since the pop-up is not to be used afterwards.
      close(popup);
    });
    steps.push_back([&, what = what](QWidget*) {
      EXPECT_EQ(OpenPopup(), nullptr) << what << " closes the pop-up";
      // At least 72 lines: the heading with the date, the day's title line and its 70 numbered
      // lines. Wrapping could only add to them.
      ASSERT_GE(shown.size(), 72) << what;
      EXPECT_EQ(shown[0], "【2024/05/03(金)】");
      EXPECT_EQ(shown[1], "長い一日");
      EXPECT_TRUE(shown.back().startsWith(QStringLiteral("行70"))) << shown.back().toStdString();
    });
  }
  // A second click unticks the box and brings the full report back.
  steps.push_back([&](QWidget* w) {
    TReport11Form* f = Form(w);
    UserClick(f->TitleCheckBox);
  });
  steps.push_back([&](QWidget* w) {
    TReport11Form* f = Form(w);
    EXPECT_EQ(f->PageCount, 2) << "the full report again, from page 1";
    // Without titles only a click on the text opens nothing.
    UserClick(f->DetailGrid->viewport(), CellPoint(*f, 2, 0));
  });
  steps.push_back([&](QWidget* w) {
    EXPECT_EQ(OpenPopup(), nullptr);
    UserKey(w, Qt::Key_Escape);
  });
  EXPECT_TRUE(RunOnModal([this] { ShowReport11(request_, work_); }, steps));
}

// The long day's pop-up, higher than the screen at full size, stays inside the work area with
// its heading at the top; the pop-up still holds the whole wrapped day.
TEST_F(Report11FormTest, ALongDaysPopUpStaysOnTheScreen) {
  // Copied from the open pop-up and checked after both windows are closed.
  QRect shown, area;
  QStringList lines;
  const bool ran = RunOnModal([this] { ShowReport11(request_, work_); },
                              {[&](QWidget* w) { UserClick(Form(w)->TitleCheckBox); },
                               [&](QWidget* w) {
                                 TReport11Form* f = Form(w);
                                 UserMove(f->DetailGrid->viewport(), CellPoint(*f, 2, 2));
                                 UserClick(f->DetailGrid->viewport(), CellPoint(*f, 2, 2));
                               },
                               [&](QWidget* w) {
                                 QWidget* popup = OpenPopup();
                                 ASSERT_NE(popup, nullptr);
                                 // The pop-up's geometry and the screen's available area are both
                                 // in desktop coordinates, so one can be tested for lying inside
                                 // the other.
                                 shown = popup->geometry();
                                 area = popup->screen()->availableGeometry();
                                 lines = qobject_cast<nk::DiaryPreviewPopup*>(popup)->Lines;
                                 Grab(popup, QStringLiteral("report11_popup_long.png"));
                                 // The pop-up gets its key first and the report second, so the
                                 // window is not closed underneath an open pop-up.
                                 UserKey(popup, Qt::Key_Escape);
                                 UserKey(w, Qt::Key_Escape);
                               }});
  EXPECT_TRUE(ran);
  // Also guards the index below: if the pop-up was never reached, the list is still empty.
  ASSERT_GE(lines.size(), 72);
  EXPECT_EQ(lines[0], "【2024/05/03(金)】");
  EXPECT_TRUE(lines.back().startsWith(QStringLiteral("行70"))) << lines.back().toStdString();
  EXPECT_TRUE(area.contains(shown)) << shown.y() << '+' << shown.height() << " in " << area.y() << '+' << area.height();
}

TEST_F(Report11FormTest, TheTextColumnsSplitterRewrapsAndRepagesTheReport) {
  const bool ran =
      RunOnModal([this] { ShowReport11(request_, work_); },
                 {[&](QWidget* w) {
                    TReport11Form* f = Form(w);
                    ASSERT_NE(f, nullptr);
                    // Measured before anything is dragged; the checks after the first drag compare
                    // with these. SplitPosition[3] is the left edge of the text column.
                    const int pages = f->PageCount;
                    const int width = f->DiaryWidth();
                    const int start = f->SplitPosition[3];
                    // The title row in its adjustment mode names the date and text columns.
                    UserMove(f->TitlePaintBox, QPoint(5, 5));
                    Grab(w, QStringLiteral("report11_window.png"));
                    // The text column narrowed to about half: the text wraps into more lines and pages.
                    const int drop = start + width / 2;
                    Drag(f, 4, drop);
                    // Its width in the diary's cells, a tenth of a pixel wider than the report's character.
                    EXPECT_EQ(ReportLayout.FieldLength[3], std::lround((drop - start - 2) / (ReportCharWidth + 0.1)));
                    // Sixty percent instead of half leaves room for rounding to whole characters.
                    EXPECT_LT(f->DiaryWidth(), width * 6 / 10);
                    EXPECT_GT(f->PageCount, pages);
                    EXPECT_EQ(f->PageIndex, 0);
                    EXPECT_LE(Widest(f->ValueList), f->DiaryWidth());
                    // Goes to the last page on purpose, so that the next step can shorten the
                    // report while a page is shown that will no longer exist.
                    UserKey(w, Qt::Key_End);
                  },
                  [&](QWidget* w) {
                    TReport11Form* f = Form(w);
                    const int last = f->PageCount - 1;
                    EXPECT_EQ(f->PageIndex, last);
                    // Widened again to the page's edge: fewer pages, and the last of them is shown.
                    Drag(f, 4, f->SplitPosition[5] - 1);
                    EXPECT_LT(f->PageCount, last + 1);
                    // With, say, 4 pages cut to 2, index 3 has no page left and the window falls
                    // back to index 1. The label counts from 1 and so reads 2.
                    EXPECT_EQ(f->PageIndex, f->PageCount - 1);
                    EXPECT_EQ(f->SysPageLabel->text(), QStringLiteral("ページ: %1").arg(f->PageCount));
                    EXPECT_FALSE(f->ValueList.isEmpty());
                    UserKey(w, Qt::Key_Escape);
                  }});
  EXPECT_TRUE(ran);
}

// The text column narrowed in the layout dialog: the pages are cut at the new width, so every
// page but the last is full and the pages together hold each wrapped line once.
TEST_F(Report11FormTest, TheLayoutDialogsWidthRepagesAtTheNewWidth) {
  ScopedMessageResponder messages;
  // Taken in the first step and needed in the second or after the window has closed, so they live
  // outside the steps.
  int before = 0, width = 0, lines = 0;
  bool dialogRan = false;
  std::vector<int> rowsPerPage;
  const bool ran = RunOnModal(
      [this] { ShowReport11(request_, work_); },
      {[&](QWidget* w) {
         TReport11Form* f = Form(w);
         ASSERT_NE(f, nullptr);
         before = f->PageCount;
         width = f->DiaryWidth();
         // The layout dialog, its text column typed down to 30 characters.
         dialogRan = RunOnModal([&] { UserClick(f->LayoutBtn); },
                                {[&](QWidget* d) {
                                  auto* dialog = qobject_cast<TLayoutForm*>(d);
                                  ASSERT_NE(dialog, nullptr);
                                  TEditEs* text = dialog->LengthEdit[3];
                                  UserClick(text);
                                  // Home and then Shift+End select the whole number, so the two
                                  // digits replace it and the field holds 30, whatever stood
                                  // there.
                                  UserKey(text, Qt::Key_Home);
                                  UserKey(text, Qt::Key_End, Qt::ShiftModifier);
                                  UserKey(text, Qt::Key_3);
                                  UserKey(text, Qt::Key_0);
                                  UserClick(dialog->OKBtn);
                                }});
       },
       [&](QWidget* w) {
         TReport11Form* f = Form(w);
         EXPECT_EQ(ReportLayout.FieldLength[3], 30);
         EXPECT_LT(f->DiaryWidth(), width);
         EXPECT_GT(f->PageCount, before);
         // Counts the wrapped lines independently of the window, at the window's new width. The
         // sum holds because each read refills the list and does not add to it.
         QStringList all;
         for (const QString& day : work_.KeyList) {
           ReportDiaryRead(day, all, f->DiaryWidth(), false);
           lines += static_cast<int>(all.size());
         }
         // The walk has to start at the first page, whichever one the dialog left on the screen.
         UserKey(w, Qt::Key_Home);
         for (int p = 0; p < f->PageCount; ++p) {
           rowsPerPage.push_back(static_cast<int>(f->ValueList.size()));
           EXPECT_LE(Widest(f->ValueList), f->DiaryWidth()) << p;
           // Pressed once more on the last page too, but nothing is read after that.
           UserKey(w, Qt::Key_PageDown);
         }
         // The last page may be short and is left out. Writing p + 1 < size instead of p < size -
         // 1 matters because the size is unsigned: for an empty list the subtraction would wrap to
         // a huge number.
         for (size_t p = 0; p + 1 < rowsPerPage.size(); ++p) EXPECT_EQ(rowsPerPage[p], f->LinePerPage) << p;
         UserKey(w, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
  EXPECT_TRUE(dialogRan);
  // Equal sums mean that no line is dropped or repeated where a page breaks.
  EXPECT_EQ(std::accumulate(rowsPerPage.begin(), rowsPerPage.end(), 0), lines);
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// Answers the file and print dialogs from code, so that printing runs without a user, and writes
// to a PDF in the scratch folder.
class Report11PrintTest : public Report11FormTest {
 protected:
  // The path is built from UserPath, which the base SetUp sets. A test may replace PrintDialog
  // afterwards when pages 1 to 2 do not suit its report.
  void SetUp() override {
    Report11FormTest::SetUp();
    pdf_ = UserPath + QStringLiteral("日記.pdf");
    nk::LifecycleLinks().FileDialog = [this](const nk::FileDialogRequest&) { return pdf_; };
    nk::LifecycleLinks().PrintDialog = [](nk::PrintDialogRequest& r) {
      r.fromPage = 1;
      r.toPage = 2;
      return true;
    };
    RegisterReportPrinting();
  }
  // The links hold lambdas that point at this fixture, so they are dropped before the rest is
  // taken down.
  void TearDown() override {
    nk::ResetLifecycleLinks();
    Report11FormTest::TearDown();
  }
  // Returns what the tool writes to its standard output. A tool that does not start is reported
  // with a hint at the package; EXPECT is used because ASSERT needs a function returning void.
  static QString Run(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    EXPECT_TRUE(p.waitForStarted(10000)) << tool.toStdString() << " (poppler-utils) is needed";
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
  }
  QString pdf_;
};

TEST_F(Report11PrintTest, PagesOnPaper) {
  ScopedMessageResponder messages;
  const bool ran = RunOnModal([this] { ShowReport11(request_, work_); },
                              {[&](QWidget* w) {
                                 TReport11Form* f = Form(w);
                                 SetPrinter(1, f->PageCount, f->FromPage, f->ToPage);
                                 ReportPrint().Print(*f);
                               },
                               [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  // Without a finished run there may be no PDF, and the tools' output would mean nothing.
  ASSERT_TRUE(ran);
  const QString info = Run(QStringLiteral("pdfinfo"), {pdf_});
  // The line break at the end of the pattern keeps a count such as 20 from passing as 2.
  EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
  // Page by page, to standard output. Blanks are taken out because the spacing of extracted text
  // is not dependable; the expected strings are written without them, as in "ページ:1".
  const QString page1 = Run(QStringLiteral("pdftotext"), {"-f", "1", "-l", "1", pdf_, "-"}).remove(u' ');
  const QString page2 = Run(QStringLiteral("pdftotext"), {"-f", "2", "-l", "2", pdf_, "-"}).remove(u' ');
  for (const char* want : {"日記報告書", "ページ:1", "2024/05/01", "ゴールデンウィーク", "2024/05/02", "2024/05/03", "長い一日"})
    EXPECT_TRUE(page1.contains(QString::fromUtf8(want))) << want << "\n" << page1.toStdString();
  EXPECT_FALSE(page1.contains(QStringLiteral("タイトル"))) << "no column titles on paper";
  EXPECT_FALSE(page2.contains(QStringLiteral("2024/05/03"))) << "the continuation without its date";
  for (const char* want : {"ページ:2", "2024/05/05", "柏餅を食べた", "行70"})
    EXPECT_TRUE(page2.contains(QString::fromUtf8(want))) << want << "\n" << page2.toStdString();
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// A TAB typed into a diary line shows as a blank in the window and on paper, and the text after it
// is there.
TEST_F(Report11PrintTest, ATabInADiaryLineShowsAsABlankInTheWindowAndOnPaper) {
  ScopedMessageResponder messages;
  // The rows themselves are split at TABs, so a typed TAB passed on unchanged would end the text
  // field after 朝.
  Write(QStringLiteral("2024/05/06"), QStringLiteral("朝\t散歩\t夜"));
  work_.KeyList = QStringList{"2024/05/06"};
  // This report has a single page, so the fixture's range of 1 to 2 does not fit.
  nk::LifecycleLinks().PrintDialog = [](nk::PrintDialogRequest& r) {
    r.fromPage = r.toPage = 1;
    return true;
  };
  QStringList drawn;
  const bool ran = RunOnModal([this] { ShowReport11(request_, work_); },
                              {[&](QWidget* w) {
                                 TReport11Form* f = Form(w);
                                 ASSERT_NE(f, nullptr);
                                 for (const DrawnText& t : TextsDrawnBy(f->DetailGrid)) drawn << t.text;
                                 Grab(f, QStringLiteral("report11-tab.png"));
                                 SetPrinter(1, f->PageCount, f->FromPage, f->ToPage);
                                 ReportPrint().Print(*f);
                               },
                               [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  ASSERT_TRUE(ran);
  // The list is searched for a whole entry, so the line must be drawn as one string with a single
  // blank for each TAB.
  EXPECT_TRUE(drawn.contains(QStringLiteral("朝 散歩 夜"))) << drawn.join(u'|').toStdString();
  const QString paper = Run(QStringLiteral("pdftotext"), {pdf_, "-"});
  // The blanks are what is being tested, so they stay in the text; any number of them will do.
  EXPECT_TRUE(paper.contains(QRegularExpression(QStringLiteral("朝\\s+散歩\\s+夜")))) << paper.toStdString();
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

// A day of Japanese and half-width text wrapped to the text column, printed at 300 dpi, where the
// printer's glyphs of this text come out a little wider than the window's: every wrapped line
// reaches the paper whole, none loses its last characters.
TEST_F(Report11PrintTest, EveryWrappedLineReachesThePaperWhole) {
  // The old printer has to be gone before the new one is set up. A plain assignment would build
  // the new one first and destroy the old one after it.
  printer_.reset();
  printer_ = std::make_unique<ScopedPdfPrinter>(300, QMarginsF(4, 4, 4, 4));
  QStringList text;
  for (int i = 1; i <= 8; ++i)
    text << QStringLiteral("%1行目：").arg(i) +
                QStringLiteral("今日は朝から雨。The quick brown fox jumps over the lazy dog 1234567890 ﾊﾝｶｸｶﾀｶﾅ ").repeated(6);
  Write(QStringLiteral("2024/05/04"), text.join(QStringLiteral("\r\n")));
  work_.KeyList = QStringList{"2024/05/04"};
  int width = 0, pages = 0;
  // The page count is known only once the window is open, so the lambda holds a reference and
  // reads the count when it is called. The step has to fill it before it prints.
  nk::LifecycleLinks().PrintDialog = [&pages](nk::PrintDialogRequest& r) {
    r.fromPage = 1;
    r.toPage = pages;
    return true;
  };
  ScopedMessageResponder messages;
  const bool ran = RunOnModal([this] { ShowReport11(request_, work_); },
                              {[&](QWidget* w) {
                                 TReport11Form* f = Form(w);
                                 width = f->DiaryWidth();
                                 pages = f->PageCount;
                                 SetPrinter(1, f->PageCount, f->FromPage, f->ToPage);
                                 ReportPrint().Print(*f);
                               },
                               [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  ASSERT_TRUE(ran);
  ASSERT_GT(width, 0);
  QStringList lines;
  // Wraps the day again at the window's width, to get the lines the paper should carry.
  ReportDiaryRead(QStringLiteral("2024/05/04"), lines, width, false);
  // Eight typed lines giving more than 30 shows that they really were wrapped, to nearly four
  // lines each or more.
  ASSERT_GT(lines.size(), 30);
  const QString paper = Run(QStringLiteral("pdftotext"), {pdf_, "-"}).remove(QRegularExpression(QStringLiteral("\\s")));
  for (const QString& line : lines) {
    // Blanks are removed on both sides, so only missing characters can make the search fail.
    const QString whole = Text(line).remove(u' ');
    EXPECT_TRUE(paper.contains(whole)) << whole.toStdString();
  }
  EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
}

}  // namespace
}  // namespace nktest
