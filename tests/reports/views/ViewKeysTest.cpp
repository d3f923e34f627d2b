// The rules under the settings dialogs' check list: how a check spreads through the account tree
// on the frame as the dialogs set it up, the key strings, the lines taken from the lists, the open
// states carried back, and the period pair.
#include <gtest/gtest.h>

#include "ViewSetFixture.h"
#include "reports/views/BaseViewSet.h"

namespace {

using nk::repo::TBaseViewSetForm;

// The money-viewer dialog's check list, shown, with the library's lists; checks by code.
class CheckListTest : public nktest::ViewSetTest {
 protected:
  // The base class fills the catalogue first because the check list is built from its account and
  // category lists. The dialog is shown once its list is filled, and the tests then expect one
  // check state for each line.
  void SetUp() override {
    ViewSetTest::SetUp();
    form = std::make_unique<TBaseViewSetForm>();
    nk::repo::FillBaseViewKeyList(form->ViewKeyList);
    form->show();
  }
  // Toggles the line as a click on its box would, so checking the same code twice unchecks it. It
  // works on the line's index in the whole list, not on a grid row, so lines inside closed folders
  // can be checked too.
  void Check(const char* code) {
    const int line = form->ViewKeyList.IndexOfKey(QString::fromLatin1(code));
    ASSERT_GE(line, 0) << code;
    form->ViewKeyFrame->CheckMarkChange(line);
  }
  // Gives -1 for a code without a line, which can't be mistaken for a check state.
  int State(const char* code) const { return StateOf(form.get(), QString::fromLatin1(code)); }
  std::unique_ptr<TBaseViewSetForm> form;
};

TEST_F(CheckListTest, TheFrameIsSetUpAsOneColumnWithBoxesAndNoTitleRow) {
  const TShutGridFrame* frame = form->ViewKeyFrame;
  EXPECT_EQ(frame->Grid->ColCount(), 1);
  EXPECT_EQ(frame->Grid->FixedRows(), 0);
  EXPECT_EQ(frame->Grid->ColWidths(0), nk::repo::kViewSetColumnWidth);
  EXPECT_EQ(frame->BtnCellLeft, nk::kShutCheckColumn);
  EXPECT_TRUE(frame->Selectable);
  EXPECT_TRUE(frame->DblClickEnabled);
  EXPECT_EQ(frame->GridName, "BaseViewGrid");
  EXPECT_EQ(frame->size(), QSize(nk::repo::kViewSetListWidth, nk::repo::kBaseViewListHeight));
  // The states run parallel to the lines, hidden ones included, and not to the rows on screen.
  EXPECT_EQ(frame->SelectList.size(), static_cast<size_t>(form->GridLines.size()));
  // The first line of the list shows on the first row.
  EXPECT_EQ(frame->IndexList.front(), 0);
}

// The states are 0 for unchecked, 1 for checked itself, 2 for covered by a checked group above,
// and 3 for a group with only part of its lines marked. Completing a group by hand must give the
// same states as checking the group, so the last click turns the group to 1 and its lines to 2.
TEST_F(CheckListTest, ChecksSpreadDownToTheGroupAndUpToTheGroupsAbove) {
  struct Case {
    const char* name;
    std::vector<const char*> clicks;
    std::vector<std::pair<const char*, int>> states;
  } cases[] = {
      {"a group checked: it is 1, its lines 2",
       {"1F000001"},
       {{"1F000001", 1}, {"1A000001", 2}, {"1A000002", 2}, {"1H900000", 3}, {"0H900000", 3}}},
      {"a group unchecked again: all 0",
       {"1F000001", "1F000001"},
       {{"1F000001", 0}, {"1A000001", 0}, {"1A000002", 0}, {"1H900000", 0}, {"0H900000", 0}}},
      {"a line at 2 unchecked: the group 3, the sibling 2 -> 1",
       {"1F000001", "1A000001"},
       {{"1A000001", 0}, {"1A000002", 1}, {"1F000001", 3}, {"1H900000", 3}}},
      {"every line of a group by hand: the group 1, its lines 2",
       {"1A000001", "1A000002"},
       {{"1F000001", 1}, {"1A000001", 2}, {"1A000002", 2}, {"1H900000", 3}}},
      {"the only line of a group: the group 1, and the sections above from their direct lines",
       {"6A000001"},
       {{"6F000001", 1}, {"6A000001", 2}, {"6H900000", 3}, {"5H900000", 3}, {"7H900000", 0}}},
      {"every direct line of a section: the section 1, the lines 2",
       {"2A000007", "2A000008"},
       {{"2H900000", 1}, {"2A000007", 2}, {"2A000008", 2}, {"0H900000", 3}}},
      {"a top line checked: everything below it 2",
       {"0H900000"},
       {{"0H900000", 1}, {"1H900000", 2}, {"1A000001", 2}, {"4A100001", 2}, {"5H900000", 0}}},
  };
  for (const Case& c : cases) {
    // The cases share one dialog and a check is a toggle, so states left by the previous case
    // would turn clicks into unchecks.
    std::fill(form->ViewKeyFrame->SelectList.begin(), form->ViewKeyFrame->SelectList.end(), 0);
    for (const char* code : c.clicks) Check(code);
    for (const auto& [code, state] : c.states) EXPECT_EQ(State(code), state) << c.name << ": " << code;
  }
}

TEST_F(CheckListTest, KeyStringsListDirectChecksAndEveryMarkedLine) {
  Check("1A000001");
  Check("1A000002");
  Check("7A000001");
  // Every line with a state other than 0 is listed, in list order, including the partly marked
  // groups above.
  EXPECT_EQ(form->ViewKeyNoStr(), "0H900000;1H900000;1F000001;1A000001;1A000002;5H900000;7H900000;7A000001");
  // Only lines at state 1 are listed. The two account lines, checked one by one, have merged into
  // their group, so the group's code stands for both.
  EXPECT_EQ(nk::repo::CheckedKeyStr(form->GridLines, form->ViewKeyFrame->SelectList), "1F000001;7A000001");
  // States missing at the end count as unchecked.
  std::vector<uint8_t> shorter(form->ViewKeyFrame->SelectList.begin(), form->ViewKeyFrame->SelectList.begin() + 3);
  // The three states kept are 3, 3 and 1, for the first three lines; the marked lines after them
  // drop out.
  EXPECT_EQ(nk::repo::MarkedKeyStr(form->GridLines, shorter), "0H900000;1H900000;1F000001");
  EXPECT_EQ(nk::repo::CheckedKeyStr(form->GridLines, {}), "");
}

TEST_F(CheckListTest, RestoredChecksSkipCodesWithoutALine) {
  std::vector<uint8_t> states(static_cast<size_t>(form->ViewKeyList.Count()), 0);
  // The unknown code sits in the middle to show that the codes after it are still restored.
  nk::repo::RestoreChecks(form->ViewKeyList, states, "1F000001;9Z999999;7A000001");
  EXPECT_EQ(nk::repo::CheckedKeyStr(form->GridLines, states), "1F000001;7A000001");
  // Only the group's code was given, so a 2 here shows that restoring spreads checks downwards as
  // a click does.
  EXPECT_EQ(states[static_cast<size_t>(form->ViewKeyList.IndexOfKey("1A000002"))], 2);
}

TEST(ViewKeyLinesTest, TwoFieldsOfEachRowAndNoNewRowsInTheMoneyViewerList) {
  // This test has no fixture, so it fills the global lists itself.
  nktest::FillCatalogue();
  TStringListEs list;
  nk::repo::FillBaseViewKeyList(list);
  const QStringList lines = list.Lines();
  EXPECT_EQ(lines.first(), "-00H900000\tアカウントの残高");
  EXPECT_TRUE(lines.contains(".31A000001\t普通預金"));
  EXPECT_TRUE(lines.contains(".36A000001\t基本給"));
  for (const QString& l : lines) {
    // The code starts at index 2, after the open state and the level; its second character is N on
    // a new-row line.
    EXPECT_NE(l.at(3), u'N') << l.toStdString();
    EXPECT_EQ(l.count(u'\t'), 1) << l.toStdString();
  }
  // Accounts first, then categories, each in its list's order.
  EXPECT_EQ(lines.size(), AccountList->Count() - 1 + CategoryList->Count() - 1);
  EXPECT_EQ(lines.indexOf(".27A000001\t食費"), AccountList->Count() - 1 + 8 - 1);
  // The budget dialog's list keeps every row.
  EXPECT_EQ(nk::repo::ViewKeyLines(CategoryList->Lines(), false).size(), CategoryList->Count());
}

TEST(CopyOpenStateTest, OnlyTheStateCharacterOfTheLineWithTheSameCodeChanges) {
  TStringListEs list;
  // KeyPos counts from 1, so the key is the same eight characters that mid(2, 8) takes below.
  list.KeyPos = 3;
  list.KeyLen = 8;
  list.Assign({"-16H900000\t収　入\t\t6H", "+26F000001\t給与\t\t6F", ".36A000001\t基本給\t\t6A"});
  // The cases run in order on one list: the second finds the state already changed by the first
  // and must report no change.
  struct Case {
    const char* line;
    bool changed;
    const char* after;  // the line of list with that code afterwards
  } cases[] = {
      {"-26F000001\t給与", true, "-26F000001\t給与\t\t6F"},
      {"-26F000001\t別の名前", false, "-26F000001\t給与\t\t6F"},  // already so
      {"+16H900000\t収　入", true, "+16H900000\t収　入\t\t6H"},
      {"+29Z000000\tない", false, nullptr},
      {"", false, nullptr},
  };
  for (const Case& c : cases) {
    bool changed = false;
    nk::repo::CopyOpenState(QString::fromUtf8(c.line), list, changed);
    EXPECT_EQ(changed, c.changed) << c.line;
    if (c.after) {
      EXPECT_EQ(list.DataOfKey(QString::fromUtf8(c.line).mid(2, 8)), QString::fromUtf8(c.after)) << c.line;
    }
  }
  // Unknown codes and an empty line must not have added anything.
  EXPECT_EQ(list.Count(), 3);
}

// The end just chosen wins and the other is pulled along only when the order would break. Equal
// ends are a valid period of one: choosing 5 as the first of {2, 5} gives {5, 5}.
TEST(ChoosePeriodTest, TheFirstNeverLiesAfterTheLast) {
  using nk::repo::PeriodRange;
  struct Case {
    PeriodRange before;
    bool first;
    int index;
    PeriodRange after;
  } cases[] = {
      {{2, 5}, true, 3, {3, 5}},   // inside: only the first moves
      {{2, 5}, true, 8, {8, 8}},   // after the last: the last follows
      {{2, 5}, false, 7, {2, 7}},  // the last moves alone
      {{2, 5}, false, 0, {0, 0}},  // before the first: the first follows
      {{2, 5}, true, 5, {5, 5}},
      {{2, 5}, false, 2, {2, 2}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::repo::ChoosePeriod(c.before, c.first, c.index), c.after)
        << c.before.First << "-" << c.before.Last << (c.first ? " first " : " last ") << c.index;
}

}  // namespace
