// Memos and groups at the end of their six digits: a code whose last order is taken is ordered
// again from one, and a code whose last number is taken refuses new texts.
#include <QCoreApplication>

#include "store/Funcs.h"
#include "tests/common/TestSupport.h"
#include "tests/data/NotesFixture.h"

namespace nktest {
namespace {

class NotesEndsTest : public NotesTest {
 protected:
  // The entries of one code in order, as "order:text".
  QStringList Orders(const QString& code) {
    QStringList out;
    for (const Entry& e : Entries())
      if (e.key.left(8) == code) out << e.key.mid(8, 6) + ":" + e.text;
    return out;
  }
  // The boxes shown so far, once the events that store have been handled.
  static QStringList Told(const ScopedMessageResponder& answers) {
    QCoreApplication::processEvents();
    return answers.Texts();
  }
  QString LineNotNo(const QString& actNo) {
    nk::OpenedTable open(*form_->ActualTable, 2);
    return form_->ActualExist(actNo) ? form_->ActualTable->JNotNo() : QStringLiteral("(gone)");
  }
};

// A code filled up to its last order: A at 000001, B at 999998, C at 999999; another code's entry
// stands at 999999 too and is left alone.
TEST_F(NotesEndsTest, UseAtTheLastOrderOrdersTheCodeAgainAndPutsTheMemoLast) {
  struct Case {
    int notesOrder, type;
    const char *text, *number;
    QStringList orders;      // the code's entries afterwards
    QStringList newestFirst; // the per-category pick list with NotesOrder 1
  } cases[] = {
      {1, -1, "A", "000001", {"000001:B", "000002:C", "000003:A"}, {"A", "C", "B"}},
      {1, -1, "C", "000003", {"000001:A", "000002:B", "000003:C"}, {"C", "B", "A"}},
      {1, -1, "D", "000004", {"000001:A", "000002:B", "000003:C", "000004:D"}, {"D", "C", "B", "A"}},
      {0, 0, "A", "000001", {"000001:B", "000002:C", "000003:A"}, {"A", "C", "B"}},  // stored by an editor
      // A line's use that does not move the memo leaves the orders as they are.
      {0, -1, "A", "000001", {"000001:A", "999998:B", "999999:C"}, {"C", "B", "A"}},
  };
  for (const Case& c : cases) {
    SetUp();
    PlaceEntry("7A000001", "000001", "000001", "A");
    PlaceEntry("7A000001", "999998", "000002", "B");
    PlaceEntry("7A000001", "999999", "000003", "C");
    PlaceEntry("7A800000", "999999", "000001", "X");
    NotesOrder = c.notesOrder;
    const QString number = Put("7A000001", c.text, c.type);
    EXPECT_EQ(number, QLatin1String(c.number)) << c.text;
    EXPECT_EQ(Orders("7A000001"), c.orders) << c.notesOrder << " " << c.text;
    EXPECT_EQ(Orders("7A800000"), QStringList{"999999:X"});
    NotesOrder = 1;
    QStringList list;
    form_->NotesRead(list, "7A000001");
    EXPECT_EQ(list, c.newestFirst) << c.notesOrder << " " << c.text;
  }
}

// Groups follow the same rule under their own setting.
TEST_F(NotesEndsTest, GroupUseAtTheLastOrderOrdersTheGroupsAgain) {
  ClassOrder = 1;
  PlaceEntry(nk::kGroupCode, "999998", "000001", "trip");
  PlaceEntry(nk::kGroupCode, "999999", "000002", "home");
  EXPECT_EQ(Put(nk::kGroupCode, "trip"), "000001");
  EXPECT_EQ(Orders(nk::kGroupCode), QStringList({"000001:home", "000002:trip"}));
}

// Once number 999999 is taken no new text is stored under the code: a number handed out again
// would attach the new text to whatever lines hold it.
TEST_F(NotesEndsTest, ANewTextPastTheLastNumberIsRefusedWithAMessage) {
  for (const QString& code : {QStringLiteral("7A000001"), nk::kGroupCode}) {
    SetUp();
    PlaceEntry(code, "000001", "999998", "old");
    ScopedMessageResponder answers;
    EXPECT_EQ(Put(code, "first"), "999999") << code.toStdString();
    EXPECT_TRUE(Told(answers).isEmpty());
    DataChanged = false;
    EXPECT_EQ(Put(code, "second"), "") << code.toStdString();
    EXPECT_EQ(Told(answers), QStringList{nk::NotesFullMessage(code, "second", true)});
    EXPECT_FALSE(DataChanged);
    EXPECT_EQ(Put(code, "third", 0), "") << "an editor's new row";
    EXPECT_EQ(Told(answers).size(), 2);
    EXPECT_EQ(Told(answers).back(), nk::NotesFullMessage(code, "third", false));
    {  // Within one opening of the table (an import of many lines) the refusal is told once.
      nk::OpenedTable open(*form_->NotesTable, 2);
      EXPECT_EQ(form_->PutNotes(code, "fourth", QString(), -1), "");
      EXPECT_EQ(form_->PutNotes(code, "fifth", QString(), -1), "");
    }
    EXPECT_EQ(Told(answers).size(), 3);
    // Stored texts are still found by their numbers and reused.
    EXPECT_EQ(Put(code, "old"), "999998");
    EXPECT_EQ(Put(code, "first"), "999999");
    EXPECT_EQ(Entries().size(), 2u);
    nk::OpenedTable open(*form_->NotesTable, 2);
    EXPECT_EQ(form_->GetNotes(code, "999999"), "first");
  }
}

// A journal line typed with a new memo for a full category is still stored, without a memo; a
// line naming a stored memo keeps it.
TEST_F(NotesEndsTest, ALineWithANewMemoForAFullCategoryIsStoredWithoutIt) {
  PlaceEntry("7A000001", "000001", "999999", "lunch");
  ScopedMessageResponder answers;
  TActData l = Line("2024/05/01", "1A000001", "7A000001", -100);
  l.Notes = "dinner";
  const QString refused = Store(l);
  EXPECT_TRUE(answers.Texts().isEmpty()) << "no box from inside the write";
  EXPECT_EQ(Told(answers), QStringList{nk::NotesFullMessage("7A000001", "dinner", true)});
  EXPECT_TRUE(IsZeroText(LineNotNo(refused))) << LineNotNo(refused).toStdString();
  l.Notes = "lunch";
  const QString kept = Store(l);
  EXPECT_EQ(LineNotNo(kept), "999999");
  EXPECT_EQ(Told(answers).size(), 1);
  EXPECT_EQ(Keys().size(), 2);
}

}  // namespace
}  // namespace nktest
