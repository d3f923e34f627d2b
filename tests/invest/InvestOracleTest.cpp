// The work tables and lists of the data module against the routines they replaced
// (tests/invest/InvestSlowPath.cpp), which read every field as text: for one data set of three
// currencies, two investment accounts, starting holdings, splits, decreases, moves, sales beyond
// the holding, a brand sold out to zero, positions closed in part, in full and by a buy-back
// without its position, both must give the same records and the same list texts.
#include <cstring>

#include "controls/TStringListEs.h"
#include "store/FuncsDate.h"
#include "tests/invest/InvestFixture.h"
#include "tests/invest/InvestSlowPath.h"

namespace nktest {
namespace {

// Every field of a record, numbers by their bits.
QString Dump(const InvRecord& r) {
  const auto bits = [](auto v) {
    uint64_t u = 0;
    std::memcpy(&u, &v, sizeof v);
    return QString::number(u, 16);
  };
  return QStringList{r.key, r.accNo, r.bAccNo, r.brand, r.rActNo, QString::number(r.type), bits(r.bCount),
                     bits(r.bBRate), bits(r.iValue), bits(r.bValue), bits(r.iCost), bits(r.bCost), bits(r.sCount),
                     bits(r.sValue), bits(r.sValueA), bits(r.sValueB), bits(r.sBRate), bits(r.sBRateA),
                     bits(r.sBRateB), bits(r.pCount)}
      .join(u' ');
}

QStringList Dump(TInvestTable& t) {
  QStringList out;
  for (const InvRecord& r : ReadInvest(t)) out << Dump(r);
  return out;
}

class InvestOracleTest : public InvestFixture {
 protected:
  void SetUp() override {
    InvestFixture::SetUp();
    // A second dollar rate and the euro, so rates differ by trade date.
    form_->PutMRate("US", "2024/03/01", 140.25);
    form_->PutMRate("EU", "2024/01/01", 160.5);
    form_->PutMRate("EU", "2024/06/01", 158.125);
    form_->PutBRate("40001", "2024/01/01", 95.5);
    form_->PutBRate("10001", "2024/06/01", 1955);
    // Starting holdings of the dollar account (trade numbers "1A400003" + counter).
    form_->TradeBrandWrite(QStringLiteral("1A000003"),
                           QStringLiteral("1\t1\t10001\t2024/01/10\t00\t100\t1500\t1000\t5"));
    WriteSteps({
        // 1-8: the yen stock in the dollar account, bought on one date twice, split, sold beyond
        // what is held, bought again.
        {"2024/01/10", ttBuy, "10001", 50, 1600, 540, 1},
        {"2024/01/10", ttBuy, "10001", 30, 1610, 330, 2},
        {"2024/02/10", ttSplit, "10001", 180, 0, 0, 1},
        {"2024/03/05", ttSell, "10001", 200, 900, 1290, 3},
        {"2024/03/20", ttDec, "10001", 10, 0, 0, 0},
        {"2024/04/01", ttSell, "10001", 500, 950, 3400, 4},
        {"2024/05/01", ttBuy, "10001", 70, 1000, 500, 1},
        {"2024/05/02", ttDiv, "10001", 0, 0, 12, 1},
        // 9-11: the same stock in the yen account, partly moved to the dollar account.
        {"2024/01/15", ttBuy, "10001", 300, 1500, 450000, 800, 0, true},
        {"2024/02/15", ttBuy, "10001", 100, 1700, 170000, 300, 0, true},
        {"2024/04/15", ttMove, "10001", 120, 0},
        // 12-15: the dollar fund in the yen account: a foreign brand in a base-currency account.
        {"2024/01/20", ttBuy, "20001", 3, 12000, 5400000, 100, 0, true},
        {"2024/02/20", ttReinv, "20001", 0.125, 12100, 226875, 0, 0, true},
        {"2024/03/20", ttDis, "20001", 0, 0, 4000, 50, 0, true},
        {"2024/04/20", ttSell, "20001", 1.5, 12500, 2630000, 90, 0, true},
        // 16-17: the euro brand sold out to nothing.
        {"2024/02/01", ttBuy, "40001", 10, 96.25, 1060, 2},
        {"2024/07/01", ttSell, "40001", 10, 97, 1070, 2},
        // 18-22: a margin sell closed in two buy-backs, a buy-back of no position, a margin buy
        // closed in part.
        {"2024/03/01", ttCreSell, "10001", 1000, 1500, 10000, 20},
        {"2024/04/01", ttBuyBack, "10001", 300, 1400, 2800, 4, 18},
        {"2024/05/01", ttBuyBack, "10001", 700, 1450, 6800, 6, 18},
        {"2024/05/15", ttBuyBack, "10001", 50, 1450, 480, 1, 1},
        {"2024/03/02", ttCreBuy, "10001", 400, 1500, 4000, 8},
        {"2024/06/02", ttSellBack, "10001", 100, 1600, 1066, 2, 22},
        // 24: the bond, interest only (no quantity ever).
        {"2024/04/30", ttInt, "30001", 0, 0, 25, 0},
        // 25: after the evaluation date.
        {"2025/01/10", ttBuy, "10001", 10, 2000, 140, 1},
    });
  }

  // Tables and every list the view asks for, from whichever routines are given.
  template <typename Tables, typename Lists>
  QStringList Everything(Tables tables, Lists lists) {
    QStringList out;
    tables(QString());
    out << Dump(*form_->InvestATable) << "--B" << Dump(*form_->InvestBTable);
    for (TInvKind kind : {ikAccount, ikBrand})
      for (TInvMode mode : {imHolder, imRealDec})
        for (bool asBase : {false, true})
          for (QChar level : {u'0', u'2'}) {
            TStringListEs list;
            lists(kind, mode, list, asBase, level);
            out << QStringLiteral("--list %1 %2 %3 %4").arg(kind).arg(mode).arg(asBase).arg(level);
            out << list.Lines();
          }
    // The trade dialog's rebuild for one position key.
    tables(QStringLiteral("510001"));
    out << "--key" << Dump(*form_->InvestATable) << "--B" << Dump(*form_->InvestBTable);
    return out;
  }

  const TDateTime kDate = nk::EncodeDate(2024, 12, 31);
};

TEST_F(InvestOracleTest, TablesAndListsEqualThoseOfTheFieldByFieldRoutines) {
  const QStringList slow = Everything(
      [&](const QString& key) { slow::InvestTableMake(*form_, kDate, key); },
      [&](TInvKind k, TInvMode m, TStringListEs& l, bool b, QChar lv) {
        slow::InvestListMake(*form_, k, m, kDate, l, b, lv);
      });
  const QStringList fast = Everything(
      [&](const QString& key) { form_->InvestTableMake(kDate, key, false); },
      [&](TInvKind k, TInvMode m, TStringListEs& l, bool b, QChar lv) {
        form_->InvestListMake(k, m, kDate, l, b, lv);
      });
  // The fixture reaches what it is meant to: records in both tables, moves, positions, lists.
  ASSERT_GT(slow.indexOf("--B"), 20);
  ASSERT_GT(slow.size(), 200);
  ASSERT_EQ(fast.size(), slow.size());
  for (qsizetype i = 0; i < slow.size(); ++i) EXPECT_EQ(fast[i], slow[i]) << "line " << i;
}

}  // namespace
}  // namespace nktest
