// The cash-flow accounts: what the check list offers, a checked folder storing its accounts, an
// investment account stored as its deposit account, an unchanged OK, no asset account at all.
#include <QPushButton>

#include "data/CatalogueAccess.h"
#include "entry/CashSet.h"
#include "platform/IniFile.h"
#include "store/Funcs.h"
#include "tests/entry/EntryDialogFixture.h"

namespace nktest {
namespace {

TEST_F(EntryDialogTest, CashListOffersAssetsOnlyWithTheInvestmentAccountAsItsDeposit) {
  const QStringList rows = nk::CashCheckRows(AccountList->Lines(), QStringLiteral("1A000001"));
  QStringList firsts;
  for (const QString& r : rows) firsts << GetTabField(r, 1);
  EXPECT_EQ(firsts, (QStringList{"-11H900000", "-21F000001", ".31A000001", ".31A000002", ".21A400003", ".21A000009"}));
  EXPECT_EQ(GetTabField(rows[4], 2), "証券(預り金)");
  EXPECT_EQ(GetTabField(rows[2], 4), "1");
  EXPECT_EQ(GetTabField(rows[3], 4), "");
  // An investment account kept under its own code shows checked as its deposit account.
  EXPECT_EQ(GetTabField(nk::CashCheckRows(AccountList->Lines(), QStringLiteral("1A000003"))[4], 4), "1");
}

TEST_F(EntryDialogTest, CheckedFolderAndInvestmentAccountAreStoredByTheirAccounts) {
  CashAccStr.clear();
  int result = -1;
  WhenShown<TCashSetForm>([](TCashSetForm& f) {
    Shot(&f, "cashset.png");
    ClickBox(f.AccFrame, LineOfCode(f.Rows, "1F000001"));  // the bank folder
    ClickBox(f.AccFrame, LineOfCode(f.Rows, "1A400003"));  // the investment account's deposit
    Click(f.OKBtn);
  });
  result = ExecuteCashSet();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(CashAccStr, "1A000001;1A000002;1A400003");
  EXPECT_TRUE(DataChanged);
  EXPECT_EQ(nk::MemIniFile(TempDBPath + "Nokaru.BTF").ReadString("SYSTEM", "CashAccStr", ""), CashAccStr);
  EXPECT_TRUE(IsCashAcc("1A400003"));
  EXPECT_FALSE(IsCashAcc("1A000009"));
}

TEST_F(EntryDialogTest, UnchangedOkAndCancelGiveTwoWithoutAChange) {
  CashAccStr = QStringLiteral("1A000001;1A400003");
  for (const char* button : {"OKBtn", "CancelBtn"}) {
    DataChanged = false;
    WhenShown<TCashSetForm>([button](TCashSetForm& f) { Click(f.findChild<QPushButton*>(button)); });
    EXPECT_EQ(ExecuteCashSet(), 2) << button;
    EXPECT_FALSE(DataChanged) << button;
  }
  // A stored code no longer in the list is dropped by the next change.
  CashAccStr = QStringLiteral("1A000001;1A999999");
  WhenShown<TCashSetForm>([](TCashSetForm& f) {
    ClickBox(f.AccFrame, LineOfCode(f.Rows, "1A000001"));
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteCashSet(), 1);
  EXPECT_EQ(CashAccStr, "");
}

TEST_F(EntryDialogTest, NoAssetAccountGivesAMessageAndNoDialog) {
  AccountList->Assign(Rows({u"-00H900000|アカウントの残高||0H", u"-12H900000|負債アカウント||2H",
                           u".22A000007|カード||21||2020/01/01|0"}));
  ScopedMessageResponder answers;
  EXPECT_EQ(ExecuteCashSet(), 0);
  EXPECT_EQ(answers.Texts(), QStringList{"資産アカウントは作成されていません。"});
}

}  // namespace
}  // namespace nktest
