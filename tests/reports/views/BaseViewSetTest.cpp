// The money-viewer report's settings dialog driven by a user: boxes, tree marks, keys, the period
// pick lists, OK and Cancel, inside the dialog's own modal loop; what comes back to the report.
#include <gtest/gtest.h>

#include <QPushButton>

#include "ViewSetFixture.h"
#include "common/TestSupport.h"
#include "controls/EditEs.h"
#include "reports/views/BaseViewSet.h"

namespace {

using nk::repo::TBaseViewSetForm;

// A test starts from the values a report hands over, lets Execute run its steps against the live
// dialog, and then checks the return value and those same values. The steps act one after another
// while the call is still running, so what they read from the form goes into locals that are
// compared after the dialog has closed. A return of 1 means OK brought back a change; 2 means OK
// without one, or Cancel. On a change keyStr holds the checked codes, keyNoStr adds the lines
// above and below them, and open marks go into the shared lists.
class BaseViewSetTest : public nktest::ViewSetTest {
 protected:
  // Runs the dialog over the month captions with the steps; the values are the report's.
  int Execute(std::vector<std::function<void()>> steps) {
    // This has to come before the call below, which does not return until the dialog has closed.
    // The steps reach the dialog through form, which is null outside a run.
    Drive(form, std::move(steps));
    const int result = nk::repo::ExecuteBaseViewSet(periods, index1, index2, keyStr, keyNoStr);
    form = nullptr;
    return result;
  }
  // Reads the shared list and not the dialog's own lines, so it shows what OK has written back: +
  // for a closed group, - for an open one.
  QChar AccountState(const char* code) const { return AccountList->DataOfKey(QString::fromLatin1(code)).at(0); }
  QChar CategoryState(const char* code) const { return CategoryList->DataOfKey(QString::fromLatin1(code)).at(0); }

  TBaseViewSetForm* form = nullptr;
  QStringList periods = nktest::MonthCaptions();
  int index1 = 2;
  int index2 = 5;
  QString keyStr = QStringLiteral("1F000001;7A000001");
  // This is no code, so a test can tell a value the dialog left alone from one it wrote.
  QString keyNoStr = QStringLiteral("unchanged");
};

TEST_F(BaseViewSetTest, OpensWithTheReportsChoiceAndOkWithoutAChangeGivesTwo) {
  QString edit1, edit2;
  // The states compared here are 0, 1 and 2, so the starting -1 cannot pass for one of them if the
  // step did not run.
  int groupState = -1, lineState = -1, foodState = -1;
  const int result = Execute({[&] {
                                edit1 = form->PeriodEdit1->text();
                                edit2 = form->PeriodEdit2->text();
                                groupState = StateOf(form, "1F000001");
                                lineState = StateOf(form, "1A000002");
                                foodState = StateOf(form, "7A000001");
                              },
                              [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(result, 2);
  // The captions start with April at index 0, so index 2 is June; a one-digit month is padded with
  // a space.
  EXPECT_EQ(edit1, "2024年 6月");
  EXPECT_EQ(edit2, "2024年 9月");
  EXPECT_EQ(groupState, 1);
  // The line's own code is not in keyStr: 2 marks a line checked through its group, here 1F000001,
  // while 1 marks a code that keyStr names itself.
  EXPECT_EQ(lineState, 2);
  EXPECT_EQ(foodState, 1);
  EXPECT_EQ(index1, 2);
  EXPECT_EQ(index2, 5);
  EXPECT_EQ(keyStr, "1F000001;7A000001");
  EXPECT_EQ(keyNoStr, "unchanged");
}

TEST_F(BaseViewSetTest, OpeningAGroupAloneGivesOneAndGoesIntoTheAccountList) {
  // A click on the mark toggles it, so the group has to start closed for the click to open it.
  ASSERT_EQ(AccountState("1I000001"), u'+');
  int rowBefore = 0, rowAfter = 0;
  const int result = Execute({[&] { rowBefore = RowOf(form, "1A500006"); },
                              [&] { ClickMark(form, "1I000001"); },
                              [&] { rowAfter = RowOf(form, "1A500006"); },
                              [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(rowBefore, -1) << "the closed group hides its line";
  EXPECT_GT(rowAfter, 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(AccountState("1I000001"), u'-');
  EXPECT_EQ(index1, 2);
  EXPECT_EQ(index2, 5);
  EXPECT_EQ(keyStr, "1F000001;7A000001");
  EXPECT_EQ(keyNoStr, "0H900000;1H900000;1F000001;1A000001;1A000002;5H900000;7H900000;7A000001");
  // The dialog's lines only carry the state: the list keeps its other fields.
  EXPECT_EQ(AccountList->DataOfKey("1I000001"), "-21I000001\t整理\t\t1I\tEU\t2018/01/01");
}

TEST_F(BaseViewSetTest, CancelLeavesTheOpenStatesAndTheValues) {
  // Copies taken before the run, because OK would write the marks into these same lists.
  const QStringList accounts = AccountList->Lines(), categories = CategoryList->Lines();
  const int result = Execute({[&] { ClickMark(form, "1I000001"); },
                              [&] { ClickBox(form, "6A000001"); },
                              [&] { ClickMark(form, "6H900000"); },
                              [&] { nktest::UserClick(form->PeriodEdit1); },
                              [&] { ChoosePopupRow(8); },
                              [&] { nktest::UserClick(form->CancelBtn); }});
  EXPECT_EQ(result, 2);
  EXPECT_EQ(AccountList->Lines(), accounts);
  EXPECT_EQ(CategoryList->Lines(), categories);
  // Row 8 chosen as the first period would have given 8 and 8 on OK; Cancel drops it together with
  // the marks and the box.
  EXPECT_EQ(index1, 2);
  EXPECT_EQ(index2, 5);
  EXPECT_EQ(keyStr, "1F000001;7A000001");
  EXPECT_EQ(keyNoStr, "unchanged");
}

TEST_F(BaseViewSetTest, CheckingEveryLineOfAGroupByHandGivesTheGroupsCode) {
  keyStr = QStringLiteral("7A000001");
  const int result = Execute({[&] { ClickBox(form, "6A000001"); },
                              [&] { ClickBox(form, "7A000001"); },  // unchecks the one checked before
                              [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(result, 1);
  // 6A000001 is the group's one line, so checking it checks the group: keyStr names the group
  // instead of the line, while keyNoStr names both.
  EXPECT_EQ(keyStr, "6F000001");
  EXPECT_EQ(keyNoStr, "5H900000;6H900000;6F000001;6A000001");
}

TEST_F(BaseViewSetTest, PeriodsChosenFromThePickListsKeepTheirOrder) {
  // Each run starts from 2 to 5. Row 8 as the first period lies past 5, so both become 8; row 0 as
  // the last lies before 2, so both become 0; row 4 lies between them, so the range becomes 4 to
  // 5.
  struct Case {
    const char* name;
    bool firstEdit;
    int row;
    int first, last;
    const char* text1;
    const char* text2;
  } cases[] = {
      {"a first period after the last moves the last", true, 8, 8, 8, "2024年12月", "2024年12月"},
      {"a last period before the first moves the first", false, 0, 0, 0, "2024年 4月", "2024年 4月"},
      {"a first period inside the range moves alone", true, 4, 4, 5, "2024年 8月", "2024年 9月"},
  };
  for (const Case& c : cases) {
    // The run before wrote its choice into these two, so they are set back for the next case.
    // keyStr stays the same throughout and needs no reset.
    index1 = 2;
    index2 = 5;
    QString shown1, shown2;
    const int result = Execute({[&] { nktest::UserClick(c.firstEdit ? form->PeriodEdit1 : form->PeriodEdit2); },
                                [&] { ChoosePopupRow(c.row); },
                                [&] {
                                  // Read before OK is clicked, so the texts prove that the other
                                  // edit follows as soon as a row is chosen.
                                  shown1 = form->PeriodEdit1->text();
                                  shown2 = form->PeriodEdit2->text();
                                },
                                [&] { nktest::UserClick(form->OkBtn); }});
    EXPECT_EQ(result, 1) << c.name;
    EXPECT_EQ(index1, c.first) << c.name;
    EXPECT_EQ(index2, c.last) << c.name;
    EXPECT_EQ(shown1, QString::fromUtf8(c.text1)) << c.name;
    EXPECT_EQ(shown2, QString::fromUtf8(c.text2)) << c.name;
    EXPECT_EQ(keyStr, "1F000001;7A000001") << c.name;
  }
}

TEST_F(BaseViewSetTest, OkWithNothingCheckedSaysSoAndKeepsTheDialogOpen) {
  nktest::ScopedMessageResponder answer;
  keyStr = QStringLiteral("7A000001");
  bool openAfterOk = false;
  // The refused OK does not end the modal loop, so a later step has to cancel; the result of 2
  // comes from that Cancel.
  const int result = Execute({[&] { ClickBox(form, "7A000001"); },
                              [&] { nktest::UserClick(form->OkBtn); },
                              [&] { openAfterOk = form->isVisible(); },
                              [&] { nktest::UserClick(form->CancelBtn); }});
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(answer.Texts(), QStringList{"出力するアカウント・カテゴリーにチェックマークを付けてください。"});
  ASSERT_EQ(answer.Shown().size(), 1u);
  EXPECT_EQ(answer.Shown()[0].type, mtInformation);
  EXPECT_EQ(keyStr, "7A000001");
}

TEST_F(BaseViewSetTest, KeysMoveTheSelectionToggleChecksAndOpenGroups) {
  nktest::ScopedMessageResponder answer;
  // With this group as the only code, unchecking its two lines leaves nothing checked, which the
  // end of the test builds on.
  keyStr = QStringLiteral("1F000001");
  int afterSpace = -1, afterDownSpace = -1, groupAfterDown = -1;
  QChar closedByMinus, openedByPlus, closedByLeft, openedByRight, closedByDoubleClick;
  const int result = Execute({[&] { ClickText(form, "1A000001"); },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Space); },
                              [&] { afterSpace = StateOf(form, "1A000001"); },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Down); },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Space); },
                              [&] {
                                afterDownSpace = StateOf(form, "1A000002");
                                groupAfterDown = StateOf(form, "1F000001");
                              },
                              [&] { ClickText(form, "1A000003"); },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Minus); },
                              [&] { closedByMinus = form->GridLines[form->ViewKeyList.IndexOfKey("1A000003")][0]; },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Plus); },
                              [&] { openedByPlus = form->GridLines[form->ViewKeyList.IndexOfKey("1A000003")][0]; },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Left); },
                              [&] { closedByLeft = form->GridLines[form->ViewKeyList.IndexOfKey("1A000003")][0]; },
                              [&] { nktest::UserKey(form->ViewKeyFrame->Grid, Qt::Key_Right); },
                              [&] { openedByRight = form->GridLines[form->ViewKeyList.IndexOfKey("1A000003")][0]; },
                              [&] {
                                // Both clicks share one step, so no other step can come between
                                // them and they count as a double click.
                                ClickText(form, "1F000001");  // a double click on a group's text
                                ClickText(form, "1F000001");
                              },
                              [&] { closedByDoubleClick = form->GridLines[form->ViewKeyList.IndexOfKey("1F000001")][0]; },
                              [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(afterSpace, 0) << "space unchecks the line checked through its group";
  EXPECT_EQ(afterDownSpace, 0) << "down moved to the next line";
  // The group loses its own check once both of its lines are unchecked.
  EXPECT_EQ(groupAfterDown, 0);
  // The first character of a grid line is its mark. Minus and Left close the group, Plus and Right
  // open it, so each key is pressed when the group is in the opposite state.
  EXPECT_EQ(closedByMinus, u'+');
  EXPECT_EQ(openedByPlus, u'-');
  EXPECT_EQ(closedByLeft, u'+');
  EXPECT_EQ(openedByRight, u'-');
  EXPECT_EQ(closedByDoubleClick, u'+');
  // Nothing is checked any more: the message keeps the dialog open and the run ends it.
  EXPECT_EQ(result, 2);
}

TEST_F(BaseViewSetTest, ACodeWithoutALineIsSkipped) {
  // The first code matches no line in either list. It drops out of keyStr on OK, and that alone
  // makes the result 1 although the user changed nothing.
  keyStr = QStringLiteral("9Z999999;7A000001");
  int food = -1;
  const int result = Execute({[&] { food = StateOf(form, "7A000001"); }, [&] { nktest::UserClick(form->OkBtn); }});
  EXPECT_EQ(food, 1);
  EXPECT_EQ(result, 1) << "the codes the report gets differ from those it gave";
  EXPECT_EQ(keyStr, "7A000001");
  EXPECT_EQ(keyNoStr, "5H900000;7H900000;7A000001");
}

}  // namespace
