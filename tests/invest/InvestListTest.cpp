// The holdings, realised and forecast lists built from the work tables.
#include "store/Funcs.h"
#include "tests/invest/InvestFixture.h"

namespace nktest {
namespace {

class InvestListTest : public InvestFixture {
 protected:
  void SetUp() override {
    InvestFixture::SetUp();
    list_.KeyPos = 3;
    list_.KeyLen = 1;
  }
  void Make(TInvKind kind, TInvMode mode, bool asBase = false, QChar level = u'0') {
    form_->InvestTableMake(kDate, QString(), false);
    form_->InvestListMake(kind, mode, kDate, list_, asBase, level);
  }
  // Rows as field lists (index 0 = field 1).
  std::vector<QStringList> Rows() const {
    std::vector<QStringList> out;
    for (const QString& l : list_) out.push_back(l.split(u'\t'));
    return out;
  }
  // "kind: name or date code" of every row: a readable outline of the list.
  QStringList Outline() const {
    QStringList out;
    for (const QStringList& r : Rows()) out << r[0].left(2) + " " + r[1] + (r.size() > 2 && !r[2].isEmpty() ? " " + r[2] : QString());
    return out;
  }
  QStringList Row(const QString& head, const QString& name) const {
    for (const QStringList& r : Rows())
      if (r[0].startsWith(head) && r[1] == name) return r;
    return {};
  }
  static QString F(const QStringList& r, int f) { return r.value(f - 1); }
  const TDateTime kDate = nk::EncodeDate(2024, 12, 31);
  TStringListEs list_;
};

const QString kBuy = TRTypeToCode(ttBuy), kSell = TRTypeToCode(ttSell);

TEST_F(InvestListTest, SoldOutHoldingsLeaveTheHoldingsListAndShowTheirProfitInTheRealisedList) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
              {"2024/02/10", ttSell, "10001", 100, 1700, 1150, 3},
              {"2024/02/20", ttDiv, "20001", 0, 0, 0, 0},
              {"2024/03/10", ttBuy, "10001", 50, 1900, 640, 2},
              {"2024/03/20", ttBuy, "20001", 3, 12000, 4, 0},
              {"2024/04/20", ttDiv, "20001", 0, 0, 5, 0}});
  Make(ikAccount, imHolder);
  // Only the purchase after the sale, no dividend; group row and total.
  EXPECT_EQ(Outline(), QStringList({"-1 証券", "+2 トヨタ", ".3 2024/03/10 " + kBuy, "+2 ファンド",
                                    ".3 2024/03/20 " + kBuy, ".1 TOTAL"}));
  const QStringList h = Row("+2", "トヨタ");
  EXPECT_EQ(F(h, 8), "50");
  EXPECT_EQ(F(h, 10), "95300");  // 50 x 1,900 + 2 dollars x 150
  EXPECT_EQ(F(h, 11), "1906");
  EXPECT_EQ(F(h, 14), "1800");   // the stored price at the evaluation date
  EXPECT_EQ(F(h, 15), "90000");
  EXPECT_EQ(F(h, 17), "-5300");
  EXPECT_EQ(h.size(), 30);

  Make(ikAccount, imRealDec);
  const std::vector<QStringList> rows = Rows();
  QStringList sale;
  for (const QStringList& r : rows)
    if (r[0].startsWith(".3") && r[2] == kSell) sale = r;
  ASSERT_FALSE(sale.isEmpty());
  EXPECT_EQ(F(sale, 13), "100");
  EXPECT_EQ(F(sale, 15), "170000");
  // 170,000 - 450 (3 dollars) - 100 x 1,507.5 (the average with its costs).
  EXPECT_EQ(F(sale, 17), "18800");
  EXPECT_EQ(sale.size(), 31);
  // The dividend with no quantity: its amount less its costs is its profit.
  QStringList div;
  for (const QStringList& r : rows)
    if (r[0].startsWith(".3") && CodeToTRType(r[2]) == ttDiv) div = r;
  EXPECT_EQ(F(div, 17), F(div, 15));
}

TEST_F(InvestListTest, AMarginSellWithAPartialBuyBackListsWhatIsStillOpen) {
  WriteSteps({{"2024/01/10", ttCreSell, "10001", 1000, 1500, 10000, 20},
              {"2024/02/10", ttBuyBack, "10001", 300, 1400, 2800, 4, 1}});
  Make(ikAccount, imHolder);
  const std::vector<QStringList> rows = Rows();
  QStringList open, back;
  for (const QStringList& r : rows) {
    if (r[0].startsWith(".3") && CodeToTRType(r[2]) == ttCreSell) open = r;
    if (r[0].startsWith(".3") && CodeToTRType(r[2]) == ttBuyBack) back = r;
  }
  ASSERT_FALSE(open.isEmpty());
  ASSERT_FALSE(back.isEmpty());
  EXPECT_EQ(F(open, 13), "700");
  EXPECT_EQ(F(open, 14), "1800");
  EXPECT_EQ(F(open, 15), "-1260000");
  EXPECT_EQ(F(back, 12), "700");
  EXPECT_EQ(open[0].at(8), u'5');
}

TEST_F(InvestListTest, ByBrandMovesAreAbsentAndTheHoldingSpansTheAccounts) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 150000, 500, 0, true},
              {"2024/03/10", ttBuy, "10001", 40, 1800, 480, 2},
              {"2024/04/10", ttMove, "10001", 50, 0}});
  Make(ikBrand, imHolder);
  EXPECT_EQ(Outline(), QStringList({"-1 株式", "+2 トヨタ", ".3 2024/01/10 " + kBuy, ".3 2024/03/10 " + kBuy,
                                    ".1 TOTAL(現物取引)"}));
  EXPECT_EQ(F(Row("+2", "トヨタ"), 8), "140");
  Make(ikAccount, imHolder);
  EXPECT_EQ(Outline().filter(QStringLiteral("+2")).size(), 2);
  // Level "2": holding and detail rows only.
  Make(ikBrand, imHolder, false, u'2');
  EXPECT_EQ(Outline(), QStringList({"+2 トヨタ", ".3 2024/01/10 " + kBuy, ".3 2024/03/10 " + kBuy}));
}

TEST_F(InvestListTest, AForeignBrandInAYenAccountShowsBothCurrencies) {
  WriteSteps({{"2024/01/20", ttBuy, "20001", 3, 1.2, 540, 0, 0, true}});
  Make(ikAccount, imHolder);
  const QStringList d = Rows()[2];
  ASSERT_TRUE(d[0].startsWith(".3"));
  EXPECT_EQ(F(d, 6), "3.6");    // dollars
  EXPECT_EQ(F(d, 10), "3.6");
  EXPECT_EQ(F(d, 21), "540");   // yen
  EXPECT_EQ(F(d, 27), "540");
  Make(ikAccount, imHolder, true);
  EXPECT_EQ(F(Rows()[2], 10), "540");
  // The group row of the yen account adds the account's currency.
  EXPECT_EQ(F(Rows()[0], 10), "540");
}

TEST_F(InvestListTest, AHoldingWithNothingInvestedHasAReturnOfZero) {
  WriteSteps({{"2024/01/10", ttInc, "10001", 100, 0}});
  Make(ikAccount, imHolder);
  const QStringList h = Row("+2", "トヨタ");
  EXPECT_EQ(F(h, 9), "0");
  EXPECT_EQ(F(h, 18), "0");
}

TEST_F(InvestListTest, AForecastAtTheStoredPriceEqualsTheHoldingsAndAPriceChangeReachesGroupAndTotal) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
              {"2024/01/20", ttBuy, "20001", 3, 12000, 540, 0, 0, true},
              {"2024/02/10", ttCreSell, "10001", 1000, 1500, 10000, 20}});
  Make(ikAccount, imHolder);
  const QStringList before = list_.Lines();
  form_->InvestProfitCalc(ikAccount, false, kDate, list_);
  for (int i = 0; i < list_.Count(); ++i)
    for (int f : {15, 17, 23, 24, 29, 30})
      EXPECT_EQ(GetTabField(list_[i], f), GetTabField(before[i], f)) << i << " field " << f;

  // Sell price 2,000 instead of 1,800 for the yen stock.
  int row = -1;
  for (int i = 0; i < list_.Count(); ++i)
    if (list_[i].startsWith("+2") && GetTabField(list_[i], 2) == "トヨタ") row = i;
  ASSERT_GE(row, 0);
  list_.Put(row, SetTabField(list_[row], 14, "2000"));
  form_->InvestProfitCalc(ikAccount, false, kDate, list_);
  EXPECT_EQ(GetTabField(list_[row], 15), "200000");
  for (int f : {15, 23, 29}) EXPECT_NE(GetTabField(list_[row], f), GetTabField(before[row], f)) << f;
  // Its account's group row (the nearest above it) and the total (the last row).
  int group = row;
  while (group > 0 && !list_[group].startsWith("-1")) --group;
  for (int i : {group, list_.Count() - 1}) {
    ASSERT_EQ(list_[i].at(1), u'1');
    for (int f : {15, 17}) EXPECT_NE(GetTabField(list_[i], f), GetTabField(before[i], f)) << i << " field " << f;
  }
  for (int f : {29, 30}) EXPECT_NE(GetTabField(list_[group], f), GetTabField(before[group], f)) << f;
}

// Holdings of both signs in one account whose sum passes the end of the amount range on the way
// and comes back: two spot holdings of 900,000,000,000,000 and a margin sell of as much. The
// account's group row holds their true sum, 900 trillion, not a sum stopped at the range's end and
// taken down from there.
TEST_F(InvestListTest, AGroupOfHoldingsOfBothSignsSumsTrue) {
  form_->PutBRate("30001", "2024/01/01", 1800);
  const double shares = 500000000000;  // at 1,800: 900 trillion each
  const int64_t value = 900000000000000;
  WriteSteps({{"2024/01/10", ttBuy, "10001", shares, 1800, value, 0, 0, true},
              {"2024/01/11", ttBuy, "30001", shares, 1800, value, 0, 0, true},
              {"2024/01/12", ttCreSell, "10001", shares, 1800, value, 0, 0, true}});
  Make(ikAccount, imHolder);
  const std::vector<QStringList> rows = Rows();
  ASSERT_FALSE(rows.empty());
  ASSERT_TRUE(rows[0][0].startsWith("-1")) << Outline().join('|').toStdString();
  EXPECT_EQ(Outline().filter("+2").size(), 3) << Outline().join('|').toStdString();
  EXPECT_EQ(F(rows[0], 15), "900000000000000") << Outline().join('|').toStdString();
  // Worked again from the holding rows, as a changed price does.
  form_->InvestProfitCalc(ikAccount, false, kDate, list_);
  EXPECT_EQ(GetTabField(list_[0], 15), "900000000000000");
  EXPECT_EQ(GetTabField(list_[list_.Count() - 1], 15), "900000000000000");
}

// A holding bought twice for 900,000,000,000,000 and half sold: its book value on the way passes
// the range's end, and what is left is valued at the true average, 900 trillion for the half
// kept (an average taken from a book stopped at the range's end would leave about 461 trillion).
TEST_F(InvestListTest, AHoldingsBookPastTheRangeOnTheWayKeepsItsTrueAverage) {
  const double shares = 500000000000;  // at 1,800: 900 trillion
  const int64_t value = 900000000000000;
  WriteSteps({{"2024/01/10", ttBuy, "10001", shares, 1800, value, 0, 0, true},
              {"2024/01/11", ttBuy, "10001", shares, 1800, value, 0, 0, true},
              {"2024/01/12", ttSell, "10001", shares, 1800, value, 0, 0, true}});
  Make(ikAccount, imHolder);
  const QStringList h = Row("+2", "トヨタ");
  ASSERT_FALSE(h.isEmpty()) << Outline().join('|').toStdString();
  EXPECT_EQ(F(h, 8), "500000000000");
  EXPECT_EQ(F(h, 10), "900000000000000");
  EXPECT_EQ(F(h, 11), "1800");
}

// Sums of one trade's amounts that pass the range's end: a margin purchase of 900 trillion with a
// fee of 30 trillion (cost and price together lie past the range), closed whole at the same price,
// realises the fee as its loss, and another one left open shows the fee as its loss at that
// price, one with a fee of -30 trillion (a refund) as its profit, also when valued again at a
// new price (the value less the fee lies past the range there); a purchase of the dollar fund in the yen account whose three fees are +900, +900 and
// -900 trillion yen is held at its amount and their sum, 6 trillion dollars at 150 yen.
TEST_F(InvestListTest, ATradesAmountsPastTheRangeTogetherKeepTheirTrueSum) {
  const double shares = 500000000000;  // at 1,800: 900 trillion
  const int64_t value = 900000000000000;
  WriteSteps({{"2024/01/10", ttCreBuy, "10001", shares, 1800, value, 30000000000000, 0, true},
              {"2024/02/10", ttSellBack, "10001", shares, 1800, value, 0, 1, true},
              {"2024/02/20", ttCreBuy, "10001", shares, 1800, value, 30000000000000, 0, true, 4},
              {"2024/02/21", ttCreBuy, "10001", shares, 1800, value, -30000000000000, 0, true, 5}});
  TTradeData d = Trade("2024/03/10", ttBuy, "20001", 1, 1800, 1800, kDeposit2);
  d.ICost1 = Currency::FromInt(value);
  d.ICost2 = Currency::FromInt(value);
  d.ICost3 = Currency::FromInt(-value);
  Write(No(3), d);

  Make(ikAccount, imRealDec);
  QStringList back;
  for (const QStringList& r : Rows())
    if (r[0].startsWith(".3") && CodeToTRType(r[2]) == ttSellBack) back = r;
  ASSERT_FALSE(back.isEmpty()) << Outline().join('|').toStdString();
  EXPECT_EQ(F(back, 17), "-30000000000000");

  Make(ikAccount, imHolder);
  const auto openOn = [&](const char* date) {
    for (const QStringList& r : Rows())
      if (r[0].startsWith(".3") && CodeToTRType(r[2]) == ttCreBuy && r[1] == date) return r;
    return QStringList();
  };
  for (bool again : {false, true}) {
    SCOPED_TRACE(again ? "valued again" : "made");
    if (again) form_->InvestProfitCalc(ikAccount, false, kDate, list_);
    const QStringList open = openOn("2024/02/20"), refunded = openOn("2024/02/21");
    ASSERT_FALSE(open.isEmpty() || refunded.isEmpty()) << Outline().join('|').toStdString();
    EXPECT_EQ(F(open, 17), "-30000000000000");
    EXPECT_EQ(F(refunded, 17), "30000000000000");
  }
  const QStringList h = Row("+2", "ファンド");
  ASSERT_FALSE(h.isEmpty()) << Outline().join('|').toStdString();
  EXPECT_EQ(F(h, 10), "6000000001800");
}

// A sale whose own figures lie past what an amount holds keeps them whole in the realised list: a
// sale for nothing with a fee of 30 trillion after a book of 900 trillion loses 930 trillion (in
// its own, the account's and the base currency), summed into its holding's row; a dollar sale of
// 7 trillion is worth 1,050 trillion yen at 150, its gain in yen 900 trillion.
TEST_F(InvestListTest, ASalesFiguresPastTheRangeAreWrittenWholeInTheRealisedList) {
  const double shares = 500000000000;  // at 1,800: 900 trillion
  const int64_t trillion = 1000000000000;
  WriteSteps({{"2024/01/10", ttBuy, "10001", shares, 1800, 900 * trillion, 0, 0, true},
              {"2024/02/10", ttSell, "10001", shares, 0, 0, 30 * trillion, 0, true},
              {"2024/01/10", ttBuy, "20001", 100, 1e10, trillion, 0},
              {"2024/02/10", ttSell, "20001", 100, 7e10, 7 * trillion, 0}});
  Make(ikAccount, imRealDec);
  // The two sales, told apart by their proceeds.
  const auto sale = [&](bool forNothing) {
    for (const QStringList& r : Rows())
      if (r[0].startsWith(".3") && r[2] == kSell && (F(r, 15) == "0") == forNothing) return r;
    return QStringList();
  };
  const QStringList yen = sale(true), dollar = sale(false);
  ASSERT_FALSE(yen.isEmpty() || dollar.isEmpty()) << Outline().join('|').toStdString();
  for (int f : {17, 24, 30}) EXPECT_EQ(F(yen, f), "-930000000000000") << f;
  EXPECT_EQ(F(dollar, 17), "6000000000000");
  EXPECT_EQ(F(dollar, 23), "7000000000000");
  EXPECT_EQ(F(dollar, 29), "1050000000000000");
  EXPECT_EQ(F(dollar, 30), "900000000000000");
  const QStringList held = Row("+2", "トヨタ");
  ASSERT_FALSE(held.isEmpty()) << Outline().join('|').toStdString();
  EXPECT_EQ(F(held, 17), "-930000000000000");
}

}  // namespace
}  // namespace nktest
