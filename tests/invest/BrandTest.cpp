// The brand dialog: a new brand's market and key, the price-unit factors and the rescaling of
// stored prices, a held brand's fixed currency and refused deletion, an unchanged change, and the
// end of a kind's serials.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "controls/CompoEsControls.h"
#include "controls/EditEs.h"
#include "data/Catalogue.h"
#include "invest/Brand.h"
#include "store/Funcs.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nktest::Click;
using nktest::InvestDialogTest;
using nktest::WhenShown;

// A unit code acts as a power of ten, and the factor is 10 to the power of the new code minus the
// old one: "2" to "0" gives 1/100, "0" to "4" gives 10,000倍. An unchanged unit or the unknown code
// "9" gives an empty text.
TEST(BrandUnits, FactorOfEveryUnitChange) {
  struct Case {
    const char* from;
    const char* to;
    const char* factor;
  };
  const Case cases[] = {
      {"2", "0", "1/100"},   {"2", "3", "10倍"},     {"2", "4", "100倍"},     {"3", "0", "1/1000"},
      {"3", "2", "1/10"},    {"3", "4", "10倍"},     {"4", "0", "1/10000"},   {"4", "2", "1/100"},
      {"4", "3", "1/10"},    {"0", "2", "100倍"},    {"0", "3", "1,000倍"},   {"0", "4", "10,000倍"},
      {"2", "2", ""},        {"9", "0", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(nk::BrandUnitFactorText(c.from, c.to), QString::fromUtf8(c.factor)) << c.from << " -> " << c.to;
  // Index and code must be inverse to each other for the four units; an unknown code such as "7"
  // falls back to index 0.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(nk::BrandUnitIndex(nk::BrandUnitCode(i)), i);
  EXPECT_EQ(nk::BrandUnitIndex("7"), 0);
}

TEST(BrandKeys, NextSerialAndTheEndOfAKind) {
  // The key is the kind's digit plus a four-digit serial, one above the highest of that kind:
  // 10007 leads to 10008, and 20009 is passed over as another kind. A kind without brands starts
  // at 0001.
  EXPECT_EQ(nk::NewBrandKey(u'1', {"10001", "10007", "20009"}), "10008");
  EXPECT_EQ(nk::NewBrandKey(u'3', {"10001"}), "30001");
  // Past 9999 the lowest free serial is taken, never a sixth character.
  EXPECT_EQ(nk::NewBrandKey(u'4', {"40001", "49999"}), "40002");
  QStringList full;
  for (int s = 1; s <= 9999; ++s) full << QStringLiteral("4%1").arg(s, 4, 10, QChar(u'0'));
  // With all 9999 serials of kind 4 taken the result is an empty key, which callers have to treat
  // as a refusal. The same list leaves kind 1 free to start at 10001.
  EXPECT_EQ(nk::NewBrandKey(u'4', full), "");
  EXPECT_EQ(nk::NewBrandKey(u'1', full), "10001");
}

TEST_F(InvestDialogTest, NewBrandWithoutCodeHasNoMarketAndACodeSelectsTosho) {
  nktest::ScopedMessageResponder answers;
  // Neither the stored "no market" value -1 nor a button index, so a handler that did not run
  // shows up in the check below.
  int marketWhileTyping = -2;
  // The handler is set up before the call that opens the dialog, because that call comes back only
  // with the dialog's result.
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    EXPECT_EQ(f.HeaderPanel->text(), "新しい銘柄を登録する");
    EXPECT_FALSE(f.PlaceGroup->isEnabled());
    nktest::TypeText(f.NameEdit, QStringLiteral("ソニー"));
    Click(f.OKBtn);
  });
  QString key;
  ASSERT_EQ(AddBrandFromDialog("Trading", key), mrOk);
  EXPECT_EQ(key, "10002");
  // Without a code the fourth field, the market, is stored as -1.
  EXPECT_EQ(BrandList->DataOfKey("10002"), "10002\tソニー\t\t-1\tJP\t0\t0\t0");

  WhenShown<TBrandForm>([&](TBrandForm& f) {
    nktest::TypeText(f.NameEdit, QStringLiteral("任天堂"));
    nktest::TypeText(f.CodeEdit, QStringLiteral("7974"));
    // Read before OK is clicked: typing the code is what selects the market, not the closing of
    // the dialog.
    marketWhileTyping = f.PlaceGroup->ItemIndex();
    Click(f.OKBtn);
  });
  QString text;
  ASSERT_EQ(ExecuteBrand("Account", emAdd, text), mrOk);
  EXPECT_EQ(marketWhileTyping, 0);
  // The caller gets the list text, with kind and name joined and the currency spelled out, not the
  // stored row. Serial 10003 follows the 10002 added above.
  EXPECT_EQ(text, "10003\t株式　:　任天堂\t7974\t日本円(円)\t0\tJP\t0\t0");
}

TEST_F(InvestDialogTest, MissingNameKeepsTheDialogOpen) {
  nktest::ScopedMessageResponder answers;
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    // A full-width and an ordinary space together still count as no name.
    nktest::TypeText(f.NameEdit, QStringLiteral("　 "));
    Click(f.OKBtn);
    EXPECT_TRUE(f.isVisible());
    // The refused OK leaves the dialog open, so it must be cancelled for the call below to return.
    Click(f.CancelBtn);
  });
  QString text;
  EXPECT_EQ(ExecuteBrand("Trading", emAdd, text), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"銘柄名を入力してください。"});
}

TEST_F(InvestDialogTest, FundUnitChangeRescalesStoredPricesAndTradePrices) {
  form_->PutBRate("20002", "2024/01/05", 12000);
  form_->PutBRate("20002", "2024/02/05", 13000);
  // 20000 units at 12000 per 10,000 make the amount of 24000.
  Write("000000010000", Trade("2024/01/05", ttBuy, "20002", 20000, 12000, -24000, nktest::kDeposit2));
  nktest::ScopedMessageResponder answers(mrOk);
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    EXPECT_TRUE(f.BUnitEdit->isVisible());
    EXPECT_EQ(f.BUnitEdit->text(), "10,000");
    f.BUnitEdit->setFocus();
    QTest::keyClick(f.BUnitEdit, Qt::Key_Down);
    EXPECT_TRUE(nktest::PickLine(3));
    EXPECT_EQ(f.BUnitEdit->text(), "1");
    Click(f.OKBtn);
  });
  // A change that rescales prices returns mrRetry, whereas a mere change of name returns mrOk.
  EXPECT_EQ(ChangeBrandFromViewer("20002"), mrRetry);
  ASSERT_GE(answers.Texts().size(), 2);
  EXPECT_EQ(answers.Texts()[0], "単位が変更されました。\r登録済みの単価（相場価格）は1/10000に変更されます。");
  EXPECT_EQ(answers.Texts()[1], "登録済みの単価（相場価格）を変更しました。");
  EXPECT_EQ(GetTabField(BrandList->DataOfKey("20002"), 7), "0");
  EXPECT_DOUBLE_EQ(form_->GetBRate("20002", "2024/01/05"), 1.2);
  // No price is stored for this day, so the one of 2024/02/05 applies: 13000 / 10,000 = 1.3. It
  // also shows that every stored day was rescaled, not just the first.
  EXPECT_DOUBLE_EQ(form_->GetBRate("20002", "2024/03/01"), 1.3);
  TTradeData d;
  form_->TradeRead("000000010000", d);
  // The price kept in the trade itself is divided too, from 12000 to 1.2.
  EXPECT_DOUBLE_EQ(d.BBRate, 1.2);
}

TEST_F(InvestDialogTest, DeclinedUnitChangeKeepsTheDialogOpenAndThePrices) {
  form_->PutBRate("20002", "2024/01/05", 12000);
  // This answer declines the question about the rescaling.
  nktest::ScopedMessageResponder answers(mrCancel);
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    QTest::keyClick(f.BUnitEdit, Qt::Key_Down);
    nktest::PickLine(2);
    Click(f.OKBtn);
    EXPECT_TRUE(f.isVisible());
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ChangeBrandFromViewer("20002"), mrCancel);
  // The question stands alone: no report of changed prices follows it.
  EXPECT_EQ(answers.Texts(), QStringList{"単位が変更されました。\r登録済みの単価（相場価格）は1/100に変更されます。"});
  EXPECT_DOUBLE_EQ(form_->GetBRate("20002", "2024/01/05"), 12000);
}

TEST_F(InvestDialogTest, HeldBrandKeepsItsCurrencyAndCannotBeDeleted) {
  nktest::ScopedMessageResponder answers;
  // Both flags start opposite to what is expected, so a handler that did not run fails the test.
  bool btnEnabled = true;
  bool unitShown = true;
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    btnEnabled = f.MTypeBtn->isEnabled();
    unitShown = f.BUnitEdit->isVisible();
    EXPECT_EQ(f.height(), nk::kBrandFormShortHeight);
    Click(f.OKBtn);
  });
  QString text = BrandToListText(BrandList->DataOfKey("10001"));
  const QString before = text;
  // OK without any change counts as a cancel and leaves the caller's text as it was.
  EXPECT_EQ(ExecuteBrand("Viewer", emRep, text), mrCancel);  // nothing changed
  EXPECT_FALSE(btnEnabled);
  EXPECT_FALSE(unitShown);
  EXPECT_EQ(text, before);

  WhenShown<TBrandForm>([&](TBrandForm& f) {
    EXPECT_FALSE(f.Panel1->isEnabled());
    // The refusal closes the dialog with mrCancel, so no click on Cancel is needed here.
    Click(f.OKBtn);
  });
  EXPECT_EQ(ExecuteBrand("BrandSet", emDel, text), mrCancel);
  ASSERT_EQ(answers.Texts().size(), 1);
  // The text between the two checked ends depends on the accounts that hold the brand.
  EXPECT_TRUE(answers.Texts()[0].startsWith("指定の銘柄は "));
  EXPECT_TRUE(answers.Texts()[0].endsWith(" の投資口座で使用しています。\r\r投資口座の取引銘柄を削除してから、銘柄を削除してください。"));

  // A brand nobody holds may go.
  QString gold = BrandToListText(BrandList->DataOfKey("40001"));
  WhenShown<TBrandForm>([&](TBrandForm& f) { Click(f.OKBtn); });
  EXPECT_EQ(ExecuteBrand("BrandSet", emDel, gold), mrOk);
}

TEST_F(InvestDialogTest, ChangedNameIsReturnedWithTheSameKey) {
  nktest::ScopedMessageResponder answers;
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    // Selecting the old name first makes the typed text replace it instead of adding to it.
    f.NameEdit->selectAll();
    nktest::TypeText(f.NameEdit, QStringLiteral("金地金"));
    Click(f.OKBtn);
  });
  EXPECT_EQ(ChangeBrandFromViewer("40001"), mrOk);
  EXPECT_EQ(BrandList->DataOfKey("40001"), "40001\t金地金\tG01\t0\tEU\t0\t0\t0");
}

TEST_F(InvestDialogTest, BrandListNumbersFromItsOwnListAndAFullKindIsRefused) {
  nktest::ScopedMessageResponder answers;
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    Click(f.KindGroup->Buttons(2));
    nktest::TypeText(f.NameEdit, QStringLiteral("国債"));
    Click(f.OKBtn);
  });
  QString text;
  // Serials are counted in the list passed in, here up to 30002, which gives 30003.
  EXPECT_EQ(ExecuteBrand("BrandSet", emAdd, text, {"30001", "30002"}), mrOk);
  EXPECT_EQ(GetTabField(text, 1), "30003");

  // Starts at 2 because 40001 is already there; afterwards kind 4 has no free serial.
  for (int s = 2; s <= 9999; ++s) BrandList->Add(QStringLiteral("4%1\tx\t\t-1\tJP\t0\t0\t0").arg(s, 4, 10, QChar(u'0')));
  bool stayed = false;
  WhenShown<TBrandForm>([&](TBrandForm& f) {
    Click(f.KindGroup->Buttons(3));
    nktest::TypeText(f.NameEdit, QStringLiteral("プラチナ"));
    Click(f.OKBtn);
    stayed = f.isVisible();
    Click(f.CancelBtn);
  });
  QString key;
  EXPECT_EQ(AddBrandFromDialog("Trading", key), mrCancel);
  EXPECT_TRUE(stayed);
  // A refused brand must leave the caller's key untouched.
  EXPECT_TRUE(key.isEmpty());
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith("この種類の銘柄は、これ以上登録できません。"));
}

}  // namespace
