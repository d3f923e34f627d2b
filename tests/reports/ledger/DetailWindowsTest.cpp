// The category and loan detail windows driven by a user's keys and clicks while they run their
// modal loop: the pages, their captions and titles, the page-per-key option; with screenshots
// (NK_SCREENSHOT_DIR) of both windows.
#include <QCheckBox>
#include <QLabel>

#include "common/DrawnTexts.h"
#include "common/UserInput.h"
#include "controls/CompoEsControls.h"
#include "data/CatalogueNames.h"
#include "platform/DrawGrid.h"
#include "platform/Fonts.h"
#include "print/EditLabel.h"
#include "print/PagePanels.h"
#include "reports/ledger/Report01.h"
#include "reports/ledger/Report02.h"
#include "reports/ledger/Report03.h"
#include "reports/ledger/Report04.h"
#include "reports/ledger/Report05.h"
#include "reports/ledger/Report07.h"
#include "reports/ledger/Report08.h"
#include "reports/ledger/Report09.h"
#include "reports/ledger/Report10.h"
#include "reports/ledger/Report11.h"
#include "reports/ledger/Report24.h"
#include "tests/reports/ledger/DetailFixture.h"

using namespace nk::repo;

namespace nktest {
namespace {

// Fixture for windows run in their real modal loop. A test makes the report's data, then passes
// RunOnModal the call that shows the window and a list of steps. Each step checks the state left
// by the one before and ends with the key or click that the next one checks.
class DetailWindowsTest : public DetailReportTest {
 protected:
  void SetUp() override {
    // The library's start-up first (once a process): it sets paths and lists of its own, which
    // the data set's fixture then replaces.
    nk::InstallFontSubstitutions();
    StartReportLibrary();
    DetailReportTest::SetUp();
    // The global only borrows module_, which stays owned by the fixture, so TearDown has to clear
    // it again.
    nk::repo::DataForm = module_.get();
  }
  void TearDown() override {
    // Cleared before the base class tears down, so the global never points at a module that is
    // already gone.
    nk::repo::DataForm = nullptr;
    DetailReportTest::TearDown();
  }
  // Does nothing unless NK_SCREENSHOT_DIR is set, and ignores the result of save, so no test
  // outcome depends on a picture. The directory has to exist already, as saving does not create
  // it.
  static void Grab(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("NK_SCREENSHOT_DIR");
    if (dir.isEmpty()) return;
    w->grab().save(dir + u'/' + name);
    // The whole page, also where the window is smaller than the paper.
    if (auto* form = qobject_cast<TReportForm*>(w))
      form->ReportPagePanel->grab().save(dir + QStringLiteral("/page_") + name);
  }
  static QString Counter(TReportForm& f) { return f.PagePanel->text().trimmed(); }
};

// The three keys are of three different classes (6, 7 and 9), so there are three pages both per
// category and per class. The counter alone cannot tell the two modes apart; the type label and
// the heading row do.
TEST_F(DetailWindowsTest, CategoryDetailPagesByCategoryAndByClass) {
  work_.KeyList =
      QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費"), Key("9A700003", "支出計", "7A000001")};
  request_.SelectGroup = QStringLiteral("家族");
  ASSERT_TRUE(Make(QStringLiteral("カテゴリー(分類)の明細　報告書"), "REPORT04"));
  // Set by the first step and used by the later ones through the reference capture; it is not
  // touched once the modal loop has ended.
  TReport04Form* form = nullptr;
  const bool ran = RunOnModal([this] { ShowReport04(request_, work_); },
                              {[&](QWidget* w) {
                                 form = qobject_cast<TReport04Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_TRUE(form->PageCheckBox->isChecked());
                                 EXPECT_EQ(Counter(*form), "ﾍﾟｰｼﾞ: 1 / 3");
                                 EXPECT_EQ(form->TypeLabel->text(), GetCatName("6A000001", "/"));
                                 EXPECT_EQ(form->SelectGroupLabel->Caption(), "家族");
                                 // Title 5 follows the class of the page: 入金額 on the income page,
                                 // 出金額 on the food page, 金 額 on the calculated one.
                                 EXPECT_EQ(form->GetTitleText(5), "入金額");
                                 EXPECT_EQ(form->DetailGrid->RowCount(), 3) << "two lines and the total, no heading";
                                 UserKey(w, Qt::Key_PageDown);
                               },
                               [&](QWidget* w) {
                                 EXPECT_EQ(Counter(*form), "ﾍﾟｰｼﾞ: 2 / 3");
                                 EXPECT_EQ(form->TypeLabel->text(), GetCatName("7A000001", "/"));
                                 EXPECT_EQ(form->GetTitleText(5), "出金額");
                                 // The page's class is the first digit of its key: 7A000001 gives
                                 // '7'.
                                 EXPECT_EQ(form->PageKeyType, u'7');
                                 Grab(w, QStringLiteral("report04_food.png"));
                                 // Unticking the box regroups the pages by class and goes back to
                                 // the first page, so the next step expects 1 / 3 although this
                                 // one stood on page 2.
                                 UserClick(form->PageCheckBox);
                               },
                               [&](QWidget* w) {
                                 EXPECT_FALSE(form->PageCheckBox->isChecked());
                                 EXPECT_EQ(Counter(*form), "ﾍﾟｰｼﾞ: 1 / 3") << "one page per class";
                                 // The class name in place of the category's own name shows that
                                 // the regrouping took place.
                                 EXPECT_EQ(form->TypeLabel->text(), "収　入");
                                 UserKey(w, Qt::Key_End);
                               },
                               [&](QWidget* w) {
                                 EXPECT_EQ(form->TypeLabel->text(), "計算カテゴリー");
                                 EXPECT_EQ(form->GetTitleText(5), "金 額");
                                 // The counterpart of the three rows on the first page: with a
                                 // page per class the list begins with a SYSLINE0 heading, which a
                                 // page per category leaves out.
                                 EXPECT_EQ(form->ValueList.front().ActNo, "SYSLINE0")
                                     << "the heading row shows without a page per category";
                                 Grab(w, QStringLiteral("report04_calculated.png"));
                                 UserKey(w, Qt::Key_Home);
                               },
                               [&](QWidget* w) {
                                 EXPECT_EQ(Counter(*form), "ﾍﾟｰｼﾞ: 1 / 3");
                                 // Escape closes the window, which ends its modal loop and lets
                                 // RunOnModal return.
                                 UserKey(w, Qt::Key_Escape);
                               }});
  EXPECT_TRUE(ran);
}

// (column, row): how far the text of each journal line's cell in columns 1 to 3 starts into it
// (a text may be drawn in several items), headings and totals aside.
template <class Form>
std::map<std::pair<int, int>, int> DrawnInsets(Form* form) {
  std::map<std::pair<int, int>, int> insets;
  for (const DrawnText& t : TextsDrawnBy(form->DetailGrid->viewport())) {
    int col = -1, row = -1;
    // The point looked up lies a pixel right of the text's position and two above it, so a text
    // that starts exactly on its column's left edge is still found in that column.
    form->DetailGrid->MouseToCell(int(t.at.x()) + 1, int(t.at.y()) - 2, col, row);
    // Skips texts outside every cell, columns other than 1 to 3, and grid rows with no entry in
    // ValueList, which the next line would otherwise index out of range.
    if (row < 0 || col < 1 || col > 3 || row >= int(form->ValueList.size())) continue;
    const QString& a = form->ValueList[size_t(row)].ActNo;
    if (a.isEmpty() || a.startsWith(u"SYSLINE") || a.startsWith(u"TOTLINE")) continue;
    const int x = int(std::lround(t.at.x())) - form->DetailGrid->CellRect(col, row).Left;
    const auto at = insets.find({col, row});
    // Keeps the leftmost item of a cell: items drawn at 2 and 40 pixels give an inset of 2.
    if (at == insets.end()) insets[{col, row}] = x;
    else at->second = std::min(at->second, x);
  }
  return insets;
}

// In both detail reports a line's account (category) starts 2 pixels into its column, its memo
// and group at their columns' left edges.
TEST_F(DetailWindowsTest, DetailMemoAndGroupStartAtTheirColumnsEdge) {
  // One line serves both reports, as it lies on account 1A000001 and on category 7A000001, the
  // keys of the two cases below.
  TActData l = Line(u"2024/03/20"_qs, u"1A000001"_qs, u"7A000001"_qs, -640);
  l.Notes = QStringLiteral("雑貨");
  l.Group = QStringLiteral("家族");
  {
    // The memo and group texts are filed by the program's data module (the library's start-up made
    // its own module the global one).
    ::TDataForm* const library = ::DataForm;
    ::DataForm = &*form_;
    nk::OpenedTable notes(*form_->NotesTable, 1);
    Store(l);
    ::DataForm = library;
  }
  // Rebuilds the viewer table after the store, so that the reports made below include the new
  // line.
  form_->ViewerMake(false);
  const struct {
    const char* report;
    const char* layout;
    QString key;
  } cases[] = {
      {"カテゴリー(分類)の明細　報告書", "REPORT04", Key("7A000001", "食費")},
      {"アカウント(口座)の明細　報告書", "REPORT02", Key("1A000001", "現金")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout);
    work_.KeyList = QStringList{c.key};
    ASSERT_TRUE(Make(QString::fromUtf8(c.report), c.layout));
    // Compares the characters of the layout name, not the two pointers.
    const bool category = QLatin1String(c.layout) == QLatin1String("REPORT04");
    // Filled while the window is open and checked after it has closed; it holds plain numbers, so
    // nothing in it refers to the window.
    std::map<std::pair<int, int>, int> insets;
    const bool ran = RunOnModal([&] {
                                  if (category) ShowReport04(request_, work_);
                                  else ShowReport02(request_, work_);
                                },
                                {[&](QWidget* w) {
                                   // ADD_FAILURE does not leave the step, so Escape is still sent
                                   // and the modal loop ends even when the window is of neither
                                   // type.
                                   if (auto* f04 = qobject_cast<TReport04Form*>(w)) insets = DrawnInsets(f04);
                                   else if (auto* f02 = qobject_cast<TReport02Form*>(w)) insets = DrawnInsets(f02);
                                   else ADD_FAILURE() << "no detail report";
                                   Grab(w, QStringLiteral("%1_memo_group.png").arg(QLatin1String(c.layout).toString().toLower()));
                                   UserKey(w, Qt::Key_Escape);
                                 }});
    EXPECT_TRUE(ran);
    std::map<int, int> cells;  // column: cells with a text
    for (const auto& [cell, x] : insets) {
      ++cells[cell.first];
      EXPECT_EQ(x, cell.first == 1 ? 2 : 0) << "column " << cell.first << ", row " << cell.second;
    }
    // Without these minimums an empty map would pass, since the loop above would check nothing. A
    // column with no text counts as 0 here and fails.
    EXPECT_GE(cells[1], 5) << "accounts or categories";
    EXPECT_GE(cells[2], 5) << "memos";
    EXPECT_GE(cells[3], 1) << "groups";
    // Closes the table if this case left it open, before the next case makes its own report.
    if (module_->ReportTable2->Active()) module_->ReportTable2->Close();
  }
}

TEST_F(DetailWindowsTest, LoanDetailPagesByLoan) {
  // The last two rows share the date 2024/03/27 and differ in their number, 0002 and B000.
  WriteLoan("2A000008", "住宅ローン", "", "2015/04/01", "2015/04/01", "30000000", "00000900", "1A000001",
            {{"0001", "2024/02/27", "1.5", "50000", "12000"},
             {"0002", "2024/03/27", "2.125", "51000", "11000"},
             {"B000", "2024/03/27", "1.5", "100000", "0"}});
  // A loan in another currency, with amounts that have a fraction.
  WriteLoan("2A000013", "ドルローン", "US", "2020/01/01", "2020/01/01", "10000", "00000902", "1A000002",
            {{"0001", "2024/03/15", "2", "100.25", "16.5"}});
  // The order of the keys is the order of the pages: the home loan first, the dollar loan second.
  work_.KeyList = QStringList{Key("2A000008", "住宅ローン"), Key("2A000013", "ドルローン")};
  ASSERT_TRUE(Make(QStringLiteral("ローン明細　報告書"), "REPORT10"));
  TReport10Form* form = nullptr;
  const bool ran = RunOnModal([this] { ShowReport10(request_, work_); },
                              {[&](QWidget* w) {
                                 form = qobject_cast<TReport10Form*>(w);
                                 ASSERT_NE(form, nullptr);
                                 EXPECT_EQ(Counter(*form), "ﾍﾟｰｼﾞ: 1 / 2");
                                 EXPECT_EQ(form->TypeLabel->text(), LoanCaption("2A000008"));
                                 EXPECT_EQ(form->DetailGrid->RowCount(), 4) << "carry, two payments, the total";
                                 Grab(w, QStringLiteral("report10_home.png"));
                                 // This button moves to the next page, as the second loan's
                                 // caption in the next step shows.
                                 UserClick(form->SpeedButton6);
                               },
                               [&](QWidget* w) {
                                 EXPECT_EQ(form->TypeLabel->text(), LoanCaption("2A000013"));
                                 Grab(w, QStringLiteral("report10_dollar.png"));
                                 UserClick(form->PageCheckBox);
                               },
                               [&](QWidget* w) {
                                 EXPECT_EQ(Counter(*form), "ﾍﾟｰｼﾞ: 1 / 1");
                                 // With the box unticked both loans share the single page, so the
                                 // label names neither.
                                 EXPECT_EQ(form->TypeLabel->text(), "");
                                 Grab(w, QStringLiteral("report10_all.png"));
                                 UserKey(w, Qt::Key_Escape);
                               }});
  EXPECT_TRUE(ran);
}

// The ledger windows' option controls stand after one separator at x 216, from x 226 (the
// category trees' level choice from 225); the cash flow has no options and no separator.
TEST_F(DetailWindowsTest, OptionsStandAfterOneSeparator) {
  work_.KeyList = QStringList{Key("6A000001", "基本給"), Key("7A000001", "食費")};
  // Made once for all the windows below: they are only constructed, not shown, and just the
  // positions on their button bars are read.
  ASSERT_TRUE(Make(QStringLiteral("カテゴリー(分類)の明細　報告書"), "REPORT04"));
  ScopedMessageResponder messages;
  // Separators on the button bar left of x.
  const auto separatorsBefore = [](TReportForm& f, int x) {
    QList<int> at;
    // Only direct children count, so a line inside an option group is left out. isHidden is asked
    // because these windows are never shown: isVisible would be false for every separator, while
    // isHidden is true only for one hidden on purpose.
    for (const QFrame* b : f.BtnPanel->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
      if (b->frameShape() == QFrame::VLine && !b->isHidden() && b->x() < x) at << b->x();
    return at;
  };
  const auto placed = [&](TReportForm& f, const QWidget* option, int x, const char* name) {
    // The whole list is compared, so a second separator left of the option fails as well as a
    // missing or misplaced one.
    EXPECT_EQ(separatorsBefore(f, x), QList<int>{216}) << name;
    EXPECT_EQ(option->x(), x) << name;
  };
  { TReport01Form f(request_, work_); placed(f, f.ShowCheckBox, 226, "account totals"); }
  { TReport02Form f(request_, work_); placed(f, f.PageCheckBox, 226, "account detail"); }
  { TReport03Form f(request_, work_); placed(f, f.CatLevelGroup, 225, "category totals"); }
  { TReport04Form f(request_, work_); placed(f, f.PageCheckBox, 226, "category detail"); }
  { TReport07Form f(request_, work_); placed(f, f.CatLevelGroup, 225, "budget"); }
  { TReport08Form f(request_, work_); placed(f, f.OrderGroup, 226, "ABC analysis"); }
  { TReport09Form f(request_, work_); placed(f, f.CatLevelGroup, 225, "period comparison"); }
  { TReport10Form f(request_, work_); placed(f, f.PageCheckBox, 226, "loan detail"); }
  { TReport11Form f(request_, work_); placed(f, f.TitleCheckBox, 226, "diary"); }
  { TReport24Form f(request_, work_); placed(f, f.ShowCheckBox, 226, "brands"); }
  {
    TReport05Form f(request_, work_);
    // The limit lies far beyond the bar's width, so a visible separator anywhere on it would be
    // listed.
    EXPECT_EQ(separatorsBefore(f, 100000), QList<int>{}) << "cash flow";
  }
}

}  // namespace
}  // namespace nktest
