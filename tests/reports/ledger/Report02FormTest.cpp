// The account detail window over a month of lines with Japanese memos and groups, driven with
// real events in its own modal loop: page keys through the accounts, the page-per-account option
// switched off by a click (class pages with every account's heading), closed by Esc. The window
// is grabbed at both states (NK_SCREENSHOT_DIR) for a look.
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QScrollBar>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "data/CatalogueNames.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/ExportWriter.h"
#include "print/Printer.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report02File.h"
#include "store/DataLifecycle.h"
#include "store/FuncsScreen.h"
#include "tests/common/UserInput.h"
#include "tests/reports/ledger/Report02Fixture.h"

using namespace nk;
using namespace nk::repo;

namespace nktest {
namespace {

// Drives the account detail window with real key, wheel and mouse events while its modal loop
// runs. Each test builds the report with Make, opens the window through ShowReport02 inside
// RunOnModal, and passes a list of steps that act on the window and read its public state. A key
// or click ends a step and its effect is read in the next one, so the order of steps matters. The
// last step sends Escape, which lets the modal call return.
class Report02FormTest : public Report02Test {
 protected:
  void SetUp() override {
    Report02Test::SetUp();
    CreatePrinterEx().SetPaperSize(kPaperA4, kOrientationPortrait);
    nk::InstallFontSubstitutions();  // the Japanese fonts the program maps at start-up
    int height = 0;
    // Only the digit width is wanted, stored in the shared ReportCharWidth; height is there to
    // fill the out parameter. The font substitutions are installed first so that the measurement
    // can use them.
    GetDigitSize(9, ReportCharWidth, height);
    LoadLayout(true);
    // Roomy enough for the paging tests; the scrolling test shrinks the window itself.
    request_.Bounds = {0, 0, 1280, 1000};
  }
  // Adds one expense a day, so the bank account has 31 more rows than the fixture gives it and its
  // page is long enough to fill the grid and to scroll.
  void BookMore() override {
    // A month of everyday lines on the bank account.
    static const char* const kShops[] = {"スーパー丸正", "八百屋", "ドラッグストア", "本屋", "喫茶店", "電器店"};
    static const char* const kGroups[] = {"家族", "自分", "旅行"};
    for (int d = 1; d <= 31; ++d) {
      // The day is padded to two digits to give dates such as 2024/03/01. The amount grows with
      // the day, from -337 on the 1st to -1,447 on the 31st, so no two of these lines share an
      // amount.
      TActData l = Line(QStringLiteral("2024/03/%1").arg(d, 2, 10, QLatin1Char('0')), kBank, QStringLiteral("7A000001"),
                        -(300 + 37 * d));
      // Day 1 takes index 1 of both arrays. As 6 is a multiple of 3, a shop is paired with the
      // same group throughout the month.
      l.Notes = QString::fromUtf8(kShops[d % 6]);
      l.Group = QString::fromUtf8(kGroups[d % 3]);
      Store(l);
    }
  }
  // Does nothing unless NK_SCREENSHOT_DIR is set. The result of save is ignored, so a picture that
  // can't be written doesn't fail the test.
  static void Shot(QWidget* w, const char* name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + u'/' + QLatin1String(name));
  }
};

TEST_F(Report02FormTest, PagesThroughTheAccountsAndSwitchesToClassPages) {
  Make();
  ScopedMessageResponder answers;
  TReport02Form* shown = nullptr;
  // The steps copy what they see into these locals, and the checks after the modal call use the
  // copies instead of the window. The -1 start values match no expected page index, so a step that
  // didn't run shows up as a failure.
  QString firstCaption, allCaption, firstMemo;
  int firstCount = 0, lastIndex = -1, afterHome = -1, afterPageDown = -1, allCount = 0, gridRows = 0;
  const bool opened =
      RunOnModal([this] { ShowReport02(request_, work_); }, {[&](QWidget* w) {
                                                               shown = qobject_cast<TReport02Form*>(w);
                                                               ASSERT_NE(shown, nullptr);
                                                               firstCaption = shown->TypeLabel->text();
                                                               firstCount = shown->PageCount;
                                                               gridRows = shown->DetailGrid->RowCount();
                                                               // Rows such as headings and the balance brought
                                                               // forward may have no memo, so the first non-empty
                                                               // one is kept.
                                                               for (const TReport02Row& r : shown->ValueList)
                                                                 if (firstMemo.isEmpty() && !r.ActData.Notes.isEmpty())
                                                                   firstMemo = r.ActData.Notes;
                                                               Shot(w, "report02_per_account.png");
                                                             },
                                                             [&](QWidget* w) { UserKey(w, Qt::Key_End); },
                                                             [&](QWidget* w) {
                                                               lastIndex = shown->PageIndex;
                                                               UserKey(w, Qt::Key_Home);
                                                             },
                                                             [&](QWidget* w) {
                                                               afterHome = shown->PageIndex;
                                                               UserKey(w, Qt::Key_PageDown);
                                                             },
                                                             [&](QWidget*) {
                                                               afterPageDown = shown->PageIndex;
                                                               // The box starts checked, so this click turns the
                                                               // page per account off.
                                                               UserClick(shown->PageCheckBox);
                                                             },
                                                             [&](QWidget* w) {
                                                               allCaption = shown->TypeLabel->text();
                                                               allCount = shown->PageCount;
                                                               Shot(w, "report02_by_class.png");
                                                               UserKey(w, Qt::Key_Escape);
                                                             }});
  EXPECT_TRUE(opened);
  EXPECT_EQ(firstCaption, GetAccName(kBank, 2)) << "a page per account: the account names the page";
  EXPECT_EQ(firstMemo, "三月分給与") << "the fixture's first line";
  // The 31 daily lines alone exceed this bound.
  EXPECT_GT(gridRows, 20);
  // Bank, cash and card each need at least one page of their own.
  EXPECT_GE(firstCount, 3);
  // PageIndex counts from 0: with 3 pages, End lands on index 2.
  EXPECT_EQ(lastIndex, firstCount - 1);
  EXPECT_EQ(afterHome, 0);
  EXPECT_EQ(afterPageDown, 1);
  // Bank and cash are both assets, so the first class page carries the class caption in place of
  // the account's name.
  EXPECT_EQ(allCaption, "資　産");
  // Same as at most firstCount: sharing pages between accounts of a class must not add pages, even
  // with the headings and blank rows.
  EXPECT_LT(allCount, firstCount + 1);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

// The page-per-account box, clicked while the page is scrolled down on page 2, shows the new
// first page scrolled as it was, as a page key leaves the page.
TEST_F(Report02FormTest, ThePageBoxShowsTheFirstPageWhereThePageWasScrolled) {
  Make();
  ScopedMessageResponder answers;
  TReport02Form* shown = nullptr;
  int scrolled = -1;
  const bool opened = RunOnModal([this] { ShowReport02(request_, work_); },
                                 {[&](QWidget* w) {
                                    shown = qobject_cast<TReport02Form*>(w);
                                    ASSERT_NE(shown, nullptr);
                                    // Less than the height set in SetUp, so that the page no
                                    // longer fits and the vertical bar appears; the next step
                                    // checks that it did.
                                    w->resize(900, 600);
                                  },
                                  [&](QWidget* w) {
                                    ASSERT_FALSE(shown->VReportBar->isHidden());
                                    for (int i = 0; i < 3; ++i) UserWheel(w, -1, shown->ReportPanel->geometry().center());
                                    UserKey(w, Qt::Key_PageDown);
                                    ASSERT_EQ(shown->PageIndex, 1);
                                    scrolled = shown->VReportBar->value();
                                    // Three wheel notches of 24 make 72. Reading this after Page
                                    // Down also proves that the page key left the scroll position
                                    // alone.
                                    ASSERT_EQ(scrolled, 3 * 24);
                                    UserClick(shown->PageCheckBox);
                                  },
                                  [&](QWidget* w) {
                                    EXPECT_FALSE(shown->PageCheckBox->isChecked());
                                    EXPECT_EQ(shown->PageIndex, 0);
                                    EXPECT_EQ(shown->TypeLabel->text(), "資　産") << "the new first page is shown";
                                    EXPECT_EQ(shown->VReportBar->value(), scrolled);
                                    // The page panel sits at y = 4 when unscrolled, so at 72 it
                                    // stands at -68. This checks that the panel really moved along
                                    // with the bar's value.
                                    EXPECT_EQ(shown->ReportPagePanel->y(), 4 - scrolled);
                                    UserKey(w, Qt::Key_Escape);
                                  }});
  EXPECT_TRUE(opened);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'/').toStdString();
}

// The file button writes through the same rows as the headless writer: a CSV chosen in the save
// dialog holds the very bytes the headless run writes for the window's defaults.
TEST_F(Report02FormTest, TheFileButtonWritesWhatTheHeadlessWriterWrites) {
  Make();
  const QString chosen = UserPath + QStringLiteral("window.csv");
  // Stands in for the save dialog: it picks the CSV filter, if the caller asks for one, and
  // returns the path at once.
  nk::LifecycleLinks().FileDialog = [&](const nk::FileDialogRequest& r) {
    if (r.chosenFilter) *r.chosenFilter = rfCsv;
    return chosen;
  };
  ScopedMessageResponder answers(mrOk);
  const bool opened =
      RunOnModal([this] { ShowReport02(request_, work_); }, {[&](QWidget* w) {
                                                               auto* form = qobject_cast<TReport02Form*>(w);
                                                               ASSERT_NE(form, nullptr);
                                                               UserClick(form->FileOutBtn);
                                                             },
                                                             [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
  // The hook holds references to this test's locals, so it must be removed before they go out of
  // scope.
  nk::ResetLifecycleLinks();
  EXPECT_TRUE(opened);
  ASSERT_TRUE(QFile::exists(chosen)) << answers.Texts().join(u'/').toStdString();
  QString error;
  const QString headless = UserPath + QStringLiteral("headless.csv");
  ASSERT_TRUE(WriteReport02File(request_, work_, headless, error)) << error.toStdString();
  EXPECT_EQ(ReadAllBytes(chosen), ReadAllBytes(headless));
  // Two equal but empty files would pass the comparison, so one known amount is looked for. It is
  // quoted because its thousands separator is a comma.
  EXPECT_TRUE(ReadAllBytes(chosen).contains("\"300,000\""));
}

// On a brand holding's own page the three value columns carry the holding's titles, whatever
// ORDER1 shows in them: the mouse makes none of them hot and a click opens no editor. A bank
// account's page keeps its in-column title editable.
TEST_F(Report02FormTest, ABrandHoldingsValueTitlesAreNotEditedOnItsPage) {
  const QString holding = QStringLiteral("1A500004");  // the fixture's brand holding "トヨタ"
  struct Case {
    QString code;
    int order1;
    bool editable;
  };
  for (const Case& c : {Case{holding, 0, false}, Case{holding, 1, false}, Case{kBank, 1, true}}) {
    SCOPED_TRACE(c.code.toStdString() + " ORDER1=" + std::to_string(c.order1));
    request_.Order1 = c.order1;
    Make({Key(c.code, "口座")});
    ScopedMessageResponder answers;
    // -2 is neither a column nor the -1 of no hot title, so a step that never reached the reading
    // fails the checks below. editing starts true for the same reason in the holding's cases.
    int hot = -2, memoHot = -2;
    bool editing = true;
    const bool opened = RunOnModal([this] { ShowReport02(request_, work_); },
                                   {[&](QWidget* w) {
                                      auto* f = qobject_cast<TReport02Form*>(w);
                                      ASSERT_NE(f, nullptr);
                                      ASSERT_GT(f->PageCount, 0);
                                      // The memo title first: hot on every page, so the mouse is seen.
                                      const TRect m = f->GetTitleRect(f->TitlePaintBox, 3, false, f->GetTitleText(3));
                                      UserMove(f->TitlePaintBox, QPoint((m.Left + m.Right) / 2, (m.Top + m.Bottom) / 2));
                                      memoHot = f->TitleIndex;
                                      // Column 5 is the in column, the first of the three value
                                      // columns, and stands for them here.
                                      const TRect r = f->GetTitleRect(f->TitlePaintBox, 5, false, f->GetTitleText(5));
                                      const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
                                      UserMove(f->TitlePaintBox, p);
                                      hot = f->TitleIndex;
                                      UserClick(f->TitlePaintBox, p);
                                      editing = f->LabelEdit->isVisible();
                                      // Return goes to the open editor to finish the edit before
                                      // the next step sends Escape to the window.
                                      if (editing) UserKey(f->LabelEdit, Qt::Key_Return);
                                    },
                                    [&](QWidget* w) { UserKey(w, Qt::Key_Escape); }});
    EXPECT_TRUE(opened);
    // The control: if the memo title isn't hot, the -1 expected for a holding would prove nothing
    // about its titles.
    EXPECT_EQ(memoHot, 3);
    EXPECT_EQ(hot, c.editable ? 5 : -1);
    EXPECT_EQ(editing, c.editable);
    // Each round ends with the table closed, before the next Make builds the rows of another
    // account.
    module_->ReportTable2->Close();
  }
}

}  // namespace
}  // namespace nktest
