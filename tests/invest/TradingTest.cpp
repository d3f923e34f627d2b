// The trade dialog: layout by trade type, the write-back, the holding and position checks, the
// free-trade question, the start-date warnings, a foreign brand without a rate, a margin sell
// with buy-backs, and the holdings seen again after the account wizard stored some.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include "controls/CompoEsCalc.h"
#include "controls/CompoEsControls.h"
#include "controls/EditGrid.h"

#include "controls/EditEs.h"
#include "controls/LPopList.h"
#include "data/AmountRange.h"
#include "data/CatalogueTrees.h"
#include "data/LineOrders.h"
#include "invest/Brand.h"
#include "invest/Rate.h"
#include "invest/Trading.h"
#include "platform/Fonts.h"
#include "store/FuncsScreen.h"
#include "controls/PopList.h"
#include "store/Funcs.h"
#include "tests/common/DayLines.h"
#include "tests/common/UserInput.h"
#include "tests/invest/InvestDialogFixture.h"

namespace {

using nk::FieldState;
using nktest::Click;
using nktest::InvestDialogTest;
using nktest::TypeText;
using nktest::WhenShown;

// Drives the trade dialog as a user would and checks what it shows, what it refuses and what it
// writes back into the trade record. Two plain tests cover the layout and wording functions; the
// others run on a fixture. Because ExecuteTrading returns only once the dialog has closed, a test
// first registers a WhenShown callback that types, clicks and closes the window, then calls
// ExecuteTrading and checks the result code and the record. A message responder created beforehand
// answers the message boxes and keeps their texts. TradingTest feeds holdings and open positions
// to the dialog from its own members, while TradingHoldingsTest stores them as trades.
TEST(TradeLayouts, QuantityLabelAndFieldsByType) {
  struct Case {
    TTRType type;
    const char* prefix;
    bool count;
    FieldState price, value;
    bool costs, all;
  };
  using S = FieldState;
  // The amount column follows from the quantity and price columns: where both are entered the
  // amount is computed and therefore ReadOnly, and where there is neither, as for ttDiv and
  // ttExpend, it is Enabled for typing. A split or decrease takes a quantity alone. Only the two
  // closing types, ttBuyBack and ttSellBack, have the last flag set, which makes their tables
  // cover all trades instead of stopping at the trade date.
  const Case cases[] = {
      {ttMove, "移動", true, S::Hidden, S::Hidden, false, false},
      {ttBuyBack, "買戻し", true, S::Enabled, S::ReadOnly, true, true},
      {ttSellBack, "売戻し", true, S::Enabled, S::ReadOnly, true, true},
      {ttBuy, "購入", true, S::Enabled, S::ReadOnly, true, false},
      {ttCreBuy, "購入", true, S::Enabled, S::ReadOnly, true, false},
      {ttSell, "売却", true, S::Enabled, S::ReadOnly, true, false},
      {ttRepay, "償還", true, S::Enabled, S::ReadOnly, true, false},
      {ttSplit, "増加", true, S::Disabled, S::Disabled, true, false},
      {ttDec, "減少", true, S::Disabled, S::Disabled, true, false},
      {ttDiv, "", false, S::Disabled, S::Enabled, true, false},
      {ttExpend, "", false, S::Disabled, S::Enabled, false, false},
  };
  for (const Case& c : cases) {
    const nk::TradeLayout l = nk::TradeTypeLayout(c.type);
    EXPECT_EQ(l.countPrefix, QString::fromUtf8(c.prefix)) << c.type;
    EXPECT_EQ(l.countEnabled, c.count) << c.type;
    EXPECT_EQ(l.price, c.price) << c.type;
    EXPECT_EQ(l.brandValue, c.value) << c.type;
    EXPECT_EQ(l.costsEnabled, c.costs) << c.type;
    EXPECT_EQ(l.allTrades, c.all) << c.type;
  }
  EXPECT_EQ(nk::QuantityWordsOf("1").word, "株数");
  EXPECT_EQ(nk::QuantityWordsOf("3").holding, "保有口数");
  EXPECT_EQ(nk::QuantityWordsOf("4").label, "数  量");
  // The side named is that of the position being closed, not of the trade itself: a buy-back
  // closes a margin sell, so it gives the sell wording, and a sell-back gives the buy wording.
  // With the last argument true the short form comes back.
  EXPECT_EQ(nk::PositionSideName(ttBuyBack, "1", false), "信用売り");
  EXPECT_EQ(nk::PositionSideName(ttSellBack, "2", true), "金買");
}

TEST(TradeTexts, StartDateWarningsOfBothAccounts) {
  // The first argument chooses between the trade's own account and the target account of a move,
  // which changes the opening words. With the last argument false the added paragraph beginning
  // また、 must be left out.
  const QString own = nk::StartDateWarning(false, "2019/05/01", "証券２", false);
  EXPECT_TRUE(own.startsWith("投資アカウント(口座)の開始日： 2019/05/01 より前の日付が設定されています。\r\r投資アカウントの開始日より前"));
  EXPECT_TRUE(own.contains("マネービュアー上で 証券２ をダブルクリックし、\r"));
  EXPECT_FALSE(own.contains("また、"));
  EXPECT_TRUE(own.endsWith("開始残高を変更します。\r\rデータを登録してもいいですか？"));
  const QString target = nk::StartDateWarning(true, "2020/01/01", "証券", true);
  EXPECT_TRUE(target.startsWith("移動先投資アカウント(口座)の開始日： 2020/01/01 より前の日付が設定されています。\r\r投資アカウントトの開始日"));
  EXPECT_TRUE(target.contains("（投資アカウントの開始日より後に取得した銘柄は、保有銘柄を削除し、投資の登録画面で登録してください）\r\rデータを登録してもいいですか？"));
}

class TradingTest : public InvestDialogTest {
 protected:
  // The base set-up runs first, so that nothing it puts into InvestServices can replace the
  // callbacks installed here. The lambdas read held and positions at the moment of the call, so a
  // test may change either between two dialogs without installing anything again.
  void SetUp() override {
    InvestDialogTest::SetUp();
    nk::InvestServices().InvestTableMake = [this](TDateTime d, const QString& key) { builds << nk::DateToText(d) + " " + key; };
    nk::InvestServices().GetInvestCount = [this](const QString&, const QString&, const QString&) { return held; };
    // Stands in for the search for open margin positions: it hands out the prepared lines and
    // returns the quantity still open. Field 4 is the original quantity and field 7 the part
    // already closed, so a line with 500 and 200 adds 300. An empty list gives 0.
    nk::InvestServices().GetInvestChargeCount = [this](TDateTime, const QString&, const QString&, TTRType, const QString&,
                                                       QStringList& list) {
      list = positions;
      double sum = 0;
      for (const QString& l : list) sum += ParseFloat(GetTabField(l, 4)) - ParseFloat(GetTabField(l, 7));
      return sum;
    };
  }
  // Fills only what the dialog needs to open: date, account, brand and type. Quantity, price, fees
  // and amounts are left for the dialog to write, so a value found in the record after mrOk came
  // from the entry fields.
  static TTradeData NewTrade(TTRType type, const QString& brand, const QString& acc = nktest::kDeposit2) {
    TTradeData d;
    d.RDate = "2024/05/10";
    d.AccNo = acc;
    d.Brand = brand;
    d.TRType = type;
    return d;
  }
  QStringList builds;
  double held = 0;
  QStringList positions;
};

TEST_F(TradingTest, PurchaseWritesBackQuantityPriceAndRoundedAmount) {
  nktest::ScopedMessageResponder answers;
  QString unitLabel, countLabel;
  // Must be registered before ExecuteTrading, which does not return while the dialog is open.
  // Label texts are copied into locals here so that they can be compared after the window has
  // closed.
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    EXPECT_FALSE(f.DeleteBtn->isEnabled());
    countLabel = f.CountLabel->text();
    unitLabel = f.BRateLabel2->text();
    EXPECT_FALSE(f.IValueEdit->isVisible());
    TypeText(f.CountEdit, "20000");
    TypeText(f.BRateEdit, "12345");
    TypeText(f.Cost1Edit, "500");
    TypeText(f.NotesEdit, "積立");
    Click(f.OKBtn);
  });
  TTradeData d = NewTrade(ttBuy, "20002");
  ASSERT_EQ(ExecuteTrading("000000000000", d), mrOk);
  EXPECT_EQ(countLabel, "購入口数");
  EXPECT_EQ(unitLabel, "(10,000口当り)");
  EXPECT_DOUBLE_EQ(d.BCount, 20000);
  EXPECT_DOUBLE_EQ(d.BBRate, 12345);
  // The price of this fund is quoted per 10,000 units, so the amount is 20,000 × 12,345 / 10,000 =
  // 24,690. The fee of 500 is kept apart in ICost1 and is not added to either amount.
  EXPECT_EQ(d.BValue, Currency::FromInt(24690));
  EXPECT_EQ(d.IValue, Currency::FromInt(24690));
  EXPECT_EQ(d.ICost1, Currency::FromInt(500));
  EXPECT_EQ(d.CatNo, "00000000");
  EXPECT_EQ(d.AccNo, nktest::kDeposit2);
  EXPECT_EQ(d.Notes, "積立");
  EXPECT_TRUE(answers.Texts().isEmpty());
}

TEST_F(TradingTest, SaleChecksTheHoldingAndAPurchaseAsksAboutAFreeTrade) {
  held = 50;
  nktest::ScopedMessageResponder answers([&](const nk::MessageRecord&) { return mrOk; });
  bool stayed = false;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    EXPECT_EQ(f.SCountValue->text(), "50");
    EXPECT_EQ(f.SCountLabel->text(), "保有株数");
    // 80 is more than the 50 held, so OK must show the message and leave the window open. The
    // callback then cancels, which is what lets ExecuteTrading return.
    TypeText(f.CountEdit, "80");
    TypeText(f.BRateEdit, "2000");
    Click(f.OKBtn);
    stayed = f.isVisible();
    Click(f.CancelBtn);
  });
  TTradeData d = NewTrade(ttSell, "10001");
  EXPECT_EQ(ExecuteTrading("000000000000", d), mrCancel);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(answers.Texts(), QStringList{"取引数量は、保有数量を超えることはできません。"});

  // Nothing held: entering the quantity of a sale says so.
  held = 0;
  // The same responder serves both dialogs, so the first refusal has to be dropped here. Otherwise
  // the exact comparison at the end would find two messages instead of one.
  nk::ClearShownMessages();
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    Click(f.CountEdit);
    // Lets events queued by entering the quantity field run before the focus is checked. With
    // nothing held the dialog sends the user back to the date, since an earlier or later day may
    // have a holding.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.DateEdit->hasFocus());
    Click(f.CancelBtn);
  });
  EXPECT_EQ(ExecuteTrading("000000000000", d), mrCancel);
  EXPECT_EQ(answers.Texts(), QStringList{"指定の銘柄は、指定日現在では保有していません。\r日付または銘柄等を変更してください。"});
}

TEST_F(TradingTest, PriceZeroAsksWhetherToRegisterAFreeTrade) {
  // Both answers to the same question are tried. No keeps the window open, so the callback has to
  // cancel it and the result is mrCancel; Yes closes it with mrOk, and then there is no window
  // left to cancel.
  for (int answer : {mrNo, mrYes}) {
    nktest::ScopedMessageResponder answers(answer);
    bool stayed = false;
    WhenShown<TTradingForm>([&](TTradingForm& f) {
      TypeText(f.CountEdit, "100");
      Click(f.OKBtn);
      stayed = f.isVisible();
      if (stayed) Click(f.CancelBtn);
    });
    TTradeData d = NewTrade(ttBuy, "10001");
    EXPECT_EQ(ExecuteTrading("000000000000", d), answer == mrYes ? mrOk : mrCancel);
    EXPECT_EQ(stayed, answer == mrNo);
    EXPECT_EQ(answers.Texts(), QStringList{"単価が入力されていません。\r\r無償取引としてデータを登録してもいいですか？"});
  }
}

TEST_F(TradingTest, OneOpenPositionIsPreselectedAndItsQuantityIsTheLimit) {
  // One open position as a tab-separated line. Field 2 is the number of the trade that opened it,
  // which must end up in RActNo. Fields 4 and 7 give 500 - 200 = 300 still open, and at the price
  // of 1,000 in field 5 the value panel shows 300,000.
  positions = {"2024/04/01:  300株(単価:1,000) 信用売り\t000000050000\t55\t500\t1000\t-500000\t200"};
  nktest::ScopedMessageResponder answers;
  QString count, panel, date, side;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    count = f.CountEdit->text();
    panel = f.CreditCountPanel->text();
    date = f.CreditDateLabel->text();
    side = f.CreditBtn->text();
    EXPECT_EQ(f.CreditValuePanel->text(), "300,000");
    // The dialog has already filled in the open quantity of 300, so the text is selected for the
    // typing to replace it. 400 is refused and leaves the window open; 300 is accepted, which
    // shows that the limit itself is allowed.
    f.CountEdit->selectAll();
    TypeText(f.CountEdit, "400");
    TypeText(f.BRateEdit, "900");
    Click(f.OKBtn);
    f.CountEdit->selectAll();
    TypeText(f.CountEdit, "300");
    Click(f.OKBtn);
  });
  TTradeData d = NewTrade(ttBuyBack, "10001");
  ASSERT_EQ(ExecuteTrading("000000000000", d), mrOk);
  EXPECT_EQ(count, "300");
  EXPECT_EQ(panel, "300");
  EXPECT_EQ(date, "2024/04/01");
  EXPECT_EQ(side, "信売");
  EXPECT_EQ(answers.Texts(), QStringList{"取引数量は、信用売りの数量を超えることはできません。"});
  EXPECT_EQ(d.RActNo, "000000050000");
  EXPECT_DOUBLE_EQ(d.BCount, 300);
  ASSERT_FALSE(builds.isEmpty());
  // The dialog may build the same table more than once, and how often does not matter here. What
  // matters is that no other date or key was used: a closing builds up to 2100/01/01 rather than
  // up to the trade's own date, 2024/05/10.
  builds.removeDuplicates();
  EXPECT_EQ(builds, QStringList{"2100/01/01 510001"}) << "closings see every trade";
}

// The computed amount of a purchase, sale or margin sell is read-only on grey yet a tab stop; that
// of a buy-back or sell-back is skipped by Tab.
TEST_F(TradingTest, TabReachesTheComputedAmountExceptForClosings) {
  // The closing types need an open position and the sale needs a holding, so both are prepared
  // once for all the cases.
  positions = {"2024/04/01:  300株(単価:1,000) 信用売り\t000000050000\t55\t500\t1000\t-500000\t200"};
  held = 100;
  const struct {
    TTRType type;
    bool amountReached;
  } cases[] = {{ttBuy, true}, {ttSell, true}, {ttCreSell, true}, {ttBuyBack, false}, {ttSellBack, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    nktest::ScopedMessageResponder answers;
    bool reached = false;
    bool amountReadOnly = false;
    WhenShown<TTradingForm>([&](TTradingForm& f) {
      // Both conditions matter: a disabled field could never take the focus, so Tab would skip it
      // for every type and the difference between closings and the other trades would be lost.
      amountReadOnly = f.BValueEdit->isReadOnly() && f.BValueEdit->isEnabled();
      TypeText(f.BRateEdit, "900");
      // Tab is pressed in the price field, after a price has been typed, because the amount is the
      // stop expected next. The focus is read at once, before Cancel moves it.
      QTest::keyClick(f.BRateEdit, Qt::Key_Tab);
      reached = QApplication::focusWidget() == f.BValueEdit;
      Click(f.CancelBtn);
    });
    TTradeData d = NewTrade(c.type, "10001");
    ExecuteTrading("000000000000", d);
    EXPECT_TRUE(amountReadOnly);
    EXPECT_EQ(reached, c.amountReached);
  }
}

// The calculator button of the computed amount follows its field: usable beside a purchase's or
// a sale's amount, and Down in the field opens it as in every other amount; its result does not
// replace the amount that quantity and price give.
TEST_F(TradingTest, TheComputedAmountsCalculatorFollowsItsField) {
  positions = {"2024/04/01:  300株(単価:1,000) 信用売り\t000000050000\t55\t500\t1000\t-500000\t200"};
  held = 100;
  TCalcEs calc;
  // The dialog reaches its calculator through the global CalcPopup. It points at a local object
  // during this test, so that the callback can find the calculator's window, and has to be put
  // back at the end because calc dies with the test.
  TCalcEs* const saved = CalcPopup;
  CalcPopup = &calc;
  struct Case {
    TTRType type;
    bool byKey;  // Down in the amount instead of its button
  };
  for (const Case c : {Case{ttBuy, false}, Case{ttSell, false}, Case{ttBuyBack, false}, Case{ttBuy, true}, Case{ttBuyBack, true}}) {
    const TTRType type = c.type;
    SCOPED_TRACE(testing::Message() << int(type) << (c.byKey ? " by Down" : " by the button"));
    nktest::ScopedMessageResponder answers;
    bool buttonEnabled = false, calculatorShown = false;
    QString before, after;
    WhenShown<TTradingForm>([&](TTradingForm& f) {
      TypeText(f.CountEdit, "100");
      TypeText(f.BRateEdit, "900");
      QTest::keyClick(f.BRateEdit, Qt::Key_Tab);
      buttonEnabled = f.BValueBtn->isVisible() && f.BValueBtn->isEnabled();
      before = f.BValueEdit->text();
      // Owner of both timers. When it goes out of scope, a timer that has not fired yet is
      // cancelled, so the five-second one cannot run later against the locals it refers to.
      QObject timers;
      // Scheduled before the calculator is opened, because the call that opens it may not return
      // until it closes. The keys /2 and Return would change the amount if the result were taken
      // over, so an unchanged text proves that it is not.
      QTimer::singleShot(100, &timers, [&] {
        calculatorShown = calc.Form() != nullptr;
        if (!calculatorShown) return;
        for (char ch : std::string("/2")) QTest::keyClick(calc.Form()->windowHandle(), ch);
        QTest::keyClick(calc.Form()->windowHandle(), Qt::Key_Return);
      });
      // A way out if the keys above did not close the calculator: it is ended without a result, so
      // the test fails on its checks instead of hanging.
      QTimer::singleShot(5000, &timers, [&calc] {
        if (calc.Form()) calc.Form()->Finish(false);
      });
      if (c.byKey) {
        f.BValueEdit->setFocus();
        nktest::UserKey(f.BValueEdit, Qt::Key_Down);
      } else {
        Click(f.BValueBtn);
      }
      QTest::qWait(200);
      after = f.BValueEdit->text();
      Click(f.CancelBtn);
    });
    TTradeData d = NewTrade(type, "10001");
    ExecuteTrading("000000000000", d);
    EXPECT_TRUE(buttonEnabled);
    EXPECT_TRUE(calculatorShown);
    EXPECT_FALSE(before.isEmpty());
    // The amount stays what quantity and price give. Taking over a calculator result would leave a
    // stored amount that no longer matches the two fields it is computed from.
    EXPECT_EQ(after, before);
  }
  CalcPopup = saved;
}

TEST_F(TradingTest, TradesBeforeTheStartDateOfEitherAccountAreConfirmed) {
  nktest::ScopedMessageResponder answers(mrCancel);
  // The trade date 2019/01/10 lies before the account's start on 2019/05/01. The responder answers
  // Cancel, so nothing is registered and the focus goes to the date, the field to correct.
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    TypeText(f.CountEdit, "1");
    TypeText(f.BRateEdit, "100");
    Click(f.OKBtn);
    EXPECT_TRUE(f.DateEdit->hasFocus());
    Click(f.CancelBtn);
  });
  TTradeData d = NewTrade(ttBuy, "10001");
  d.RDate = "2019/01/10";
  EXPECT_EQ(ExecuteTrading("000000000000", d), mrCancel);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith("投資アカウント(口座)の開始日： 2019/05/01 より前の日付"));

  // A move into an account that starts later.
  held = 100;
  // Moves the start of the target deposit to 2024/06/01, after the trade date 2024/05/10. The
  // source account started earlier, so exactly one warning is expected, in the wording for the
  // target account.
  AccountList->Put(AccountList->IndexOfKey("1A400003"), ".31A400003\t預り金\t00000\t14\t\t2024/06/01\t0");
  nk::ClearShownMessages();
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    EXPECT_TRUE(f.ExAccEdit->isVisible());
    EXPECT_FALSE(f.BRateEdit->isVisible());
    TypeText(f.CountEdit, "10");
    Click(f.OKBtn);
    Click(f.CancelBtn);
  });
  TTradeData m = NewTrade(ttMove, "10001", nktest::kDeposit);
  // For a move, CatNo carries the account that receives the holding, while AccNo is the one it
  // leaves.
  m.CatNo = nktest::kDeposit2;
  EXPECT_EQ(ExecuteTrading("000000000000", m), mrCancel);
  ASSERT_EQ(answers.Texts().size(), 1);
  EXPECT_TRUE(answers.Texts()[0].startsWith("移動先投資アカウント(口座)の開始日： 2024/06/01 より前の日付"));
}

TEST_F(TradingTest, ForeignBrandWithoutARateOpensTheRateEntry) {
  nktest::ScopedMessageResponder answers;
  int redraws = 0;
  nk::InvestServices().BaseViewDisp = [&] { ++redraws; };
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    EXPECT_TRUE(f.IValueEdit->isVisible());
    EXPECT_EQ(f.BRateLabel->text(), "単価(€)");
    TypeText(f.CountEdit, "2");
    TypeText(f.BRateEdit, "100");
    // This test presses OK three times. The first is refused because the amount in yen is missing,
    // the second because the euro has no rate for the day, and only the third, with both supplied,
    // closes the dialog.
    Click(f.OKBtn);  // no rate: the account-currency amount stays 0
    f.IValueEdit->selectAll();
    TypeText(f.IValueEdit, "30000");
    // Has to be registered before the next OK, since the rate window opens from within that click.
    // The editor is placed on the grid cell first, so that there is a field to type 150 into.
    WhenShown<TRateForm>([&](TRateForm& r) {
      QCoreApplication::processEvents();
      r.RateFrame->PlaceEditor();
      TypeText(r.RateFrame->Edit, "150");
      Click(r.OKBtn);
    });
    Click(f.OKBtn);  // the rate message, then the rate entry
    EXPECT_TRUE(f.isVisible());
    Click(f.OKBtn);
  });
  TTradeData d = NewTrade(ttBuy, "40001");
  ASSERT_EQ(ExecuteTrading("000000000000", d), mrOk);
  ASSERT_EQ(answers.Texts().size(), 2);
  EXPECT_EQ(answers.Texts()[0], "預り金の出金額を日本円(円)で入力してください。");
  EXPECT_EQ(answers.Texts()[1], "ユーロの開始日の通貨レートは未登録です。\r\r開始日の通貨レートを登録してください。");
  EXPECT_EQ(redraws, 1);
  EXPECT_DOUBLE_EQ(form_->GetMRate("EU", "2024/05/10"), 150);
  // BValue is in the brand's currency, 2 × 100 = 200 euros, while IValue is the yen amount typed
  // by the user. The rate entered afterwards does not overwrite it; here 200 × 150 gives the same
  // 30,000.
  EXPECT_EQ(d.BValue, Currency::FromInt(200));
  EXPECT_EQ(d.IValue, Currency::FromInt(30000));
}

TEST_F(TradingTest, MarginSellWithBuyBacksOpensReadOnly) {
  Write("000000010000", Trade("2024/03/01", ttCreSell, "10001", 100, 1000, 100000, nktest::kDeposit2));
  TTradeData back = Trade("2024/04/01", ttBuyBack, "10001", 40, 900, -36000, nktest::kDeposit2);
  // This link ties the buy-back to the margin sell stored above. 40 of the 100 sold have been
  // closed through it, and that alone is what locks the sell against changes.
  back.RActNo = "000000010000";
  Write("000000020000", back);
  nktest::ScopedMessageResponder answers;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    EXPECT_FALSE(f.OKBtn->isEnabled());
    EXPECT_TRUE(f.DeleteBtn->isEnabled());
    EXPECT_EQ(f.TitleLabel1->text(), "買戻しデータを登録した信用売りのデータは変更できません。");
    EXPECT_EQ(f.TitleLabel2->text(), "変更したい場合は、買戻しデータを削除してから変更してください。");
    EXPECT_TRUE(f.ShortHelpBtn1->isVisible());
    // Every input is disabled, not merely read-only.
    for (QWidget* input : std::initializer_list<QWidget*>{f.DateEdit, f.CountEdit, f.BRateEdit, f.BValueEdit, f.NotesEdit,
                                                          f.GroupEdit, f.BrandBtn, f.CountBtn})
      EXPECT_FALSE(input->isEnabled());
    Click(f.DeleteBtn);
  });
  TTradeData d;
  form_->TradeRead("000000010000", d);
  // mrNo is the result for Delete, distinct from mrOk and mrCancel, so the caller can tell a
  // deletion from a change. Delete remains usable although every input is locked.
  EXPECT_EQ(ExecuteTrading("000000010000", d), mrNo);
}

// Leaving the date lays the dialog out again, for the new date; another brand kind clears the
// split, which "other" brands do not offer.
TEST_F(TradingTest, LeavingTheDateRebuildsTheTablesAndAnotherKindClearsTheSplit) {
  nktest::ScopedMessageResponder answers;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    f.DateEdit->setFocus();
    f.DateEdit->selectAll();
    TypeText(f.DateEdit, "2024/05/11");
    QTest::keyClick(f.DateEdit, Qt::Key_Tab);
    // The table must already be rebuilt when the date field is left, not only at OK, because the
    // holding shown depends on the date. The key is the brand number with one character in front.
    EXPECT_EQ(builds.value(builds.size() - 1), "2024/05/11 110001");
    f.BrandEdit->setFocus();
    QTest::keyClick(f.BrandEdit, Qt::Key_Down);
    int gold = -1;
    // Looks for brand 40001 among the first ten lines by its number in field 2 instead of relying
    // on a fixed position. The index found is what PickLine needs below.
    for (int i = 0; i < 10; ++i) {
      TPopListForm* p = nktest::OpenPickList();
      if (p && GetTabField(p->BaseList.value(i), 2) == "40001") gold = i;
    }
    ASSERT_GE(gold, 0);
    nktest::PickLine(gold);
    EXPECT_EQ(f.TradeEdit->text(), "");
    Click(f.CancelBtn);
  });
  TTradeData d = NewTrade(ttSplit, "10001");
  EXPECT_EQ(ExecuteTrading("000000000000", d), mrCancel);
  ASSERT_FALSE(builds.isEmpty());
  EXPECT_EQ(builds.first(), "2024/05/10 110001");
  EXPECT_TRUE(builds.contains("2024/05/11 110001"));
}

}  // namespace

namespace {

// The trade's date typed and left with Enter or Tab, then OK: a day no calendar has or none, a
// day before 1980 or from 2100 on (also 9999/12/31) is refused in the program's words with the
// window open; nothing is handed back for storing.
TEST_F(TradingTest, ADateOutsideTheDaysHeldIsRefusedWithTheWindowOpen) {
  struct Case {
    const char* typed;
    const char* refusal;
  };
  // The dates sit right at the limits: 1979/12/31 is the last day before the allowed span and
  // 2100/01/01 the first day after it. A day missing from the calendar and an empty field share
  // one message.
  const Case cases[] = {
      {"2026/02/30", "日付を指定してください。"},
      {"", "日付を指定してください。"},
      {"1979/12/31", "1980年より前の日付は登録できません。"},
      {"2100/01/01", "2100年以降の日付は登録できません。"},
      {"9999/12/31", "2100年以降の日付は登録できません。"},
  };
  for (const Case& c : cases)
    for (int leave : {int(Qt::Key_Return), int(Qt::Key_Tab)}) {
      SCOPED_TRACE(std::string(c.typed) + (leave == Qt::Key_Tab ? ", Tab" : ", Enter"));
      nktest::ScopedMessageResponder answers;
      bool open = false;
      WhenShown<TTradingForm>([&](TTradingForm& f) {
        TypeText(f.CountEdit, "100");
        TypeText(f.BRateEdit, "1000");
        f.DateEdit->setFocus();
        f.DateEdit->selectAll();
        // Delete empties the selected field explicitly, since the case with an empty text types
        // nothing and would otherwise leave the old, valid date in place.
        QTest::keyClick(f.DateEdit, Qt::Key_Delete);
        TypeText(f.DateEdit, c.typed);
        QTest::keyClick(f.DateEdit, Qt::Key(leave));
        if (f.isVisible()) Click(f.OKBtn);
        open = f.isVisible();
        if (f.isVisible()) Click(f.CancelBtn);
      });
      TTradeData d = NewTrade(ttBuy, "20002");
      EXPECT_EQ(ExecuteTrading("000000000000", d), mrCancel);
      EXPECT_TRUE(open);
      // Exactly one message is expected for the whole sequence of leaving the field and pressing
      // OK, so the same refusal must not appear twice.
      EXPECT_EQ(answers.Texts(), QStringList{QString::fromUtf8(c.refusal)});
    }
}

TEST_F(TradingTest, ANewBrandMadeFromTheBrandPickListIsChosenAndStored) {
  nktest::ScopedMessageResponder answers;
  QString brandText, typeText;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    f.BrandEdit->setFocus();
    QTest::keyClick(f.BrandEdit, Qt::Key_Down);
    TPopListForm* p = nktest::OpenPickList();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(GetTabField(p->BaseList.last(), 1), "新しい銘柄を作る．．．");
    // The brand window opens from within the choice of the last line, so its callback has to be
    // registered before PickLine is called.
    WhenShown<TBrandForm>([](TBrandForm& b) {
      TypeText(b.NameEdit, "ソニーグループ");
      TypeText(b.CodeEdit, "6758");
      Click(b.OKBtn);
    });
    nktest::PickLine(p->BaseList.size() - 1);
    brandText = f.BrandEdit->text();
    typeText = f.TradeEdit->text();
    TypeText(f.CountEdit, "100");
    TypeText(f.BRateEdit, "12000");
    Click(f.OKBtn);
  });
  TTradeData d = NewTrade(ttBuy, "");
  ASSERT_EQ(ExecuteTrading("000000000000", d), mrOk);
  EXPECT_EQ(brandText, "ソニーグループ");
  EXPECT_EQ(typeText, "買い") << "a stock keeps the purchase";
  // The new brand gets the next number after 10001, and the trade takes it over without a second
  // choice from the list. Its price applies to a single share, so the amount is 100 × 12,000 =
  // 1,200,000.
  EXPECT_EQ(d.Brand, "10002");
  EXPECT_EQ(BrandList->DataOfKey("10002"), "10002\tソニーグループ\t6758\t0\tJP\t0\t0\t0");
  EXPECT_EQ(d.BValue, Currency::FromInt(1200000));
}

TEST_F(TradingTest, IncomeTypesWriteTheirCategoryAndTheEnteredAmount) {
  struct Case {
    TTRType type;
    const char* cat;
    bool costs;
  };
  // Each income or expense type has a fixed category that the dialog writes into CatNo. Fees can
  // be entered for dividends and interest only. The amount is typed directly, so both amount
  // fields receive 3,500 and the quantity stays 0.
  const Case cases[] = {{ttDiv, "6A920000", true}, {ttInt, "6A910000", true}, {ttIncome, "6A990000", false},
                        {ttExpend, "7A990000", false}};
  for (const Case& c : cases) {
    nktest::ScopedMessageResponder answers;
    bool costsOn = false, countOn = true;
    WhenShown<TTradingForm>([&](TTradingForm& f) {
      costsOn = f.Cost1Edit->isEnabled();
      countOn = f.CountEdit->isEnabled();
      TypeText(f.BValueEdit, "3500");
      Click(f.OKBtn);
    });
    TTradeData d = NewTrade(c.type, "10001");
    ASSERT_EQ(ExecuteTrading("000000000000", d), mrOk) << c.cat;
    EXPECT_EQ(d.CatNo, c.cat);
    EXPECT_EQ(costsOn, c.costs) << c.cat;
    EXPECT_FALSE(countOn) << c.cat;
    EXPECT_EQ(d.BValue, Currency::FromInt(3500)) << c.cat;
    EXPECT_EQ(d.IValue, Currency::FromInt(3500)) << c.cat;
    EXPECT_DOUBLE_EQ(d.BCount, 0) << c.cat;
  }
}

}  // namespace

namespace {

// The work tables and look-ups of the data module itself, so that the holding panel shows what
// is stored at each moment.
// An amount past what an amount holds, typed as quantity and price or pasted into a fee, is
// refused with a message and the trade window stays on the field; nothing is returned.
TEST_F(TradingTest, AnAmountPastTheRangeIsRefusedAndTheWindowStays) {
  struct Case {
    const char* name;
    const char* count;
    const char* price;
    const char* pastedFee;  // into the first fee field with Ctrl+V; null for none
  };
  // In the first case each number is accepted by its own field and only the product, about 10 to
  // the 24th, is too large. In the other two the product is a harmless 100,000 and the fee is what
  // goes beyond the range.
  const Case cases[] = {
      {"quantity x price", "999999999999", "999999999999", nullptr},
      {"a fee pasted", "100", "1000", "999999999999999"},
      // Shown as 100,000,000,000,000,000,000 once left: read whole, not as its first characters.
      {"a fee pasted as an exponent", "100", "1000", "1e20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nktest::ScopedMessageResponder answers;
    bool stayed = false;
    QWidget* focused = nullptr;
    QWidget* expected = nullptr;
    WhenShown<TTradingForm>([&](TTradingForm& f) {
      TypeText(f.CountEdit, QString::fromLatin1(c.count));
      TypeText(f.BRateEdit, QString::fromLatin1(c.price));
      // The focus must land on the field that caused the refusal: the quantity when the product is
      // too large, the fee field when the pasted fee is.
      expected = f.CountEdit;
      if (c.pastedFee != nullptr) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pastedFee));
        f.Cost1Edit->setFocus();
        f.Cost1Edit->selectAll();
        nktest::UserKey(f.Cost1Edit, Qt::Key_V, Qt::ControlModifier);
        expected = f.Cost1Edit;
      }
      Click(f.OKBtn);
      stayed = f.isVisible();
      focused = QApplication::focusWidget();
      Click(f.CancelBtn);
    });
    TTradeData d = NewTrade(ttBuy, "10001");
    EXPECT_EQ(ExecuteTrading("000000000000", d), mrCancel);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(focused, expected);
    EXPECT_EQ(answers.Texts(), QStringList{nk::AmountBeyondRangeMessage()});
    nk::ClearShownMessages();
  }
}

// A day takes 9,999 lines: a trade whose lines (the trade's line and one per fee) the day has no
// room for is refused at OK in words naming the date, the window staying open on the date with
// what was typed; nothing is stored.
TEST_F(TradingTest, ATradeOnAFullDayIsRefusedWithTheWindowOpenOnTheDate) {
  const struct {
    const char* name;
    const char* lastOrder;  // of another entry's line on 2024/05/10
    int lines;              // the lines the day holds, that one last
    const char* fee;        // "" for none
    // Room is judged by the number of lines, not by the highest order in use. With 9,998 lines one
    // place is left, enough for the trade alone but not for a trade and its fee. In the last case
    // order 9999 is taken, yet the day holds a single line, so two more fit.
    bool refused;
  } cases[] = {{"the day is full", "9999", 9999, "", true},
               {"one place left, a fee's line too", "9998", 9998, "300", true},
               {"one place left, one line", "9998", 9998, "", false},
               {"the last order taken by the day's one line, a fee's line too", "9999", 1, "300", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Sets the fixture up again for each case, because the line counts in the table only hold if
    // the lines placed by the case before are gone.
    SetUp();
    const QString other = Store(Line("2024/05/10", "1A000001", "7A000001", -7));
    {
      TActualTable& a = *form_->ActualTable;
      nk::OpenedTable open(a, 2);
      ASSERT_TRUE(form_->ActualExist(other));
      a.Edit();
      // The key is the date, a four-digit order within the day and the entry's number. Rewriting
      // it gives the stored entry the order the case asks for. ActualExist must have found the row
      // first, since Edit changes the current record.
      a.SetJKey(QStringLiteral("2024/05/10") + QString::fromLatin1(c.lastOrder) + other);
      a.Post();
    }
    // Fills the orders from 1 upwards with one line fewer than the case names, as the entry moved
    // above is the last of them: for a full day 9,998 lines are added to that one.
    if (c.lines > 1) nktest::PlaceDayLines(*form_, QStringLiteral("2024/05/10"), 1, c.lines - 1);
    nktest::ScopedMessageResponder answers;
    bool stayed = false;
    QWidget* focused = nullptr;
    QWidget* date = nullptr;
    QString count;
    WhenShown<TTradingForm>([&](TTradingForm& f) {
      date = f.DateEdit;
      TypeText(f.CountEdit, "100");
      TypeText(f.BRateEdit, "1000");
      if (*c.fee) TypeText(f.Cost1Edit, QString::fromLatin1(c.fee));
      Click(f.OKBtn);
      stayed = f.isVisible();
      focused = QApplication::focusWidget();
      count = f.CountEdit->text();
      if (stayed) Click(f.CancelBtn);
    });
    TTradeData d = NewTrade(ttBuy, "10001");
    EXPECT_EQ(ExecuteTrading("000000000000", d), c.refused ? mrCancel : mrOk);
    EXPECT_EQ(stayed, c.refused);
    // An accepted trade has closed the window, so the checks on message, focus and kept text apply
    // to refusals only.
    if (!c.refused) continue;
    EXPECT_EQ(answers.Texts(), QStringList{nk::DayFullMessage("2024/05/10")});
    EXPECT_EQ(focused, date);
    EXPECT_EQ(count, "100") << "what was typed stays";
  }
}

// A fund with a long name shows it whole in the brand field, the field's button beside it inside
// the window; and the field leaves room for the brand pick list, which opens at its right edge, to
// show that name whole beside it on a 1024-pixel screen with the window centred.
TEST_F(TradingTest, ALongBrandNameShowsWholeInItsFieldAndItsList) {
  const QString name = QStringLiteral("グローバル・ハイテク株式ファンド（為替ヘッジなし）");
  BrandList->Add("20009\t" + name + "\tF09\t0\tJP\t0\t0\t0");
  nktest::ScopedMessageResponder answers;
  int textWidth = 0, room = 0;
  QRect field, button;
  int formWidth = 0;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    // Asks the style for the area inside the field's frame, so that the text is compared with the
    // room it really has instead of the outer width. The values are taken while the dialog is open
    // and compared after it has closed.
    QStyleOptionFrame frame;
    frame.initFrom(f.BrandEdit);
    frame.rect = f.BrandEdit->rect();
    frame.lineWidth = f.BrandEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, f.BrandEdit);
    room = f.BrandEdit->style()->subElementRect(QStyle::SE_LineEditContents, &frame, f.BrandEdit).width() - 4;
    textWidth = f.BrandEdit->fontMetrics().horizontalAdvance(f.BrandEdit->text());
    field = f.BrandEdit->geometry();
    button = f.BrandBtn->geometry();
    formWidth = f.width();
    Click(f.CancelBtn);
  });
  TTradeData d = NewTrade(ttBuy, "20009");
  ExecuteTrading("000000000000", d);
  EXPECT_GT(textWidth, 0);
  EXPECT_LE(textWidth, room);
  // QRect::right is the last pixel inside the rectangle, so in a window 600 wide the button may
  // reach 599 at most.
  EXPECT_LE(button.right(), formWidth - 1);

  const int left = (1024 - formWidth) / 2;
  const int listWidth = TextWidthOfFont(name, nk::MakeFont(QStringLiteral("ＭＳ ゴシック"), 10)) + 24 + 4;
  // The two points are the left edge of the field and the first pixel beyond its right edge, hence
  // the + 1, on a 1024 by 768 screen with the window centred. A window 600 wide, for example,
  // starts at 212.
  const nk::PickListX x = nk::PickListPlaceX(listWidth, TPoint{left + field.left(), 0}, TPoint{left + field.right() + 1, 0},
                                             TRect(0, 0, 1024, 768), false);
  EXPECT_EQ(x.Shrink, 0) << "the list beside the field is not narrowed";
}

// Derives from InvestDialogTest and not from TradingTest, so the prepared quantities and the
// recording of table builds are not installed. The holding shown in the dialog has to come from
// the trades stored here.
class TradingHoldingsTest : public InvestDialogTest {
 protected:
  // What the account wizard stores for a new investment account with starting holdings: the
  // account, its deposit and brand rows, and the holdings as trades.
  void StoreNewAccountWithHoldings() {
    const int at = AccountList->IndexOfKey("1A000009");
    // The two characters in front of the account number are not part of the key used for look-ups.
    // The deposit row goes in directly after its account, and it is the deposit's number,
    // 1A400011, that trades carry.
    AccountList->Insert(at, QStringLiteral("-21A000011\t証券３\t\t13\tJP\t2019/05/01\t0"));
    AccountList->Insert(at + 1, QStringLiteral(".31A400011\t預り金\t00000\t14\t\t2019/05/01\t0"));
    AddBrandAcc(QStringLiteral("1A400011"), QStringLiteral("10001"), ttPoss);
    // One starting holding as a tab-separated line: brand 10001, acquired on 2024/01/10, 300
    // shares at 2,000, which makes the 600,000 given as its value.
    form_->TradeBrandWrite(QStringLiteral("1A000011"), QStringLiteral("1\t1\t10001\t2024/01/10\t00\t300\t2000\t600000\t0"));
  }
  // Opens the account pick list of the focused account field and chooses the line whose text
  // (field 2) is name, by the arrow keys and Enter.
  static void ChooseAccount(TEditEs* edit, const QString& name) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Down);
    TLPopListForm* list = nullptr;
    // The pick list is a window of its own and not a child of the field, so it is searched for
    // among the top-level widgets. Hidden ones are passed over, as this helper runs more than once
    // in a test.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* l = qobject_cast<TLPopListForm*>(w); l && l->isVisible()) list = l;
    ASSERT_NE(list, nullptr) << "the account pick list opened";
    int row = -1;
    // Rows on screen point into BaseList through IndexList, so the name is looked up along that
    // path. The row number, not the BaseList position, is what CurrentRow is compared with.
    for (int r = 0; r < list->RowCount(); ++r)
      if (GetTabField(list->BaseList->at(list->IndexList[static_cast<size_t>(r)]), 2) == name) row = r;
    ASSERT_GE(row, 0) << name.toStdString();
    // Only one of the two loops does any work, depending on which side of the target the list
    // opened. The limit of 200 presses ends the loop if the selection stops moving.
    for (int guard = 0; list->CurrentRow < row && guard < 200; ++guard) nktest::UserKey(list, Qt::Key_Down);
    for (int guard = 0; list->CurrentRow > row && guard < 200; ++guard) nktest::UserKey(list, Qt::Key_Up);
    nktest::UserKey(list, Qt::Key_Return);
    QCoreApplication::processEvents();
  }
};

// The account wizard, opened from the account pick list, stores a new account with starting
// holdings; choosing that account shows them and lets them be sold.
TEST_F(TradingHoldingsTest, HoldingsStoredByTheAccountWizardAreSeenAtOnce) {
  nktest::ScopedMessageResponder answers;
  int wizards = 0;
  // Takes the place of the account wizard and stores the account while the trade dialog is still
  // open, which is the situation under test: whatever the dialog had read on opening is out of
  // date from here on.
  nk::InvestServices().ExecuteAccountAdd = [&](const QString& tag) {
    EXPECT_EQ(tag, "Trading");
    ++wizards;
    StoreNewAccountWithHoldings();
    return static_cast<int>(mrOk);
  };
  QString before, after;
  WhenShown<TTradingForm>([&](TTradingForm& f) {
    before = f.SCountValue->text();
    // The first choice starts the wizard through the list's creation line, the second picks the
    // account it stored. The holding goes from 0 to 300 without reopening the dialog, and a sale
    // of 100 is then within the limit.
    ChooseAccount(f.AccEdit, "新しいアカウントを作る．．．");
    ChooseAccount(f.AccEdit, "証券３");
    after = f.SCountValue->text();
    TypeText(f.CountEdit, "100");
    TypeText(f.BRateEdit, "2500");
    Click(f.OKBtn);
    // If OK was refused, the window is closed here so that ExecuteTrading returns and the failing
    // check can print the messages that were shown.
    if (f.isVisible()) Click(f.CancelBtn);
  });
  TTradeData d;
  d.RDate = "2024/05/10";
  d.AccNo = nktest::kDeposit2;
  d.Brand = "10001";
  d.TRType = ttSell;
  ASSERT_EQ(ExecuteTrading("000000000000", d), mrOk) << answers.Texts().join(" / ").toStdString();
  EXPECT_EQ(wizards, 1);
  EXPECT_EQ(before, "0");
  EXPECT_EQ(after, "300");
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(" / ").toStdString();
  EXPECT_EQ(d.AccNo, "1A400011");
  EXPECT_DOUBLE_EQ(d.BCount, 100);
}

}  // namespace
