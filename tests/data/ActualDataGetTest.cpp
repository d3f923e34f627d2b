// A journal record read into a line record: every text field as the table's own accessors read
// it, whether it holds plain codes or (in a damaged or foreign file) code-page text.
#include "tests/data/JournalFixture.h"

#include "data/CatalogueCodes.h"
#include "store/Data.h"

namespace nktest {
namespace {

class ActualDataGetTest : public JournalTest {};

TEST_F(ActualDataGetTest, TextFieldsReadAsTheAccessorsReadThem) {
  struct Case {
    const char* name;
    const char* accNo;
    const char* catNo;
    const char* actType;
    const char* payDate;
    const char* notNo;
  } cases[] = {
      {"plain codes", "1A000001", "7A000001", "0000000", "2024/06/10", "000012"},
      {"empty fields", "", "", "", "", ""},
      {"code-page text", "口座一", "支出", "ゼロ", "２０２４年", "メモ"},
      {"mixed and cut at the field width", "1A口座", "7A000001x", "0000000000", "2024/06/10/11", "0000000"},
  };
  TActualTable& a = *form_->ActualTable;
  for (const Case& c : cases) {
    {
      nk::OpenedTable open(a, 2);
      a.First();
      while (!a.Eof()) a.Delete();
      a.Append();
      a.SetJKey("2024/05/0100000000000000010000");
      a.SetJAccNo(QString::fromUtf8(c.accNo));
      a.SetJCatNo(QString::fromUtf8(c.catNo));
      a.SetJActType(QString::fromUtf8(c.actType));
      a.SetJPayDate(QString::fromUtf8(c.payDate));
      a.SetJNotNo(QString::fromUtf8(c.notNo));
      a.SetJGrpNo(QString::fromUtf8(c.notNo));
      a.SetJAValue(Currency::FromInt(-300));
      a.Post();
    }
    nk::OpenedTable open(a, 1);
    nk::OpenedTable notes(*form_->NotesTable, 1);  // the memo and group texts are looked up
    a.First();
    ASSERT_FALSE(a.Eof()) << c.name;
    TActData line;
    form_->ActualDataGet(line, false, true);
    EXPECT_EQ(line.JDate, "2024/05/01") << c.name;
    EXPECT_EQ(line.AccNo, a.JAccNo()) << c.name;
    EXPECT_EQ(line.CatNo, a.JCatNo()) << c.name;
    EXPECT_EQ(line.PayDate, a.JPayDate()) << c.name;
    EXPECT_EQ(line.NotNo, a.JNotNo()) << c.name;
    EXPECT_EQ(line.GrpNo, a.JGrpNo()) << c.name;
    EXPECT_EQ(line.AValue, Currency::FromInt(-300)) << c.name;
    QString type;
    FixActType(a.JActType(), type);
    EXPECT_EQ(line.ActType, type) << c.name;
  }
}

}  // namespace
}  // namespace nktest
