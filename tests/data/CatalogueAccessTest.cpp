// Catalogue rows, tree walks and accessors on the shared fixture catalogue.
#include <gtest/gtest.h>

#include "CatalogueFixture.h"
#include "data/Catalogue.h"
#include "data/CatalogueAccess.h"
#include "data/CatalogueTree.h"
#include "store/Common.h"
#include "store/Funcs.h"

namespace {

using nktest::CatalogueTest;

TEST_F(CatalogueTest, BrandListTextRoundTrip) {
  for (const QString& row : BrandList->Lines()) {
    const QString text = BrandToListText(row);
    EXPECT_EQ(ListTextToBrand(text, GetTabField(row, 8)), row) << row.toStdString();
  }
  EXPECT_EQ(BrandToListText((*BrandList)[0]), "10001\t株式　:　トヨタ\t7203\t日本円(円)\t0\tJP\t1\t0");
  EXPECT_EQ(GetTabField(BrandToListText((*BrandList)[3]), 2), "その他 : 金");
  // A currency that is not in the list leaves an empty caption.
  EXPECT_EQ(GetTabField(BrandToListText((*BrandList)[2]), 4), "()");
  EXPECT_EQ(GetTabField(BrandToListText("50001\tX"), 2), "　　　:　X");
  // The caption's length depends on the key: six characters for kind 4, five otherwise.
  EXPECT_EQ(GetTabField(ListTextToBrand("40001\tABCDEFGH", "0"), 2), "GH");
  EXPECT_EQ(GetTabField(ListTextToBrand("10001\tABCDEFGH", "1"), 2), "FGH");
  EXPECT_EQ(GetTabField(ListTextToBrand("10001\tABCDEFGH", "1"), 8), "1");
}

TEST_F(CatalogueTest, ShortRowsAndEmptyCodesNeverMatch) {
  AccountList->Add(QStringLiteral(".2\tshort row"));
  EXPECT_EQ(nk::RowCode(".2\tshort row"), "");
  EXPECT_EQ(nk::RowCode(".31A000001\tx"), "1A000001");
  EXPECT_EQ(nk::RowCode(".31A00\t0001"), "");
  EXPECT_EQ(nk::IndexOfCode(*AccountList, ""), -1);
  EXPECT_EQ(nk::IndexOfCode(*AccountList, "1A0"), -1);
  EXPECT_EQ(nk::IndexOfCode(*AccountList, "1A000001"), 3);
  EXPECT_EQ(GetAccMType(""), "JP");
}

TEST_F(CatalogueTest, CodeListMembership) {
  EXPECT_TRUE(nk::CodeInList("1A000003", "1A000001;1A000003"));
  EXPECT_FALSE(nk::CodeInList("1A00000", "1A000001;1A000003"));
  EXPECT_FALSE(nk::CodeInList("", "1A000001;;1A000003"));
  EXPECT_FALSE(nk::CodeInList("", ""));
  EXPECT_FALSE(nk::CodeInList("1A000001", ""));
}

TEST_F(CatalogueTest, NewCodesTakeTheKeyWidthOfTheirList) {
  EXPECT_EQ(nk::NewCode(*AccountList, "1A5"), "1A500008");
  EXPECT_EQ(nk::NewCode(*AccountList, "2A0"), "2A000009");
  EXPECT_EQ(nk::NewCode(*AccountList, "1F0"), "1F000002");
  EXPECT_EQ(nk::NewCode(*CategoryList, "9A7"), "9A700004");
  EXPECT_EQ(nk::NewCode(*BrandList, "2"), "20002");
  EXPECT_EQ(nk::NewCode(*BrandList, "3"), "30002");
}

TEST_F(CatalogueTest, ParentIndex) {
  const QStringList& rows = AccountList->Lines();
  int i = 7;  // brand row at level 3 under the investment account at level 2
  EXPECT_TRUE(GetParentIndex(rows, u'2', i));
  EXPECT_EQ(i, 5);
  EXPECT_FALSE(GetParentIndex(rows, u'2', i));  // level 2 is not above level 2
  EXPECT_EQ(i, 5);
  i = 5;
  EXPECT_TRUE(GetParentIndex(rows, u'1', i));
  EXPECT_EQ(i, 1);
  i = 1;
  EXPECT_FALSE(GetParentIndex(rows, u'1', i));
  i = 1;
  EXPECT_TRUE(GetParentIndex(rows, u'0', i));
  EXPECT_EQ(i, 0);
  i = 99;
  EXPECT_FALSE(GetParentIndex(rows, u'0', i));
  EXPECT_EQ(i, 99);
  const QStringList orphan = {".3x", ".3y"};
  i = 1;
  EXPECT_FALSE(GetParentIndex(orphan, u'0', i));
  EXPECT_EQ(i, 0);
}

TEST_F(CatalogueTest, InvestmentAccountAboveARow) {
  struct Case {
    const char* code;
    const char* invCode;
    int index;
  };
  const Case cases[] = {
      {"1A400003", "1A000003", 5}, {"1A500005", "1A000003", 5}, {"1S400003", "1A000003", 5},
      {"1A500006", "1I000001", 11},  // a brand row under a clean-up row ends at the clean-up row
      {"1I000001", "1I000001", 11}, {"1A000001", "1A000001", 3}, {"9Z999999", "9Z999999", -1},
  };
  for (const Case& c : cases) {
    QString row, inv;
    int index;
    FindInvestAccRow(c.code, row, index, inv);
    EXPECT_EQ(inv, c.invCode) << c.code;
    EXPECT_EQ(index, c.index) << c.code;
    EXPECT_EQ(row, index < 0 ? QString() : (*AccountList)[index]) << c.code;
  }
  EXPECT_TRUE(HasMinusMember("1A000001;2A000007"));
  EXPECT_TRUE(HasMinusMember("6A000001;7A000001"));
  EXPECT_FALSE(HasMinusMember("1A000001;6A000001"));
  EXPECT_FALSE(HasMinusMember(""));
}

TEST_F(CatalogueTest, AccountCurrency) {
  struct Case {
    const char* code;
    const char* mtype;
  };
  const Case cases[] = {
      {"1A000001", "JP"}, {"1A000002", "US"},
      {"1A400003", "US"},  // a deposit row takes its investment account's currency
      {"1A500004", "US"}, {"1S400003", "US"}, {"1A000003", "US"},
      {"1A500006", "EU"},  // under the clean-up row
      {"1I000001", "EU"},
      {"1A000009", "JP"},  // "00" is the base currency
      {"2A000007", "JP"},  // empty field
      {"4A100001", "JP"},  // calculation accounts count in the base currency
      {"1F000001", "JP"}, {"1A999999", "JP"}, {"00000000", "JP"}, {"", "JP"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetAccMType(c.code), c.mtype) << c.code;
}

TEST_F(CatalogueTest, BrandsAndDecimals) {
  QString brand, mtype, symbol;
  GetAccBrand("1A500004", QString(), brand);
  EXPECT_EQ(brand, "10001");
  GetAccBrand("1A500004", "x\tn\t20001", brand);
  EXPECT_EQ(brand, "20001");
  GetAccBrand("1A000001", QString(), brand);
  EXPECT_EQ(brand, "");

  GetBrandMType("20001", mtype);
  EXPECT_EQ(mtype, "US");
  GetBrandMType("30001", mtype);
  EXPECT_EQ(mtype, "JP");
  GetBrandMType("", mtype);
  EXPECT_EQ(mtype, "JP");
  int decimals = -1;
  GetBrandMTypeData("40001", symbol, decimals, mtype);
  EXPECT_EQ(mtype, "EU");
  EXPECT_EQ(symbol, "€");
  EXPECT_EQ(decimals, 3);

  EXPECT_TRUE(IsBaseMType(""));
  EXPECT_TRUE(IsBaseMType("00"));
  EXPECT_TRUE(IsBaseMType("JP"));
  EXPECT_FALSE(IsBaseMType("US"));
  BaseMTypeDecimals = 1;
  EXPECT_EQ(GetMTypeDecimals("JP"), 1);
  EXPECT_EQ(GetMTypeDecimals("US"), 2);
  EXPECT_EQ(GetMTypeDecimals("XX"), 0);

  struct Case {
    const char* code;
    int minDec, maxDec;
    const char* mtype;
  };
  const Case cases[] = {
      {"1A000002", 2, 2, "US"}, {"1A500004", 0, 6, "JP"}, {"1A400003", 2, 2, "US"},
      {"2A000007", 1, 1, "JP"}, {"6A000001", 1, 1, "JP"}, {"4A100001", 1, 1, "JP"},
  };
  for (const Case& c : cases) {
    int minDec = -1, maxDec = -1;
    GetAccDecimals(c.code, minDec, maxDec, mtype);
    EXPECT_EQ(minDec, c.minDec) << c.code;
    EXPECT_EQ(maxDec, c.maxDec) << c.code;
    EXPECT_EQ(mtype, c.mtype) << c.code;
  }
}

QString gSelectedRow;
QString SelectedRow() { return gSelectedRow; }

TEST_F(CatalogueTest, DefaultBrand) {
  QString brand;
  GetDefaultBrand(true, brand);
  EXPECT_EQ(brand, "10001");  // no viewer: the first brand

  nk::SetViewerSelectedAccRowHook(&SelectedRow);
  gSelectedRow = ".31A500006";
  GetDefaultBrand(true, brand);
  EXPECT_EQ(brand, "30001");
  GetDefaultBrand(false, brand);
  EXPECT_EQ(brand, "10001");
  gSelectedRow = ".31A500007";  // a retired brand is not preselected
  GetDefaultBrand(true, brand);
  EXPECT_EQ(brand, "10001");
  gSelectedRow = ".31A000001";
  GetDefaultBrand(true, brand);
  EXPECT_EQ(brand, "10001");
  nk::SetViewerSelectedAccRowHook(nullptr);

  for (int i = 0; i < BrandList->Count(); ++i) BrandList->Put(i, SetTabField((*BrandList)[i], 8, "1"));
  GetDefaultBrand(false, brand);
  EXPECT_EQ(brand, "");
}

TEST_F(CatalogueTest, CashAccounts) {
  EXPECT_TRUE(IsCashAcc("1A000001"));
  EXPECT_TRUE(IsCashAcc("1A400003"));  // deposit row counts as its investment account
  EXPECT_FALSE(IsCashAcc("1A000002"));
  EXPECT_FALSE(IsCashAcc(""));
  CashAccStr = "1A400003";
  EXPECT_TRUE(IsCashAcc("1A400003"));
  CashAccStr.clear();
  EXPECT_FALSE(IsCashAcc(""));
  EXPECT_FALSE(IsCashAcc("1A000001"));
}

TEST_F(CatalogueTest, ExistenceTests) {
  EXPECT_TRUE(ExistLoanAcc());
  EXPECT_TRUE(ExistBrandAcc());
  EXPECT_TRUE(ExistStockBrandAcc());
  for (int i = AccountList->Count() - 1; i >= 0; --i) {
    const QString code = nk::RowCode((*AccountList)[i]);
    if (code == "1A500004" || code == "1A500005" || code == "2A000008") AccountList->Delete(i);
  }
  EXPECT_FALSE(ExistLoanAcc());
  EXPECT_TRUE(ExistBrandAcc());
  EXPECT_FALSE(ExistStockBrandAcc());
}

}  // namespace

// The rate notice is raised once for a line in a foreign currency, through the account or, for a
// base-currency account, through the brand; never when the notice is turned off.
TEST_F(CatalogueTest, RateNoticeForForeignCurrencies) {
  struct Case {
    const char* account;
    const char* brand;
    bool rateMsg;
    bool pending;
  };
  const Case cases[] = {
      {"1A000001", "", true, false},      {"1A000002", "", true, true},
      {"1A000001", "10001", true, false}, {"1A000001", "20001", true, true},
      {"1A000002", "", false, false},     {"", "", true, false},
  };
  const bool savedRateMsg = RateMsg;
  for (const Case& c : cases) {
    RateMsg = c.rateMsg;
    RateMsgPending = false;
    CheckRateMsg(c.account, c.brand);
    EXPECT_EQ(RateMsgPending, c.pending) << c.account << " " << c.brand;
  }
  RateMsg = true;
  RateMsgPending = true;  // a pending notice stays pending
  CheckRateMsg("1A000001");
  EXPECT_TRUE(RateMsgPending);
  RateMsg = savedRateMsg;
  RateMsgPending = false;
}
