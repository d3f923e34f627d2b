// The graph data against an outside oracle: a data set made by nkbench_gen, whose journal it also
// writes for ledger-cli. Every account key's rows add up to the account's ledger balance at the
// period end; every category key's rows to the category's ledger total over the period (ledger
// books income and expense with the opposite sign).
#include <gtest/gtest.h>

#include "shell/MainFormCalls.h"
#include "tests/common/LedgerCli.h"
#include "tests/graphs/GraphFixture.h"

using namespace nkgrf;

namespace nktest {
namespace {

class GraphOracleTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    const QString dir = MakeScratchSubdir(QStringLiteral("oracle"));
    const QString set = dir + QStringLiteral("/set.bts");
    journal_ = dir + QStringLiteral("/set.journal");
    QString error;
    ASSERT_TRUE(GenerateLedgerSet(QStringLiteral(NKBENCH_GEN_PATH), set, journal_,
                                  {QStringLiteral("--lines"), QStringLiteral("4000"), QStringLiteral("--years"),
                                   QStringLiteral("3"), QStringLiteral("--accounts"), QStringLiteral("8"),
                                   QStringLiteral("--categories"), QStringLiteral("30")},
                                  error))
        << error.toStdString();
    QString file = set;
    ASSERT_TRUE(engine_->NKDataLoad(file));
    ASSERT_TRUE(nk::MainFormServices().ReadOpenedDataSet());
  }
  QList<QStringList> Keys(const TStringListEs& list, const QString& classes) {
    QList<QStringList> keys;
    for (const QString& row : list)
      if (row.startsWith(u'.') && classes.contains(row.at(2))) keys << Key(row.mid(2, 8));
    return keys;
  }
  void Check(const QString& name, const QList<QStringList>& keys, const QStringList& period, int sign) {
    ASSERT_FALSE(keys.isEmpty());
    Request(name, QStringLiteral("2015/06/01"), QStringLiteral("2016/09/30"), keys);
    RowList rows;
    ASSERT_TRUE(Build(&rows));
    const QMap<QString, Currency> oracle = LedgerBalances(journal_, period);
    int compared = 0;
    for (const QStringList& key : keys) {
      const Currency expected = oracle.value(key[0]);
      EXPECT_EQ(SumOf(rows, key[0]).raw, (sign < 0 ? -expected : expected).raw) << key[0].toStdString();
      ++compared;
    }
    EXPECT_EQ(compared, keys.size());
  }
  QString journal_;
};

TEST_F(GraphOracleTest, AccountRowsAddUpToLedgerBalances) {
  Check(kAccTrend, Keys(*AccountList, QStringLiteral("12")), {QStringLiteral("-e"), QStringLiteral("2016/10/01")}, 1);
}

TEST_F(GraphOracleTest, CategoryRowsAddUpToLedgerTotals) {
  Check(kCatTrend, Keys(*CategoryList, QStringLiteral("67")),
        {QStringLiteral("-b"), QStringLiteral("2015/06/01"), QStringLiteral("-e"), QStringLiteral("2016/10/01")}, -1);
}

}  // namespace
}  // namespace nktest
