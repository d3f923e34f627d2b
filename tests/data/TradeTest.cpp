// Trades: the settlement of closing trades and the rescaling after a price-unit change.
#include "tests/data/JournalFixture.h"

#include "data/AccInfo.h"
#include "data/CatalogueCodes.h"

namespace nktest {
namespace {

// Checks settlement amounts and price-unit rescaling against records put straight into the tables,
// without the program's own trade writing. AddTrade builds a record key from position key, date
// and line number, and a closing trade names its position through RActNo. Settle then asks the
// form what share of that position a closing trade takes, given the closings already stored, so
// the order of AddTrade and Settle calls decides the result. The rescaling tests store prices,
// change the unit once and read the records back.
class TradeTest : public JournalTest {
 protected:
  // A TRADE record with the position key of its type.
  void AddTrade(const QString& lineNo, const QString& brand, TTRType type, double count, double price,
                int64_t amount, const QString& rActNo = QString()) {
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 2);
    QString posKey;
    GetTradeBrandKey(brand, type, posKey);
    t.Append();
    t.SetRKey(posKey + "2024/05/01" + lineNo);
    t.SetRAccNo("1A400003");
    t.SetRCatNo("00000000");
    t.SetRTrade(TRTypeToCode(type));
    t.SetRActNo(rActNo);
    t.SetRBCount(count);
    t.SetRBBRate(price);
    t.SetRIValue(Currency::FromInt(amount));
    t.Post();
  }
  // The line number is that of the trade being settled, which need not be stored yet. If it is,
  // its own record must not count as an earlier closing.
  Currency Settle(const QString& lineNo, const QString& pos, TTRType type, double count, const QString& brand) {
    nk::OpenedTable open(*form_->TradeTable, 2);
    return form_->GetSettleValue(lineNo, pos, type, count, brand);
  }
};

TEST_F(TradeTest, ThreeClosingTradesAddUpToTheWholePosition) {
  struct Case {
    const char* brand;  // the account's currency or another one
    TTRType position, closing;
    int sign;
  } cases[] = {{"10001", ttCreSell, ttBuyBack, -1}, {"10001", ttCreBuy, ttSellBack, 1},
               {"20001", ttCreBuy, ttSellBack, 1}};
  for (const Case& c : cases) {
    // The cases reuse the same trade numbers, so each one starts from a fresh fixture.
    SetUp();
    const QString pos = "000000100000";
    AddTrade(pos, c.brand, c.position, 300, 3.33333, 1000);
    // A third of 1000 has no exact amount. In whole units, for example, the shares would be 333,
    // 333 and 334: two equal ones, then whatever is left.
    const Currency first = Settle("000000200000", pos, c.closing, 100, c.brand);
    AddTrade("000000200000", c.brand, c.closing, 100, 4, 0, pos);
    const Currency second = Settle("000000300000", pos, c.closing, 100, c.brand);
    AddTrade("000000300000", c.brand, c.closing, 100, 4, 0, pos);
    const Currency third = Settle("000000400000", pos, c.closing, 100, c.brand);
    EXPECT_EQ(first, second) << c.brand;
    EXPECT_NE(first, third) << c.brand;  // the rounding remainder lands on the last one
    EXPECT_EQ(first + second + third, Currency::FromInt(1000) * c.sign) << c.brand;
    EXPECT_EQ(first.raw > 0 ? 1 : -1, c.sign) << c.brand;
    // Storing the third and asking again for it gives the same amount: it is not counted twice.
    AddTrade("000000400000", c.brand, c.closing, 100, 4, 0, pos);
    EXPECT_EQ(Settle("000000400000", pos, c.closing, 100, c.brand), third) << c.brand;
  }
}

TEST_F(TradeTest, NothingIsSettledWithoutAPositionOrAClosingType) {
  AddTrade("000000100000", "10001", ttCreBuy, 300, 10, 3000);
  // Position and quantity are valid here, so the plain sell type alone makes the result zero. The
  // next two calls spoil only the position number, then only the quantity.
  EXPECT_EQ(Settle("000000200000", "000000100000", ttSell, 100, "10001"), Currency());
  EXPECT_EQ(Settle("000000200000", "000000900000", ttSellBack, 100, "10001"), Currency());
  EXPECT_EQ(Settle("000000200000", "000000100000", ttSellBack, 0, "10001"), Currency());
}

TEST_F(TradeTest, PriceUnitChangeRescalesStoredPrices) {
  {
    TBRateTable& b = *form_->BRateTable;
    nk::OpenedTable open(b, 1);
    // The second key belongs to another brand and shows that the change stays within the brand
    // asked for.
    for (const char* key : {"200012024/05/01", "100012024/05/01"}) {
      b.Append();
      b.SetBKey(key);
      b.SetBRate(1.5);
      b.Post();
    }
  }
  {
    TTradeTable& t = *form_->TradeTable;
    nk::OpenedTable open(t, 1);
    t.Append();
    // The key is written out: position key 220001, the date, then the twelve-digit line number.
    t.SetRKey("2200012024/05/01000000100000");
    t.SetRBBRate(1.25);
    t.Post();
  }
  // Going from unit 1 to 4 multiplies prices by 10,000, so 1.5 becomes 15000 and 1.25 becomes
  // 12500.
  form_->BRateUintChange("20001", "1", "4");
  TBRateTable& b = *form_->BRateTable;
  {
    nk::OpenedTable open(b, 1);
    ASSERT_TRUE(b.Find("200012024/05/01"));
    EXPECT_DOUBLE_EQ(b.BRate(), 15000);
    ASSERT_TRUE(b.Find("100012024/05/01"));
    EXPECT_DOUBLE_EQ(b.BRate(), 1.5);
  }
  TTradeTable& t = *form_->TradeTable;
  nk::OpenedTable open(t, 1);
  ASSERT_TRUE(t.First());
  EXPECT_DOUBLE_EQ(t.RBBRate(), 12500);
}

TEST_F(TradeTest, PriceUnitChangeOfAStockRescalesOnlyPricesAndStartingPrices) {
  // After the leading count come three rows of eight fields, with the starting price sixth. Row
  // two has a zero price and row three another brand, and both must come back unchanged.
  ASSERT_TRUE(nk::WriteAccInfo("1A000003", "3\t1\t10001\t2019/05/01\t00\t100\t1.5\t1000\t0"
                                           "\t2\t10001\t2019/05/01\t00\t100\t0\t0\t0"
                                           "\t3\t20001\t2019/05/01\t00\t100\t2\t0\t0"));
  {
    TBRateTable& b = *form_->BRateTable;
    nk::OpenedTable open(b, 1);
    b.Append();
    b.SetBKey("100012024/05/01");
    b.SetBRate(1.5);
    b.Post();
  }
  AddTrade("000000100000", "10001", ttBuy, 10, 1.25, 0);
  form_->BRateUintChange("10001", "1", "4");
  // Only the first row's 1.5 turns into 15000. Its quantity of 100 and amount of 1000 stay,
  // because a new price unit changes neither.
  EXPECT_EQ(GetAccInfo("1A000003"), "3\t1\t10001\t2019/05/01\t00\t100\t15000\t1000\t0"
                                    "\t2\t10001\t2019/05/01\t00\t100\t0\t0\t0"
                                    "\t3\t20001\t2019/05/01\t00\t100\t2\t0\t0");
  {
    TBRateTable& b = *form_->BRateTable;
    nk::OpenedTable open(b, 1);
    ASSERT_TRUE(b.Find("100012024/05/01"));
    EXPECT_DOUBLE_EQ(b.BRate(), 15000);
  }
  TTradeTable& t = *form_->TradeTable;
  nk::OpenedTable open(t, 1);
  ASSERT_TRUE(t.First());
  EXPECT_DOUBLE_EQ(t.RBBRate(), 1.25);  // a stock's trades keep their prices
}

}  // namespace
}  // namespace nktest
