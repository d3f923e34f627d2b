// A long data set opened and only looked at stays unchanged: the close asks nothing.
#include <gtest/gtest.h>

#include <QFile>

#include "data/Journal.h"
#include "exchange/ActImport.h"
#include "platform/Cp932.h"
#include "store/Data.h"
#include "store/FuncsDate.h"
#include "tests/shell/ViewsFixture.h"

namespace {

class LookLeavesDataUnchanged : public nktest::ViewsTest {
 protected:
  // Lines journal lines of the wallet (food), spread over this year up to today, written
  // straight into the journal; then the viewer table rebuilt and the set saved.
  void AddLines(int Lines) {
    QString wallet, food;
    for (const QString& row : AccountList->Lines())
      if (GetTabField(row, 2) == QStringLiteral("財布")) wallet = row.mid(2, 8);
    for (const QString& row : CategoryList->Lines())
      if (food.isEmpty() && row.mid(2, 2) == QStringLiteral("7A")) food = row.mid(2, 8);
    ASSERT_FALSE(wallet.isEmpty());
    int y = 0, m = 0, d = 0;
    nk::DecodeDate(nk::Today(), y, m, d);
    const TDateTime start = nk::EncodeDate(y, 1, 1);
    const double days = nk::Today() - start + 1;
    TActualTable& a = *DataForm->ActualTable;
    a.Open(1);
    QString lastDate;
    int order = 0;
    for (int i = 0; i < Lines; ++i) {
      const QString date = nk::DateToText(start + std::floor(days * i / Lines));
      order = date == lastDate ? order + 1 : 100;
      lastDate = date;
      a.Append();
      a.SetJKey(date + nk::FormatNumber(order, 4) + nk::FormatNumber(i + 500000, 8) + QStringLiteral("0000"));
      a.SetJAccNo(wallet);
      a.SetJCatNo(food);
      a.SetJActType(QStringLiteral("0000000"));
      a.SetJAValue(Currency::FromInt(-(i % 900) - 1));
      a.Post();
    }
    a.Close();
    DataForm->ViewerMake(false);
  }

  // The looks: the text import taken to its column page with a file and cancelled there, the
  // statement import with its file choice cancelled, the diary list; the set stays unchanged.
  void LookAround() {
    const QString text = UserPath + QStringLiteral("Output/meisai.txt");
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(nk::ToAnsi(QStringLiteral("2026/05/01\t食費\t財布\t\t1,200\t昼食\t\r\n")));
    out.close();
    bool columnPage = false;
    WhenShown<TActImportForm>([&](TActImportForm* f) {
      dialogAnswer = text;
      nktest::UserClick(f->OpenBtn);
      QTest::qWait(50);
      nktest::UserClick(f->NextBtn);
      QTest::qWait(50);
      columnPage = f->GridPageShown();
      nktest::UserClick(f->CancelBtn);
    });
    EXPECT_TRUE(Choose("FileMenu", {"ActImportMenu"}));
    QTest::qWait(200);
    dialogAnswer.clear();
    EXPECT_TRUE(columnPage);
    EXPECT_FALSE(DataChanged) << "after the text import";
    CloseWindowsAsTheyOpen();
    EXPECT_TRUE(Choose("OptionMenu", {"NetBankMenu"}));
    QTest::qWait(200);
    EXPECT_FALSE(DataChanged) << "after the statement import";
    EXPECT_TRUE(Choose("DiaryMenu", {"DiaryListMenu"}));
    QTest::qWait(200);
    EXPECT_FALSE(DataChanged) << "after the diary list";
    closer_.reset();
  }
};

// The long data set is written three ways and opened in a new window; each open rebuilds the
// viewer table as the way asks (none, a missing table, a new month), then the user only looks.
TEST_F(LookLeavesDataUnchanged, OpeningAndLookingAsksNothingAtTheClose) {
  enum Way { kSaved, kBackup, kLastMonth };
  const struct {
    const char* name;
    Way way;
  } cases[] = {{"saved this month", kSaved}, {"a backup without the viewer table", kBackup}, {"saved last month", kLastMonth}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenTwoAccountDataSet();
    AddLines(20000);
    QString file = DataFileName;
    {
      nktest::ScopedMessageResponder quiet(mrYes);
      if (c.way == kLastMonth) SessionDate = nk::Today() - 40;
      if (c.way == kBackup) {
        file = UserPath + QStringLiteral("Data/Backup/big.btk");
        ASSERT_TRUE(DataForm->DBBackupSave(file));
      } else {
        ASSERT_TRUE(DataForm->DBSave(file));
      }
    }
    QString open = DataFileName;
    DataForm->DBConfigClose(open);
    DataForm->NKDataClear();
    DataFileName.clear();
    DataChanged = false;
    CloseWindow();
    MakeWindow();
    form->resize(1000, 640);
    OpenInWindow(file);
    EXPECT_FALSE(DataChanged) << "after the open";
    // Whichever way it came, the viewer table holds the journal's sums.
    {
      nk::OpenedTable viewer(*DataForm->ViewerTable, 1);
      EXPECT_GT(DataForm->ViewerTable->RecordCount(), 300);
    }
    LookAround();
    CloseWindow();
    QString done = DataFileName;
    DataForm->DBConfigClose(done);
    DataForm->NKDataClear();
    DataFileName.clear();
    DataChanged = false;
  }
}

}  // namespace
