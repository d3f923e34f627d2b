// The ledger reports' data step against an outside oracle: a data set made by nkbench_gen, whose
// journal it also writes for ledger-cli. Over a fiscal year, every account's opening and closing
// balance equals ledger's balance before and after the period (a liability's with its sign
// turned), its increase and decrease the sums of its positive and negative postings in it; every category's total equals ledger's figure for
// it over the period, negated (ledger books income and expense on the other side).
#include "shell/MainFormCalls.h"
#include "reports/frame/RData.h"
#include "reports/frame/ReportTableMake.h"
#include "reports/frame/TypeDef.h"
#include "store/Funcs.h"
#include "tests/common/LedgerCli.h"
#include "tests/reports/frame/RDataFixture.h"

namespace nktest {
namespace {

const QString kFrom = QStringLiteral("2016/04/01");
const QString kTo = QStringLiteral("2017/03/31");
const QStringList kPeriod = {QStringLiteral("-b"), kFrom, QStringLiteral("-e"), QStringLiteral("2017/04/01")};

class ReportLedgerOracleTest : public RepoDataTest {
 protected:
  void SetUp() override {
    RepoDataTest::SetUp();
    const QString dir = MakeScratchSubdir(QStringLiteral("oracle"));
    const QString set = dir + QStringLiteral("/set.bts");
    journal_ = dir + QStringLiteral("/set.journal");
    QString error;
    ASSERT_TRUE(GenerateLedgerSet(QStringLiteral(NKBENCH_GEN_PATH), set, journal_,
                                  {QStringLiteral("--lines"), QStringLiteral("6000"), QStringLiteral("--years"),
                                   QStringLiteral("3"), QStringLiteral("--accounts"), QStringLiteral("9"),
                                   QStringLiteral("--categories"), QStringLiteral("40")},
                                  error))
        << error.toStdString();
    QString file = set;
    ASSERT_TRUE(form_->NKDataLoad(file));
    ASSERT_TRUE(nk::MainFormServices().ReadOpenedDataSet());
    module_ = std::make_unique<nk::repo::TDataForm>();
    request_.Date1 = kFrom;
    request_.Date2 = kTo;
    request_.Order1 = request_.Order2 = request_.Order3 = 0;
    request_.PeriodEndValuation = false;
    request_.GroupList.clear();
    work_.KeyListCopy.clear();
  }
  void TearDown() override {
    module_.reset();
    RepoDataTest::TearDown();
  }

  // Key lines of the list's leaf rows of the given classes, and their codes.
  static QStringList Keys(const TStringListEs& list, const QString& classes, QStringList& codes) {
    QStringList keys;
    for (const QString& row : list.Lines()) {
      if (!row.startsWith(u'.') || !classes.contains(row.at(2))) continue;
      const QString code = row.mid(2, 8);
      codes << code;
      keys << code + u'\t' + GetTabField(row, 2) + u'\t' + code;
    }
    return keys;
  }
  bool Make(const QString& report, const QStringList& keys) {
    work_.KeyList = keys;
    request_.SetTitle(report);
    ScopedMessageResponder ok;
    return nk::repo::MakeReportTable(*module_, request_, work_);
  }
  QString LineOf(const QString& code) const {
    for (const QString& line : work_.KeyList)
      if (line.mid(2, 8) == code) return line;
    return {};
  }
  static Currency Amount(const QString& line, int field) {
    return Currency::FromDouble(double(ParseFloat(GetTabField(line, field))));
  }

  QString journal_;
  std::unique_ptr<nk::repo::TDataForm> module_;
};

TEST_F(ReportLedgerOracleTest, AccountTotalsEqualLedgerBalancesAndPostings) {
  QStringList codes;
  ASSERT_TRUE(Make(QStringLiteral("アカウント(口座)の合計　報告書"), Keys(*AccountList, QStringLiteral("12"), codes)));
  const auto opening = LedgerBalances(journal_, {QStringLiteral("-e"), kFrom});
  const auto closing = LedgerBalances(journal_, {QStringLiteral("-e"), QStringLiteral("2017/04/01")});
  const auto up = LedgerBalances(journal_, kPeriod + QStringList{QStringLiteral("-l"), QStringLiteral("amount > 0")});
  const auto down = LedgerBalances(journal_, kPeriod + QStringList{QStringLiteral("-l"), QStringLiteral("amount < 0")});
  ASSERT_GE(codes.size(), 9);
  ASSERT_FALSE(closing.isEmpty());
  for (const QString& code : codes) {
    SCOPED_TRACE(code.toStdString());
    const QString line = LineOf(code);
    ASSERT_FALSE(line.isEmpty());
    // A liability's balance is what is owed: ledger's negative balance shown positive.
    const int sign = code.startsWith(u'2') ? -1 : 1;
    const auto s = [sign](nk::WideSum v) { return sign < 0 ? -v : v; };
    EXPECT_EQ(Amount(line, 6), s(opening.value(code)));
    EXPECT_EQ(Amount(line, 10), s(closing.value(code)));
    // Increase and decrease are the positive and negative postings, also for a liability, whose
    // columns are its repayments ("返済額") and borrowings ("借入額").
    EXPECT_EQ(Amount(line, 7), up.value(code));
    EXPECT_EQ(Amount(line, 8), -down.value(code));
    EXPECT_EQ(Amount(line, 9), Currency());
    EXPECT_EQ(Amount(line, 10), Amount(line, 6) + s(Amount(line, 7) - Amount(line, 8)));
  }
}

TEST_F(ReportLedgerOracleTest, CategoryTotalsEqualLedgerTotals) {
  QStringList codes;
  ASSERT_TRUE(Make(QStringLiteral("カテゴリー(分類)の合計　報告書"), Keys(*CategoryList, QStringLiteral("67"), codes)));
  const auto oracle = LedgerBalances(journal_, kPeriod);
  ASSERT_GE(codes.size(), 40);
  int booked = 0;
  for (const QString& code : codes) {
    SCOPED_TRACE(code.toStdString());
    const QString line = LineOf(code);
    ASSERT_FALSE(line.isEmpty());
    const Currency expected = -oracle.value(code);
    EXPECT_EQ(Amount(line, 5), expected);
    booked += !expected.IsZero();
  }
  EXPECT_GT(booked, 20);
}

}  // namespace
}  // namespace nktest
