// The work tables against an independent model: every holding is replayed in time order (date,
// journal order, trade number; a move's giving side before its receiving side) with the rules of
// the moving-average method, and every record of both tables must carry the model's running
// state (records of equal key in InvestBTable, the two sides of a move, keep the order of
// reading). The tables themselves are computed in key order, where a receiving account may come
// before the giving one.
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

#include "data/CatalogueAccess.h"
#include "data/MoneyConvert.h"
#include "store/Funcs.h"
#include "tests/invest/InvestFixture.h"

namespace nktest {
namespace {

// Replays the trades found in the work tables and compares the running figures of both tables with
// the result. A test writes trades, calls InvestTableMake and reads the tables back; ExpectModel
// hands the records to Model, which takes trade facts such as quantity, value and cost from them
// and rebuilds the holdings by itself. Model works in time order but returns its results in the
// order given, so record i is compared with result i.
Currency RVm(int d, long double x) {
  const auto u = static_cast<uint8_t>(d);
  return Currency::FromDouble(RoundValue(u, u, x));
}
// Brings a quantity back to six decimals after each step, so that binary residue cannot keep a
// sold-out holding from being exactly 0, which later tests rely on.
double R6m(long double x) { return static_cast<double>(RoundHalfUp(6, x)); }

// One holding's quantity and its book value in three currencies: b the brand's, a the account's, x
// the base currency. A short position makes them negative.
struct Books {
  long double q = 0;
  nk::WideSum b, a, x;  // exact, as the analysis keeps its books
};
// Average prices in the same three currencies, per GetBrandUnit of quantity and not rounded.
struct Px {
  long double b = 0, a = 0, x = 0;
};

// The running state the model expects for each record (same order as the records given).
struct Expected {
  double sCount = 0, pCount = 0;
  // The letters differ from those of Books: sValue is in the brand's currency, sValueA in the
  // account's and sValueB in the base currency.
  Currency sValue, sValueA, sValueB;
  long double pB = 0, pA = 0, pX = 0;
  // This and bValue start as copies of the record's own figures, so they test something only on
  // moves, where the model computes them.
  double bBRate = 0;
  Currency bValue;
};

std::vector<Expected> Model(const std::vector<InvRecord>& recs, bool tableA) {
  std::vector<size_t> order(recs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // From position 11 the key holds the date (10 characters), the order within the day (4) and the
  // trade number (12). The fixed widths let a plain text comparison give time order.
  const auto timeKey = [&](size_t i) {
    const QString& k = recs[i].key;
    // In InvestATable a move's giving side must be known before its receiving side; in
    // InvestBTable both sides are one holding and keep the order the trades were read in.
    return k.mid(11, 26) + (tableA && recs[i].type == ttMoveDec ? u'0' : u'1');
  };
  std::stable_sort(order.begin(), order.end(), [&](size_t l, size_t r) { return timeKey(l) < timeKey(r); });
  std::map<QString, Books> holdings;
  std::map<QString, std::pair<double, Px>> positions;
  std::map<QString, Px> movePrices;
  std::vector<Expected> out(recs.size());
  const int dX = BaseMTypeDecimals;
  for (size_t i : order) {
    const InvRecord& r = recs[i];
    Books& h = holdings[tableA ? r.key.left(6) : r.key.mid(6, 5)];
    const QString date = r.key.mid(11, 10);
    QString bm;
    GetBrandMType(r.brand, bm);
    const QString am = GetAccMType(r.accNo);
    const long double rateA = DataForm->GetMRate(am, date), rateB = DataForm->GetMRate(bm, date);
    const long double unit = GetBrandUnit(r.brand);
    const int dB = GetMTypeDecimals(bm), dA = GetMTypeDecimals(am);
    const long double n = r.bCount;
    const auto avg = [&](const Books& s) {
      return s.q == 0 ? Px{} : Px{s.b.ToExtended() / s.q * unit, s.a.ToExtended() / s.q * unit, s.x.ToExtended() / s.q * unit};
    };
    // Overwrites the books with price times quantity instead of subtracting the part sold; a
    // quantity of 0 therefore gives books of exactly 0.
    const auto at = [&](const Px& p, long double q) {
      h.b = RVm(dB, p.b * q / unit);
      h.a = RVm(dA, p.a * q / unit);
      h.x = RVm(dX, p.x * q / unit);
    };
    // The value is converted from the brand's currency and the cost from the account's, each
    // rounded by itself; rounding their sum once could give another last digit.
    const Currency xv = RVm(dX, r.bValue.ToExtended() * rateB), xc = RVm(dX, r.iCost.ToExtended() * rateA);
    Expected& e = out[i];
    e.bBRate = r.bBRate;
    e.bValue = r.bValue;
    // Taken before the trade changes the holding. Trades that leave the average alone, sales among
    // them, report this price; other cases replace it.
    Px p = avg(h);
    const QString no = r.key.mid(25, 12);
    switch (r.type) {
      case ttBuy: case ttPoss: case ttReDis: case ttReinv:
        h.q = R6m(h.q + n);
        h.b += r.bValue + r.bCost, h.a += r.iValue + r.iCost, h.x += xv + xc;
        p = avg(h);
        break;
      // The sale's own price and charges do not reach the books. With 300 held at 471,800, selling
      // 150 leaves 471,800 / 300 x 150 = 235,900.
      case ttSell: case ttRepay:
        h.q = R6m(h.q - n);
        at(p, h.q);
        break;
      // The quantity changes but only charges are added to the books, so the average moves the
      // other way: a free split of 100 on 100 held halves it.
      case ttSplit: case ttInc: case ttDec:
        h.q = R6m(r.type == ttDec ? h.q - n : h.q + n);
        h.b += r.bCost, h.a += r.iCost, h.x += xc;
        p = avg(h);
        break;
      // A short sale lowers the books by the proceeds after charges: 10,000 less 20 takes off
      // 9,980. The record shows the price of this position alone, not the holding's average.
      case ttCreSell: case ttPossSell:
        h.q = R6m(h.q - n);
        h.b += r.bCost - r.bValue, h.a += r.iCost - r.iValue, h.x += xc - xv;
        p = {(r.bValue - r.bCost).ToExtended() / n * unit, (r.iValue - r.iCost).ToExtended() / n * unit,
             (xv - xc).ToExtended() / n * unit};
        positions[no] = {r.bCount, p};
        break;
      case ttCreBuy: case ttPossBuy:
        h.q = R6m(h.q + n);
        h.b += r.bValue + r.bCost, h.a += r.iValue + r.iCost, h.x += xv + xc;
        p = {(r.bValue + r.bCost).ToExtended() / n * unit, (r.iValue + r.iCost).ToExtended() / n * unit,
             (xv + xc).ToExtended() / n * unit};
        positions[no] = {r.bCount, p};
        break;
      // Closing uses the opening trade's price, so the gain or loss stays out of the books. The
      // opening must have been replayed before; operator[] would otherwise supply an empty
      // position with price 0.
      case ttBuyBack: case ttSellBack: {
        auto& pos = positions[r.rActNo];
        p = pos.second;
        pos.first = R6m(pos.first - n);
        e.pCount = pos.first;
        // A buy-back raises a negative quantity towards 0, from -1,000 to -700 for 300 bought; a
        // sell-back lowers a positive one. The books follow the same sign.
        const long double s = r.type == ttBuyBack ? 1 : -1;
        h.q = R6m(h.q + s * n);
        h.b += RVm(dB, p.b * n / unit) * (r.type == ttBuyBack ? 1 : -1);
        h.a += RVm(dA, p.a * n / unit) * (r.type == ttBuyBack ? 1 : -1);
        h.x += RVm(dX, p.x * n / unit) * (r.type == ttBuyBack ? 1 : -1);
        break;
      }
      case ttMoveDec:
        h.q = R6m(h.q - n);
        at(p, h.q);
        // The receiving side in InvestATable takes its price from here, which is why the giving
        // side has to be replayed first.
        movePrices[no.left(8)] = p;
        e.bBRate = static_cast<double>(p.b);
        e.bValue = RVm(dB, p.b * n / unit);
        break;
      case ttMove:
        if (tableA) {
          const Px m = movePrices[no.left(8)];
          h.q = R6m(h.q + n);
          h.b += RVm(dB, m.b * n / unit), h.a += RVm(dA, m.a * n / unit), h.x += RVm(dX, m.x * n / unit);
          e.bBRate = static_cast<double>(m.b);
          e.bValue = RVm(dB, m.b * n / unit);
          p = avg(h);
        } else {
          // Both sides of the move belong to one holding here, so the average stays and the books
          // are rebuilt from it.
          h.q = R6m(h.q + n);
          at(p, h.q);
          e.bBRate = static_cast<double>(p.b);
          e.bValue = RVm(dB, p.b * n / unit);
        }
        break;
      default:
        break;
    }
    e.sCount = static_cast<double>(h.q);
    e.sValue = h.b.Within(), e.sValueA = h.a.Within(), e.sValueB = h.x.Within();
    e.pB = p.b, e.pA = p.a, e.pX = p.x;
    const bool position = r.type == ttCreSell || r.type == ttPossSell || r.type == ttCreBuy || r.type == ttPossBuy ||
                          r.type == ttBuyBack || r.type == ttSellBack;
    // Comes after the record has taken its figures. Without it, charges left in the books at
    // quantity 0 would enter the average of the next purchase. Credit trades are excepted.
    if (h.q == 0 && !position) h.b = h.a = h.x = nk::WideSum();
  }
  // An opening record shows what is open at the end of the replay: 1,000 sold short, then 300 and
  // 200 bought back, gives 500 there, while the buy-backs show 700 and 500.
  for (size_t i = 0; i < recs.size(); ++i) {
    const TTRType t = recs[i].type;
    if (t == ttCreSell || t == ttPossSell || t == ttCreBuy || t == ttPossBuy)
      out[i].pCount = positions[recs[i].key.mid(25, 12)].first;
  }
  return out;
}

void ExpectModel(const std::vector<InvRecord>& recs, bool tableA, const char* name) {
  const std::vector<Expected> e = Model(recs, tableA);
  // Relative tolerance of 10^-9, absolute for figures below 1. It serves the unrounded prices;
  // quantities and amounts have to match exactly.
  const auto near = [](long double x, long double y) { return std::fabs(x - y) <= 1e-9 * std::max<long double>(1, std::fabs(y)); };
  for (size_t i = 0; i < recs.size(); ++i) {
    const InvRecord& r = recs[i];
    SCOPED_TRACE(std::string(name) + (tableA ? " A " : " B ") + r.key.toStdString());
    EXPECT_EQ(r.sCount, e[i].sCount);
    EXPECT_EQ(r.pCount, e[i].pCount);
    EXPECT_EQ(r.sValue, e[i].sValue) << nk::CurrencyText(r.sValue).toStdString() << " vs " << nk::CurrencyText(e[i].sValue).toStdString();
    EXPECT_EQ(r.sValueA, e[i].sValueA) << nk::CurrencyText(r.sValueA).toStdString() << " vs " << nk::CurrencyText(e[i].sValueA).toStdString();
    EXPECT_EQ(r.sValueB, e[i].sValueB) << nk::CurrencyText(r.sValueB).toStdString() << " vs " << nk::CurrencyText(e[i].sValueB).toStdString();
    EXPECT_TRUE(near(r.sBRate, e[i].pB)) << r.sBRate << " vs " << static_cast<double>(e[i].pB);
    EXPECT_TRUE(near(r.sBRateA, e[i].pA)) << r.sBRateA << " vs " << static_cast<double>(e[i].pA);
    EXPECT_TRUE(near(r.sBRateB, e[i].pX)) << r.sBRateB << " vs " << static_cast<double>(e[i].pX);
    EXPECT_TRUE(near(r.bBRate, e[i].bBRate)) << r.bBRate << " vs " << e[i].bBRate;
    EXPECT_EQ(r.bValue, e[i].bValue);
  }
}

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  const char* evalDate;
  size_t records;  // records expected in each table
};

using InvestTableTest = InvestFixture;

TEST_F(InvestTableTest, RunningStateMatchesTheModelForEveryRecord) {
  const std::vector<SequenceCase> cases = {
      {"partial sale keeps the averages",
       {{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
        {"2024/02/10", ttBuy, "10001", 200, 1600, 2100, 7},
        {"2024/03/10", ttSell, "10001", 150, 1700, 1750, 3}},
       "2024/12/31", 3},
      {"sell-out then a new purchase",
       {{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
        {"2024/02/10", ttSell, "10001", 100, 1700, 1150, 3},
        {"2024/03/10", ttBuy, "10001", 50, 1900, 640, 2}},
       "2024/12/31", 3},
      {"split and increase lower the average",
       {{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
        {"2024/02/10", ttSplit, "10001", 100, 0, 0, 0},
        {"2024/03/10", ttInc, "10001", 10, 0, 0, 1}},
       "2024/12/31", 3},
      {"short position with partial buy-backs",
       {{"2024/01/10", ttCreSell, "10001", 1000, 1500, 10000, 20},
        {"2024/02/10", ttBuyBack, "10001", 300, 1400, 2800, 4, 1},
        {"2024/03/10", ttBuyBack, "10001", 200, 1450, 1933, 3, 1}},
       "2024/12/31", 3},
      {"long position with a sell-back and a fund in dollars",
       {{"2024/01/10", ttCreBuy, "10001", 400, 1500, 4000, 8},
        {"2024/02/10", ttSellBack, "10001", 100, 1600, 1066, 2, 1},
        {"2024/01/20", ttBuy, "20001", 3, 12000, 4, 1},
        {"2024/02/20", ttDiv, "20001", 0, 0, 5, 0}},
       "2024/12/31", 4},
      {"move whose receiving records come first",
       {{"2024/01/10", ttBuy, "10001", 100, 1500, 150000, 500, 0, true},
        {"2024/02/10", ttBuy, "10001", 100, 1700, 170000, 300, 0, true},
        {"2024/03/10", ttBuy, "10001", 40, 1800, 480, 2},
        {"2024/04/10", ttMove, "10001", 50, 0},
        {"2024/05/10", ttSell, "10001", 30, 2000, 400, 1}},
       "2024/12/31", 6},
      {"two trades on one date in journal order",
       {{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5, 0, false, 9},
        {"2024/01/10", ttSell, "10001", 40, 1600, 430, 2, 0, false, 3},
        {"2024/01/10", ttBuy, "10001", 10, 1550, 103, 1, 0, false, 5}},
       "2024/12/31", 3},
      {"evaluation date compared as text",
       {{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
        {"2024/02/10", ttBuy, "10001", 100, 1600, 1066, 5},
        {"2024/02/11", ttSell, "10001", 100, 1600, 1066, 5}},
       "2024/02/10", 2},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh fixture for each case, or the trades of the previous one would be counted too.
    TearDown();
    SetUp();
    WriteSteps(c.steps);
    form_->InvestTableMake(nk::TextToDate(QString::fromLatin1(c.evalDate)), QString(), false);
    const auto a = ReadInvest(*form_->InvestATable);
    const auto b = ReadInvest(*form_->InvestBTable);
    // A move gives two records, so its case has 6 from 5 steps. In the last case the trade on the
    // evaluation date counts and the one a day later does not: 2 from 3.
    EXPECT_EQ(a.size(), c.records);
    EXPECT_EQ(b.size(), c.records);
    ExpectModel(a, true, c.name);
    ExpectModel(b, false, c.name);
  }
}

// What the model implies, said once in plain numbers.
TEST_F(InvestTableTest, PlainFactsOfTheMethod) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5},
              {"2024/02/10", ttBuy, "10001", 200, 1600, 2100, 7},
              {"2024/03/10", ttSell, "10001", 150, 1700, 1750, 3},
              {"2024/04/10", ttSell, "10001", 150, 1700, 1750, 3},
              {"2024/05/10", ttCreSell, "10001", 1000, 1500, 10000, 20},
              {"2024/06/10", ttBuyBack, "10001", 300, 1400, 2800, 4, 5}});
  form_->InvestTableMake(nk::EncodeDate(2024, 12, 31), QString(), false);
  const auto a = ReadInvest(*form_->InvestATable);
  ASSERT_EQ(a.size(), 6u);
  // (150,000 + 5 x 150 + 320,000 + 7 x 150) / 300 yen: the sale keeps it, the book follows.
  EXPECT_DOUBLE_EQ(a[1].sBRate, (471800.0) / 300);
  EXPECT_DOUBLE_EQ(a[2].sBRate, a[1].sBRate);
  EXPECT_EQ(a[2].sValue, Currency::FromInt(235900));
  EXPECT_EQ(a[3].sCount, 0);
  EXPECT_TRUE(a[3].sValue.IsZero() && a[3].sValueA.IsZero() && a[3].sValueB.IsZero());
  // The short position: 700 still open on the opening and on the buy-back record.
  EXPECT_EQ(a[4].pCount, 700);
  EXPECT_EQ(a[5].pCount, 700);
  EXPECT_EQ(a[4].key.at(6), u'5');
  // 300 bought and 300 sold make 0; the 700 still open short are not counted in.
  EXPECT_EQ(form_->GetInvestCount(QStringLiteral("1A000003"), QStringLiteral("10001"), QString()), 0);
  QStringList charge;
  EXPECT_EQ(form_->GetInvestChargeCount(nk::EncodeDate(2024, 12, 31), QStringLiteral("1A000003"),
                                        QStringLiteral("10001"), ttBuyBack, QString(), charge),
            700);
  // One position is open, so one line is offered, showing the 700 left and not the 1,000 opened.
  ASSERT_EQ(charge.size(), 1);
  EXPECT_TRUE(charge[0].startsWith(QStringLiteral("2024/05/10:  700株(単価:1,500) 信用売り\t"))) << charge[0].toStdString();
}

TEST_F(InvestTableTest, StartingHoldingsComeFirstOnTheirDateAndABrandKeyLimitsTheTables) {
  // A starting holding of 100 (order "0000") and a purchase on the same date.
  form_->TradeBrandWrite(QStringLiteral("1A000003"), QStringLiteral("1\t1\t10001\t2024/01/10\t00\t100\t1500\t1000\t5"));
  WriteSteps({{"2024/01/10", ttBuy, "10001", 50, 1600, 540, 1}, {"2024/01/20", ttBuy, "20001", 2, 12000, 3, 0}});
  form_->InvestTableMake(nk::EncodeDate(2024, 12, 31), QString(), false);
  auto a = ReadInvest(*form_->InvestATable);
  ASSERT_EQ(a.size(), 3u);
  // Characters 21 to 24 are the order within the day; the trade number starts after them.
  EXPECT_EQ(a[0].key.mid(21, 6), QStringLiteral("00001A"));
  EXPECT_EQ(a[1].sCount, 150);
  ExpectModel(a, true, "starting");
  form_->InvestTableMake(nk::EncodeDate(2024, 12, 31), QStringLiteral("220001"), false);
  a = ReadInvest(*form_->InvestATable);
  // One record where there were three: the tables are refilled, not added to.
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].brand, QStringLiteral("20001"));
  EXPECT_EQ(ReadInvest(*form_->InvestBTable).size(), 1u);
}

TEST_F(InvestTableTest, AnEvaluationDateBeforeTheFirstTradeLeavesBothTablesEmpty) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5}});
  form_->InvestTableMake(nk::EncodeDate(2024, 1, 9), QString(), false);
  EXPECT_TRUE(ReadInvest(*form_->InvestATable).empty());
  EXPECT_TRUE(ReadInvest(*form_->InvestBTable).empty());
}

TEST_F(InvestTableTest, ABrandIndexTooWideForTheKeyIsRefusedWithAMessage) {
  WriteSteps({{"2024/01/10", ttBuy, "10001", 100, 1500, 1000, 5}});
  // Ten thousand brands in front of the one traded: its index needs five digits.
  QStringList brands;
  // Codes 40000 to 49999, so none repeats and none equals 10001.
  for (int i = 0; i < 10000; ++i) brands << QStringLiteral("4%1\tB\t\t0\tJP\t0\t0\t0").arg(i, 4, 10, QChar(u'0'));
  QStringList all = brands;
  all << BrandList->Lines();
  BrandList->Assign(all);
  // Guards the setup: with an index of four digits the key would hold it and the test would show
  // nothing.
  ASSERT_GT(BrandList->IndexOfKey(QStringLiteral("10001")), 9999);
  ScopedMessageResponder answer;
  form_->InvestTableMake(nk::EncodeDate(2024, 12, 31), QString(), false);
  EXPECT_TRUE(ReadInvest(*form_->InvestATable).empty());
  ASSERT_EQ(answer.Shown().size(), 1u);
}

}  // namespace
}  // namespace nktest
