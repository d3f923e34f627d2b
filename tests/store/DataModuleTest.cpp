// The data module's own members: the tables it creates, their names as a data set opens and
// closes, and the check-mark images.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPointer>

#include "store/Data.h"
#include "store/TypeDef.h"
#include "tests/common/TestSupport.h"

namespace {

class DataModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedUser_ = UserPath;
    savedTempDB_ = TempDBPath;
    savedMarks_ = ActCheckBmp;
    UserPath = nktest::MakeScratchSubdir(QStringLiteral("module")) + QLatin1Char('/');
    TempDBPath = UserPath + QStringLiteral("Temp/TempDB/");
    // Six marks told apart by their colour.
    for (size_t i = 0; i < ActCheckBmp.size(); ++i) {
      ActCheckBmp[i] = QImage(12, 12, QImage::Format_ARGB32);
      ActCheckBmp[i].fill(QColor::fromHsv(int(i) * 60, 255, 255));
    }
  }
  void TearDown() override {
    UserPath = savedUser_;
    TempDBPath = savedTempDB_;
    ActCheckBmp = savedMarks_;
  }

  static std::vector<TBTree*> DataSetTables(const TDataForm& f) {
    return {f.ActualTable, f.BudgetTable, f.NotesTable, f.LoanTable, f.TradeTable,
            f.MRateTable,  f.BRateTable,  f.DiaryTable, f.ViewerTable};
  }
  static std::vector<TBTree*> WorkTables(const TDataForm& f) {
    return {f.LCalcTable, f.InvestATable, f.InvestBTable, f.SRateTable};
  }
  static QStringList Names(const std::vector<TBTree*>& tables) {
    QStringList out;
    for (TBTree* t : tables) out << t->TableName();
    return out;
  }
  static QStringList Joined(const QString& path, const QStringList& words) {
    QStringList out;
    for (const QString& w : words) out << path + w;
    return out;
  }

  const QStringList kDataSetWords = {"Actual", "Budget", "Notes", "Loan", "Trade", "MRate", "BRate", "Diary", "Viewer"};
  const QStringList kWorkWords = {"Calc", "InvestA", "InvestB", "SRate"};
  QString savedUser_, savedTempDB_;
  std::array<QImage, 6> savedMarks_;
};

TEST_F(DataModuleTest, CreationPointsTheTablesAtTheWorkFolders) {
  TDataForm form;
  EXPECT_EQ(Names(DataSetTables(form)), Joined(TempDBPath, kDataSetWords));
  EXPECT_EQ(Names(WorkTables(form)), Joined(UserPath + "Temp/", kWorkWords));
  for (TBTree* t : DataSetTables(form)) EXPECT_FALSE(t->Active());
  for (TBTree* t : WorkTables(form)) EXPECT_FALSE(t->Active());
  EXPECT_EQ(form.InvestATable->InvType(), 'A');
  EXPECT_EQ(form.InvestBTable->InvType(), 'B');
}

TEST_F(DataModuleTest, SetTableNameRenamesOnlyTheDataSetTables) {
  TDataForm form;
  const QStringList work = Names(WorkTables(form));

  form.SetTableName(QString());
  for (const QString& name : Names(DataSetTables(form))) EXPECT_TRUE(name.isEmpty());
  EXPECT_EQ(Names(WorkTables(form)), work);

  const QString other = nktest::MakeScratchSubdir(QStringLiteral("other")) + QLatin1Char('/');
  form.SetTableName(other);
  EXPECT_EQ(Names(DataSetTables(form)), Joined(other, kDataSetWords));
  EXPECT_EQ(Names(WorkTables(form)), work);
}

// A table named through the module works on the files of that folder.
TEST_F(DataModuleTest, NamedTablesReachTheirFiles) {
  TDataForm form;
  form.SetTableName(QString());
  form.ActualTable->Open(1);  // no data set: nothing happens
  EXPECT_FALSE(form.ActualTable->Active());

  const QString dir = nktest::MakeScratchSubdir(QStringLiteral("set")) + QLatin1Char('/');
  form.SetTableName(dir);
  form.DiaryTable->CreateTable();
  form.DiaryTable->Open(1);
  form.DiaryTable->Append();
  form.DiaryTable->SetDKey(QStringLiteral("2024/05/05000101"));
  form.DiaryTable->SetDLine(QStringLiteral("こどもの日"));
  form.DiaryTable->Close();
  EXPECT_EQ(nktest::ReadAllBytes(dir + "Diary.BTF").size(), 228 + 185);
}

TEST_F(DataModuleTest, CheckImagesAreTheSixMarksInOrder) {
  TDataForm form;
  ASSERT_EQ(form.CheckImageList.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(form.CheckImageList[i], ActCheckBmp[i]) << i;
}

TEST_F(DataModuleTest, TablesGoWithTheModule) {
  auto* form = new TDataForm;
  QPointer<QObject> actual = form->ActualTable;
  QPointer<QObject> srate = form->SRateTable;
  delete form;
  EXPECT_TRUE(actual.isNull());
  EXPECT_TRUE(srate.isNull());
}

}  // namespace
