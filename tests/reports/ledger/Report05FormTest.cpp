// The cash-flow windows driven by a user's mouse and keys while they run their modal loop: the
// plain report's side collapsed and expanded by a click on its mark, the hot amount cell (never
// on a blank line or the net), the detailed report's pages by side; with screenshots
// (NK_SCREENSHOT_DIR).
#include <QLabel>

#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/PagePanels.h"
#include "reports/ledger/Report05.h"
#include "store/FuncsDate.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

// Runs the cash-flow windows inside their own modal loop. Each test makes the report's lines, then
// hands RunOnModal a call to ShowReport05 and a list of steps. A step ends by sending one mouse or
// key action, and the step after it checks what that action did, so the order of the steps
// matters. The last step sends Escape to close the window, which lets the modal call return.
class Report05FormTest : public DetailReportTest {
 protected:
  void SetUp() override {
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    DetailReportTest::SetUp();
    // The global has to be set after the base SetUp has run, since it borrows the fixture's
    // module_ without owning it. TearDown clears it before the base class tears down, so it is not
    // left pointing at a module that is gone.
    nk::repo::DataForm = module_.get();
    work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  }
  void TearDown() override {
    nk::repo::DataForm = nullptr;
    DetailReportTest::TearDown();
  }
  static void Grab(QWidget* w, const QString& name) {
    // Without the environment variable nothing is written. The result of save is not checked, so a
    // directory that does not exist costs the picture but does not fail the test.
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    if (auto* form = qobject_cast<TReportForm*>(w)) form->ReportPagePanel->grab().save(dir + QStringLiteral("/page_") + name);
  }
  // Gives the index of the first row with this code on the current page, or -1 when there is none.
  // Tests rely on the -1 to show that a line is hidden. An index is good only until the next
  // collapse or page change, because ValueList is then filled anew.
  static int RowOf(const TReport05Form& f, const char* code) {
    for (size_t r = 0; r < f.ValueList.size(); ++r)
      if (f.ValueList[r].Code == QLatin1String(code)) return static_cast<int>(r);
    return -1;
  }
  // A point inside a cell, at half its height. With x negative it is the middle of the cell;
  // otherwise x counts pixels from the cell's left edge, so 8 in column 0 hits the mark of a side
  // header and not its caption.
  static QPoint CellPoint(TReport05Form& f, int col, int row, int x = -1) {
    const TRect c = f.DetailGrid->CellRect(col, row);
    return QPoint(x >= 0 ? c.Left + x : (c.Left + c.Right) / 2, (c.Top + c.Bottom) / 2);
  }
  static QStringList Codes(const TReport05Form& f) {
    QStringList out;
    for (const TReport05Row& r : f.ValueList) out << r.Code;
    return out;
  }
};

TEST_F(Report05FormTest, PlainReportCollapsesItsInflowsAndFramesOnlyOpeningAmounts) {
  request_.SelectGroup = QStringLiteral("家族");
  ASSERT_TRUE(MakeLines(QStringLiteral("キャッシュフロー　報告書"), "REPORT05"));
  // Both locals stand outside the steps because the steps share them by reference: the first one
  // fills them and the later ones compare against them.
  TReport05Form* form = nullptr;
  int full = 0;
  const bool ran = RunOnModal(
      [this] { ShowReport05(request_, work_); },
      {[&](QWidget* w) {
         form = qobject_cast<TReport05Form*>(w);
         ASSERT_NE(form, nullptr);
         EXPECT_EQ(form->PageCount, 1);
         // The label names the side of a page. The plain report has both sides on its one page, so
         // the label stays empty.
         EXPECT_EQ(form->TypeLabel->text(), "");
         full = static_cast<int>(form->ValueList.size());
         EXPECT_EQ(form->ValueList.front().Code, "N09S600000");
         EXPECT_EQ(form->ValueList.back().Code, "T09H700000");
         const int kind = RowOf(*form, ".29S600001");
         ASSERT_GE(kind, 0);
         // 6A000001 is the only income category in KeyList, so the whole income kind must equal
         // that category's booked sum.
         EXPECT_EQ(form->ValueList[static_cast<size_t>(kind)].Value, SumOf("6A000001"));
         UserMove(form->DetailGrid->viewport(), CellPoint(*form, 1, kind));
       },
       [&](QWidget* w) {
         EXPECT_EQ(form->GridIndex, RowOf(*form, ".29S600001")) << "the kind's amount is hot";
         const TObjRec rec = form->MakeObjRec(form->GridIndex);
         // The key is the row's code without its first two characters, the mark and the level
         // digit: ".29S600001" gives "9S600001".
         EXPECT_EQ(rec.KeyNoStr, "9S600001");
         EXPECT_EQ(rec.Date1, ParseDate("2024/03/01"));
         // The end date is exclusive: a period that runs to 2024/03/31 gives April 1.
         EXPECT_EQ(rec.Date2, ParseDate("2024/04/01"));
         Grab(w, QStringLiteral("report05_plain.png"));
         UserMove(form->DetailGrid->viewport(), CellPoint(*form, 1, 0));
       },
       [&](QWidget*) {
         EXPECT_EQ(form->GridIndex, -1) << "a blank line is never hot";
         UserClick(form->DetailGrid->viewport(), CellPoint(*form, 1, 0));
       },
       [&](QWidget*) {
         EXPECT_EQ(static_cast<int>(form->ValueList.size()), full) << "a click on a blank line changes nothing";
         UserMove(form->DetailGrid->viewport(), CellPoint(*form, 1, RowOf(*form, "T09H700000")));
       },
       [&](QWidget*) {
         EXPECT_EQ(form->GridIndex, -1) << "the net has no cell to open";
         // The click goes to the mark in column 0, not to the amount column as the clicks and
         // moves before it did.
         UserClick(form->DetailGrid->viewport(), CellPoint(*form, 0, RowOf(*form, "-19S600000"), 8));
       },
       [&](QWidget* w) {
         // The header keeps row 1, since only the blank line stands above it and the rows that
         // vanish are below. Its mark turns from "-" to "+", so a search for the old code would
         // now fail.
         EXPECT_EQ(RowOf(*form, "+19S600000"), 1) << Codes(*form).join(' ').toStdString();
         EXPECT_EQ(RowOf(*form, ".29S600001"), -1);
         EXPECT_EQ(RowOf(*form, "T19S600000"), -1) << "the side's total goes with it";
         EXPECT_GE(RowOf(*form, "T19S700000"), 0);
         Grab(w, QStringLiteral("report05_collapsed.png"));
         // The row number is written out because the header was just found at 1.
         UserClick(form->DetailGrid->viewport(), CellPoint(*form, 0, 1, 8));
       },
       [&](QWidget* w) {
         EXPECT_EQ(static_cast<int>(form->ValueList.size()), full) << "expanded again";
         UserKey(w, Qt::Key_Escape);
       }});
  EXPECT_TRUE(ran);
}

TEST_F(Report05FormTest, DetailedReportShowsEachSideOnPagesOfItsOwn) {
  // The detailed report has its own code, REPORT06, but opens in the same form class as the plain
  // one.
  ASSERT_TRUE(MakeLines(QStringLiteral("キャッシュフロー　詳細　報告書"), "REPORT06"));
  TReport05Form* form = nullptr;
  const bool ran = RunOnModal([this] { ShowReport05(request_, work_); },
                              {[&](QWidget* w) {
                                 form = qobject_cast<TReport05Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 // The count is a lower bound because the number of pages depends
                                 // on the height of the page; each side needs at least one.
                                 EXPECT_GE(form->PageCount, 2);
                                 EXPECT_EQ(form->TypeLabel->text(), "入　金");
                                 // Character 4 of a code is the side's digit: in "-29S600001" it
                                 // is the 6 of the inflows, and the outflows have 7.
                                 for (const TReport05Row& r : form->ValueList)
                                   EXPECT_EQ(r.Code[4], u'6') << r.Code.toStdString();
                                 EXPECT_EQ(RowOf(*form, "-19S600000"), -1) << "no side header row";
                                 Grab(w, QStringLiteral("report05_inflow.png"));
                                 // One PageDown must reach the outflows, so this test also needs
                                 // the inflows of the fixture to fit on a single page.
                                 UserKey(w, Qt::Key_PageDown);
                               },
                               [&](QWidget*) {
                                 EXPECT_EQ(form->TypeLabel->text(), "出　金");
                                 // The net's code T09H700000 has a 7 at this place too, so the net
                                 // counts with the outflows and passes.
                                 for (const TReport05Row& r : form->ValueList)
                                   EXPECT_NE(r.Code[4], u'6') << r.Code.toStdString();
                                 UserKey(form, Qt::Key_End);
                               },
                               [&](QWidget* w) {
                                 // PageIndex counts from 0, so the last page is PageCount - 1.
                                 EXPECT_EQ(form->PageIndex, form->PageCount - 1);
                                 EXPECT_EQ(form->ValueList.back().Code, "T09H700000") << "the net on the last page";
                                 Grab(w, QStringLiteral("report05_outflow.png"));
                                 UserKey(w, Qt::Key_Escape);
                               }});
  EXPECT_TRUE(ran);
}

// In the adjustment mode the amount column's title "金 額" stands at the right of its column,
// 4 pixels in, as the amounts below it do.
TEST_F(Report05FormTest, TheAmountTitleIsRightAlignedInTheAdjustmentMode) {
  ASSERT_TRUE(MakeLines(QStringLiteral("キャッシュフロー　報告書"), "REPORT05"));
  const bool ran = RunOnModal([this] { ShowReport05(request_, work_); },
                              {[&](QWidget* w) {
                                 auto* f = qobject_cast<TReport05Form*>(w);
                                 ASSERT_NE(f, nullptr);
                                 // Moving the mouse over the title area is what brings up the
                                 // splitters. The next line makes sure they are visible before the
                                 // position of one is used as a measure.
                                 UserMove(f->TitlePaintBox, QPoint(5, 5));  // the adjustment mode
                                 ASSERT_TRUE(f->Splitter[0]->isVisible());
                                 const QString title = f->GetTitleText(2);
                                 const TRect r = f->GetTitleRect(f->TitlePaintBox, 2, false, title);
                                 // The column's right edge is taken as 3 pixels right of the
                                 // splitter's x, and the title ends 4 pixels before that edge.
                                 // With the splitter at 400 the title's right side must be 399.
                                 EXPECT_EQ(r.Right, f->Splitter[3]->x() + 3 - 4) << title.toStdString();
                                 UserKey(w, Qt::Key_Escape);
                               }});
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace nktest
