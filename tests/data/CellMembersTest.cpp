// A cell's member test answers as the text test does (a code belongs when it occurs in the
// cell's codes run together), whether a code is asked for the first time or again: single
// accounts, parents with their children, categories, codes that only occur across two of the
// cell's codes, the empty code, and codes that do not pack into a number. The cell's own
// currency is the one its account has.
#include "tests/data/JournalFixture.h"

#include "data/CellMembers.h"

namespace nktest {
namespace {

class CellMembersTest : public JournalTest {};

TEST_F(CellMembersTest, AnswersAsTheTextTest) {
  struct Case {
    const char* name;
    QString keys;
  } cases[] = {
      {"a single account", "1A000001"},
      {"a parent with its children", "1F0000011A0000011A0000021A000009"},
      {"categories", "7A0000017A0001017A000102"},
      {"no codes", ""},
  };
  const QStringList asked = {
      "1A000001", "1A000002", "1A000009", "7A000001", "7A000102", "6A000001",
      "0011A000", "00017A00",            // across two codes
      "1A00000",  "A000001",  "",        // shorter: a part of a code, and the empty code
      "1A0000011A000002", "1A000001;",  // longer than a code: do not pack
      QStringLiteral("１A000001"),      // a character beyond one byte: does not pack
  };
  for (const Case& c : cases) {
    const nk::CellMembers members(TObjRec{".31A000001", 0, 0, c.keys});
    for (int round = 0; round < 2; ++round)
      for (const QString& code : asked)
        EXPECT_EQ(members.Has(code), c.keys.contains(code)) << c.name << " " << code.toStdString() << " round " << round;
  }
}

TEST_F(CellMembersTest, CellCurrencyIsItsAccounts) {
  EXPECT_EQ(nk::CellMembers(TObjRec{".31A000002", 0, 0, "1A000002"}).CellMType(), "US");
  EXPECT_EQ(nk::CellMembers(TObjRec{".31A000001", 0, 0, "1A000001"}).CellMType(), "JP");
}

}  // namespace
}  // namespace nktest
