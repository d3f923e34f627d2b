// The report library's data module: it makes nothing until asked, cannot write the data set,
// serves the program's operations from the work copy unchanged, and keeps its investment tables
// apart from the program's.
#include <QFileInfo>

#include <functional>

#include "controls/FileGrid.h"
#include "data/LineRecords.h"
#include "reports/frame/RCommon.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportDispatch.h"
#include "tests/reports/frame/RDataFixture.h"
#include "tests/reports/frame/RequestFixture.h"

namespace nktest {
namespace {

using nk::repo::DataForm;

// The digest is taken before the module exists and compared twice, once while it lives and once
// after the inner block has destroyed it. A file made by the constructor or left by the destructor
// shows up as a new path, a rewritten one as a changed hash.
TEST_F(RepoDataTest, CreationOpensNothingAndTouchesNoFile) {
  const auto before = FolderDigest(WorkPath());
  {
    nk::repo::TDataForm module;
    // The leading :: is needed: the plain name DataForm means nk::repo's pointer here, while this
    // check is about the program's global one, which points to the module's Engine as long as the
    // module lives.
    EXPECT_EQ(::DataForm, module.Engine) << "engine routines reach the module's tables";
    for (TBTree* t : std::initializer_list<TBTree*>{
             module.ActualTable, module.BudgetTable, module.NotesTable, module.LoanTable, module.TradeTable,
             module.MRateTable, module.BRateTable, module.DiaryTable, module.ViewerTable, module.InvestATable,
             module.InvestBTable, module.ReportTable1, module.ReportTable2}) {
      EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
    }
    // The names keep the two sides apart: the data set's table is read under TempDBPath, while the
    // investment and report tables get files of their own directly in the work folder.
    EXPECT_EQ(module.ActualTable->TableName(), TempDBPath + "Actual");
    EXPECT_EQ(module.InvestATable->TableName(), WorkPath() + "RepoInvestA");
    EXPECT_EQ(module.InvestBTable->TableName(), WorkPath() + "RepoInvestB");
    EXPECT_EQ(module.ReportTable1->TableName(), WorkPath() + "ReportTable1");
    EXPECT_EQ(module.ReportTable2->TableName(), WorkPath() + "ReportTable2");
    EXPECT_EQ(FolderDigest(WorkPath()), before);
  }
  EXPECT_EQ(::DataForm, form_.get()) << "the previous module comes back";
  EXPECT_EQ(FolderDigest(WorkPath()), before);
}

TEST_F(RepoDataTest, DataSetTablesRefuseEveryWrite) {
  const auto before = FolderDigest(TempDBPath);
  nk::repo::TDataForm module;
  // The investment and report tables are left out because the library fills those itself; the nine
  // listed here belong to the data set.
  const std::vector<TBTree*> tables{module.ActualTable, module.BudgetTable, module.NotesTable,
                                    module.LoanTable,   module.TradeTable,  module.MRateTable,
                                    module.BRateTable,  module.DiaryTable,  module.ViewerTable};
  // Opening for reading must work, and the refusal comes from the write calls. The state check
  // after them makes sure that a refused Append or Edit does not leave the table in the middle of
  // an insert or edit.
  for (TBTree* t : tables) {
    SCOPED_TRACE(t->TableName().toStdString());
    t->Open(1);
    EXPECT_THROW(t->Append(), EOpenError);
    EXPECT_THROW(t->Edit(), EOpenError);
    EXPECT_THROW(t->Delete(), EOpenError);
    EXPECT_EQ(t->DataState(), dsBrowse);
    t->Close();
  }
  EXPECT_EQ(FolderDigest(TempDBPath), before);
}

TEST_F(RepoDataTest, SharedOperationsReadTheWorkCopyAndLeaveItAsItWas) {
  const auto before = FolderDigest(TempDBPath);
  // The program's own answers, for the agreement checks below.
  QStringList brandRows;
  // A brand row's code is the eight characters after the first two, hence mid(2, 8).
  for (int i = 0; i < AccountList->Count(); ++i)
    if (IsBrandRow(AccountList->Strings(i))) brandRows << AccountList->Strings(i).mid(2, 8);
  ASSERT_FALSE(brandRows.isEmpty());
  // The program's answers are collected before the module is made, because from then on the global
  // DataForm leads to the module's tables and the two sides would no longer be independent.
  std::vector<double> hostCarry;
  for (const QString& code : brandRows)
    hostCarry.push_back(form_->GetBrandCarryCount(code, QStringLiteral("2024/04/01"), QStringLiteral("2024/05/01")));
  // Shows that the program's own lookups changed no file, so a difference found at the end of the
  // test must come from the module.
  const auto before2 = FolderDigest(TempDBPath);
  ASSERT_EQ(before2, before);

  nk::repo::TDataForm module;
  {
    nk::OpenedTable actual(*module.ActualTable, 1);
    nk::OpenedTable trade(*module.TradeTable, 2);
    nk::OpenedTable notes(*module.NotesTable, 2);
    bool foodSeen = false;
    for (module.ActualTable->First(); !module.ActualTable->Eof(); module.ActualTable->Next()) {
      TActData line;
      module.ActDataGet(line, true, true);
      // The journal key ends with the line number, which is how the food line is recognised among
      // the others. The flag makes the test fail if the loop never meets it, since the checks
      // inside would then be skipped silently.
      if (module.ActualTable->JKey().endsWith(foodNo_)) {
        foodSeen = true;
        EXPECT_EQ(line.Notes, "スーパー");
        EXPECT_EQ(line.Group, "家族");
        EXPECT_EQ(module.GetNotes(QStringLiteral("7A000001"), line.NotNo), "スーパー");
      }
    }
    EXPECT_TRUE(foodSeen);
    EXPECT_EQ(module.GetNotes(QStringLiteral("7A00001"), QStringLiteral("000001")), QString()) << "a 7-character code";

    module.TradeTable->First();
    TTradeData trade1;
    module.TradeDataGet(trade1, true);
    EXPECT_EQ(trade1.Brand, "10001");
    EXPECT_EQ(module.GetTradeCreditDate(No(kBuy)), QString());
  }
  {
    nk::OpenedTable budget(*module.BudgetTable, 1);
    nk::OpenedTable notes(*module.NotesTable, 2);
    TBudData b;
    module.BudgetDataGet(b, true);
    EXPECT_EQ(b.BDate, "2024/03");
    EXPECT_EQ(b.Value, Currency::FromInt(-1500));
  }
  // The test holds no table open from here to the carry counts, so these lookups must manage
  // without the caller's help. The Active check near the end catches a table that one of them
  // leaves open.
  EXPECT_TRUE(module.MRateExist(QStringLiteral("US")));
  EXPECT_FALSE(module.MRateExist(QStringLiteral("EU")));
  EXPECT_TRUE(module.BRateExist(QStringLiteral("10001")));
  EXPECT_DOUBLE_EQ(module.GetMRate(QStringLiteral("US"), QStringLiteral("2024/03/01")), 150);
  EXPECT_DOUBLE_EQ(module.GetBRate(QStringLiteral("10001"), QStringLiteral("2024/03/01")), 1800);
  for (qsizetype i = 0; i < brandRows.size(); ++i)
    EXPECT_DOUBLE_EQ(
        module.GetBrandCarryCount(brandRows[i], QStringLiteral("2024/04/01"), QStringLiteral("2024/05/01")),
        hostCarry[size_t(i)])
        << brandRows[i].toStdString();
  {
    nk::OpenedTable actual(*module.ActualTable, 1);
    nk::OpenedTable viewer(*module.ViewerTable, 1);
    nk::OpenedTable trade(*module.TradeTable, 2);
    TDateTime start = 0;
    QString label;
    const QString row = AccountList->DataOfKey(QStringLiteral("1A000001"));
    // The carry up to 1 April takes in the food line of 5 March: 1000 without that line, less
    // 1200, gives -200. The label is filled in by the call.
    const Currency carry = module.GetAccCarry(QStringLiteral("1A000001"), start, nk::EncodeDate(2024, 4, 1),
                                              nk::EncodeDate(2024, 5, 1), label, row);
    EXPECT_EQ(carry, Currency::FromInt(1000 - 1200));
    EXPECT_EQ(label, "<繰越残高>");
    // The key is taken from the table itself, so the check holds for whatever rows ViewerMake
    // wrote. A key that is not there gives a zero amount instead of an error.
    module.ViewerTable->First();
    ASSERT_FALSE(module.ViewerTable->Eof());
    const QString key = module.ViewerTable->VKey();
    EXPECT_EQ(module.GetViewerValue(key), module.ViewerTable->VValue());
    EXPECT_EQ(module.GetViewerValue(QStringLiteral("no such key")), Currency());
  }
  QStringList diary;
  // SetUp stored two lines joined by CR LF: the return value is the first one, the list receives
  // both.
  EXPECT_EQ(module.DiaryRead(QStringLiteral("2024/03/05"), &diary, 0), "今日は晴れ");
  EXPECT_EQ(diary, QStringList({"今日は晴れ", "買い物"}));
  // The result is not looked at here; the build is run because it reads the data set, and the last
  // digest shows that it wrote nothing back.
  module.InvestTableMake(nk::EncodeDate(2024, 12, 31), QString(), false);

  for (TBTree* t : std::initializer_list<TBTree*>{module.ActualTable, module.BudgetTable, module.NotesTable,
                                                   module.TradeTable, module.MRateTable, module.BRateTable,
                                                   module.DiaryTable, module.ViewerTable})
    EXPECT_FALSE(t->Active()) << t->TableName().toStdString();
  EXPECT_EQ(FolderDigest(TempDBPath), before);
}

TEST_F(RepoDataTest, InvestmentTablesAreTheLibrarysOwnAndBuiltWithoutSettlingMoves) {
  // The program's tables are built to an earlier date on purpose. They hold no row of the sale of
  // 10 March, so finding that row later proves that the module filled tables of its own. Dates of
  // the form yyyy/mm/dd compare correctly as text.
  form_->InvestTableMake(nk::EncodeDate(2024, 2, 28), QString(), false);
  for (const InvRecord& r : ReadInvest(*form_->InvestATable)) ASSERT_LT(r.key.mid(11, 10), "2024/02/28");
  // The program settled the move for its build; take its companion away again.
  RemoveMoveCompanion();
  // Both snapshots must follow the removal above, so that they describe the unsettled move the
  // module is going to meet.
  const QStringList trades = Records();
  const auto host = FolderDigest(WorkPath());

  {
    nk::repo::TDataForm module;
    module.InvestTableMake(nk::EncodeDate(2024, 12, 31), QString(), false);
    const std::vector<InvRecord> rows = ReadInvest(*module.InvestATable);
    EXPECT_EQ(ReadInvest(*module.InvestBTable).size(), rows.size());
    // A build that settled the move first would add its companion and give one row more than the
    // trades counted before.
    EXPECT_EQ(static_cast<qsizetype>(rows.size()), trades.size()) << "one row per trade as stored";
    QStringList dates;
    for (const InvRecord& r : rows) dates << r.key.mid(11, 10);
    EXPECT_TRUE(dates.contains("2024/03/10")) << "the later date takes the sale";
  }
  auto after = FolderDigest(WorkPath());
  for (const QString& file : host.keys()) EXPECT_EQ(after.value(file), host.value(file)) << file.toStdString();
  for (const QString& file : after.keys())
    if (!host.contains(file)) {
      EXPECT_TRUE(QFileInfo(file).fileName().startsWith("RepoInvest")) << file.toStdString();
    }
  EXPECT_EQ(Records(), trades) << "the trade table is read as stored";

  // This has to come last, because the program's build writes the companion into the trade table
  // and would spoil the comparisons above.
  form_->InvestTableMake(nk::EncodeDate(2024, 12, 31), QString(), false);
  EXPECT_EQ(Records().size(), trades.size() + 1) << "the program's own build still settles the move first";
}

TEST_F(RepoDataTest, UnknownCurrencyAndBrandGiveDefaultsAndLeaveTheCaches) {
  nk::repo::TDataForm module;
  ASSERT_DOUBLE_EQ(module.GetMRate(QStringLiteral("US"), QStringLiteral("2024/03/01")), 150);
  // Writes the periods out as text in cache order, so an added, dropped, moved or altered entry
  // makes the lists differ.
  const auto rates = [] {
    QStringList out;
    for (const TMRatePeriod& p : MRateCache) out << p.Date1 + "-" + p.Date2 + "=" + QString::number(p.MRate);
    return out;
  };
  const auto prices = [] {
    QStringList out;
    for (const TBRatePeriod& p : BRateCache) out << p.Date1 + "-" + p.Date2 + "=" + QString::number(p.BRate);
    return out;
  };
  const QStringList cachedRates = rates(), cachedPrices = prices();
  // An unknown currency gets the factor 1, which leaves a multiplied amount as it is; an unknown
  // brand gets the price 0. Neither default may be stored as if it were a known rate.
  EXPECT_DOUBLE_EQ(module.GetMRate(QStringLiteral("XX"), QStringLiteral("2024/03/01")), 1.0);
  EXPECT_DOUBLE_EQ(module.GetBRate(QStringLiteral("99999"), QStringLiteral("2024/03/01")), 0.0);
  EXPECT_EQ(rates(), cachedRates);
  EXPECT_EQ(prices(), cachedPrices);
}

TEST_F(RepoDataTest, GridRowsOfMoreThan255UnitsAreCut) {
  std::unique_ptr<TFileGrid> grid(nk::repo::CreateReportGrid(nullptr));
  // The size counts 16-bit units, not bytes, so 120 of メ take the same room as 120 of x.
  EXPECT_EQ(grid->RecordSize(), 255);
  grid->SetColCount(3);
  grid->SetRowCount(3);
  // Cells and their ends: 120 + 1 + 120 + 1 + 10 + 1 = 253 units fit.
  grid->SetCells(0, 1, QString(120, u'メ'));
  grid->SetCells(1, 1, QString(120, u'x'));
  grid->SetCells(2, 1, QString(10, u'y'));
  EXPECT_EQ(grid->Cells(0, 1), QString(120, u'メ'));
  EXPECT_EQ(grid->Cells(2, 1), QString(10, u'y'));
  // A row of 263 units: the last cell is cut to the 12 units left before the record's last NUL.
  EXPECT_NO_THROW(grid->SetCells(2, 1, QString(20, u'z')));
  // The first two cells with their ends take 120 + 1 + 120 + 1 = 242 units; 12 more and the
  // closing NUL make 255. The cut falls on the cell being set, and the earlier cells keep their
  // text.
  EXPECT_EQ(grid->Cells(2, 1), QString(12, u'z'));
  EXPECT_EQ(grid->Cells(0, 1), QString(120, u'メ'));
}

TEST_F(RepoDataTest, RepoDataRowsTakeTheirMemoAndGroupFromTheModule) {
  QString notNo, grpNo;
  {
    // The memo and group numbers were given out when the line was stored, so they are read back
    // from the record that ActualExist has moved to.
    nk::OpenedTable open(*form_->ActualTable, 2);
    ASSERT_TRUE(form_->ActualExist(foodNo_));
    notNo = form_->ActualTable->JNotNo();
    grpNo = form_->ActualTable->JGrpNo();
  }
  // The row's last two fields carry the numbers of the memo and group, not their texts, which is
  // why a data module is needed to resolve them.
  const QString row = QStringList{"1", "2024/03/05", "7A000001", "1A000001", "-1200;0", "0;0", "", "0000000;",
                                  ";;0", notNo, grpNo}
                          .join(u'\t');
  TActData data;
  LineToActData(data, row);
  EXPECT_EQ(data.Notes, QString()) << "no data module: no texts";
  // From here to the end of the test the library's DataForm is set, and the same row now yields
  // its texts. The notes table opened for that must be closed again afterwards.
  nk::repo::DataModuleScope scope;
  LineToActData(data, row);
  EXPECT_EQ(data.Notes, "スーパー");
  EXPECT_EQ(data.Group, "家族");
  EXPECT_EQ(data.AValue, Currency::FromInt(-1200));
  EXPECT_FALSE(DataForm->NotesTable->Active());
}

// The request body makes the module for the data step and the window and frees it after; the
// registered table calls open the second report table around the window.
TEST_F(ReportRequestTest, TheDataModuleLivesWhileTheReportRuns) {
  nk::repo::RegisterDataModuleCalls();
  bool made = false, openAtShow = false;
  // Stands in for the data step. It creates the second report table's file, which must exist
  // before the registered calls can open it for the window.
  nk::repo::ReportUnits().MakeReportTable = [&](const nk::repo::ReportCall&, nk::repo::ReportWork&) {
    made = DataForm != nullptr;
    DataForm->ReportTable2->CreateTable();
    return true;
  };
  // The state is recorded during the show, since the module is gone once Run returns. Both flags
  // start as false, so a step that is never reached fails the test.
  onShow = [&] { openAtShow = DataForm != nullptr && DataForm->ReportTable2->Active(); };
  WriteRequest(QStringLiteral("アカウント(口座)の明細　報告書"), {},
               {{QStringLiteral("1A000001"), QStringLiteral("普通預金"), QString()}});
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(made);
  EXPECT_TRUE(openAtShow);
  EXPECT_EQ(DataForm, nullptr);
}

}  // namespace
}  // namespace nktest
