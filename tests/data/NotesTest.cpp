// Memos and groups: storing texts under their code, reuse and use counts, lists, the recount and
// the reorder.
#include "tests/data/NotesFixture.h"

#include <QFile>

namespace nktest {
namespace {

TEST_F(NotesTest, BlankTextsAndBadCodesStoreNothing) {
  for (const QString& text : {QString(), QStringLiteral("  "), QStringLiteral("\u3000 ")})
    EXPECT_EQ(Put("7A000001", text), "") << text.toStdString();
  EXPECT_EQ(Put("7A00001", "食材"), "");
  EXPECT_TRUE(Entries().empty());
  EXPECT_FALSE(DataChanged);
}

TEST_F(NotesTest, FirstMemoOfACodeIsNumberAndOrderOne) {
  EXPECT_EQ(Put("7A000001", "食材"), "000001");
  const auto e = Entries();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].key, "7A0000010000017A000001000001");
  EXPECT_EQ(e[0].type, 0);
  EXPECT_EQ(e[0].count, 1);
  EXPECT_TRUE(DataChanged);
  nk::OpenedTable open(*form_->NotesTable, 2);
  EXPECT_EQ(form_->GetNotes("7A000001", "000001"), "食材");
  EXPECT_EQ(form_->GetNotes("7A000002", "000001"), "");
  EXPECT_TRUE(form_->IsNotesShow("7A000001", "000001"));
}

TEST_F(NotesTest, EqualTextReusesItsNumberAndCaseOrTrailingBlankDoNot) {
  EXPECT_EQ(Put("7A000001", "Lunch"), "000001");
  EXPECT_EQ(Put("7A000001", "Dinner"), "000002");
  EXPECT_EQ(Put("7A000001", "Lunch"), "000001");
  EXPECT_EQ(EntryOf("7A000001", "000001").count, 2);
  EXPECT_EQ(Put("7A000001", "lunch"), "000003");
  EXPECT_EQ(Put("7A000001", "Lunch "), "000004");
  // The same text under another code is a separate entry numbered for that code.
  EXPECT_EQ(Put("7A800000", "Lunch"), "000001");
  EXPECT_EQ(Entries().size(), 5u);
}

TEST_F(NotesTest, ReuseMovesToTheEndOnlyWhenTheOrderSettingAsks) {
  struct Case {
    int notesOrder, type;
    const char* order;  // order of "A" after it is stored again
  } cases[] = {{0, -1, "000001"}, {1, -1, "000003"}, {0, 1, "000003"}};
  for (const Case& c : cases) {
    SetUp();
    NotesOrder = c.notesOrder;
    Put("7A000001", "A");
    Put("7A000001", "B");
    Put("7A000001", "A", c.type);
    EXPECT_EQ(EntryOf("7A000001", "000001").key.mid(8, 6), c.order) << c.notesOrder << " " << c.type;
  }
}

TEST_F(NotesTest, LineUseOfADeletedEntryRevivesItWithoutCounting) {
  Put("7A000001", "A", 2);  // an editor's entry marked for deletion
  EXPECT_EQ(EntryOf("7A000001", "000001").count, 0);
  EXPECT_EQ(Put("7A000001", "A", -1, "000001"), "000001");
  const Entry e = EntryOf("7A000001", "000001");
  EXPECT_EQ(e.type, 0);
  EXPECT_EQ(e.count, 0);
  EXPECT_EQ(e.key.mid(8, 6), "000002");
}

TEST_F(NotesTest, ListsFollowTheOrderSettingsAndTypes) {
  Put("7A000001", "A");
  Put("7A000001", "B", 1);
  Put("7A000001", "C");
  Put(nk::kGroupCode, "G1");
  Put(nk::kGroupCode, "G2", 1);
  QStringList list;
  form_->NotesRead(list, "7A000001");
  EXPECT_EQ(list, QStringList({"A", "C"}));
  NotesOrder = 1;
  form_->NotesRead(list, "7A000001");
  EXPECT_EQ(list, QStringList({"C", "A"}));
  form_->GroupSetRead(list);
  EXPECT_EQ(list, QStringList({".2000001\tG1", ".2000002\tG2"}));
  ClassOrder = 1;
  form_->GroupSetRead(list);
  EXPECT_EQ(list, QStringList({".2000002\tG2", ".2000001\tG1"}));
}

TEST_F(NotesTest, ClearRecountsTheSelectedKindAndDeletesWhatNoLineUses) {
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "used";
  l.Group = "trip";
  Store(l);
  Put("7A000001", "unused", 0);
  Put(nk::kGroupCode, "idle", 0);
  Put("7A000001", "budget only", 0);
  AddBudgetLine("2030/01", "7A000001", EntryOf("7A000001", "000003").key.mid(22));

  form_->NotesClear(2);  // groups only: memo entries untouched
  std::vector<QString> texts;
  for (const Entry& e : Entries()) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<QString>{"trip", "used", "unused", "budget only"}));

  form_->NotesClear(1);
  texts.clear();
  for (const Entry& e : Entries()) texts.push_back(e.text);
  EXPECT_EQ(texts, (std::vector<QString>{"trip", "used", "budget only"}));
  EXPECT_EQ(EntryOf("7A000001", "000003").count, 1);  // a budget month after every journal line
  EXPECT_EQ(EntryOf("7A000001", "000001").count, 1);
  // A deleted entry's number is not handed out twice by the index that PutNotes keeps.
  EXPECT_EQ(Put("7A000001", "unused"), "000004");
}

TEST_F(NotesTest, ReorderNumbersEachCodeFromOne) {
  NotesOrder = 1;
  for (const char* t : {"A", "B", "A", "C", "B"}) Put("7A000001", t);
  Put("7A800000", "X");
  form_->NotesReorder(0);
  QStringList keys;
  for (const Entry& e : Entries()) keys << e.key.left(14) + ":" + e.text;
  EXPECT_EQ(keys, QStringList({"7A000001000001:A", "7A000001000002:C", "7A000001000003:B", "7A800000000001:X"}));
}

TEST_F(NotesTest, ExistenceFollowsTheLinesCodes) {
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "used";
  l.Group = "trip";
  Store(l);
  EXPECT_TRUE(form_->NotesExist("7A000001", "000001"));
  EXPECT_FALSE(form_->NotesExist("7A800000", "000001"));
  EXPECT_FALSE(form_->NotesExist("7A000001", "000000"));
  EXPECT_TRUE(form_->GroupExist("000001"));
  EXPECT_FALSE(form_->GroupExist("000002"));
}

TEST_F(NotesTest, DeleteRemovesEveryEntryOfTheCodeOnly) {
  Put("7A000001", "A");
  Put("7A000001", "B");
  Put("7A800000", "C");
  form_->NotesDelete("00000000");
  EXPECT_EQ(Entries().size(), 3u);
  form_->NotesDelete("7A000001");
  ASSERT_EQ(Entries().size(), 1u);
  EXPECT_EQ(Put("7A000001", "A"), "000001");
}

// The memo number a journal line points at.
QString LineNotNo(TDataForm& f, const QString& actNo) {
  nk::OpenedTable open(*f.ActualTable, 2);
  return f.ActualExist(actNo) ? f.ActualTable->JNotNo() : QString("missing");
}

TEST_F(NotesTest, RemakeRecountsFromJournalAndBudgetInTheOrderOfUse) {
  NotesOrder = 1;
  Put("7A000001", "idle", 0);  // an editor's entry no line uses
  AddBudgetLine("2024/04", "7A000001", Put("7A000001", "lunch"));
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "lunch";
  l.Group = "trip";
  Store(l);
  l.JDate = "2024/05/02";
  l.Notes = "dinner";
  Store(l);
  AddBudgetLine("2030/01", "7A000001", Put("7A000001", "plan"));
  SetAllCounts(7);

  form_->NotesRemake(0);
  QStringList got;
  for (const Entry& e : Entries()) got << e.key.mid(8, 6) + ":" + e.text + ":" + QString::number(e.count);
  // Budget April, journal May 1 (lunch), May 2 (dinner), budget 2030: each use moves its memo to
  // the end; groups stay put (their order setting is off); the unused entry keeps the reset order
  // and a zero count.
  EXPECT_EQ(got, QStringList({"000000:trip:2", "000000:idle:0", "000002:lunch:2", "000003:dinner:1",
                              "000004:plan:1"}));
}

TEST_F(NotesTest, RemakePointsALineAtTheFirstEntryOfItsText) {
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "lunch";
  Store(l);
  {  // A second entry with the same text, as an editor rename can leave behind, used by a line.
    TNotesTable& t = *form_->NotesTable;
    nk::OpenedTable open(t, 2);
    t.Append();
    t.SetNKey(nk::NotesKey("7A000001", "000009", "000009"));
    t.SetNNotes("lunch");
    t.Post();
  }
  nk::NotesIndexReset();
  l.JDate = "2024/05/02";
  l.Notes.clear();
  const QString second = Store(l);
  {
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(second));
    form_->ActualTable->Edit();
    form_->ActualTable->SetJNotNo("000009");
    form_->ActualTable->Post();
  }
  form_->NotesRemake(1);
  EXPECT_EQ(LineNotNo(*form_, second), "000001");
  EXPECT_EQ(EntryOf("7A000001", "000001").count, 2);
  EXPECT_EQ(EntryOf("7A000001", "000009").count, 0);
}

TEST_F(NotesTest, RemakeTouchesOnlyTheSelectedKind) {
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "lunch";
  l.Group = "trip";
  Store(l);
  struct Case {
    int index, memoCount, groupCount;
  } cases[] = {{0, 1, 1}, {1, 1, 7}, {2, 7, 1}, {3, 7, 7}};
  for (const Case& c : cases) {
    SetAllCounts(7);
    form_->NotesRemake(c.index);
    EXPECT_EQ(EntryOf("7A000001", "000001").count, c.memoCount) << c.index;
    EXPECT_EQ(EntryOf(nk::kGroupCode, "000001").count, c.groupCount) << c.index;
  }
}

// A line whose memo or group entry is gone has its number emptied by the remake of that kind, so
// that the next entry given the number is not shown on it; numbers of the other kind stay.
TEST_F(NotesTest, RemakeEmptiesANumberWhoseEntryIsGone) {
  struct Case {
    int index;
    const char *notNo, *grpNo, *budgetNotNo;
  } cases[] = {{0, "", "", ""}, {1, "", "000001", ""}, {2, "000001", "", "000001"}, {3, "000001", "000001", "000001"}};
  for (const Case& c : cases) {
    form_->ActualTable->EmptyTable();
    form_->BudgetTable->EmptyTable();
    form_->NotesTable->EmptyTable();
    nk::NotesIndexReset();
    TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
    l.Notes = "lunch";
    l.Group = "trip";
    const QString actNo = Store(l);
    AddBudgetLine("2024/05", "7A000001", Put("7A000001", "lunch"));
    form_->NotesTable->EmptyTable();  // every entry lost
    nk::NotesIndexReset();
    form_->NotesRemake(c.index);
    QString notNo, grpNo, budgetNotNo;
    {
      nk::OpenedTable open(*form_->ActualTable, 2);
      ASSERT_TRUE(form_->ActualExist(actNo));
      notNo = form_->ActualTable->JNotNo();
      grpNo = form_->ActualTable->JGrpNo();
    }
    {
      nk::OpenedTable open(*form_->BudgetTable, 1);
      ASSERT_TRUE(form_->BudgetTable->First());
      budgetNotNo = form_->BudgetTable->BNotNo();
    }
    EXPECT_EQ(notNo, QLatin1String(c.notNo)) << c.index;
    EXPECT_EQ(grpNo, QLatin1String(c.grpNo)) << c.index;
    EXPECT_EQ(budgetNotNo, QLatin1String(c.budgetNotNo)) << c.index;
    EXPECT_TRUE(Entries().empty()) << c.index;  // nothing is made up for the lost texts
  }
}

TEST_F(NotesTest, RemakeThenClearKeepsMemosOnlyLoanLinesUse) {
  const QString loanMemo = Put(nk::kLoanNotesCode, "repayment", 0);
  const QString loanGroup = Put(nk::kGroupCode, "house", 0);
  Put("7A000001", "idle", 0);
  AddLoanLine("2A0000080001", loanMemo, loanGroup);
  form_->NotesRemake(0);
  form_->NotesClear(0);
  EXPECT_EQ(EntryOf(nk::kLoanNotesCode, loanMemo).count, 1);
  EXPECT_EQ(EntryOf(nk::kGroupCode, loanGroup).count, 1);
  EXPECT_EQ(Entries().size(), 2u);  // the idle memo is gone
}

// A notes table replaced in place by another of as many entries (a data set opened anew into the
// same work folder, the inode reused) is read afresh: a text it holds is found, not stored twice.
TEST_F(NotesTest, ATableReplacedInPlaceIsReadAfresh) {
  TNotesTable& t = *form_->NotesTable;
  QStringList files = {t.TableName() + ".BTF"};
  for (int n = 1; QFile::exists(t.TableName() + ".BT" + QString::number(n)); ++n) files << t.TableName() + ".BT" + QString::number(n);
  Put("7A000001", "dinner");
  std::vector<QByteArray> other;
  for (const QString& f : files) other.push_back(ReadAllBytes(f));
  t.EmptyTable();
  nk::NotesIndexReset();
  EXPECT_EQ(Put("7A000001", "lunch"), "000001");
  for (size_t i = 0; i < files.size(); ++i) {  // rewritten in place: same inode, same count
    QFile f(files[i]);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(other[i]), other[i].size());
  }
  EXPECT_EQ(Put("7A000001", "dinner"), "000001");
  EXPECT_EQ(Entries().size(), 1u);
}

}  // namespace
}  // namespace nktest
