// Memos and groups: storing texts under their code, reuse and use counts, lists, the recount and
// the reorder.
#include "tests/data/JournalFixture.h"

#include "data/Notes.h"

namespace nktest {
namespace {

class NotesTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->LoanTable->CreateTable();
    NotesOrder = 0;
    ClassOrder = 0;
    DataChanged = false;
  }
  QString Put(const QString& code, const QString& text, int type = -1, const QString& prior = QString()) {
    nk::OpenedTable open(*form_->NotesTable, 2);
    return form_->PutNotes(code, text, prior, type);
  }
  struct Entry {
    QString key, text;
    int type, count;
  };
  // Every entry in index-1 order (code, order).
  std::vector<Entry> Entries() {
    std::vector<Entry> out;
    TNotesTable& t = *form_->NotesTable;
    nk::OpenedTable open(t, 1);
    for (t.First(); !t.Eof(); t.Next()) out.push_back({t.NKey(), t.NNotes(), t.NType(), t.NCount()});
    return out;
  }
  Entry EntryOf(const QString& code, const QString& number) {
    for (const Entry& e : Entries())
      if (e.key.mid(14) == code + number) return e;
    return {};
  }
  void AddBudgetLine(const QString& month, const QString& cat, const QString& notNo) {
    TBudgetTable& b = *form_->BudgetTable;
    nk::OpenedTable open(b, 1);
    static int n = 0;
    b.Append();
    b.SetBKey(month + "0001" + nk::FormatNumber(++n, 8));
    b.SetBCatNo(cat);
    b.SetBNotNo(notNo);
    b.SetBValue(Currency::FromInt(-1000));
    b.Post();
  }
};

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

}  // namespace
}  // namespace nktest
