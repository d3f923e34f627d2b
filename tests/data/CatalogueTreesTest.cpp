// The account and category rebuilds, new categories and brand rows, and the tree walks.
#include <gtest/gtest.h>

#include "CatalogueTreesFixture.h"
#include "controls/TStringListEs.h"
#include "data/Catalogue.h"
#include "data/CatalogueTrees.h"
#include "data/TradeAccIndex.h"
#include "store/Funcs.h"
#include "store/FuncsDate.h"
#include "store/TypeDef.h"

namespace {

using nktest::TreeKeys;

// Exercises the code that completes and reads the account and category trees: the rebuilds that
// fill in derived rows, the creation of categories and brand rows, and the walks that look up
// members, ancestors and trade accounts. Each test starts from raw rows in the global AccountList
// and CategoryList, changes them where needed, runs the rebuild or call in question and reads the
// result back by code. The callbacks in nk::CatalogueServices stand for the journal, the budget
// and the writing of the lists, so tests set them to give answers or to count calls.
QString TreeRow(const QString& code) { return nk::RowOfCode(*AccountList, code); }
// Fields count from 1: the key with state and level, the name, then among others the type in 4,
// the currency in 5, the start date in 6 and the starting quantity in 7.
QString TreeField(const QString& code, int n) { return GetTabField(TreeRow(code), n); }
QString CatRow(const QString& code) { return nk::RowOfCode(*CategoryList, code); }

class TreesTest : public ::testing::Test {
 protected:
  // Leaves the rebuilds to the tests, so that they can alter the raw rows first.
  void SetUp() override { nktest::FillTreeCatalogue(); }
  nktest::ScopedCatalogueServices services_;  // each test's own services are undone after it

  // Starting holdings of the investment account: 100 and 20 owned and 30 sold short of the
  // stock, 12.5 of the fund.
  static void WriteHoldings() {
    // One holding is a run of eight fields, and the runs are later joined into a single row.
    auto holding = [](const char* no, const char* brand, TTRType type, const char* qty) {
      return QStringList{no, brand, "2019/05/01", TRTypeToCode(type), qty, "1000", "0", "0"};
    };
    // The leading 4 matches the four holdings that follow it.
    QStringList info{"4"};
    info << holding("1", "10001", ttPoss, "100") << holding("2", "10001", ttPossSell, "30")
         << holding("3", "20001", ttPoss, "12.5") << holding("4", "10001", ttPoss, "20");
    ASSERT_TRUE(nk::WriteAccInfo("1A000003", JoinTabFields(info)));
  }
};

TEST_F(TreesTest, AccountListWithoutAccountsDatesEverythingFar) {
  AccountList->Assign(nktest::Rows({u"-00H900000|アカウントの残高||0H", u"-11H900000|資産アカウント||1H",
                            u"-12H900000|負債アカウント||2H"}));
  // With no account to take a date from, headers, root and new-row entry all get 2100/01/01, which
  // works as "no start yet" because any real date is earlier. Headers without children become
  // leaves, and the calculation header is created together with its entry.
  RebuildAccountRows();
  EXPECT_EQ(TreeKeys(AccountList->Lines()), "-00H900000 .11H900000 .12H900000 +14H900000 .24N900000");
  for (const QString& row : *AccountList) EXPECT_EQ(GetTabField(row, 6), "2100/01/01") << row.toStdString();
  EXPECT_EQ(GetTabField(TreeRow("4H900000"), 2), "計算アカウント");
  EXPECT_EQ(TreeField("4N900000", 2), "新しい計算ｱｶｳﾝﾄを作る...");
  EXPECT_EQ(SystemStartDate, nk::EncodeDate(2100, 1, 1));
}

TEST_F(TreesTest, RebuildFillsDerivedRowsAndDates) {
  // Has to come before the rebuild, which takes the starting quantities from these holdings.
  WriteHoldings();
  RebuildAccountRows();

  // The unsettled-cash row of the margin position is added as the last row of the account.
  EXPECT_EQ(TreeKeys(AccountList->Lines()),
            "-00H900000 -11H900000 .21A000009 +21F000001 .31A000001 .31A000002 +21A000003 .31A400003 .31A500004 "
            ".31A500005 .31A500007 .31S400003 +21I000001 .31A500006 -12H900000 .22A000007 .22A000008 +14H900000 "
            ".24A100001 .24A100002 .24A200003 .24N900000");
  // The currency and date are those of the investment account: US, although the stock held in the
  // position is in JP.
  EXPECT_EQ(TreeRow("1S400003").section(u'\t', 0, 5), ".31S400003\t未決済金\t\t1S\tUS\t2019/05/01");

  // Names, start dates and starting quantities of the rows below the investment account.
  struct Expect { const char* code; const char16_t* name; const char* date; const char* qty; };
  // Quantities are summed by brand and kind of position: the owned stock is 100 + 20 = 120, the 30
  // sold short become -30 in a row of their own, and the deposit row has no quantity. The raw
  // names x are replaced by the brand's name, with a suffix for the margin position.
  for (const Expect& e : {Expect{"1A400003", u"預り金", "2019/05/01", ""},
                          Expect{"1A500004", u"トヨタ", "2019/05/01", "120.000000"},
                          Expect{"1A500005", u"トヨタ:信売", "2019/05/01", "-30.000000"},
                          Expect{"1A500007", u"ファンド", "2019/05/01", "12.500000"},
                          // below the clean-up row: the last investment account's date, no holdings
                          Expect{"1A500006", u"債券Ｘ", "2019/05/01", "0.000000"}}) {
    SCOPED_TRACE(e.code);
    EXPECT_EQ(TreeField(e.code, 2), QString::fromUtf16(e.name));
    EXPECT_EQ(TreeField(e.code, 6), e.date);
    EXPECT_EQ(TreeField(e.code, 7), e.qty);
  }

  // Earliest start dates: folders and headers from below, calculation accounts from their
  // leaf members (the bank folder brings in both its accounts), the root from everything.
  for (auto [code, date] : {std::pair{"1F000001", "2019/01/15"}, {"1I000001", "2019/05/01"},
                            {"1H900000", "2019/01/15"}, {"2H900000", "2015/04/01"},
                            {"4A100001", "2020/01/01"}, {"4A100002", "2019/01/15"},
                            {"4A200003", "2020/01/01"}, {"4H900000", "2019/01/15"},
                            {"4N900000", "2100/01/01"}, {"0H900000", "2015/04/01"}})
    EXPECT_EQ(TreeField(code, 6), date) << code;
  // The loan of 2015/04/01 is the oldest account, so it sets both the root's date and the start
  // date of the system.
  EXPECT_EQ(SystemStartDate, nk::EncodeDate(2015, 4, 1));

  // Idempotent on its own output.
  const QStringList once = AccountList->Lines();
  // A second pass must not add another unsettled-cash row or change dates, because the rebuild
  // also runs on lists it has already completed.
  RebuildAccountRows();
  EXPECT_EQ(AccountList->Lines(), once);
}

TEST_F(TreesTest, UnsettledCashRowGoesWithTheLastPosition) {
  // Turns the sell position into a buy position, type 17 in place of 16; either type calls for the
  // unsettled-cash row.
  AccountList->Put(AccountList->IndexOfKey("1A500005"), ".31A500005\tx\t10001\t17");
  RebuildAccountRows();
  ASSERT_GE(AccountList->IndexOfKey("1S400003"), 0);
  // The row closes the block of its account, so it stands directly before the next level 2 row.
  EXPECT_EQ(AccountList->IndexOfKey("1S400003"), AccountList->IndexOfKey("1I000001") - 1);
  EXPECT_EQ(TreeField("1A500005", 2), "トヨタ:信買");

  // Takes away the last margin position, after which the unsettled-cash row has no reason to stay.
  AccountList->Delete(AccountList->IndexOfKey("1A500005"));
  RebuildAccountRows();
  EXPECT_EQ(AccountList->IndexOfKey("1S400003"), -1);
  EXPECT_EQ(AccountList->IndexOfKey("1A500007") + 1, AccountList->IndexOfKey("1I000001"));
}

TEST_F(TreesTest, MissingNewRowEntryOfCalculationHeaderIsAdded) {
  AccountList->Delete(AccountList->IndexOfKey("4N900000"));
  RebuildAccountRows();
  EXPECT_EQ(AccountList->IndexOfKey("4N900000"), AccountList->Count() - 1);
  // Five rows from the end: the header, three calculation accounts and the entry put back.
  EXPECT_EQ(AccountList->IndexOfKey("4H900000"), AccountList->Count() - 5);
}

TEST_F(TreesTest, StateCharactersFollowLevels) {
  // A leaf that gained children opens at level 1 and closes deeper; a parent keeps its state;
  // a parent left without children becomes a leaf.
  AccountList->Assign(nktest::Rows({u".00H900000|r||0H", u".11H900000|a||1H", u".21F000001|f||1F",
                            u".31A000001|x||12|JP|2020/01/01", u"+21F000002|g||1F", u"-12H900000|l||2H",
                            u"-22F000003|h||2F", u".32A000004|y||21|JP|2020/01/01", u"+14H900000|c||4H",
                            u".24N900000|n||4N"}));
  RebuildAccountRows();
  // 1F000001 has a child but was stored as a leaf, so it becomes closed at level 2, while 1H900000
  // in the same situation opens at level 1. 1F000002 has no child and changes from + to a leaf;
  // 2F000003 keeps its -.
  EXPECT_EQ(TreeKeys(AccountList->Lines()),
            "-00H900000 -11H900000 +21F000001 .31A000001 .21F000002 -12H900000 -22F000003 .32A000004 +14H900000 "
            ".24N900000");
}

// --- categories ---

TEST_F(TreesTest, CategoryListWithoutSystemRowsGainsThemInOneRead) {
  AccountList->Clear();  // no investment account
  QStringList rows = nktest::TreeCategoryRows();
  // Cuts the list before the calculation header. CatRow still reads the complete CategoryList
  // here, so these lookups have to come before the Assign below.
  rows = rows.mid(0, rows.indexOf(CatRow("9H900000")));  // no calculation header
  rows.removeAll(CatRow("6N900000"));
  rows.removeAll(CatRow("7N900000"));
  CategoryList->Assign(rows);
  // False although rows are added: the result does not tell whether the list changed. It is true
  // in the tests where rows that depend on an investment account come or go.
  EXPECT_FALSE(EnsureSystemCategories());
  EXPECT_EQ(TreeKeys(CategoryList->Lines()),
            "-05H900000 -16H900000 -26F000001 .36A000001 .26A000002 .26N900000 -17H900000 .27A000001 .27N900000 "
            "+1MH900000 .2MS911000 +19H900000 +29S600000 .39S600001 .39S600002 +29S700000 .39S700001 .39S700002 "
            ".29N900000");
  EXPECT_EQ(CatRow("6N900000"), ".26N900000\t新しい収入カテゴリーを作る．．．\t\t6N");
  EXPECT_EQ(CatRow("9N900000"), ".29N900000\t新しい計算カテゴリーを作る．．．\t\t9N");
  EXPECT_EQ(CatRow("9S600002"), ".39S600002\t資金移動による入金\t\t9S");
  EXPECT_EQ(CatRow("9S700000"), "+29S700000\tキャッシュフロー:出金\t\t9S");
  // Counts the headers at level 1, which are 6H, 7H, MH and 9H; 5H900000 is at level 0.
  EXPECT_EQ(CatLevel1Count, 4);
}

TEST_F(TreesTest, InvestmentAccountBringsInvestmentCategoriesOnce) {
  EXPECT_TRUE(EnsureSystemCategories());
  // The investment folders go after the existing categories but before the new-row entry, which
  // stays last in its section. The cash-flow folders come first below the calculation header.
  const QString expected =
      "-05H900000 -16H900000 -26F000001 .36A000001 .26A000002 -26F900000 .36A910000 .36A920000 .36A990000 "
      ".26N900000 -17H900000 .27A000001 -27F900000 .37A910000 .37A920000 .37A930000 .37A990000 .27N900000 "
      "+1MH900000 .2MS911000 +19H900000 +29S600000 .39S600001 .39S600002 .39S600003 +29S700000 .39S700001 "
      ".39S700002 .39S700003 .29A600001 .29A600002 .29A700003 .29N900000";
  EXPECT_EQ(TreeKeys(CategoryList->Lines()), expected);
  EXPECT_EQ(CatRow("6F900000"), "-26F900000\t投資\t\t69");
  EXPECT_EQ(CatRow("7A930000"), ".37A930000\t税金等\t\t79");
  EXPECT_EQ(CatRow("9S700003"), ".39S700003\t運用取引による出金\t\t9S");
  // With everything in place a second call reports no change and leaves the rows as they are.
  EXPECT_FALSE(EnsureSystemCategories());
  EXPECT_EQ(TreeKeys(CategoryList->Lines()), expected);
}

TEST_F(TreesTest, LastInvestmentAccountGoneRemovesUnusedInvestmentCategories) {
  struct Case {
    const char* name;
    // Codes for which the journal has a line or the budget a month; the services below answer from
    // these lists.
    QStringList withLines, withBudget;
    const char* investmentRowsLeft;  // rows of the investment folders left, in order
  };
  const Case cases[] = {
      {"nothing used", {}, {}, ""},
      {"a line and a budget", {"6A920000"}, {"7A930000"}, "-26F900000 .36A920000 -27F900000 .37A930000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from the full catalogue, since the case before has removed rows and set
    // services.
    nktest::FillTreeCatalogue();
    // Has to run while the account is still there, otherwise there would be no investment
    // categories to remove.
    EnsureSystemCategories();
    // Removing the account row itself is enough; the rows below it are still in the list.
    AccountList->Delete(AccountList->IndexOfKey("1A000003"));
    // A date of 0.0 means that the category has no line, just as an empty month below means that
    // it has no budget.
    nk::CatalogueServices().ActualCatFirstDate = [&](const QString& code) {
      return c.withLines.contains(code) ? nk::EncodeDate(2020, 5, 1) : 0.0;
    };
    nk::CatalogueServices().BudgetCatFirstMonth = [&](const QString& code) {
      return c.withBudget.contains(code) ? QString("2020/05") : QString();
    };
    EXPECT_TRUE(EnsureSystemCategories());
    QStringList left;
    for (const QString& row : *CategoryList) {
      // Characters two and three tell the investment rows apart: 6A920000 gives A9, while an
      // ordinary 6A000001 gives A0.
      const QString code = nk::RowCode(row);
      if (code.mid(1, 2) == "F9" || code.mid(1, 2) == "A9") left << row.section(u'\t', 0, 0);
      EXPECT_FALSE(code == "9S600003" || code == "9S700003");
    }
    // One category in use keeps its folder too: the line on 6A920000 keeps 6F900000, and the
    // budget on 7A930000 keeps 7F900000.
    EXPECT_EQ(left.join(u' '), c.investmentRowsLeft);
  }
}

// An investment account made again after the last one went: the categories that stayed (they
// hold a line or a budget) keep their places, and each category added back goes after the folder
// or after the one added before it, so that the stored order is the one the earlier edition wrote.
TEST_F(TreesTest, InvestmentAccountBackAddsCategoriesAfterThoseAddedBeforeThem) {
  nktest::FillTreeCatalogue();
  EnsureSystemCategories();
  const int at = AccountList->IndexOfKey("1A000003");
  // Keeps a copy of the row, to be put back at the same place after the deletion.
  const QString account = (*AccountList)[at];
  AccountList->Delete(at);
  nk::CatalogueServices().ActualCatFirstDate = [](const QString& code) {
    return code == "6A920000" ? nk::EncodeDate(2020, 5, 1) : 0.0;
  };
  nk::CatalogueServices().BudgetCatFirstMonth = [](const QString& code) {
    return code == "7A930000" ? QString("2020/05") : QString();
  };
  ASSERT_TRUE(EnsureSystemCategories());
  AccountList->Insert(at, account);
  EXPECT_TRUE(EnsureSystemCategories());
  QStringList investmentRows;
  for (const QString& row : *CategoryList) {
    const QString code = nk::RowCode(row);
    if (code.mid(1, 2) == "F9" || code.mid(1, 2) == "A9") investmentRows << row.section(u'\t', 0, 0);
  }
  // 6A920000 had stayed and is not moved. 6A910000 goes directly after the folder and 6A990000
  // after 6A910000, the one added before it, which puts both ahead of 6A920000. In the expense
  // folder 7A930000 ends up last in the same way.
  EXPECT_EQ(investmentRows.join(u' '),
            "-26F900000 .36A910000 .36A990000 .36A920000 -27F900000 .37A910000 .37A920000 .37A990000 .37A930000");
}

TEST_F(TreesTest, WithoutJournalAnswersNoInvestmentCategoryIsRemoved) {
  EnsureSystemCategories();
  AccountList->Delete(AccountList->IndexOfKey("1A000003"));
  EXPECT_TRUE(EnsureSystemCategories());  // the cash-flow rows of trades go
  // No service is set, so nobody can say whether a category is in use, and the investment
  // categories are kept. The cash-flow rows of trades go without asking.
  for (const char* code : {"6F900000", "6A910000", "6A920000", "6A990000", "7F900000", "7A990000"})
    EXPECT_GE(CategoryList->IndexOfKey(code), 0) << code;
  EXPECT_EQ(CategoryList->IndexOfKey("9S600003"), -1);
}

TEST_F(TreesTest, NewCategoryGoesBeforeTheNewRowEntry) {
  int writes = 0;
  nk::CatalogueServices().CategoryWrite = [&] { ++writes; };
  struct Case { QChar cls; const char* name; const char* code; };
  // Numbers run on separately in each class: 7A000001 exists, so the expense becomes 7A000002,
  // while income already has 6A000001 and 6A000002 and continues with 6A000003.
  for (const Case& c : {Case{u'7', "交際費", "7A000002"}, Case{u'6', "賞与", "6A000003"}}) {
    QString code;
    NewCategory(c.cls, c.name, code);
    EXPECT_EQ(code, c.code);
    // Looked up again in each pass, as the new row has pushed the entry down by one.
    const int entry = CategoryList->IndexOfKey(QString(c.cls) + "N900000");
    EXPECT_EQ((*CategoryList)[entry - 1], QString(".2") + c.code + "\t" + c.name + "\t\t" + c.cls + "1");
  }
  EXPECT_EQ(writes, 2);

  // The new-row entry marks the place for insertion. Without it nothing is added or written, and
  // the code comes back empty, which the preset x makes visible.
  CategoryList->Delete(CategoryList->IndexOfKey("7N900000"));
  const QStringList before = CategoryList->Lines();
  QString code = "x";
  NewCategory(u'7', "雑費", code);
  EXPECT_EQ(code, "");
  EXPECT_EQ(CategoryList->Lines(), before);
  EXPECT_EQ(writes, 2);
}

// --- trees of the status view and tree walks ---

TEST_F(TreesTest, AccountTreeOfTheStatusView) {
  // Needed first, as it replaces the raw names x with brand names and adds the unsettled-cash row
  // that the tree shows.
  RebuildAccountRows();
  TStringListEs tree;
  MakeAccTreeList(tree, "1A000001;2A000008;9Z999999");
  // The user's own folders give way to one folder for each account type in use: type 11 goes to
  // 1F100000, 12 to 1F200000 and 13 to 1F300000. Rows below the investment account move one level
  // down, from 3 to 4.
  EXPECT_EQ(TreeKeys(tree.Lines()),
            "-11H900000 -21F100000 .31A000009 -21F200000 .31A000001 .31A000002 -21F300000 +31A000003 .41A400003 "
            ".41A500004 .41A500005 .41A500007 .41S400003 .31I000001 .41A500006 -12H900000 -22F100000 .32A000007 "
            "-22F200000 .32A000008");
  EXPECT_EQ(tree[tree.IndexOfKey("1F300000")], "-21F300000\t<投資口座>\t13");
  // The 1 in field 4 marks an account named in the argument; the unknown 9Z999999 there adds no
  // row.
  EXPECT_EQ(tree[tree.IndexOfKey("1A000001")], ".31A000001\t普通預金\t\t1");
  EXPECT_EQ(tree[tree.IndexOfKey("2A000008")], ".32A000008\t住宅ローン\t\t1");
  EXPECT_EQ(tree[tree.IndexOfKey("1A500004")], ".41A500004\tトヨタ\t10001");
}

TEST_F(TreesTest, CalculationMembers) {
  RebuildAccountRows();
  // Added after the rebuild, so these two rows reach the walk just as written. Both go before the
  // entry, in this order.
  AccountList->Insert(AccountList->IndexOfKey("4N900000"), ".24A100004\t直接\t\t4A\t4A100001;1A000009");
  AccountList->Insert(AccountList->IndexOfKey("4N900000"), ".24A100005\t自分\t\t4A\t4H900000");
  struct Case { const char* code; const char* members; };
  for (const Case& c : {
           Case{"4A100002", "4A100002;1F000001;1A000001;1A000002"},  // a folder brings its accounts
           Case{"4A100001", "4A100001;1A000001;2A000007"},
           Case{"4A100004", "4A100004;4A100001;1A000009"},  // a calculation named directly stays closed
           Case{"1A000001", "1A000001"},
           Case{"9Z999999", "9Z999999"},
       })
    EXPECT_EQ(GetCalcMembers(*AccountList, c.code), c.members) << c.code;
  // Calculation rows below a named header are expanded; one that names its own header does not
  // recurse into itself.
  EXPECT_EQ(GetCalcMembers(*AccountList, "4A100005"),
            "4A100005;4H900000;4A100001;1A000001;2A000007;4A100002;1F000001;1A000001;1A000002;4A200003;2A000007;"
            "4A100004;4A100001;1A000009;4A100005;4N900000");
  EXPECT_EQ(GetCalcMembers(*CategoryList, "9A600001"), "9A600001;6A000001;7A000001");
}

TEST_F(TreesTest, AncestorCodes) {
  struct Case { const char* code; QChar level; const char* result; };
  // Asking for a row's own level gives the row itself, as 1A000001 does at level 3. An unknown
  // code gives an empty result.
  for (const Case& c : {Case{"1A000001", u'2', "1F000001"}, Case{"1A000001", u'1', "1H900000"},
                        Case{"1A000001", u'3', "1A000001"}, Case{"1A500006", u'2', "1I000001"}, Case{"0H900000", u'0', "0H900000"},
                        Case{"9Z999999", u'9', ""}}) {
    QString result = "x";
    GetAncestorCode(*AccountList, c.code, c.level, result);
    EXPECT_EQ(result, c.result) << c.code << " " << QString(c.level).toStdString();
  }
}

// GetTradeAccNo, and the index of a pass over many trades, which must answer the same.
TEST_F(TreesTest, TradeAccounts) {
  // The unsettled-cash row that the first case expects does not exist until the rebuild has run.
  RebuildAccountRows();
  nk::TradeAccIndex index;
  struct Case { const char* acc; const char* brand; TTRType type; const char* result; };
  // The search may start at the investment account, its deposit row or one of its brand rows. An
  // empty brand or 00000 leads to the deposit row and 99999 to the unsettled cash. Otherwise the
  // trade type picks the row: buying and dividends the owned stock, ttCreSell and ttBuyBack the
  // sell position. ttSellBack finds nothing because there is no buy position, and neither does a
  // row below the clean-up row.
  for (const Case& c : {
           Case{"1A400003", "99999", ttBuy, "1S400003"},  Case{"1A000003", "", ttBuy, "1A400003"},
           Case{"1A400003", "00000", ttSell, "1A400003"}, Case{"1A400003", "10001", ttBuy, "1A500004"},
           Case{"1A400003", "10001", ttCreSell, "1A500005"}, Case{"1A500004", "10001", ttBuyBack, "1A500005"},
           Case{"1A400003", "10001", ttSellBack, ""},      Case{"1A400003", "10001", ttDiv, "1A500004"},
           Case{"1A400003", "40001", ttBuy, ""},           Case{"1A000001", "10001", ttBuy, ""},
           Case{"1A500006", "30001", ttBuy, ""},           Case{"9Z999999", "", ttBuy, ""},
       }) {
    QString result = "x";
    GetTradeAccNo(c.acc, c.brand, c.type, result);
    EXPECT_EQ(result, c.result) << c.acc << " " << c.brand << " " << int(c.type);
    EXPECT_EQ(index.Find(c.acc, c.brand, c.type), c.result) << "index: " << c.acc << " " << c.brand << " " << int(c.type);
  }
}

TEST_F(TreesTest, AddBrandAccAddsOnlyWhatIsMissing) {
  RebuildAccountRows();
  int writes = 0;
  nk::CatalogueServices().AccountWrite = [&] { ++writes; };
  // A global flag, reset here so that the checks below show the effect of these calls.
  ViewReshowNeeded = false;

  AddBrandAcc("1A400003", "10001", ttBuy);  // has its row already
  AddBrandAcc("1A000001", "10001", ttBuy);  // not an investment account
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(ViewReshowNeeded);

  // A new owned brand goes before the unsettled-cash row.
  AddBrandAcc("1A400003", "40001", ttBuy);
  EXPECT_EQ(writes, 1);
  EXPECT_TRUE(ViewReshowNeeded);
  const int unsettled = AccountList->IndexOfKey("1S400003");
  // The code takes the next number after 1A500007. Currency EU comes from the brand and the date
  // from the investment account, while the quantity is left empty.
  EXPECT_EQ((*AccountList)[unsettled - 1], ".31A500008\t金\t40001\t15\tEU\t2019/05/01\t");

  // A buy position of the stock; the unsettled-cash row is there already.
  AddBrandAcc("1A400003", "10001", ttCreBuy);
  EXPECT_EQ((*AccountList)[unsettled], ".31A500009\tトヨタ:信買\t10001\t17\tJP\t2019/05/01\t");
  // The unsettled-cash row has just moved down by one; a second one after it would give a higher
  // index.
  EXPECT_EQ(AccountList->LastIndex("1S4"), unsettled + 1);
}

TEST_F(TreesTest, FirstPositionBringsItsUnsettledCashRow) {
  // Without its one margin position the account loses the unsettled-cash row in the rebuild, so
  // the next position is the first again.
  AccountList->Delete(AccountList->IndexOfKey("1A500005"));
  RebuildAccountRows();
  ASSERT_EQ(AccountList->IndexOfKey("1S400003"), -1);
  AddBrandAcc("1A400003", "20001", ttCreSell);
  const int added = AccountList->IndexOfKey("1A500008");
  ASSERT_GE(added, 0);
  // The number freed by 1A500005 is not used again. A sell position in the fund has another suffix
  // than one in the stock.
  EXPECT_EQ((*AccountList)[added], ".31A500008\tファンド:金融売\t20001\t16\tUS\t2019/05/01\t");
  EXPECT_EQ((*AccountList)[added + 1], ".31S400003\t未決済金\t\t1S\tUS\t2019/05/01\t");
  // Both new rows stand at the end of the account's block, directly before the clean-up row.
  EXPECT_EQ(added + 2, AccountList->IndexOfKey("1I000001"));
}

}  // namespace
