// Reading the journal into the register of a brand holding (quantities), valuing a holding by its
// prices in a register of amounts, and a closed margin position's unsettled cash in a yen register.
#include "tests/data/JournalReadHelpers.h"
#include "tests/data/TradeFixture.h"

#include "data/MoneyConvert.h"
#include "store/Funcs.h"
#include "store/OutsideAmountText.h"

namespace nktest {
namespace {

using JournalReadBrandTest = ReadingTest<TradeFixture>;

// トヨタ (1A500004, the yen stock 10001) in the dollar investment account.
constexpr const char* kHolding = ".31A500004";

TEST_F(JournalReadBrandTest, HoldingRegisterCountsQuantitiesAndFoldsInTheStartingHolding) {
  Write("000000030000", Trade("2019/05/01", ttPoss, "10001", 100, 900));  // the holding at its start
  const QString buy = "000000010000";
  Write(buy, Trade("2019/05/20", ttBuy, "10001", 10, 1000));
  Write("000000020000", Trade("2019/07/15", ttSell, "10001", 4, 1300));
  form_->ViewerMake(false);
  const TDateTime april = nk::EncodeDate(2019, 4, 1), june = nk::EncodeDate(2019, 6, 1);

  // The holding starts inside the period: a start line in the drill-down list, folded into the
  // opening line of the register (quantity as its amount, no valuation), later lines running on.
  EXPECT_EQ(Read(rtPop, kHolding, "1A500004", april, june), 3);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE2|2019/05/01|<開始数量>|1A500004||100;100|",
                                 buy + "|2019/05/20|1A500004;0001000;10001;05|1A400003|-10|10;110|",
                                 "TOTLINE1||増加の合計|減少の合計|10|0|"}));
  EXPECT_EQ(Read(rtAct, kHolding, "1A500004", april, june), 4);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2019/05/01|<開始数量>|1A500004|100;0||100;100",
                                 "||||||",
                                 buy + "|2019/05/20|1A500004|1A400003|0;10|0;10000|10;110",
                                 "0001000;|10001;05;10|;|;|||1"}));

  // A later period carries the quantity in; a sale counts as a decrease.
  EXPECT_EQ(Read(rtPop, kHolding, "1A500004", nk::EncodeDate(2019, 7, 1), nk::EncodeDate(2019, 8, 1)), 3);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2019/07/01", "<繰越数量>", "1A500004", "", "110;110", ""}));
  EXPECT_EQ(grid_.Cells(5, 2), "-4;106");
  EXPECT_EQ(RowCells(3), QStringList({"TOTLINE1", "", "増加の合計", "減少の合計", "0", "4", ""}));
}

// A holding starting 2019/05/01 with 100 shares, bought 10 on 2019/05/20 and, in some cases, 10
// before its start: over a period before, around or after the start every trade counts on its
// own date, the opening holding once on the start date, and the last running quantity is what
// the holding holds on the period's last day. Rows: date, label of an opening row, quantity;running.
TEST_F(JournalReadBrandTest, HoldingQuantitiesCountEveryTradeOnItsDateAndTheOpeningOnce) {
  struct Case {
    const char* early;  // a buy of 10 before the start, or none
    TDateTime d1, d2;
    QStringList pop, act;
    const char* start = "2019/05/01";  // the holding's start
  };
  const TDateTime april = nk::EncodeDate(2019, 4, 1), may = nk::EncodeDate(2019, 5, 1),
                  june = nk::EncodeDate(2019, 6, 1), july = nk::EncodeDate(2019, 7, 1);
  const Case cases[] = {
      {nullptr, april, june,
       {"2019/05/01 <開始数量> 100;100", "2019/05/20  10;110"},
       {"2019/05/01 <開始数量> 100;100", "2019/05/20  10;110"}},
      {"2019/04/20", april, june,
       {"2019/04/20  10;10", "2019/05/01 <開始数量> 100;110", "2019/05/20  10;120"},
       {"2019/04/20  10;10", "2019/05/01 <開始数量> 100;110", "2019/05/20  10;120"}},
      {"2019/04/20", april, may, {"2019/04/20  10;10"}, {"2019/04/20  10;10"}},
      {"2019/04/20", may, june,
       {"2019/05/01 <繰越数量> 10;10", "2019/05/01 <開始数量> 100;110", "2019/05/20  10;120"},
       {"2019/05/01 <繰越数量> 110;110", "2019/05/20  10;120"}},
      {"2019/03/20", april, june,
       {"2019/04/01 <繰越数量> 10;10", "2019/05/01 <開始数量> 100;110", "2019/05/20  10;120"},
       {"2019/04/01 <繰越数量> 10;10", "2019/05/01 <開始数量> 100;110", "2019/05/20  10;120"}},
      {nullptr, june, july, {"2019/06/01 <繰越数量> 110;110"}, {"2019/06/01 <繰越数量> 110;110"}},
      {"2019/04/20", june, july, {"2019/06/01 <繰越数量> 120;120"}, {"2019/06/01 <繰越数量> 120;120"}},
      {"2019/04/20", april, june,
       {"2019/04/20 <開始数量> 100;100", "2019/04/20  10;110", "2019/05/20  10;120"},
       {"2019/04/20 <開始数量> 100;100", "2019/04/20  10;110", "2019/05/20  10;120"}, "2019/04/20"},
      // Started before the period: the opening holding dated inside it is carried in.
      {"2019/03/20", april, june, {"2019/04/01 <繰越数量> 110;110", "2019/05/20  10;120"},
       {"2019/04/01 <繰越数量> 110;110", "2019/05/20  10;120"}, "2019/03/20"},
  };
  const auto row = [&](int r, int qtyColumn) {
    const bool sys = grid_.Cells(0, r).startsWith("SYSLINE");
    return grid_.Cells(1, r) + " " + (sys ? grid_.Cells(2, r) : QString()) + " " + grid_.Cells(qtyColumn, r);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("start %4, %1 %2 to %3").arg(c.early ? c.early : "no early buy", nk::DateToText(c.d1),
                                                      nk::DateToText(c.d2), c.start).toStdString());
    form_->TradeTable->EmptyTable();
    form_->ActualTable->EmptyTable();
    Write("000000030000", Trade("2019/05/01", ttPoss, "10001", 100, 900));
    Write("000000010000", Trade("2019/05/20", ttBuy, "10001", 10, 1000));
    if (c.early) Write("000000020000", Trade(c.early, ttBuy, "10001", 10, 950));
    // The start as typed, whatever day the early buy moved it to.
    const int at = AccountList->IndexOfKey(QStringLiteral("1A500004"));
    QStringList fields = AccountList->Strings(at).split(u'\t');
    fields[5] = QString::fromLatin1(c.start);
    AccountList->Put(at, fields.join(u'\t'));
    form_->ViewerMake(false);
    QStringList rows;
    Read(rtPop, kHolding, "1A500004", c.d1, c.d2);
    for (int r = 1; r < grid_.RowCount() && !grid_.Cells(0, r).startsWith("TOTLINE"); ++r) rows << row(r, 5);
    EXPECT_EQ(rows, c.pop) << "drill-down list";
    rows.clear();
    Read(rtAct, kHolding, "1A500004", c.d1, c.d2);
    for (int r = 1; r < grid_.RowCount(); r += 2)
      if (!grid_.Cells(0, r).isEmpty()) rows << row(r, 6);
    EXPECT_EQ(rows, c.act) << "register";
  }
}

// The drill-down list names a trade's cost line by its trade: "[投資] " + brand + trade type,
// then the memo; the trade line itself shows the memo alone.
TEST_F(JournalReadBrandTest, DrillDownMemoOfATradesCostLineNamesTheTrade) {
  TTradeData buy = Trade("2019/05/20", ttBuy, "10001", 10, 1000);
  buy.ICost1 = Currency::FromInt(500);
  buy.Notes = QStringLiteral("特定口座");
  Write("000000010000", buy);
  const TDateTime april = nk::EncodeDate(2019, 4, 1), june = nk::EncodeDate(2019, 6, 1);

  ASSERT_EQ(Read(rtPop, ".27A910000", "7A910000", april, june), 1);
  EXPECT_EQ(grid_.Cells(0, 1), "000000010001");
  EXPECT_EQ(grid_.Cells(6, 1), "[投資] トヨタ：買い: 特定口座");

  Read(rtPop, kHolding, "1A500004", april, june);
  QString memo = "(no line)";
  for (int r = 1; r < grid_.RowCount(); ++r)
    if (grid_.Cells(0, r) == "000000010000") memo = grid_.Cells(6, r);
  EXPECT_EQ(memo, "特定口座");
}

// In a register of amounts (a calculation account over the holding) the holding is worth its
// quantity at the price in force: a valuation line on the day the price changes, the last
// balance equal to the holding's value on the last day, and in the register the valuation folded
// into the opening line.
TEST_F(JournalReadBrandTest, HoldingInAnAmountRegisterIsValuedByItsPrices) {
  StorePrice("100012020/01/01", 1000);
  StorePrice("100012020/03/10", 1200);
  Write("000000010000", Trade("2020/02/10", ttBuy, "10001", 10, 1000));
  const QString sell = "000000020000";
  Write(sell, Trade("2020/03/15", ttSell, "10001", 4, 1300));
  form_->ViewerMake(false);
  const TDateTime d1 = nk::EncodeDate(2020, 3, 1), d2 = nk::EncodeDate(2020, 4, 1);
  // 100 shares at the account's start, 10 bought, 4 sold: 106 at the end.
  const Currency last = GetBrandBaseValue("10001", "2020/03/31", 106);
  ASSERT_EQ(last, Currency::FromInt(127200));

  EXPECT_EQ(Read(rtPop, ".24A100002", "1A500004", d1, d2), 5);
  EXPECT_EQ(Dump(), QStringList({"||||||",
                                 "SYSLINE1|2020/03/01|<繰越残高>|4A100002||110000;110000|",
                                 "SYSLINE4|2020/03/10|【銘柄評価益】|1A500004||22000;132000|",
                                 sell + "|2020/03/15|1A500004;0001000;10001;10|1A400003|4|-4800;127200|",
                                 "TOTLINE1||入金の合計|出金の合計|0|4800|",
                                 "TOTLINE3||評価益の合計|評価損の合計|22000|0|"}));

  EXPECT_EQ(Read(rtAct, ".24A100002", "1A500004", d1, d2), 4);
  EXPECT_EQ(RowCells(1), QStringList({"SYSLINE1", "2020/03/01", "<繰越残高>", "4A100002", "0;22000", "",
                                      "132000;132000"}));
  EXPECT_EQ(grid_.Cells(0, 3), sell);
  EXPECT_EQ(grid_.Cells(6, 3), "-4800;" + nk::CurrencyText(last));
}

// 2,000,000,000,000 shares of トヨタ bought at 0.1 yen and priced at 1,000 yen (2,000 trillion yen,
// past what an amount holds), 1,999,000,000,000 of them sold the next day: in a yen register over
// the holding each line's value is carried whole, so the balance after the sale is the carry and
// the 1,000,000,000 shares left at 1,000 yen, in the register and in the viewer's list alike.
TEST_F(JournalReadBrandTest, ATradeWorthMoreThanTheRangeLeavesTheBalanceAfterItTrue) {
  StorePrice("100012024/05/01", 1000);
  const QString buy = "000000010000", sell = "000000020000";
  Write(buy, Trade("2024/05/20", ttBuy, "10001", 2e12, 0.1));
  Write(sell, Trade("2024/05/21", ttSell, "10001", 1.999e12, 0.1));
  StorePrice("100012024/05/01", 1000);  // the price of the day, whatever the trades kept
  form_->ViewerMake(false);
  const TDateTime d1 = nk::EncodeDate(2024, 5, 1), d2 = nk::EncodeDate(2024, 6, 1);
  const nk::WideSum carry(Currency::FromInt(100 * 1000));  // the starting 100 shares
  for (const TReadType type : {rtAct, rtPop}) {
    SCOPED_TRACE(type == rtAct ? "register" : "list");
    ASSERT_GT(Read(type, ".24A100002", "1A500004", d1, d2), 0);
    const int column = type == rtAct ? 6 : 5;
    const auto balanceOf = [&](const QString& key) {
      for (int r = 1; r < grid_.RowCount(); ++r)
        if (grid_.Cells(0, r).startsWith(key)) return nk::OutsideWideText(GetSemicolonField(grid_.Cells(column, r), 2));
      ADD_FAILURE() << key.toStdString();
      return nk::WideSum();
    };
    EXPECT_EQ(balanceOf("SYSLINE1"), carry);
    EXPECT_EQ(balanceOf(sell), carry + Currency::FromInt(1000000000000));
  }
}

// Margin positions closed in the dollar investment account and in the yen one, read through a
// calculation account over the unsettled cash (a register in yen, as 純資産's): sold short on
// 2024/02/05 and bought back on 2024/03/15; bought on 2024/04/02 and sold back on 2024/04/20; a
// dollar is 150 yen, 140 from 2024/03/10, 160 from 2024/04/10. The list's in and out totals are
// the cash each trade moved at the day's rate, and with the carry and the valuation they end on
// the list's last balance. (The closing's cash was converted a second time: 3,920,000 for 28,000.)
TEST_F(JournalReadBrandTest, AClosedPositionMovesItsUnsettledCashOnceInAYenRegister) {
  form_->PutMRate("US", "2024/03/10", 140);
  form_->PutMRate("US", "2024/04/10", 160);
  MRateCacheClear();
  const auto No = [](int n) { return QStringLiteral("%1").arg(n, 8, 10, QChar(u'0')) + QStringLiteral("0000"); };
  const auto position = [&](const QString& acc, int first, double price, int64_t dollars) {
    const int64_t amount = acc == kDeposit ? dollars : dollars * 100;  // the yen account: a hundredfold
    Write(No(first), Trade("2024/02/05", ttCreSell, "10001", 10, 2000, amount, acc));
    TTradeData back = Trade("2024/03/15", ttBuyBack, "10001", 10, price, amount * 3 / 4, acc);
    back.RActNo = No(first);
    Write(No(first + 1), back);
    Write(No(first + 2), Trade("2024/04/02", ttCreBuy, "10001", 10, 2000, amount, acc));
    back = Trade("2024/04/20", ttSellBack, "10001", 10, price, amount * 5 / 4, acc);
    back.RActNo = No(first + 2);
    Write(No(first + 3), back);
  };
  position(kDeposit, 401, 1500, 200);
  position(kDeposit2, 411, 1500, 200);
  form_->ViewerMake(false);
  struct Case {
    const char* what;
    const char* cash;
    TDateTime d1, d2;
    QString in, out;
  } cases[] = {
      // $200 settled by the buy-back at 140 yen.
      {"dollar buy-back", "1S400003", nk::EncodeDate(2024, 3, 1), nk::EncodeDate(2024, 4, 1), "0", "28000"},
      {"yen buy-back", "1S400010", nk::EncodeDate(2024, 3, 1), nk::EncodeDate(2024, 4, 1), "0", "20000"},
      // $200 owed by the buy at 140 yen, paid out by the sell-back at 160.
      {"dollar sell-back", "1S400003", nk::EncodeDate(2024, 4, 1), nk::EncodeDate(2024, 5, 1), "32000", "28000"},
      {"yen sell-back", "1S400010", nk::EncodeDate(2024, 4, 1), nk::EncodeDate(2024, 5, 1), "20000", "20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int rows = Read(rtPop, ".24A100002", QLatin1String(c.cash), c.d1, c.d2);
    ASSERT_GE(rows, 2);
    const auto amount = [](const QString& text) { return Currency::FromDouble(double(ParseFloat(text))); };
    nk::WideSum worked;  // the carry, in less out, valuation gains less losses
    QString last, moved;
    for (int r = 1; r <= rows; ++r) {
      const QString key = grid_.Cells(0, r);
      if (key == u"SYSLINE1") worked += amount(GetSemicolonField(grid_.Cells(5, r), 1));
      if (key == u"TOTLINE1") moved = grid_.Cells(4, r) + u' ' + grid_.Cells(5, r);
      if (key == u"TOTLINE1" || key == u"TOTLINE3") {
        worked += amount(grid_.Cells(4, r));
        worked -= amount(grid_.Cells(5, r));
      }
      if (!key.startsWith(u"TOTLINE")) last = GetSemicolonField(grid_.Cells(5, r), 2);
    }
    EXPECT_EQ(moved, c.in + u' ' + c.out) << Dump().join(u'\n').toStdString();
    EXPECT_EQ(nk::CurrencyText(worked.Within()), last) << Dump().join(u'\n').toStdString();
  }
}

// What a line moves on its account in the drill-down and ledger totals: its amount, but for a
// redistribution into a brand the brand's value converted into the account's currency (the
// dollar deposit holds the yen stock; a dollar is 150 yen), unless the totals are an "A4" key's.
TEST_F(JournalReadBrandTest, AccountSideAmountOfARedistributionIsTheBrandsValue) {
  TActData line;
  line.JDate = QStringLiteral("2020/03/01");
  line.AccNo = kDeposit;
  line.CatNo = QStringLiteral("1A500004");
  line.Brand = QStringLiteral("10001");
  line.AValue = Currency::FromInt(7);
  line.BValue = Currency::FromInt(-15000);
  struct Case {
    TTRType type;
    int mode;
    bool a4Key;
    Currency expected;
  };
  const Case cases[] = {
      {ttReDis, 1, false, Currency::FromInt(100)},    // 15,000 yen as dollars
      {ttReDis, 0, false, Currency::FromInt(15000)},  // and back in the base currency
      {ttReDis, 1, true, Currency::FromInt(7)},       // an "A4" key's totals keep the amount
      {ttBuy, 1, false, Currency::FromInt(7)},        // any other line moves its amount
      {ttBuy, 0, false, Currency::FromInt(1050)},
  };
  for (const Case& c : cases) {
    line.TRType = c.type;
    EXPECT_EQ(AccountSideAmount(line, c.mode, c.a4Key), c.expected) << c.type << " mode " << c.mode << " A4 " << c.a4Key;
  }
}

}  // namespace
}  // namespace nktest
