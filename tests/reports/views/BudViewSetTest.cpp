// The budget-viewer report's settings dialog driven by a user: the column choice, the category
// tree the report window hands in, and what comes back to it.
#include <gtest/gtest.h>

#include <QPushButton>

#include "ViewSetFixture.h"
#include "common/Steps.h"
#include "common/TestSupport.h"
#include "controls/CompoEsCombo.h"
#include "controls/EditEs.h"
#include "reports/views/BudViewSet.h"
#include "viewers/BudViewRules.h"

namespace {

using nk::repo::TBudViewSetForm;

// The dialog works on a category tree built for each test from the shared category list, and
// Execute hands it over together with the periods, the column mode and the codes. Steps run while
// the call is still open, and the values are checked after it returns. A return of 1 means OK
// brought back a change in columns, periods, checks or open marks; 2 means nothing changed or the
// user cancelled. Open marks go back into budList itself, so a later run in the same test starts
// from what the earlier one left.
class BudViewSetTest : public nktest::ViewSetTest {
 protected:
  void SetUp() override {
    // The base has to run first, since the rows below are made from CategoryList, which it
    // provides.
    ViewSetTest::SetUp();
    // The category rows the budget viewer writes for its report.
    int sections = 0;
    // Positions count from 1: in a row that begins -21I000001 the key is the eight characters from
    // the third on, 1I000001.
    budList.KeyPos = 3;
    budList.KeyLen = 8;
    budList.Assign(nk::MakeBudRows(CategoryList->Lines(), sections));
  }
  int Execute(std::vector<std::function<void()>> steps) {
    Drive(form, std::move(steps));
    const int result = nk::repo::ExecuteBudViewSet(periods, index1, index2, mode, budList, keyStr, keyNoStr);
    form = nullptr;
    return result;
  }

  TBudViewSetForm* form = nullptr;
  TStringListEs budList;
  QStringList periods = nktest::MonthCaptions();
  int index1 = 0;
  int index2 = 11;
  // The mode is the item index of the column combo; 5 shows budget, actual and achievement rate.
  int mode = 5;
  QString keyStr = QStringLiteral("6H900000;7A000001");
  QString keyNoStr = QStringLiteral("unchanged");
};

TEST_F(BudViewSetTest, OpensWithTheReportsColumnsAndCategories) {
  QString caption, grid;
  int comboIndex = -1, lines = 0;
  bool hasAccounts = true;
  const int result = Execute({[&] {
                                caption = form->BudActModeCombo->Caption();
                                comboIndex = form->BudActModeCombo->ItemIndex();
                                grid = form->ViewKeyFrame->GridName;
                                lines = static_cast<int>(form->GridLines.size());
                                hasAccounts = form->ViewKeyList.IndexOfKey("1A000001") >= 0;
                              },
                              [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(result, 2);
  EXPECT_EQ(caption, "予算・実績・達成率");
  EXPECT_EQ(comboIndex, 5);
  EXPECT_EQ(grid, "BudViewGrid");
  EXPECT_EQ(lines, budList.Count()) << "every line of the report's tree";
  // The tree comes from budList alone, so an account code that the shared account list does hold
  // must not be found.
  EXPECT_FALSE(hasAccounts);
  EXPECT_EQ(keyNoStr, "unchanged");
}

TEST_F(BudViewSetTest, TheColumnChoiceAloneGivesOneAndTheSameItemAgainGivesTwo) {
  struct Case {
    int item;
    int result;
    const char* caption;
  } cases[] = {{1, 1, "予算・実績"}, {1, 2, "予算・実績"}, {0, 1, "予算のみ"}, {3, 1, "予算・達成率"}};
  // The order of the cases matters, because mode carries over from run to run: 5 to 1 is a change
  // and gives 1, 1 to 1 gives 2, then 1 to 0 and 0 to 3 give 1 again.
  for (const Case& c : cases) {
    QString shown;
    // The combo step is built and run inside the lambda, because form is still null when the list
    // of steps is put together.
    const int result = Execute({[&] { nktest::ChooseComboItem(form->BudActModeCombo, c.item)(); },
                                [&] { shown = form->BudActModeCombo->Caption(); },
                                [&] { nktest::UserClick(form->OkBtn); }});
    EXPECT_EQ(result, c.result) << c.item;
    EXPECT_EQ(mode, c.item);
    EXPECT_EQ(shown, QString::fromUtf8(c.caption));
    EXPECT_EQ(keyStr, "6H900000;7A000001");
    EXPECT_EQ(index1, 0);
    EXPECT_EQ(index2, 11);
  }
}

TEST_F(BudViewSetTest, OpenStatesGoIntoTheReportsTreeOnOkOnly) {
  const QStringList before = budList.Lines();
  const QChar income = budList.DataOfKey("6H900000").at(0);
  // The section has to start open, so that the click on its mark closes it and the + expected
  // below is a real change.
  ASSERT_EQ(income, u'-');
  // Cancel: the tree stays.
  EXPECT_EQ(Execute({[&] { ClickMark(form, "6H900000"); }, [&] { nktest::UserClick(form->CancelBtn); }}), 2);
  EXPECT_EQ(budList.Lines(), before);
  // OK: the closed group goes into the report's tree with the rest of its line.
  EXPECT_EQ(Execute({[&] { ClickMark(form, "6H900000"); }, [&] { nktest::UserClick(form->OkBtn); }}), 1);
  EXPECT_EQ(budList.DataOfKey("6H900000"), QString(before[budList.IndexOfKey("6H900000")]).replace(0, 1, u'+'));
  EXPECT_EQ(mode, 5);
  EXPECT_EQ(keyStr, "6H900000;7A000001");
  // Closing the section does not take its lines out: the checked 6H900000 still brings the groups
  // and lines below it.
  EXPECT_EQ(keyNoStr, "5H900000;6H900000;6F000001;6A000001;6F800000;6A900000;7H900000;7A000001");
}

TEST_F(BudViewSetTest, ChecksAndPeriodsComeBackAsInTheMoneyViewerDialog) {
  nktest::ScopedMessageResponder answer;
  // The first OK meets an empty choice and is refused, so the same dialog goes on to take a new
  // check and period, and the second OK returns them.
  const int result = Execute({[&] { ClickBox(form, "6H900000"); },   // unchecks the income section
                              [&] { ClickBox(form, "7A000001"); },   // and the food line
                              [&] { nktest::UserClick(form->OkBtn); },  // nothing checked: refused
                              [&] { ClickBox(form, "7A800000"); },
                              [&] { nktest::UserClick(form->PeriodEdit2); },
                              [&] { ChoosePopupRow(2); },
                              [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(answer.Texts(), QStringList{"出力するアカウント・カテゴリーにチェックマークを付けてください。"});
  EXPECT_EQ(result, 1);
  EXPECT_EQ(keyStr, "7A800000");
  EXPECT_EQ(keyNoStr, "5H900000;7H900000;7A800000");
  EXPECT_EQ(index1, 0);
  // Row 2 is not before the first period 0, so the last period moves from 11 to 2 and the first
  // stays.
  EXPECT_EQ(index2, 2);
  EXPECT_EQ(mode, 5);
}

}  // namespace
