// A line on an account's cell is valued in the currency the account has at the time of the
// call: a change of the account's row between two calls is followed at once.
#include "tests/data/JournalFixture.h"

#include "controls/TStringListEs.h"
#include "data/LineRecords.h"

namespace nktest {
namespace {

class ObjRecCurrencyTest : public JournalTest {
 protected:
  void SetUp() override {
    JournalTest::SetUp();
    form_->PutMRate("US", "2015/01/01", 150);
  }
  // Sets the currency field of the account's row.
  static void SetAccountCurrency(const QString& accNo, const QString& mtype) {
    const int i = AccountList->IndexOfKey(accNo);
    ASSERT_GE(i, 0) << accNo.toStdString();
    QStringList fields = (*AccountList)[i].split(u'\t');
    ASSERT_GT(fields.size(), 4);
    fields[4] = mtype;
    AccountList->Put(i, fields.join(u'\t'));
  }
  static Currency InYen(const char* cell, const char* accNo) {
    TActData line = Line("2024/05/01", accNo, "6A000001", 12);
    Currency value;
    EXPECT_TRUE(GetObjRecValue(TObjRec{cell, 0, 0, accNo}, false, line, value)) << cell;
    return value;
  }
};

TEST_F(ObjRecCurrencyTest, AccountCurrencyChangedBetweenCallsIsFollowed) {
  struct Step {
    const char* accNo;
    const char* mtype;  // set before the call; nullptr keeps the row
    double yen;
  } steps[] = {
      {"1A000001", nullptr, 12},  {"1A000001", nullptr, 12}, {"1A000001", "US", 1800},
      {"1A000001", nullptr, 1800}, {"1A000002", nullptr, 1800}, {"1A000001", "JP", 12},
      {"1A000002", "JP", 12},     {"1A000001", nullptr, 12},
  };
  for (const Step& s : steps) {
    if (s.mtype) SetAccountCurrency(s.accNo, s.mtype);
    const QString cell = QString(".3") + s.accNo;
    EXPECT_EQ(InYen(cell.toLatin1().constData(), s.accNo), Currency::FromDouble(s.yen))
        << s.accNo << " " << (s.mtype ? s.mtype : "-");
  }
}

}  // namespace
}  // namespace nktest
