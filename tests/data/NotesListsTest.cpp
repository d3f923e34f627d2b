// Memo and group lists of the pick lists and editors, and what the editors store back.
#include "tests/data/NotesFixture.h"

namespace nktest {
namespace {

class NotesListsTest : public NotesTest {
 protected:
  // Code + order + ":" + text + ":" + type of every entry of a code, in order.
  QStringList Ranked(const QString& code) {
    QStringList out;
    for (const Entry& e : Entries())
      if (e.key.startsWith(code)) out << e.key.mid(8, 6) + ":" + e.text + ":" + QString::number(e.type);
    return out;
  }
  static QStringList Numbered(const QString& prefix, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i) out << prefix + QString("%1").arg(i, 3, 10, QChar('0'));
    return out;
  }
};

TEST_F(NotesListsTest, AllReadGivesPlainTextsByModeAndCategoryKind) {
  CategoryList->Add(QStringLiteral("-1MH900000\t振替"));
  CategoryList->Add(QStringLiteral(".2MS912000\t借入返済"));
  Put(nk::kTradeNotesCode, "t1");
  Put(nk::kLoanNotesCode, "loan");
  Put("6A000001", "food");
  Put("7A000001", "food");  // the same text twice in the plain list is once
  Put("7A000001", "secret", 1);
  Put("7A000001", "gone", 2);
  Put("9A600001", "calc");  // a calculation category holds no memos of its own
  struct Case {
    TActualMode mode;
    QStringList expected;
  } cases[] = {
      {amActual, {"t1", "food", "secret", "loan"}},
      {amBudget, {"food", "secret"}},
  };
  for (const Case& c : cases) {
    QStringList list;
    EXPECT_TRUE(form_->NotesAllRead(list, c.mode)) << int(c.mode);
    EXPECT_EQ(list, c.expected) << int(c.mode);
  }
}

TEST_F(NotesListsTest, AllReadKeepsTheTreeAboveAHundredMemoRows) {
  struct Case {
    int last;  // memos m001..m<last> under the food category, besides "dup" under two categories
    bool plain;
  } cases[] = {{98, true}, {99, false}};
  for (const Case& c : cases) {
    SetUp();
    Put("6A000001", "dup");
    Put("7A000001", "dup");
    for (const QString& text : Numbered("m", 1, c.last)) Put("7A000001", text);
    QStringList list;
    EXPECT_EQ(form_->NotesAllRead(list, amActual), c.plain) << c.last;
    if (c.plain) {
      EXPECT_EQ(list, QStringList({"dup"}) + Numbered("m", 1, c.last));
      continue;
    }
    // Headings without memos below them are dropped where the next row of the category list is
    // shallower; the trade heading too (no trade memos). Before the new-row entry, a row of their
    // own level, the empty income headings stay; those at the end of the expenses go.
    ASSERT_EQ(list.size(), 108);
    EXPECT_EQ(list.mid(0, 9), QStringList({"-16H900000\t収　入", "-26F000001\t給与", "+36A000001\t基本給",
                                           ".46A000001000001\tdup", "+26F800000\t利子・配当など", "+26A900000\t投資",
                                           "-17H900000\t支　出", "+27A000001\t食費", ".37A000001000001\tdup"}));
    EXPECT_EQ(list.last(), ".37A000001000100\tm099");
  }
}

TEST_F(NotesListsTest, SetReadListsEveryCategoryWithShownAndHiddenMemos) {
  Put(nk::kTradeNotesCode, "t1");
  Put("7A000001", "food");
  Put("7A000001", "secret", 1);
  Put("7A000001", "gone", 2);
  QStringList list;
  form_->NotesSetRead(list);
  EXPECT_EQ(list, QStringList({"-1IH900000\t運用取引", ".2IH900000000001\tt1", "-16H900000\t収　入",
                               "-26F000001\t給与", "-36A000001\t基本給", "-26F800000\t利子・配当など",
                               "-26A900000\t投資", "-17H900000\t支　出", "-27A000001\t食費",
                               ".37A000001000001\tfood", ".37A000001000002\tsecret", "-27A800000\tその他",
                               "-27F900000\t投資"}));
  // Above 500 memo rows the leaf headings stay closed.
  for (const QString& text : Numbered("m", 1, 499)) Put("7A000001", text);
  form_->NotesSetRead(list);
  EXPECT_EQ(list.size(), 13 + 499);
  EXPECT_TRUE(list.contains("+36A000001\t基本給"));
  EXPECT_TRUE(list.contains("+1IH900000\t運用取引"));
  EXPECT_TRUE(list.contains("-16H900000\t収　入"));
}

TEST_F(NotesListsTest, DelReadListsOnlyMarkedEntriesNewestFirst) {
  Put(nk::kTradeNotesCode, "t-old", 2);
  Put(nk::kTradeNotesCode, "t-new", 2);
  Put(nk::kTradeNotesCode, "t-kept", 0);
  Put("7A000001", "food", 2);
  Put("6A000001", "pay", 1);
  QStringList list;
  form_->NotesDelRead(list);
  EXPECT_EQ(list, QStringList({".2IH900000000002\tt-new", ".2IH900000000001\tt-old", ".37A000001000001\tfood"}));
}

TEST_F(NotesListsTest, NotesWriteStoresTheEditorsListsInOrderAndDeletesTheRest) {
  struct Case {
    int notesOrder;
    QStringList expected;  // the food category's entries in order afterwards
  } cases[] = {
      {0, {"000001:B:0", "000002:A2:1", "000003:New:0", "000004:C:2"}},
      {1, {"000001:New:0", "000002:A2:1", "000003:B:0", "000004:C:2"}},
  };
  for (const Case& c : cases) {
    SetUp();
    NotesOrder = c.notesOrder;
    for (const char* t : {"A", "B", "C", "D"}) Put("7A000001", t, 0);
    Put(nk::kGroupCode, "G", 0);
    const QStringList list{"-17H900000\t支　出", "+27A000001\t食費", ".37A000001000002\tB",
                           ".37A000001000001\tA2", ".37A000001000000\tNew"};
    form_->NotesWrite(list, {0, 0, 1, 0, 2}, {".37A000001000003\tC"});
    EXPECT_EQ(Ranked("7A000001"), c.expected) << c.notesOrder;
    EXPECT_EQ(EntryOf("7A000001", "000004").text, "") << "D was in neither list";
    EXPECT_EQ(EntryOf("7A000001", "000005").text, "New");
    EXPECT_EQ(EntryOf("7A000001", "000005").count, 0);
    EXPECT_EQ(Ranked(nk::kGroupCode), QStringList({"000001:G:0"}));
  }
}

TEST_F(NotesListsTest, NotesWriteKeepsAnEntryRenamedToAnotherEntrysText) {
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "B";
  Store(l);
  Put("7A000001", "A", 0);  // number 000002
  form_->NotesWrite({".37A000001000002\tA", ".37A000001000001\tA"}, {1, 1}, {});
  nk::OpenedTable open(*form_->NotesTable, 2);
  EXPECT_EQ(form_->GetNotes("7A000001", "000001"), "A");  // the line's memo is still there
  EXPECT_EQ(form_->GetNotes("7A000001", "000002"), "A");
}

TEST_F(NotesListsTest, GroupWrite) {
  struct Case {
    const char* name;
    QStringList list;
    std::vector<uint8_t> select;
    QStringList expected;
  } cases[] = {
      {"editor without groups", {".2000000\t"}, {0}, {"000001:G1:0", "000002:G2:0", "000003:G3:0"}},
      {"empty list", {}, {}, {"000001:G1:0", "000002:G2:0", "000003:G3:0"}},
      {"edited", {".2000002\tG2x", ".2000001\tG1", ".2000000\tG4"}, {1, 0, 2}, {"000001:G2x:0", "000002:G1:1", "000003:G4:0"}},
  };
  for (const Case& c : cases) {
    SetUp();
    for (const char* t : {"G1", "G2", "G3"}) Put(nk::kGroupCode, t, 0);
    Put("7A000001", "M", 0);
    form_->GroupWrite(c.list, c.select);
    EXPECT_EQ(Ranked(nk::kGroupCode), c.expected) << c.name;
    EXPECT_EQ(Ranked("7A000001"), QStringList({"000001:M:0"})) << c.name;
  }
}

TEST_F(NotesListsTest, GroupWriteFollowsTheGroupOrderSetting) {
  ClassOrder = 1;
  for (const char* t : {"G1", "G2"}) Put(nk::kGroupCode, t, 0);
  // Newest first in the editor: the list's first row ends up last in the order.
  form_->GroupWrite({".2000002\tG2", ".2000001\tG1"}, {1, 1});
  EXPECT_EQ(Ranked(nk::kGroupCode), QStringList({"000001:G1:0", "000002:G2:0"}));
}

}  // namespace
}  // namespace nktest
