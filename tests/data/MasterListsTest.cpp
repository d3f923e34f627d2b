// Master lists of the data module: the list sections of the settings file, failed writes,
// start dates moved back by early lines and budget months, and the balance-graph settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QMap>

#include "CatalogueFixture.h"
#include "common/TestSupport.h"
#include "data/Catalogue.h"
#include "data/MasterListLinks.h"
#include "platform/IniFile.h"
#include "store/Data.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/NKTable.h"

namespace {

QString gBudgetFirstMonth;
QString BudgetFirstMonth() { return gBudgetFirstMonth; }

// Rows as stored: an empty last field is no field (comma text keeps no trailing empty item).
QStringList Stored(QStringList rows) {
  for (QString& r : rows)
    while (r.endsWith(u'\t')) r.chop(1);
  return rows;
}

class MasterListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nktest::FillCatalogue();
    TempDBPath = nktest::MakeScratchSubdir("work") + "/";
    file = TempDBPath + "Nokaru.BTF";
    ASSERT_TRUE(CreateUnicodeFile(file));
    DataForm = &form;
    form.SetTableName(TempDBPath);
    form.ViewerTable->CreateTable();
    nk::MasterLinks() = nk::MasterListLinks{};
    nk::MasterLinks().BudgetFirstMonth = &BudgetFirstMonth;
    gBudgetFirstMonth.clear();
    StartMonthOfYear = 4;
    StartDayOfMonth = 1;
    MonthOfStartDay = QStringLiteral("Current");
    CurMonthStart = nk::EncodeDate(2020, 3, 1);
    ViewerLimitDate = nk::EncodeDate(2030, 4, 1);
    SystemStartDate = nk::EncodeDate(2015, 4, 1);
    DataChanged = false;
  }
  void TearDown() override {
    nk::MasterLinks() = nk::MasterListLinks{};
    DataForm = nullptr;
  }

  // The viewer table's entries (key -> raw amount).
  QMap<QString, qint64> Viewer() {
    QMap<QString, qint64> entries;
    TViewerTable& v = *form.ViewerTable;
    v.Open(1);
    for (bool more = v.RecordCount() > 0 && !v.Eof(); more; more = v.Next()) entries[v.VKey()] = v.VValue().raw;
    v.Close();
    return entries;
  }

  // Writes every list, empties them and reads them back.
  void WriteAndReread() {
    ASSERT_TRUE(form.AccountWrite());
    ASSERT_TRUE(form.CategoryWrite());
    ASSERT_TRUE(form.BaseMTypeWrite());
    ASSERT_TRUE(form.BaseBrandWrite());
    ASSERT_TRUE(form.BaseAccGraphWrite());
    for (TStringListEs* list : {AccountList, CategoryList, MTypeList, BrandList}) list->Clear();
    AccGraphList.clear();
    form.BaseMTypeRead();
    form.BaseBrandRead();
    form.AccountRead();
    form.CategoryRead();
    form.BaseAccGraphRead();
  }

  QString StartOf(const QString& code) { return GetTabField(nk::RowOfCode(*AccountList, code), 6); }

  TDataForm form;
  QString file;
};

TEST_F(MasterListsTest, ListsRoundTripWithCommasBlanksAndQuotes) {
  AccountList->Put(3, ".31A000001\t普通, \"預金\"\t ひと言 \t12\tJP\t2020/01/01\t1000");
  CategoryList->Put(3, ".36A000001\t基本給　（月）\t\t6A");
  MTypeList->Put(1, "US\t米ドル\t$\t2\tU,S D");
  BrandList->Put(0, "10001\t\"トヨタ\" 自動車\t7203\t0\tJP\t1\t10,000\t0");
  AccGraphList = {"預金の推移\t1A000001;1A000002", "借金, 全部\t2A000007"};
  // The first cycle lets the rebuilds derive their rows; the second must give the lists back.
  WriteAndReread();
  const QStringList accounts = AccountList->Lines(), categories = CategoryList->Lines(), mtypes = MTypeList->Lines(),
                    brands = BrandList->Lines(), graphs = AccGraphList;

  WriteAndReread();
  EXPECT_EQ(AccountList->Lines(), Stored(accounts));
  EXPECT_EQ(CategoryList->Lines(), Stored(categories));
  EXPECT_EQ(MTypeList->Lines(), Stored(mtypes));
  EXPECT_EQ(BrandList->Lines(), Stored(brands));
  EXPECT_EQ(AccGraphList, Stored(graphs));
  EXPECT_TRUE(DataChanged);

  // The lookups work on what was read.
  EXPECT_EQ(GetTabField(nk::RowOfCode(*AccountList, "1A000001"), 2), "普通, \"預金\"");
  const nk::MemIniFile ini(file);
  EXPECT_EQ(ini.ReadInteger("ACCOUNT", "COUNT", 0), accounts.size());
  EXPECT_EQ(ini.ReadString("ACCOUNT", "4", ""), ".31A000001,\"普通, \"\"預金\"\"\",\" ひと言 \",12,JP,2020/01/01,1000");
}

TEST_F(MasterListsTest, ShorterListRemovesTheOldEntries) {
  ASSERT_TRUE(form.BaseBrandWrite());
  BrandList->Delete(3);
  BrandList->Delete(2);
  ASSERT_TRUE(form.BaseBrandWrite());
  EXPECT_EQ(BrandList->Count(), 2);
  const nk::MemIniFile ini(file);
  EXPECT_EQ(ini.ReadSection("BRAND"), QStringList({"1", "2", "COUNT"}));
  EXPECT_EQ(BRateCache.size(), 2u);
  ASSERT_TRUE(form.BaseMTypeWrite());
  EXPECT_EQ(MRateCache.size(), 3u);
}

TEST_F(MasterListsTest, FailedWriteIsReportedAndKeepsTheEdit) {
  ASSERT_TRUE(form.AccountWrite());
  // The settings file can no longer be written: a folder stands in its place.
  ASSERT_TRUE(QFile::remove(file));
  ASSERT_TRUE(QDir().mkdir(file));
  AccountList->Put(3, SetTabField((*AccountList)[3], 2, "新しい名前"));
  DataChanged = false;

  nktest::ScopedMessageResponder responder;
  EXPECT_FALSE(form.AccountWrite());
  EXPECT_FALSE(form.CategoryWrite());
  ASSERT_EQ(responder.Shown().size(), 2u);
  EXPECT_EQ(responder.Shown()[0].type, mtError);
  EXPECT_TRUE(responder.Texts()[0].contains("[ACCOUNT]"));
  EXPECT_EQ(GetTabField(nk::RowOfCode(*AccountList, "1A000001"), 2), "新しい名前");
  EXPECT_GT(CategoryList->Count(), 0);
  EXPECT_TRUE(DataChanged);
}

TEST_F(MasterListsTest, EarlyLineMovesTheStartDateOnce) {
  ASSERT_TRUE(form.AccountWrite());
  const int row = nk::IndexOfCode(*AccountList, "1A000001");
  form.UpdateViewerAccount(row, emAdd);  // the opening balance as the viewer holds it
  const qint64 yen1000 = Currency::FromInt(1000).raw;
  ASSERT_EQ(Viewer().value("02020/01/011A000001"), yen1000);

  bool changed = false;
  EXPECT_FALSE(form.AccDateChanged("2020/01/01", "1A000001", "7A000001", changed));
  EXPECT_FALSE(changed);

  EXPECT_TRUE(form.AccDateChanged("2019/12/24", "1A000001", "7A000001", changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(StartOf("1A000001"), "2019/12/24");
  // The opening balance moved in the viewer: day and month of the new date, carried into every
  // later month up to the current one; nothing left at the old date.
  const QMap<QString, qint64> expected = {
      {"02019/12/241A000001", yen1000}, {"12019/12/011A000001", yen1000}, {"A2020/01/011A000001", yen1000},
      {"A2020/02/011A000001", yen1000}, {"A2020/03/011A000001", yen1000}};
  EXPECT_EQ(Viewer(), expected);
  // Stored: a fresh read sees the new date.
  AccountList->Clear();
  form.AccountRead();
  EXPECT_EQ(StartOf("1A000001"), "2019/12/24");

  changed = false;
  EXPECT_FALSE(form.AccDateChanged("2019/12/24", "1A000001", "", changed));
  EXPECT_FALSE(form.AccDateChanged("not a date", "1A000001", "", changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(Viewer(), expected);
}

TEST_F(MasterListsTest, EarlyTransferMovesBothAccounts) {
  bool changed = false;
  EXPECT_TRUE(form.AccDateChanged("2010/05/05", "1A000001", "2A000007", changed));
  EXPECT_EQ(StartOf("1A000001"), "2010/05/05");
  EXPECT_EQ(StartOf("2A000007"), "2010/05/05");
  EXPECT_EQ(StartOf("1A000002"), "2020/02/01");
}

TEST_F(MasterListsTest, EarlyLineOfADepositRowMovesItsInvestmentAccount) {
  AccountList->Put(6, SetTabField((*AccountList)[6], 7, "500"));  // the deposit's opening balance
  ASSERT_TRUE(form.AccountWrite());
  form.UpdateViewerAccount(nk::IndexOfCode(*AccountList, "1A000003"), emAdd);
  bool changed = false;
  EXPECT_TRUE(form.AccDateChanged("2019/01/10", "1A400003", "6A000001", changed));
  EXPECT_EQ(StartOf("1A000003"), "2019/01/10");
  // The rows below the investment account follow it, and the viewer holds the deposit's
  // opening balance at the new date (taken out at the old one).
  EXPECT_EQ(StartOf("1A400003"), "2019/01/10");
  EXPECT_EQ(StartOf("1A500004"), "2019/01/10");
  const QMap<QString, qint64> viewer = Viewer();
  EXPECT_EQ(viewer.value("02019/01/101A400003"), Currency::FromInt(500).raw);
  EXPECT_FALSE(viewer.contains("02019/05/011A400003"));
}

TEST_F(MasterListsTest, BudgetMonthsMoveTheSystemStart) {
  ASSERT_TRUE(form.AccountWrite());
  bool changed = false;
  EXPECT_FALSE(form.BudDateChanged("2015/04", changed));
  EXPECT_FALSE(form.BudDateChanged("", changed));
  EXPECT_FALSE(changed);
  EXPECT_TRUE(form.BudDateChanged("2014/11", changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(FormatDateText(SystemStartDate), "2014/11/01");

  // Months named after the month they end in start one month earlier.
  MonthOfStartDay = "Next";
  EXPECT_TRUE(form.BudDateChanged("2014/06", changed));
  EXPECT_EQ(FormatDateText(SystemStartDate), "2014/05/01");

  // A start day that the budget month does not have still gives a date in that month.
  MonthOfStartDay = "Current";
  StartDayOfMonth = 31;
  SystemStartDate = nk::EncodeDate(2015, 4, 1);
  EXPECT_TRUE(form.BudDateChanged("2014/04", changed));
  EXPECT_EQ(FormatDateText(SystemStartDate), "2014/04/30");

  // The account read applies the first budget month too.
  StartDayOfMonth = 1;
  SystemStartDate = nk::EncodeDate(2015, 4, 1);
  gBudgetFirstMonth = "2013/02";
  form.AccountRead();
  EXPECT_EQ(FormatDateText(SystemStartDate), "2013/02/01");
  // An early line also looks at the budget.
  SystemStartDate = nk::EncodeDate(2015, 4, 1);
  changed = false;
  EXPECT_TRUE(form.AccDateChanged("2020/06/01", "1A000001", "", changed));
  EXPECT_TRUE(changed);
}

TEST_F(MasterListsTest, ViewerIndexListsGrowWithTheLists) {
  AccIndexList.assign(2, 0);
  CatIndexList.assign(500, 0);
  ASSERT_TRUE(form.AccountWrite());
  ASSERT_TRUE(form.CategoryWrite());
  EXPECT_EQ(AccIndexList.size(), static_cast<size_t>(AccountList->Count()));
  EXPECT_EQ(CatIndexList.size(), 500u);
}

class FakeGraphView : public nk::AccGraphView {
 public:
  void SetAccGraph(int Index, bool Mode, int Height, const QStringList& MenuItems, const QString& Caption) override {
    index = Index;
    mode = Mode;
    height = Height;
    items = MenuItems;
    caption = Caption;
  }
  int AccGraphIndex() const override { return index; }
  bool AccGraphMode() const override { return mode; }
  int index = -5, height = 0;
  bool mode = false;
  QStringList items;
  QString caption;
};

TEST_F(MasterListsTest, BalanceGraphSettings) {
  FakeGraphView view;
  nk::MasterLinks().GraphView = &view;
  AccGraphList = {"A\t1A000001", "B\t1A000002"};
  view.index = 1;
  view.mode = true;
  ASSERT_TRUE(form.BaseAccGraphWrite());
  {
    nk::MemIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("ACCGRAPH", "AccGraphIndex", -9), 1);
    EXPECT_EQ(ini.ReadInteger("ACCGRAPH", "AccGraphMode", -9), 1);
    EXPECT_FALSE(ini.ValueExists("ACCGRAPH", "AccGraphHeight"));
    ini.WriteInteger("ACCGRAPH", "AccGraphHeight", 120);
    ASSERT_TRUE(ini.UpdateFile());
  }
  view.index = -5;
  form.BaseAccGraphRead();
  EXPECT_EQ(view.index, 1);
  EXPECT_TRUE(view.mode);
  EXPECT_EQ(view.height, 120);
  EXPECT_EQ(view.items, QStringList({"A", "B", nk::kAccGraphSettingsItem}));
  EXPECT_EQ(view.caption, "B");

  // The write leaves the height alone.
  ASSERT_TRUE(form.BaseAccGraphWrite());
  EXPECT_EQ(nk::MemIniFile(file).ReadInteger("ACCGRAPH", "AccGraphHeight", 0), 120);

  // A graph that is gone reads as none, with the panel hidden.
  {
    nk::MemIniFile ini(file);
    ini.WriteInteger("ACCGRAPH", "AccGraphIndex", 3);
    ASSERT_TRUE(ini.UpdateFile());
  }
  form.BaseAccGraphRead();
  EXPECT_EQ(view.index, -1);
  EXPECT_FALSE(view.mode);
  EXPECT_EQ(view.caption, "");
  EXPECT_EQ(nk::MemIniFile(file).ReadInteger("ACCGRAPH", "AccGraphIndex", 0), 3);  // until the next write
  nk::MasterLinks().GraphView = nullptr;
}

TEST_F(MasterListsTest, MissingSectionsGiveEmptyListsAndDefaults) {
  form.AccountRead();
  form.BaseBrandRead();
  form.BaseAccGraphRead();
  // Only what the rebuild ensures: the calculation header and its new-row entry.
  ASSERT_EQ(AccountList->Count(), 2);
  EXPECT_EQ(nk::RowCode((*AccountList)[0]), "4H900000");
  EXPECT_EQ(nk::RowCode((*AccountList)[1]), "4N900000");
  EXPECT_EQ(BrandList->Count(), 0);
  EXPECT_TRUE(BRateCache.empty());
  EXPECT_EQ(nk::CurrentAccGraphSettings().Index, -1);
  EXPECT_EQ(nk::CurrentAccGraphSettings().Height, 70);
  EXPECT_EQ(nk::CurrentAccGraphSettings().MenuItems, QStringList({nk::kAccGraphSettingsItem}));
}

}  // namespace
