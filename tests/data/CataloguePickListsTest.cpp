// What the account and category pick lists hold by mode, the empty-folder clean-up and the
// fixed choice lists.
#include <gtest/gtest.h>

#include <QDir>

#include "CatalogueTreesFixture.h"
#include "common/TestSupport.h"
#include "controls/TStringListEs.h"
#include "data/CatalogueCodes.h"
#include "data/CataloguePickLists.h"
#include "data/CatalogueTrees.h"
#include "store/Funcs.h"
#include "store/TypeDef.h"

namespace {

using nktest::TreeKeys;

// Checks the rows offered for choosing accounts, categories and fixed values against a shared
// catalogue of sample accounts and categories. Each test starts from rows that have been through
// the account rebuild and the system-category pass, makes a list for some mode, class or kind, and
// compares its shape through TreeKeys or single rows through Find. In a key such as "-16H900000"
// the first character is the state (- open, + closed, . leaf), the second the level, and the other
// eight the code. SelectedReportName is global input to several modes, so a test sets it before
// making the list.
class PickListsTest : public ::testing::Test {
 protected:
  // The order matters: the fill puts back raw rows, the account rebuild adds derived ones such as
  // 1S400003, and the category pass adds the investment and cash-flow rows because the catalogue
  // has an investment account.
  void SetUp() override {
    nktest::FillTreeCatalogue();
    RebuildAccountRows();
    EnsureSystemCategories();
  }
  void TearDown() override { SelectedReportName.clear(); }
  // Constructed before SetUp clears the services and destroyed after TearDown, so it saves and
  // restores what was there around the whole test.
  nktest::ScopedCatalogueServices services_;

  // A code without a row gives an empty string, so a missing row shows up as a failed comparison
  // and not as an index of -1.
  static QString Find(const TStringListEs& list, const QString& code) {
    const int i = list.IndexOfKey(code);
    return i < 0 ? QString() : list[i];
  }
};

// The rows of the category list, by section.
const QString kIncome =
    "-16H900000 -26F000001 .36A000001 .26A000002 -26F900000 .36A910000 .36A920000 .36A990000";
const QString kExpense = "-17H900000 .27A000001 -27F900000 .37A910000 .37A920000 .37A930000 .37A990000";
// None of these rows is in the raw catalogue; EnsureSystemCategories adds them. The two ending in
// 003 depend on the investment account.
const QString kCashFlow =
    "+29S600000 .39S600001 .39S600002 .39S600003 +29S700000 .39S700001 .39S700002 .39S700003";
const QString kCalc = ".29A600001 .29A600002 .29A700003";

TEST_F(PickListsTest, AccountRowsByMode) {
  const QString allAssets =
      "-11H900000 .21A000009 +21F000001 .31A000001 .31A000002 +21A000003 .31A400003 .31A500004 .31A500005 "
      ".31A500007 .31S400003 +21I000001 .31A500006";
  const QString calc = "+14H900000 .24A100001 .24A100002 .24A200003";
  struct Case {
    int mode;
    const char* mtype;
    const char16_t* report;
    QString rows;
  };
  // Mode 0 with US loses the cash account and 1A000001, which are in JP, and with them the whole
  // liability header, since its card is in JP too. In the composition graph the calculation
  // accounts are regrouped: 4A100002 covers the bank folder and goes under 4H100000, 4A200003
  // names a liability and goes under 4H200000, and 4A100001 names 1A000001 and 2A000007, one of
  // each, and goes under 4H300000. Its code shares the digit 1 with 4A100002, so the code alone
  // does not tell the group.
  const Case cases[] = {
      {0, "", u"", "-11H900000 .21A000009 +21F000001 .31A000001 .31A000002 .21A400003 -12H900000 .22A000007 .10N900000"},
      {0, "US", u"", "-11H900000 +21F000001 .31A000002 .21A400003 .10N900000"},
      {1, "", u"", "-11H900000 .21A000009 +21F000001 .31A000001 .31A000002"},
      {2, "", u"", allAssets + " -12H900000 .22A000007 .22A000008"},
      {3, "", u"", "-11H900000 .21A000009 +21F000001 .31A000001 .31A000002 .21A000003 -12H900000 .22A000007"},
      {4, "", u"", allAssets + " -12H900000 .22A000007 .22A000008 " + calc},
      {5, "", u"", allAssets + " -12H900000 .22A000007 .22A000008"},
      {5, "", u"アカウント(口座)推移グラフ", allAssets + " -12H900000 .22A000007 .22A000008 " + calc},
      {5, "", u"アカウント(口座)構成比グラフ",
       allAssets + " -12H900000 .22A000007 .22A000008 +14H100000 .24A100002 +14H200000 .24A200003 +14H300000 .24A100001"},
      {6, "", u"", "-12H900000 .22A000008"},
      {7, "", u"", "-11H900000 +21A000003 .31A500004 .31A500005 .31A500007 +21I000001 .31A500006"},
      {7, "", u"銘柄別譲渡損益明細　報告書", "-11H900000 +21A000003 .31A500004 .31A500005"},
      {8, "", u"", ".21A000009 +21F000001 .31A000001 .31A000002"},
      {8, "JP", u"", ".21A000009 +21F000001 .31A000001"},
      {9, "", u"", ".21A000003 .10N900000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.mtype << " "
                                    << QString::fromUtf16(c.report).toStdString());
    // Set in each pass, also to an empty name, so that the report of the case before does not
    // change the rows of this one.
    SelectedReportName = QString::fromUtf16(c.report);
    TStringListEs list;
    MakeAccPickList(list, c.mode, c.mtype);
    EXPECT_EQ(TreeKeys(list.Lines()).toStdString(), c.rows.toStdString());
  }
}

TEST_F(PickListsTest, AccountRowsCarryNameMarkAndEntryTexts) {
  TStringListEs list;
  MakeAccPickList(list, 0, "");
  // Choosing the investment account chooses its deposit row.
  EXPECT_EQ(Find(list, "1A400003"), ".21A400003\t証券\t(投資)\t1");
  EXPECT_EQ(Find(list, "1A000001"), ".31A000001\t普通預金\t<預金>\t1");
  EXPECT_EQ(list[list.Count() - 1], ".10N900000\t新しいアカウントを作る．．．");

  MakeAccPickList(list, 1, "");
  EXPECT_EQ(list[0], "-11H900000\t資産アカウント\t\t1");

  SelectedReportName = "アカウント(口座)構成比推移グラフ";
  MakeAccPickList(list, 5, "");
  // Compares the first two fields and leaves the rest of the header row open.
  EXPECT_EQ(Find(list, "4H100000").section(u'\t', 0, 1), "+14H100000\t計算アカウント（資産）");
  EXPECT_EQ(Find(list, "4H300000").section(u'\t', 0, 1), "+14H300000\t計算アカウント（資産－負債）");
}

TEST_F(PickListsTest, CategoryRowsByMode) {
  struct Case {
    int mode;
    // The deepest level kept. With 2 the folder -26F000001 loses its child and turns into the leaf
    // .26F000001; with 1 just the two section headers are left, as leaves.
    QChar maxLevel;
    const char16_t* report;
    QString rows;
  };
  const Case cases[] = {
      {0, u'9', u"",
       ".1MH900000 .1IH900000 -16H900000 -26F000001 .36A000001 .26A000002 -26F900000 .36A910000 .36A920000 "
       ".36A990000 .26N900000 -17H900000 .27A000001 -27F900000 .37A910000 .37A920000 .37A930000 .37A990000 "
       ".27N900000"},
      {1, u'9', u"", kIncome + " " + kExpense},
      {4, u'9', u"", kIncome + " " + kExpense + " +1MH900000 .2MS911000 +19H900000 " + kCashFlow + " " + kCalc},
      {5, u'9', u"", kIncome + " " + kExpense + " +19H900000 " + kCalc},
      {6, u'9', u"", kIncome + " " + kExpense},
      {6, u'9', u"予算・実績対比", kIncome + " " + kExpense + " +19H900000 " + kCalc},
      {6, u'9', u"期間比較表", kIncome + " " + kExpense + " +19H900000 " + kCashFlow + " " + kCalc},
      {6, u'2', u"カテゴリー(分類)構成比推移グラフ",
       "-16H900000 .26F000001 .26A000002 .26F900000 -17H900000 .27A000001 .27F900000 "
       "+19H600000 .29A600002 +19H700000 .29A700003 +19H800000 .29A600001"},
      {6, u'1', u"期間比較表", ".16H900000 .17H900000"},
      {9, u'9', u"",
       "-17H900000 .27A000001 -27F900000 .37A910000 .37A920000 .37A930000 .37A990000 .27N900000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " level " << char(c.maxLevel.unicode()) << " "
                                    << QString::fromUtf16(c.report).toStdString());
    SelectedReportName = QString::fromUtf16(c.report);
    TStringListEs list;
    MakeCatPickList(list, c.mode, c.maxLevel);
    EXPECT_EQ(TreeKeys(list.Lines()).toStdString(), c.rows.toStdString());
  }
}

TEST_F(PickListsTest, CategoryRowsCarryNames) {
  TStringListEs list;
  MakeCatPickList(list, 0, u'9');
  // The stored MH900000 row is a closed header with another name; here it is a leaf with a caption
  // of its own that shows the shortcut.
  EXPECT_EQ(list[0], ".1MH900000\t口座間の資金移動．．．Ctrl+A");
  EXPECT_EQ(list[1], ".1IH900000\t銘柄の運用取引．．．Ctrl+B");
  EXPECT_EQ(Find(list, "6A000001"), ".36A000001\t基本給");

  SelectedReportName = "カテゴリー(分類)構成比推移グラフ";
  MakeCatPickList(list, 6, u'9');
  EXPECT_EQ(Find(list, "9H600000"), "+19H600000\t計算カテゴリー（収入）");
  EXPECT_EQ(Find(list, "9H800000"), "+19H800000\t計算カテゴリー（収入－支出）");
}

TEST_F(PickListsTest, ClassListsOfTheStatusView) {
  TStringListEs list;
  MakeCatClassList(list, u'5');
  EXPECT_EQ(TreeKeys(list.Lines()), kIncome + " " + kExpense);

  // Income: the categories, the transfers from the accounts outside the cash flow, the trades.
  MakeCatClassList(list, u'6');
  // CashAccStr holds 1A000009 and 1A000003, so the other four accounts are the ones outside the
  // cash flow. They are listed flat at level 2, although the bank accounts stand at level 3 in the
  // account tree.
  QString expected = kIncome + " -1MH600000 .21A000001 .21A000002 .22A000007 .22A000008 -1IH600000";
  // Walks the trade types by number, so the expected rows follow the order of the enumeration from
  // ttBuy to ttExpend.
  for (int t = ttBuy; t <= ttExpend; ++t) expected += " .2" + GetTradeCatNo(static_cast<TTRType>(t));
  EXPECT_EQ(TreeKeys(list.Lines()), expected);
  EXPECT_EQ(Find(list, "MH600000"), "-1MH600000\t資金移動(入金)");
  EXPECT_EQ(Find(list, "2A000008"), ".22A000008\t住宅ローン");
  EXPECT_EQ(Find(list, GetTradeCatNo(ttCreSell)), ".2" + GetTradeCatNo(ttCreSell) + "\t信用取引：売り");

  // Expense, with every account in the cash flow: the transfer caption has no rows and goes.
  CashAccStr = "1A000009;1A000001;1A000002;1A000003;2A000007;2A000008";
  MakeCatClassList(list, u'7');
  EXPECT_EQ(list.IndexOfKey("MH700000"), -1);
  EXPECT_EQ(Find(list, "IH700000"), "-1IH700000\t運用取引(出金)");
  // The closing blank makes the trade caption match as a whole key, directly after the expense
  // rows.
  EXPECT_TRUE(TreeKeys(list.Lines()).startsWith(kExpense + " -1IH700000 "));
}

TEST_F(PickListsTest, OpenCatSectionOpensOneSection) {
  TStringListEs list;
  MakeCatPickList(list, 4, u'9');
  // The section is named by the first character of its header's code; opening it closes the
  // others.
  OpenCatSection(list, u'7');
  QStringList states;
  // A missing header would add an empty string and make the joined text too short to match.
  for (const char* code : {"6H900000", "7H900000", "MH900000", "9H900000"}) states << Find(list, code).left(1);
  EXPECT_EQ(states.join(""), "+-++");
  OpenCatSection(list, u'M');
  EXPECT_EQ(Find(list, "MH900000").left(1), "-");
  EXPECT_EQ(Find(list, "7H900000").left(1), "+");
}

TEST_F(PickListsTest, DeleteEmptyFolders) {
  struct Case {
    const char* name;
    QStringList rows;
    const char* left;
  };
  const Case cases[] = {
      // A header with only its new-row entry goes, the entry stays; a closed folder without rows
      // goes, a category folder shown as a leaf stays.
      {"categories",
       {".1MH900000\tt", "-16H900000\ti", ".26N900000\tn", "-17H900000\te", "+27F000001\tf", ".37A000001\ta",
        "+27F000002\tg", ".27F000003\th"},
       ".1MH900000 .26N900000 -17H900000 +27F000001 .37A000001 .27F000003"},
      // Account folders and clean-up rows go even as leaves; an empty header goes.
      {"accounts",
       {"-11H900000\ta", ".21F000001\tf", "+21I000001\tc", ".21A000001\tx", "-12H900000\tl"},
       "-11H900000 .21A000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStringListEs list;
    // The key is counted from 1: eight characters from the third on turn "-16H900000" into
    // "6H900000", without state and level.
    list.KeyPos = 3;
    list.KeyLen = 8;
    list.Assign(c.rows);
    // A folder is empty when the next row is not deeper: +27F000002 is followed by another level 2
    // row, and -12H900000 by nothing at all.
    DeleteEmptyFolders(list);
    EXPECT_EQ(TreeKeys(list.Lines()).toStdString(), c.left);
  }
}

TEST_F(PickListsTest, FixedLists) {
  struct Case {
    int kind;
    QChar opt;
    int count;
    QStringList probes;  // "index=text"
  };
  // Kind 12 with option 1 leaves out the base currency JP, so the dollar moves up to index 0. Kind
  // 14 shows three of the four brands, because the fund 20001 has 1 in field 8, and N appends the
  // entry for a new one. In kind 15 the same ttCreSell has one caption under options 1 and 2 and
  // another under 4.
  const Case cases[] = {
      {1, u' ', 12, {"0=１月", "9=１０月", "11=１２月"}},
      {2, u' ', 31, {"0=１日", "29=３０日", "30=末 日"}},
      {3, u' ', 11, {"0=　非表示", "1= 明日まで", "2=明後日まで", "3=３日後まで", "9=９日後まで", "10=10日後まで"}},
      {4, u' ', 7, {"0=日曜日", "6=土曜日"}},
      {5, u' ', 16, {"0= なし", "1= 1個", "9= 9個", "10=10個", "15=15個"}},
      {6, u' ', 4, {"0=10,000", "1=1,000", "2=100", "3=1"}},
      {7, u' ', 0, {}},
      {12, u' ', 3, {"0=日本円(円)\tJP", "2=ユーロ(€)\tEU"}},
      {12, u'1', 2, {"0=米ドル($)\tUS"}},
      {14, u' ', 3, {"0=トヨタ\t10001", "1=債券Ｘ\t30001", "2=金\t40001"}},
      {14, u'N', 4, {"3=新しい銘柄を作る．．．\tN"}},
      {15, u'1', 18, {"0=買い\t" + TRTypeToCode(ttBuy), "12=信用取引：売り\t" + TRTypeToCode(ttCreSell),
                      "17=その他の支出\t" + TRTypeToCode(ttExpend)}},
      {15, u'2', 18, {"12=信用取引：売り\t" + TRTypeToCode(ttCreSell)}},
      {15, u'4', 11, {"4=分配\t" + TRTypeToCode(ttDis), "5=金融商品：売り\t" + TRTypeToCode(ttCreSell)}},
      {15, u'0', 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " opt " << char(c.opt.unicode()));
    // The old entry proves that the list is replaced and not appended to; kind 7 must leave it
    // empty.
    QStringList list{"old"};
    MakeFixedPickList(list, c.kind, c.opt);
    // Stops here on a wrong count, as the probes below index the list without a check.
    ASSERT_EQ(list.size(), c.count);
    for (const QString& probe : c.probes) {
      // The text after the first = is taken untrimmed, since some entries begin with a padding
      // blank.
      const int index = probe.section(u'=', 0, 0).toInt();
      EXPECT_EQ(list[index].toStdString(), probe.section(u'=', 1).toStdString());
    }
  }
}

TEST_F(PickListsTest, RetiredBrandsLeaveOnlyTheNewBrandEntry) {
  // Field 8 set to 1 takes a brand out of the list, as it does for the fund in the catalogue.
  for (int i = 0; i < BrandList->Count(); ++i) BrandList->Put(i, SetTabField((*BrandList)[i], 8, "1"));
  QStringList list;
  MakeFixedPickList(list, 14, u'N');
  EXPECT_EQ(list, QStringList{"新しい銘柄を作る．．．\tN"});
}

TEST_F(PickListsTest, CurrencyDefinitionsOfTheInstallation) {
  // The closing slash is needed because the file name is appended directly.
  ResourcePath = nktest::MakeScratchSubdir("resource") + "/";
  QStringList list{"old"};
  MakeFixedPickList(list, 13, u' ');
  EXPECT_TRUE(list.isEmpty());  // no file

  ASSERT_TRUE(nktest::WriteAllBytes(ResourcePath + "Resource.btf",
                                    "[SYSTEM]\r\nBASEMTYPE=Yen\r\n[MTYPES]\r\nYen=JPY,\\,0\r\nDollar=USD,$,2\r\n"));
  MakeFixedPickList(list, 13, u' ');
  // Entries keep the order of the file, Yen before Dollar, and show the name and the code without
  // the symbol and the decimals.
  EXPECT_EQ(list, (QStringList{"Yen（JPY）", "Dollar（USD）"}));
}

}  // namespace
